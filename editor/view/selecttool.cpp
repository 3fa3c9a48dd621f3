/*
 * Handles selecting, moving, sizing and the rubber band as one drag, whose kind is held in
 * m_selectMode. A press chooses the mode, mouse moves apply steps while the view holds the
 * capture, and a release or a cancel ends the drag in FinishDrag. Whatever a drag touches is
 * gathered in m_cleanUp, so that it is tidied once at the end and not at each step. Other tools
 * can carry objects with the same steps by calling StartMove in place of a press. The drag handle
 * and the moved flag are static, so all instances share them.
 */
#include "editor/view/selecttool.h"

#include "editor/document/CSpoj.h"
#include "editor/document/IDrawView.h"
#include "platform/framework/StatusTextSeam.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/drawvw.h"

namespace {

// Client pixels around what a move or size step repaints: room for handles and thick lines.
constexpr int kMoveRepaintMargin = 50;
constexpr int kSizeRepaintMargin = 30;
constexpr int kBandRepaintMargin = 50;
// Fewer selected objects than this may open the properties of the first one.
constexpr int kMaxPropertiesSelection = 10;

bool HasModifier(unsigned flags) { return (flags & (mk::kShift | mk::kControl)) != 0; }

} // namespace

int CSelectTool::c_nDragHandle = 0;
bool CSelectTool::c_bMoved = false;

CSelectTool::CSelectTool() : CDrawTool(drawshape::kSelect) {}

// Null unless exactly one object is selected and it lies in the current layer, so handles are not
// offered for a group or for another layer.
CDrawObj* CSelectTool::SingleSelectedInLayer(CDrawView* view)
{
    const CSoucastky& selection = view->GetSelection();
    if (selection.size() != 1 || !view->IsInCurrentLayer(selection.front()))
        return nullptr;
    return selection.front();
}

// Starts with a clean state: objects and the moved flag left by an earlier drag would otherwise be
// tidied or recorded with the new one.
void CSelectTool::SetSelectMode(SelectMode mode)
{
    m_selectMode = mode;
    m_cleanUp.clear();
    c_bMoved = false;
}

// The point must be in document units and snapped like the later moves, as the first step is
// measured from it. m_bDragging is not set here, so the tool that starts such a move has to end
// it.
void CSelectTool::StartMove(Point point)
{
    SetSelectMode(kModeMove);
    m_lastPoint = point;
}

void CSelectTool::BeginMoving(CDrawObj* object)
{
    object->SetMoving(true);
    m_cleanUp.insert(object);
}

void CSelectTool::AddToCleanUp(CDrawObj* object)
{
    if (object)
        m_cleanUp.insert(object);
}

void CSelectTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    CDrawDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // The snapped point measures the steps of the drag; the unsnapped one is for hit tests, which
    // need the true mouse position.
    const Point s = view->ClientToDoc(point, true);
    const Point u = view->ClientToDoc(point, false);
    c_bMoved = false;
    m_selectMode = kModeNone;
    m_cleanUp.clear();
    m_bDragging = true;
    view->HideDragRect();

    // Handles are tried before objects, so a handle of the selected object wins over another
    // object lying beneath it.
    if (CDrawObj* single = SingleSelectedInLayer(view)) {
        const int handle = single->HitTest(u, view, true);
        c_nDragHandle = handle;
        if (handle != 0) {
            m_selectMode = kModeSize;
            // Opens the handle drag that FinishDrag closes with the matching false call.
            single->BeginHandleDrag(true, handle);
            m_cleanUp.insert(single);
        }
    }

    if (m_selectMode == kModeNone) {
        CDrawObj* object = doc->ObjectAt(u);
        if (object && view->IsInCurrentLayer(object)) {
            m_selectMode = kModeMove;
            m_bCopyMade = false;
            // A press on an object already selected keeps the whole selection, so a group can be
            // dragged by any of its members.
            if (!view->IsSelected(object))
                view->Select(object, HasModifier(flags));
            int count = 0;
            m_rectSel = view->GetSelectionRect(&count);
            // Above the limit only a rectangle is shown during the drag. The objects are still
            // offset at every step but not repainted until FinishDrag.
            ib_DrawFocusRect = count > kMaxLiveMoved;
            m_rectDrag = m_rectSel;
            if (ib_DrawFocusRect)
                view->ShowDragRect(m_rectDrag);
            BeginMoving(object);
            // Every selected symbol takes the wires attached to it along, not only the one clicked.
            for (CDrawObj* selected : view->GetSelection()) {
                if (selected != object && selected->m_kind == kKindSymbol && view->IsInCurrentLayer(selected))
                    BeginMoving(selected);
            }
        }
    }

    if (m_selectMode == kModeNone) {
        // Shift or Control keeps the present selection while the band is drawn.
        if (!HasModifier(flags))
            view->Select(nullptr, false);
        m_selectMode = kModeNetSelect;
        view->ShowRubberBand(Rect(point.x, point.y, point.x, point.y));
    }

    m_lastPoint = s;
    CDrawTool::OnLButtonDown(view, flags, point);
}

