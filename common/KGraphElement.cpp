#include "common/KGraphElement.h"

#include "common/AdvancedAssert.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <QStringList>

#include <algorithm>

namespace {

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
    if (fields.size() != kPointFields)
        return false;
    const auto coordinate = [&](int i) {
        return std::clamp(String2Int(fields[i]), -KGEAncestor::kCoordinateLimit, KGEAncestor::kCoordinateLimit);
    };
    for (int i = 0; i < 4; ++i)
        points[i] = Point(coordinate(2 * i), coordinate(2 * i + 1));
    return true;
}

} // namespace

KGraphElement::KGraphElement(int kind, const ObjProps& props, const Points& points)
    : m_kind(kind), m_props(props), m_points(points)
{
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
        element->SetOutletNumber(String2Int(line));
    }
    if (!in.ReadLine(line) || line != kGraphEndTag)
        return nullptr;
    return element;
}
