/*
 * Keeps a shape as a list of points plus the box around them, and reads, writes, edits, hit-tests
 * and paints it according to m_shape. Point edits go through RecalcBounds, which derives the box
 * again and reports the change, while whole-shape moves shift points and box together. The
 * constructor that reads a record and WriteToString must agree on the order of lines. Hit tests
 * try cheap box comparisons before building regions, and GetHitBounds has to stay at least as wide
 * as the reach of those tests.
 */
#include "editor/document/drawpoly.h"

#include "common/AdvancedAssert.h"
#include "common/DrawHelpers.h"
#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/drawrect.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Added to the pen width for the half-width of a segment's band. Intersects and GetHitBounds both
// use it, so the bounds grow with the bands.
constexpr int kBandExtra = 10;
// Segments this flat get a band above and below them, others one to the left and right.
constexpr int kFlatSegmentMinDx = 4;
constexpr int kFlatSegmentMaxDy = 5;
constexpr int kBezierStep = 3;

const QLatin1Char kLineEnd('\n');

// The band around a segment that a rectangle must meet to meet the segment.
std::vector<Point> SegmentBand(Point from, Point to, int w)
{
    // The offset runs along one axis only, which makes the band a parallelogram. From (0,0) to
    // (100,3) dx is 100 and dy is 3, so the band spans y - w to y + w; a steep segment offset that
    // way would get a thin sliver.
    if (std::abs(to.x - from.x) > kFlatSegmentMinDx && std::abs(to.y - from.y) < kFlatSegmentMaxDy)
        return {{from.x, from.y + w}, {to.x, to.y + w}, {to.x, to.y - w}, {from.x, from.y - w}};
    return {{from.x - w, from.y}, {to.x - w, to.y}, {to.x + w, to.y}, {from.x + w, from.y}};
}

} // namespace

CDrawPoly::CDrawPoly()
{
    m_kind = kKindPoly;
}

CDrawPoly::CDrawPoly(const Rect& position) : CDrawObj(position)
{
    m_kind = kKindPoly;
    m_props.m_lineOn = true;
    m_props.m_fillOn = true;
}

CDrawPoly::CDrawPoly(IStringDocRead& reader, int shape)
{
    m_kind = kKindPoly;
    m_shape = shape;
    if (m_shape == kShapePolygon) {
        // Only a polygon's record holds the full common block, so a temporary base object reads it
        // and hands over position and properties. Other shapes store just the line properties, and
        // their box comes from the points.
        const CDrawObj common(reader);
        m_position = ClampedBox(common.GetPosition());
        m_props = common.m_props;
    } else if (!m_props.LinePropsFromTokens(reader)) {
        NV_LOG_ERROR();
        MarkRecordDamaged(reader);
    }
    QString line;
    if (ReadValueLine(reader, line))
        PointsFromString(std::move(line));
}

bool CDrawPoly::WriteToString(IStringDocWrite& writer)
{
    const QString tag = TagOf(m_shape);
    NV_ASSERT(!tag.isEmpty(), return false);
    writer.Write(tag + kLineEnd);
    // The same split as in the reading constructor; changing the lines of one branch means
    // changing both places.
    if (m_shape == kShapePolygon)
        CDrawObj::WriteToString(writer);
    else
        writer.Write(m_props.WriteLinePropsToString() + kLineEnd);
    writer.Write(PointsToString() + kLineEnd);
    return true;
}

QString CDrawPoly::TagOf(int shape)
{
    switch (shape) {
    case kShapePolygon: return QStringLiteral("<polygon>");
    case kShapePolyline: return QStringLiteral("<polyline>");
    case kShapeBezier: return QStringLiteral("<polybezier>");
    default: return QString();
    }
}

void CDrawPoly::AddPoint(Point point)
{
    m_points.push_back(point);
    RecalcBounds();
}

void CDrawPoly::RemoveLastPoints(int count)
{
    if (count <= 0)
        return;
    // The count is capped because the sizes are unsigned: dropping 5 of 3 points would otherwise
    // wrap round to a huge size instead of giving 0.
    m_points.resize(m_points.size() - std::min(m_points.size(), size_t(count)));
    RecalcBounds();
}

void CDrawPoly::RecalcBounds()
{
    // With no points left the position keeps its last value and no change is reported.
    if (m_points.empty())
        return;
    m_position = Region::BoundsOf(m_points);
    GeometryChanged();
}

bool CDrawPoly::IsDegenerate() const
{
    // A polygon of two points passes, although it has no area. Other shapes are never degenerate
    // here, so code after this check may still meet them with an empty list.
    return (m_shape == kShapePolygon || m_shape == kShapePolyline) && m_points.size() < 2;
}

QString CDrawPoly::PointsToString() const
{
    QString text;
    text.reserve(qsizetype(m_points.size()) * 12);
    const QLatin1Char comma(',');
    for (const Point& p : m_points) {
        // Each number is followed by a comma, the last one too: (10,20) and (30,40) give
        // "10,20,30,40,".
        text += Int2String(p.x);
        text += comma;
        text += Int2String(p.y);
        text += comma;
    }
    return text;
}

