/*
 * Turns the title-block summary into text, one line per field, and back; both directions walk the
 * same field list, so their order cannot drift apart.
 */
#include "common/KSummInfo.h"

#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <array>

namespace {

template <typename Summary>
auto Fields(Summary& s)
{
    // The order here is the stored line order; moving an entry makes texts already written load
    // into the wrong fields.
    return std::array{&s.m_author, &s.m_keywords, &s.m_description, &s.m_title, &s.m_subject,
                      &s.m_model,  &s.m_revision, &s.m_index,       &s.m_date,  &s.m_sheet};
}

} // namespace

QString KSummInfo::ToString() const
{
    QString text;
    for (const QString* value : Fields(*this))
        text += EncodeLineText(*value) + QLatin1Char('\n');
    return text;
}

bool KSummInfo::FromTokens(IStringDocRead& in)
{
    bool complete = true;
    QString line;
    for (QString* value : Fields(*this)) {
        if (complete && (!in.ReadLine(line) || line.startsWith(QLatin1Char('<'))))
            complete = false;
        *value = complete ? DecodeLineText(line) : QString();
    }
    return complete;
}
