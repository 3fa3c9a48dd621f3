/*
 * Decides whether a point, or for ellipses and arcs also a band, touches a drawn outline. Every
 * outline is reduced to straight segments: curves are flattened to polylines first, then each
 * segment is measured against the point or clipped against the band. One tolerance, growing with
 * the line width, serves all the outline tests. PtsInEllipse stands apart, as it compares corners
 * with the inside of an ellipse and has no tolerance.
 */
#include "common/DrawHelpers.h"
#include "common/SegmentClip.h"

#include "common/KLogger.h"
#include "platform/gdi/ArcGeometry.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A point within 5 units plus half the line width of a line hits it.
constexpr double kHitMargin = 5;
constexpr int32_t kMaxHitWidth = 1 << 20;
// Curves are tested as polylines of pieces about this long, within these bounds per curve.
constexpr double kFlatPiece = 4;
constexpr int kMinPieces = 32;
constexpr int kMaxPieces = 2048;

// A negative width counts as 0, and dividing by 2.0 keeps the half unit: width 3 gives 5 + 1.5 =
// 6.5. The upper clamp limits the result to 524293.
double Tolerance(int lineWidth) { return kHitMargin + std::clamp(lineWidth, 0, kMaxHitWidth) / 2.0; }

QPointF F(Point p) { return QPointF(p.x, p.y); }

// Projects p onto the line through a and b and clamps the foot to the segment. With a = (0, 0), b
// = (10, 0) and p = (13, 4), t is 1.3, clamped to 1, so the distance is taken to b and is 5.
double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    // A segment of zero length would divide by zero; t = 0 measures the distance to a instead.
    double t = lengthSquared == 0 ? 0 : QPointF::dotProduct(p - a, ab) / lengthSquared;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// Whether the segment meets the closed box.
bool SegmentMeetsBox(QPointF a, QPointF b, const QRectF& box)
{
    double t0 = 0;
    double t1 = 1;
    return ClipParameterRange(a, b - a, box, t0, t1);
}

// With a point: whether it lies within the tolerance of the polyline; with a band: whether the polyline
// comes within the tolerance of it.
struct Probe {
    bool testPoint = true;
    QPointF point;
    QRectF band;
    double tolerance = kHitMargin;

    bool Meets(QPointF a, QPointF b) const
    {
        // The band is not widened here: whoever fills the probe must have grown it by the
        // tolerance already.
        return testPoint ? DistanceToSegment(point, a, b) <= tolerance : SegmentMeetsBox(a, b, band);
    }
    bool Meets(const std::vector<QPointF>& polyline) const
    {
        for (size_t i = 1; i < polyline.size(); ++i)
            if (Meets(polyline[i - 1], polyline[i]))
                return true;
        return false;
    }
};

// Length 100 would give 25 pieces and is raised to 32; 1000 gives 250. Beyond 8192 the count stays
// at 2048 and the pieces grow longer.
int PiecesFor(double length)
{
    return std::clamp(int(std::ceil(length / kFlatPiece)), kMinPieces, kMaxPieces);
}

// The ellipse of the box from parametric angle start over sweep degrees (counter-clockwise on the sheet).
std::vector<QPointF> EllipseArc(const QRectF& box, double startDeg, double sweepDeg)
{
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    // Taking the longer half axis overestimates the length of a flat ellipse, so its pieces come
    // out shorter, not longer.
    const double perimeter = 2 * std::numbers::pi * std::max(a, b) * sweepDeg / 360;
    const int pieces = PiecesFor(perimeter);
    std::vector<QPointF> points;
    points.reserve(size_t(pieces) + 1);
    for (int i = 0; i <= pieces; ++i) {
        const double t = (startDeg + sweepDeg * i / pieces) * std::numbers::pi / 180;
        // Sheet y grows downwards, so the sine is subtracted: 90 degrees gives the top of the box.
        points.emplace_back(box.center().x() + a * std::cos(t), box.center().y() - b * std::sin(t));
    }
    return points;
}

QPointF BezierAt(const QPointF* c, double t)
{
    const double u = 1 - t;
    return c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) + c[3] * (t * t * t);
}

} // namespace

bool HitLine(Point start, Point point, Point end, int lineWidth)
{
    return DistanceToSegment(F(point), F(start), F(end)) <= Tolerance(lineWidth);
}

// Tests the four edges, not the area: a point deep inside a large box misses.
bool HitRect(const Rect& box, Point point, int lineWidth)
{
    const Rect n = box.Normalized();
    const Point corners[4] = {{n.left, n.top}, {n.right, n.top}, {n.right, n.bottom}, {n.left, n.bottom}};
    for (int i = 0; i < 4; ++i)
        if (HitLine(corners[i], point, corners[(i + 1) % 4], lineWidth))
            return true;
    return false;
}

