#include "editor/document/drawrect.h"

#include "common/AdvancedAssert.h"
#include "common/DrawHelpers.h"
#include "common/KGEAncestor.h"
#include "common/KLogger.h"
#include "common/KPivot.h"
#include "common/RecordLines.h"
#include "common/SegmentClip.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"

#include <QLatin1String>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// A band drawn by the rubber band or a painting clip rectangle counts when it comes this close to a box.
constexpr int kIntersectMargin = 5;
// A point this far outside a box cannot hit it.
constexpr int kHitMargin = 15;
constexpr int kMinArcHalfSide = 10;
constexpr int kArcRadiusPercent = 90;
constexpr int kLineBandPadding = 5;
constexpr int kLineBandExtra = 10;
// Lines this flat get a band above and below them, others one to the left and right.
constexpr int kFlatLineMinDx = 9;
constexpr int kFlatLineMaxDy = 10;


int NextInt(IStringDocRead& reader)
{
    QString line;
    return ReadValueLine(reader, line) ? ClampCoordinate(String2Int(line)) : 0;
}

// Whether the normalised outer box holds the normalised inner one whole, and the inner one lies where
// regions keep their coordinates as they are.
bool HoldsWhole(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom && ClampedBox(inner) == inner;
}

// Every corner strictly inside, so the rectangle touches no edge.
bool LiesStrictlyInside(const Rect& inner, const Rect& outer)
{
    return inner.left > outer.left && inner.top > outer.top && inner.right < outer.right &&
           inner.bottom < outer.bottom;
}

// Where a rectangle stands against the ellipse inscribed in a box, where a margin of rasterising makes
// it certain without building the ellipse's region; Unknown near the outline and for boxes whose region
// is no ellipse (too large ones fall back to the box).
enum class EllipseMeeting { No, Yes, Unknown };
constexpr int kCertainEllipseSide = 4096;

EllipseMeeting MeetsInscribedEllipse(const Rect& box, const Rect& q)
{
    if (box.Width() > kCertainEllipseSide || box.Height() > kCertainEllipseSide || ClampedBox(box) != box ||
        q.IsEmpty())
        return EllipseMeeting::Unknown;
    const double a = box.Width() / 2.0;
    const double b = box.Height() / 2.0;
    const double cx = box.left + a;
    const double cy = box.top + b;
    // The units of q nearest the centre in the ellipse's measure: each axis on its own.
    const double x = (std::clamp(cx, double(q.left), double(q.right) - 1) - cx) / a;
    const double y = (std::clamp(cy, double(q.top), double(q.bottom) - 1) - cy) / b;
    const double measure = std::sqrt(x * x + y * y);
    // Units of the region lie within 1.5 of the outline; a unit 2 inside it belongs to the region.
    const double margin = 2.0 / std::min(a, b);
    if (measure > 1 + margin)
        return EllipseMeeting::No;
    if (std::min(a, b) > 4 && measure < 1 - margin)
        return EllipseMeeting::Yes;
    return EllipseMeeting::Unknown;
}

// The rectangle spanned by two points, holding both.
Rect Spanned(Point a, Point b)
{
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

} // namespace

std::optional<Brush> ShapeBrush(const ObjProps& props)
{
    switch (props.m_brushStyle) {
    case ObjProps::kBrushSolid:
        return Brush::SolidBrush(props.m_fillColor);
    case ObjProps::kBrushHollow:
        return Brush::HollowBrush();
    case ObjProps::kBrushHatched:
        if (props.m_brushHatch < int(HatchStyle::Horizontal) || props.m_brushHatch > int(HatchStyle::DiagonalCross))
            return std::nullopt;
        return Brush::HatchBrush(HatchStyle(props.m_brushHatch), props.m_fillColor);
    default:
        return std::nullopt;
    }
}

std::optional<Pen> ShapePen(const ObjProps& props, PenStyle style)
{
    if (props.m_penWidthX < 0)
        return std::nullopt;
    return Pen::Geometric(style, props.m_penWidthX, props.m_penColor, PenCap::Square, PenJoin::Mitre);
}

CDrawRect::CDrawRect()
{
    m_kind = kKindBox;
}

CDrawRect::CDrawRect(const Rect& position, int shape) : CDrawObj(position)
{
    m_kind = kKindBox;
    m_shape = shape;
}

