/*
 * Draws a wire as a small state machine: OnMouseMove snaps and places the loose end, the button
 * handlers fix points and advance the state. SnapPoint links the two, because its result stays in
 * the view's snap marker and a click reads the marker to choose between fixing a corner and
 * finishing. Snap targets are gathered once, when the wire is made. A move in another view
 * discards the wire and begins a new one there. Whichever way a wire ends, the member pointer is
 * dropped and the state becomes finished.
 */
#include "editor/view/wiretool.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "common/ToolBarIcons.h"
#include "common/WireGeometry.h"
#include "editor/document/CSpoj.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/IDrawView.h"
#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"
#include "platform/framework/StatusTextSeam.h"

#include <cstdlib>

namespace {

// Reach of the segment snap across a wire's horizontal or vertical segment, and of a point straight
// ahead of the last segment along it.
constexpr int kSegmentReach = 4;
// Both limits are exclusive: 3 units across a segment still snap, 4 do not.
constexpr int kAlignedReach = 10;

// Widened to 64 bits before subtracting: 50000 units alone square to 2500000000, beyond a 32-bit
// int.
int64_t SquaredDistance(Point a, Point b)
{
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

void Hint(const char* key) { seam::statusText(Translated(key)); }

void RepaintInAllViews(CDrawObj* object)
{
    if (object->m_pDocument)
        object->m_pDocument->UpdateAllViews(nullptr, IDrawView::kHintObject, object);
}

// Zero counts as negative; there is no third result.
int Sign(int v) { return v > 0 ? 1 : -1; }

} // namespace

KWireTool::KWireTool() : CDrawTool(drawshape::kWire) {}

void KWireTool::Fix(Point f)
{
    m_fixed = f;
    m_end = f;
}

void KWireTool::Forget()
{
    m_pSpoj = nullptr;
    m_pView.clear();
}

int KWireTool::SnapPoint(CDrawView* view, Point* p, Point u)
{
    if (!view || !p) {
        NV_LOG_ERROR();
        return kSnapNothing;
    }
    KSnapMarker& marker = view->GetSnapMarker();
    // Hidden before the search, so a visible marker means that the latest call found something.
    // OnLButtonDown relies on this.
    marker.Hide(*view);
    if (!m_pSpoj)
        return kSnapNothing;

    const Point* nearest = nullptr;
    int64_t nearestDistance = kThreshold;
    // Outlets take precedence and are measured from the unsnapped u. The limit shrinks with each
    // hit, so the nearest wins and, on a tie, the earlier one. An outlet 7 across and 7 down (98)
    // is in reach, one exactly 10 away (100) is not.
    for (const Point& outlet : m_outlets) {
        const int64_t d = SquaredDistance(outlet, u);
        if (d < nearestDistance) {
            nearest = &outlet;
            nearestDistance = d;
        }
    }
    if (nearest) {
        *p = *nearest;
        marker.Show(*view, *p, kSnapOutlet);
        return kSnapOutlet;
    }

    // Here the distance is taken from p, and the first entry that fits wins, not the nearest. The
    // first segment can only run straight, so its target must lie in line with it instead of
    // merely near.
    for (const WirePoint& entry : m_wirePoints) {
        const bool counts = m_state == kFirstSegment ? IsAlignedWithLastSegment(entry.point, *p)
                                                     : SquaredDistance(entry.point, *p) < kThreshold;
        if (counts) {
            *p = entry.point;
            marker.Show(*view, *p, kSnapWire);
            return kSnapWire;
        }
    }

    // Written as i + 1 because size() - 1 would wrap round for an empty list. Neighbouring entries
    // form a segment unless the first of them ends its wire.
    for (size_t i = 0; i + 1 < m_wirePoints.size(); ++i) {
        if (m_wirePoints[i].lastOfWire)
            continue;
        const Point a = m_wirePoints[i].point;
        const Point b = m_wirePoints[i + 1].point;
        bool found = false;
        // The equal signs mean that p lies between the two ends. For a segment from (50, 0) to
        // (50, 100), p (53, 40) moves to (50, 40), while (53, 120) is past the end and stays.
        // Slanting segments match neither branch.
        if (a.x == b.x && std::abs(int64_t(p->x) - a.x) < kSegmentReach
            && sgn(int64_t(b.y) - p->y) == sgn(int64_t(p->y) - a.y)) {
            p->x = a.x;
            found = true;
        } else if (a.y == b.y && std::abs(int64_t(p->y) - a.y) < kSegmentReach
                   && sgn(int64_t(b.x) - p->x) == sgn(int64_t(p->x) - a.x)) {
            p->y = a.y;
            found = true;
        }
        if (found) {
            marker.Show(*view, *p, kSnapWire);
            return kSnapWire;
        }
    }
    return kSnapNothing;
}

bool KWireTool::IsAlignedWithLastSegment(Point w, Point p) const
{
    Point a;
    Point b;
    if (!m_pSpoj || !m_pSpoj->GetLastSegment(a, b)) {
        NV_LOG_ERROR();
        return false;
    }
    // The coordinate across the segment must match exactly, the one along it to within 9 units.
    // With a at (0, 0) and p at (40, 0), a wire point at (48, 0) counts; (48, 1) and (50, 0) do
    // not.
    return (a.x == w.x && w.x == p.x && std::abs(int64_t(w.y) - p.y) < kAlignedReach)
        || (a.y == w.y && w.y == p.y && std::abs(int64_t(w.x) - p.x) < kAlignedReach);
}

void KWireTool::OnMouseMove(CDrawView* view, unsigned flags, Point point)
{
    view->SetToolCursor(WireToolCursor());
    // A wire belongs to the view it was begun in.
    if (m_pSpoj && m_pView != view)
        Discard();
    CDrawDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // Shift switches off the grid for s; u is always the raw cursor position.
    Point s = view->ClientToDoc(point, (flags & mk::kShift) == 0);
    const Point u = view->ClientToDoc(point, false);
    Point u2 = u;

    if (!m_pSpoj) {
        view->SetCapture();
        // Gathered before the new wire is added, so the wire cannot snap to itself.
        doc->GetVyvody(&m_outlets, &m_wirePoints);
        m_pSpoj = new CSpoj(Rect(s, s));
        doc->Add(m_pSpoj, view->GetLayer());
        m_pView = view;
        m_state = kLookingForStart;
        Hint("ids_spoj1");
        return;
    }

    switch (m_state) {
    case kLookingForStart:
    case kStartFound: {
        if (CancelIfNegative(view, point.x, point.y))
            return;
        // The grid point is tried first, then the raw cursor, which can reach wires lying off the
        // grid. Outlets are searched from u both times.
        int r = SnapPoint(view, &s, u);
        Point found = s;
        if (r == kSnapNothing) {
            r = SnapPoint(view, &u2, u);
            found = u2;
        }
        if (r != kSnapNothing) {
            m_pSpoj->m_startSnapKind = r;
            Fix(found);
            if (m_state == kLookingForStart) {
                m_state = kStartFound;
                Hint("ids_spoj2");
            }
        } else if (m_state == kLookingForStart) {
            // Moving away from a found start does not lose it: the state and m_fixed stay, and a
            // click still begins the wire there.
            Hint("ids_spoj1");
        }
        break;
    }
    case kFirstSegment: {
        // m_end comes in as the end of the previous move. A snapped value is overwritten below
        // unless Smer gives no direction, so it is the marker that keeps the target for the click.
        Hint(SnapPoint(view, &m_end, u) != kSnapNothing ? "ids_spoj2" : "ids_spoj3");
        const Point f = m_fixed;
        switch (Smer(s, f)) {
        case kSmerHorizontal: m_end = Point(s.x, f.y); break;
        case kSmerVertical: m_end = Point(f.x, s.y); break;
        case kSmerFalling: {
            // Shifts the end onto the diagonal by sharing the difference between both axes: from
            // (0, 0) to (30, 20), t is -5 and the end (25, 25).
            const int t = ((s.y - f.y) - (s.x - f.x)) / 2;
            m_end = Point(s.x + t, s.y - t);
            break;
        }
        case kSmerRising: {
            // The same for the other diagonal, where the sign covers both ways along it: (30, -20)
            // gives (25, -25), and (-30, 20) gives (-25, 25).
            const int t = ((std::abs(s.y - f.y) - std::abs(s.x - f.x)) / 2) * Sign(s.x - f.x);
            m_end = Point(s.x + t, s.y + t);
            break;
        }
        default: return;
        }
        m_pSpoj->SetLastPoint(m_end);
        break;
    }
    case kWithElbow: {
        int r = SnapPoint(view, &s, u);
        if (r == kSnapNothing) {
            r = SnapPoint(view, &u2, u);
            if (r != kSnapNothing)
                s = u2;
        }
        Hint(r != kSnapNothing ? "ids_spoj2" : "ids_spoj1");
        PlaceElbow(s);
        break;
    }
    case kFinished: break;
    }
}

void KWireTool::PlaceElbow(Point s)
{
    Point p1;
    Point before;
    if (!m_pSpoj->GetSegmentBeforeLast(p1, before))
        return;
    const Point f = m_fixed;
    // The previous direction is measured to m_fixed, because the wire's own point there is
    // replaced by the elbow on every move.
    const smerycary p = Smer(f, p1);
    const smerycary c = Smer(s, f);
    m_end = s;
    const int t = ((s.y - f.y) - (s.x - f.x)) / 2;
    // A pair outside the table (straight on, or no direction) puts the elbow on the fixed point, so a
    // target straight ahead is reached.
    Point k = f;
    // The key pairs the previous direction with the one to the target. The elbow prolongs the
    // previous segment until the target can be reached in the new direction. With f (0, 0) and s
    // (50, 40), horizontal then falling puts it at (10, 0), leaving a diagonal of 40 by 40; rising
    // then falling has t = -5 and puts it at (5, -5).
    switch (p * 5 + c) {
    case kSmerHorizontal * 5 + kSmerVertical: k = Point(s.x, f.y); break;
    case kSmerHorizontal * 5 + kSmerFalling: k = Point(s.x + (f.y - s.y), f.y); break;
    case kSmerHorizontal * 5 + kSmerRising: k = Point(s.x - (f.y - s.y), f.y); break;
    case kSmerFalling * 5 + kSmerRising: k = Point(s.x + t, s.y - t); break;
    case kSmerFalling * 5 + kSmerVertical: k = Point(s.x, f.y + (s.x - f.x)); break;
    case kSmerFalling * 5 + kSmerHorizontal: k = Point(f.x + (s.y - f.y), s.y); break;
    case kSmerVertical * 5 + kSmerHorizontal: k = Point(f.x, s.y); break;
    case kSmerVertical * 5 + kSmerFalling: k = Point(f.x, s.y + (f.x - s.x)); break;
    case kSmerVertical * 5 + kSmerRising: k = Point(f.x, s.y - (f.x - s.x)); break;
    case kSmerRising * 5 + kSmerFalling: k = Point(f.x - t, f.y + t); break;
    case kSmerRising * 5 + kSmerVertical: k = Point(s.x, f.y - (s.x - f.x)); break;
    case kSmerRising * 5 + kSmerHorizontal: k = Point(f.x - (s.y - f.y), s.y); break;
    default: break;
    }
    m_pSpoj->SetLastTwoPoints(k, s);
}

void KWireTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    if (!m_pSpoj || !view || m_pView != view)
        return;
    const Point x = view->ClientToDoc(point, false);
    const Point y = view->ClientToDoc(point, (flags & mk::kShift) == 0);
    KSnapMarker& marker = view->GetSnapMarker();
    switch (m_state) {
    case kStartFound:
        Hint("ids_spoj3");
        m_state = kFirstSegment;
        // The kind was noted by the move that found the start, as the marker may have been hidden
        // since.
        if (m_pSpoj->m_startSnapKind == kSnapWire)
            m_pSpoj->m_dotAtFirst = true;
        m_pSpoj->AddPoint(m_fixed);
        m_pSpoj->AddPoint(x);
        view->InvalObj(m_pSpoj);
        break;
    case kFirstSegment:
        // A segment of no length cannot finish the wire; such a click fixes a corner instead. The
        // end is read from the marker because m_end holds only the straightened end.
        if (marker.GetKind() != KSnapMarker::kHidden && m_end != m_fixed) {
            m_end = marker.GetPoint();
            m_pSpoj->SetLastPoint(m_end);
            if (marker.GetKind() == kSnapWire)
                m_pSpoj->m_dotAtLast = true;
            FinishWire(view);
        } else {
            m_fixed = m_end;
            m_pSpoj->AddPoint(x);
            view->InvalObj(m_pSpoj);
            m_state = kWithElbow;
        }
        break;
    case kWithElbow: {
        int kind = marker.GetKind();
        if (kind != KSnapMarker::kHidden) {
            m_end = marker.GetPoint();
        } else {
            // The click itself gets one more try, from the raw position.
            Point target = x;
            if (SnapPoint(view, &target, x) != kSnapNothing) {
                kind = marker.GetKind();
                m_end = marker.GetPoint();
                // Found only at the click: the last move did not lead the wire there.
                PlaceElbow(m_end);
            }
        }
        if (kind != KSnapMarker::kHidden) {
            if (kind == kSnapWire)
                m_pSpoj->m_dotAtLast = true;
            FinishWire(view);
        } else {
            m_pSpoj->AddPoint(y);
            view->InvalObj(m_pSpoj);
            Fix(y);
        }
        break;
    }
    case kLookingForStart:
    case kFinished: break;
    }
}

