/*
 * Turns a font into one comma-separated line and back, and derives the matching device font from
 * it. ToString and WriteLine put the fields in the same order, and FromString takes them off from
 * left to right, so a change to one needs the same change in the others. The face stands last, so
 * it can be read as whatever remains once the numbers are gone.
 */
#include "common/EFont.h"

#include "common/RecordLines.h"
#include "common/ValueText.h"
#include "platform/geometry/Geometry.h"

#include <QLatin1String>

QString EFont::ToString() const
{
    const QLatin1Char comma(',');
    return Int2String(m_size) + comma + Bool2String(m_bold) + comma + Bool2String(m_italic) + comma +
           Bool2String(m_underline) + comma + Color2String(m_color) + comma + EncodeLineText(m_faceName);
}

void EFont::WriteLine(IStringDocWrite& out) const
{
    // The numbers before the face: two of at most 11 characters, three flags and five commas.
    constexpr int kRoom = 40;
    char16_t local[kRoom];
    char16_t* at = out.Reserve(kRoom);
    // When the writer gives no room, the numbers are built in the local buffer and handed over as
    // a piece.
    char16_t* const start = at ? at : local;
    int length = FormatDecimal(start, m_size);
    for (const bool flag : {m_bold, m_italic, m_underline}) {
        start[length++] = u',';
        start[length++] = flag ? u'1' : u'0';
    }
    start[length++] = u',';
    length += FormatDecimal(start + length, m_color);
    start[length++] = u',';
    if (at)
        out.Commit(length);
    else
        out.WritePiece(QStringView(local, length));
    WriteTextLine(out, EncodeLineText(m_faceName));
}

bool EFont::FromString(const QString& line, int form)
{
    const QString comma = QStringLiteral(",");
    const int fieldsBeforeFace = form == kForm30 ? 4 : 5;
    if (line.count(QLatin1Char(',')) < fieldsBeforeFace)
        return false;
    QString rest = line;
    const int size = String2Int(GetToken(rest, comma));
    const bool bold = String2Bool(GetToken(rest, comma));
    const bool italic = String2Bool(GetToken(rest, comma));
    const bool underline = String2Bool(GetToken(rest, comma));
    // Only the low 24 bits of a colour are kept.
    const ColorRef color = form == kForm30 ? 0 : String2Color(GetToken(rest, comma)) & 0xFFFFFF;
    const QString face = DecodeLineText(rest);
    // The fields are still in locals here, so a refused line has touched no member.
    if (size <= 0 || face.isEmpty())
        return false;
    m_faceName = face;
    m_size = std::min(size, kMaxSize);
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    m_color = color;
    return true;
}

EFont EFont::String2Efont(const QString& line, int form)
{
    EFont font;
    // The result can be ignored: a refused line leaves the defaults in place.
    font.FromString(line, form);
    return font;
}

Font EFont::GetLogFont() const
{
    // Size 100 gives 25400 / 720, rounded to 35, so the height is -35; size 1 rounds to 0 and is
    // raised to 1, giving -1.
    Font font;
    // Never 0, which would mean the device's default size.
    font.height = -std::max(1, MulDiv(m_size, 254, 720));
    font.weight = m_bold ? 700 : 400;
    font.italic = m_italic;
    font.underline = m_underline;
    font.faceName = m_faceName;
    return font;
}
