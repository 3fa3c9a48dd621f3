#pragma once

#include "platform/framework/ChildFrame.h"

class KElemsBar;

// A library window: the canvas between its rulers, with the window's own library bar docked at its left,
// always maximised in the main frame. Its caption is the document's title, which a library window leaves
// empty.
class CChildFrame : public ChildFrame {
public:
    // The library bar's width in a new window; it is not kept.
    static constexpr int kElemsBarWidth = 200;

    CChildFrame(Document& document, ScrollView* view, QWidget* parent = nullptr);

    KElemsBar* GetElemsBar() const { return m_elemsBar; }

    void OnUpdateFrameTitle(bool addToTitle) override;

private:
    KElemsBar* m_elemsBar = nullptr;
};