void KWireTool::OnRButtonDown(CDrawView* view, unsigned flags, Point point)
{
    if (m_state == kFinished)
        return;
    if (!m_pSpoj || !view || m_pView != view) {
        if (m_state == kLookingForStart || m_state == kStartFound)
            NV_LOG_ERROR();
        return;
    }
    switch (m_state) {
    case kLookingForStart:
    case kStartFound: {
        const Point y = view->ClientToDoc(point, (flags & mk::kShift) == 0);
        // A right click starts the wire in free space, without a snap. Both points begin equal,
        // and the second then follows the mouse.
        m_pSpoj->AddPoint(y);
        m_pSpoj->AddPoint(y);
        view->InvalObj(m_pSpoj);
        m_state = kFirstSegment;
        Fix(y);
        break;
    }
    case kFirstSegment:
    case kWithElbow: FinishWire(view); break;
    case kFinished: break;
    }
}

void KWireTool::FinishWire(CDrawView* view)
{
    // The repaint and Finish still need the wire, so Forget comes after them.
    RepaintInAllViews(m_pSpoj);
    m_pSpoj->Finish();
    Forget();
    c_drawShape = drawshape::kSelect;
    m_state = kFinished;
    view->GetSnapMarker().Hide(*view);
    seam::statusText(QString());
    // Posted, so the command is handled after this handler has returned and the tool has settled.
    view->PostCommand(editorcmd::kInsertWire);
}

