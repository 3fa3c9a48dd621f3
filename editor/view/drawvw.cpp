/*
 * Shows a drawing document in a zooming, scrolling view: it maps document units to pixels, keeps
 * the selection and paints the sheet. OnPrepareDC sets the mapping, and the conversion functions
 * ask a context prepared by it, so they follow the zoom without repeating the formula. The
 * selection is held twice, as an ordered list and as a set for quick lookup, and both must change
 * together. Changes only invalidate client areas; painting then runs from paintEvent through
 * OnDraw to the document's DrawObjects, and the rubber band and drag rectangle are laid over the
 * result.
 */
#include "editor/view/drawvw.h"

#include "common/AdvancedAssert.h"
#include "common/EFont.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/document/CText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/IMainFrameLink.h"
#include "editor/view/drawtool.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/framework/WindowSystem.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/widgets/RulerFrame.h"

#include <QFocusEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>

namespace {

IMainFrameLink* g_mainFrameLink = nullptr;


// Screen: the window extent at 100 % over a viewport extent of 100 gives 2 units a pixel.
constexpr int32_t kScreenViewportExtent = 100;
constexpr int32_t kScreenWindowExtentAt1 = 20000;
// Printer: 254 units an inch at 100 %.
constexpr int32_t kPrinterWindowExtentAt1 = 25400;
// Metric scroll sizes: MulDiv(size, zoom, 60) in 0.1 mm.
constexpr int32_t kMetricScrollDivisor = 60;

constexpr int kInvalMargin = 50;
constexpr int kInvalMarginSelectedActive = 100;
// In document units, because GetSelectionRect adds it before any conversion; the invalidation
// margins around it are client pixels, added afterwards.
constexpr int kSelectionMargin = 20;
constexpr int kSelectAllMargin = 50;
constexpr int kClipGrowth = 2;

constexpr int kOverlayOutline = 2;

// The sizes from here on are document units of 0.1 mm: grid lines lie 10 mm apart, and the title
// block measures 126 by 24 mm, which makes four rows of 6 mm.
constexpr int kGridStep = 100;
constexpr int kFramePenWidth = 5;
constexpr int kTitleBlockWidth = 1260;
constexpr int kTitleBlockHeight = 240;
constexpr int kTitleBlockRow = 60;
constexpr int kTitleBlockColumn2 = 440;
constexpr int kTitleBlockColumn3 = 900;

QRect ToQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

CDrawView::CDrawView(QWidget* parent) : KZoomingView(parent)
{
    AddCommands();
    AddPrintCommands();
    AddClipboardCommands();
}

CDrawView::~CDrawView()
{
    // Takes the view off the document's list, so that a later UpdateAllViews does not reach a
    // destroyed view.
    if (Document* doc = View::GetDocument())
        doc->RemoveView(this);
}

std::unique_ptr<RulerFrame> CDrawView::CreateFramedView(CDrawDoc& doc, QWidget* parent)
{
    auto frame = std::make_unique<RulerFrame>(parent);
    auto* view = new CDrawView;
    frame->SetView(view);
    frame->SetCalibration(kRulerUnitsPerInch);
    // OnInitialUpdate reads the zoom and the size from the document and updates the rulers through
    // the frame, so the view has to be in its frame and attached to the document before that call.
    doc.AddView(view);
    view->OnInitialUpdate();
    return frame;
}

CDrawView* CDrawView::FromFrame(const RulerFrame* frame)
{
    // Null also for a frame whose view is of another class, since the dynamic_cast fails then.
    return frame ? dynamic_cast<CDrawView*>(frame->GetView()) : nullptr;
}

// One link serves all the views and is not owned here. Null is allowed: the calls through it test
// it first.
void CDrawView::SetMainFrameLink(IMainFrameLink* link) { g_mainFrameLink = link; }

IMainFrameLink* CDrawView::GetMainFrameLink() { return g_mainFrameLink; }


// Null when no document is attached or it is of another class, so callers have to test the result.
CDrawDoc* CDrawView::GetDocument() const { return dynamic_cast<CDrawDoc*>(View::GetDocument()); }

// Makes and prepares a new context on each call, because the mapping depends on the zoom and the
// client size of the moment. Code that converts many points should prepare one and reuse it, as
// ViewDPtoLP does.
std::unique_ptr<DeviceContext> CDrawView::CreatePreparedClientDc() const
{
    std::unique_ptr<DeviceContext> dc = CreateClientDc();
    // Preparing sets up the context only; the view stays as it is.
    const_cast<CDrawView*>(this)->OnPrepareDC(dc.get(), false);
    return dc;
}

Rect CDrawView::DocToClient(const Rect& rect) const
{
    return CreatePreparedClientDc()->ToDevice(rect).Normalized();
}

Point CDrawView::DocToClient(Point point) const { return CreatePreparedClientDc()->ToDevice(point); }

// Returns the edges as ToLogical gives them, without the Normalized that DocToClient applies.
Rect CDrawView::ClientToDoc(const Rect& rect) const { return CreatePreparedClientDc()->ToLogical(rect); }

Point CDrawView::ClientToDoc(Point point) const { return ClientToDoc(point, false); }

Point CDrawView::ClientToDoc(Point point, bool snap) const
{
    Point doc = CreatePreparedClientDc()->ToLogical(point);
    if (snap)
        SnapToRaster(doc);
    return doc;
}

void CDrawView::SnapToRaster(Point& point) const
{
    if (const CDrawDoc* doc = GetDocument())
        point = doc->SnapToRaster(point);
}

int CDrawView::GetRasterStep() const
{
    const CDrawDoc* doc = GetDocument();
    return doc ? doc->GetSnapStep() : 1;
}

void CDrawView::ViewDPtoLP(std::span<Point> points) const
{
    // Without scroll sizes the function returns here and the points keep their old values, still
    // in pixels.
    NV_ASSERT(HasScrollSizes(), return);
    const std::unique_ptr<DeviceContext> dc = CreatePreparedClientDc();
    for (Point& p : points)
        p = dc->ToLogical(p);
}

void CDrawView::ViewLPtoDP(std::span<Point> points) const
{
    NV_ASSERT(HasScrollSizes(), return);
    const std::unique_ptr<DeviceContext> dc = CreatePreparedClientDc();
    for (Point& p : points)
        p = dc->ToDevice(p);
}

Point CDrawView::GetClientCenterInDoc() const
{
    const Rect client = GetClientRect();
    Point centre(client.Width() / 2, client.Height() / 2);
    ViewDPtoLP({&centre, 1});
    return centre;
}

void CDrawView::CenterOnDocPoint(Point point)
{
    ViewLPtoDP({&point, 1});
    // The conversion gives a position within the client area; adding the scroll position turns it
    // into one within the whole scrolled content. With the point at client x 300 and the view
    // scrolled by 200, the centre is asked for at 500.
    CenterOnPoint(point + GetScrollPosition());
}

Rect CDrawView::GetDrawingRect() const
{
    const CDrawDoc* doc = GetDocument();
    return doc ? doc->GetDrawingRect() : Rect();
}

void CDrawView::OnPrepareDC(DeviceContext* dc, bool printing)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    KZoomingView::OnPrepareDC(dc, printing);
    dc->SetMapMode(MapMode::Anisotropic);
    if (printing) {
        dc->SetViewportExtent({dc->DpiX(), dc->DpiY()});
        // At a print zoom of 100 this gives 254 units over the pixels of one inch, which is true
        // size, as an inch is 254 tenths of a millimetre. The lower limit of 1 keeps a very large
        // zoom from making the extent zero.
        const int32_t e = std::max(1, kPrinterWindowExtentAt1 / GetPrintZoom());
        dc->SetWindowExtent({e, e});
        return;
    }
    dc->SetViewportExtent({kScreenViewportExtent, kScreenViewportExtent});
    // 100 % gives 200 units over 100 pixels, 200 % gives 100 over 100, one unit a pixel. A ratio
    // of zero or less counts as 100, which also avoids a division by zero.
    const int32_t e = kScreenWindowExtentAt1 / (m_ratio > 0 ? m_ratio : 100);
    dc->SetWindowExtent({e, e});

