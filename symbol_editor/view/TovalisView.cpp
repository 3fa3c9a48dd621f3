/*
 * Shows a document's part or IC description on a square canvas and handles its zoom, scrolling,
 * rulers and stored settings. Painting and the coordinate conversions share one mapping, which
 * OnPrepareDC derives from the current zoom and origin, so pixels and canvas units agree. A change
 * of zoom therefore has a fixed order: set m_zoom, renew the scroll range, centre, then update the
 * rulers. The main frame is one pointer shared by every view and may be null, so it is tested
 * before use.
 */
#include "symbol_editor/view/TovalisView.h"

#include "common/KGraphElement.h"
#include "common/KIcDescription.h"
#include "common/KLogger.h"
#include "common/KPartDescription.h"
#include "common/PartDrawing.h"
#include "platform/framework/SettingsStore.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/widgets/RulerFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/ITovalisFrame.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cstdint>

namespace {

ITovalisFrame* g_mainFrame = nullptr;

// 200 % maps one canvas unit to one pixel.
constexpr int32_t kViewportExtent = 100;
constexpr int32_t kWindowExtentAt1 = 20000;
constexpr int kZoomStepCount = 50;
// Before the first update the canvas scrolls over 40 cm, in the framework's metric sizes.
constexpr Size kInitialScrollSize{4000, 4000};
constexpr int kClipGrowth = 2;
constexpr int kScrollMargin = 2;

constexpr int kMinSettingZoom = 50;
constexpr int kDefaultZoomPd = 800;
constexpr int kDefaultZoomIc = 200;
constexpr int kDefaultViewSize = 5;
constexpr int kMaxViewSize = 100;
constexpr int kViewSizeUnits = 100;

// Unlike a clamp, a value beyond either limit is replaced by `outside`: a stored part zoom of 1200
// becomes 800, not 1000.
int InRange(int value, int low, int high, int outside) { return value < low || value > high ? outside : value; }

} // namespace

std::vector<int> zoomSteps(int from, int to)
{
    std::vector<int> zooms;
    int64_t zoom = from;
    for (int n = kZoomStepCount; n >= 1 && zoom != to; --n) {
        // Dividing the remaining distance by the remaining steps spreads the rounding. From 100 to
        // 200 each of the 50 steps adds 2; from 100 to 130 the first 20 rounds give 0 and are left
        // out, then 30 steps add 1 each. The 64-bit difference cannot overflow for two int zooms.
        const int64_t d = (int64_t(to) - zoom) / n;
        zoom += d;
        if (d != 0)
            zooms.push_back(int(zoom));
    }
    return zooms;
}

CTovalisView::CTovalisView(QWidget* parent) : ScrollView(parent)
{
    SetScrollSizes(MapMode::Metric, kInitialScrollSize);
    AddCommand(tovcmd::kZoomIn, [this] { ZoomInCommand(); });
    AddCommand(tovcmd::kZoomOut, [this] { ZoomOutCommand(); });
    AddCommand(tovcmd::kZoomBox, [this] { OnZoom(); });
    AddCommand(tovcmd::kViewCenter, [this] {
        CenterOn({});
        UpdateRulers();
    });
    AddCommand(tovcmd::kViewOutletNumbers, [this] { ToggleOutletNumbers(); });
    AddUpdate(tovcmd::kViewOutletNumbers, [this](CommandUpdate& update) { update.SetCheck(m_showOutletNumbers); });
    AddEditCommands();
    AddPrintCommands();
}

CTovalisView::~CTovalisView()
{
    SaveSettings();
    // This comes before RemoveView because the frame is told which document's items to let go of,
    // and that document is looked up through the view.
    dropItemReferences();
    if (Document* doc = View::GetDocument())
        doc->RemoveView(this);
}

void CTovalisView::SetMainFrame(ITovalisFrame* frame) { g_mainFrame = frame; }

ITovalisFrame* CTovalisView::GetMainFrame() { return g_mainFrame; }

// Null both without a document and for a document of another class, so callers test the result.
CTovalisDoc* CTovalisView::GetDocument() const { return dynamic_cast<CTovalisDoc*>(View::GetDocument()); }

