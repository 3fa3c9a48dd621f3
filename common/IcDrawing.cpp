/*
 * Draws an IC symbol from its description and finds the box the drawing covers, both through one
 * shared walk. Walk computes in the coordinates of the unturned IC, sends lines, circles and
 * curves through the pivot and hands them to a sink. One sink paints on a device context and the
 * other gathers bounds, so a shape added to the walk reaches both. Labels arrive at the sink
 * unplaced, and PlaceLabel settles their position and direction for both.
 */
#include "common/IcDrawing.h"

#include "common/KFontCollection.h"
#include "common/ValueText.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kValueLabelFont = 3;
// Turns count eighths of a circle: 2 is a quarter, 4 a half and 6 the opposite quarter.
constexpr int kQuarterTurn = 2;
constexpr int32_t kDisplayDpi = 96;
constexpr uint32_t kLabelFlags = TextBox::NoPrefix | TextBox::ExpandTabs;
// Text drawn at another scale than it was measured at may come out a little wider.
constexpr int kDrawnMargin = 4;

// Pins count from 1. A list shorter than the pin count gives an empty text, which Walk skips. The
// pin must be at least 1, since 0 would pass the comparison and index outside the list.
QString ItemAt(const std::vector<QString>& items, int pin)
{
    return size_t(pin) <= items.size() ? items[size_t(pin) - 1] : QString();
}

int Exchanged(int alignment)
{
    return alignment == KIcRenderer::kEndsAtPoint ? KIcRenderer::kBeginsAtPoint : KIcRenderer::kEndsAtPoint;
}

} // namespace

const Font& KFontCollectionIcFonts::LabelFont(bool turned) const
{
    return m_fonts.GetFont(kValueLabelFont, turned ? kQuarterTurn : 0);
}

// Measures in the upright font even for labels that will be turned; PlacedLabel::DrawnBox swaps
// width and height for those. The flags must match the ones DrawPinLabel draws with, or the box
// would not fit the text.
Size KFontCollectionIcFonts::MeasureLabel(const QString& text) const
{
    const Rect needed =
        LayoutTextBox(text, Rect(), TextBox::CalcRect | kLabelFlags, LabelFont(false), Mapping(), kDisplayDpi).neededBox;
    return {needed.Width(), needed.Height()};
}

// What the walk over the IC produces: points are already through the pivot, labels not yet.
class KIcRenderer::Sink {
public:
    virtual ~Sink() = default;
    virtual void Line(Point from, Point to) = 0;
    virtual void Circle(Point centre, int radius) = 0;
    virtual void Bezier(const std::array<Point, 4>& points) = 0;
    virtual void Label(const QString& text, Point point, int alignment, int sideKind) = 0;
};

// Relies on Draw having selected the pen and brush, and holds references, so it must not outlive
// that call.
class KIcRenderer::DcSink final : public Sink {
public:
    DcSink(const KIcRenderer& renderer, DeviceContext& dc, ColorRef color)
        : m_renderer(renderer), m_dc(dc), m_color(color)
    {
    }

    void Line(Point from, Point to) override
    {
        m_dc.MoveTo(from);
        m_dc.LineTo(to);
    }
    void Circle(Point c, int r) override { m_dc.DrawEllipse(Rect(c.x - r, c.y - r, c.x + r, c.y + r)); }
    void Bezier(const std::array<Point, 4>& points) override { m_dc.DrawBezier(points); }
    void Label(const QString& text, Point point, int alignment, int sideKind) override
    {
        m_renderer.DrawPinLabel(m_dc, text, point, alignment, m_color, sideKind);
    }

private:
    const KIcRenderer& m_renderer;
    DeviceContext& m_dc;
    ColorRef m_color;
};

// Unites the boxes of all it is given. Strokes are widened by the whole pen width, although a
// stroke centred on its line reaches half as far.
class KIcRenderer::BoundsSink final : public Sink {
public:
    explicit BoundsSink(const KIcRenderer& renderer) : m_renderer(renderer) {}

    void Line(Point from, Point to) override
    {
        Add(Rect(from.x, from.y, to.x, to.y).Normalized().Inflated(kPenWidth, kPenWidth));
    }
    void Circle(Point c, int r) override
    {
        const int reach = r + kPenWidth;
        Add(Rect(c.x - reach, c.y - reach, c.x + reach, c.y + reach));
    }
    void Bezier(const std::array<Point, 4>& points) override
    {
        // A Bezier curve stays inside the hull of its points.
        for (size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1], points[i]);
    }
    void Label(const QString& text, Point point, int alignment, int sideKind) override
    {
        // DrawPinLabel draws nothing for an empty text, so it must not stretch the bounds either.
        if (!text.isEmpty())
            Add(m_renderer.PlaceLabel(text, point, alignment, sideKind).DrawnBox());
    }

    Rect Bounds() const { return m_bounds; }

