#pragma once

#include "common/KPivot.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QString>

#include <array>
#include <span>

class DeviceContext;
struct EFont;
struct ObjProps;

// A part drawn in the symbol editor, and a symbol of the default colour.
inline constexpr ColorRef kPartColor = Rgb(0, 0, 0);
// A selected symbol is drawn all in this colour, like the selected built-in symbols; so are the selected
// elements in the symbol editor.
inline constexpr ColorRef kSelectedPartColor = Rgb(255, 0, 0);
// The element under the pointer in the symbol editor.
inline constexpr ColorRef kHoveredElementColor = Rgb(0, 128, 255);
// Outlet numbers have a colour of their own so that they stand out from any symbol colour.
inline constexpr ColorRef kOutletNumberColor = Rgb(0, 0, 255);
// The circle at an outlet's connection point, in part units.
inline constexpr int kOutletMarkRadius = 5;

// Paints an outlet number upright, its lower left corner a little above and right of the point (logical
// units of 0.1 mm). A null device context logs an error and draws nothing.
void DrawOutletNumber(DeviceContext* dc, Point point, const QString& text);
// How far an outlet number of that many digits reaches at most to the right of its point and above it.
Size OutletNumberReach(int digits);

// The width and height in part units of a part text's lines in the font, at its unturned size; measured
// with the font's metrics, no device or window needed (without a GUI application, which fonts need, it is
// estimated from the character height: 0.7 of it a character, 1.15 of it a line).
Size MeasurePartText(const EFont& font, const QString& text);

// Draws the elements of a part description through the symbol's transform: a part point p (0.1 mm, y
// down, the part's centre at the origin) lands on KPivot(centre, turns, mirrorTopBottom,
// mirrorLeftRight).PrevodBodu(centre + p), exactly, so outlet points lie on the drawn pins. Every line,
// fill, hatch and text takes the one colour. It leaves its pen, brush, font, text colour and alignment
// selected in the device context; the caller saves the state around it.
//
// At right-angle turns the box shapes are drawn as the device's own boxes; at the diagonal turns, which
// a device box cannot follow, as polygons through the transform.
class PartPainter {
public:
    PartPainter(DeviceContext& dc, Point centre, int turns, bool mirrorTopBottom, bool mirrorLeftRight,
                ColorRef color);
    PartPainter(const PartPainter&) = delete;
    PartPainter& operator=(const PartPainter&) = delete;

    DeviceContext& Dc() const { return m_dc; }
    ColorRef Color() const { return m_color; }
    // Where a part point lands on the sheet.
    Point Map(Point partPoint) const { return m_pivot.PrevodBodu(m_centre + partPoint); }

    // A line in the properties' pen style or arrow kind.
    void DrawLine(const ObjProps& props, Point from, Point to);
    // A closed polygon, filled and hatched as the properties say.
    void DrawPolygon(const ObjProps& props, std::span<const Point> points);
    // One Bezier segment: start, two control points, end; never filled.
    void DrawBezier(const ObjProps& props, std::span<const Point, 4> points);
    void DrawRectangle(const ObjProps& props, Point corner1, Point corner2);
    // roundness: full width and height of the corner ellipses.
    void DrawRoundRect(const ObjProps& props, Point corner1, Point corner2, Size roundness);
    void DrawEllipse(const ObjProps& props, Point corner1, Point corner2);
    // Counter-clockwise on the unturned part (y down) from the ray through `from` to the ray through `to`.
    void DrawArc(ArcShape shape, const ObjProps& props, Point corner1, Point corner2, Point from, Point to);
    // The circle at an outlet's connection point.
    void DrawOutletMark(Point connection);
    // A text whose first line has its top left corner at the point, turned with the symbol; a mirrored
    // symbol keeps its texts readable and puts them where the mirror puts their box.
    void DrawText(const EFont& font, Point point, const QString& text);

private:
    static constexpr int kMaxCurvePoints = 280;

    void SelectOutline(const ObjProps& props);
    void SelectFill(const ObjProps& props);
    // The properties with the painter's colour as the colour of hatch lines.
    ObjProps HatchProps(const ObjProps& props) const;
    void HatchPolygon(const ObjProps& props, std::span<const Point> points);
    // A point given in part units with fractions, mapped as Map maps whole points.
    Point MapFine(double x, double y) const;
    // How many segments a whole ellipse of the radii needs to look round on the device.
    int CurveSegments(double rx, double ry) const;
    // Appends the mapped points of an elliptic arc (parametric degrees, see ArcSpan) to the curve buffer.
    void AppendArc(double cx, double cy, double rx, double ry, double startDeg, double sweepDeg, int segments);
    std::span<const Point> Curve() const { return {m_curve.data(), size_t(m_curveSize)}; }

    DeviceContext& m_dc;
    Point m_centre;
    KPivot m_pivot;
    // The same transform about the origin: for fine points (scaled up) and for text line offsets.
    KPivot m_finePivot;
    KPivot m_turnPivot;
    int m_turns;
    bool m_mirrorTopBottom;
    bool m_mirrorLeftRight;
    ColorRef m_color;
    std::array<Point, kMaxCurvePoints> m_curve;
    int m_curveSize = 0;
};
