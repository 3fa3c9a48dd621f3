#include "common/RecordLines.h"

#include "common/StringStorage.h"
#include "common/ValueText.h"

namespace {

// Ends the text for MultiLineStringFromTokens at its end line or at any other tag, and tells which.
class TextLines : public IStringDocRead {
public:
    explicit TextLines(IStringDocRead& in) : m_in(in) {}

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

} // namespace

QString NextLine(IStringDocRead& in)
{
    QString line;
    if (!in.ReadLine(line))
        line.clear();
    return line;
}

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
