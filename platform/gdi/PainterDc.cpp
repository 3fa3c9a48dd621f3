/*
 * Draws the device context's operations with a QPainter on an image of its own, a caller's image,
 * a band of rows of a larger picture, or a painter borrowed for a widget or printer. Each drawing
 * method calls Prepare before it paints, which brings the painter back to a known state in plain
 * device pixels, and converts its logical coordinates itself. Fills come before outlines. Straight
 * lines one device pixel wide are set pixel run by pixel run in CosmeticSegment, while wider lines
 * and curves are stroked as painter paths. Prepare and DoTextBox share the record of the clip last
 * set.
 */
#include "platform/gdi/PainterDc.h"

#include "platform/gdi/ArcGeometry.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>

namespace {

// Device pixel (x, y) is the point (x, y) of the classic rules. Qt's aliased fills sample pixel centres
// and its cosmetic stroker takes the pixel holding a point, so both agree with that model when every
// coordinate is shifted by just under half a pixel (the 1/32 keeps samples off exact edges).
constexpr double kPixelShift = 0.5 - 1.0 / 32;
constexpr int kMaxBitmapSide = 32767;
// Applies on top of the side limit: 16384 x 16384 is just allowed, 32767 x 32767 is not. At 4
// bytes a pixel the largest image takes 1 GiB.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

QPointF Shifted(Point p) { return QPointF(p.x + kPixelShift, p.y + kPixelShift); }

// The shape box of a normalised device box: its outline runs from left to right - 1.
QRectF ShapeBox(const Rect& d)
{
    // A box from 10 to 20 gives an outline from 10.47 to 19.47, which falls on pixels 10 and 19.
    return QRectF(d.left + kPixelShift, d.top + kPixelShift, d.Width() - 1, d.Height() - 1);
}

Qt::PenCapStyle ToQt(PenCap cap)
{
    switch (cap) {
    case PenCap::Round: return Qt::RoundCap;
    case PenCap::Square: return Qt::SquareCap;
    case PenCap::Flat: return Qt::FlatCap;
    }
    return Qt::RoundCap;
}

Qt::PenJoinStyle ToQt(PenJoin join)
{
    switch (join) {
    case PenJoin::Round: return Qt::RoundJoin;
    case PenJoin::Bevel: return Qt::BevelJoin;
    case PenJoin::Mitre: return Qt::MiterJoin;
    }
    return Qt::RoundJoin;
}

// Parameter range [t0, t1] of the segment a->b inside the box (Liang-Barsky); false when outside.
bool ClipSegment(QPointF a, QPointF b, const QRectF& box, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // For the left, right, top and bottom edges in turn, p is the movement towards the edge and q
    // the distance to it, so q / p is the parameter at which the line crosses it.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the line is either outside it along its whole length or not
        // limited by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // A negative p enters the box and raises t0, a positive one leaves it and lowers t1. A
        // level line from x -10 to 30 against a box from 0 to 20 gives t0 = 0.25 and t1 = 0.75.
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

} // namespace

bool PainterDc::IsMemorySizeAllowed(Size size)
{
    // The product is taken in 64 bits, as two allowed sides can come close to the 32-bit limit.
    return size.cx > 0 && size.cy > 0 && size.cx <= kMaxBitmapSide && size.cy <= kMaxBitmapSide &&
           int64_t(size.cx) * size.cy <= kMaxBitmapPixels;
}

std::unique_ptr<PainterDc> PainterDc::CreateMemory(Size size, int32_t dpiX, int32_t dpiY)
{
    if (!IsMemorySizeAllowed(size))
        return nullptr;
    auto image = std::make_unique<QImage>(size.cx, size.cy, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null.
    if (image->isNull())
        return nullptr;
    // A new QImage holds undefined pixels, so the page must be filled before anything is drawn.
    image->fill(Qt::white);
    return std::unique_ptr<PainterDc>(new PainterDc(std::move(image), DeviceCaps::ForPixels(size, dpiX, dpiY)));
}

std::unique_ptr<PainterDc> PainterDc::CreateCompatible(const DeviceContext& other, Size size)
{
    return CreateMemory(size, other.DpiX(), other.DpiY());
}

PainterDc::PainterDc(std::unique_ptr<QImage> image, const DeviceCaps& caps)
    : DeviceContext(caps), m_ownImage(std::move(image))
{
    m_target = m_ownImage.get();
    m_ownPainter = std::make_unique<QPainter>(m_target);
    m_painter = m_ownPainter.get();
}

PainterDc::PainterDc(QImage& image, int32_t dpiX, int32_t dpiY)
    : DeviceContext(DeviceCaps::ForPixels(Size(image.width(), image.height()), dpiX, dpiY)), m_target(&image)
{
    // The image stays the caller's and must outlive this context, which keeps a pointer to it and
    // an open painter on it.
    m_ownPainter = std::make_unique<QPainter>(m_target);
    m_painter = m_ownPainter.get();
}

PainterDc::PainterDc(QImage& rows, int firstRow, Size picture, int32_t dpiX, int32_t dpiY)
    : DeviceContext(DeviceCaps::ForPixels(picture, dpiX, dpiY)), m_banded(true)
{
    // The rows must be as wide as the picture and lie wholly inside it; the sum is taken in 64
    // bits so that a large firstRow cannot wrap round.
    if (rows.isNull() || rows.width() != picture.cx || firstRow < 0 || int64_t(firstRow) + rows.height() > picture.cy) {
        // Nothing the rows could hold: they are drawn on as they are, with nothing of them in the clip.
        m_target = &rows;
    } else {
        // The picture's image begins firstRow rows before the caller's; only the rows are ever touched,
        // since every drawing passes the painter's clip.
        m_rows = QRect(0, firstRow, rows.width(), rows.height());
        // Device row y falls on row y - firstRow of the caller's image: with firstRow 100, device
        // row 100 is the caller's first row. The drawing methods therefore use picture coordinates
        // without an offset.
        m_ownImage = std::make_unique<QImage>(rows.bits() - qsizetype(firstRow) * rows.bytesPerLine(), picture.cx,
                                              picture.cy, rows.bytesPerLine(), rows.format());
        m_target = m_ownImage.get();
    }
    m_ownPainter = std::make_unique<QPainter>(m_target);
    m_painter = m_ownPainter.get();
    m_painter->setClipRect(m_rows);
}

namespace {

DeviceCaps WidgetCaps(const QWidget& widget)
{
    return DeviceCaps::ForPixels(Size(widget.width(), widget.height()), widget.logicalDpiX(), widget.logicalDpiY());
}

DeviceCaps PrinterCaps(const QPrinter& printer)
{
    const int resolution = printer.resolution() > 0 ? printer.resolution() : 300;
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(resolution);
    // A full-page printer draws on the whole sheet, so page and paper are equal and the printable
    // offset is zero. Otherwise the page is the area inside the margins.
    const QRect paint = printer.fullPage() ? full : layout.paintRectPixels(resolution);
    const QRectF paintMm = printer.fullPage() ? layout.fullRect(QPageLayout::Millimeter)
                                              : layout.paintRect(QPageLayout::Millimeter);
    DeviceCaps caps;
    caps.dpiX = printer.logicalDpiX() > 0 ? printer.logicalDpiX() : resolution;
    caps.dpiY = printer.logicalDpiY() > 0 ? printer.logicalDpiY() : resolution;
    caps.pagePixels = Size(paint.width(), paint.height());
    caps.paperPixels = Size(full.width(), full.height());
    caps.pageMm = Size(int32_t(std::lround(paintMm.width())), int32_t(std::lround(paintMm.height())));
    // Left and top margins in pixels: 12.7 mm at 300 dpi is an offset of 150.
    caps.printableOffset = Point(paint.x() - full.x(), paint.y() - full.y());
    caps.printing = true;
    return caps;
}

} // namespace

PainterDc::PainterDc(QPainter& painter, const QWidget& widget)
    : DeviceContext(WidgetCaps(widget)), m_painter(&painter), m_wrapped(true)
{
    // Paired with the restore in the destructor, so the owner gets the painter back as it was;
    // saves and restores made in between must balance.
    m_painter->save();
}

PainterDc::PainterDc(QPainter& painter, const QPrinter& printer)
    : DeviceContext(PrinterCaps(printer)), m_painter(&painter), m_wrapped(true)
{
    m_painter->save();
}

PainterDc::~PainterDc()
{
    // A painter of our own is ended here, before the members are destroyed, so that it has let go
    // of the image whatever order they are destroyed in.
    if (m_wrapped)
        m_painter->restore();
    else
        m_painter->end();
}

// Must run before any painting of a drawing call: text leaves a rotation behind, DoCopyPixels a
// composition mode and DoTextBox a narrowed clip, and the next call relies on this to undo them.
void PainterDc::Prepare()
{
    QPainter& p = *m_painter;
    // Every call starts from the same painter state; setting what is already set costs the paint
    // engine an update each time, so only what differs is set.
    if (!p.worldTransform().isIdentity())
        p.setWorldTransform(QTransform());
    if (p.renderHints() & (QPainter::Antialiasing | QPainter::SmoothPixmapTransform)) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    if (p.compositionMode() != QPainter::CompositionMode_SourceOver)
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (p.opacity() != 1.0)
        p.setOpacity(1.0);
    // Opaque backgrounds of dashes, hatches and text are painted by the methods here, so the
    // painter must not add its own.
    if (p.backgroundMode() != Qt::TransparentMode)
        p.setBackgroundMode(Qt::TransparentMode);
    // Only a painter of our own is known to keep the clip set last; text boxes narrow it.
    if (m_wrapped || !m_clipKnown || m_clipHas != State().hasClip || (m_clipHas && m_clip != State().clip)) {
        // A band keeps its rows as a clip even when the state has none; dropping it would let
        // drawing leave the caller's rows.
        if (m_banded)
            p.setClipRegion(State().hasClip ? State().clip.intersected(m_rows) : QRegion(m_rows));
        else if (State().hasClip)
            p.setClipRegion(State().clip);
        else
            p.setClipRegion(QRegion(), Qt::NoClip);
        m_clipKnown = true;
        m_clipHas = State().hasClip;
        m_clip = State().clip;
    }
    // The brush origin names the pattern pixel that lies on device pixel (0, 0); Qt's names the device
    // pixel on which the pattern starts.
    p.setBrushOrigin(QPointF(-State().brushOrigin.x, -State().brushOrigin.y));
    // Fills and strokes are handed their brush or pen explicitly, so nothing set by an earlier
    // call can add an outline or a fill.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
}

// Puts the selected pen into device terms, where one pixel or less means cosmetic, whether the pen
// is simple or geometric.
PainterDc::DevicePen PainterDc::ResolvePen() const
{
    const Pen& pen = State().pen;
    DevicePen d;
    d.visible = pen.style != PenStyle::Null;
    d.color = ToQColor(pen.color);
    d.style = pen.style;
    // Wider than any device a pen only floods the page anyway.
    constexpr int32_t kMaxWidth = 1 << 14; // QPen takes less than 2^15
    // Width 0 stays 0, and any other width gets at least one pixel: 3 units at a scale of 0.1
    // round to 0 and are raised to 1. The scale along x serves for lines in every direction.
    const int32_t width =
        pen.width == 0 ? 0 : std::clamp(GetMapping().LengthToDeviceX(pen.width), 1, kMaxWidth);
    d.cosmetic = width <= 1;
    d.width = std::max(1, width);
    if (!d.cosmetic) {
        d.cap = pen.geometric ? pen.cap : PenCap::Round;
        d.join = pen.geometric ? pen.join : PenJoin::Round;
        // A wide simple pen loses its dashes, but a null pen keeps its style and stays invisible.
        if (!pen.geometric && d.visible)
            d.style = PenStyle::Solid;
    }
    return d;
}

// Returns false for a hollow brush and leaves the output alone; callers then skip the fill.
bool PainterDc::MakeBrush(const Brush& brush, QBrush* out) const
{
    switch (brush.style) {
    case BrushStyle::Hollow:
        return false;
    case BrushStyle::Solid:
        *out = QBrush(ToQColor(brush.color));
        return true;
    case BrushStyle::Hatched: {
        QImage pattern(8, 8, QImage::Format_ARGB32_Premultiplied);
        const QRgb ink = ToQColor(brush.color).rgba();
        // In opaque mode the gaps of a hatch take the background colour; in transparent mode they
        // have zero alpha and what lies below shows through. This comes from the state even when
        // DoFillRect passes a brush of its own.
        const QRgb gap = State().backgroundMode == BackgroundMode::Opaque ? ToQColor(State().backgroundColor).rgba()
                                                                          : qRgba(0, 0, 0, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, HatchHasInk(brush.hatch, x, y) ? ink : gap);
        *out = QBrush(pattern);
        return true;
    }
    }
    return false;
}

// Entries alternate between ink and gap, starting with ink; an empty pattern means an unbroken
// line. At 300 dpi the factor is 3, so a dash is 54 pixels long and its gap 18.
std::vector<int> PainterDc::CosmeticPattern(PenStyle style) const
{
    // Dash lengths in pixels at screen resolution, lengthened on finer devices.
    const int f = std::max(1, int(std::lround(DpiX() / 96.0)));
    switch (style) {
    case PenStyle::Dash: return {18 * f, 6 * f};
    case PenStyle::Dot: return {3 * f, 3 * f};
    case PenStyle::DashDot: return {9 * f, 6 * f, 3 * f, 6 * f};
    case PenStyle::DashDotDot: return {9 * f, 3 * f, 3 * f, 3 * f, 3 * f, 3 * f};
    case PenStyle::Solid:
    case PenStyle::Null:
        break;
    }
    return {};
}

// The background pass gives an unbroken line in the background colour, which StrokePath lays under
// the dashes to fill their gaps.
QPen PainterDc::MakeQPen(const DevicePen& pen, bool backgroundPass) const
{
    QPen q(backgroundPass ? ToQColor(State().backgroundColor) : pen.color);
    // Qt treats width 0 as a cosmetic pen, one pixel wide under any transform.
    q.setWidth(pen.cosmetic ? 0 : pen.width);
    const bool styled = pen.style != PenStyle::Solid;
    // Caps on every dash would close the gaps; dashes end flat.
    q.setCapStyle(pen.cosmetic || styled ? Qt::FlatCap : ToQt(pen.cap));
    q.setJoinStyle(ToQt(pen.join));
    q.setMiterLimit(10);
    if (styled && !backgroundPass) {
        QList<qreal> dashes;
        if (pen.cosmetic) {
            for (int v : CosmeticPattern(pen.style))
                dashes << v;
        } else {
            // Qt counts dash lengths in pen widths: with a 5-pixel pen, {3, 1} gives dashes of 15
            // pixels and gaps of 5.
            switch (pen.style) {
            case PenStyle::Dash: dashes = {3, 1}; break;
            case PenStyle::Dot: dashes = {1, 1}; break;
            case PenStyle::DashDot: dashes = {3, 1, 1, 1}; break;
            case PenStyle::DashDotDot: dashes = {3, 1, 1, 1, 1, 1}; break;
            case PenStyle::Solid:
            case PenStyle::Null: break;
            }
        }
        if (!dashes.isEmpty())
            q.setDashPattern(dashes);
    }
    return q;
}

// Clamping comes first so that later widths and heights cannot overflow; normalising then puts the
// corners in order when the mapping mirrors an axis.
Rect PainterDc::DeviceBox(const Rect& logical) const { return ClampedBox(ToDevice(logical)).Normalized(); }

std::vector<Point> PainterDc::ToDevicePoints(std::span<const Point> points) const
{
    std::vector<Point> device;
    device.reserve(points.size());
    for (const Point& p : points)
        device.push_back(ToDevice(p));
    return device;
}

void PainterDc::FillPath(const QPainterPath& path)
{
    QBrush brush;
    if (MakeBrush(State().brush, &brush))
        m_painter->fillPath(path, brush);
}

void PainterDc::StrokePath(const QPainterPath& path, const DevicePen& pen)
{
    if (!pen.visible)
        return;
    // The background line has to go first, or it would cover the dashes.
    if (pen.style != PenStyle::Solid && State().backgroundMode == BackgroundMode::Opaque)
        m_painter->strokePath(path, MakeQPen(pen, true));
    m_painter->strokePath(path, MakeQPen(pen, false));
}

// Takes device points. A closed figure gets its last side here, so callers do not repeat the first
// point.
void PainterDc::StrokeStraight(const std::vector<Point>& points, bool closed)
{
    const DevicePen pen = ResolvePen();
    if (!pen.visible || points.size() < 2)
        return;
    if (pen.cosmetic) {
        const std::vector<int> pattern = CosmeticPattern(pen.style);
        // Shared by all segments, so a dash pattern runs on round the corners instead of starting
        // afresh at each point.
        int64_t phase = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i)
            CosmeticSegment(points[i], points[i + 1], pen, pattern, phase);
        if (closed)
            CosmeticSegment(points.back(), points.front(), pen, pattern, phase);
        return;
    }
    QPainterPath path(Shifted(points.front()));
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(Shifted(points[i]));
    // Closing the path joins the last side to the first; a plain line back to the start would
    // leave two caps there.
    if (closed)
        path.closeSubpath();
    StrokePath(path, pen);
}

// Sets the pixels of one segment, leaving out its end point: (0, 0) to (3, 0) sets x 0, 1 and 2.
// The next segment starts on the pixel left out, so shared corners are not set twice.
void PainterDc::CosmeticSegment(Point from, Point to, const DevicePen& pen, const std::vector<int>& pattern,
                                int64_t& phase)
{
    const int64_t dx = int64_t(to.x) - from.x;
    const int64_t dy = int64_t(to.y) - from.y;
    // One pixel for each step along the longer axis; a segment of no length sets nothing.
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return;
    const int64_t cycle = std::accumulate(pattern.begin(), pattern.end(), int64_t(0));
    const int64_t startPhase = phase;
    // Advanced before the clip test, so a segment that lies off the device still uses up its share
    // of the pattern and the visible ones keep their dashes in place.
    phase += n;

    // Only the steps that can land on the device are walked, so far-away coordinates cost nothing.
    const Rect bounds = DeviceBounds();
    // Two pixels of margin keep lines that round onto the edge of the device.
    const QRectF visible(bounds.left - 2, bounds.top - 2, bounds.Width() + 4, bounds.Height() + 4);
    double t0 = 0;
    double t1 = 1;
    if (!ClipSegment(QPointF(from.x, from.y), QPointF(to.x, to.y), visible, t0, t1))
        return;
    // One extra step on either side makes up for rounding in t0 and t1. The upper limit n - 1
    // keeps the end point out.
    const int64_t first = std::clamp<int64_t>(int64_t(std::floor(t0 * double(n))) - 1, 0, n - 1);
    const int64_t last = std::clamp<int64_t>(int64_t(std::ceil(t1 * double(n))) + 1, 0, n - 1);

    // The line steps along its longer axis, x when both are equal, and the other coordinate is
    // worked out for each step.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t minorDelta = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t major0 = xMajor ? from.x : from.y;
    const int64_t minor0 = xMajor ? from.y : from.x;
    const bool opaque = State().backgroundMode == BackgroundMode::Opaque;
    const QColor gapColor = ToQColor(State().backgroundColor);

    auto inkAt = [&](int64_t step) {
        if (cycle <= 0)
            return true;
        // With the pattern {3, 3} and a start phase of 4, step 0 is at position 4: past the 3 ink
        // pixels and 1 into the gap. Even entries are ink.
        int64_t pos = (startPhase + step) % cycle;
        for (size_t k = 0; k < pattern.size(); ++k) {
            if (pos < pattern[k])
                return k % 2 == 0;
            pos -= pattern[k];
        }
        return true;
    };
    // Fills neighbouring pixels of one row or column with a single call, both ends included. Gaps
    // are left out in transparent mode.
    auto emitRun = [&](int64_t runStart, int64_t runEnd, int64_t minor, bool ink) {
        if (!ink && !opaque)
            return;
        const int64_t a = major0 + sMajor * runStart;
        const int64_t b = major0 + sMajor * runEnd;
        // Lines may run in either direction, so the lower end is picked before the rectangle is
        // built.
        const int lo = int(std::min(a, b));
        const int len = int(std::llabs(b - a) + 1);
        const QRect r = xMajor ? QRect(lo, int(minor), len, 1) : QRect(int(minor), lo, 1, len);
        m_painter->fillRect(r, ink ? pen.color : gapColor);
    };

    int64_t runStart = first;
    int64_t runMinor = 0;
    bool runInk = true;
    // From (0, 0) to (5, 2) the steps give y 0, 0, 1, 1 and 2, so a solid pen makes three runs: x
    // 0 to 1, x 2 to 3 and x 4. A change between ink and gap also ends a run.
    for (int64_t i = first; i <= last; ++i) {
        // round(i * minorDelta / n), half up, without overflowing for the longest lines
        const uint64_t product = uint64_t(i) * uint64_t(minorDelta);
        const uint64_t steps = product / uint64_t(n) + (2 * (product % uint64_t(n)) >= uint64_t(n) ? 1 : 0);
        const int64_t minor = minor0 + sMinor * int64_t(steps);
        const bool ink = inkAt(i);
        if (i == first) {
            runMinor = minor;
            runInk = ink;
        } else if (minor != runMinor || ink != runInk) {
            emitRun(runStart, i - 1, runMinor, runInk);
            runStart = i;
            runMinor = minor;
            runInk = ink;
        }
    }
    // The last run has no change after it to end it, so it is written here.
    emitRun(runStart, last, runMinor, runInk);
}

bool PainterDc::DoLine(Point from, Point to)
{
    Prepare();
    StrokeStraight({ToDevice(from), ToDevice(to)}, false);
    return true;
}

bool PainterDc::DoPolyline(std::span<const Point> points)
{
    Prepare();
    StrokeStraight(ToDevicePoints(points), false);
    return true;
}

bool PainterDc::DoPolygon(std::span<const Point> points)
{
    Prepare();
    const std::vector<Point> device = ToDevicePoints(points);
    // Needs at least one point.
    QPainterPath path(Shifted(device.front()));
    for (size_t i = 1; i < device.size(); ++i)
        path.lineTo(Shifted(device[i]));
    path.closeSubpath();
    // With odd-even filling, areas the outline encloses twice stay empty, such as the middle of a
    // five-pointed star drawn in one stroke.
    path.setFillRule(Qt::OddEvenFill);
    FillPath(path);
    // The outline goes over the fill and takes the straight-line route, so a thin pen sets exact
    // pixels rather than stroking the path.
    StrokeStraight(device, true);
    return true;
}

bool PainterDc::DoBezier(std::span<const Point> points)
{
    Prepare();
    const std::vector<Point> device = ToDevicePoints(points);
    QPainterPath path(Shifted(device.front()));
    // One start point and then three points per curve: 7 points give two curves. Points left over
    // at the end that do not make a full curve are ignored.
    for (size_t i = 1; i + 2 < device.size(); i += 3)
        path.cubicTo(Shifted(device[i]), Shifted(device[i + 1]), Shifted(device[i + 2]));
    StrokePath(path, ResolvePen());
    return true;
}

bool PainterDc::DoRectangle(const Rect& box)
{
    Prepare();
    const Rect d = DeviceBox(box);
    if (d.IsEmpty())
        return true;
    QBrush brush;
    // The fill stops short of the last column and row, where the outline runs: a box from 10 to 20
    // is filled on pixels 10 to 18 and outlined on 10 and 19. With a null pen pixel 19 stays
    // unpainted. A box one pixel wide or high has no inside to fill.
    if (d.Width() > 1 && d.Height() > 1 && MakeBrush(State().brush, &brush))
        m_painter->fillRect(QRect(d.left, d.top, d.Width() - 1, d.Height() - 1), brush);
    StrokeStraight({d.TopLeft(), {d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}}, true);
    return true;
}

bool PainterDc::DoRoundRect(const Rect& box, Size corner)
{
    Prepare();
    const Rect d = DeviceBox(box);
    if (d.IsEmpty())
        return true;
    const QRectF shape = ShapeBox(d);
    // The corner is the full size of the rounding ellipse, so half of it is the radius, limited to
    // half the shape. A corner of 20 pixels gives a radius of 10, but 6 in a box 13 pixels wide.
    const double rx = std::min(GetMapping().LengthToDeviceX(corner.cx) / 2.0, shape.width() / 2);
    const double ry = std::min(GetMapping().LengthToDeviceY(corner.cy) / 2.0, shape.height() / 2);
    QPainterPath path;
    path.addRoundedRect(shape, rx, ry);
    FillPath(path);
    StrokePath(path, ResolvePen());
    return true;
}

bool PainterDc::DoEllipse(const Rect& box)
{
    Prepare();
    const Rect d = DeviceBox(box);
    if (d.IsEmpty())
        return true;
    QPainterPath path;
    path.addEllipse(ShapeBox(d));
    FillPath(path);
    StrokePath(path, ResolvePen());
    return true;
}

bool PainterDc::DoArc(ArcShape shape, const Rect& box, Point from, Point to)
{
    Prepare();
    const Rect d = DeviceBox(box);
    if (d.IsEmpty())
        return true;
    const QRectF ellipse = ShapeBox(d);
    // The end points get the same shift as the ellipse, so the angles are measured in one
    // coordinate system.
    const ArcSpan span = ArcSpanFor(ellipse, Shifted(ToDevice(from)), Shifted(ToDevice(to)));
    QPainterPath path;
    if (shape == ArcShape::Pie) {
        // Starting at the centre makes arcTo draw the first radius on its way to the arc; closing
        // the path draws the second.
        path.moveTo(ellipse.center());
        path.arcTo(ellipse, span.startDeg, span.sweepDeg);
        path.closeSubpath();
    } else {
        // Moves to the start of the arc first, since arcTo would otherwise join it to the current
        // position with a line.
        path.arcMoveTo(ellipse, span.startDeg);
        path.arcTo(ellipse, span.startDeg, span.sweepDeg);
        if (shape == ArcShape::Chord)
            path.closeSubpath();
    }
    // An open arc encloses nothing and is just stroked; the chord and the pie use the selected
    // brush.
    if (shape != ArcShape::Arc)
        FillPath(path);
    StrokePath(path, ResolvePen());
    return true;
}

bool PainterDc::DoFillRect(const Rect& box, const Brush& brush)
{
    Prepare();
    const Rect d = DeviceBox(box);
    QBrush q;
    if (d.IsEmpty() || !MakeBrush(brush, &q))
        return true;
    // No outline follows, so the full width is filled, unlike in DoRectangle: a box from 10 to 20
    // covers pixels 10 to 19.
    m_painter->fillRect(QRect(d.left, d.top, d.Width(), d.Height()), q);
    return true;
}

bool PainterDc::DoTextAt(Point logical, const QString& text)
{
    Prepare();
    const TextPlacement t = PlaceText(text, State().font, State().textAlign, logical, GetMapping(), DpiY());
    QPainter& p = *m_painter;
    // The anchor becomes the origin and the text turns about it, so this must come before the
    // rotation. Qt turns clockwise for positive angles, hence the minus sign below.
    p.translate(t.anchor);
    p.rotate(-t.angleDeg);
    // The background goes under the text, in the turned frame, with whole pixels above and below
    // the baseline.
    if (State().backgroundMode == BackgroundMode::Opaque)
        p.fillRect(QRectF(t.left, t.baseline - std::round(t.ascent), std::ceil(t.width),
                          std::round(t.ascent) + std::round(t.descent)),
                   ToQColor(State().backgroundColor));
    p.setFont(t.font);
    p.setPen(ToQColor(State().textColor));
    p.drawText(QPointF(t.left, t.baseline), text);
    return true;
}

bool PainterDc::DoTextBox(const QString&, const Rect&, uint32_t flags, const TextBoxLayout& layout)
{
    Prepare();
    QPainter& p = *m_painter;
    // There is no translation here: the layout's positions are used in a frame turned about device
    // point (0, 0), and the clip below is set in that frame too.
    p.rotate(-layout.angleDeg);
    if (!(flags & TextBox::NoClip))
    {
        // The box narrows a clip already in force, from the state or the band; replacing it would
        // let text out of that clip.
        p.setClipRect(layout.frameBox, State().hasClip || m_banded ? Qt::IntersectClip : Qt::ReplaceClip);
        // The painter's clip no longer matches the one on record. Without this the next Prepare
        // could keep it, and later drawing would be cut to this text box.
        m_clipKnown = false;
    }
    // Setting a font makes the painter find its engine again; kept glyphs carry theirs.
    bool fontSet = false;
    const QColor ink = ToQColor(State().textColor);
    const bool opaque = State().backgroundMode == BackgroundMode::Opaque;
    std::optional<QFontMetricsF> metrics;
    p.setPen(ink);
    for (const TextBoxLine& line : layout.lines) {
        for (const TextRun& run : line.runs) {
            // Filled for each run before its glyphs, so that the background does not cover them.
            if (opaque)
                p.fillRect(QRectF(run.x, line.baseline - layout.ascent, std::ceil(TextAdvance(layout.font, run.text)),
                                  layout.ascent + layout.descent),
                           ToQColor(State().backgroundColor));
            const QPointF at(run.x, line.baseline);
            // Without kept glyphs for the run, the painter lays the text out itself.
            if (const QList<QGlyphRun>* glyphs = LaidOutGlyphs(layout.font, run.text)) {
                for (const QGlyphRun& glyphRun : *glyphs)
                    p.drawGlyphRun(at, glyphRun);
            } else {
                if (!fontSet)
                    p.setFont(layout.font);
                fontSet = true;
                p.drawText(at, run.text);
            }
        }
        for (const auto& [x0, x1] : line.underlines) {
            // Built at the first underline and used for the rest, so text without any does not pay
            // for it.
            if (!metrics)
                metrics.emplace(layout.font);
            p.fillRect(QRectF(x0, line.baseline + std::round(metrics->underlinePos()), x1 - x0,
                              std::max(1.0, std::round(metrics->lineWidth()))),
                       ink);
        }
    }
    return true;
}

bool PainterDc::DoCopyPixels(Point destination, Size size, const DeviceContext& source, Point sourceOrigin)
{
    const QImage* pixels = source.Pixels();
    // A source without readable pixels fails the call before anything is painted.
    if (!pixels)
        return false;
    const Rect d = DeviceBox(Rect(destination, size));
    if (d.IsEmpty())
        return true;
    // Just the origin passes through the source's mapping; the size is that of the destination in
    // device pixels, so pixels are copied one to one and never stretched.
    const Point s = source.ToDevice(sourceOrigin);
    // A separate copy is taken before painting, so source and destination may overlap on the same
    // image. Parts outside the source come out as pixel value 0.
    const QImage part = pixels->copy(QRect(s.x, s.y, d.Width(), d.Height()));
    Prepare();
    // Replaces the destination instead of blending with it. It has to follow Prepare, which sets
    // the mode back to SourceOver.
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(QPoint(d.left, d.top), part);
    return true;
}

bool PainterDc::DoDrawImage(const QImage& image, const Rect& box)
{
    const Rect raw = ClampedBox(ToDevice(box));
    const Rect d = raw.Normalized();
    if (d.IsEmpty())
        return true;
    Prepare();
    // The order of the corners before normalising tells whether the mapping turned the box round.
    // In metric mode at 96 dpi, a box from y 0 down to bottom 254 maps to 0 and -96, so the image
    // is flipped vertically.
    const bool mirrorX = raw.right < raw.left;
    const bool mirrorY = raw.bottom < raw.top;
    m_painter->drawImage(QRect(d.left, d.top, d.Width(), d.Height()),
                         mirrorX || mirrorY ? image.mirrored(mirrorX, mirrorY) : image);
    return true;
}
