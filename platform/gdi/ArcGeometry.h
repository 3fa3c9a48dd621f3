#pragma once

#include <QPointF>
#include <QRectF>

// An arc of the ellipse inscribed in a box, as QPainterPath::arcTo takes it: start and sweep in degrees,
// counter-clockwise as seen on a y-down device, and parametric (the ellipse point of angle t is
// centre + (a cos t, -b sin t)). The arc runs counter-clockwise from where the ray from the centre
// through `from` meets the ellipse to where the ray through `to` meets it; the same ray twice is the
// whole ellipse. For a non-circular ellipse the ray's angle is not the parametric one: the ray
// (dx, dy) meets the ellipse at t = atan2(-dy / b, dx / a).
struct ArcSpan {
    double startDeg = 0;
    double sweepDeg = 360;
};

// Parametric angle in [0, 360) of the point where the ray from the box centre through `through` meets
// the ellipse; 0 when `through` is the centre.
double ParametricAngle(const QRectF& box, QPointF through);
ArcSpan ArcSpanFor(const QRectF& box, QPointF from, QPointF to);
