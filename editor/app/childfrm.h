#pragma once

#include "platform/framework/ChildFrame.h"

// The window of one drawing view: the view between rulers, always maximised in the main frame. Its
// caption is the drawing's path (its title while it has none), with ":" and the window number when
// several windows show the drawing.
class CChildFrame : public ChildFrame {
public:
    CChildFrame(Document& document, ScrollView* view, QWidget* parent = nullptr);

    void OnUpdateFrameTitle(bool addToTitle) override;
};
