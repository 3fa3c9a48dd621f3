#include "common/WireGeometry.h"

#include <cstdint>

namespace {

uint64_t Magnitude(int64_t value) { return value < 0 ? uint64_t(-value) : uint64_t(value); }

// Whether the vectors (ax, ay) and (bx, by) are parallel (or one is zero): ax·by = bx·ay. A difference
// of 32-bit coordinates is below 2^32 in size, so the products are compared as signs and unsigned 64-bit
// magnitudes, which cannot overflow.
bool Parallel(int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    if (sgn(ax) * sgn(by) != sgn(bx) * sgn(ay))
        return false;
    return Magnitude(ax) * Magnitude(by) == Magnitude(bx) * Magnitude(ay);
}

// Whether minor / major < tan(22.5°) = √2 − 1, for minor <= major: (minor + major)² < 2·major², that is
// minor·(minor + 2·major) < major². With major below 2^31 every term fits 64 bits unsigned; a
// longer vector (only two points beyond the coordinate limit make one) drops its lowest bit first.
bool WithinSector(uint64_t minor, uint64_t major)
{
    if (major >= (uint64_t(1) << 31)) {
        minor >>= 1;
        major >>= 1;
    }
    return minor * (minor + 2 * major) < major * major;
}

}

smerycary Smer(Point a, Point b)
{
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    if (dx == 0 && dy == 0)
        return kSmerNone;
    const uint64_t mx = Magnitude(dx);
    const uint64_t my = Magnitude(dy);
    if (my <= mx && WithinSector(my, mx))
        return kSmerHorizontal;
    if (mx <= my && WithinSector(mx, my))
        return kSmerVertical;
    return sgn(dx) == sgn(dy) ? kSmerFalling : kSmerRising;
}

smerycary Kolmice(smerycary direction)
{
    switch (direction) {
    case kSmerHorizontal: return kSmerVertical;
    case kSmerVertical: return kSmerHorizontal;
    case kSmerFalling: return kSmerRising;
    case kSmerRising: return kSmerFalling;
    default: return direction;
    }
}

bool PointOnAbscissa(Point a, Point p, Point b)
{
    if (!Parallel(int64_t(b.x) - a.x, int64_t(b.y) - a.y, int64_t(p.x) - a.x, int64_t(p.y) - a.y))
        return false;
    const bool withinX = a.x <= b.x ? (a.x <= p.x && p.x <= b.x) : (b.x <= p.x && p.x <= a.x);
    const bool withinY = a.y <= b.y ? (a.y <= p.y && p.y <= b.y) : (b.y <= p.y && p.y <= a.y);
    return withinX && withinY;
}

bool PointsOnLine(Point a, Point b, Point c)
{
    if (a == b || b == c || a == c)
        return false;
    return Parallel(int64_t(b.x) - a.x, int64_t(b.y) - a.y, int64_t(c.x) - a.x, int64_t(c.y) - a.y);
}

Point GetCenterOfAbscissa(Point a, Point b)
{
    return {int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2)};
}