CDrawRect::CDrawRect(IStringDocRead& reader, int shape, bool is40) : CDrawObj(reader)
{
    m_kind = kKindBox;
    m_shape = shape;
    m_position = ClampedBox(m_position);
    if (m_shape == kShapeRoundRect) {
        m_roundness.x = NextInt(reader);
        m_roundness.y = NextInt(reader);
    }
    if (IsArcShape()) {
        m_arcVector1.x = NextInt(reader);
        m_arcVector1.y = NextInt(reader);
        m_arcVector2.x = NextInt(reader);
        m_arcVector2.y = NextInt(reader);
    } else {
        m_arcVector1 = Point(10, 10);
        m_arcVector2 = Point(10, 10);
    }
    if (!is40)
        return;
    // The text block is read strictly: a line that is a record tag means this record lost lines, and
    // reading on would swallow the records behind it.
    QString fontLine;
    if (!ReadValueLine(reader, fontLine)) {
        NV_LOG_ERROR();
        return;
    }
    if (fontLine.trimmed() == QLatin1String("0"))
        return;
    if (!m_font.FromString(fontLine, EFont::kFormCurrent)) {
        NV_LOG(KLogger::kWarning, QStringLiteral("no font: ") + fontLine.left(60));
        MarkRecordDamaged(reader);
    }
    QString turnsLine;
    if (!ReadMultiLineText(reader, m_text) || !ReadValueLine(reader, turnsLine)) {
        NV_LOG_ERROR();
        return;
    }
    m_textTurns = NormalizeTurns(String2Int(turnsLine));
}

bool CDrawRect::WriteToString(IStringDocWrite& writer)
{
    const QString tag = TagOf(m_shape);
    NV_ASSERT(!tag.isEmpty(), return false);
    WriteTextLine(writer, tag);
    CDrawObj::WriteToString(writer);
    if (m_shape == kShapeRoundRect) {
        WriteIntLine(writer, m_roundness.x);
        WriteIntLine(writer, m_roundness.y);
    }
    if (IsArcShape()) {
        for (int value : {m_arcVector1.x, m_arcVector1.y, m_arcVector2.x, m_arcVector2.y})
            WriteIntLine(writer, value);
    }
    if (m_text.isEmpty()) {
        WriteIntLine(writer, 0);
        return true;
    }
    m_font.WriteLine(writer);
    WriteMultiLineString(writer, m_text);
    WriteIntLine(writer, m_textTurns);
    return true;
}

QString CDrawRect::TagOf(int shape)
{
    switch (shape) {
    case kShapeRectangle: return QStringLiteral("<rect>");
    case kShapeRoundRect: return QStringLiteral("<roundrect>");
    case kShapeEllipse: return QStringLiteral("<ellipse>");
    case kShapeLine: return QStringLiteral("<line>");
    case kShapeChord: return QStringLiteral("<chord>");
    case kShapePie: return QStringLiteral("<pie>");
    case kShapeArc: return QStringLiteral("<arc>");
    default: return QString();
    }
}

bool CDrawRect::IsArcShape() const
{
    return m_shape == kShapeChord || m_shape == kShapePie || m_shape == kShapeArc;
}

bool CDrawRect::IsSolid() const
{
    return m_props.m_fillOn || m_props.m_hatchOn || !m_text.isEmpty();
}

int CDrawRect::CurveElementKind() const
{
    switch (m_shape) {
    case kShapeChord: return KGEAncestor::kChord;
    case kShapePie: return KGEAncestor::kPie;
    case kShapeArc: return KGEAncestor::kArc;
    default: return KGEAncestor::kEllipse;
    }
}

int CDrawRect::GetHandleCount() const
{
    if (m_shape == kShapeLine)
        return kLineHandleCount;
    if (m_shape == kShapeRoundRect)
        return kRoundnessHandle;
    if (IsArcShape())
        return kArcHandle2;
    return CDrawObj::GetHandleCount();
}

Point CDrawRect::GetHandle(int handle) const
{
    if (m_shape == kShapeLine && handle == 2)
        return m_position.BottomRight();
    if (m_shape == kShapeRoundRect && handle == kRoundnessHandle) {
        const Rect n = m_position.Normalized();
        return Point(n.right - m_roundness.x / 2, n.top + m_roundness.y / 2);
    }
    if (IsArcShape() && handle == kArcHandle1)
        return m_position.Center() + m_arcVector1;
    if (IsArcShape() && handle == kArcHandle2)
        return m_position.Center() + m_arcVector2;
    return CDrawObj::GetHandle(handle);
}

