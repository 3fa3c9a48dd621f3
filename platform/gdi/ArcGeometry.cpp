#include "platform/gdi/ArcGeometry.h"

#include <cmath>
#include <numbers>

double ParametricAngle(const QRectF& box, QPointF through)
{
    const QPointF c = box.center();
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    const double dx = through.x() - c.x();
    const double dy = through.y() - c.y();
    if (dx == 0 && dy == 0)
        return 0;
    // atan2(-dy / b, dx / a) multiplied through by a * b, which also holds for a flat box.
    double deg = std::atan2(-dy * a, dx * b) * 180.0 / std::numbers::pi;
    if (deg < 0)
        deg += 360;
    return deg >= 360 ? 0 : deg;
}

ArcSpan ArcSpanFor(const QRectF& box, QPointF from, QPointF to)
{
    const double start = ParametricAngle(box, from);
    double sweep = ParametricAngle(box, to) - start;
    if (sweep <= 0)
        sweep += 360;
    return {start, sweep};
}