void CDrawPoly::PointsFromString(QString line)
{
    const QString comma(QLatin1Char(','));
    std::vector<Point> points;
    for (;;) {
        const QString x = GetToken(line, comma);
        const QString y = GetToken(line, comma);
        // A lone x at the end is dropped, and the pairs before it are kept.
        if (x.isEmpty() || y.isEmpty())
            break;
        points.emplace_back(ClampCoordinate(String2Int(x)), ClampCoordinate(String2Int(y)));
    }
    // One bounding box for all points keeps a long line linear; AddPoint would recompute it per point.
    m_points.insert(m_points.end(), points.begin(), points.end());
    RecalcBounds();
}

int CDrawPoly::GetHandleCount() const
{
    return GetPointsCount();
}

Point CDrawPoly::GetHandle(int handle) const
{
    // Handles count from 1 and points from 0, so handle 1 is m_points[0].
    NV_ASSERT(handle >= 1 && handle <= GetPointsCount(), return Point());
    return m_points[size_t(handle - 1)];
}

HandleCursor CDrawPoly::GetHandleCursor(int) const
{
    return HandleCursor::SizeAll;
}

bool CDrawPoly::MoveHandleTo(int handle, Point point)
{
    NV_ASSERT(handle >= 1 && handle <= GetPointsCount(), return false);
    const size_t index = size_t(handle - 1);
    if (m_points[index] == point)
        return false;
    // Taken before the point is overwritten, since the neighbouring control points need the same
    // shift.
    const Point delta = point - m_points[index];
    m_points[index] = point;
    // An anchor of a Bezier curve (handles 1, 4, 7, ...) drags its control points along.
    if (m_shape == kShapeBezier && index % kBezierStep == 0) {
        // Handle 4 is index 3, so indexes 4 and 2 move with it. The first anchor has no control
        // point before it and the last none after it, hence both bounds checks.
        if (index + 1 < m_points.size())
            m_points[index + 1] += delta;
        if (index > 0)
            m_points[index - 1] += delta;
    }
    RecalcBounds();
    return true;
}

void CDrawPoly::DrawTracker(DeviceContext* dc, TrackerState state)
{
    if (IsDegenerate()) {
        FollowTrackerState(state);
        return;
    }
    CDrawObj::DrawTracker(dc, state);
    if (!dc || m_shape != kShapeBezier || (state != kTrackerSelected && state != kTrackerActive))
        return;
    // With the line switched off the null pen leaves the control lines invisible.
    const Pen controlPen = m_props.m_lineOn
                               ? Pen::Geometric(PenStyle::Dot, 1, Rgb(0, 0, 0), PenCap::Square, PenJoin::Mitre)
                               : Pen::NullPen();
    const DcStateSaver saved(*dc);
    dc->SelectPen(controlPen);
    // Each pass handles one curve segment, with anchors at i - 3 and i. Four points give a single
    // pass that joins 0 to 1 and 3 to 2; fewer give none.
    for (size_t i = kBezierStep; i < m_points.size(); i += kBezierStep) {
        dc->MoveTo(m_points[i - 3]);
        dc->LineTo(m_points[i - 2]);
        dc->MoveTo(m_points[i]);
        dc->LineTo(m_points[i - 1]);
    }
}

bool CDrawPoly::MoveTo(const Rect& position)
{
    if (position == m_position || position.Center().x < 0)
        return false;
    // Called while the position and points still describe the old place.
    Invalidate();
    // Points are shifted, never scaled, so the position remains their bounding box only if the new
    // box has the old one's size.
    const Point delta(position.left - m_position.left, position.top - m_position.top);
    for (Point& p : m_points)
        p += delta;
    m_position = position;
    GeometryChanged();
    return true;
}

bool CDrawPoly::HitTestPoint(Point point) const
{
    if (IsDegenerate())
        return false;
    const int width = m_props.m_penWidthX;
    if (m_shape == kShapeBezier)
        return HitBezier(m_points, point, width);
    if (m_shape == kShapePolyline || m_shape == kShapeWire || m_kind == kKindWire) {
        // Starting at 1 skips the loop for a wire with fewer than two points, which IsDegenerate
        // may let through.
        for (size_t i = 1; i < m_points.size(); ++i) {
            if (HitLine(m_points[i - 1], point, m_points[i], width))
                return true;
        }
        return false;
    }
    // The region of a polygon lies within its points' box; building it is the costly part.
    if (m_shape == kShapePolygon)
        return Region::BoundsOf(m_points).Inflated(1, 1).Contains(point) &&
               Region::FromPolygon(m_points).Contains(point);
    return false;
}

