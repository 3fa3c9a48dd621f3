/*
 * Finds the numbers that type labels carry after a prefix, either for one label or gathered in
 * advance for many. Add does the work up front by filing a label under each prefix it could be
 * counted for, so a later question is one hash lookup.
 */
#include "editor/document/LabelIndex.h"

#include "common/ValueText.h"
#include "editor/document/CText.h"
#include "editor/document/Soucastky.h"
#include "editor/document/drawobj.h"

#include <algorithm>

namespace {

// Only the ASCII digits count; QChar::isDigit would accept those of other scripts too.
bool IsDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype TrailingDigitsStart(const QString& text)
{
    qsizetype start = text.size();
    while (start > 0 && IsDecimalDigit(text.at(start - 1)))
        --start;
    return start;
}

} // namespace

std::optional<int> LabelNumberAfterPrefix(const QString& label, const QString& prefix)
{
    if (!label.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    const QStringView digits = QStringView(label).mid(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), IsDecimalDigit))
        return std::nullopt;
    return digits.isEmpty() ? 0 : String2Int(digits);
}

LabelIndex::LabelIndex(const CSoucastky& objects)
{
    for (CDrawObj* object : objects) {
        if (object->m_kind != kKindSymbol)
            continue;
        if (const CText* label = object->GetTypeLabel())
            Add(label->GetText());
    }
}

bool LabelIndex::Covers(const QString& prefix)
{
    // The same limit bounds the cuts in Add, so the two must change together.
    return prefix.size() - TrailingDigitsStart(prefix) <= kMaxPrefixDigits;
}

void LabelIndex::Add(const QString& typeLabelText)
{
    m_used.insert(typeLabelText);
    const qsizetype digitsStart = TrailingDigitsStart(typeLabelText);
    const qsizetype lastCut = std::min(typeLabelText.size(), digitsStart + kMaxPrefixDigits);
    // "Q21" is filed as 21 under "Q", 1 under "Q2" and 0 under "Q21".
    for (qsizetype cut = digitsStart; cut <= lastCut; ++cut) {
        const QStringView digits = QStringView(typeLabelText).mid(cut);
        const int number = digits.isEmpty() ? 0 : String2Int(digits);
        // A prefix not met before starts at 0, so the maximum holds from the first label on.
        int& highest = m_highest[typeLabelText.left(cut)];
        highest = std::max(highest, number);
    }
}
