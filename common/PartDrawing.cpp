/*
 * Draws the shapes and texts of a part on a device context in one colour, turned in steps of 45
 * degrees and mirrored about a centre, and measures such texts. Each drawing method maps part
 * coordinates through the pivots, selects the pen and brush it needs, draws, and lays the hatch on
 * top. At even turns a box stays parallel to the axes, so the context's own rectangles, ellipses
 * and arcs serve; at odd turns the shape is built as a polygon. Such polygons share the buffer
 * m_curve, so a method must reset m_curveSize before filling it and finish with Curve() before
 * another one starts.
 */
#include "common/PartDrawing.h"

#include "common/AdvancedAssert.h"
#include "common/DrawHelpers.h"
#include "common/EFont.h"
#include "common/KLogger.h"
#include "common/ObjProps.h"
#include "platform/gdi/ArcGeometry.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/TextLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Fine points go through the pivot scaled up by this much, so that they round once, at the end.
constexpr int32_t kFineScale = 256;
// Part units are clamped far below this on reading; the bound only keeps the scaled values in range.
constexpr double kFineLimit = 1 << 22;
// The largest distance in device pixels between a drawn polygon and the true curve.
constexpr double kCurveTolerance = 0.3;
constexpr int kMinCurveSegments = 8;
constexpr int kMaxCurveSegments = 256;
// A quarter of kMaxCurveSegments, as a rounded rectangle is made of four quarters: at most 4 * 65
// = 260 points, both ends of each quarter included.
constexpr int kMaxQuarterSegments = 64;

constexpr int32_t kOutletNumberHeight = 16;
constexpr Point kOutletNumberOffset{3, -3};
// An upper bound of a digit's advance and of the line height of the outlet numbers' font, with room for
// the rounding of small fonts.
constexpr int32_t kOutletDigitWidth = 10;
constexpr int32_t kOutletNumberLineHeight = 21;

// Code 0 and any code outside 1..5 give the horizontal hatch.
HatchStyle BrushHatch(int32_t hatch)
{
    switch (hatch) {
    case 1: return HatchStyle::Vertical;
    case 2: return HatchStyle::ForwardDiagonal;
    case 3: return HatchStyle::BackwardDiagonal;
    case 4: return HatchStyle::Cross;
    case 5: return HatchStyle::DiagonalCross;
    default: return HatchStyle::Horizontal;
    }
}

// Only m_penWidthX counts here. The lower bound is for properties set in code, which have not
// passed the clamping of FromTokens.
Pen LinePen(PenStyle style, const ObjProps& props, ColorRef color)
{
    return Pen::Geometric(style, std::max(0, props.m_penWidthX), color, PenCap::Round, PenJoin::Round);
}

// Uses doubles so that the centre of an odd size is not lost: from 0 to 5 it is 2.5.
struct Box {
    double left, top, right, bottom;
    double Cx() const { return (left + right) / 2; }
    double Cy() const { return (top + bottom) / 2; }
    double Rx() const { return (right - left) / 2; }
    double Ry() const { return (bottom - top) / 2; }
};

// Accepts the corners in any order, so the radii of the box come out as zero or more.
Box NormalBox(Point a, Point b)
{
    return {double(std::min(a.x, b.x)), double(std::min(a.y, b.y)), double(std::max(a.x, b.x)),
            double(std::max(a.y, b.y))};
}

} // namespace

// Gives the width of the widest line and the line height times the number of lines; an empty line,
// such as one after a final "\n", counts too.
Size MeasurePartText(const EFont& font, const QString& text)
{
    if (text.isEmpty())
        return {};
    const Font logFont = font.GetLogFont();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Bounds for outside input, far beyond any real text.
    constexpr qsizetype kMaxCount = 1 << 16;
    const int32_t count = int32_t(std::min(lines.size(), kMaxCount));
    // Qt fonts need a QGuiApplication. Without one the size is estimated at 0.7 em a character and
    // 1.15 em a line: with a height of -20, "relay" gives 5 * 140 / 10 = 70 by 460 / 20 = 23. The
    // sign is turned because an em height is stored as a negative number.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const int32_t em = -logFont.height;
        qsizetype widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, line.size());
        return {MulDiv(int32_t(std::min(widest, kMaxCount)), em * 7, 10), MulDiv(count, em * 23, 20)};
    }
    // One logical unit a pixel: the size in part units.
    const QFont deviceFont = DeviceFont(logFont, Mapping(), 96);
    Size size;
    for (const QString& line : lines) {
        const QSize extent = DeviceTextExtent(deviceFont, line);
        size.cx = std::max(size.cx, int32_t(extent.width()));
        // All lines share one font, so the last line's height stands for each of them and is
        // multiplied by the count below.
        size.cy = int32_t(extent.height());
    }
    size.cy *= count;
    return size;
}

