#pragma once

#include "editor/view/drawtool.h"

#include <QPointer>

#include <vector>

class CDrawObj;

// The paste tool (shape 14): the first mouse move after the paste command pastes the clipboard, the
// pasted objects follow the mouse, carried by the select tool, and a click drops them where they are.
class KPasteTool : public CDrawTool {
public:
    KPasteTool();

    // The drop: the press goes to the select tool as its own, the pasted objects are tidied as at the
    // end of a drag, the paste is recorded, and the select tool comes back.
    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnRButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    // Pasted objects still following the mouse are dropped where they are, so that they are recorded.
    void OnCancel(CDrawView* view) override;

    // The next mouse move pastes again.
    static void ResetPasted();
    static bool IsPasted() { return c_bPasted; }

private:
    // Tidies what the paste moved and what the drop took hold of, then records the paste.
    void Drop(CDrawView& view, const std::vector<CDrawObj*>& pasted);

    static bool c_bPasted;
    // The view the pasted objects follow the mouse in, until they are dropped.
    QPointer<CDrawView> m_pView;
};