    // Measured only now, since ToDevice needs the extents set above. A sheet smaller than the
    // client area is centred: 600 pixels in a client width of 1000 leave 400 free and move the
    // origin by 200. A larger sheet gives a negative rest and is not moved.
    const Rect sheet = dc->ToDevice(GetDrawingRect()).Normalized();
    const Rect client = GetClientRect();
    const int32_t freeX = client.Width() - sheet.Width();
    const int32_t freeY = client.Height() - sheet.Height();
    dc->OffsetViewportOrigin(freeX > 0 ? freeX / 2 : 0, freeY > 0 ? freeY / 2 : 0);
}

void CDrawView::SetDrawingSize(Size size)
{
    if (m_ratio < 0 || m_ratio > CDrawDoc::kMaxZoom || size.cx < 0 || size.cy < 0)
        return;
    // At a zoom of 60 the scroll size equals the drawing size; at 100 a width of 2100 becomes
    // 3500.
    SetScrollSizes(MapMode::Metric, {MulDiv(size.cx, m_ratio, kMetricScrollDivisor),
                                     MulDiv(size.cy, m_ratio, kMetricScrollDivisor)});
    // The null sender leaves no view out, so this one is repainted along with the others.
    if (CDrawDoc* doc = GetDocument())
        doc->UpdateAllViews(nullptr, kHintAll, nullptr);
    else
        viewport()->update();
}

