// The editing geometry of part elements: handles, hit areas, the touch test, moves and turns
// (docs/architecture.md, "Element geometry").

#include "common/DrawHelpers.h"
#include "common/KGEAncestor.h"
#include "common/KGraphElement.h"
#include "common/KPDText.h"
#include "common/SegmentClip.h"
#include "platform/gdi/ArcGeometry.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int kLimit = KGEAncestor::kPartCoordinateLimit;
// Curves are tested as polylines of this many pieces per whole turn; a Bezier curve as this many pieces.
constexpr int kEllipsePieces = 96;
constexpr int kBezierPieces = 48;
// A text is hit this far around its box too, so that an empty or thin one can still be picked.
constexpr int kTextMargin = 2;

// Clamps before rounding, so that the result fits an int32_t however far a turn or move leads.
int32_t Clamped(double v) { return int32_t(std::lround(std::clamp(v, double(-kLimit), double(kLimit)))); }

// Adds in double, where two large ints cannot overflow. With offsets of 0 it just brings a point
// into the limits, as MoveHandleTo uses it.
Point Moved(Point p, int dx, int dy) { return Point(Clamped(double(p.x) + dx), Clamped(double(p.y) + dy)); }

// Counter-clockwise on the canvas, whose y grows downwards.
QPointF Turned(QPointF p, QPointF centre, double angleDeg)
{
    // With y growing downwards the sine terms have the opposite signs to the textbook form: (10,
    // 0) turned by 90 about the origin becomes (0, -10), which is above it.
    const double a = angleDeg * std::numbers::pi / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const QPointF d = p - centre;
    return centre + QPointF(d.x() * c + d.y() * s, -d.x() * s + d.y() * c);
}

Point ToPoint(QPointF p) { return Point(Clamped(p.x()), Clamped(p.y())); }

QPointF F(Point p) { return QPointF(p.x, p.y); }

QRectF ClosedBox(const Rect& rect)
{
    // Corners may come in any order; normalizing keeps width and height from being negative, which
    // the arc and clipping code rely on.
    const Rect n = rect.Normalized();
    return QRectF(QPointF(n.left, n.top), QPointF(n.right, n.bottom));
}

void AppendEllipseArc(QPolygonF& polygon, const QRectF& box, double startDeg, double sweepDeg)
{
    // A quarter turn gets 24 pieces; a sweep of 10 degrees would get 3 and is raised to 4.
    const int pieces = std::max(4, int(std::ceil(kEllipsePieces * std::abs(sweepDeg) / 360)));
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    // Runs to pieces inclusive, so both ends of the arc are on the polyline; a whole ellipse ends
    // on its starting point again.
    for (int i = 0; i <= pieces; ++i) {
        const double t = (startDeg + sweepDeg * i / pieces) * std::numbers::pi / 180;
        polygon.append(box.center() + QPointF(a * std::cos(t), -b * std::sin(t)));
    }
}

bool PolylineHit(const QPolygonF& line, bool closed, Point point, int lineWidth)
{
    const auto hit = [&](QPointF a, QPointF b) {
        return HitLine(Point(Clamped(a.x()), Clamped(a.y())), point, Point(Clamped(b.x()), Clamped(b.y())), lineWidth);
    };
    if (line.size() == 1)
        return hit(line[0], line[0]);
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (hit(line[i - 1], line[i]))
            return true;
    }
    // The edge from the last point back to the first is not stored in the polyline, so it is
    // tested here. Two points have no such edge of their own.
    return closed && line.size() > 2 && hit(line.back(), line.front());
}

bool PolylineMeets(const QPolygonF& line, bool closed, const QRectF& box)
{
    const auto meets = [&](QPointF a, QPointF b) {
        // The range 0..1 limits the test to the piece between a and b; a wider one would let the
        // line beyond its ends count.
        double t0 = 0;
        double t1 = 1;
        return ClipParameterRange(a, b - a, box, t0, t1);
    };
    if (line.size() == 1)
        return box.contains(line[0]);
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (meets(line[i - 1], line[i]))
            return true;
    }
    return closed && line.size() > 2 && meets(line.back(), line.front());
}

