#pragma once

#include <QStringList>

// The names of the installed font families, gathered once per process on first use and kept until it
// ends: fonts installed later show after a restart. Both the font toolbar and the document fonts page
// list them.
class KFontsCache {
public:
    static const QStringList& GetFontNames();
    // The list made from family names as the system reports them: names of vertical variants (beginning
    // with "@") left out, every other name once (letter case counts), in the order reported.
    static QStringList FromFamilies(const QStringList& families);
};

inline const QStringList& GetFontNames() { return KFontsCache::GetFontNames(); }
