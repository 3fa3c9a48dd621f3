#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Mapping;

// Measures the boxes of texts as the text layout measures them on the display (the text mapping at
// 96 dpi, tabs expanded, no mnemonics), one device pixel a document unit. Opening a drawing and every
// undo measure every label and free text, so laying each distinct text out would dominate them; a
// text is summed from the advances of its characters instead, kept per font. That sum is the layout's
// width only while no two neighbours interact (ligatures, joining scripts, marks): every pair met is
// checked once against the layout of the two, and a text with a pair that differs, or with characters
// outside the simple scripts, is laid out in full (its answer kept for a bounded number of texts).
// Everything kept is bounded. Used from the GUI thread only.
class TextMeasure {
public:
    // The layout flags the boxes are measured with.
    static constexpr uint32_t kFlags = TextBox::CalcRect | TextBox::NoPrefix | TextBox::ExpandTabs;
    static constexpr int32_t kDisplayDpi = 96;
    static constexpr int kMaxFonts = 32;
    static constexpr qsizetype kMaxKeptTexts = 1 << 14;
    // Longer texts are summed from the font's advances of single characters, neighbours unchecked and any
    // character taken: laying a text of megabytes out made opening its drawing take seconds, and a box
    // a few pixels off is harmless there. Painting lays out only what it shows.
    static constexpr qsizetype kMaxSummedLength = 4096;

    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The one the document's texts are measured with; it goes with the application, as it holds fonts.
    static TextMeasure& Display();
    // The size of the box the layout gives the text on the display.
    Size Extent(const QString& text, const Font& font);
    // The same from the full layout, at the anchor `at` of any mapping.
    static Size LaidOutExtent(const QString& text, const Rect& at, const Font& font, const Mapping& mapping,
                              int32_t dpiY);
    // Whether Extent sums the text from the font's advances rather than laying it out.
    bool SumsAdvances(const QString& text, const Font& font);

    int KeptFontCount() const { return int(m_fonts.size()); }
    qsizetype KeptTextCount() const { return m_laidOut.size(); }

private:
    class FontAdvances;
    struct TextKey {
        QString text;
        Font font;
        bool operator==(const TextKey&) const = default;
        friend size_t qHash(const TextKey& key, size_t seed)
        {
            const Font& f = key.font;
            return qHashMulti(seed, key.text, f.height, f.weight, f.italic, f.underline, f.faceName, f.escapement);
        }
    };

    FontAdvances& AdvancesOf(const Font& font);

    std::vector<std::unique_ptr<FontAdvances>> m_fonts;
    FontAdvances* m_lastFont = nullptr;
    QHash<TextKey, Size> m_laidOut;
};