// Takes no turn or mirror: the number stays upright, with its bottom left corner 3 to the right of
// the point and 3 above it, so (100, 50) puts it at (103, 47).
void DrawOutletNumber(DeviceContext* dc, Point point, const QString& text)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    Font font;
    font.height = -kOutletNumberHeight;
    font.faceName = QStringLiteral("Arial");
    const DcStateSaver saved(*dc);
    dc->SelectFont(font);
    dc->SetTextColor(kOutletNumberColor);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->SetTextAlign({HorizontalAlign::Left, VerticalAlign::Bottom});
    dc->DrawTextAt(point + kOutletNumberOffset, text);
}

// How far a number drawn by DrawOutletNumber can extend to the right of its point and above it.
// Two digits give 3 + 20 = 23 by 3 + 21 = 24; fewer than one digit counts as one. It must follow
// any change of the font height or the offset there.
Size OutletNumberReach(int digits)
{
    return {kOutletNumberOffset.x + std::max(digits, 1) * kOutletDigitWidth,
            -kOutletNumberOffset.y + kOutletNumberLineHeight};
}

// Three pivots are kept: m_pivot turns and mirrors whole points about the centre, m_finePivot does
// the same about the origin for the scaled points of MapFine, and m_turnPivot turns without
// mirroring, for the line steps of DrawText.
PartPainter::PartPainter(DeviceContext& dc, Point centre, int turns, bool mirrorTopBottom, bool mirrorLeftRight,
                         ColorRef color)
    : m_dc(dc), m_centre(centre), m_pivot(centre, turns, mirrorTopBottom, mirrorLeftRight),
      m_finePivot(Point(), turns, mirrorTopBottom, mirrorLeftRight), m_turnPivot(Point(), turns, false, false),
      m_turns(NormalizeTurns(turns)), m_mirrorTopBottom(mirrorTopBottom), m_mirrorLeftRight(mirrorLeftRight),
      m_color(color)
{
}

Point PartPainter::MapFine(double x, double y) const
{
    const auto scaled = [](double v) {
        // The clamp limits a scaled value to 2^30, about 1.07 billion. A turn by 45 degrees can
        // lengthen a coordinate by the root of 2, to about 1.52 billion, which still fits in
        // int32_t.
        return int32_t(std::lround(std::clamp(v, -kFineLimit, kFineLimit) * kFineScale));
    };
    // The centre is added after scaling back, as it is not scaled itself. Without a turn, x = 10.5
    // becomes 2688, comes back as 10.5 and rounds to 11 units from the centre.
    const Point q = m_finePivot.PrevodBodu(Point(scaled(x), scaled(y)));
    return m_centre + Point(int32_t(std::lround(double(q.x) / kFineScale)),
                            int32_t(std::lround(double(q.y) / kFineScale)));
}

// Gives the segments for a full turn, from the larger radius in device pixels, so a curve gets
// finer as the view is zoomed in. A caller that draws a part of the turn scales the number down.
int PartPainter::CurveSegments(double rx, double ry) const
{
    const Mapping& mapping = m_dc.GetMapping();
    const double radius = std::max(std::abs(rx) * mapping.ScaleX(), std::abs(ry) * mapping.ScaleY());
    // Also keeps the division below from a zero radius and acos from an argument under -1.
    if (radius <= 2 * kCurveTolerance)
        return kMinCurveSegments;
    // A segment of angle a strays r (1 - cos(a / 2)) from the circle.
    const double angle = 2 * std::acos(1 - kCurveTolerance / radius);
    // A radius of 100 pixels gives acos(0.997) = 0.0775, an angle of 0.155 and so 41 segments.
    // From a radius of about 4000 pixels on, the upper bound holds and the tolerance is no longer
    // kept.
    const double segments = std::ceil(2 * std::numbers::pi / angle);
    return int(std::clamp(segments, double(kMinCurveSegments), double(kMaxCurveSegments)));
}

