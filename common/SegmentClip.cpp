/*
 * Clips a parametric line to a box by cutting the caller's range first with the x bounds, then
 * with the y bounds.
 */
#include "SegmentClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool ClipParameterRange(QPointF origin, QPointF direction, const QRectF& box, double& t0, double& t1)
{
    const auto axis = [&](double start, double step, double low, double high) {
        // The divisions below need a usable step, so a line parallel to this pair of edges passes
        // or fails by its start alone.
        if (std::abs(step) < 1e-12)
            return start >= low && start <= high;
        double ta = (low - start) / step;
        double tb = (high - start) / step;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 <= t1;
    };
    return axis(origin.x(), direction.x(), box.left(), box.right()) &&
           axis(origin.y(), direction.y(), box.top(), box.bottom());
}
