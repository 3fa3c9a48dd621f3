/*
 * Turns a logical drawing area into pixel scroll ranges and drives the painting of the visible
 * part. SetScrollSizes fixes the mapping and the pixel sizes that the bars, the wheel and
 * OnPrepareDC work from; before it, the ranges are zero and the plain wheel is ignored. The bars
 * hold the only copy of the scroll position. When one moves, scrollContentsBy shifts the window's
 * pixels and reports the movement, and the uncovered strip comes back through paintEvent, which
 * sets the clip, lets OnPrepareDC map and then calls OnDraw.
 */
#include "platform/framework/ScrollView.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/Region.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int32_t kUnitsPerInch = 254;
constexpr int kWheelNotch = 120;
constexpr int32_t kBrushPatternSize = 8;

// As far as device contexts clamp boxes; Qt's scroll bars take any int.
int32_t ClampPixels(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, kCoordinateLimit)); }

int32_t MetricToPixels(int32_t units, int32_t dpi)
{
    // At 96 dpi, 2540 units (254 mm) give 2540 * 96 / 254 = 960 pixels. Neither factor can be
    // negative, so a negative result means that MulDiv overflowed, and the size becomes the
    // largest one allowed.
    const int32_t pixels = MulDiv(std::max(0, units), dpi > 0 ? dpi : 96, kUnitsPerInch);
    return pixels < 0 ? kCoordinateLimit : ClampPixels(pixels);
}

Size ToPixels(MapMode mode, Size logical, int32_t dpiX, int32_t dpiY)
{
    if (mode == MapMode::Metric)
        return {MetricToPixels(logical.cx, dpiX), MetricToPixels(logical.cy, dpiY)};
    return {ClampPixels(logical.cx), ClampPixels(logical.cy)};
}

// The floor of 1 matters for small totals: a total of 5 pixels has a tenth of 0, and a step of 0
// would not scroll.
int32_t OrDefault(int32_t given, int32_t fallback) { return given > 0 ? given : std::max(1, fallback); }

// Mapping and measuring only: the window is painted in its paint event alone.
class ClientDc final : public DeviceContext {
public:
    explicit ClientDc(const DeviceCaps& caps) : DeviceContext(caps) {}

protected:
    bool DoLine(Point, Point) override { return false; }
    bool DoPolyline(std::span<const Point>) override { return false; }
    bool DoPolygon(std::span<const Point>) override { return false; }
    bool DoBezier(std::span<const Point>) override { return false; }
    bool DoRectangle(const Rect&) override { return false; }
    bool DoRoundRect(const Rect&, Size) override { return false; }
    bool DoEllipse(const Rect&) override { return false; }
    bool DoArc(ArcShape, const Rect&, Point, Point) override { return false; }
    bool DoFillRect(const Rect&, const Brush&) override { return false; }
    bool DoTextAt(Point, const QString&) override { return false; }
    bool DoTextBox(const QString&, const Rect&, uint32_t, const TextBoxLayout&) override { return false; }
    bool DoCopyPixels(Point, Size, const DeviceContext&, Point) override { return false; }
    bool DoDrawImage(const QImage&, const Rect&) override { return false; }
};

} // namespace

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // OnDraw paints every pixel of the area it repaints, so nothing is erased before.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

ScrollView::~ScrollView() = default;

void ScrollView::OnPrepareDC(DeviceContext* dc, bool printing)
{
    if (!dc)
        return;
    dc->SetMapMode(m_mapMode);
    // Scrolled down by 300 pixels, the total area's origin lies at device y -300. This sets the
    // origin rather than adding to it, so any further offset must be applied after this call.
    dc->SetViewportOrigin(printing ? Point() : -GetScrollPosition());
}

void ScrollView::OnUpdate(View*, int, ObjectBase*) { viewport()->update(); }

