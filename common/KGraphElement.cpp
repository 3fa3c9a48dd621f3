/*
 * Writes, reads, draws and measures one graphic element, with the kind deciding how its four
 * points are used. WriteToString and BodyFromTokens are counterparts and must keep the same line
 * order: tag, kind, points, properties, the number for an outlet, end tag. The reader returns null
 * at the first line that does not fit, so no half-read element reaches a caller.
 */
#include "common/KGraphElement.h"

#include "common/AdvancedAssert.h"
#include "common/PartDrawing.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// An x and a y for each of the four points.
constexpr int kPointFields = 8;

QString PointsToString(const KGraphElement::Points& points)
{
    QStringList fields;
    for (const Point& p : points) {
        fields.append(Int2String(p.x));
        fields.append(Int2String(p.y));
    }
    return fields.join(QLatin1Char(','));
}

bool PointsFromString(const QString& line, KGraphElement::Points& points)
{
    const QStringList fields = line.split(QLatin1Char(','));
    // Empty fields count too, so a trailing comma makes nine fields and the line is refused.
    if (fields.size() != kPointFields)
        return false;
    const auto coordinate = [&](int i) {
        // A coordinate out of range is pulled to the limit, not refused: 12000 becomes 10000.
        return std::clamp(String2Int(fields[i]), -KGEAncestor::kPartCoordinateLimit, KGEAncestor::kPartCoordinateLimit);
    };
    for (int i = 0; i < 4; ++i)
        points[i] = Point(coordinate(2 * i), coordinate(2 * i + 1));
    return true;
}

} // namespace

KGraphElement::KGraphElement(int kind, const ObjProps& props, const Points& points)
    : m_kind(kind), m_props(props), m_points(points)
{
    // An element always ends up with a graphic kind; an unsuitable one is turned into a line.
    NV_ASSERT(IsGraphKind(kind), m_kind = kLine);
}

void KGraphElement::SetOutletNumber(int number)
{
    NV_ASSERT(m_kind == kOutlet, return);
    m_outletNumber = std::clamp(number, 0, kMaxOutletNumber);
}

bool KGraphElement::operator==(const KGraphElement& other) const
{
    return m_kind == other.m_kind && m_props == other.m_props && m_points == other.m_points &&
           m_outletNumber == other.m_outletNumber;
}

QString KGraphElement::WriteToString() const
{
    const QLatin1Char lineEnd('\n');
    QString text = kGraphTag + lineEnd + Int2String(m_kind) + lineEnd + PointsToString(m_points) + lineEnd +
                   m_props.WriteToString() + lineEnd + ObjProps::kEndLine + lineEnd;
    // Written for outlets only, and read back under the same condition; an extra line for another
    // kind would be taken for the end tag and spoil the record.
    if (m_kind == kOutlet)
        text += Int2String(m_outletNumber) + lineEnd;
    return text + kGraphEndTag + lineEnd;
}

std::unique_ptr<KGraphElement> KGraphElement::BodyFromTokens(IStringDocRead& in)
{
    QString line;
    if (!ReadValueLine(in, line))
        return nullptr;
    const int kind = String2Int(line);
    // Checked before construction, so damaged text gives null and does not trip the constructor's
    // assertion.
    if (!IsGraphKind(kind))
        return nullptr;
    Points points;
    if (!ReadValueLine(in, line) || !PointsFromString(line, points))
        return nullptr;
    ObjProps props;
    if (!props.FromTokens(in))
        return nullptr;
    auto element = std::make_unique<KGraphElement>(kind, props, points);
    if (kind == kOutlet) {
        if (!ReadValueLine(in, line))
            return nullptr;
        // Goes through the setter, which clamps the number into 0..kMaxOutletNumber.
        element->SetOutletNumber(String2Int(line));
    }
    if (!in.ReadLine(line) || line != kGraphEndTag)
        return nullptr;
    return element;
}

void KGraphElement::Draw(PartPainter& painter) const
{
    const Points& p = m_points;
    switch (m_kind) {
    case kLine:
    case kOutlet: painter.DrawLine(m_props, p[0], p[1]); break;
    case kRectangle: painter.DrawRectangle(m_props, p[0], p[1]); break;
    case kEllipse: painter.DrawEllipse(m_props, p[0], p[1]); break;
    case kArc: painter.DrawArc(ArcShape::Arc, m_props, p[0], p[1], p[2], p[3]); break;
    case kChord: painter.DrawArc(ArcShape::Chord, m_props, p[0], p[1], p[2], p[3]); break;
    case kPie: painter.DrawArc(ArcShape::Pie, m_props, p[0], p[1], p[2], p[3]); break;
    case kRoundRect:
        // Point 3 is a size here, not a place, so its sign is dropped.
        painter.DrawRoundRect(m_props, p[0], p[1], Size(std::abs(p[2].x), std::abs(p[2].y)));
        break;
    case kBezier: painter.DrawBezier(m_props, p); break;
    case kTriangle: painter.DrawPolygon(m_props, std::span(p.data(), 3)); break;
    case kTetragon: painter.DrawPolygon(m_props, p); break;
    default: break;
    }
    // Drawn after the line, so the mark lies on top of it.
    if (m_kind == kOutlet && m_bShowoutlets)
        painter.DrawOutletMark(p[0]);
}

Size KGraphElement::GetHalfExtents() const
{
    // Two points bound the lines and box shapes; the start and end of an arc and the roundness of
    // a rounded rectangle are left out.
    int count = 2;
    if (m_kind == kTriangle)
        count = 3;
    else if (m_kind == kBezier || m_kind == kTetragon)
        count = 4;
    Size extent;
    for (int i = 0; i < count; ++i) {
        extent.cx = std::max(extent.cx, std::abs(m_points[size_t(i)].x));
        extent.cy = std::max(extent.cy, std::abs(m_points[size_t(i)].y));
    }
    if (m_props.m_lineOn) {
        // Half the pen, rounded up so that the extent is not too small. A line from (-30, 0) to
        // (20, 10) with pen width 3 gives 30 + 2 by 10 + 2. The clamp keeps a negative width from
        // shrinking the extent and a huge one from overflowing.
        const int32_t halfPen = (std::clamp(m_props.m_penWidthX, 0, 2 * kPartCoordinateLimit) + 1) / 2;
        extent.cx += halfPen;
        extent.cy += halfPen;
    }
    return extent;
}