void CTovalisView::OnPrepareDC(DeviceContext* dc, bool printing)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    if (printing)
        return;
    ScrollView::OnPrepareDC(dc, printing);
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetViewportExtent({kViewportExtent, kViewportExtent});
    // Integer division makes some zooms approximate: 800 gives 25, exactly 4 pixels a unit, but
    // 300 gives 66, slightly more than 1.5. The lower bound of 1 prevents a division by zero.
    const int32_t e = kWindowExtentAt1 / std::max(1, m_zoom);
    dc->SetWindowExtent({e, e});
    dc->SetWindowOrigin({-m_origin.x, -m_origin.y});

    // The canvas can be measured only now, since ToDevice uses the extents and origin set above.
    const Rect canvas = dc->ToDevice(GetCanvasRect()).Normalized();
    const Rect client = GetClientRect();
    const int32_t freeX = client.Width() - canvas.Width();
    const int32_t freeY = client.Height() - canvas.Height();
    // Only spare room shifts the canvas. At 100 % a canvas of 1000 units is 500 pixels wide, so a
    // client width of 900 leaves 400 and moves it right by 200; a canvas wider than the client
    // stays where scrolling put it.
    dc->OffsetViewportOrigin(freeX < 1 ? 0 : freeX / 2, freeY < 1 ? 0 : freeY / 2);
}

Point CTovalisView::CanvasToClient(Point point) const
{
    std::unique_ptr<DeviceContext> dc = CreateClientDc();
    const_cast<CTovalisView*>(this)->OnPrepareDC(dc.get(), false);
    return dc->ToDevice(point);
}

Rect CTovalisView::CanvasToClient(const Rect& rect) const
{
    std::unique_ptr<DeviceContext> dc = CreateClientDc();
    const_cast<CTovalisView*>(this)->OnPrepareDC(dc.get(), false);
    return dc->ToDevice(rect).Normalized();
}

Point CTovalisView::ClientToCanvas(Point point) const
{
    std::unique_ptr<DeviceContext> dc = CreateClientDc();
    const_cast<CTovalisView*>(this)->OnPrepareDC(dc.get(), false);
    return dc->ToLogical(point);
}

Point CTovalisView::GetClientCenterInCanvas() const
{
    const Rect client = GetClientRect();
    return ClientToCanvas({client.Width() / 2, client.Height() / 2});
}

void CTovalisView::CenterOn(Point point)
{
    // The client position already reflects the current scrolling, so adding the scroll position
    // turns it into a position within the whole scroll range.
    CenterOnPoint(CanvasToClient(point) + GetScrollPosition());
}

void CTovalisView::SetCanvasScrollSizes(int margin)
{
    // The size is taken through the current mapping, so m_zoom must have its new value before this
    // call.
    const Rect canvas = CanvasToClient(GetCanvasRect());
    SetScrollSizes(MapMode::Text, {SaturatedSum(canvas.Width(), margin), SaturatedSum(canvas.Height(), margin)});
}

void CTovalisView::UpdateRulers()
{
    if (RulerFrame* frame = RulerFrame::Of(this)) {
        const Rect canvas = GetCanvasRect();
        // The rulers count from the part's centre.
        frame->Update(canvas, CanvasToClient(canvas), m_zoom, Point());
    }
}

void CTovalisView::OnInitialUpdate()
{
    // The settings come first because they supply the half extent from which the origin is set.
    // They do not change m_zoom itself; SetEditMode later picks the zoom for the kind of item.
    LoadSettings();
    m_origin = Point(m_halfExtent, m_halfExtent);
    m_hovered = nullptr;
    if (g_mainFrame)
        g_mainFrame->SetZoom(m_zoom);
    if (RulerFrame* frame = RulerFrame::Of(this))
        frame->SetCalibration(kRulerUnitsPerInch);
    // The range first: centring within the metric range of creation would stop short.
    SetCanvasScrollSizes(0);
    CenterOn(Point());
    UpdateRulers();
}

// The hint is ignored: any change repaints the whole viewport.
void CTovalisView::OnUpdate(View*, int, ObjectBase*) { viewport()->update(); }