void ScrollView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void ScrollView::OnActivateView(bool activate, ScrollView* activated, ScrollView*)
{
    if (activate && activated == this)
        setFocus(Qt::ActiveWindowFocusReason);
}

void ScrollView::ActivateView(bool activate)
{
    if (activate)
        OnActivateView(true, this, nullptr);
    else
        OnActivateView(false, nullptr, this);
}

bool ScrollView::OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }

void ScrollView::OnPrint(DeviceContext* dc, const PrintInfo&) { OnDraw(dc); }

void ScrollView::SetScrollSizes(MapMode mode, Size total, Size page, Size line)
{
    // The pixel sizes are computed only here, from the resolution at the time of the call. When
    // the viewport's resolution changes, the sizes must be given again.
    const DeviceCaps caps = ClientCaps();
    m_hasSizes = true;
    m_mapMode = mode;
    m_totalLog = total;
    m_totalDev = ToPixels(mode, total, caps.dpiX, caps.dpiY);
    const Size pageDev = ToPixels(mode, page, caps.dpiX, caps.dpiY);
    const Size lineDev = ToPixels(mode, line, caps.dpiX, caps.dpiY);
    m_pageDev = {OrDefault(pageDev.cx, m_totalDev.cx / 10), OrDefault(pageDev.cy, m_totalDev.cy / 10)};
    m_lineDev = {OrDefault(lineDev.cx, m_totalDev.cx / 100), OrDefault(lineDev.cy, m_totalDev.cy / 100)};
    // Must stay last: a shrinking range can move the position and so call OnScroll at once, and
    // that handler should find the new mapping and sizes.
    UpdateBars();
}

Point ScrollView::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ScrollView::ScrollToPosition(Point pixels)
{
    // The bars keep the values in their ranges.
    horizontalScrollBar()->setValue(pixels.x);
    verticalScrollBar()->setValue(pixels.y);
}

void ScrollView::CenterOnPoint(Point pixels)
{
    const Rect client = GetClientRect();
    ScrollToPosition({pixels.x - client.Width() / 2, pixels.y - client.Height() / 2});
}

Rect ScrollView::GetClientRect() const { return {0, 0, viewport()->width(), viewport()->height()}; }

std::unique_ptr<DeviceContext> ScrollView::CreateClientDc() const { return std::make_unique<ClientDc>(ClientCaps()); }

// On the bitmap path the target comes back in text mode with its origins at zero, while the direct
// path leaves the mapping as it was. A caller that goes on drawing in logical units must prepare
// the target again.
void ScrollView::PaintThroughBitmap(DeviceContext& dc, int32_t growth,
                                    const std::function<void(DeviceContext& target, const Rect& clip)>& paint)
{
    Rect clip = dc.ClipBox();
    if (clip.IsNull())
        return;
    clip.Inflate(growth, growth);
    std::unique_ptr<PainterDc> memory;
    // With y pointing up, the logical top and bottom change places in device pixels; normalizing
    // gives the bitmap a positive size and makes dev.left and dev.top its true upper left corner.
    const Rect dev = dc.ToDevice(clip).Normalized();
    if (!dc.IsPrinting())
        memory = PainterDc::CreateCompatible(dc, dev.GetSize());
    if (!memory) {
        paint(dc, clip);
        return;
    }
    OnPrepareDC(memory.get(), false);
    // Moves window pixel (dev.left, dev.top) to bitmap pixel (0, 0). It follows OnPrepareDC
    // because that call sets the origin and would wipe out the shift.
    memory->OffsetViewportOrigin(-dev.left, -dev.top);
    // The hatch patterns line up with those painted before around this area.
    memory->SetBrushOrigin({dev.left % kBrushPatternSize, dev.top % kBrushPatternSize});
    memory->IntersectClip(clip);
    paint(*memory, clip);
    // From here on both contexts count in plain pixels, so the copy below is one to one and takes
    // its positions from dev, not from logical units.
    for (DeviceContext* context : {&dc, static_cast<DeviceContext*>(memory.get())}) {
        context->SetMapMode(MapMode::Text);
        context->SetViewportOrigin({});
        context->SetWindowOrigin({});
    }
    dc.CopyPixels(dev.TopLeft(), dev.GetSize(), *memory, {});
}

