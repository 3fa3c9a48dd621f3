#pragma once

#include "editor/document/ObjectTypes.h"
#include "editor/view/drawtool.h"

#include <QPointer>

class CElem;

// Places symbols: shape 11 the symbol chosen in the library (or a gate), shape 13 a transformer, as the
// insert kind says. A mouse move makes the symbol, which follows the mouse (carried by the symbol tool's
// own select tool) until a click drops it; the right button turns it. The next move makes the next one.
class KElemTool : public CDrawTool {
public:
    explicit KElemTool(DrawShape shape);

    // Drops the floating symbol; the drop is its one change record.
    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnRButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    // A floating symbol goes with its labels, leaving no change behind; the current tool stays.
    void OnCancel(CDrawView* view) override;

    // The turns of this tool's next symbol, 0..7.
    Turns m_elemTurns = 0;

    // The symbol being placed, by either tool; null when none.
    static CElem* c_pElem;

private:
    static void Discard();

    // The view c_pElem follows the mouse in.
    static QPointer<CDrawView> c_pElemView;
};
