#include "common/DrawHelpers.h"
#include "common/SegmentClip.h"

#include "common/KLogger.h"
#include "common/ObjProps.h"
#include "platform/gdi/ArcGeometry.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Beyond this many lines in the visible part only every n-th line is drawn, so that a huge area with a
// tiny spacing (damaged or extreme values, a world transform) stays bounded; the lines drawn still lie
// on the pattern.
constexpr int64_t kMaxHatchLines = 20000;
// A clip made of more rectangles than this is met as its bounding box.
constexpr int kMaxClipRects = 256;
// The outer arc of chord and pie masks, sampled at most this many degrees apart: a chord of the
// doubled ellipse over 15 degrees stays far outside the ellipse itself.
constexpr double kMaskStepDeg = 15;
constexpr double kCoordLimit = double(1 << 30);

struct Direction {
    double ux, uy; // along the lines
};

// The line families of a hatch type, in sheet directions (y grows downwards). The order is that of
// the device context's hatch brushes, so hatch type n looks like brush hatch n.
std::vector<Direction> Families(int hatchType)
{
    const double d = std::numbers::sqrt2 / 2;
    const Direction horizontal{1, 0};
    const Direction vertical{0, 1};
    const Direction falling{d, d}; // "\"
    const Direction rising{d, -d}; // "/"
    switch (hatchType) {
    case 1: return {vertical};
    case 2: return {falling};
    case 3: return {rising};
    case 4: return {horizontal, vertical};
    case 5: return {falling, rising};
    default: return {horizontal};
    }
}

// The infinite line through p along u clipped to the box; false when it misses.
bool ClipLine(QPointF p, Direction u, const QRectF& box, QPointF* a, QPointF* b)
{
    double t0 = -1e300;
    double t1 = 1e300;
    if (!ClipParameterRange(p, QPointF(u.ux, u.uy), box, t0, t1))
        return false;
    *a = QPointF(p.x() + t0 * u.ux, p.y() + t0 * u.uy);
    *b = QPointF(p.x() + t1 * u.ux, p.y() + t1 * u.uy);
    return true;
}

Point Rounded(QPointF p)
{
    return Point(int32_t(std::lround(std::clamp(p.x(), -kCoordLimit, kCoordLimit))),
                 int32_t(std::lround(std::clamp(p.y(), -kCoordLimit, kCoordLimit))));
}

// The clip of the context in logical units; where rounding would narrow a rectangle of it, it is
// grown by a unit at a time.
Region LogicalClip(const DeviceContext& dc)
{
    const QRegion& device = dc.State().clip;
    const auto toLogical = [&](const QRect& q) {
        const Rect d(q.x(), q.y(), q.x() + q.width(), q.y() + q.height());
        Rect r = dc.ToLogical(d).Normalized();
        for (int grow = 0; grow < 3; ++grow) {
            const Rect back = dc.ToDevice(r).Normalized();
            if (back.left <= d.left && back.top <= d.top && back.right >= d.right && back.bottom >= d.bottom)
                break;
            r.Inflate(1, 1);
        }
        return Region::FromRect(r);
    };
    if (device.rectCount() > kMaxClipRects)
        return toLogical(device.boundingRect());
    Region logical;
    for (const QRect& q : device)
        logical = logical.Combined(toLogical(q), RegionOp::Unite);
    return logical;
}

// The pattern's lines over `area`, anchored at the centre of `anchorBox` and shifted by the offsets,
// drawn with the hatch pen and clipped to the area.
void HatchRegion(DeviceContext& dc, const Region& area, const Rect& anchorBox, const ObjProps& props)
{
    if (area.IsEmpty())
        return;
    Region clip = area;
    if (dc.HasClip())
        clip = clip.Combined(LogicalClip(dc), RegionOp::Intersect);
    const Rect visible = dc.ClipBox().Normalized();
    if (clip.IsEmpty() || visible.IsEmpty())
        return;

    const int32_t width = std::max(props.m_hatchLineWidth, 0);
    const double margin = double(width) + 2;
    const Rect bounds = clip.Bounds();
    const QRectF seen(QPointF(std::max(bounds.left, visible.left), std::max(bounds.top, visible.top)),
                      QPointF(std::min(bounds.right, visible.right), std::min(bounds.bottom, visible.bottom)));
    if (seen.width() <= 0 || seen.height() <= 0)
        return;
    const QRectF drawBox = seen.adjusted(-margin, -margin, margin, margin);

    const double spacing = std::max(props.m_hatchSpacing, 1);
    const QPointF anchor((double(anchorBox.left) + anchorBox.right) / 2 + props.m_hatchOffsetX,
                         (double(anchorBox.top) + anchorBox.bottom) / 2 + props.m_hatchOffsetY);
    const std::vector<Direction> families = Families(props.m_hatchType);

    struct Range {
        Direction u;
        int64_t first, last;
    };
    std::vector<Range> ranges;
    int64_t total = 0;
    for (const Direction& u : families) {
        // Distances across the lines (along the normal (-uy, ux)) of the draw box's corners.
        double low = 1e300, high = -1e300;
        for (const QPointF& c : {drawBox.topLeft(), drawBox.topRight(), drawBox.bottomLeft(), drawBox.bottomRight()}) {
            const double s = (c.x() - anchor.x()) * -u.uy + (c.y() - anchor.y()) * u.ux;
            low = std::min(low, s);
            high = std::max(high, s);
        }
        const Range r{u, int64_t(std::ceil(low / spacing)), int64_t(std::floor(high / spacing))};
        if (r.last >= r.first) {
            ranges.push_back(r);
            total += r.last - r.first + 1;
        }
    }
    if (ranges.empty())
        return;
    // Lines closer than a device pixel merge anyway: then only every step-th is drawn.
    const Mapping& mapping = dc.GetMapping();
    const double pixel = 1 / std::max(std::min(mapping.ScaleX(), mapping.ScaleY()), 1e-9);
    const int64_t pixelStep = spacing >= pixel ? 1 : int64_t(std::min(std::ceil(pixel / spacing), 1e9));
    const int64_t step = std::max((total + kMaxHatchLines - 1) / kMaxHatchLines, pixelStep);

    const DcStateSaver saved(dc);
    dc.SelectClipRegion(clip);
    dc.SelectPen(Pen::Simple(PenStyle::Solid, width, props.m_penColor));
    for (const Range& r : ranges) {
        // Every step-th line counted from the anchor, so that thinning keeps lines on the pattern.
        int64_t k = r.first;
        if (step > 1)
            k = (r.first >= 0 ? (r.first + step - 1) / step : r.first / step) * step;
        for (; k <= r.last; k += step) {
            const double s = double(k) * spacing;
            const QPointF through(anchor.x() - r.u.uy * s, anchor.y() + r.u.ux * s);
            QPointF a, b;
            if (!ClipLine(through, r.u, drawBox, &a, &b))
                continue;
            dc.MoveTo(Rounded(a));
            dc.LineTo(Rounded(b));
        }
    }
}