HandleCursor CDrawRect::GetHandleCursor(int handle) const
{
    if (m_shape == kShapeLine || (m_shape == kShapeRoundRect && handle == kRoundnessHandle) ||
        (IsArcShape() && (handle == kArcHandle1 || handle == kArcHandle2)))
        return HandleCursor::SizeAll;
    return CDrawObj::GetHandleCursor(handle);
}

bool CDrawRect::MoveHandleTo(int handle, Point point)
{
    if (m_shape == kShapeLine && handle == 2)
        return CDrawObj::MoveHandleTo(5, point);
    if (m_shape == kShapeRoundRect && handle == kRoundnessHandle) {
        // The handle stays in the box's top-right quarter.
        const Rect n = m_position.Normalized();
        const Point centre = n.Center();
        if (point.x > n.right - 1)
            point.x = n.right - 1;
        else if (point.x < centre.x)
            point.x = centre.x;
        if (point.y < n.top + 1)
            point.y = n.top + 1;
        else if (point.y > centre.y)
            point.y = centre.y;
        const Point roundness((n.right - point.x) * 2, (point.y - n.top) * 2);
        const bool changed = roundness != m_roundness;
        m_roundness = roundness;
        GeometryChanged();
        return changed;
    }
    if (IsArcShape() && (handle == kArcHandle1 || handle == kArcHandle2)) {
        Point& vector = handle == kArcHandle1 ? m_arcVector1 : m_arcVector2;
        const Point moved = point - m_position.Center();
        const bool changed = moved != vector;
        vector = moved;
        GeometryChanged();
        return changed;
    }
    if (IsArcShape())
        Normalize();
    return CDrawObj::MoveHandleTo(handle, point);
}

bool CDrawRect::HitTestPoint(Point point) const
{
    const Rect n = m_position.Normalized();
    if (!n.Inflated(kHitMargin, kHitMargin).Contains(point))
        return false;
    const Point centre = m_position.Center();
    const std::array<Point, 4> curve{n.TopLeft(), n.BottomRight(), centre + m_arcVector1, centre + m_arcVector2};
    switch (m_shape) {
    case kShapeRectangle:
        return IsSolid() || HitRect(m_position, point, m_props.m_penWidthX);
    case kShapeChord:
    case kShapePie:
    case kShapeArc:
        return IsSolid() || HitCurve(CurveElementKind(), curve, point, Rect(), true, m_props.m_penWidthX);
    case kShapeRoundRect:
        return Region::FromRoundRect(n, Size(m_roundness.x, m_roundness.y)).Contains(point);
    case kShapeEllipse:
        if (!IsSolid())
            return HitCurve(KGEAncestor::kEllipse, curve, point, Rect(), true, m_props.m_penWidthX);
        return Region::FromEllipse(n).Contains(point);
    case kShapeLine:
        return HitLine(m_position.TopLeft(), point, m_position.BottomRight(), m_props.m_penWidthX);
    default:
        return false;
    }
}

