#pragma once

#include "editor/view/drawtool.h"

#include <QSet>

class CDrawObj;

// The tool of shape 0: selects by click and rubber band, moves the selection (Ctrl: a copy of it), drags
// a handle of the single selected object, shows the hover status text and handle cursors, and opens
// properties on a right click or double click.
//
// The insertion tools hand their drags to a select tool: they set the mode, the drag handle, the last
// point and the drag rectangle below, then pass their mouse messages on to OnMouseMove and
// OnLButtonUp. Size drag of a new object (rectangle, poly): SetLastPoint (snapped press point),
// SetSelectMode(kModeSize), SetDragHandle(h) with the object the only selected one. Move of a floating
// object (text, symbol, paste): StartMove (snapped point), SetDragRect (its box) where the move is shown
// by the rectangle.
class CSelectTool : public CDrawTool {
public:
    enum SelectMode { kModeNone = 0, kModeNetSelect = 1, kModeMove = 2, kModeSize = 3 };
    // More selected objects than this are moved as a dragged rectangle, repainted once at the end.
    static constexpr int kMaxLiveMoved = 4;

    CSelectTool();

    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnRButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    void OnEditProperties(CDrawView* view) override;
    // A drag under way is finished as its button-up would (tidied, recorded when something moved), then
    // back to the select tool.
    void OnCancel(CDrawView* view) override;

    // Both begin a drag: what an earlier one touched, and whether it moved anything, is forgotten.
    void SetSelectMode(SelectMode mode);
    SelectMode GetSelectMode() const { return m_selectMode; }
    // Move mode from the document point on.
    void StartMove(Point point);
    void SetLastPoint(Point point) { m_lastPoint = point; }
    Point GetLastPoint() const { return m_lastPoint; }
    void SetDragRect(const Rect& rect) { m_rectDrag = rect; }
    const Rect& GetDragRect() const { return m_rectDrag; }
    // Ends a move or size drag: tidies the objects it moved or sized (in the view's document) and records
    // "resized or moved" when something moved. The button-up ends here, and OnCancel while the view
    // is in a drag begun by its own button-down; a tool that carries its own drag through this one calls it when it cancels.
    void FinishDrag(CDrawView* view);
    // An object the drag changed besides the selection (a wire pulled by a symbol): it is tidied with
    // the others at the end of the drag.
    void AddToCleanUp(CDrawObj* object);

    // The handle of a size drag; shared by both select tools.
    static void SetDragHandle(int handle) { c_nDragHandle = handle; }
    static int GetDragHandle() { return c_nDragHandle; }
    // Something moved or was resized since the last button-down.
    static bool IsMoved() { return c_bMoved; }

private:
    // The one selected object when it lies on the view's layer, else null.
    static CDrawObj* SingleSelectedInLayer(CDrawView* view);
    void OnMoveStep(CDrawView* view, unsigned flags, Size delta);
    void OnSizeStep(CDrawView* view, Point point);
    void EndRubberBand(CDrawView* view);
    // The drag sets the moving flag of the object and the object is tidied at its end.
    void BeginMoving(CDrawObj* object);

    static int c_nDragHandle;
    static bool c_bMoved;

    Rect m_rectSel;
    Rect m_rectDrag;
    bool ib_DrawFocusRect = false;
    bool m_bCopyMade = false;
    SelectMode m_selectMode = kModeNone;
    Point m_lastPoint;
    // What the drag changed, to be tidied at its end; never dereferenced, only looked up while the
    // document's list is walked, so an object deleted meanwhile is merely skipped.
    QSet<const CDrawObj*> m_cleanUp;
    // Between this tool's own button-down and its button-up.
    bool m_bDragging = false;
};