void CTovalisView::SetEditMode(int itemKind)
{
    switch (itemKind) {
    case 0:
        if (g_mainFrame) {
            g_mainFrame->ShowIcPropsBar(false);
            g_mainFrame->ShowPropsBar(false);
        }
        setUpdatesEnabled(true);
        // Returning here leaves the edit mode, the zoom and the scroll position as they were.
        return;
    case 1:
        if (g_mainFrame) {
            g_mainFrame->ShowIcPropsBar(false);
            g_mainFrame->ShowPropsBar(true);
        }
        setUpdatesEnabled(true);
        m_editMode = kModePart;
        // Parts and IC descriptions each keep their own zoom, so switching between them brings
        // back the one last used for that kind.
        m_zoom = m_zoomPd;
        break;
    case 2:
        if (g_mainFrame) {
            g_mainFrame->ShowPropsBar(false);
            g_mainFrame->ShowIcPropsBar(true);
        }
        setUpdatesEnabled(true);
        m_editMode = kModeIc;
        m_zoom = m_zoomIc;
        break;
    default:
        break;
    }
    if (g_mainFrame)
        g_mainFrame->SetZoom(m_zoom);
    SetCanvasScrollSizes(kScrollMargin);
    CenterOn(Point());
    UpdateRulers();
    updateActions();
}

void CTovalisView::OnZoom()
{
    if (!g_mainFrame)
        return;
    const int target = g_mainFrame->GetCurZoom();
    // This also covers a zoom box with no selected entry, which reports 0.
    if (target < kMinZoom || target > kMaxZoom)
        return;
    // Taken once, before m_zoom changes, so that every step centres on the same canvas point and
    // rounding does not add up to a drift.
    const Point centre = GetClientCenterInCanvas();
    for (const int zoom : zoomSteps(m_zoom, target)) {
        m_zoom = zoom;
        // The new range first: centring within the old one would stop short near the far edges.
        SetCanvasScrollSizes(kScrollMargin);
        CenterOn(centre);
        // An immediate repaint shows each step; update() would merge the requests and only the
        // final zoom would appear.
        viewport()->repaint();
        UpdateRulers();
    }
    (m_editMode == kModeIc ? m_zoomIc : m_zoomPd) = m_zoom;
}

void CTovalisView::ZoomInCommand()
{
    if (g_mainFrame)
        g_mainFrame->ZoomIn();
    // The frame only moves the zoom box's selection; OnZoom reads the new entry back and does the
    // zooming.
    OnZoom();
}

void CTovalisView::ZoomOutCommand()
{
    if (g_mainFrame)
        g_mainFrame->ZoomOut();
    OnZoom();
}

void CTovalisView::ToggleOutletNumbers()
{
    m_showOutletNumbers = !m_showOutletNumbers;
    // The flag is held twice: the member feeds the menu check, the IC drawing and the settings,
    // while the static one is common to all graphic elements. Both must change together.
    KGraphElement::m_bShowoutletnumbers = m_showOutletNumbers;
    viewport()->update();
}

void CTovalisView::LoadSettings()
{
    const QSettings store = SettingsStore();
    m_showOutletNumbers = ReadSettingInt(store, "PdEditor/ShowOutletNumbers", 0) != 0;
    KGraphElement::m_bShowoutletnumbers = m_showOutletNumbers;
    m_zoomIc = InRange(ReadSettingInt(store, "PdEditor/ZoomIc", kDefaultZoomIc), kMinSettingZoom, kMaxZoom,
                       kDefaultZoomIc);
    m_zoomPd = InRange(ReadSettingInt(store, "PdEditor/ZoomPd", kDefaultZoomPd), kMinSettingZoom, kMaxZoom,
                       kDefaultZoomPd);
    // The view size is clamped rather than replaced by its default: 150 becomes 100, a half extent
    // of 10000 units, and the default 5 gives 500.
    m_halfExtent = std::clamp(ReadSettingInt(store, "PdEditor/ViewSize", kDefaultViewSize), 1, kMaxViewSize) *
                   kViewSizeUnits;
}

