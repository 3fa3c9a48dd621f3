#pragma once

#include "platform/framework/Document.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/geometry/Geometry.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>

class DeviceContext;
class QPrinter;

// What the print loop tells a view about the job and the page being printed.
struct PrintInfo {
    QPrinter* printer = nullptr;
    // The pages of the job, set by OnPreparePrinting; the pages chosen to print lie within them.
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 1;
    int toPage = 1;
    int currentPage = 1;
    // The print preview, or a print without the print dialog (a print request of the command line).
    bool preview = false;
    bool direct = false;
    // The printable page in the logical units OnPrepareDC set.
    Rect drawRect;
};

// The framework's view: a scroll area whose viewport is the client area. It paints through OnDraw,
// hears the document through OnUpdate and scrolls a total area given in one of two forms:
//   - MapMode::Metric: sizes in 0.1 mm (y up on the device context), turned into pixels by the
//     screen's resolution, pixels = MulDiv(units, dpi, 254);
//   - MapMode::Text: sizes in pixels.
// Scroll positions are always pixels of the total area. Mouse, key and wheel events reach the Qt
// handlers (mousePressEvent, mouseMoveEvent, ..., keyPressEvent) with viewport positions; a subclass
// overrides them and calls this class's keyPressEvent for the scrolling keys. Mouse tracking is on.
class ScrollView : public QAbstractScrollArea, public View {
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    // Paints on the screen (the invalid area is the clip) and, through OnPrint, on paper.
    virtual void OnDraw(DeviceContext* dc) = 0;
    // Base: the mapping of the last scroll-size form and, on the screen, the viewport origin at minus the
    // scroll position.
    virtual void OnPrepareDC(DeviceContext* dc, bool printing);
    // Base: the whole client area is repainted.
    void OnUpdate(View* sender, int hint, ObjectBase* hintObject) override;
    // Called once by whoever shows the view for its document, before it is first used. Base: OnUpdate
    // with hint 0.
    virtual void OnInitialUpdate();
    // Base: an activated view takes the keyboard focus.
    virtual void OnActivateView(bool activate, ScrollView* activated, ScrollView* deactivated);
    // What a frame (or a test) calls when the view becomes or stops being the active one.
    void ActivateView(bool activate);

    // False cancels the print job. Base: DoPreparePrinting.
    virtual bool OnPreparePrinting(PrintInfo& info);
    // Base: OnDraw.
    virtual void OnPrint(DeviceContext* dc, const PrintInfo& info);

    enum class PrintOutcome { Printed, Cancelled, Failed };
    // The print command: OnPreparePrinting, then every chosen page through OnPrepareDC and OnPrint.
    // Failed when the printer cannot take the job.
    PrintOutcome PrintTo(QPrinter& printer, bool direct);
    // The print preview of the printer's page on the same loop, through the modal-dialog runner.
    void PreviewOn(QPrinter& printer);

    // Sizes in the units of the form; a page or line component of 0 takes the default, a tenth and a
    // hundredth of the total (at least 1 pixel). The scroll bars follow at once.
    void SetScrollSizes(MapMode mode, Size total, Size page = {}, Size line = {});
    bool HasScrollSizes() const { return m_hasSizes; }
    MapMode GetScrollMapMode() const { return m_mapMode; }
    // As given to SetScrollSizes.
    Size GetTotalSize() const { return m_totalLog; }
    Size GetTotalDeviceSize() const { return m_totalDev; }
    Size GetPageDeviceSize() const { return m_pageDev; }
    Size GetLineDeviceSize() const { return m_lineDev; }
    // The scroll position in pixels; both names give the same value.
    Point GetScrollPosition() const;
    Point GetDeviceScrollPosition() const { return GetScrollPosition(); }
    // Kept in the scroll range.
    void ScrollToPosition(Point pixels);
    // Brings a point of the total area (pixels) to the middle of the client area, as far as the scroll
    // range allows.
    void CenterOnPoint(Point pixels);

    // The viewport: (0, 0) to its size.
    Rect GetClientRect() const;
    // A device context of the client area for conversions outside painting (mapping, capabilities,
    // text measurement); it draws nothing, since a window is painted only in its paint event.
    std::unique_ptr<DeviceContext> CreateClientDc() const;

protected:
    // The framework's preparation: the pages from the first to the last of the job; unless this is a
    // preview or a direct print, the print dialog on the job's pages decides (false on Cancel).
    bool DoPreparePrinting(PrintInfo& info);
    // The page loop over the prepared pages on one painter, a new page before each but the first.
    PrintOutcome PrintPages(QPrinter& printer, PrintInfo& info);

    // Paints the target's clip box grown by `growth` logical units on every side: on the screen into one
    // memory bitmap of that area, prepared as OnPrepareDC prepares the screen with the brush origin lined
    // up with the window, then copied onto the target in one block; on paper, or when no bitmap can be
    // made, straight onto the target. `paint` gets the context to draw into and the grown clip box in
    // logical units. Nothing happens when the clip is empty.
    void PaintThroughBitmap(DeviceContext& dc, int32_t growth,
                            const std::function<void(DeviceContext& target, const Rect& clip)>& paint);

    // After every change of the scroll position, whatever caused it (bars, keys, wheel, ScrollToPosition,
    // CenterOnPoint, a range that shrank); scrolledBy is how far the position moved.
    virtual void OnScroll(Size scrolledBy);
    // Control with the wheel; angleDelta in eighths of a degree (120 a notch), at a client point.
    // Return true when handled. Base: false, and the event goes on to the parent.
    virtual bool OnWheelZoom(int angleDelta, Point client);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateBars();
    DeviceCaps ClientCaps() const;

    bool m_hasSizes = false;
    MapMode m_mapMode = MapMode::Text;
    Size m_totalLog;
    Size m_totalDev;
    Size m_pageDev;
    Size m_lineDev;
};