void KWireTool::OnLButtonDblClk(CDrawView* view, unsigned, Point)
{
    // Released ahead of the check, since the first press may already have finished the wire and
    // left no pointer.
    view->ReleaseCapture();
    if (!m_pSpoj || m_pView != view)
        return;
    CSpoj* wire = m_pSpoj;
    Forget();
    RepaintInAllViews(wire);
    wire->RemoveLastPoints(1);
    // The first press appended two points at the start of a wire, one later on. A double click at
    // the start thus leaves one point and the wire is removed. Otherwise the bounds are
    // recomputed, as the dropped point may have stretched them.
    if (wire->GetPointsCount() >= 2) {
        wire->RecalcBounds();
        wire->Finish();
    } else {
        wire->m_pDocument->Remove(wire);
    }
    m_state = kFinished;
    c_drawShape = drawshape::kSelect;
    view->GetSnapMarker().Hide(*view);
}

void KWireTool::OnLButtonUp(CDrawView*, unsigned, Point) {}

void KWireTool::OnCancel(CDrawView* view)
{
    view->GetSnapMarker().Hide(*view);
    // With no wire under way only the marker goes, and the current tool stays.
    if (!m_pSpoj)
        return;
    Discard();
    c_drawShape = drawshape::kSelect;
}

void KWireTool::Discard()
{
    // Both pointers are copied out first because Forget clears the members.
    CDrawView* home = m_pView.data();
    CSpoj* wire = m_pSpoj;
    Forget();
    m_state = kFinished;
    // Without its view the wire's document may be gone too; a view that closes cancels the tool first.
    if (!home || !wire)
        return;
    home->GetSnapMarker().Hide(*home);
    RepaintInAllViews(wire);
    wire->m_pDocument->Remove(wire);
}
