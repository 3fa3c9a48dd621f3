/*
 * Converts points, boxes and lengths between logical units and device pixels. A point passes the
 * world transform, is rounded to page units and then goes through MapAxis on each axis; the way
 * back takes the axes first and the inverted transform last. The setters refuse zero extents and
 * transforms without an inverse, so the conversions can divide by either extent and go both ways.
 */
#include "platform/gdi/Mapping.h"


#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Rounds half away from zero as MulDiv does, 2.5 to 3 and -2.5 to -3. NaN and infinities give 0,
// and values beyond int32_t stop at its limits.
int32_t RoundToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (r > double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r < double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

int32_t Magnitude(int32_t v)
{
    // The smallest int32_t has no positive counterpart, so it becomes the largest one.
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(v);
}

} // namespace

void Mapping::SetMode(MapMode mode, int32_t dpiX, int32_t dpiY)
{
    m_mode = mode;
    switch (mode) {
    case MapMode::Text:
        m_windowExtent = {1, 1};
        m_viewportExtent = {1, 1};
        break;
    case MapMode::Metric:
        m_windowExtent = {254, 254};
        // The negative extent turns y up: at 96 dpi a page y of 254 lies 96 pixels above the
        // viewport origin.
        m_viewportExtent = {dpiX > 0 ? dpiX : 96, -(dpiY > 0 ? dpiY : 96)};
        break;
    case MapMode::Anisotropic:
        break;
    }
}

bool Mapping::SetWindowExtent(Size extent)
{
    if (m_mode != MapMode::Anisotropic || extent.cx == 0 || extent.cy == 0)
        return false;
    m_windowExtent = extent;
    return true;
}

bool Mapping::SetViewportExtent(Size extent)
{
    if (m_mode != MapMode::Anisotropic || extent.cx == 0 || extent.cy == 0)
        return false;
    m_viewportExtent = extent;
    return true;
}

bool Mapping::SetWorldTransform(const QTransform& world)
{
    if (!world.isAffine() || !world.isInvertible())
        return false;
    m_world = world;
    return true;
}

int32_t Mapping::MapAxis(int32_t value, int32_t fromOrigin, int32_t fromExtent, int32_t toExtent,
                         int32_t toOrigin)
{
    const int64_t offset = int64_t(value) - fromOrigin;
    // MulDiv is handed 32 bits; an offset beyond them lands on the target origin.
    if (offset > std::numeric_limits<int32_t>::max() || offset < std::numeric_limits<int32_t>::min())
        return toOrigin;
    return int32_t(int64_t(MulDiv(int32_t(offset), toExtent, fromExtent)) + toOrigin);
}

Point Mapping::ToDevice(Point logical) const
{
    Point page = logical;
    if (HasWorldTransform()) {
        const QPointF p = m_world.map(QPointF(logical.x, logical.y));
        // Rounding to whole page units comes before the axis scaling: a page x of 0.5 under a
        // tenfold viewport gives 10, where ToDeviceF gives 5.
        page = {RoundToInt(p.x()), RoundToInt(p.y())};
    }
    return {MapAxis(page.x, m_windowOrigin.x, m_windowExtent.cx, m_viewportExtent.cx, m_viewportOrigin.x),
            MapAxis(page.y, m_windowOrigin.y, m_windowExtent.cy, m_viewportExtent.cy, m_viewportOrigin.y)};
}

Point Mapping::ToLogical(Point device) const
{
    const Point page{
        MapAxis(device.x, m_viewportOrigin.x, m_viewportExtent.cx, m_windowExtent.cx, m_windowOrigin.x),
        MapAxis(device.y, m_viewportOrigin.y, m_viewportExtent.cy, m_windowExtent.cy, m_windowOrigin.y)};
    if (!HasWorldTransform())
        return page;
    const QPointF p = m_world.inverted().map(QPointF(page.x, page.y));
    return {RoundToInt(p.x()), RoundToInt(p.y())};
}

Rect Mapping::ToDevice(const Rect& logical) const
{
    return Rect(ToDevice(logical.TopLeft()), ToDevice(logical.BottomRight()));
}

Rect Mapping::ToLogical(const Rect& device) const
{
    return Rect(ToLogical(device.TopLeft()), ToLogical(device.BottomRight()));
}

QPointF Mapping::ToDeviceF(QPointF logical) const
{
    const QPointF page = m_world.map(logical);
    return {(page.x() - m_windowOrigin.x) * m_viewportExtent.cx / m_windowExtent.cx + m_viewportOrigin.x,
            (page.y() - m_windowOrigin.y) * m_viewportExtent.cy / m_windowExtent.cy + m_viewportOrigin.y};
}

double Mapping::ScaleX() const
{
    // Subtracting the image of the origin cancels both origins and leaves the length of the mapped
    // unit vector, which stays positive under rotation and mirroring.
    const QPointF d = ToDeviceF(QPointF(1, 0)) - ToDeviceF(QPointF(0, 0));
    return std::hypot(d.x(), d.y());
}

double Mapping::ScaleY() const
{
    const QPointF d = ToDeviceF(QPointF(0, 1)) - ToDeviceF(QPointF(0, 0));
    return std::hypot(d.x(), d.y());
}

int32_t Mapping::LengthToDeviceX(int32_t logical) const
{
    // Without a world transform a length takes the same MulDiv as the points; with one, the scale
    // along the turned axis counts. The sign is dropped either way.
    if (!HasWorldTransform())
        return Magnitude(MulDiv(logical, m_viewportExtent.cx, m_windowExtent.cx));
    return Magnitude(RoundToInt(logical * ScaleX()));
}

int32_t Mapping::LengthToDeviceY(int32_t logical) const
{
    if (!HasWorldTransform())
        return Magnitude(MulDiv(logical, m_viewportExtent.cy, m_windowExtent.cy));
    return Magnitude(RoundToInt(logical * ScaleY()));
}

int32_t Mapping::LengthToLogicalX(int32_t device) const
{
    if (!HasWorldTransform())
        return Magnitude(MulDiv(device, m_windowExtent.cx, m_viewportExtent.cx));
    const double s = ScaleX();
    return s > 0 ? Magnitude(RoundToInt(device / s)) : 0;
}

int32_t Mapping::LengthToLogicalY(int32_t device) const
{
    if (!HasWorldTransform())
        return Magnitude(MulDiv(device, m_windowExtent.cy, m_viewportExtent.cy));
    const double s = ScaleY();
    return s > 0 ? Magnitude(RoundToInt(device / s)) : 0;
}