private:
    void Add(const Rect& box)
    {
        // The first box is taken as it is, so the default box does not take part in the union.
        m_bounds = m_any ? Rect::BoundsUnion(m_bounds, box) : box;
        m_any = true;
    }

    const KIcRenderer& m_renderer;
    Rect m_bounds;
    bool m_any = false;
};

// The pivot is copied, but the description and the fonts are held by reference and must outlive
// the renderer.
KIcRenderer::KIcRenderer(const KIcDescription& description, const KPivot& pivot, const IIcLabelFonts& fonts)
    : m_description(description), m_pivot(pivot), m_fonts(fonts)
{
}

void KIcRenderer::Draw(DeviceContext& dc, ColorRef color) const
{
    const DcStateSaver saved(dc);
    dc.SelectPen(Pen::Simple(PenStyle::Solid, kPenWidth, color));
    // Circles come after the labels in the walk, so a filling brush would paint over text they
    // overlap.
    dc.SelectBrush(Brush::HollowBrush());
    DcSink sink(*this, dc, color);
    Walk(sink);
}

Rect KIcRenderer::DrawnBounds() const
{
    BoundsSink sink(*this);
    Walk(sink);
    // Centred on the symbol, so that it stays right whichever way the symbol is mirrored.
    const Point c = m_pivot.GetCentre();
    const Rect b = sink.Bounds();
    // The farther edge decides for both sides: with the centre at 100 and bounds from 60 to 150,
    // the half is 50 + 4 = 54 and the box runs from 46 to 154. The 64-bit arithmetic keeps
    // differences of distant coordinates from overflowing.
    const int64_t halfX = std::max(std::abs(int64_t(b.left) - c.x), std::abs(int64_t(b.right) - c.x)) + kDrawnMargin;
    const int64_t halfY = std::max(std::abs(int64_t(b.top) - c.y), std::abs(int64_t(b.bottom) - c.y)) + kDrawnMargin;
    const auto reach = [](int64_t centre, int64_t half) { return Saturated(centre + half); };
    return Rect(reach(c.x, -halfX), reach(c.y, -halfY), reach(c.x, halfX), reach(c.y, halfY));
}

// Items beyond the pin count are ignored, and the gap is added even without labels. A half body of
// 40 by 60 whose widest side label is 25, with none at top or bottom, gives 73 by 68.
Size KIcRenderer::LabelledHalfSize() const
{
    const KIcDescription& d = m_description;
    const std::vector<QString> outer = IcListItems(d.GetOuterLabels());
    int maxX = 0;
    int maxY = 0;
    const int count = std::min(d.PinCount(), int(outer.size()));
    for (int pin = 1; pin <= count; ++pin) {
        const QString& text = outer[size_t(pin) - 1];
        if (text.isEmpty())
            continue;
        const int width = m_fonts.MeasureLabel(text).cx;
        const KIcDescription::Side side = d.SideOf(pin);
        // Labels at the bottom and top run vertically when long, so there the text's width adds to
        // the height.
        int& widest = side == KIcDescription::Side::Left || side == KIcDescription::Side::Right ? maxX : maxY;
        widest = std::max(widest, width);
    }
    const Size half = d.HalfBody();
    return {half.cx + maxX + KIcDescription::kLabelGap, half.cy + maxY + KIcDescription::kLabelGap};
}

Rect KIcRenderer::PlacedLabel::DrawnBox() const
{
    // Turned text runs upwards from its corner: corner (10, 50) with extent 30 by 8 covers x from
    // 10 to 18 and y from 20 to 50.
    if (turned)
        return Rect(corner.x, corner.y - extent.cx, corner.x + extent.cy, corner.y);
    return Rect(corner.x, corner.y, corner.x + extent.cx, corner.y + extent.cy);
}