bool CDrawPoly::Intersects(const Rect& rect) const
{
    if (IsDegenerate())
        return false;
    const Rect q = rect.Normalized();
    if (m_shape == kShapePolyline || m_shape == kShapeBezier || m_shape == kShapeWire || m_kind == kKindWire) {
        // A pen width of 2 gives w = 12. For a Bezier curve the bands follow the straight legs
        // through its control points, not the curve itself.
        const int w = m_props.m_penWidthX + kBandExtra;
        for (size_t i = 1; i < m_points.size(); ++i) {
            const std::vector<Point> band = SegmentBand(m_points[i - 1], m_points[i], w);
            // Bands far from the rectangle need no region.
            if (!Region::BoundsOf(band).Inflated(1, 1).Intersects(q))
                continue;
            const Region region = Region::FromPolygon(band);
            if (!region.IsEmpty() && region.Meets(q))
                return true;
        }
        return false;
    }
    if (m_shape == kShapePolygon) {
        // Too few points for an area: always painted and caught by every band.
        if (m_points.size() < 3)
            return true;
        if (!Region::BoundsOf(m_points).Inflated(1, 1).Intersects(q))
            return false;
        // The area counts whether or not the fill is on, so a rectangle lying wholly inside an
        // unfilled polygon meets it. One in a notch passes the box test above but fails here.
        const Region region = Region::FromPolygon(m_points);
        return !region.IsEmpty() && region.Meets(q);
    }
    NV_LOG_ERROR();
    return false;
}

Rect CDrawPoly::GetHitBounds() const
{
    const Rect box = m_position.Normalized();
    if (IsDegenerate())
        return box;
    // Such a polygon meets every rectangle (see Intersects).
    if (m_shape == kShapePolygon && m_points.size() < 3)
        return Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    // The hit tolerance is 5 + half the width (widths up to 2^20); the clip bands reach the width + 10.
    const int64_t width = m_props.m_penWidthX;
    // Computed in 64 bits so that a huge width cannot overflow. Width 4 gives a tolerance of 8 and
    // a band of 16, so the margin is 16; the tolerance wins only for some negative widths, such as
    // -10 with 6 against 2.
    const int64_t tolerance = 6 + std::clamp<int64_t>(width, 0, int64_t(1) << 20) / 2;
    const int64_t band = std::abs(width + kBandExtra) + 2;
    const int32_t margin = int32_t(std::min<int64_t>(std::max(tolerance, band), INT32_MAX));
    return SaturatedInflated(Rect::BoundsUnion(box, Region::BoundsOf(m_points)), margin);
}

void CDrawPoly::Draw(DeviceContext* dc)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    if (IsDegenerate())
        return;
    const std::optional<Brush> brush = ShapeBrush(m_props);
    // Polygons and polylines are drawn with a solid pen: their dashes come from DrawDashLine.
    const PenStyle style = m_shape == kShapeBezier ? PenStyleOfLineStyle(m_props.m_penStyle) : PenStyle::Solid;
    const std::optional<Pen> pen = ShapePen(m_props, style);
    // Fails for an unknown brush style, a hatch out of range or a negative pen width, even when
    // fill or line is off. Checking here leaves the device context untouched.
    if (!brush || !pen) {
        NV_LOG_ERROR();
        return;
    }
    const DcStateSaver saved(*dc);
    dc->SelectBrush(m_props.m_fillOn ? *brush : Brush::HollowBrush());
    dc->SelectPen(m_props.m_lineOn ? *pen : Pen::NullPen());
    const size_t count = m_points.size();
    switch (m_shape) {
    case kShapePolygon:
        // The interior is painted without an outline, then the hatch, and the edges last so that
        // they lie on top.
        dc->SelectPen(Pen::NullPen());
        dc->DrawPolygon(m_points);
        if (m_props.m_hatchOn)
            HatchPoly(dc, m_points, m_props, 0);
        // The edges are drawn even with the line off.
        dc->SelectPen(*pen);
        for (size_t i = 0; i + 1 < count; ++i)
            DrawDashLine(dc, m_points[i], m_points[i + 1], m_props.m_penStyle);
        // Closes the outline. The degenerate check guarantees at least two points, so count - 1 is
        // a valid index.
        DrawDashLine(dc, m_points[count - 1], m_points[0], m_props.m_penStyle);
        break;
    case kShapePolyline:
        // Stops one segment short: four points draw 0-1 and 1-2 here and leave 2-3 to Sipka. With
        // two points the loop draws nothing.
        for (size_t i = 0; i + 2 < count; ++i)
            DrawDashLine(dc, m_points[i], m_points[i + 1], m_props.m_penStyle);
        // The last segment carries the arrow heads.
        Sipka(dc, m_props.m_penStyle, m_points[count - 2], m_points[count - 1], m_props.m_penColor);
        break;
    case kShapeBezier:
        dc->DrawBezier(m_points);
        break;
    default:
        break;
    }
}

void CDrawPoly::Offset(Size delta)
{
    const Point d(delta.cx, delta.cy);
    for (Point& p : m_points)
        p += d;
    // Shifting the box matches the shifted points without a new scan, and also moves a shape that
    // has no points yet. Unlike MoveTo, no destination is refused.
    m_position.Offset(d);
    GeometryChanged();
}
