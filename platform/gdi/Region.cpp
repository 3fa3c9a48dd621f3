/*
 * Builds areas in logical units on QRegion, combines them and converts them to device pixels.
 * Boxes pass through ToQRect, which clamps and normalises them, before a shape is made. Curves and
 * polygons beyond kMaxCurvedSpan become plain rectangles.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/Mapping.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace {

// Curved and polygonal regions are kept as one rectangle per scan line; beyond this span (far more than
// any sheet) they fall back to their bounding rectangle rather than grow without limit.
constexpr int64_t kMaxCurvedSpan = 1 << 16;

bool TooLarge(const QRect& bounds)
{
    return int64_t(bounds.height()) > kMaxCurvedSpan || int64_t(bounds.width()) > kMaxCurvedSpan;
}

// QRect is built from width and height because its own right() is inclusive: a box from 10 to 20
// gets width 10 and covers 10 to 19.
QRect ToQRect(const Rect& r)
{
    const Rect n = ClampedBox(r).Normalized();
    return QRect(n.left, n.top, n.Width(), n.Height());
}

} // namespace

Region Region::FromRect(const Rect& box)
{
    return Region(QRegion(ToQRect(box)));
}

Region Region::FromEllipse(const Rect& box)
{
    const QRect q = ToQRect(box);
    if (q.isEmpty())
        return Region();
    // The rectangle also covers the corners outside the ellipse, so hit tests there succeed.
    if (TooLarge(q))
        return Region(QRegion(q));
    return Region(QRegion(q, QRegion::Ellipse));
}

Region Region::FromPolygon(const std::vector<Point>& points)
{
    if (points.size() < 3)
        return Region();
    const Rect bounds = BoundsOf(points);
    QPolygon polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const Point& p : points)
        polygon << QPoint(p.x, p.y);
    // Widened to 64 bits first, as the difference of two 32-bit coordinates can overflow. A span
    // of exactly 65536 still keeps its shape.
    if (int64_t(bounds.right) - bounds.left > kMaxCurvedSpan || int64_t(bounds.bottom) - bounds.top > kMaxCurvedSpan)
        return FromRect(bounds);
    return Region(QRegion(polygon, Qt::OddEvenFill));
}

// Right and bottom are the greatest coordinates themselves, not one past them: (1,2) and (4,6)
// give a box 3 wide and 4 high.
Rect Region::BoundsOf(const std::vector<Point>& points)
{
    if (points.empty())
        return Rect();
    Rect bounds(points.front(), points.front());
    for (const Point& p : points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return bounds;
}

Region Region::FromRoundRect(const Rect& box, Size corner)
{
    const QRect q = ToQRect(box);
    if (q.isEmpty())
        return Region();
    if (TooLarge(q))
        return Region(QRegion(q));
    QPainterPath path;
    // Qt wants radii, hence the halves: a corner of 20 by 10 gives 10 and 5. Converting to double
    // before abs keeps the lowest 32-bit value from overflowing.
    path.addRoundedRect(QRectF(q), std::abs(double(corner.cx)) / 2.0, std::abs(double(corner.cy)) / 2.0);
    return Region(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill));
}

bool Region::Meets(const Rect& r) const
{
    const QRect q = ToQRect(r);
    return !q.isEmpty() && m_area.intersects(q);
}

Rect Region::Bounds() const
{
    if (m_area.isEmpty())
        return Rect();
    const QRect b = m_area.boundingRect();
    // Position plus size restores the exclusive edges; QRect's right() and bottom() would be one
    // less.
    return Rect(b.x(), b.y(), b.x() + b.width(), b.y() + b.height());
}

Region Region::Combined(const Region& other, RegionOp op) const
{
    switch (op) {
    case RegionOp::Unite:
        return Region(m_area.united(other.m_area));
    case RegionOp::Intersect:
        return Region(m_area.intersected(other.m_area));
    case RegionOp::Subtract:
        return Region(m_area.subtracted(other.m_area));
    case RegionOp::Xor:
        return Region(m_area.xored(other.m_area));
    }
    return *this;
}

QRegion Region::ToDevice(const Mapping& mapping) const
{
    QRegion device;
    for (const QRect& q : m_area) {
        // Normalised again after the mapping, since an axis that runs the other way swaps the
        // edges. Rectangles that shrink to nothing on the device are dropped.
        const Rect d = ClampedBox(mapping.ToDevice(Rect(q.x(), q.y(), q.x() + q.width(), q.y() + q.height()))).Normalized();
        if (!d.IsEmpty())
            device += QRect(d.left, d.top, d.Width(), d.Height());
    }
    return device;
}