bool CDrawRect::Intersects(const Rect& rect) const
{
    const Rect q = rect.Normalized();
    const Rect n = m_position.Normalized();
    const Rect g = n.Inflated(kIntersectMargin, kIntersectMargin);
    if (!q.Intersects(g))
        return false;
    // A hollow outline is met only where the rectangle reaches it: one lying within the outline, clear
    // of the line and the margin, is not.
    const int clearance = kIntersectMargin + m_props.m_penWidthX / 2;
    const Rect inner = n.Inflated(-clearance, -clearance);
    switch (m_shape) {
    case kShapeRectangle:
        return IsSolid() || !LiesStrictlyInside(q, inner);
    case kShapeChord:
    case kShapePie:
    case kShapeArc: {
        if (IsSolid())
            return true;
        const Point centre = m_position.Center();
        const std::array<Point, 4> curve{n.TopLeft(), n.BottomRight(), centre + m_arcVector1,
                                         centre + m_arcVector2};
        return HitCurve(CurveElementKind(), curve, Point(), q, false, m_props.m_penWidthX);
    }
    // A region is one rectangle per unit of height, costly for big shapes. A rectangle that holds a
    // region's whole box meets it exactly when it is not empty, and the curved areas of a box at least
    // 2 x kIntersectMargin a side never are; painting the whole sheet asks just that of every shape.
    case kShapeRoundRect:
        if (HoldsWhole(q, g))
            return true;
        // A rounded rectangle holds the ellipse inscribed in its box.
        if (MeetsInscribedEllipse(g, q) == EllipseMeeting::Yes)
            return true;
        return Region::FromRoundRect(g, Size(m_roundness.x, m_roundness.y)).Meets(q);
    case kShapeEllipse:
        if (!IsSolid() && PtsInEllipse(q, inner))
            return false;
        if (HoldsWhole(q, g))
            return true;
        switch (MeetsInscribedEllipse(g, q)) {
        case EllipseMeeting::Yes: return true;
        case EllipseMeeting::No: return false;
        case EllipseMeeting::Unknown: break;
        }
        return Region::FromEllipse(g).Meets(q);
    case kShapeLine: {
        const int w = (m_props.m_penWidthX + kLineBandPadding) + (m_props.m_penWidthY + kLineBandPadding) +
                      kLineBandExtra;
        const Point s = m_position.TopLeft();
        const Point e = m_position.BottomRight();
        std::vector<Point> band;
        const bool flat = std::abs(e.x - s.x) > kFlatLineMinDx && std::abs(e.y - s.y) < kFlatLineMaxDy;
        if (flat)
            band = {{e.x, e.y + w}, {s.x, s.y + w}, {s.x, s.y - w}, {e.x, e.y - w}};
        else
            band = {{e.x - w, e.y}, {s.x - w, s.y}, {s.x + w, s.y}, {e.x + w, e.y}};
        // The band is a parallelogram whose sides along the offset are 2w long; across them it spans
        // the line's dx (flat) or dy (steep). It holds whole rows of units once both reach 2.
        const int64_t across = flat ? std::abs(int64_t(e.x) - s.x) : std::abs(int64_t(e.y) - s.y);
        if (w >= kIntersectMargin && across >= 2 && HoldsWhole(q, Region::BoundsOf(band)))
            return true;
        // Every point of the band lies within w of the line, its units within a unit and a half more.
        const double reach = std::abs(double(w)) + 3;
        const QRectF near(QPointF(q.left - reach, q.top - reach), QPointF(q.right + reach, q.bottom + reach));
        double t0 = 0;
        double t1 = 1;
        if (!ClipParameterRange(QPointF(s.x, s.y), QPointF(double(e.x) - s.x, double(e.y) - s.y), near, t0, t1))
            return false;
        const Region region = Region::FromPolygon(band);
        return !region.IsEmpty() && region.Meets(q);
    }
    default:
        return false;
    }
}

Rect CDrawRect::GetHitBounds() const
{
    Rect bounds = m_position.Normalized();
    // The roundness and arc handles may lie outside the box.
    for (int handle = kBoxHandleCount + 1; handle <= GetHandleCount(); ++handle) {
        const Point p = GetHandle(handle);
        bounds = Rect::BoundsUnion(bounds, Rect(p, p));
    }
    return SaturatedInflated(bounds, std::max(kHitMargin, kIntersectMargin));
}

void CDrawRect::SetTurns(Turns turns)
{
    m_textTurns = NormalizeTurns(turns);
}

