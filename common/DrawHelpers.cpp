#include "common/DrawHelpers.h"
#include "common/SegmentClip.h"

#include "common/KLogger.h"
#include "common/KPivot.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Dash patterns in multiples of the module max(pen width, kMinDashModule): on, off, on, off, ...
// A dot is one module long; the gaps leave room for the pen's caps.
constexpr int32_t kMinDashModule = 4;
constexpr int kDashOn = 8;
constexpr int kDashGap = 3;
constexpr int kDotOn = 1;
constexpr double kMinModulePixels = 2;
// Beyond this many periods in the visible part the dashes are far below a pixel: a solid line.
constexpr double kMaxDashPeriods = 10000;

// Arrow heads: length 4 x the pen width, at least kMinHeadLength units; the half-width of a head's
// base is 3/8 of its length (about 20 degrees either side).
constexpr int32_t kMinHeadLength = 20;
constexpr double kHeadHalfWidth = 3.0 / 8;
constexpr double kDotRadius = 1.0 / 3;
constexpr double kCoordLimit = double(1 << 30);

std::vector<int> DashPattern(int lineStyle)
{
    switch (lineStyle) {
    case 1: return {kDashOn, kDashGap};
    case 2: return {kDotOn, kDashGap};
    case 3: return {kDashOn, kDashGap, kDotOn, kDashGap};
    case 4: return {kDashOn, kDashGap, kDotOn, kDashGap, kDotOn, kDashGap};
    default: return {};
    }
}

Point Rounded(QPointF p)
{
    return Point(int32_t(std::lround(std::clamp(p.x(), -kCoordLimit, kCoordLimit))),
                 int32_t(std::lround(std::clamp(p.y(), -kCoordLimit, kCoordLimit))));
}

QPointF F(Point p) { return QPointF(p.x, p.y); }

// The parameters t0 <= t1 (0..1) of the part of from + t (to - from) that lies in the box.
bool ClipSegment(QPointF from, QPointF to, const QRectF& box, double* t0, double* t1)
{
    *t0 = 0;
    *t1 = 1;
    return ClipParameterRange(from, to - from, box, *t0, *t1);
}

enum class Head { None, Filled, Open, Dot, Bar };

struct ArrowKind {
    Head atStart;
    Head atEnd;
};

// The arrow kinds 5..11; "end" is `to`. Polylines take 5, 6 and 10, which all mark the end only.
ArrowKind ArrowOf(int kind)
{
    switch (kind) {
    case 5: return {Head::None, Head::Filled};
    case 6: return {Head::None, Head::Open};
    case 7: return {Head::Filled, Head::Filled};
    case 8: return {Head::Open, Head::Open};
    case 9: return {Head::Filled, Head::None};
    case 10: return {Head::None, Head::Dot};
    case 11: return {Head::Bar, Head::Bar};
    default: return {Head::None, Head::None};
    }
}

// One head at `tip`; `back` is the unit vector from the tip into the line.
void DrawHead(DeviceContext& dc, Head head, QPointF tip, QPointF back, double length, const Pen& strokePen,
              ColorRef color)
{
    const QPointF across(-back.y(), back.x());
    const QPointF base = tip + back * length;
    const QPointF side = across * (length * kHeadHalfWidth);
    switch (head) {
    case Head::None:
        return;
    case Head::Filled: {
        const Point triangle[3] = {Rounded(tip), Rounded(base + side), Rounded(base - side)};
        dc.SelectPen(Pen::Simple(PenStyle::Solid, 0, color));
        dc.SelectBrush(Brush::SolidBrush(color));
        dc.DrawPolygon(triangle);
        return;
    }
    case Head::Open: {
        const Point strokes[3] = {Rounded(base + side), Rounded(tip), Rounded(base - side)};
        dc.SelectPen(strokePen);
        dc.DrawPolyline(strokes);
        return;
    }
    case Head::Dot: {
        const double r = std::max(length * kDotRadius, 2.0);
        dc.SelectPen(Pen::Simple(PenStyle::Solid, 0, color));
        dc.SelectBrush(Brush::SolidBrush(color));
        dc.DrawEllipse(Rect(Rounded(tip - QPointF(r, r)), Rounded(tip + QPointF(r, r))));
        return;
    }
    case Head::Bar:
        dc.SelectPen(strokePen);
        dc.MoveTo(Rounded(tip + across * (length / 2)));
        dc.LineTo(Rounded(tip - across * (length / 2)));
        return;
    }
}