bool HitBezier(std::span<const Point> points, Point point, int lineWidth)
{
    // Neighbouring curves share an end point, so n curves need 3n + 1 points: 4, 7, 10 and so on.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return false;
    const double tolerance = Tolerance(lineWidth);
    const QPointF p = F(point);
    for (size_t i = 0; i + 3 < points.size(); i += 3) {
        const QPointF c[4] = {F(points[i]), F(points[i + 1]), F(points[i + 2]), F(points[i + 3])};
        // The curve lies within its control points' hull.
        double left = c[0].x(), right = c[0].x(), top = c[0].y(), bottom = c[0].y();
        double controlLength = 0;
        for (int k = 1; k < 4; ++k) {
            left = std::min(left, c[k].x());
            right = std::max(right, c[k].x());
            top = std::min(top, c[k].y());
            bottom = std::max(bottom, c[k].y());
            controlLength += std::hypot(c[k].x() - c[k - 1].x(), c[k].y() - c[k - 1].y());
        }
        // A cheap rejection before flattening. It moves on instead of returning, because a later
        // curve of the chain may still be hit.
        if (p.x() < left - tolerance || p.x() > right + tolerance || p.y() < top - tolerance ||
            p.y() > bottom + tolerance)
            continue;
        const int pieces = PiecesFor(controlLength);
        QPointF previous = c[0];
        for (int k = 1; k <= pieces; ++k) {
            const QPointF next = BezierAt(c, double(k) / pieces);
            if (DistanceToSegment(p, previous, next) <= tolerance)
                return true;
            previous = next;
        }
    }
    return false;
}

// Points 0 and 1 span the ellipse's box; 2 and 3 matter for arcs alone. Kind 4 tests the whole
// ellipse, 5 the bare arc, 11 adds the chord between its ends and 12 the two lines to the centre.
bool HitCurve(int elementKind, const std::array<Point, 4>& points, Point point, const Rect& band, bool testPoint,
              int lineWidth)
{
    const Rect n = Rect(points[0], points[1]).Normalized();
    const QRectF box(QPointF(n.left, n.top), QPointF(n.right, n.bottom));
    Probe probe;
    probe.testPoint = testPoint;
    probe.point = F(point);
    probe.tolerance = Tolerance(lineWidth);
    const Rect q = band.Normalized();
    // At line width 2 the tolerance is 6, so a band from 10 to 20 becomes 4 to 26.
    probe.band = QRectF(QPointF(q.left, q.top), QPointF(q.right, q.bottom))
                     .adjusted(-probe.tolerance, -probe.tolerance, probe.tolerance, probe.tolerance);

    if (elementKind == 4)
        return probe.Meets(EllipseArc(box, 0, 360));
    if (elementKind != 5 && elementKind != 11 && elementKind != 12) {
        NV_LOG_ERROR();
        return false;
    }
    const ArcSpan span = ArcSpanFor(box, F(points[2]), F(points[3]));
    const std::vector<QPointF> arc = EllipseArc(box, span.startDeg, span.sweepDeg);
    if (probe.Meets(arc))
        return true;
    if (elementKind == 11)
        return probe.Meets(arc.back(), arc.front());
    if (elementKind == 12)
        return probe.Meets(arc.back(), box.center()) || probe.Meets(box.center(), arc.front());
    return false;
}

// An ellipse is convex, so when all four corners are inside, the whole rectangle is. A corner
// exactly on the outline fails.
bool PtsInEllipse(const Rect& rect, const Rect& ellipseBox)
{
    const Rect e = ellipseBox.Normalized();
    if (e.IsEmpty())
        return false;
    const Rect r = rect.Normalized();
    const double cx = (double(e.left) + e.right) / 2;
    const double cy = (double(e.top) + e.bottom) / 2;
    const double a = (double(e.right) - e.left) / 2;
    const double b = (double(e.bottom) - e.top) / 2;
    for (const Point& p : {r.TopLeft(), Point(r.right, r.top), r.BottomRight(), Point(r.left, r.bottom)}) {
        // Scales the ellipse to a unit circle: in a box of 20 by 10 at the origin, corner (15, 5)
        // becomes (0.5, 0), which is inside.
        const double x = (p.x - cx) / a;
        const double y = (p.y - cy) / b;
        if (x * x + y * y >= 1)
            return false;
    }
    return true;
}
