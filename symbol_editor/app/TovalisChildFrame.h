#pragma once

#include "platform/framework/ChildFrame.h"

#include <memory>

class KElemsBar;
class KLibraryCommands;

// A library window: the canvas between its rulers, with the window's own library bar docked at its left,
// always maximised in the main frame. It carries the library commands (KLibraryCommands). Its caption is the document's title, which a library window leaves
// empty.
class CChildFrame : public ChildFrame {
public:
    // The library bar's width in a new window; it is not kept.
    static constexpr int kElemsBarWidth = 200;

    // The library bar is filled at once from the library folder the new document read.
    CChildFrame(Document& document, ScrollView* view, QWidget* parent = nullptr);
    ~CChildFrame() override;

    KElemsBar* GetElemsBar() const { return m_elemsBar; }
    KLibraryCommands& GetLibraryCommands() const { return *m_library; }

    void OnUpdateFrameTitle(bool addToTitle) override;

private:
    KElemsBar* m_elemsBar = nullptr;
    std::unique_ptr<KLibraryCommands> m_library;
};