void CDrawView::UpdateScrollSizes()
{
    // Takes the size in pixels from the current mapping, so m_ratio must hold the new zoom before
    // this is called.
    const Rect sheet = CreatePreparedClientDc()->ToDevice(GetDrawingRect()).Normalized();
    SetScrollSizes(MapMode::Text, {sheet.Width() + 2, sheet.Height() + 2});
}

void CDrawView::ZoomTo(int zoom)
{
    if (zoom < CDrawDoc::kMinZoom || zoom > CDrawDoc::kMaxZoom) {
        NV_LOG(KLogger::kError, QStringLiteral("zoom out of range: %1").arg(zoom));
        return;
    }
    NV_ASSERT(zoom != m_ratio, {});
    // Read once, before the ratio changes, and used again in each step, so that the same point of
    // the document stays in the middle and rounding does not add up.
    const Point centre = GetClientCenterInDoc();
    // A sheet whose last paint overran the frame budget is too big to animate.
    int steps = m_lastPaintMs > kZoomFrameBudgetMs ? 1 : std::max(1, GetEditorSettings().m_zoomSteps);
    do {
        // Dividing what is left by the steps left spreads the rounding: from 100 to 110 in 4 steps
        // the ratio goes 102, 104, 107, 110. With one step left d is the whole rest, so the loop
        // ends before steps could divide as 0.
        const int d = (zoom - m_ratio) / steps;
        m_ratio += d;
        --steps;
        // A change smaller than the number of steps starts with empty ones: from 100 to 102 in 4
        // steps, the first two give 0 and need no repaint.
        if (d != 0) {
            // The new range first: centring within the old one would stop short near the far edges.
            UpdateScrollSizes();
            CenterOnDocPoint(centre);
            // Paints at once instead of queuing, so each step is seen and m_lastPaintMs holds this
            // step's time for the test below.
            viewport()->repaint();
            UpdateRulers();
            // After a slow frame the rest of the way is done in a single step.
            if (m_lastPaintMs > kZoomFrameBudgetMs)
                steps = std::min(steps, 1);
        }
    } while (m_ratio != zoom);
    // The document keeps the zoom so that its other views can take it over in OnActivateView.
    if (CDrawDoc* doc = GetDocument())
        doc->SetZoomView(m_ratio);
    if (g_mainFrameLink && m_bActive)
        g_mainFrameLink->SetZoom(m_ratio);
}

void CDrawView::SetLayer(int layer)
{
    // A value other than the lower layer becomes the upper one, so m_layer holds one of the two.
    m_layer = layer == CDrawDoc::kLowerLayer ? CDrawDoc::kLowerLayer : CDrawDoc::kUpperLayer;
}

int CDrawView::LayerOf(const CDrawObj* object) const
{
    const CDrawDoc* doc = GetDocument();
    // A null object or a missing document counts as upper layer, the same default as in SetLayer.
    if (!object || !doc)
        return CDrawDoc::kUpperLayer;
    return doc->IsInUpperLayer(object) ? CDrawDoc::kUpperLayer : CDrawDoc::kLowerLayer;
}