void CDrawRect::Draw(DeviceContext* dc)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const std::optional<Brush> brush = ShapeBrush(m_props);
    if (!brush) {
        NV_LOG_ERROR();
        return;
    }
    // A line's style field holds its arrow kind, so a line is always drawn solid.
    const PenStyle style = m_shape == kShapeLine ? PenStyle::Solid : PenStyleOfLineStyle(m_props.m_penStyle);
    const std::optional<Pen> pen = ShapePen(m_props, style);
    if (!pen) {
        NV_LOG_ERROR();
        return;
    }
    const Brush shapeBrush = m_props.m_fillOn ? *brush : Brush::HollowBrush();
    const Pen shapePen = m_props.m_lineOn ? *pen : Pen::NullPen();
    const DcStateSaver saved(*dc);
    dc->SelectBrush(shapeBrush);
    dc->SelectPen(shapePen);

    const Rect n = m_position.Normalized();
    const Rect& b = m_position;
    const Point noPoint;
    switch (m_shape) {
    case kShapeRectangle:
        dc->DrawRectangle(n);
        if (m_props.m_hatchOn) {
            const std::array<Point, 4> corners{Point(n.left, n.top), Point(n.left, n.bottom),
                                               Point(n.right, n.bottom), Point(n.right, n.top)};
            HatchPoly(dc, corners, m_props, 0);
        }
        break;
    case kShapeRoundRect:
        // The corner ellipses reach one unit further than the rectangle's outline would.
        dc->DrawRoundRect(Rect(n.left, n.top, n.right + 1, n.bottom + 1), Size(m_roundness.x, m_roundness.y));
        if (m_props.m_hatchOn)
            HatchArea(dc, kHatchRoundRect, m_roundness, n, m_props, 0, noPoint, noPoint);
        break;
    case kShapeEllipse:
        dc->DrawEllipse(n);
        if (m_props.m_hatchOn)
            HatchArea(dc, kHatchEllipse, m_roundness, n, m_props, 0, noPoint, noPoint);
        break;
    case kShapeLine:
        Sipka(dc, m_props.m_penStyle, b.BottomRight(), b.TopLeft(), m_props.m_penColor);
        break;
    case kShapeChord:
    case kShapePie:
    case kShapeArc: {
        const Point c = b.Center();
        const Point p1 = c + m_arcVector1;
        const Point p2 = c + m_arcVector2;
        if (m_selected) {
            // Guides for the arc handles: the box, both radial lines and the whole ellipse.
            dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(200, 200, 200)));
            dc->SelectBrush(Brush::HollowBrush());
            dc->DrawRectangle(n);
            dc->MoveTo(p1);
            dc->LineTo(c);
            dc->LineTo(p2);
            dc->DrawEllipse(n);
            dc->SelectBrush(shapeBrush);
            dc->SelectPen(shapePen);
        }
        if (m_shape == kShapeChord) {
            dc->DrawChord(b, p1, p2);
            if (m_props.m_hatchOn)
                HatchArea(dc, kHatchChord, m_roundness, b, m_props, 0, p1, p2);
        } else if (m_shape == kShapePie) {
            dc->DrawPie(b, p1, p2);
            if (m_props.m_hatchOn)
                HatchArea(dc, kHatchPie, m_roundness, b, m_props, 0, p1, p2);
        } else {
            dc->DrawArc(b, p1, p2);
        }
        break;
    }
    default:
        break;
    }

    if (!m_text.isEmpty())
        PrintTextRect(dc, m_font.GetLogFont(), m_textTurns, m_text, m_position, 0, m_font.m_color);
}

void CDrawRect::Normalize()
{
    if (!IsArcShape())
        return;
    const Rect n = ClampedBox(m_position).Normalized();
    int r = std::min(n.Width(), n.Height()) / 2;
    if (r < kMinArcHalfSide)
        r = kMinArcHalfSide;
    r = MulDiv(r, kArcRadiusPercent, 100);
    for (Point* vector : {&m_arcVector1, &m_arcVector2}) {
        const int h = My_hypot(vector->x, vector->y);
        // A vector of no length has no direction to keep.
        if (h == 0)
            continue;
        *vector = Point(MulDiv(vector->x, r, h), MulDiv(vector->y, r, h));
    }
    GeometryChanged();
}

QString CDrawRect::GetStatusText() const
{
    QString text = CDrawObj::GetStatusText();
    const QString gap = QStringLiteral("   ");
    if (IsArcShape()) {
        text += QStringLiteral("    <") + GetAngle(Point(), m_arcVector1) + gap + GetAngle(Point(), m_arcVector2) +
                QLatin1Char('>');
    } else if (m_shape == kShapeRoundRect) {
        text += QStringLiteral("    (") + FormatPositionDecimal(m_roundness.x) + gap +
                FormatPositionDecimal(m_roundness.y) + QLatin1Char(')');
    }
    return text;
}

Rect CDrawRect::GetBoundRect() const
{
    if (!m_selected || !IsArcShape())
        return m_position;
    const Point c = m_position.Center();
    Rect bound = Rect::Union(m_position.Normalized(), Spanned(c, c + m_arcVector1));
    return Rect::Union(bound, Spanned(c, c + m_arcVector2));
}

bool CDrawRect::SetFontColor(ColorRef color)
{
    m_font.m_color = color;
    return true;
}

bool CDrawRect::SetFontSize(int size)
{
    if (size <= 0)
        return false;
    m_font.m_size = size;
    return true;
}

bool CDrawRect::SetFontBold(bool bold)
{
    m_font.m_bold = bold;
    return true;
}

bool CDrawRect::SetFontItalic(bool italic)
{
    m_font.m_italic = italic;
    return true;
}

bool CDrawRect::SetFontUnderline(bool underline)
{
    m_font.m_underline = underline;
    return true;
}

bool CDrawRect::SetFontFaceName(const QString& faceName)
{
    if (faceName.isEmpty())
        return false;
    m_font.m_faceName = faceName;
    return true;
}

EFont* CDrawRect::GetFont()
{
    return &m_font;
}