// Adds to the points already in m_curve, so arcs can be chained into one outline. Both ends are
// included, which makes segments + 1 points; when the buffer is full, the rest is dropped.
void PartPainter::AppendArc(double cx, double cy, double rx, double ry, double startDeg, double sweepDeg,
                            int segments)
{
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    for (int i = 0; i <= segments && m_curveSize < kMaxCurvePoints; ++i) {
        const double t = (startDeg + sweepDeg * i / segments) * kRadiansPerDegree;
        // Angles run counter-clockwise from the right, and since y grows downwards the sine is
        // subtracted: 90 degrees is the top of the box.
        m_curve[size_t(m_curveSize++)] = MapFine(cx + rx * std::cos(t), cy - ry * std::sin(t));
    }
}

// The painter's colour replaces m_penColor. With the line off a null pen is selected, so that a
// pen left from an earlier shape does not draw the outline.
void PartPainter::SelectOutline(const ObjProps& props)
{
    m_dc.SelectPen(props.m_lineOn ? LinePen(PenStyleOfLineStyle(props.m_penStyle), props, m_color) : Pen::NullPen());
}

void PartPainter::SelectFill(const ObjProps& props)
{
    // The hollow brush is selected even when nothing is to be filled; otherwise the brush of the
    // shape before would fill this one.
    Brush brush = Brush::HollowBrush();
    if (props.m_fillOn) {
        switch (props.m_brushStyle) {
        case ObjProps::kBrushSolid: brush = Brush::SolidBrush(m_color); break;
        case ObjProps::kBrushHatched: brush = Brush::HatchBrush(BrushHatch(props.m_brushHatch), m_color); break;
        default: break;
        }
    }
    m_dc.SelectBrush(brush);
}

// The hatch functions take their colour from the properties, so they get a copy with the painter's
// colour in it.
ObjProps PartPainter::HatchProps(const ObjProps& props) const
{
    ObjProps hatch = props;
    hatch.m_penColor = m_color;
    return hatch;
}

// Expects points that are already mapped.
void PartPainter::HatchPolygon(const ObjProps& props, std::span<const Point> points)
{
    if (props.m_hatchOn)
        HatchPoly(&m_dc, points, HatchProps(props), 0);
}

void PartPainter::DrawLine(const ObjProps& props, Point from, Point to)
{
    if (!props.m_lineOn)
        return;
    // Sipka dashes and puts arrow heads itself in the selected pen's width.
    m_dc.SelectPen(LinePen(PenStyle::Solid, props, m_color));
    Sipka(&m_dc, props.m_penStyle, Map(from), Map(to), m_color);
}

void PartPainter::DrawPolygon(const ObjProps& props, std::span<const Point> points)
{
    // A polygon with more points than the buffer holds is not drawn at all, rather than cut short.
    NV_ASSERT(points.size() <= m_curve.size(), return);
    m_curveSize = 0;
    for (const Point& p : points)
        m_curve[size_t(m_curveSize++)] = Map(p);
    SelectOutline(props);
    SelectFill(props);
    m_dc.DrawPolygon(Curve());
    HatchPolygon(props, Curve());
}

// Turning or mirroring the four control points does the same to the whole curve, so no polygon is
// needed at any turn.
void PartPainter::DrawBezier(const ObjProps& props, std::span<const Point, 4> points)
{
    if (!props.m_lineOn)
        return;
    const std::array<Point, 4> mapped{Map(points[0]), Map(points[1]), Map(points[2]), Map(points[3])};
    SelectOutline(props);
    m_dc.DrawBezier(mapped);
}