bool CDrawView::IsInCurrentLayer(const CDrawObj* object) const { return LayerOf(object) == m_layer; }

bool CDrawView::IsSelected(const CDrawObj* object) const
{
    if (!object) {
        NV_LOG_ERROR();
        return false;
    }
    return m_selected.contains(object);
}

// Adds the object to the list and the set, and a symbol's two labels with it. The labels get no
// Select call of their own. The object must not be null; one that is already selected is left
// alone, so the list has no duplicates.
void CDrawView::AppendToSelection(CDrawObj* object)
{
    if (m_selected.contains(object))
        return;
    m_selection.push_back(object);
    m_selected.insert(object);
    object->Select(true);
    if (object->m_kind != kKindSymbol)
        return;
    for (CText* label : {object->GetTypeLabel(), object->GetValueLabel()}) {
        if (label && !m_selected.contains(label)) {
            m_selection.push_back(label);
            m_selected.insert(label);
        }
    }
}

void CDrawView::Select(CDrawObj* object, bool add)
{
    if (!add && !m_selection.empty()) {
        int count = 0;
        // The area has to be taken before the lists are cleared, because afterwards
        // GetSelectionRect would return an empty rectangle and the old selection would stay on the
        // screen.
        const Rect area = DocToClient(GetSelectionRect(&count)).Inflated(kSelectAllMargin, kSelectAllMargin);
        for (CDrawObj* selected : m_selection)
            selected->Select(false);
        m_selection.clear();
        m_selected.clear();
        InvalidateClient(area);
    }
    // Null is allowed: Select(nullptr, false) just empties the selection.
    if (object)
        AppendAndInvalidate(object);
    UpdateFontToolBar();
}

void CDrawView::AppendAndInvalidate(CDrawObj* object)
{
    if (m_selected.contains(object))
        return;
    AppendToSelection(object);
    // Follows the append, since InvalObj uses the wider margin only for an object that is already
    // selected. The labels are invalidated separately below because they have rectangles of their
    // own.
    InvalObj(object);
    if (object->m_kind != kKindSymbol)
        return;
    for (CText* label : {object->GetTypeLabel(), object->GetValueLabel()}) {
        if (label)
            InvalObj(label);
    }
}

void CDrawView::Deselect(CDrawObj* object)
{
    if (!object) {
        NV_LOG_ERROR();
        return;
    }
    if (!m_selected.contains(object))
        return;
    object->Select(false);
    // Comes before the removal, while IsSelected still holds and gives the wider margin.
    InvalObj(object);
    m_selection.Remove(object);
    m_selected.remove(object);
}

void CDrawView::SelectWithinRect(const Rect& clientRect, bool add)
{
    if (!add)
        Select(nullptr, false);
    const CDrawDoc* doc = GetDocument();
    if (!doc)
        return;
    // One toolbar update for the band: per object it would walk the growing selection each time.
    for (CDrawObj* object : doc->ObjectsInRect(ClientToDoc(clientRect), m_layer))
        AppendAndInvalidate(object);
    UpdateFontToolBar();
}

void CDrawView::RemoveFromSelection(CDrawObj* object)
{
    if (!object) {
        NV_LOG_ERROR();
        return;
    }
    // Takes the pointer out of the list and the set but, unlike Deselect, neither calls
    // Select(false) on the object nor repaints it.
    m_selection.Remove(object);
    m_selected.remove(object);
}

void CDrawView::InvalObj(CDrawObj* object)
{
    if (!object) {
        NV_LOG_ERROR();
        return;
    }
    // In the active view a selected object also shows handles, so 100 pixels are repainted around
    // it instead of 50.
    const int margin = m_bActive && IsSelected(object) ? kInvalMarginSelectedActive : kInvalMargin;
    InvalidateClient(DocToClient(object->GetBoundRect()).Inflated(margin, margin));
}

