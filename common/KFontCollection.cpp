/*
 * Holds the fonts of a drawing in two forms: the EFont values that are edited and stored, and
 * device fonts derived from them for each of eight directions. Methods that change m_fonts finish
 * with SetupFonts, so GetFont can return a reference from the table without building anything.
 * Stored settings enter only through Init; the constructor uses the built-in fonts alone.
 */
#include "common/KFontCollection.h"

#include "common/AdvancedAssert.h"
#include "common/StringStorage.h"
#include "platform/framework/SettingsStore.h"

#include <QSettings>

namespace {

// Beside the symbol editor's "font" of new text elements.
constexpr QLatin1String kSettingsKeyPrefix("default settings/DocFont");

QString SettingsKey(int kind)
{
    return kSettingsKeyPrefix + QString::number(kind);
}

} // namespace

KFontCollection::KFontCollection()
{
    for (int kind = 0; kind < kCount; ++kind)
        m_fonts[kind] = GetBuiltInFont(kind);
    SetupFonts();
}

EFont KFontCollection::GetBuiltInFont(int kind)
{
    static constexpr int kSizes[kCount] = {100, 100, 80, 80, 100};
    EFont font;
    // Any other kind leaves the font with EFont's own default size.
    if (kind >= 0 && kind < kCount)
        font.m_size = kSizes[kind];
    return font;
}

void KFontCollection::Init()
{
    const QSettings settings = SettingsStore();
    for (int kind = 0; kind < kCount; ++kind) {
        // Starting from the built-in font gives a missing or unreadable setting its fallback, as
        // the result of FromString is not checked.
        EFont font = GetBuiltInFont(kind);
        font.FromString(settings.value(SettingsKey(kind)).toString(), EFont::kFormCurrent);
        m_fonts[kind] = font;
    }
    SetupFonts();
}

void KFontCollection::SaveFonts() const
{
    QSettings settings = SettingsStore();
    for (int kind = 0; kind < kCount; ++kind)
        settings.setValue(SettingsKey(kind), m_fonts[kind].ToString());
}

EFont KFontCollection::GetEfont(int kind) const
{
    NV_ASSERT(kind >= 0 && kind < kCount, return EFont());
    return m_fonts[kind];
}

void KFontCollection::SetEfont(int kind, const EFont& font)
{
    NV_ASSERT(kind >= 0 && kind < kCount, return);
    m_fonts[kind] = font;
    SetupFonts(kind);
}

QString KFontCollection::ToString() const
{
    QString text;
    for (const EFont& font : m_fonts)
        text += font.ToString() + QLatin1Char('\n');
    return text;
}

bool KFontCollection::FromTokens(IStringDocRead& in, bool is40)
{
    const int form = is40 ? EFont::kFormCurrent : EFont::kForm30;
    bool complete = true;
    QString line;
    for (EFont& font : m_fonts) {
        if (!in.ReadLine(line) || line.startsWith(QLatin1Char('<'))) {
            complete = false;
            break;
        }
        // A damaged line keeps its font; the lines after it are still fonts.
        if (!font.FromString(line, form))
            complete = false;
    }
    // Needed after an early stop as well, because fonts before that line may already have changed.
    SetupFonts();
    return complete;
}

const Font& KFontCollection::GetFont(int kind, int turns) const
{
    // Static, so that the reference returned for a bad kind stays valid after the call.
    static const Font kDefault = EFont().GetLogFont();
    NV_ASSERT(kind >= 0 && kind < kCount, return kDefault);
    // In C++ the remainder of a negative number is not positive; adding kTurns before the second
    // modulo turns -1 into 7, while 9 becomes 1.
    return m_deviceFonts[kind][((turns % kTurns) + kTurns) % kTurns];
}

void KFontCollection::SetupFonts()
{
    for (int kind = 0; kind < kCount; ++kind)
        SetupFonts(kind);
}

void KFontCollection::SetupFonts(int kind)
{
    for (int turns = 0; turns < kTurns; ++turns) {
        Font font = m_fonts[kind].GetLogFont();
        // Tenths of a degree, kept within -1350..1800: 4 gives 1800, and 5 gives (5 - 8) * 450 =
        // -1350.
        font.escapement = (turns <= 4 ? turns : turns - kTurns) * 450;
        m_deviceFonts[kind][turns] = font;
    }
}

KFontCollection& KFontCollection::GetFontCollection()
{
    static KFontCollection collection;
    return collection;
}
