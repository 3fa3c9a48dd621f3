/*
 * Filters the system's font families once, in a function-local static, so the first call needs a
 * running QGuiApplication.
 */
#include "common/KFontsCache.h"

#include <QFontDatabase>
#include <QSet>

const QStringList& KFontsCache::GetFontNames()
{
    static const QStringList names = FromFamilies(QFontDatabase::families());
    return names;
}

QStringList KFontsCache::FromFamilies(const QStringList& families)
{
    QStringList names;
    // Serves the duplicate test only; the list keeps the order.
    QSet<QString> listed;
    for (const QString& family : families) {
        if (family.startsWith(QLatin1Char('@')) || listed.contains(family))
            continue;
        listed.insert(family);
        names.append(family);
    }
    return names;
}