Rect CDrawView::GetSelectionRect(int* count) const
{
    if (!count) {
        NV_LOG_ERROR();
        return Rect();
    }
    *count = int(m_selection.size());
    if (m_selection.empty())
        return Rect();
    // Starts from the first object's own rectangle rather than an empty one at the origin. The
    // result is in document units and wider by the margin: objects from x 100 to 300 give 80 to
    // 320.
    Rect bounds = m_selection.front()->GetPosition().Normalized();
    for (const CDrawObj* object : m_selection)
        bounds = Rect::BoundsUnion(bounds, object->GetPosition().Normalized());
    return bounds.Normalized().Inflated(kSelectionMargin, kSelectionMargin);
}

bool CDrawView::GetSelectionLayer(int* layer) const
{
    // The caller's variable is written only on success: an empty selection or one spread over both
    // layers returns false and leaves it as it was.
    if (!layer || m_selection.empty())
        return false;
    const int first = LayerOf(m_selection.front());
    for (const CDrawObj* object : m_selection) {
        if (LayerOf(object) != first)
            return false;
    }
    *layer = first;
    return true;
}

void CDrawView::PostCommand(int id)
{
    // Queued, so the command runs from the event loop after the current handler returns. With the
    // view as context, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CDrawView::SetToolCursor(Qt::CursorShape shape) { viewport()->setCursor(shape); }

void CDrawView::SetToolCursor(const QCursor& cursor) { viewport()->setCursor(cursor); }

void CDrawView::SetHandleCursor(HandleCursor cursor)
{
    switch (cursor) {
    // Qt names the diagonals differently: FDiag runs from top left to bottom right, BDiag from top
    // right to bottom left.
    case HandleCursor::SizeNwse: SetToolCursor(Qt::SizeFDiagCursor); break;
    case HandleCursor::SizeNs: SetToolCursor(Qt::SizeVerCursor); break;
    case HandleCursor::SizeNesw: SetToolCursor(Qt::SizeBDiagCursor); break;
    case HandleCursor::SizeWe: SetToolCursor(Qt::SizeHorCursor); break;
    case HandleCursor::SizeAll: SetToolCursor(Qt::SizeAllCursor); break;
    case HandleCursor::Arrow: SetToolCursor(Qt::ArrowCursor); break;
    }
}

// Repaints four strips along the edges instead of the whole rectangle, which keeps dragging a
// large one cheap. Each strip is 5 pixels wide with the line in its middle: a left edge at 10
// gives the strip from 8 to 13.
void CDrawView::InvalidateOutline(const Rect& clientRect)
{
    const Rect r = clientRect.Normalized().Inflated(kOverlayOutline, kOverlayOutline);
    const int w = 2 * kOverlayOutline + 1;
    InvalidateClient(Rect(r.left, r.top, r.right, r.top + w));
    InvalidateClient(Rect(r.left, r.bottom - w, r.right, r.bottom));
    InvalidateClient(Rect(r.left, r.top, r.left + w, r.bottom));
    InvalidateClient(Rect(r.right - w, r.top, r.right, r.bottom));
}

void CDrawView::ShowRubberBand(const Rect& clientRect)
{
    // The old outline is invalidated before its position is overwritten; otherwise it would stay
    // on the screen.
    if (m_rubberBand)
        InvalidateOutline(*m_rubberBand);
    m_rubberBand = clientRect.Normalized();
    InvalidateOutline(*m_rubberBand);
}

void CDrawView::HideRubberBand()
{
    if (m_rubberBand)
        InvalidateOutline(*m_rubberBand);
    m_rubberBand.reset();
}

void CDrawView::ShowDragRect(const Rect& docRect)
{
    if (m_dragRect)
        InvalidateOutline(DocToClient(*m_dragRect));
    // Kept in document units, unlike the rubber band, which is in client pixels; it is therefore
    // converted with the current mapping at each use.
    m_dragRect = docRect;
    InvalidateOutline(DocToClient(docRect));
}

void CDrawView::HideDragRect()
{
    if (m_dragRect)
        InvalidateOutline(DocToClient(*m_dragRect));
    m_dragRect.reset();
}

void CDrawView::PaintOverlays()
{
    if (!m_rubberBand && !m_dragRect)
        return;
    QPainter painter(viewport());
    // Shows on any paper colour, as the inverting focus rectangle did.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // The raster operation inverts what lies beneath, so the pen's colour does not show; the pen
    // only says which pixels are touched.
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const std::optional<Rect>& r : {m_rubberBand, m_dragRect ? std::optional(DocToClient(*m_dragRect)) : std::nullopt}) {
        // QPainter draws the right and bottom lines at x + width and y + height, so one less keeps
        // the outline inside the rectangle.
        if (r && !r->IsEmpty())
            painter.drawRect(r->left, r->top, r->Width() - 1, r->Height() - 1);
    }
}