QPointF OnEllipse(const QRectF& box, double deg, double scale)
{
    const double t = deg * std::numbers::pi / 180;
    return QPointF(box.center().x() + scale * box.width() / 2 * std::cos(t),
                   box.center().y() - scale * box.height() / 2 * std::sin(t));
}

// Chord and pie as the ellipse met with a mask: the pie's mask is the wedge from the centre out to
// the doubled ellipse, the chord's the part beyond the chord line out to the doubled ellipse.
Region ChordOrPie(bool pie, const Rect& box, ArcSpan span)
{
    const QRectF b(QPointF(box.left, box.top), QPointF(box.right, box.bottom));
    std::vector<Point> mask;
    if (pie)
        mask.push_back(Rounded(b.center()));
    else
        mask.push_back(Rounded(OnEllipse(b, span.startDeg, 1)));
    const int steps = std::max(1, int(std::ceil(span.sweepDeg / kMaskStepDeg)));
    for (int i = 0; i <= steps; ++i)
        mask.push_back(Rounded(OnEllipse(b, span.startDeg + span.sweepDeg * i / steps, 2)));
    if (!pie)
        mask.push_back(Rounded(OnEllipse(b, span.startDeg + span.sweepDeg, 1)));
    return Region::FromEllipse(box).Combined(Region::FromPolygon(mask), RegionOp::Intersect);
}

// Whether the context shows logical space mirrored (a y-up mapping, say): then counter-clockwise on
// the device is clockwise in the sheet's y-down terms.
bool Mirrored(const DeviceContext& dc)
{
    const Mapping& m = dc.GetMapping();
    const QPointF o = m.ToDeviceF(QPointF(0, 0));
    const QPointF x = m.ToDeviceF(QPointF(1, 0)) - o;
    const QPointF y = m.ToDeviceF(QPointF(0, 1)) - o;
    return x.x() * y.y() - x.y() * y.x() < 0;
}

} // namespace

void HatchPoly(DeviceContext* dc, std::span<const Point> points, const ObjProps& props, [[maybe_unused]] int flags)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    if (points.size() < 3)
        return;
    Rect bounds(points.front(), points.front());
    for (const Point& p : points)
        bounds = Rect(std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
                      std::max(bounds.bottom, p.y));
    HatchRegion(*dc, Region::FromPolygon(std::vector<Point>(points.begin(), points.end())), bounds, props);
}

void HatchArea(DeviceContext* dc, int kind, Point roundness, const Rect& box, const ObjProps& props,
               [[maybe_unused]] int flags, Point from, Point to)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const Rect n = ClampedBox(box).Normalized();
    if (n.IsEmpty())
        return;
    Region area;
    switch (kind) {
    case kHatchRoundRect:
        area = Region::FromRoundRect(n, Size(roundness.x, roundness.y));
        break;
    case kHatchEllipse:
        area = Region::FromEllipse(n);
        break;
    case kHatchChord:
    case kHatchPie: {
        const QRectF b(QPointF(n.left, n.top), QPointF(n.right, n.bottom));
        const bool mirrored = Mirrored(*dc);
        const ArcSpan span = ArcSpanFor(b, mirrored ? QPointF(to.x, to.y) : QPointF(from.x, from.y),
                                        mirrored ? QPointF(from.x, from.y) : QPointF(to.x, to.y));
        area = ChordOrPie(kind == kHatchPie, n, span);
        break;
    }
    default:
        NV_LOG_ERROR();
        return;
    }
    HatchRegion(*dc, area, n, props);
}
