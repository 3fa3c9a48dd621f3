#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

class DeviceContext;
struct ObjProps;

// Drawing and hit-test helpers that the document's shapes and the part descriptions share. Everything is
// in logical units (document units, 0.1 mm) and draws only through the device context; a null device
// context logs an error and draws nothing.

// Line styles of ObjProps: 0..4 are pen styles (solid, dash, dot, dash-dot, dash-dot-dot); 5..11 are the
// arrow kinds of lines (polylines take 5, 6 and 10).
inline constexpr int kMaxPenLineStyle = 4;
inline constexpr int kFirstArrowKind = 5;
inline constexpr int kLastArrowKind = 11;

// The pen style of a line style 1..4; anything else (solid, and the arrow kinds, which belong to lines) is
// solid.
PenStyle PenStyleOfLineStyle(int lineStyle);

// Hatching of an area with the properties' hatch type, spacing, line width, offset and line colour; the
// lines are clipped to the area. `flags` is reserved and passed as 0.
void HatchPoly(DeviceContext* dc, std::span<const Point> points, const ObjProps& props, int flags);
enum HatchAreaKind { kHatchRoundRect = 1, kHatchEllipse = 2, kHatchChord = 3, kHatchPie = 4 };
// Hatching of a rounded rectangle (roundness = full corner width and height), ellipse, chord or pie over
// the box; chord and pie run counter-clockwise from the radial line through `from` to that through `to`.
void HatchArea(DeviceContext* dc, int kind, Point roundness, const Rect& box, const ObjProps& props, int flags,
               Point from, Point to);

// A line from `from` to `to` in the selected pen's width and the colour, with the arrow heads of an arrow
// kind (5..11); any other kind draws the plain line in that pen style (DrawDashLine).
void Sipka(DeviceContext* dc, int arrowKind, Point from, Point to, ColorRef color);
// A line in one of the pen styles 0..4, dashed by our own pattern in logical units (so dashes scale with
// the zoom and look the same on every device), drawn with the selected pen.
void DrawDashLine(DeviceContext* dc, Point from, Point to, int lineStyle);

// A text of one or more lines in a box, turned by turns (0..7, 45-degree steps counter-clockwise) about
// the box's centre, in the font and colour; `format` holds TextBox flags (0: left, top, word break).
void PrintTextRect(DeviceContext* dc, const Font& font, int turns, const QString& text, const Rect& box,
                   uint32_t format, ColorRef color);

// A one-line text with its top left corner at the point, turned by turns (0..7) about the point, in the
// font and colour. Returns the box the turned text covers.
Rect PrintText(DeviceContext* dc, const Font& font, const QString& text, Point point, int turns, ColorRef color);

// Hit tests. The tolerance grows with the line width.
// The outline of the (possibly inverted) box.
bool HitRect(const Rect& box, Point point, int lineWidth);
// The segment from `start` to `end`.
bool HitLine(Point start, Point point, Point end, int lineWidth);
// A Bezier curve of 3k + 1 points.
bool HitBezier(std::span<const Point> points, Point point, int lineWidth);
// The outline of an element curve: elementKind 4 ellipse, 5 arc, 11 chord, 12 pie; points are the box's
// two corners and the two radial points (ignored for the ellipse). With testPoint the point is tested,
// otherwise whether the outline meets the band rectangle.
bool HitCurve(int elementKind, const std::array<Point, 4>& points, Point point, const Rect& band, bool testPoint,
              int lineWidth);
// Whether all four corners of the rectangle lie inside the ellipse of the box.
bool PtsInEllipse(const Rect& rect, const Rect& ellipseBox);

// The integer length of (dx, dy), rounded.
int My_hypot(int dx, int dy);
// The angle of the direction from `origin` to `point` as the status bar shows it: degrees counter-clockwise
// on the sheet (y grows downwards) from the positive x axis, 0 to 360, one decimal.
QString GetAngle(Point origin, Point point);