// The rotation that turns the logical frame counter-clockwise as seen on the device.
QTransform TurnAbout(const Mapping& mapping, QPointF centre, double degrees)
{
    const QPointF o = mapping.ToDeviceF(QPointF(0, 0));
    const QPointF x = mapping.ToDeviceF(QPointF(1, 0)) - o;
    const QPointF y = mapping.ToDeviceF(QPointF(0, 1)) - o;
    const bool mirrored = x.x() * y.y() - x.y() * y.x() < 0;
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(mirrored ? degrees : -degrees);
    turn.translate(-centre.x(), -centre.y());
    return turn;
}

} // namespace

void DrawDashLine(DeviceContext* dc, Point from, Point to, int lineStyle)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const std::vector<int> pattern = DashPattern(lineStyle);
    const QPointF a = F(from);
    const QPointF b = F(to);
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (pattern.empty() || length == 0) {
        dc->MoveTo(from);
        dc->LineTo(to);
        return;
    }
    // Never finer than a few device pixels, or dots vanish when the sheet is zoomed out.
    const Mapping& mapping = dc->GetMapping();
    const double pixel = 1 / std::max(std::min(mapping.ScaleX(), mapping.ScaleY()), 1e-9);
    const double module = std::max({double(dc->CurrentPen().width), double(kMinDashModule), kMinModulePixels * pixel});
    double period = 0;
    for (int part : pattern)
        period += part * module;

    // Only the visible part is dashed; the pattern still counts from `from`.
    const double margin = module * (kDashOn + 1);
    const QRectF visible = [&] {
        const Rect v = dc->ClipBox().Normalized();
        return QRectF(QPointF(v.left, v.top), QPointF(v.right, v.bottom)).adjusted(-margin, -margin, margin, margin);
    }();
    double t0 = 0, t1 = 1;
    if (!ClipSegment(a, b, visible, &t0, &t1))
        return;
    const QPointF unit = (b - a) / length;
    const double startAt = t0 * length;
    const double endAt = t1 * length;
    if ((endAt - startAt) / period > kMaxDashPeriods) {
        dc->MoveTo(Rounded(a + unit * startAt));
        dc->LineTo(Rounded(a + unit * endAt));
        return;
    }

    double at = std::floor(startAt / period) * period;
    size_t part = 0;
    while (at < endAt) {
        const double next = at + pattern[part] * module;
        if (part % 2 == 0 && next > startAt) {
            dc->MoveTo(Rounded(a + unit * std::max(at, startAt)));
            dc->LineTo(Rounded(a + unit * std::min(next, endAt)));
        }
        at = next;
        part = (part + 1) % pattern.size();
    }
}

void Sipka(DeviceContext* dc, int arrowKind, Point from, Point to, ColorRef color)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    if (arrowKind < kFirstArrowKind || arrowKind > kLastArrowKind) {
        DrawDashLine(dc, from, to, arrowKind);
        return;
    }
    const Pen linePen = dc->CurrentPen();
    if (linePen.style == PenStyle::Null)
        return;
    const ArrowKind kind = ArrowOf(arrowKind);
    const QPointF a = F(from);
    const QPointF b = F(to);
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const bool twoHeads = kind.atStart != Head::None && kind.atEnd != Head::None;
    // Heads never reach past each other on a short line.
    const double head = std::min(double(std::max(kMinHeadLength, 4 * std::max(linePen.width, 0))),
                                 twoHeads ? length / 2 : length);
    Pen strokePen = linePen;
    strokePen.style = PenStyle::Solid;
    strokePen.color = color;

    if (length == 0) {
        // Without a direction only dots can be placed.
        dc->MoveTo(from);
        dc->LineTo(to);
        const DcStateSaver saved(*dc);
        const double dot = std::max(kMinHeadLength, 4 * std::max(linePen.width, 0));
        for (Head h : {kind.atStart, kind.atEnd})
            if (h == Head::Dot)
                DrawHead(*dc, h, a, QPointF(1, 0), dot, strokePen, color);
        return;
    }

    const QPointF unit = (b - a) / length;
    // A filled head covers the line's end, so that a wide square-capped pen cannot poke past its tip.
    const double inset = head * 3 / 4;
    const QPointF lineFrom = kind.atStart == Head::Filled ? a + unit * inset : a;
    const QPointF lineTo = kind.atEnd == Head::Filled ? b - unit * inset : b;
    dc->MoveTo(Rounded(lineFrom));
    dc->LineTo(Rounded(lineTo));

    const DcStateSaver saved(*dc);
    DrawHead(*dc, kind.atStart, a, unit, head, strokePen, color);
    DrawHead(*dc, kind.atEnd, b, -unit, head, strokePen, color);
}

