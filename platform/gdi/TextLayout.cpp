/*
 * Lays out text in device pixels: a logical font becomes a QFont sized through the mapping, and
 * texts or whole boxes are then measured and placed in a frame turned along the baseline.
 * LayoutTextBox strips mnemonic markers, breaks paragraphs into lines, measures them through
 * LineMeasure and aligns each one. Device fonts, advances and glyph runs are kept in one store
 * that Caches() hands out on the application's thread only. Pointers into it are short-lived,
 * since later lookups may reorder, clear or evict entries.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/Mapping.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int kMaxPixelSize = 20000;
constexpr int kTabChars = 8;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// A paragraph without its mnemonic markers, with the positions of the characters they underline.
struct Paragraph {
    QString text;
    std::vector<qsizetype> underlined;
};

// Records where the character after a marker lands in the stripped text, so the position is taken
// before appending. "&File" gives "File" with position 0, "A&&B" gives "A&B" with none, and a lone
// marker at the end disappears.
Paragraph StripPrefixes(const QString& raw, bool noPrefix)
{
    Paragraph p;
    if (noPrefix) {
        p.text = raw;
        return p;
    }
    p.text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'&') {
            if (i + 1 >= raw.size())
                break;
            ++i;
            if (raw[i] != u'&')
                p.underlined.push_back(p.text.size());
        }
        p.text += raw[i];
    }
    return p;
}

constexpr size_t kCachedFonts = 16;
constexpr qsizetype kCachedTextsPerFont = 1 << 16;

std::atomic<bool> g_cacheAdvances{true};

struct FontAdvances {
    QFont font;
    QHash<QString, double> advances;
    QHash<QString, QList<QGlyphRun>> glyphs;
};

// What a device font is made from: the logical font's face and style and its height in device pixels
// (a cell height still to be turned into the em size, or the em size).
struct FontKey {
    QString faceName;
    int32_t weight;
    bool italic;
    bool underline;
    int32_t pixels;
    bool cellHeight;

    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.faceName, key.weight, key.italic, key.underline, key.pixels, key.cellHeight);
}

// What the application's thread keeps of its paints. A kept device font also keeps the font engine Qt
// found for it, which every measurement and every drawing with it would otherwise look up again. Other
// threads make and measure everything afresh; the application's end empties it while Qt's font caches
// still stand.
struct TextCaches {
    QHash<FontKey, QFont> deviceFonts;
    std::vector<FontAdvances> advances; // the fonts met most recently first

    void Clear()
    {
        deviceFonts.clear();
        advances.clear();
    }
};
constexpr qsizetype kCachedDeviceFonts = 256;

TextCaches& Storage()
{
    static TextCaches caches;
    return caches;
}

// Gives null when caching is off, without an application or on another thread, so each user needs
// a path without the cache. Keeping to one thread is what lets the storage do without a lock.
TextCaches* Caches()
{
    static bool registered = false;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!g_cacheAdvances.load(std::memory_order_relaxed) || !app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!registered) {
        registered = true;
        qAddPostRoutine([] { Storage().Clear(); });
    }
    return &Storage();
}

const QFont* CachedDeviceFont(const FontKey& key)
{
    TextCaches* caches = Caches();
    if (!caches)
        return nullptr;
    const auto found = caches->deviceFonts.constFind(key);
    return found == caches->deviceFonts.cend() ? nullptr : &*found;
}

void KeepDeviceFont(const FontKey& key, const QFont& font)
{
    TextCaches* caches = Caches();
    if (!caches)
        return;
    if (caches->deviceFonts.size() >= kCachedDeviceFonts)
        caches->deviceFonts.clear();
    caches->deviceFonts.insert(key, font);
}

// Finds or adds the font's entry and moves it to the front, so the back is the least recently
// used: with [A, B, C] a request for C leaves [C, A, B]. The result points to the vector's first
// slot, which a request for another font gives to that font.
FontAdvances* CachedFont(const QFont& font)
{
    TextCaches* caches = Caches();
    if (!caches)
        return nullptr;
    auto& cache = caches->advances;
    auto found = std::find_if(cache.begin(), cache.end(), [&](const FontAdvances& f) { return f.font == font; });
    if (found == cache.end()) {
        if (cache.size() >= kCachedFonts)
            cache.pop_back();
        cache.insert(cache.begin(), FontAdvances{font, {}, {}});
    } else if (found != cache.begin()) {
        std::rotate(cache.begin(), found, found + 1);
    }
    return &cache.front();
}

QHash<QString, double>* CachedAdvancesOf(const QFont& font)
{
    FontAdvances* kept = CachedFont(font);
    return kept ? &kept->advances : nullptr;
}

// Measures pieces of a line in one font. An instance holds a pointer into the cache, so no other
// font may be looked up there while the instance is in use.
class LineMeasure {
public:
    LineMeasure(const QFont& font, bool expandTabs)
        : m_metrics(font), m_advances(CachedAdvancesOf(font)), m_expandTabs(expandTabs),
          m_tabWidth(kTabChars * m_metrics.averageCharWidth())
    {
        // Runs divides by the tab width, so a font reporting no average width gets a small
        // positive one instead.
        if (m_tabWidth <= 0)
            m_tabWidth = kTabChars;
    }

    // Runs of text[from, to) from frame x `x`, split at tabs when they are expanded (tab stops count
    // from the line's start); returns the x after the last character.
    double Runs(const QString& text, qsizetype from, qsizetype to, std::vector<TextRun>* runs, double x = 0) const
    {
        qsizetype start = from;
        // Goes one step past the last character so that the piece still open at the end is flushed
        // too; the test i < to keeps that step from reading a character.
        for (qsizetype i = from; i <= to; ++i) {
            const bool tab = i < to && m_expandTabs && text[i] == u'\t';
            if (i < to && !tab)
                continue;
            const QString piece = text.mid(start, i - start);
            if (runs && !piece.isEmpty())
                runs->push_back({x, piece});
            x += Width(piece);
            // Moves to the next stop strictly to the right: with stops every 56 pixels, x = 60 and
            // x = 56 both go to 112.
            if (tab)
                x = (std::floor(x / m_tabWidth) + 1) * m_tabWidth;
            start = i + 1;
        }
        return x;
    }
    // Frame x of the left end of character `index` within text[from, ...).
    double XOf(const QString& text, qsizetype from, qsizetype index) const { return Runs(text, from, index, nullptr); }
    double Advance(const QString& text, qsizetype index) const { return Width(text.mid(index, 1)); }

private:
    double Width(const QString& piece) const
    {
        if (!m_advances)
            return m_metrics.horizontalAdvance(piece);
        const auto known = m_advances->constFind(piece);
        if (known != m_advances->cend())
            return *known;
        const double width = m_metrics.horizontalAdvance(piece);
        if (m_advances->size() >= kCachedTextsPerFont)
            m_advances->clear();
        m_advances->insert(piece, width);
        return width;
    }

    QFontMetricsF m_metrics;
    QHash<QString, double>* m_advances;
    bool m_expandTabs;
    double m_tabWidth;
};

struct LineSpan {
    qsizetype from;
    qsizetype to;
};

// Greedy word breaking: a line ends after the last word that fits; a word wider than the box stands
// alone on its line. Spaces at a break are dropped.
std::vector<LineSpan> BreakLines(const QString& text, double width, const LineMeasure& measure)
{
    std::vector<LineSpan> lines;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = pos;
        double x = 0;
        // Takes one word at a time with the spaces in front of it, measured from the x reached so
        // far. With a width of 100 and words ending at 40, 85 and 130, the line closes after the
        // second.
        while (end < n) {
            qsizetype wordEnd = end;
            while (wordEnd < n && text[wordEnd] == u' ')
                ++wordEnd;
            while (wordEnd < n && text[wordEnd] != u' ')
                ++wordEnd;
            const double next = measure.Runs(text, end, wordEnd, nullptr, x);
            // Only a word that is not the first on its line is pushed to the next one; the first
            // is taken whatever its width, which also guarantees that pos advances.
            if (next > width && end > pos)
                break;
            end = wordEnd;
            x = next;
            if (next > width)
                break;
        }
        lines.push_back({pos, end});
        pos = end;
        while (pos < n && text[pos] == u' ')
            ++pos;
    }
    // An empty paragraph still yields one empty line, so a blank line takes up its height.
    if (lines.empty())
        lines.push_back({0, 0});
    return lines;
}

} // namespace

QFont DeviceFont(const Font& font, const Mapping& mapping, int32_t dpiY)
{
    const int32_t weight = std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000);
    int32_t pixels = 0;
    bool cellHeight = false;
    if (font.height == 0) {
        // No height means 12 points: at 96 dpi that is 12 * 96 / 72 = 16 pixels.
        pixels = MulDiv(12, dpiY > 0 ? dpiY : 96, 72);
    } else {
        // The lowest 32-bit value has no positive counterpart, so std::abs must not see it.
        const int32_t height = font.height == std::numeric_limits<int32_t>::min() ? -kMaxPixelSize : font.height;
        pixels = std::min(mapping.LengthToDeviceY(std::abs(height)), kMaxPixelSize);
        cellHeight = height > 0;
    }
    // The key holds the height before the cell conversion below, so a hit skips the probe as well;
    // weights 0 and 400 have already become the same key.
    const FontKey key{font.faceName, weight, font.italic, font.underline, pixels, cellHeight};
    if (const QFont* known = CachedDeviceFont(key))
        return *known;

    QFont f;
    if (!font.faceName.isEmpty())
        f.setFamily(font.faceName);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setKerning(false);
    // The probe gives the ratio of em size to cell height. If 256 pixels give a cell of 300, a
    // requested cell of 30 becomes 30 * 256 / 300 = 25.6, rounded to 26.
    if (cellHeight) {
        QFont probe = f;
        probe.setPixelSize(256);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        if (cell > 0)
            pixels = int32_t(std::lround(pixels * 256.0 / cell));
    }
    f.setPixelSize(std::clamp(pixels, 1, kMaxPixelSize));
    KeepDeviceFont(key, f);
    return f;
}

// Maps a unit step along x with and without the world transform and subtracts the two angles, so a
// mirroring that the page mapping causes by itself cancels out: 180 degrees in both gives 0.
// Device y grows downwards, hence the negated y.
double WorldTurnDeg(const Mapping& mapping)
{
    if (!mapping.HasWorldTransform())
        return 0;
    Mapping plain = mapping;
    plain.SetWorldTransform(QTransform());
    const QPointF world = mapping.ToDeviceF(QPointF(1, 0)) - mapping.ToDeviceF(QPointF(0, 0));
    const QPointF page = plain.ToDeviceF(QPointF(1, 0)) - plain.ToDeviceF(QPointF(0, 0));
    return Degrees(std::atan2(-world.y(), world.x())) - Degrees(std::atan2(-page.y(), page.x()));
}

TextPlacement PlaceText(const QString& text, const Font& font, TextAlign align, Point logical,
                        const Mapping& mapping, int32_t dpiY)
{
    TextPlacement t;
    t.font = DeviceFont(font, mapping, dpiY);
    t.angleDeg = font.escapement / 10.0 + WorldTurnDeg(mapping);
    const Point anchor = mapping.ToDevice(logical);
    t.anchor = QPointF(anchor.x, anchor.y);
    const QFontMetricsF m(t.font);
    t.width = m.horizontalAdvance(text);
    t.ascent = m.ascent();
    t.descent = m.descent();
    switch (align.horizontal) {
    case HorizontalAlign::Left: t.left = 0; break;
    case HorizontalAlign::Center: t.left = -std::round(t.width / 2); break;
    case HorizontalAlign::Right: t.left = -std::round(t.width); break;
    }
    switch (align.vertical) {
    case VerticalAlign::Top: t.baseline = std::round(t.ascent); break;
    case VerticalAlign::Baseline: t.baseline = 0; break;
    case VerticalAlign::Bottom: t.baseline = -std::round(t.descent); break;
    }
    return t;
}

double TextAdvance(const QFont& deviceFont, const QString& text)
{
    return LineMeasure(deviceFont, false).Runs(text, 0, text.size(), nullptr);
}

// Lays a text out once per font and returns the kept runs afterwards. The result points into the
// cache, so use it before another text is laid out or caching is switched off.
const QList<QGlyphRun>* LaidOutGlyphs(const QFont& deviceFont, const QString& text)
{
    if (deviceFont.underline() || deviceFont.overline() || deviceFont.strikeOut())
        return nullptr;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return nullptr;
    }
    FontAdvances* kept = CachedFont(deviceFont);
    if (!kept)
        return nullptr;
    const auto found = kept->glyphs.constFind(text);
    if (found != kept->glyphs.cend())
        return &*found;
    QTextLayout layout(text, deviceFont);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return nullptr;
    }
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    // A line's position refers to its top, so lifting it by the ascent puts the baseline at y = 0.
    line.setPosition(QPointF(0, -line.ascent()));
    layout.endLayout();
    if (kept->glyphs.size() >= kCachedTextsPerFont)
        kept->glyphs.clear();
    return &*kept->glyphs.insert(text, layout.glyphRuns());
}

void SetTextAdvanceCaching(bool on)
{
    // The flag goes first so that no later lookup refills what is cleared next. It governs device
    // fonts and glyph runs as well as advances.
    g_cacheAdvances.store(on, std::memory_order_relaxed);
    if (!on)
        Storage().Clear();
}

QSize DeviceTextExtent(const QFont& deviceFont, const QString& text)
{
    const QFontMetricsF m(deviceFont);
    // Ascent and descent are rounded apart, as LayoutTextBox does for its line height: 12.4 and
    // 3.4 give 15, where rounding their sum would give 16.
    return QSize(int(std::ceil(m.horizontalAdvance(text))), int(std::round(m.ascent()) + std::round(m.descent())));
}

TextBoxLayout LayoutTextBox(const QString& text, const Rect& box, uint32_t flags, const Font& font,
                            const Mapping& mapping, int32_t dpiY)
{
    TextBoxLayout layout;
    layout.font = DeviceFont(font, mapping, dpiY);
    layout.angleDeg = WorldTurnDeg(mapping);

    // The frame box: the device corners turned back into the frame.
    const QTransform toFrame = QTransform().rotate(layout.angleDeg);
    const Point corners[4] = {box.TopLeft(), {box.right, box.top}, box.BottomRight(), {box.left, box.bottom}};
    double left = 0, upper = 0, right = 0, lower = 0;
    // The first corner seeds the bounds so that the initial zeros never count; minima and maxima
    // keep the frame box upright even if an axis is flipped.
    for (int i = 0; i < 4; ++i) {
        const Point d = mapping.ToDevice(corners[i]);
        const QPointF f = toFrame.map(QPointF(d.x, d.y));
        const double x = std::round(f.x());
        const double y = std::round(f.y());
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        upper = i == 0 ? y : std::min(upper, y);
        lower = i == 0 ? y : std::max(lower, y);
    }
    const QRectF frame(left, upper, right - left, lower - upper);
    layout.frameBox = frame;

    const QFontMetricsF metrics(layout.font);
    layout.ascent = std::round(metrics.ascent());
    layout.descent = std::round(metrics.descent());
    const int32_t lineHeight = int32_t(layout.ascent + layout.descent);
    const bool singleLine = (flags & TextBox::SingleLine) != 0;
    const LineMeasure measure(layout.font, (flags & TextBox::ExpandTabs) != 0);

    QStringList paragraphs;
    if (!text.contains(u'\n') && !text.contains(u'\r')) {
        paragraphs << text;
    } else if (singleLine) {
        QString one = text;
        one.remove(u'\r');
        one.remove(u'\n');
        paragraphs << one;
    } else {
        QString normal = text;
        // Pairs are reduced first; otherwise each would become two breaks and add an empty line.
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normal.replace(u'\r', u'\n');
        paragraphs = normal.split(u'\n');
    }

    struct Laid {
        Paragraph para;
        LineSpan span;
        double width;
    };
    std::vector<Laid> laid;
    for (const QString& raw : paragraphs) {
        Paragraph para = StripPrefixes(raw, (flags & TextBox::NoPrefix) != 0);
        std::vector<LineSpan> spans;
        if ((flags & TextBox::WordBreak) && !singleLine)
            spans = BreakLines(para.text, frame.width(), measure);
        else
            spans.push_back({0, para.text.size()});
        for (const LineSpan& s : spans)
            laid.push_back({para, s, measure.Runs(para.text, s.from, s.to, nullptr)});
    }

    double widest = 0;
    for (const Laid& l : laid)
        widest = std::max(widest, l.width);
    layout.textWidth = int32_t(std::ceil(widest));
    layout.textHeight = lineHeight * int32_t(laid.size());

    double top = frame.top();
    // Only single lines are aligned vertically, and centring wins over Bottom. A line taller than
    // the frame starts above it: 25 in 20 gives floor(-2.5) = -3.
    if (singleLine && (flags & TextBox::VCenter))
        top = frame.top() + std::floor((frame.height() - lineHeight) / 2);
    else if (singleLine && (flags & TextBox::Bottom))
        top = frame.bottom() - lineHeight;

    for (size_t i = 0; i < laid.size(); ++i) {
        const Laid& l = laid[i];
        double x = frame.left();
        // Center wins over Right; the width is rounded up first, so 40.3 in a frame of 101 starts
        // at floor((101 - 41) / 2) = 30.
        if (flags & TextBox::Center)
            x = frame.left() + std::floor((frame.width() - std::ceil(l.width)) / 2);
        else if (flags & TextBox::Right)
            x = frame.right() - std::ceil(l.width);
        TextBoxLine line;
        line.baseline = top + double(i) * lineHeight + layout.ascent;
        // Runs are measured from 0 and shifted afterwards, which keeps tab stops relative to the
        // line's own left end whatever the alignment.
        measure.Runs(l.para.text, l.span.from, l.span.to, &line.runs);
        for (TextRun& run : line.runs)
            run.x += x;
        // Positions belong to the whole paragraph, so each line picks out its own; one on a space
        // dropped at a break shows nowhere.
        for (qsizetype u : l.para.underlined) {
            if (u < l.span.from || u >= l.span.to)
                continue;
            const double ux = x + measure.XOf(l.para.text, l.span.from, u);
            line.underlines.emplace_back(ux, ux + measure.Advance(l.para.text, u));
        }
        layout.lines.push_back(std::move(line));
    }

    const int32_t offset = int32_t(top - frame.top());
    layout.result = mapping.LengthToLogicalY(offset + layout.textHeight);
    if (flags & TextBox::CalcRect)
        layout.result = mapping.LengthToLogicalY(layout.textHeight);
    const int32_t w = mapping.LengthToLogicalX(layout.textWidth);
    const int32_t h = mapping.LengthToLogicalY(layout.textHeight);
    // Subtracts when the logical axis runs the other way: top 100 and height 16 give bottom 84 if
    // y grows upwards. The 64-bit sum can saturate instead of overflowing.
    auto moved = [](int32_t from, int32_t by, bool forward) {
        const int64_t v = forward ? int64_t(from) + by : int64_t(from) - by;
        return Saturated(v);
    };
    layout.neededBox = Rect(box.left, box.top, moved(box.left, w, mapping.XGrowsRight()),
                            moved(box.top, h, mapping.YGrowsDown()));
    return layout;
}
