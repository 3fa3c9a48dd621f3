#pragma once

#include "platform/geometry/Geometry.h"

// Direction codes and exact integer tests of segments, for the wires and the wire tool. Everything is
// computed in 64 bits, so any two 32-bit points give the right answer.

// The direction of a segment: 0 horizontal, 1 diagonal with dx and dy of the same sign, 2 vertical,
// 3 diagonal with dx and dy of opposite signs, 4 none (the two points coincide).
using smerycary = int;
inline constexpr smerycary kSmerHorizontal = 0;
inline constexpr smerycary kSmerFalling = 1;
inline constexpr smerycary kSmerVertical = 2;
inline constexpr smerycary kSmerRising = 3;
inline constexpr smerycary kSmerNone = 4;

// The nearest of the four directions of the segment a-b (the order of the points does not matter): a
// segment within 22.5 degrees of the x axis is horizontal, within 22.5 degrees of the y axis vertical,
// anything between them diagonal. An exact axis vector is always 0 or 2, never diagonal.
smerycary Smer(Point a, Point b);
// The perpendicular direction: 0 and 2 swap, 1 and 3 swap, 4 stays 4 (as does any other value).
smerycary Kolmice(smerycary direction);

// Whether p lies on the closed segment a-b (its ends included); with a = b, whether p is that point.
bool PointOnAbscissa(Point a, Point p, Point b);
// Whether the three points lie on one straight line; false when any two of them coincide.
bool PointsOnLine(Point a, Point b, Point c);
// The midpoint of a-b, each coordinate halved toward zero.
Point GetCenterOfAbscissa(Point a, Point b);

// Whether the value lies between the bounds, given in either order, the bounds included.
constexpr bool Between(int32_t bound, int32_t value, int32_t otherBound)
{
    return bound <= otherBound ? (bound <= value && value <= otherBound) : (otherBound <= value && value <= bound);
}

constexpr int sgn(int64_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
