/*
 * Draws a millimetre scale beside a view. The setters only store values and schedule a repaint;
 * nothing derived is cached. A paint takes the Scale from CurrentScale() to mark the stretch
 * covered by the client rectangle, and Ticks() takes it from the same place, so background and
 * ticks agree. Ticks() decides positions and kinds without drawing, and paintEvent() turns them
 * into lines and numbers. Both orientations share this path by working along and across the ruler.
 */
#include "platform/widgets/Ruler.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// Must stay in ascending order: Ticks() takes the first step that is wide enough, for ticks and
// for numbers alike.
constexpr std::array<int64_t, 9> kSteps{1, 5, 10, 50, 100, 500, 1000, 5000, 10000};
constexpr int64_t kFirstLabelStep = 10;
// Far beyond any sheet; keeps the tick arithmetic in range whatever the view reports.
constexpr double kMaxMillimetres = 1e12;
constexpr int kFontPixels = 10;

const QColor kOutside(224, 224, 224);
const QColor kInside(255, 255, 255);
const QColor kEdge(128, 128, 128);
const QColor kInk(0, 0, 0);

} // namespace

Ruler::Ruler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    // The font comes first because Thickness(), and with it both size hints, is computed from its
    // metrics.
    QFont small = font();
    small.setPixelSize(kFontPixels);
    setFont(small);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void Ruler::SetCalibration(int unitsPerInch)
{
    m_calibration = std::max(1, unitsPerInch);
    update();
}

void Ruler::Update(const Rect& drawingDoc, const Rect& drawingClient, int zoomPercent, Point origin)
{
    m_drawingDoc = drawingDoc;
    m_drawingClient = drawingClient;
    m_zoom = zoomPercent;
    m_origin = origin;
    update();
}

void Ruler::SetClient(QWidget* client)
{
    m_client = client;
    update();
}

int Ruler::ClientOffset() const
{
    // mapTo() needs an ancestor as its target, so the shared window is the common ground; with no
    // client or one in another window, the client pixels count as the ruler's own.
    if (!m_client || m_client->window() != window())
        return 0;
    const QPoint offset = m_client->mapTo(window(), QPoint()) - mapTo(window(), QPoint());
    return m_orientation == Qt::Horizontal ? offset.x() : offset.y();
}

int Ruler::Thickness() const { return fontMetrics().height() + kMediumTickLength + 5; }

int Ruler::Length() const { return m_orientation == Qt::Horizontal ? width() : height(); }

QSize Ruler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, Thickness()) : QSize(Thickness(), 200);
}

QSize Ruler::minimumSizeHint() const { return QSize(Thickness(), Thickness()); }

int Ruler::LabelExtent(int64_t millimetres) const
{
    return fontMetrics().horizontalAdvance(QString::number(millimetres));
}

Ruler::Scale Ruler::CurrentScale() const
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    Scale s;
    s.docLo = horizontal ? m_drawingDoc.left : m_drawingDoc.top;
    s.docSpan = horizontal ? double(m_drawingDoc.right) - m_drawingDoc.left
                           : double(m_drawingDoc.bottom) - m_drawingDoc.top;
    const double clientLo = horizontal ? m_drawingClient.left : m_drawingClient.top;
    s.clientLo = clientLo + ClientOffset();
    s.clientSpan = horizontal ? double(m_drawingClient.right) - m_drawingClient.left
                              : double(m_drawingClient.bottom) - m_drawingClient.top;
    // An inch is 25.4 mm, so the default calibration of 254 gives 10 document units per
    // millimetre.
    s.unitsPerMm = m_calibration * 10.0 / 254.0;
    s.origin = horizontal ? m_origin.x : m_origin.y;
    // MmToPixel() divides by docSpan and PixelToMm() by clientSpan, so neither may be zero; empty
    // rectangles, as before the first Update(), leave the ruler blank.
    s.valid = s.docSpan != 0 && s.clientSpan != 0;
    return s;
}