void PartPainter::DrawRectangle(const ObjProps& props, Point corner1, Point corner2)
{
    // All four corners are mapped singly, because at an odd turn two opposite ones no longer
    // determine the rectangle. The hatch uses them at every turn.
    const std::array<Point, 4> corners{Map(corner1), Map(Point(corner2.x, corner1.y)), Map(corner2),
                                       Map(Point(corner1.x, corner2.y))};
    SelectOutline(props);
    SelectFill(props);
    if (m_turns % 2 == 0)
        m_dc.DrawRectangle(Rect(corners[0], corners[2]));
    else
        m_dc.DrawPolygon(corners);
    HatchPolygon(props, corners);
}

void PartPainter::DrawRoundRect(const ObjProps& props, Point corner1, Point corner2, Size roundness)
{
    SelectOutline(props);
    SelectFill(props);
    if (m_turns % 2 == 0) {
        const Rect box(Map(corner1), Map(corner2));
        // A quarter turn, to either side, exchanges the width and height of the box, so the corner
        // sizes go with it: 10 by 4 becomes 4 by 10.
        const Size corner = m_turns % 4 == 2 ? Size(roundness.cy, roundness.cx) : roundness;
        m_dc.DrawRoundRect(box, corner);
        if (props.m_hatchOn)
            HatchArea(&m_dc, kHatchRoundRect, Point(corner.cx, corner.cy), box.Normalized(), HatchProps(props), 0,
                      Point(), Point());
        return;
    }
    const Box b = NormalBox(corner1, corner2);
    // The roundness is the full size of the corner ellipse, hence the half. It is limited to half
    // the box, so that opposite corners do not overlap: 30 on a box 20 wide gives min(15, 10) =
    // 10.
    const double rx = std::min(std::abs(roundness.cx) / 2.0, b.Rx());
    const double ry = std::min(std::abs(roundness.cy) / 2.0, b.Ry());
    const int quarter = std::clamp(CurveSegments(rx, ry) / 4, 1, kMaxQuarterSegments);
    m_curveSize = 0;
    // The quarters run counter-clockwise from the right end of the top right corner. Their order
    // matters, as the polygon forms the straight sides by joining the end of one to the start of
    // the next.
    AppendArc(b.right - rx, b.top + ry, rx, ry, 0, 90, quarter);
    AppendArc(b.left + rx, b.top + ry, rx, ry, 90, 90, quarter);
    AppendArc(b.left + rx, b.bottom - ry, rx, ry, 180, 90, quarter);
    AppendArc(b.right - rx, b.bottom - ry, rx, ry, 270, 90, quarter);
    m_dc.DrawPolygon(Curve());
    HatchPolygon(props, Curve());
}

void PartPainter::DrawEllipse(const ObjProps& props, Point corner1, Point corner2)
{
    SelectOutline(props);
    SelectFill(props);
    if (m_turns % 2 == 0) {
        const Rect box(Map(corner1), Map(corner2));
        m_dc.DrawEllipse(box);
        if (props.m_hatchOn)
            HatchArea(&m_dc, kHatchEllipse, Point(), box.Normalized(), HatchProps(props), 0, Point(), Point());
        return;
    }
    // The ellipse is computed unturned in part coordinates; MapFine then turns each point.
    const Box b = NormalBox(corner1, corner2);
    const int segments = CurveSegments(b.Rx(), b.Ry());
    m_curveSize = 0;
    AppendArc(b.Cx(), b.Cy(), b.Rx(), b.Ry(), 0, 360, segments);
    --m_curveSize; // the last point is the first
    m_dc.DrawPolygon(Curve());
    HatchPolygon(props, Curve());
}