void CSelectTool::OnRButtonDown(CDrawView* view, unsigned, Point point)
{
    const CDrawDoc* doc = view->GetDocument();
    if (!doc)
        return;
    if (CDrawObj* object = doc->ObjectAt(view->ClientToDoc(point, false)))
        object->OnEditProperties();
}

void CSelectTool::OnLButtonDblClk(CDrawView* view, unsigned flags, Point point)
{
    const CDrawDoc* doc = view->GetDocument();
    if (!doc)
        return;
    CDrawObj* object = doc->ObjectAt(view->ClientToDoc(point, false));
    if (!object)
        return;
    if (flags & mk::kShift)
        view->Deselect(object);
    else
        object->OnEditProperties();
}

void CSelectTool::OnMouseMove(CDrawView* view, unsigned flags, Point point)
{
    // Moves outside the client area are skipped without touching m_lastPoint, so on return a
    // single step covers the whole distance.
    if (!view->GetClientRect().Contains(point))
        return;
    // Holding Shift turns the snapping off for this move.
    const Point s = view->ClientToDoc(point, (flags & mk::kShift) == 0);
    const Point u = view->ClientToDoc(point, false);

    // Without the capture there is no drag, only the status text and handle cursor for a single
    // selected object, and only while the select tool is the current one.
    if (!view->HasCapture()) {
        CDrawObj* single = c_drawShape == drawshape::kSelect ? SingleSelectedInLayer(view) : nullptr;
        if (single) {
            seam::statusText(single->GetStatusText());
            if (const int handle = single->HitTest(u, view, true))
                view->SetHandleCursor(single->GetHandleCursor(handle));
        }
        return;
    }

    if (m_selectMode == kModeNetSelect) {
        view->ShowRubberBand(Rect(c_down.x, c_down.y, point.x, point.y).Normalized());
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }

    const Size delta(s.x - m_lastPoint.x, s.y - m_lastPoint.y);
    // Mouse moves that stay on the same snapped point end here, which spares needless repaints.
    if (delta.cx == 0 && delta.cy == 0)
        return;
    if (m_selectMode == kModeMove) {
        OnMoveStep(view, flags, delta);
        m_lastPoint = s;
    } else if (m_selectMode == kModeSize) {
        OnSizeStep(view, s);
    }
    CDrawTool::OnMouseMove(view, flags, point);
}

void CSelectTool::OnMoveStep(CDrawView* view, unsigned flags, Size delta)
{
    // The flag allows one copy per drag. Control may be pressed halfway; the copy is then made
    // where the objects are at that moment, before this step's offset.
    if ((flags & mk::kControl) && (flags & mk::kLButton) && !m_bCopyMade) {
        m_bCopyMade = true;
        view->CopySelectionInPlace();
    }
    Rect area;
    if (!ib_DrawFocusRect) {
        int count = 0;
        // The old area must be measured before the objects are offset, or their former place would
        // not be repainted.
        area = view->DocToClient(view->GetSelectionRect(&count)).Inflated(kMoveRepaintMargin, kMoveRepaintMargin);
    }
    m_rectDrag.Offset(delta.cx, delta.cy);
    if (ib_DrawFocusRect)
        view->ShowDragRect(m_rectDrag);

    const CSoucastky& selection = view->GetSelection();
    if (selection.size() == 1)
        seam::statusText(selection.front()->GetStatusText());
    for (CDrawObj* object : selection) {
        // A selected object of another layer stays selected but is not moved.
        if (view->IsInCurrentLayer(object)) {
            object->Offset(delta);
            m_cleanUp.insert(object);
        }
    }
    c_bMoved = true;

    if (!ib_DrawFocusRect) {
        int count = 0;
        // The objects' new place too: a step may be longer than the margin.
        view->InvalidateClient(area);
        view->InvalidateClient(
            view->DocToClient(view->GetSelectionRect(&count)).Inflated(kMoveRepaintMargin, kMoveRepaintMargin));
    }
}

