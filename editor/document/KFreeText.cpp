/*
 * Reads, writes and changes a placed text that carries its own font. FromTokens takes the lines in
 * the order WriteToString puts them out after the tag: the text, x, y, turns, kind and font. Both
 * sides must change together, because the lines have no names and are told apart by position
 * alone.
 */
#include "editor/document/KFreeText.h"

#include "common/KLogger.h"
#include "common/KPivot.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/drawdoc.h"

namespace {

constexpr QLatin1String kTag("<text>");
// The font line of a record that keeps the default font.
constexpr QLatin1String kDefaultFontLine("0");

} // namespace

// The member is a copy, so the caller's font may go away afterwards; FromTokens passes the address
// of a local one.
KFreeText::KFreeText(const Rect& position, const QString& text, int textKind, Turns turns, const EFont* font)
    : CText(position, text, textKind, turns, font, 0)
{
    if (font)
        m_font = *font;
    else
        NV_LOG_ERROR();
}

KFreeText* KFreeText::FromTokens(IStringDocRead& reader, bool is40, const CDrawDoc* pDoc)
{
    // Read strictly: a record tag where a value belongs means the record lost lines, and reading on
    // would swallow the records behind it.
    QString text;
    if (!ReadMultiLineText(reader, text)) {
        NV_LOG_ERROR();
        return nullptr;
    }
    // In order: anchor x, anchor y, turns, kind.
    int values[4] = {};
    for (int& value : values) {
        QString line;
        if (!ReadValueLine(reader, line)) {
            NV_LOG_ERROR();
            return nullptr;
        }
        value = String2Int(line);
    }
    // A box without extent at the anchor: x 300 and y 200 give left and right 300, top and bottom
    // 200. Together with the centre alignment set below, the anchor is the middle of the text.
    const Rect centre = ClampedBox(Rect(values[0], values[1], values[0], values[1]));
    const int turns = NormalizeTurns(values[2]);
    int kind = values[3];
    if (kind != kTextKindLettering && kind != kTextKindText) {
        // Kept as a text: a label kind would hide it with the labels and lose it at the next save.
        NV_LOG(KLogger::kWarning, Int2String(kind));
        kind = kTextKindText;
    }

    EFont font;
    if (is40) {
        QString line;
        if (!ReadValueLine(reader, line)) {
            NV_LOG_ERROR();
            return nullptr;
        }
        // The line "0" leaves the default font in place. Any other line has to parse, or the whole
        // text is given up and null returned.
        if (line != kDefaultFontLine && !font.FromString(line, EFont::kFormCurrent)) {
            NV_LOG(KLogger::kWarning, QStringLiteral("no font: ") + line.left(60));
            return nullptr;
        }
    } else {
        // Uses the kind after its correction above, so an unknown kind takes the document's font
        // for texts.
        if (pDoc)
            font = pDoc->GetEfont(kind);
        else
            NV_LOG_ERROR();
        // Older records hold doubled line ends: "a\n\nb" becomes "a\nb", and four in a row become
        // two.
        text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    }

    auto* freeText = new KFreeText(centre, text, kind, turns, &font);
    freeText->SetAlignment(kAlignCentre);
    return freeText;
}

bool KFreeText::WriteToString(IStringDocWrite& writer)
{
    const int kind = GetTextKind();
    // Writing nothing still counts as success, so a label kind does not look like a failed save.
    if (IsLabelKind(kind))
        return true;
    const Point anchor = GetAnchor();
    WriteTextLine(writer, kTag);
    WriteMultiLineString(writer, m_text);
    WriteIntLine(writer, anchor.x);
    WriteIntLine(writer, anchor.y);
    WriteIntLine(writer, GetTurns());
    WriteIntLine(writer, kind);
    m_font.WriteLine(writer);
    return true;
}

bool KFreeText::SetFontColor(ColorRef color)
{
    m_font.m_color = color;
    return true;
}

// False means the font was left as it was.
bool KFreeText::SetFontSize(int size)
{
    if (size <= 0)
        return false;
    m_font.m_size = size;
    return true;
}

bool KFreeText::SetFontBold(bool bold)
{
    m_font.m_bold = bold;
    return true;
}

bool KFreeText::SetFontItalic(bool italic)
{
    m_font.m_italic = italic;
    return true;
}

bool KFreeText::SetFontUnderline(bool underline)
{
    m_font.m_underline = underline;
    return true;
}

bool KFreeText::SetFontFaceName(const QString& faceName)
{
    if (faceName.isEmpty())
        return false;
    m_font.m_faceName = faceName;
    return true;
}

// Points at the member itself, so it is valid only while this text lives. Changes made through it
// bypass the checks on size and face name above.
EFont* KFreeText::GetFont()
{
    return &m_font;
}

bool KFreeText::CanRotate() const
{
    return true;
}