void ScrollView::OnScroll(Size) {}

bool ScrollView::OnWheelZoom(int, Point) { return false; }

void ScrollView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    PainterDc dc(painter, *viewport());
    // Taken while the mapping is still one to one, so the region stays in client pixels.
    Region invalid;
    // The right and bottom edges lie one past the last pixel. QRect::right() is x + width - 1 and
    // would lose the last column of each rectangle.
    for (const QRect& r : event->region())
        invalid = invalid.Combined(Region::FromRect({r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}),
                                   RegionOp::Unite);
    dc.SelectClipRegion(invalid);
    OnPrepareDC(&dc, false);
    OnDraw(&dc);
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the client size, so a larger window shortens them and may pull the
    // position back.
    UpdateBars();
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        const QPoint at = event->position().toPoint();
        event->setAccepted(OnWheelZoom(delta.y() != 0 ? delta.y() : delta.x(), {at.x(), at.y()}));
        return;
    }
    // Some systems turn Shift with the wheel into a sideways turn themselves.
    const bool horizontal = (modifiers & Qt::ShiftModifier) || (delta.y() == 0 && delta.x() != 0);
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int32_t line = horizontal ? m_lineDev.cx : m_lineDev.cy;
    const int32_t page = horizontal ? m_pageDev.cx : m_pageDev.cy;
    // Besides leaving the event to the parent, this guards the clamp below: once sizes are set,
    // the page is at least 1 and its bounds are in order.
    if (amount == 0 || !m_hasSizes) {
        event->ignore();
        return;
    }
    // A notch scrolls the system's number of lines, never more than a page.
    const int64_t lines = std::max(0, QApplication::wheelScrollLines());
    // Turning the wheel away from the user gives a positive amount and moves the position back:
    // 120 with 3 lines of 20 pixels makes -120 * 3 * 20 / 120 = -60. A finer wheel sending 15
    // gives -7, the fraction being dropped. The product is taken in 64 bits so that large line
    // sizes do not overflow before the clamp.
    const int64_t move = std::clamp<int64_t>(-int64_t(amount) * lines * line / kWheelNotch, -page, page);
    // The bar stops the value at its ends. The event is accepted even then, so a parent does not
    // start scrolling when this view reaches its edge.
    bar->setValue(bar->value() + int(move));
    event->accept();
}

void ScrollView::scrollContentsBy(int dx, int dy)
{
    // Qt passes the shift of the contents, opposite to the change in position: going from 10 to 30
    // gives dy = -20, and OnScroll receives 20. Pixels still visible are moved, not redrawn, so a
    // subclass that paints something fixed to the window must repaint it in OnScroll.
    viewport()->scroll(dx, dy);
    OnScroll({-dx, -dy});
}

void ScrollView::UpdateBars()
{
    const Rect client = GetClientRect();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A total of 1000 pixels in a client of 400 scrolls from 0 to 600, where the last pixel
    // touches the edge; a total that fits gives an empty range.
    h->setRange(0, std::max(0, m_totalDev.cx - client.Width()));
    v->setRange(0, std::max(0, m_totalDev.cy - client.Height()));
    h->setPageStep(std::max(1, m_pageDev.cx));
    v->setPageStep(std::max(1, m_pageDev.cy));
    h->setSingleStep(std::max(1, m_lineDev.cx));
    v->setSingleStep(std::max(1, m_lineDev.cy));
}

DeviceCaps ScrollView::ClientCaps() const
{
    const QWidget* client = viewport();
    return DeviceCaps::ForPixels(Size(client->width(), client->height()), client->logicalDpiX(),
                                 client->logicalDpiY());
}