// First the mirrors and turns settle the alignment, then the quarter turns choose between across
// and along, and last an offset leads from the placed point to the box's corner. The order
// matters, because the offset depends on both earlier results.
KIcRenderer::PlacedLabel KIcRenderer::PlaceLabel(const QString& text, Point point, int alignment, int sideKind) const
{
    const int turns = m_pivot.GetTurns();
    int align = alignment == kEndsAtPoint ? kEndsAtPoint : kBeginsAtPoint;
    // A mirror reverses just the labels that run in its direction: top-bottom those of the bottom
    // and top sides, left-right those of the left and right sides.
    if (m_pivot.GetMirrorTopBottom() && sideKind == kHorizontalSide)
        align = Exchanged(align);
    if (m_pivot.GetMirrorLeftRight() && sideKind == kVerticalSide)
        align = Exchanged(align);
    // A half turn reverses every label, which cancels an exchange already made for a mirror.
    if (turns == 4)
        align = Exchanged(align);

    PlacedLabel placed;
    placed.extent = m_fonts.MeasureLabel(text);
    const int w = placed.extent.cx;
    const int h = placed.extent.cy;
    // Two ways to place a label: across the pin's line (upright, beside the point) or along it (turned
    // when long, upright and centred on the line when short). A quarter turn of the IC swaps them, and
    // the opposite quarter also swaps the alignments.
    bool along = sideKind == kHorizontalSide;
    if (turns == 2 || turns == 6) {
        along = !along;
        // At 2 turns this exchanges the labels that are now across, which came from the bottom and
        // top; at 6 turns those now along, which came from the left and right.
        if ((turns == 2) != along)
            align = Exchanged(align);
    }
    Size offset;
    if (along) {
        // Short means at most two characters with a number other than 0: "12" stays upright, while
        // "0" and "100" are turned.
        const bool isShort = text.size() <= 2 && String2Int(text) != 0;
        placed.turned = !isShort;
        // Along the line, beginning at the point means extending upwards from it, and ending there
        // means lying below it. A turned text grows up from its corner, so to end at the point the
        // corner goes down by the width: w = 30 and h = 8 give the offset (-4, 30).
        if (align == kBeginsAtPoint)
            offset = isShort ? Size(-w / 2, -h) : Size(-h / 2, 0);
        else
            offset = isShort ? Size(-w / 2, 0) : Size(-h / 2, w);
    } else {
        offset = align == kBeginsAtPoint ? Size(0, -h / 2) : Size(-w, -h / 2);
    }
    // The offset is added after the pivot because it is in sheet directions and must not turn with
    // the IC.
    const Point at = Placed(point);
    placed.corner = Point(at.x + offset.cx, at.y + offset.cy);
    return placed;
}

void KIcRenderer::DrawPinLabel(DeviceContext& dc, const QString& text, Point point, int alignment, ColorRef color,
                               int sideKind) const
{
    if (text.isEmpty())
        return;
    const PlacedLabel placed = PlaceLabel(text, point, alignment, sideKind);
    const DcStateSaver saved(dc);
    dc.SelectFont(m_fonts.LabelFont(placed.turned));
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColor(color);
    // The turned font carries the direction itself, so the text is drawn from its corner; the box
    // layout serves upright labels.
    if (placed.turned) {
        dc.SetTextAlign(TextAlign{HorizontalAlign::Left, VerticalAlign::Top});
        dc.DrawTextAt(placed.corner, text);
        return;
    }
    Rect box(placed.corner.x, placed.corner.y, placed.corner.x + placed.extent.cx, placed.corner.y + placed.extent.cy);
    // NoClip lets a text that comes out wider than measured still appear whole.
    dc.DrawTextBox(text, box, kLabelFlags | TextBox::NoClip);
}