std::vector<RulerTick> Ruler::Ticks() const
{
    const Scale scale = CurrentScale();
    const int length = Length();
    if (!scale.valid || length <= 0)
        return {};
    const double pixelsPerMm = scale.PixelsPerMm();
    // At 1 pixel per millimetre, step 1 leaves a gap of 1 and step 5 a gap of 5, so ticks come
    // every 5 mm. If even the largest step is too dense, there are none.
    const auto minor = std::find_if(kSteps.begin(), kSteps.end(),
                                    [&](int64_t step) { return step * pixelsPerMm >= kMinTickGap; });
    if (minor == kSteps.end())
        return {};
    const double a = scale.PixelToMm(0);
    const double b = scale.PixelToMm(length);
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    // Checked before the conversions below, since casting a NaN or an out-of-range double to
    // int64_t is undefined.
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo < -kMaxMillimetres || hi > kMaxMillimetres)
        return {};

    // The numbers with the most digits lie at the two ends of the visible range, so the wider end
    // sets the room each number needs.
    const int extent = std::max(LabelExtent(int64_t(lo)), LabelExtent(int64_t(hi))) + kLabelGap;
    // Stays 0 when no step leaves room for the numbers; the ticks are then all minor.
    int64_t label = 0;
    for (int64_t step : kSteps)
        if (step >= kFirstLabelStep && step >= *minor && step * pixelsPerMm >= extent) {
            label = step;
            break;
        }
    const int64_t half = label / 2;
    // Medium ticks need a half step that falls on the minor grid and is coarser than it. Minor 1
    // with label 10 gives medium ticks every 5 mm; minor 5 with label 10 gives none, as the half
    // equals the minor step, nor does minor 10 with label 50, as 25 is no multiple of 10.
    const bool medium = label > 0 && half > *minor && half % *minor == 0;

    const int64_t first = int64_t(std::ceil(lo / double(*minor)));
    const int64_t last = int64_t(std::floor(hi / double(*minor)));
    std::vector<RulerTick> ticks;
    if (last < first || last - first > int64_t(length) + 2)
        return ticks;
    ticks.reserve(size_t(last - first + 1));
    // Counting whole multiples from the origin keeps ticks on the same millimetres while
    // scrolling, negative ones included.
    for (int64_t k = first; k <= last; ++k) {
        const int64_t mm = k * *minor;
        const double at = std::round(scale.MmToPixel(double(mm)));
        // Rounding can push the last tick onto pixel length, one past the end.
        if (at < 0 || at >= length)
            continue;
        RulerTickKind kind = RulerTickKind::Minor;
        if (label > 0 && mm % label == 0)
            kind = RulerTickKind::Labelled;
        else if (medium && mm % half == 0)
            kind = RulerTickKind::Medium;
        ticks.push_back({int(at), mm, kind});
    }
    // Millimetres ascend in the loop, but pixels descend when one rectangle is turned round
    // against the other.
    std::sort(ticks.begin(), ticks.end(), [](const RulerTick& x, const RulerTick& y) { return x.pixel < y.pixel; });
    return ticks;
}

void Ruler::paintEvent(QPaintEvent*)
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = Length();
    const int thickness = horizontal ? height() : width();
    // Rectangles given along and across the ruler; across 0 is the outer edge.
    const auto box = [&](int along, int across, int alongSize, int acrossSize) {
        return horizontal ? QRect(along, across, alongSize, acrossSize) : QRect(across, along, acrossSize, alongSize);
    };

    QPainter painter(this);
    painter.fillRect(rect(), kOutside);
    const Scale scale = CurrentScale();
    if (scale.valid) {
        // Clamped while still double, because at high zoom the edges may not fit an int. One pixel
        // beyond either end is enough to cover the whole ruler.
        const double x0 = std::clamp(std::round(scale.clientLo), -1.0, double(length) + 1);
        const double x1 = std::clamp(std::round(scale.clientLo + scale.clientSpan), -1.0, double(length) + 1);
        const int from = int(std::min(x0, x1));
        const int to = int(std::max(x0, x1));
        painter.fillRect(box(from, 0, to - from, thickness - 1), kInside);
    }
    painter.fillRect(box(0, thickness - 1, length, 1), kEdge);

    const QFontMetrics metrics = fontMetrics();
    painter.setPen(kInk);
    for (const RulerTick& tick : Ticks()) {
        const int tickLength = tick.kind == RulerTickKind::Labelled ? thickness - 2
                               : tick.kind == RulerTickKind::Medium ? kMediumTickLength
                                                                    : kMinorTickLength;
        painter.fillRect(box(tick.pixel, thickness - 1 - tickLength, 1, tickLength), kInk);
        if (tick.kind != RulerTickKind::Labelled)
            continue;
        const QString text = QString::number(tick.millimetres);
        const int textWidth = metrics.horizontalAdvance(text);
        const QRect textBox(0, 0, textWidth, metrics.height());
        painter.save();
        if (horizontal) {
            painter.translate(tick.pixel + 2, 1);
        } else {
            // Read from the bottom up, after the tick as on the horizontal ruler.
            painter.translate(1, tick.pixel + 2 + textWidth);
            // After the turn, text runs upwards from the translated point, so starting textWidth
            // lower makes it end 2 pixels below the tick.
            painter.rotate(-90);
        }
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop, text);
        painter.restore();
    }
}