// The outline of a graphic element as its drawing follows it; `closed` for the shapes that can be filled.
QPolygonF Outline(int kind, const KGraphElement::Points& p, bool& closed)
{
    // A kind without a case gives an empty, open outline, which neither HitTest nor Touches can
    // meet.
    QPolygonF outline;
    closed = false;
    const QRectF box = ClosedBox(Rect(p[0], p[1]));
    switch (kind) {
    case KGEAncestor::kLine:
    case KGEAncestor::kOutlet:
        outline << F(p[0]) << F(p[1]);
        break;
    case KGEAncestor::kRectangle:
    case KGEAncestor::kRoundRect:
        outline << box.topLeft() << box.topRight() << box.bottomRight() << box.bottomLeft();
        closed = true;
        break;
    case KGEAncestor::kEllipse:
        AppendEllipseArc(outline, box, 0, 360);
        closed = true;
        break;
    case KGEAncestor::kArc:
    case KGEAncestor::kChord:
    case KGEAncestor::kPie: {
        // The third and fourth points give the directions in which the arc starts and ends. A pie
        // puts the centre first, so its first and closing edges are the two radii; for a chord the
        // closing edge is the chord itself, and an arc stays open.
        const ArcSpan span = ArcSpanFor(box, F(p[2]), F(p[3]));
        if (kind == KGEAncestor::kPie)
            outline << box.center();
        AppendEllipseArc(outline, box, span.startDeg, span.sweepDeg);
        closed = kind != KGEAncestor::kArc;
        break;
    }
    case KGEAncestor::kBezier:
        for (int i = 0; i <= kBezierPieces; ++i) {
            // Weights of the cubic Bezier curve: 1, 0, 0, 0 at t = 0 and 1/8, 3/8, 3/8, 1/8 at t =
            // 0.5. The curve therefore starts on the first point and ends on the fourth.
            const double t = double(i) / kBezierPieces;
            const double u = 1 - t;
            outline << F(p[0]) * (u * u * u) + F(p[1]) * (3 * u * u * t) + F(p[2]) * (3 * u * t * t) +
                           F(p[3]) * (t * t * t);
        }
        break;
    case KGEAncestor::kTriangle:
        outline << F(p[0]) << F(p[1]) << F(p[2]);
        closed = true;
        break;
    case KGEAncestor::kTetragon:
        outline << F(p[0]) << F(p[1]) << F(p[2]) << F(p[3]);
        closed = true;
        break;
    default: break;
    }
    return outline;
}

} // namespace

int KGEAncestor::HandleAt(Point point) const
{
    // 0 stands for no handle, so the numbers start at 1. The reach is a square around each handle;
    // among those in reach the nearest wins, and on a tie the higher number, so a line whose ends
    // coincide is picked up by its second one.
    int found = 0;
    int64_t nearest = 0;
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const Point h = GetHandle(handle);
        const int64_t dx = std::abs(int64_t(point.x) - h.x);
        const int64_t dy = std::abs(int64_t(point.y) - h.y);
        if (dx > kHandleReach || dy > kHandleReach)
            continue;
        const int64_t distance = dx * dx + dy * dy;
        if (found == 0 || distance <= nearest) {
            found = handle;
            nearest = distance;
        }
    }
    return found;
}

int KGraphElement::PlaceCount() const
{
    // Counts the points that are positions on the sheet. The round rectangle stays at 2 because
    // its third point is a size, which moving must not shift.
    switch (m_kind) {
    case kTriangle: return 3;
    case kArc:
    case kChord:
    case kPie:
    case kBezier:
    case kTetragon: return 4;
    default: return 2;
    }
}

bool KGraphElement::IsBoxKind() const
{
    // For these kinds the first two points are opposite corners of an upright box, so handles 1 to
    // 4 are its corners and not stored points.
    switch (m_kind) {
    case kRectangle:
    case kEllipse:
    case kRoundRect:
    case kArc:
    case kChord:
    case kPie: return true;
    default: return false;
    }
}

bool KGraphElement::IsFilled() const
{
    // Hatching alone makes the inside count as filled, even with the fill off or a hollow brush.
    return (m_props.m_fillOn && m_props.m_brushStyle != ObjProps::kBrushHollow) || m_props.m_hatchOn;
}

int KGraphElement::GetHandleCount() const
{
    // Beyond the four corners, a round rectangle has a handle for its roundness, and the arc kinds
    // have one for each end of the arc.
    switch (m_kind) {
    case kRoundRect: return 5;
    case kArc:
    case kChord:
    case kPie: return 6;
    default: return IsBoxKind() ? 4 : PlaceCount();
    }
}

Point KGraphElement::GetHandle(int handle) const
{
    if (handle < 1 || handle > GetHandleCount())
        return {};
    const Points& p = m_points;
    if (!IsBoxKind())
        return p[size_t(handle - 1)];
    switch (handle) {
    case 1: return p[0];
    case 2: return Point(p[1].x, p[0].y);
    case 3: return p[1];
    case 4: return Point(p[0].x, p[1].y);
    default: break;
    }
    if (m_kind == kRoundRect) {
        const Rect n = Rect(p[0], p[1]).Normalized();
        // The roundness is the whole width and height of the corner ellipse, so half of it is the
        // radius. In a box from (0, 0) to (100, 60) with roundness (20, 10) the handle lies at
        // (90, 5).
        return Point(n.right - std::abs(p[2].x) / 2, n.top + std::abs(p[2].y) / 2);
    }
    // Handles 5 and 6 are the points at index 2 and 3.
    return p[size_t(handle - 3)];
}

