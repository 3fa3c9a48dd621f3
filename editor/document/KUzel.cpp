/*
 * Collects the distinct outlet entries of one net in a single text, with a list of end positions
 * and a hash set that refers to entries by index. Text, ends and set must grow together, because
 * EntryAt finds an entry from the ends alone.
 */
#include "editor/document/KUzel.h"

#include "common/KLogger.h"
#include "common/ValueText.h"
#include "editor/document/CElem.h"
#include "editor/document/CText.h"

void KUzel::AddPin(CElem* symbol, int outletIndex)
{
    if (!symbol) {
        NV_LOG_ERROR();
        return;
    }
    const CText* label = symbol->GetTypeLabel();
    AddEntry(label ? QStringView(label->GetText()) : QStringView(), outletIndex);
}

void KUzel::AddEntry(QStringView typeLabel, int outletIndex)
{
    const qsizetype start = m_text.size();
    char16_t digits[21];
    // Widened before adding 1, so the largest int does not overflow.
    const int digitCount = FormatDecimal(digits, qint64(outletIndex) + 1);
    m_text.append(typeLabel);
    m_text.append(QLatin1Char(' '));
    m_text.append(QStringView(digits, digitCount));
    const QStringView entry = QStringView(m_text).mid(start);
    // The entry is written to the text first so it can be compared in place; if it is already
    // held, the text is cut back. After "R1 1 " an added "R2 2" starts at 5 and ends at 9.
    if (m_held.FindOrAdd(entry, uint32_t(m_ends.size()), [this](uint32_t held) { return EntryAt(held); }) >= 0) {
        m_text.truncate(start);
        return;
    }
    m_ends.push_back(m_text.size());
    m_text.append(QLatin1Char(' '));
}

QStringView KUzel::EntryAt(size_t entry) const
{
    // Each entry begins after the blank that follows the one before.
    const qsizetype begin = entry == 0 ? 0 : m_ends[entry - 1] + 1;
    return QStringView(m_text).mid(begin, m_ends[entry] - begin);
}

QString KUzel::GetText() const
{
    return m_text + QLatin1Char(' ');
}

QStringList KUzel::GetEntries() const
{
    QStringList entries;
    entries.reserve(qsizetype(m_ends.size()));
    for (size_t i = 0; i < m_ends.size(); ++i)
        entries.append(EntryAt(i).toString());
    return entries;
}
