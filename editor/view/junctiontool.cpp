/*
 * Snaps the mouse to wire crossings gathered beforehand and turns a click on one into a junction.
 * Start fills the candidates, OnMouseMove leaves its result in m_point and m_snapped, and
 * OnLButtonDown works from those two alone, ignoring the click's own position.
 */
#include "editor/view/junctiontool.h"

#include "common/ToolBarIcons.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/KJunction.h"
#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"

KJunctionTool::KJunctionTool() : CDrawTool(drawshape::kJunction)
{
}

void KJunctionTool::Start(CDrawView* view)
{
    m_snapped = false;
    CDrawDoc* doc = view ? view->GetDocument() : nullptr;
    m_candidates = doc ? doc->GetWireCrossings() : std::vector<Point>();
    m_pCandidatesDoc = doc;
}

bool KJunctionTool::SnapToCandidate(CDrawView* view, Point& point)
{
    KSnapMarker& marker = view->GetSnapMarker();
    marker.Hide(*view);
    // After a Start without a document both pointers may be null; the candidate list is empty
    // then, so the result is still false.
    if (view->GetDocument() != m_pCandidatesDoc)
        return false;
    for (const Point candidate : m_candidates) {
        // The differences are widened to 64 bits before squaring. The limit itself is out of
        // reach: an offset of 6 and 8 gives 100 and does not snap, 6 and 7 gives 85 and does.
        const int64_t dx = int64_t(candidate.x) - point.x;
        const int64_t dy = int64_t(candidate.y) - point.y;
        if (dx * dx + dy * dy < kSnapDistance2) {
            point = candidate;
            marker.Show(*view, candidate, kMarkerKind);
            return true;
        }
    }
    return false;
}

void KJunctionTool::OnLButtonDown(CDrawView* view, unsigned, Point)
{
    CDrawDoc* doc = view->GetDocument();
    if (!m_snapped || !doc)
        return;
    // Once: a second click before the select tool is back must not place another.
    m_snapped = false;
    KJunction* junction = doc->AddJunction(m_point, view->GetLayer());
    junction->Invalidate();
    doc->SetChanged(QStringLiteral("new junction inserted"));
    view->GetSnapMarker().Hide(*view);
    view->PostCommand(editorcmd::kDrawSelect);
}

void KJunctionTool::OnRButtonDown(CDrawView*, unsigned, Point)
{
}

void KJunctionTool::OnLButtonDblClk(CDrawView*, unsigned, Point)
{
}

void KJunctionTool::OnLButtonUp(CDrawView* view, unsigned, Point)
{
    view->ReleaseCapture();
}

void KJunctionTool::OnMouseMove(CDrawView* view, unsigned, Point point)
{
    if (!view->HasCapture())
        view->SetCapture();
    if (CancelIfNegative(view, point.x, point.y))
        return;
    view->SetToolCursor(WireToolCursor());
    // Taken unsnapped, so that the distance to a crossing is measured from the mouse itself and
    // not from a grid point.
    m_point = view->ClientToDoc(point, false);
    m_snapped = SnapToCandidate(view, m_point);
}

void KJunctionTool::OnEditProperties(CDrawView*)
{
}

void KJunctionTool::OnCancel(CDrawView*)
{
}
