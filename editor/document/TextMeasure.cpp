#include "editor/document/TextMeasure.h"

#include "platform/gdi/Mapping.h"
#include "platform/gdi/TextLayout.h"

#include <QChar>
#include <QCoreApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Texts longer than this are laid out without keeping the answer.
constexpr qsizetype kMaxKeptLength = 256;
// Advances are in 1/64 pixel, the layout's own unit; a line of a text stays far inside its int32 sums.
constexpr int64_t kMaxPieceUnits = int64_t(1) << 30;
constexpr int32_t kMaxCharUnits = 1 << 22;

// Characters whose advance the layout adds up alone: printable Latin-1 (the soft hyphen is drawn or
// not by its place) and, beyond it, the left-to-right simple scripts without marks and format
// characters. Everything else goes to the full layout.
bool MaySum(char16_t c)
{
    if (c < 0x100)
        return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xAD);
    const QChar ch(c);
    if (ch.isSurrogate())
        return false;
    switch (ch.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    switch (ch.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        break;
    default:
        return false;
    }
    switch (ch.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        return true;
    default:
        return false;
    }
}

} // namespace

// The advances of one font on the display, the pairs found to add up, and its line metrics.
class TextMeasure::FontAdvances {
public:
    explicit FontAdvances(const Font& font)
        : m_font(font), m_metrics(DeviceFont(font, Mapping(), kDisplayDpi))
    {
        // As the layout derives them: its line height and its tab stops.
        m_lineHeight = int32_t(std::round(m_metrics.ascent()) + std::round(m_metrics.descent()));
        m_tabWidth = 8 * m_metrics.averageCharWidth();
        if (m_tabWidth <= 0)
            m_tabWidth = 8;
        m_latin1.fill(kUnknown);
    }

    const Font& GetFont() const { return m_font; }

    // The layout's size of the text, or nothing where a sum would not be it. Lines end at CR LF, CR and
    // LF; tabs stop at multiples of the tab width from the line's start, as the layout places them.
    std::optional<Size> Sum(QStringView text)
    {
        char16_t previous = 0;
        int32_t previousUnits = kUnknown;
        const auto lineBreak = [&previousUnits] { previousUnits = kUnknown; };
        return SumLines(text, kMaxPieceUnits, lineBreak, [&](char16_t c) -> int64_t {
            const int32_t units = Units(c);
            if (units < 0 || (previousUnits >= 0 && !PairAdds(previous, previousUnits, c, units)))
                return -1;
            previous = c;
            previousUnits = units;
            return units;
        });
    }

    // The same sum without the checks: every character by its own advance, linear in the text.
    Size RoughSum(QStringView text)
    {
        const auto add = [this](char16_t c) -> int64_t { return RoughUnits(c); };
        return *SumLines(text, std::numeric_limits<int64_t>::max(), [] {}, add);
    }

private:
    static constexpr int32_t kUnknown = -1;
    static constexpr int32_t kUnusable = -2;
    static constexpr qsizetype kMaxOtherChars = 1024;
    static constexpr qsizetype kMaxOtherPairs = 4096;

    // The layout's advance of the characters together, or kUnusable where it is not whole 1/64 pixels.
    int32_t LaidOutUnits(const QString& text) const
    {
        const double units = m_metrics.horizontalAdvance(text) * 64;
        if (!(units >= 0 && units <= kMaxCharUnits) || units != std::round(units))
            return kUnusable;
        return int32_t(units);
    }

    int32_t Units(char16_t c)
    {
        if (c < 0x100) {
            int32_t& kept = m_latin1[c];
            if (kept == kUnknown)
                kept = MaySum(c) ? LaidOutUnits(QString(QChar(c))) : kUnusable;
            return kept;
        }
        if (const auto found = m_others.constFind(c); found != m_others.constEnd())
            return found.value();
        if (m_others.size() >= kMaxOtherChars)
            return kUnusable;
        const int32_t units = MaySum(c) ? LaidOutUnits(QString(QChar(c))) : kUnusable;
        m_others.insert(c, units);
        return units;
    }