void PrintTextRect(DeviceContext* dc, const Font& font, int turns, const QString& text, const Rect& box,
                   uint32_t format, ColorRef color)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    if (text.isEmpty())
        return;
    const int turn = ((turns % 8) + 8) % 8;
    const Rect n = ClampedBox(box).Normalized();
    // At a quarter turn the text is laid out in the box with its sides exchanged, so that once turned
    // it fills the box; the odd turns keep the box as it is.
    Rect layoutBox = n;
    if (turn == 2 || turn == 6) {
        const int64_t w = n.Width();
        const int64_t h = n.Height();
        const int32_t left = int32_t((int64_t(n.left) + n.right - h) / 2);
        const int32_t top = int32_t((int64_t(n.top) + n.bottom - w) / 2);
        layoutBox = Rect(left, top, int32_t(left + h), int32_t(top + w));
    }
    const QPointF centre((double(layoutBox.left) + layoutBox.right) / 2, (double(layoutBox.top) + layoutBox.bottom) / 2);

    const DcStateSaver saved(*dc);
    // The turn comes from the world transform alone.
    Font upright = font;
    upright.escapement = 0;
    dc->SelectFont(upright);
    dc->SetTextColor(color);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    if (turn != 0) {
        const QTransform world = dc->GetMapping().WorldTransform();
        dc->SetWorldTransform(TurnAbout(dc->GetMapping(), centre, turn * 45.0) * world);
    }
    // A shape's own text (format 0) wraps at words and shows "&" as typed.
    dc->DrawTextBox(text, layoutBox, format == 0 ? TextBox::WordBreak | TextBox::NoPrefix : format);
}

Rect PrintText(DeviceContext* dc, const Font& font, const QString& text, Point point, int turns, ColorRef color)
{
    if (!dc) {
        NV_LOG_ERROR();
        return {};
    }
    if (text.isEmpty())
        return Rect(point, point);
    const int turn = NormalizeTurns(turns);
    const DcStateSaver saved(*dc);
    Font turned = font;
    turned.escapement = turn * 450;
    dc->SelectFont(turned);
    dc->SetTextColor(color);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->SetTextAlign({HorizontalAlign::Left, VerticalAlign::Top});
    dc->DrawTextAt(point, text);

    Font upright = font;
    upright.escapement = 0;
    dc->SelectFont(upright);
    const Size size = dc->MeasureText(text);
    const KPivot pivot(point, turn, false, false);
    Rect bound(point, point);
    for (const Point corner : {Point(size.cx, 0), Point(size.cx, size.cy), Point(0, size.cy)}) {
        const Point p = pivot.PrevodBodu(point + corner);
        bound = Rect::BoundsUnion(bound, Rect(p, p));
    }
    return bound;
}

int My_hypot(int dx, int dy)
{
    const double length = std::round(std::hypot(double(dx), double(dy)));
    return length >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(length);
}

PenStyle PenStyleOfLineStyle(int lineStyle)
{
    switch (lineStyle) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    default: return PenStyle::Solid;
    }
}

QString GetAngle(Point origin, Point point)
{
    const double dx = double(point.x) - origin.x;
    const double dy = double(origin.y) - point.y; // up on the sheet is positive
    if (dx == 0 && dy == 0)
        return QStringLiteral("0.0");
    double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360;
    degrees = std::round(degrees * 10) / 10;
    if (degrees >= 360)
        degrees -= 360;
    return QString::number(degrees + 0.0, 'f', 1);
}
