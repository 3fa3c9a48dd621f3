/*
 * Writes and reads the lines of a record: numbers, flags, rectangles as four numbers, and texts.
 * The number writers format straight into the room the output reserves, or into a local buffer
 * when it gives none. A line starting with '<' is a tag, so a value reader that meets one marks
 * the source as damaged and reports failure or 0.
 */
#include "common/RecordLines.h"

#include "common/StringStorage.h"
#include "common/ValueText.h"

namespace {

// Ends the text for MultiLineStringFromTokens at its end line or at any other tag, and tells which.
class TextLines : public IStringDocRead {
public:
    explicit TextLines(IStringDocRead& in) : m_in(in) {}

    // The end line itself is still handed on, while any other tag is held back and ends the text.
    // Once stopped, it reads nothing more from the source, so the lines after the text stay there
    // for the next reader.
    bool ReadLine(QString& line) override
    {
        if (m_stopped || !m_in.ReadLine(line)) {
            m_stopped = true;
            return false;
        }
        if (line.startsWith(QLatin1Char('<'))) {
            m_stopped = true;
            m_ended = line == kTextEndLine;
            if (!m_ended)
                return false;
        }
        return true;
    }

    bool Ended() const { return m_ended; }

private:
    IStringDocRead& m_in;
    bool m_stopped = false;
    bool m_ended = false;
};

// A line of four numbers with their commas and its end.
constexpr int kLineRoom = 4 * 21 + 4;

} // namespace

void WriteIntLine(IStringDocWrite& out, qint64 value)
{
    char16_t line[kLineRoom];
    char16_t* at = out.Reserve(kLineRoom);
    int length = FormatDecimal(at ? at : line, value);
    (at ? at : line)[length++] = u'\n';
    if (at)
        out.Commit(length);
    else
        out.WritePiece(QStringView(line, length));
}

void WriteBoolLine(IStringDocWrite& out, bool value)
{
    out.WritePiece(value ? u"1\n" : u"0\n");
}

void WriteQuadLine(IStringDocWrite& out, const Rect& rect)
{
    // A 64-bit number takes at most 20 characters with its sign, so four of them, three commas and
    // the line end need 84 of the 88 places.
    char16_t line[kLineRoom];
    char16_t* at = out.Reserve(kLineRoom);
    char16_t* const start = at ? at : line;
    int length = FormatDecimal(start, rect.left);
    start[length++] = u',';
    length += FormatDecimal(start + length, rect.top);
    start[length++] = u',';
    length += FormatDecimal(start + length, rect.right);
    start[length++] = u',';
    length += FormatDecimal(start + length, rect.bottom);
    start[length++] = u'\n';
    if (at)
        out.Commit(length);
    else
        out.WritePiece(QStringView(line, length));
}

void WriteTextLine(IStringDocWrite& out, QStringView text)
{
    out.WritePiece(text);
    out.WritePiece(u"\n");
}

void WriteTextLine(IStringDocWrite& out, QLatin1String text)
{
    char16_t* at = out.Reserve(text.size() + 1);
    if (!at) {
        out.Write(text + QLatin1Char('\n'));
        return;
    }
    // Going through uchar keeps codes above 127 right: where char is signed, 0xE9 would otherwise
    // widen to 0xFFE9.
    for (qsizetype i = 0; i < text.size(); ++i)
        at[i] = char16_t(uchar(text[i].toLatin1()));
    at[text.size()] = u'\n';
    out.Commit(text.size() + 1);
}

QString NextLine(IStringDocRead& in)
{
    QString line;
    if (!in.ReadLine(line))
        line.clear();
    return line;
}

// The refused tag is already consumed and stays in the line, so the caller can still look at it.
bool ReadValueLine(IStringDocRead& in, QString& line)
{
    if (in.ReadLine(line) && !line.startsWith(QLatin1Char('<')))
        return true;
    MarkRecordDamaged(in);
    return false;
}

int ReadIntLine(IStringDocRead& in)
{
    QString line;
    return ReadValueLine(in, line) ? String2Int(line) : 0;
}

bool ReadMultiLineText(IStringDocRead& in, QString& text)
{
    TextLines lines(in);
    text = MultiLineStringFromTokens(lines);
    if (!lines.Ended())
        MarkRecordDamaged(in);
    return lines.Ended();
}

// The end is remembered, so later calls fail without asking the source again; failed reads do not
// raise the line number.
bool RecordSource::ReadLine(QString& line)
{
    if (m_atEnd || !m_in.ReadLine(line)) {
        m_atEnd = true;
        m_damaged = true;
        line.clear();
        return false;
    }
    ++m_lineNumber;
    return true;
}

void MarkRecordDamaged(IStringDocRead& in)
{
    if (auto* source = dynamic_cast<RecordSource*>(&in))
        source->MarkDamaged();
}