    // Walks the lines and tabs of the text and adds up the other characters' units as `add` gives them
    // (`lineBreak` is told of every line end and tab); nothing where `add` gives a negative value or a
    // piece between breaks grows beyond maxPiece.
    template <typename Break, typename Add>
    std::optional<Size> SumLines(QStringView text, int64_t maxPiece, Break&& lineBreak, Add&& add)
    {
        double widest = 0;
        int64_t lines = 1;
        double x = 0;
        int64_t piece = 0;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i <= n; ++i) {
            const char16_t c = i < n ? text[i].unicode() : u'\n';
            if (c == u'\t' || c == u'\r' || c == u'\n') {
                x += double(piece) / 64;
                piece = 0;
                lineBreak();
                if (c == u'\t') {
                    x = (std::floor(x / m_tabWidth) + 1) * m_tabWidth;
                    continue;
                }
                widest = std::max(widest, x);
                x = 0;
                if (i < n) {
                    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                        ++i;
                    ++lines;
                }
                continue;
            }
            const int64_t units = add(c);
            if (units < 0)
                return std::nullopt;
            piece += units;
            if (piece > maxPiece)
                return std::nullopt;
        }
        constexpr double kLimit = std::numeric_limits<int32_t>::max();
        return Size(int32_t(std::min(std::ceil(widest), kLimit)),
                    int32_t(std::min(double(m_lineHeight) * double(lines), kLimit)));
    }

    int32_t RoughUnits(char16_t c)
    {
        const int32_t units = c < 0x100 ? Units(c) : kUnusable;
        if (units >= 0)
            return units;
        if (const auto found = m_rough.constFind(c); found != m_rough.constEnd())
            return found.value();
        const double advance = m_rough.size() < kMaxOtherChars ? m_metrics.horizontalAdvance(QString(QChar(c)))
                                                               : m_metrics.averageCharWidth();
        const auto rough = int32_t(std::clamp(std::round(advance * 64), 0.0, double(kMaxCharUnits)));
        if (m_rough.size() < kMaxOtherChars)
            m_rough.insert(c, rough);
        return rough;
    }

    bool LaidOutPairAdds(char16_t a, int32_t aUnits, char16_t b, int32_t bUnits) const
    {
        const QChar pair[2] = {QChar(a), QChar(b)};
        return LaidOutUnits(QString(pair, 2)) == aUnits + bUnits;
    }

    bool PairAdds(char16_t a, int32_t aUnits, char16_t b, int32_t bUnits)
    {
        if (a < 0x100 && b < 0x100) {
            const size_t index = size_t(a) << 8 | b;
            if (!m_latin1PairKnown[index]) {
                m_latin1PairAdds[index] = LaidOutPairAdds(a, aUnits, b, bUnits);
                m_latin1PairKnown[index] = true;
            }
            return m_latin1PairAdds[index];
        }
        const uint32_t key = uint32_t(a) << 16 | b;
        if (const auto found = m_otherPairs.constFind(key); found != m_otherPairs.constEnd())
            return found.value();
        if (m_otherPairs.size() >= kMaxOtherPairs)
            return false;
        const bool adds = LaidOutPairAdds(a, aUnits, b, bUnits);
        m_otherPairs.insert(key, adds);
        return adds;
    }

    Font m_font;
    QFontMetricsF m_metrics;
    int32_t m_lineHeight = 0;
    double m_tabWidth = 0;
    std::array<int32_t, 256> m_latin1;
    std::bitset<65536> m_latin1PairKnown;
    std::bitset<65536> m_latin1PairAdds;
    QHash<char16_t, int32_t> m_others;
    QHash<char16_t, int32_t> m_rough;
    QHash<uint32_t, bool> m_otherPairs;
};

TextMeasure::TextMeasure() = default;

TextMeasure::~TextMeasure() = default;

TextMeasure& TextMeasure::Display()
{
    // It holds fonts, which must be gone before the application is.
    static std::unique_ptr<TextMeasure> measure;
    if (!measure) {
        measure = std::make_unique<TextMeasure>();
        qAddPostRoutine([] { measure.reset(); });
    }
    return *measure;
}

Size TextMeasure::Extent(const QString& text, const Font& font)
{
    if (text.size() > kMaxSummedLength)
        return AdvancesOf(font).RoughSum(text);
    if (const std::optional<Size> sum = AdvancesOf(font).Sum(text))
        return *sum;
    if (text.size() > kMaxKeptLength)
        return LaidOutExtent(text, Rect(), font, Mapping(), kDisplayDpi);
    TextKey key{text, font};
    if (const auto found = m_laidOut.constFind(key); found != m_laidOut.constEnd())
        return found.value();
    if (m_laidOut.size() >= kMaxKeptTexts)
        m_laidOut.clear();
    const Size extent = LaidOutExtent(text, Rect(), font, Mapping(), kDisplayDpi);
    m_laidOut.insert(std::move(key), extent);
    return extent;
}

Size TextMeasure::LaidOutExtent(const QString& text, const Rect& at, const Font& font, const Mapping& mapping,
                                int32_t dpiY)
{
    const Rect needed = LayoutTextBox(text, at, kFlags, font, mapping, dpiY).neededBox;
    return {needed.Width(), needed.Height()};
}

bool TextMeasure::SumsAdvances(const QString& text, const Font& font)
{
    return text.size() <= kMaxSummedLength && AdvancesOf(font).Sum(text).has_value();
}

TextMeasure::FontAdvances& TextMeasure::AdvancesOf(const Font& font)
{
    if (m_lastFont && m_lastFont->GetFont() == font)
        return *m_lastFont;
    auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                              [&font](const std::unique_ptr<FontAdvances>& f) { return f->GetFont() == font; });
    if (found == m_fonts.end()) {
        // The least recently used font makes room.
        if (int(m_fonts.size()) >= kMaxFonts)
            m_fonts.pop_back();
        m_fonts.push_back(std::make_unique<FontAdvances>(font));
        found = m_fonts.end() - 1;
    }
    std::rotate(m_fonts.begin(), found, found + 1);
    m_lastFont = m_fonts.front().get();
    return *m_lastFont;
}
