#pragma once

#include <QPointF>
#include <QRectF>

// Narrows [t0, t1] to the parameters of origin + t * direction that lie in the closed box (Liang-Barsky);
// false when no part of the range does. The drawing and hit-test helpers clip segments and lines with it.
bool ClipParameterRange(QPointF origin, QPointF direction, const QRectF& box, double& t0, double& t1);