// The arc runs counter-clockwise from the direction of one point to that of the other, as seen in
// the unmirrored part.
void PartPainter::DrawArc(ArcShape shape, const ObjProps& props, Point corner1, Point corner2, Point from, Point to)
{
    SelectOutline(props);
    SelectFill(props);
    if (m_turns % 2 == 0) {
        const Rect box(Map(corner1), Map(corner2));
        Point start = Map(from);
        Point end = Map(to);
        // A mirror turns counter-clockwise into clockwise; a turn does not.
        if (m_mirrorTopBottom != m_mirrorLeftRight)
            std::swap(start, end);
        switch (shape) {
        // An open arc encloses no area, so it returns before the hatch.
        case ArcShape::Arc: m_dc.DrawArc(box, start, end); return;
        case ArcShape::Chord: m_dc.DrawChord(box, start, end); break;
        case ArcShape::Pie: m_dc.DrawPie(box, start, end); break;
        }
        if (props.m_hatchOn)
            HatchArea(&m_dc, shape == ArcShape::Chord ? kHatchChord : kHatchPie, Point(), box.Normalized(),
                      HatchProps(props), 0, start, end);
        return;
    }
    const Box b = NormalBox(corner1, corner2);
    // Without a width or a height the directions of the two points give no usable angles.
    if (b.Rx() <= 0 || b.Ry() <= 0)
        return;
    const ArcSpan span = ArcSpanFor(QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top), QPointF(from.x, from.y),
                                    QPointF(to.x, to.y));
    // Takes the arc's share of a full turn: 41 segments and a sweep of 90 degrees give 10.25,
    // rounded up to 11. At least two keep a short arc from becoming a straight line.
    const int segments =
        std::max(2, int(std::ceil(CurveSegments(b.Rx(), b.Ry()) * span.sweepDeg / 360)));
    m_curveSize = 0;
    // A pie begins at the centre, so closing the polygon draws both radii; a chord has no such
    // point and is closed by the straight line between its ends.
    if (shape == ArcShape::Pie)
        m_curve[size_t(m_curveSize++)] = MapFine(b.Cx(), b.Cy());
    AppendArc(b.Cx(), b.Cy(), b.Rx(), b.Ry(), span.startDeg, span.sweepDeg, segments);
    if (shape == ArcShape::Arc) {
        m_dc.DrawPolyline(Curve());
        return;
    }
    m_dc.DrawPolygon(Curve());
    HatchPolygon(props, Curve());
}

void PartPainter::DrawOutletMark(Point connection)
{
    const Point q = Map(connection);
    m_dc.SelectPen(Pen::Simple(PenStyle::Solid, 0, m_color));
    m_dc.SelectBrush(Brush::HollowBrush());
    // The mark's size is not mapped, just its place. The added 1 makes up for the right and bottom
    // edges, which GDI leaves out of a box, so that the circle lies evenly about the point.
    m_dc.DrawEllipse(Rect(q.x - kOutletMarkRadius, q.y - kOutletMarkRadius, q.x + kOutletMarkRadius + 1,
                          q.y + kOutletMarkRadius + 1));
}

void PartPainter::DrawText(const EFont& font, Point point, const QString& text)
{
    if (text.isEmpty())
        return;
    Font logFont = font.GetLogFont();
    // The escapement counts tenths of a degree: two turns give 900, which is 90 degrees.
    logFont.escapement = m_turns * 450;
    m_dc.SelectFont(logFont);
    m_dc.SetTextColor(m_color);
    // The anchor is the corner that the mirror puts where the top left corner was; the glyphs stay upright.
    m_dc.SetTextAlign({m_mirrorLeftRight ? HorizontalAlign::Right : HorizontalAlign::Left,
                       m_mirrorTopBottom ? VerticalAlign::Bottom : VerticalAlign::Top});
    const Point anchor = Map(point);
    if (!text.contains(QLatin1Char('\n'))) {
        m_dc.DrawTextAt(anchor, text);
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Measured in the font selected above, so the selection has to come first.
    const int32_t lineHeight = m_dc.MeasureText(QStringLiteral("X")).cy;
    const int count = int(lines.size());
    // With the anchor at the bottom the last line sits on it and the others go above: three lines
    // of height 20 get -40, -20 and 0. With the anchor at the top they get 0, 20 and 40, so the
    // lines read downwards in both cases.
    for (int i = 0; i < count; ++i) {
        // Down the text's own lines, which the turn turns but no mirror reverses.
        const int32_t down = m_mirrorTopBottom ? -(count - 1 - i) * lineHeight : i * lineHeight;
        m_dc.DrawTextAt(anchor + m_turnPivot.PrevodBodu(Point(0, down)), lines[i]);
    }
}