// Pins are numbered down the left side, along the bottom, up the right and back along the top.
// With v = 4 and h = 2 the left has 1 to 4, the bottom 5 and 6, the right 7 to 10, and the top
// starts at 11. Labels go first and the body outline last, so lines lie over text.
void KIcRenderer::Walk(Sink& sink) const
{
    const KIcDescription& d = m_description;
    const Point c = m_pivot.GetCentre();
    const Rect body = d.Body(c);
    const int p = d.GetPitch();
    const int v = d.GetVertical();
    const int h = d.GetHorizontal();
    const int count = d.PinCount();
    const int gap = KIcDescription::kLabelGap;
    const auto pin = [&](int n) { return d.PinPoint(c, n); };
    const auto line = [&](Point a, Point b) { sink.Line(Placed(a), Placed(b)); };

    // The pins of each side from its top or left end: the right side and the top run against the numbering.
    std::vector<int> order;
    // With v = 2, h = 1 and 6 pins the order is 1, 2, 3, 5, 4, 6.
    order.reserve(size_t(count));
    for (int n = 1; n <= v + h; ++n)
        order.push_back(n);
    for (int n = 2 * v + h; n > v + h; --n)
        order.push_back(n);
    for (int n = count; n > 2 * v + h; --n)
        order.push_back(n);

    const std::vector<QString> inner = IcListItems(d.GetInnerLabels());
    for (int n : order) {
        const QString text = ItemAt(inner, n);
        if (text.isEmpty())
            continue;
        const Point at = pin(n);
        // Inner labels extend from the gap into the body. On the bottom and top, text reads
        // upwards, so a bottom label begins near its pin and a top label ends there.
        switch (d.SideOf(n)) {
        case KIcDescription::Side::Left: sink.Label(text, {at.x + gap, at.y}, kBeginsAtPoint, kVerticalSide); break;
        case KIcDescription::Side::Bottom: sink.Label(text, {at.x, at.y - gap}, kBeginsAtPoint, kHorizontalSide); break;
        case KIcDescription::Side::Right: sink.Label(text, {at.x - gap, at.y}, kEndsAtPoint, kVerticalSide); break;
        case KIcDescription::Side::Top: sink.Label(text, {at.x, at.y + gap}, kEndsAtPoint, kHorizontalSide); break;
        }
    }
    const std::vector<QString> outer = IcListItems(d.GetOuterLabels());
    for (int n : order) {
        const QString text = ItemAt(outer, n);
        if (text.isEmpty())
            continue;
        const Point at = pin(n);
        // Outer labels extend away from the body, so their alignments are the reverse of the inner
        // ones. Half a pitch moves them beside the pin's line instead of onto it.
        switch (d.SideOf(n)) {
        case KIcDescription::Side::Left:
            sink.Label(text, {at.x - gap, at.y + p / 2}, kEndsAtPoint, kVerticalSide);
            break;
        case KIcDescription::Side::Bottom:
            sink.Label(text, {at.x - p / 2, at.y + gap}, kEndsAtPoint, kHorizontalSide);
            break;
        case KIcDescription::Side::Right:
            sink.Label(text, {at.x + gap, at.y + p / 2}, kBeginsAtPoint, kVerticalSide);
            break;
        case KIcDescription::Side::Top:
            sink.Label(text, {at.x - p / 2, at.y - gap}, kBeginsAtPoint, kHorizontalSide);
            break;
        }
    }

    const int r = KIcDescription::kInversionRadius;
    for (int n : IcNumberList(d.GetInvertedPins())) {
        if (n < 1 || n > count)
            continue;
        const Point at = pin(n);
        // The centre lies one radius outwards, so the circle touches the pin's point. The radius
        // needs no pivot, since turns and mirrors keep lengths.
        switch (d.SideOf(n)) {
        case KIcDescription::Side::Left: sink.Circle(Placed({at.x - r, at.y}), r); break;
        case KIcDescription::Side::Bottom: sink.Circle(Placed({at.x, at.y + r}), r); break;
        case KIcDescription::Side::Right: sink.Circle(Placed({at.x + r, at.y}), r); break;
        case KIcDescription::Side::Top: sink.Circle(Placed({at.x, at.y - r}), r); break;
        }
    }

    const int depth = KIcDescription::kSeparatorDepth;
    if (d.HasLeftSeparator())
        line({body.left + depth, body.top}, {body.left + depth, body.bottom});
    if (d.HasRightSeparator())
        line({body.right - depth, body.top}, {body.right - depth, body.bottom});
    if (d.HasNotch()) {
        // The notch spans 22 units of the top edge. Its inner control points lie 12 below, which
        // makes the curve 9 deep in the middle, three quarters of 12.
        const int m = (body.left + body.right) / 2;
        sink.Bezier({Placed({m - 11, body.top}), Placed({m - 10, body.top + 12}), Placed({m + 10, body.top + 12}),
                     Placed({m + 11, body.top})});
    }
    for (int n : IcNumberList(d.GetHorizontalSeparators())) {
        // Half a pitch below the pin; the lowest pin of either side has none.
        if (n >= 1 && n <= v - 1) {
            const int y = pin(n).y + p / 2;
            line({body.left, y}, {body.left + depth, y});
        } else if (n >= v + h + 2 && n <= 2 * v + h) {
            // The right side is numbered upwards, so its lowest pin is v + h + 1 and the range
            // starts one later: with v = 4 and h = 2 it accepts 8 to 10, and the left side 1 to 3.
            const int y = pin(n).y + p / 2;
            line({body.right - depth, y}, {body.right, y});
        }
    }

    // The outline is four lines because a sink has no rectangle, and each corner has to go through
    // the pivot.
    line({body.left, body.top}, {body.right, body.top});
    line({body.right, body.top}, {body.right, body.bottom});
    line({body.right, body.bottom}, {body.left, body.bottom});
    line({body.left, body.bottom}, {body.left, body.top});
}