void KGraphElement::MoveHandleTo(int handle, Point point)
{
    if (handle < 1 || handle > GetHandleCount())
        return;
    point = Moved(point, 0, 0);
    Points& p = m_points;
    if (!IsBoxKind()) {
        p[size_t(handle - 1)] = point;
        return;
    }
    switch (handle) {
    case 1: p[0] = point; return;
    // Corners 2 and 4 each take one coordinate from either stored point, so dragging one leaves
    // the opposite corner where it was.
    case 2: p[1].x = point.x; p[0].y = point.y; return;
    case 3: p[1] = point; return;
    case 4: p[0].x = point.x; p[1].y = point.y; return;
    default: break;
    }
    if (m_kind == kRoundRect) {
        const Rect n = Rect(p[0], p[1]).Normalized();
        // The reverse of GetHandle: dropping the handle at (90, 5) in that box gives (20, 10)
        // again. The clamp keeps the handle inside the box.
        p[2] = Point(2 * std::clamp(n.right - point.x, 0, n.Width()), 2 * std::clamp(point.y - n.top, 0, n.Height()));
        return;
    }
    p[size_t(handle - 3)] = point;
}

bool KGraphElement::HitTest(Point point) const
{
    bool closed = false;
    const QPolygonF outline = Outline(m_kind, m_points, closed);
    // With the line off the outline can still be picked, as a line of width 0.
    const int width = m_props.m_lineOn ? m_props.m_penWidthX : 0;
    if (PolylineHit(outline, closed, point, width))
        return true;
    return closed && IsFilled() && outline.containsPoint(F(point), Qt::OddEvenFill);
}

bool KGraphElement::Touches(const Rect& rect) const
{
    bool closed = false;
    const QPolygonF outline = Outline(m_kind, m_points, closed);
    const double halfPen = m_props.m_lineOn ? std::clamp(m_props.m_penWidthX, 0, 2 * kLimit) / 2.0 : 0;
    // Growing the box by half the pen has the same effect as giving the outline its drawn
    // thickness.
    const QRectF box = ClosedBox(rect).adjusted(-halfPen, -halfPen, halfPen, halfPen);
    if (PolylineMeets(outline, closed, box))
        return true;
    // No edge meets the box here, so it lies wholly inside or wholly outside the shape, and its
    // centre decides for all of it.
    return closed && IsFilled() && outline.containsPoint(box.center(), Qt::OddEvenFill);
}

void KGraphElement::MoveBy(int dx, int dy)
{
    for (int i = 0; i < PlaceCount(); ++i)
        m_points[size_t(i)] = Moved(m_points[size_t(i)], dx, dy);
}

void KGraphElement::Rotate(Point centre, int angle)
{
    const QPointF c = F(centre);
    Points& p = m_points;
    if (!IsBoxKind()) {
        for (int i = 0; i < PlaceCount(); ++i)
            p[size_t(i)] = ToPoint(Turned(F(p[size_t(i)]), c, angle));
        return;
    }
    // A box has to stay upright, so its centre turns by the exact angle while its sides turn by
    // the nearest number of quarter turns: 44 degrees gives none, 45 gives one.
    const QPointF oldCentre = (F(p[0]) + F(p[1])) / 2;
    const QPointF newCentre = Turned(oldCentre, c, angle);
    const int quarters = int(std::lround(angle / 90.0));
    QPointF half = (F(p[1]) - F(p[0])) / 2;
    // Brings negative and large counts into 0..3; -1 becomes 3.
    for (int i = 0; i < ((quarters % 4) + 4) % 4; ++i) {
        // One counter-clockwise quarter turn, the same as Turned by 90: (50, 30) becomes (30,
        // -50). The roundness swaps its width and height along with it.
        half = QPointF(half.y(), -half.x());
        if (m_kind == kRoundRect)
            p[2] = Point(p[2].y, p[2].x);
    }
    if (m_kind == kArc || m_kind == kChord || m_kind == kPie) {
        // The arc ends turn by the full angle, not by quarters, and then follow the centre to its
        // new place.
        for (size_t i = 2; i < 4; ++i)
            p[i] = ToPoint(newCentre + Turned(F(p[i]), oldCentre, angle) - oldCentre);
    }
    p[0] = ToPoint(newCentre - half);
    p[1] = ToPoint(newCentre + half);
}

bool KPDText::HitTest(Point point) const
{
    const Rect box = GetBox().Normalized().Inflated(kTextMargin, kTextMargin);
    return point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
}

bool KPDText::Touches(const Rect& rect) const
{
    // No margin here, unlike in HitTest. The comparisons include the edges, so a box without width
    // or height can still be touched.
    const Rect box = GetBox().Normalized();
    const Rect r = rect.Normalized();
    return box.left <= r.right && r.left <= box.right && box.top <= r.bottom && r.top <= box.bottom;
}

void KPDText::MoveBy(int dx, int dy) { m_point = Moved(m_point, dx, dy); }

// Turns the text's point alone; its font and characters are left as they are.
void KPDText::Rotate(Point centre, int angle) { m_point = ToPoint(Turned(F(m_point), F(centre), angle)); }
