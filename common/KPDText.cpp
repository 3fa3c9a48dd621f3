/*
 * Writes a text element as a record, reads it back, draws it and measures the room it takes.
 * WriteToString writes the whole record, while BodyFromTokens starts at the font line, since its
 * caller has already read the tag. GetBox and GetHalfExtents share the measurement that Extent
 * keeps.
 */
#include "common/KPDText.h"

#include "common/PartDrawing.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

KPDText::KPDText(const QString& text, const EFont& font, Point point) : m_text(text), m_font(font), m_point(point)
{
}

bool KPDText::operator==(const KPDText& other) const
{
    return m_text == other.m_text && m_font == other.m_font && m_point == other.m_point;
}

QString KPDText::WriteToString() const
{
    const QLatin1Char lineEnd('\n');
    KStringStringWrite text;
    text.Write(kTextTag + lineEnd + m_font.ToString() + lineEnd + Int2String(m_point.x) + QLatin1Char(',') +
               Int2String(m_point.y) + lineEnd);
    WriteMultiLineString(text, m_text);
    text.Write(kTextEndTag + lineEnd);
    return text.GetString();
}

std::unique_ptr<KPDText> KPDText::BodyFromTokens(IStringDocRead& in, bool is40)
{
    QString line;
    EFont font;
    if (!ReadValueLine(in, line) || !font.FromString(line, is40 ? EFont::kFormCurrent : EFont::kForm30))
        return nullptr;
    if (!ReadValueLine(in, line))
        return nullptr;
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() != 2)
        return nullptr;
    const auto coordinate = [&](int i) {
        // Coordinates beyond the limit are brought to it and do not make the record fail.
        return std::clamp(String2Int(fields[i]), -kPartCoordinateLimit, kPartCoordinateLimit);
    };
    const Point point(coordinate(0), coordinate(1));
    QString text;
    // The end tag must follow the text directly; anything else there refuses the whole element.
    if (!ReadMultiLineText(in, text) || !in.ReadLine(line) || line != kTextEndTag)
        return nullptr;
    return std::make_unique<KPDText>(text, font, point);
}

void KPDText::Draw(PartPainter& painter) const
{
    painter.DrawText(m_font, m_point, m_text);
}

Size KPDText::Extent() const
{
    if (m_text.isEmpty())
        return {};
    // Comparing with what was measured last spares the setters from having to clear the kept
    // extent.
    if (!m_extentValid || m_extentText != m_text || !(m_extentFont == m_font)) {
        m_extent = MeasurePartText(m_font, m_text);
        m_extentText = m_text;
        m_extentFont = m_font;
        m_extentValid = true;
    }
    return m_extent;
}

Size KPDText::GetHalfExtents() const
{
    if (m_text.isEmpty())
        return {};
    const Size extent = Extent();
    // Measured from the part's origin, not from the text: at (-30, 10) with an extent of 50 by 20
    // the result is 30 by 30.
    return {std::max(std::abs(m_point.x), std::abs(m_point.x + extent.cx)),
            std::max(std::abs(m_point.y), std::abs(m_point.y + extent.cy))};
}

Rect KPDText::GetBox() const
{
    const Size extent = Extent();
    return Rect(m_point.x, m_point.y, SaturatedSum(m_point.x, extent.cx), SaturatedSum(m_point.y, extent.cy));
}