void CTovalisView::SaveSettings() const
{
    // The view size is only read, so m_halfExtent is not written back.
    QSettings store = SettingsStore();
    store.setValue("PdEditor/ShowOutletNumbers", m_showOutletNumbers ? 1 : 0);
    store.setValue("PdEditor/ZoomIc", m_zoomIc);
    store.setValue("PdEditor/ZoomPd", m_zoomPd);
}

void CTovalisView::dropItemReferences()
{
    // The view does not own these elements, so its pointers must go before the elements do.
    // Resetting the mouse mode and handle also ends a drag in progress, which would otherwise go
    // on without its elements.
    m_selection.clear();
    m_hovered = nullptr;
    m_mouseMode = kMouseIdle;
    m_handleNumber = 0;
    if (g_mainFrame)
        g_mainFrame->dropItemReferences(GetDocument());
    updateActions();
}

void CTovalisView::ShowIcProperties()
{
    CTovalisDoc* doc = GetDocument();
    if (g_mainFrame)
        g_mainFrame->ShowIcProperties(doc ? doc->GetIc() : nullptr, doc);
}

void CTovalisView::OnScroll(Size) { UpdateRulers(); }

void CTovalisView::resizeEvent(QResizeEvent* event)
{
    ScrollView::resizeEvent(event);
    // Every resize returns to the canvas origin, whatever part was scrolled into view before.
    CenterOn(Point());
    UpdateRulers();
}

void CTovalisView::OnDraw(DeviceContext* dc)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    PaintThroughBitmap(*dc, kClipGrowth, [&](DeviceContext& target, const Rect& clip) {
        if (!target.IsPrinting())
            target.FillRect(clip, Brush::SolidBrush(kCanvasColor));
        const CTovalisDoc* doc = GetDocument();
        // An IC description takes precedence over a part, and the return leaves only the painting
        // lambda.
        if (doc && doc->GetIc()) {
            doc->GetIc()->Draw(target, m_showOutletNumbers);
            return;
        }
        if (!doc || !doc->GetPart())
            return;
        // Filled before the grid and the part so that the band lies beneath them.
        if (m_mouseMode == kMouseBand)
            target.FillRect(m_band, Brush::SolidBrush(kBandColor));
        DrawGrid(&target);
        doc->GetPart()->Draw(&target, false, Point(), 0, false, false, 0, kPartColor);
        // The numbers are the part's; the overlay would draw them a second time.
        const QScopedValueRollback<bool> numbers(KGraphElement::m_bShowoutletnumbers, false);
        // State drawing follows the part so that it lies on top, and the selection comes last, so
        // an element both hovered and selected ends up with its selected look.
        if (m_hovered)
            m_hovered->DrawInState(&target, Point(), ElementDrawState::Hovered);
        for (const KGEAncestor* element : m_selection)
            element->DrawInState(&target, Point(), ElementDrawState::Selected);
    });
}

void CTovalisView::DrawGrid(DeviceContext* dc) const
{
    const Rect e = GetCanvasRect();
    // A step of 0 would keep the loops below from ending.
    const int step = std::max(1, m_gridStep);
    const DcStateSaver saved(*dc);
    dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, kAxisColor));
    dc->MoveTo({0, e.top});
    dc->LineTo({0, e.bottom});
    dc->MoveTo({e.left, 0});
    dc->LineTo({e.right, 0});
    dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, kGridColor));
    // Counting outward from the axis keeps lines on multiples of the step and leaves the axis its
    // own colour. With a half extent of 500 and a step of 50, lines run from 50 to 450; the strict
    // comparison leaves out the border.
    for (int32_t x = step; x < e.right; x += step) {
        dc->MoveTo({x, e.top});
        dc->LineTo({x, e.bottom});
    }
    for (int32_t x = -step; x > e.left; x -= step) {
        dc->MoveTo({x, e.top});
        dc->LineTo({x, e.bottom});
    }
    for (int32_t y = step; y < e.bottom; y += step) {
        dc->MoveTo({e.left, y});
        dc->LineTo({e.right, y});
    }
    for (int32_t y = -step; y > e.top; y -= step) {
        dc->MoveTo({e.left, y});
        dc->LineTo({e.right, y});
    }
}