void CDrawView::ShowGrid(bool show)
{
    if (m_bGrid == show)
        return;
    m_bGrid = show;
    viewport()->update();
}

void CDrawView::InvalidateClient(const Rect& clientRect)
{
    // Callers may pass reversed edges; they are put in order first, so that the area is not lost
    // to a negative width or height.
    const Rect r = clientRect.Normalized();
    if (!r.IsEmpty())
        viewport()->update(ToQRect(r));
}

void CDrawView::OnUpdate(View*, int hint, ObjectBase* hintObject)
{
    switch (hint) {
    case kHintAll:
        viewport()->update();
        break;
    case kHintObject:
        // A hint object that is null or of another class gives null here, which InvalObj logs and
        // ignores.
        InvalObj(dynamic_cast<CDrawObj*>(hintObject));
        break;
    case kHintSelection: {
        int count = 0;
        InvalidateClient(DocToClient(GetSelectionRect(&count)));
        break;
    }
    // Drops the pointers without calling the objects or repainting; the sender of the hint has to
    // see to the rest.
    case kHintEmptySelection:
        m_selection.clear();
        m_selected.clear();
        break;
    default:
        NV_ASSERT(false, {});
        break;
    }
}

void CDrawView::OnInitialUpdate()
{
    CDrawDoc* doc = GetDocument();
    if (!doc) {
        NV_LOG_ERROR();
        return;
    }
    m_selection.SetDocument(doc);
    // Set before SetDrawingSize, which works out the scroll range from the ratio.
    m_ratio = doc->GetZoomView();
    if (g_mainFrameLink)
        g_mainFrameLink->SetZoom(m_ratio);
    SetDrawingSize(doc->GetDrawingSize());
    UpdateRulers();
    LoadCaptions();
}

// Runs for both directions. A tool in use is cancelled first, while the view still counts as
// active; the zoom is then matched to the document, and only a real change of state goes on to
// repaint the selection.
void CDrawView::OnActivateView(bool activate, ScrollView* activated, ScrollView* deactivated)
{
    if (!activate && m_bActive)
        CancelTool();
    KZoomingView::OnActivateView(activate, activated, deactivated);
    if (const CDrawDoc* doc = GetDocument()) {
        const int zoom = doc->GetZoomView();
        // Another view of the document may have been zoomed last: this one takes its zoom at once.
        if (zoom != m_ratio) {
            m_ratio = zoom;
            UpdateScrollSizes();
            viewport()->update();
            UpdateRulers();
        }
    }
    if (g_mainFrameLink)
        g_mainFrameLink->SetZoom(m_ratio);
    if (activate)
        UpdateFontToolBar();
    if (activate == m_bActive)
        return;
    // The handles of an active view's selection show: repaint it while the view counts as active.
    if (activate)
        m_bActive = true;
    if (!m_selection.empty())
        OnUpdate(nullptr, kHintSelection, nullptr);
    m_bActive = activate;
}

void CDrawView::OnScroll(Size)
{
    UpdateRulers();
}

void CDrawView::paintEvent(QPaintEvent* event)
{
    // Tells OnDraw that it paints the window, the only case in which it draws the snap marker. The
    // time taken includes the overlays, and ZoomTo uses it to decide whether to animate.
    m_paintingWindow = true;
    const qint64 started = windowsystem::ElapsedMs();
    KZoomingView::paintEvent(event);
    PaintOverlays();
    m_lastPaintMs = windowsystem::ElapsedMs() - started;
    m_paintingWindow = false;
}

void CDrawView::resizeEvent(QResizeEvent* event)
{
    KZoomingView::resizeEvent(event);
    UpdateRulers();
}

