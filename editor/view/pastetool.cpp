/*
 * Pastes the clipboard on the first mouse move and lets the shared select tool carry the result.
 * c_bPasted tells that first move from the later ones, and m_pView is set only while pasted
 * objects still float. A click and a cancel both end in Drop, which records the paste. c_bPasted
 * stays true after the drop, until ResetPasted or a new tool clears it.
 */
#include "editor/view/pastetool.h"

#include "editor/document/EditorCommands.h"
#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"
#include "editor/view/selecttool.h"

namespace {

CSelectTool* SelectTool()
{
    return static_cast<CSelectTool*>(CDrawTool::FindTool(drawshape::kSelect));
}

std::vector<CDrawObj*> SelectionOf(const CDrawView& view)
{
    return {view.GetSelection().begin(), view.GetSelection().end()};
}

} // namespace

bool KPasteTool::c_bPasted = false;

KPasteTool::KPasteTool() : CDrawTool(drawshape::kPaste) { c_bPasted = false; }

void KPasteTool::ResetPasted() { c_bPasted = false; }

void KPasteTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    const bool floating = m_pView == view;
    // Copied before the select tool sees the press, because a press on an empty place clears the
    // selection.
    const std::vector<CDrawObj*> pasted = floating ? SelectionOf(*view) : std::vector<CDrawObj*>();
    SelectTool()->OnLButtonDown(view, flags, point);
    if (floating)
        Drop(*view, pasted);
    view->PostCommand(editorcmd::kDrawSelect);
    view->ReleaseCapture();
}

void KPasteTool::Drop(CDrawView& view, const std::vector<CDrawObj*>& pasted)
{
    // Cleared first, so a cancel after the drop finds nothing floating and does not record the
    // paste twice.
    m_pView.clear();
    CDrawDoc* doc = view.GetDocument();
    if (!doc)
        return;
    CSelectTool* select = SelectTool();
    // A new move drag that moved nothing: FinishDrag tidies without recording a move of its own.
    const std::vector<CDrawObj*> held = SelectionOf(view);
    // Has to come before AddToCleanUp, since it empties the clean-up set. It also resets c_bMoved,
    // which keeps FinishDrag from recording.
    select->SetSelectMode(CSelectTool::kModeMove);
    for (const std::vector<CDrawObj*>* objects : {&pasted, &held}) {
        for (CDrawObj* object : *objects)
            select->AddToCleanUp(object);
    }
    select->FinishDrag(&view);
    // The forwarded press may have opened a rubber band, which FinishDrag does not hide.
    view.HideRubberBand();
    doc->SetChanged(QStringLiteral("clipboard pasted"));
}

void KPasteTool::OnRButtonDown(CDrawView*, unsigned, Point) {}

void KPasteTool::OnLButtonDblClk(CDrawView*, unsigned, Point) {}

void KPasteTool::OnLButtonUp(CDrawView* view, unsigned, Point) { view->ReleaseCapture(); }

void KPasteTool::OnMouseMove(CDrawView* view, unsigned flags, Point point)
{
    CSelectTool* select = SelectTool();
    if (c_bPasted) {
        select->OnMouseMove(view, flags, point);
        return;
    }
    view->PasteFromClipboard();
    int count = 0;
    const Rect pasted = view->GetSelectionRect(&count);
    // Set whatever the clipboard held, so an empty one is not tried again on every move.
    c_bPasted = true;
    m_pView = view;
    view->SetCapture();
    // Snapped as the mouse is, so the next move brings the centre of the objects to the mouse.
    select->StartMove(view->ClientToDoc(view->DocToClient(pasted.Center()), true));
    select->SetDragRect(pasted);
}

void KPasteTool::OnCancel(CDrawView* view)
{
    if (CDrawView* floatingIn = m_pView.data()) {
        Drop(*floatingIn, SelectionOf(*floatingIn));
        floatingIn->ReleaseCapture();
    }
    CDrawTool::OnCancel(view);
}