void CSelectTool::OnSizeStep(CDrawView* view, Point point)
{
    const CSoucastky& selection = view->GetSelection();
    if (c_nDragHandle == 0 || selection.empty())
        return;
    CDrawObj* object = selection.front();
    const Rect before = view->DocToClient(object->GetBoundRect()).Inflated(kSizeRepaintMargin, kSizeRepaintMargin);
    // The handle is given its target position, not a distance, so rounding does not add up over
    // the steps.
    object->MoveHandleTo(c_nDragHandle, point);
    m_cleanUp.insert(object);
    view->InvalidateClient(before);
    view->InvalidateClient(view->DocToClient(object->GetBoundRect()).Inflated(kSizeRepaintMargin, kSizeRepaintMargin));
    seam::statusText(object->GetStatusText());
    c_bMoved = true;
    view->SetHandleCursor(object->GetHandleCursor(c_nDragHandle));
}

void CSelectTool::EndRubberBand(CDrawView* view)
{
    // The band goes to SelectWithinRect with the pressed corner first, so the direction of the
    // drag is kept; only the repaint uses the normalized rectangle.
    const Rect band = Rect(c_down.x, c_down.y, c_last.x, c_last.y);
    view->HideRubberBand();
    view->SelectWithinRect(band, true);
    view->InvalidateClient(band.Normalized().Inflated(kBandRepaintMargin, kBandRepaintMargin));
}

// Ends any kind of drag and records at most one change for it. After a rubber band only the wire
// attachments and the clean-up set are cleared.
void CSelectTool::FinishDrag(CDrawView* view)
{
    CDrawDoc* doc = view->GetDocument();
    if (!doc) {
        m_cleanUp.clear();
        return;
    }
    const SelectMode mode = m_selectMode;
    // The wires the drag pulled along are tidied with what it moved; no attachment outlives the drag.
    for (CSpoj* wire : doc->ClearWireAttachments())
        m_cleanUp.insert(wire);
    if (mode == kModeMove || mode == kModeSize) {
        doc->UpdateAllViews(view, IDrawView::kHintAll, nullptr);
        view->HideDragRect();
        ib_DrawFocusRect = false;
        // In list order, and only what the drag touched: whatever the user left alone stays as it is.
        if (!m_cleanUp.empty()) {
            // Guards against an object that is listed twice. Since the loop walks the document's
            // list, a gathered pointer that is no longer in the document is compared but not
            // followed.
            QSet<const CDrawObj*> done;
            for (CDrawObj* object : doc->GetObjects()) {
                if (!m_cleanUp.contains(object) || done.contains(object))
                    continue;
                done.insert(object);
                // Before SetMoving: a handle drag that sees its moving flag off already does nothing.
                if (mode == kModeSize)
                    object->BeginHandleDrag(false, c_nDragHandle);
                object->SetMoving(false);
                object->Normalize();
                object->AfterEdit();
            }
        }
        view->viewport()->update();
    }
    m_cleanUp.clear();
    // A press and release without a step leaves no change record. The paste tool relies on this to
    // record under its own text.
    if (c_bMoved)
        doc->SetChanged(QStringLiteral("resized or moved"));
    c_bMoved = false;
}

void CSelectTool::OnLButtonUp(CDrawView* view, unsigned flags, Point point)
{
    // FinishDrag runs only while the view holds the capture; the drag's state is reset either way.
    if (view->HasCapture()) {
        if (m_selectMode == kModeNetSelect)
            EndRubberBand(view);
        FinishDrag(view);
    }
    c_bMoved = false;
    m_cleanUp.clear();
    m_bDragging = false;
    CDrawTool::OnLButtonUp(view, flags, point);
    seam::statusText(QString());
}

void CSelectTool::OnEditProperties(CDrawView* view)
{
    const CSoucastky& selection = view->GetSelection();
    if (!selection.empty() && selection.size() < std::size_t(kMaxPropertiesSelection))
        selection.front()->OnEditProperties();
}

void CSelectTool::OnCancel(CDrawView* view)
{
    // Cancelling does not undo: objects stay where the drag brought them and the change is
    // recorded. An open rubber band is hidden without selecting anything. The flag is false after
    // a release, so a finished drag is not finished again.
    if (m_bDragging) {
        if (m_selectMode == kModeNetSelect)
            view->HideRubberBand();
        FinishDrag(view);
    }
    c_bMoved = false;
    m_cleanUp.clear();
    m_bDragging = false;
    m_selectMode = kModeNone;
    CDrawTool::OnCancel(view);
}