void CDrawView::focusInEvent(QFocusEvent* event)
{
    // The zoom box serves all the views, so the one that gets the focus reports its own ratio.
    if (g_mainFrameLink)
        g_mainFrameLink->SetZoom(m_ratio);
    KZoomingView::focusInEvent(event);
}

void CDrawView::LoadCaptions()
{
    const KTranslator& translator = KTranslator::GetTranslator();
    // The blank separates the caption from the value that DrawTitleBlock appends directly. The
    // texts are read when this runs, not at each paint.
    const QString blank = QStringLiteral(" ");
    m_captionName = translator.TranslateString(QStringLiteral("ids_tb_name")) + blank;
    m_captionIndex = translator.TranslateString(QStringLiteral("ids_tb_index")) + blank;
    m_captionDate = translator.TranslateString(QStringLiteral("ids_tb_date")) + blank;
    m_captionSheet = translator.TranslateString(QStringLiteral("ids_tb_sheet")) + blank;
    m_captionAuthor = translator.TranslateString(QStringLiteral("ids_tb_author")) + blank;
    m_captionRevision = translator.TranslateString(QStringLiteral("ids_tb_revision")) + blank;
}

void CDrawView::UpdateRulers()
{
    // A view without a ruler frame around it has no rulers, and nothing is done.
    if (RulerFrame* frame = RulerFrame::Of(this)) {
        const Rect drawing = GetDrawingRect();
        frame->Update(drawing, DocToClient(drawing), m_ratio, m_rulerOrigin);
    }
}

void CDrawView::OnDraw(DeviceContext* dc)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    CDrawDoc* doc = GetDocument();
    if (!doc) {
        NV_LOG_ERROR();
        return;
    }
    // Drawing must go to target, not to dc, since the picture may be built in a bitmap first. The
    // order decides what covers what: paper, grid, marker, then the objects on top. When printing,
    // only the objects are drawn here.
    PaintThroughBitmap(*dc, kClipGrowth, [&](DeviceContext& target, const Rect& clip) {
        if (!target.IsPrinting()) {
            target.FillRect(clip, Brush::SolidBrush(doc->GetPaperColor()));
            if (m_bGrid)
                DrawGrid(&target);
            if (m_paintingWindow)
                m_snapMarker.Draw(&target);
        }
        doc->DrawObjects(&target, this, clip);
    });
}

void CDrawView::DrawGrid(DeviceContext* dc)
{
    const CDrawDoc* doc = GetDocument();
    if (!dc || !doc) {
        NV_LOG_ERROR();
        return;
    }
    {
        const DcStateSaver saved(*dc);
        dc->SetBackgroundColor(doc->GetPaperColor());
        dc->SelectPen(Pen::Simple(PenStyle::Solid, 1, m_gridColor));
        const Size size = doc->GetDrawingSize();
        const int32_t w = size.cx;
        const int32_t h = size.cy;
        // Starts at the last full step and leaves out 0: a width of 2970 gives lines at 2900 down
        // to 100. The edges themselves come from the border drawn below.
        for (int32_t x = w / kGridStep * kGridStep; x >= kGridStep; x -= kGridStep) {
            dc->MoveTo({x, 0});
            dc->LineTo({x, h});
        }
        for (int32_t y = h / kGridStep * kGridStep; y >= kGridStep; y -= kGridStep) {
            dc->MoveTo({0, y});
            dc->LineTo({w, y});
        }
        dc->MoveTo({0, 0});
        dc->LineTo({w, 0});
        dc->LineTo({w, h});
        dc->LineTo({0, h});
        dc->LineTo({0, 0});
        int across = 1;
        int down = 1;
        doc->GetPages(across, down);
        if (across > 1 || down > 1)
            DrawPageDividers(dc, Rect(0, 0, w, h), across, down);
    }
    // Outside the block above, so that the saver has already put the old pen and background back.
    DrawTitleBlock(dc);
}

