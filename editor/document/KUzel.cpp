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
    const QString number = Int2String(outletIndex + 1);
    QString entry;
    entry.reserve((label ? label->GetText().size() : 0) + 1 + number.size());
    if (label)
        entry += label->GetText();
    entry += QLatin1Char(' ');
    entry += number;
    const qsizetype held = m_held.size();
    m_held.insert(entry);
    if (m_held.size() != held)
        m_entries.append(entry);
}

QString KUzel::GetText() const
{
    QString text;
    for (const QString& entry : m_entries)
        text += entry + QLatin1Char(' ');
    return text + QLatin1Char(' ');
}
