#pragma once

#include "common/EFont.h"

#include <QString>

#include <array>

class IStringDocRead;

// The five fonts of a drawing by index: 0 letterings, 1 texts, 2 type labels, 3 value labels, 4 title
// block.
class KFontCollection {
public:
    static constexpr int kCount = 5;

    // The built-in fonts.
    KFontCollection();

    // The fonts of new drawings: those last stored by SaveFonts, else the built-in ones (a stored font
    // that does not read is replaced by its built-in one).
    void Init();
    // Stores the fonts as the ones of new drawings.
    void SaveFonts() const;

    // An index outside 0..4 is a programming error; the default EFont is given then.
    EFont GetEfont(int kind) const;
    void SetEfont(int kind, const EFont& font);

    // Five lines, each ended by "\n": EFont::ToString of each font in index order.
    QString ToString() const;
    // Reads five font lines, of the version 3.0 form when is40 is false. Stops, with false, at the end of
    // the text or at a line beginning with "<" (consumed); a line that is no font keeps its font and
    // gives false after all five are read. Fonts not read stay as they were.
    bool FromTokens(IStringDocRead& in, bool is40);

    // The device font of a kind for a text turned by turns (0..7, 45 degrees each, counter-clockwise;
    // taken modulo 8): GetLogFont with the escapement 0, 450, 900, 1350, 1800, -1350, -900 or -450.
    // An index outside 0..4 is a programming error; the default EFont's device font is given then.
    const Font& GetFont(int kind, int turns) const;
    // Makes the device fonts of every kind and turn. Every change of the fonts through this class also
    // remakes those of the kinds it changed, so GetFont never gives a stale font.
    void SetupFonts();

    static EFont GetBuiltInFont(int kind);
    // The program-wide collection (the symbol editor's).
    static KFontCollection& GetFontCollection();

private:
    static constexpr int kTurns = 8;

    void SetupFonts(int kind);

    std::array<EFont, kCount> m_fonts;
    std::array<std::array<Font, kTurns>, kCount> m_deviceFonts;
};