void CDrawView::DrawPageDividers(DeviceContext* dc, const Rect& rect, int across, int down)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const DcStateSaver saved(*dc);
    dc->SelectPen(Pen::Simple(PenStyle::Dash, 1, kDividerColor));
    if (across > 1) {
        // Each position is computed from the left edge, so rounding does not add up. The last line
        // falls on the right edge: 3 pages over 900 units give 300, 600 and 900.
        for (int i = 1; i <= across; ++i) {
            const int32_t x = rect.left + MulDiv(i, rect.right - rect.left, across);
            dc->MoveTo({x, rect.top});
            dc->LineTo({x, rect.bottom});
        }
    }
    if (down > 1) {
        for (int i = 1; i <= down; ++i) {
            const int32_t y = rect.top + MulDiv(i, rect.bottom - rect.top, down);
            dc->MoveTo({rect.left, y});
            dc->LineTo({rect.right, y});
        }
    }
}

void CDrawView::DrawTitleBlock(DeviceContext* dc)
{
    const CDrawDoc* doc = GetDocument();
    if (!dc || !doc) {
        NV_LOG_ERROR();
        return;
    }
    Rect m;
    doc->GetMargins(m);
    const Size size = doc->GetDrawingSize();
    // The margins count in tens of document units: with a width of 2970, a left margin of 20 and a
    // right one of 10 put the frame from 200 to 2870.
    const Rect frame(m.left * 10, m.top * 10, size.cx - m.right * 10, size.cy - m.bottom * 10);
    const DcStateSaver saved(*dc);
    dc->SelectPen(Pen::Simple(PenStyle::Solid, kFramePenWidth, Rgb(0, 0, 0)));
    // Without the hollow brush the rectangles of the title block would fill their inside and cover
    // one another.
    dc->SelectBrush(Brush::HollowBrush());
    if (doc->GetPrintFrame()) {
        dc->MoveTo(frame.TopLeft());
        dc->LineTo({frame.right, frame.top});
        dc->LineTo(frame.BottomRight());
        dc->LineTo({frame.left, frame.bottom});
        dc->LineTo(frame.TopLeft());
    }
    if (doc->GetPrintTitleBlock()) {
        const int32_t r = frame.right;
        const int32_t b = frame.bottom;
        // The block hangs from the lower right corner of the frame, even when the frame itself is
        // not drawn.
        const int32_t l = r - kTitleBlockWidth;
        const int32_t t = b - kTitleBlockHeight;
        dc->DrawRectangle(Rect(l, t, r, b));
        // This rectangle is the second row from the top. With b at 2000 the block starts at 1760,
        // the row runs from 1820 to 1880, and the line below separates the last two rows at 1940.
        dc->DrawRectangle(Rect(l, b - 3 * kTitleBlockRow, r, b - 2 * kTitleBlockRow));
        dc->MoveTo({l, b - kTitleBlockRow});
        dc->LineTo({r, b - kTitleBlockRow});
        // The middle cell splits the second row into three, 440, 460 and 360 units wide, which add
        // up to the block's 1260.
        dc->DrawRectangle(Rect(l + kTitleBlockColumn2, b - 3 * kTitleBlockRow, l + kTitleBlockColumn3,
                               b - 2 * kTitleBlockRow));

        dc->SelectFont(doc->GetEfont(4).GetLogFont());
        dc->SetBackgroundMode(BackgroundMode::Transparent);
        dc->SetTextColor(Rgb(0, 0, 0));
        dc->SetTextAlign(TextAlign{});
        const KSummInfo& summary = doc->m_summary;
        // Each text starts 20 units right of its cell's left edge and 15 below the top of its row,
        // so the rows lie at 15, 75, 135 and 195; the date at 460 is column 440 plus 20. A change
        // to the row or column constants must be carried over to these numbers.
        dc->DrawTextAt({l + 20, t + 15}, m_captionName + summary.m_title);
        dc->DrawTextAt({l + 20, t + 75}, m_captionIndex + summary.m_index);
        dc->DrawTextAt({l + 460, t + 75}, m_captionDate + summary.m_date);
        dc->DrawTextAt({l + 920, t + 75}, m_captionSheet + summary.m_sheet);
        dc->DrawTextAt({l + 20, t + 135}, m_captionAuthor + summary.m_author);
        dc->DrawTextAt({l + 20, t + 195}, m_captionRevision + summary.m_revision);
    }
}
