/*
 * Checks the drawing view's geometry, zoom, selection and repainting on a real widget. Most tests
 * set up m_doc, let the view take over sheet and zoom with OnInitialUpdate, let pending events
 * settle, and then compare the coordinates, selection lists or recorded paints that one call
 * produces. Settling first matters, because a paint left over from the set-up would be counted
 * with the ones under test. The zoom steps and the main frame link are global and are put back by
 * small scope classes. The last test builds a framed view of its own to check the rulers.
 */
#include "tests/editor/view/ViewTestSupport.h"

#include "editor/document/EditorSettings.h"
#include "editor/document/drawrect.h"
#include "editor/view/IMainFrameLink.h"
#include "platform/widgets/Ruler.h"
#include "platform/widgets/RulerFrame.h"
#include "tests/support/TestSupport.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

using viewtest::InsertSymbol;
using viewtest::kA4Landscape;
using viewtest::Selection;
using viewtest::SheetViewTest;

namespace {

// Registers itself as the view's main frame link for its lifetime and records each zoom it is
// told. The link is a plain pointer, so the destructor has to clear it before the object goes
// away.
class FakeMainFrame : public IMainFrameLink {
public:
    FakeMainFrame() { CDrawView::SetMainFrameLink(this); }
    ~FakeMainFrame() override { CDrawView::SetMainFrameLink(nullptr); }
    void SetZoom(int zoom) override { zooms.push_back(zoom); }
    void SetStatusPosition(int, int) override {}

    std::vector<int> zooms;
};

class ScopedZoomSteps {
public:
    // The old step count is read before the body replaces it, and the destructor writes it back
    // even if an assertion leaves the test early.
    explicit ScopedZoomSteps(int steps) : m_previous(GetEditorSettings().m_zoomSteps)
    {
        GetEditorSettings().m_zoomSteps = steps;
    }
    ~ScopedZoomSteps() { GetEditorSettings().m_zoomSteps = m_previous; }

private:
    int m_previous;
};

CDrawRect* AddBox(CDrawDoc& doc, const Rect& box)
{
    auto* shape = new CDrawRect(box, kShapeRectangle);
    // The object is handed to the document's list and not deleted here. The order of the calls is
    // the list order, which decides the layer once m_lowerLayerCount is set.
    doc.GetObjects().AddReadObject(shape);
    return shape;
}

TEST_F(SheetViewTest, SnapsEachAxisToTheNearestRasterMultipleAndAHalfDown)
{
    struct Row {
        int raster;
        int value;
        int snapped;
    };
    // With a raster of 20, 30 lies halfway and goes down to 20, while 31 goes up to 40; -10 is
    // halfway too and goes down to -20. For -2015 the C++ remainder by 20 is -15, and taking that
    // away gives -2000. Rasters of zero or less leave the point as it is.
    const Row rows[] = {
        {20, 29, 20}, {20, 30, 20}, {20, 31, 40}, {20, 10, 0}, {20, -9, 0}, {20, -10, -20}, {20, -11, -20},
        {5, 2, 0}, {5, 3, 5}, {5, 7, 5}, {5, 8, 10},
        {0, 7, 7}, {0, -13, -13},
        // Below -100 steps the remainder turns negative: the point goes up to the multiple at or above it.
        {20, -2015, -2000}, {20, -2030, -2020}, {20, -2000, -2000},
        // A raster step from a damaged file.
        {-20, 29, 29},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "raster " << row.raster << ", value " << row.value);
        m_doc.m_rasterStep = row.raster;
        Point p(row.value, row.value);
        m_view.SnapToRaster(p);
        EXPECT_EQ(p, Point(row.snapped, row.snapped));
    }
}

TEST_F(SheetViewTest, ClientToDocSnapsOnlyWhenAsked)
{
    m_doc.m_rasterStep = 20;
    // 100 %: 2 units a pixel, the sheet centred 7 and 25 pixels in.
    EXPECT_EQ(m_view.ClientToDoc(Point(7 + 15, 25 + 16)), Point(30, 32));
    // The unsnapped result is (30, 32). At a raster of 20, 30 is a half and goes down to 20, while
    // 32 is past the half and goes up to 40.
    EXPECT_EQ(m_view.ClientToDoc(Point(7 + 15, 25 + 16), true), Point(20, 40));
}

TEST_F(SheetViewTest, MapsDocumentUnitsToClientPixelsAndBack)
{
    struct Row {
        const char* name;
        int zoom;
        Size sheet;
        Size client;
        Point scroll;
        Point doc;
        Point pixel;
    };
    // At 100 % the sheet is 1485 pixels wide, so a window of 2000 leaves (2000 - 1485) / 2 = 257
    // on the left. An axis on which the sheet does not fit has no margin and subtracts the scroll
    // position: 1000 units are 500 pixels, less 200 gives 300. At 300 % 66 units make 100 pixels,
    // so 660 units are 1000 pixels, less 100 gives 900.
    const Row rows[] = {
        {"100 %: small sheet centred, top left", 100, kA4Landscape, {2000, 1500}, {0, 0}, {0, 0}, {257, 225}},
        {"100 %: small sheet centred, bottom right", 100, kA4Landscape, {2000, 1500}, {0, 0}, {2970, 2100},
         {1742, 1275}},
        {"100 %: small sheet centred, inside", 100, kA4Landscape, {2000, 1500}, {0, 0}, {1000, 500}, {757, 475}},
        {"100 %: narrower window scrolls in x and centres in y", 100, kA4Landscape, {1000, 1500}, {200, 0},
         {1000, 500}, {300, 475}},
        {"100 %: lower window centres in x and scrolls in y", 100, kA4Landscape, {2000, 800}, {0, 100},
         {1000, 500}, {757, 150}},
        {"300 %: larger sheet scrolled", 300, kA4Landscape, {800, 600}, {100, 50}, {660, 330}, {900, 450}},
        {"300 %: larger sheet at the origin", 300, kA4Landscape, {800, 600}, {100, 50}, {0, 0}, {-100, -50}},
        {"300 %: small sheet centred", 300, {400, 300}, {800, 600}, {0, 0}, {0, 0}, {97, 72}},
        {"300 %: small sheet centred, far corner", 300, {400, 300}, {800, 600}, {0, 0}, {400, 300}, {703, 527}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Sheet, zoom and window size come before the initial update, and the events run before
        // scrolling, because the scroll range depends on all of them.
        m_doc.m_sizeDoc = row.sheet;
        m_doc.SetZoomView(row.zoom);
        Resize(row.client);
        m_view.OnInitialUpdate();
        QApplication::processEvents();
        m_view.ScrollToPosition(row.scroll);
        // These are preconditions: if the window or the scroll position were not what the row asks
        // for, the expected pixels would mean nothing.
        ASSERT_EQ(m_view.GetClientRect().GetSize(), row.client);
        ASSERT_EQ(m_view.GetScrollPosition(), row.scroll);
        ASSERT_EQ(m_view.GetRatio(), row.zoom);

        EXPECT_EQ(m_view.DocToClient(row.doc), row.pixel);
        EXPECT_EQ(m_view.ClientToDoc(row.pixel), row.doc);
        // The second corner lies left of and above the first, so the rectangle is reversed and
        // row.doc becomes its bottom right corner once normalised.
        const Rect docRect(row.doc, Point(row.doc.x - 200, row.doc.y - 100));
        const Rect pixels = m_view.DocToClient(docRect);
        EXPECT_EQ(pixels.BottomRight(), row.pixel) << "normalised";
        EXPECT_EQ(m_view.ClientToDoc(pixels), docRect.Normalized());
    }
}

TEST_F(SheetViewTest, ZoomToRunsItsStepsAndTheDocumentKeepsTheZoom)
{
    struct Row {
        const char* name;
        int steps;
        int from;
        int to;
        std::vector<int> painted;
    };
    // From 100 to 200 in 5 steps is 20 a step. From 100 to 103 it is 0.6 a step, so two of the
    // five passes reach no new whole percent and three paints remain.
    const Row rows[] = {
        {"5 steps up", 5, 100, 200, {120, 140, 160, 180, 200}},
        {"passes of less than 1 % change nothing", 5, 100, 103, {101, 102, 103}},
        {"ZoomSteps 0 jumps", 0, 100, 200, {200}},
        {"10 steps down", 10, 100, 50, {95, 90, 85, 80, 75, 70, 65, 60, 55, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScopedZoomSteps steps(row.steps);
        m_doc.SetZoomView(row.from);
        m_view.OnInitialUpdate();
        Settle();
        m_view.ZoomTo(row.to);
        std::vector<int> painted;
        // No events are processed between ZoomTo and this loop, so the recorded paints must have
        // happened inside the call.
        for (const auto& paint : m_view.paints)
            painted.push_back(paint.zoom);
        EXPECT_EQ(painted, row.painted) << "each step is painted before the next";
        EXPECT_EQ(m_view.GetRatio(), row.to);
        EXPECT_EQ(m_doc.GetZoomView(), row.to);
    }
}

// Every step repainted the whole sheet: a big drawing kept the window busy for seconds.
TEST_F(SheetViewTest, APaintOverTheFrameBudgetEndsTheZoomAnimation)
{
    // The budget comes from the view, so the rows stay right at its edge when the constant
    // changes: a paint of exactly the budget continues the animation, one millisecond more ends
    // it.
    constexpr qint64 kBudget = CDrawView::kZoomFrameBudgetMs;
    struct Row {
        const char* name;
        qint64 paintBeforeMs;
        qint64 stepMs;
        std::vector<int> painted;
    };
    // In the second row the first step, 120, is painted too slowly and the rest is skipped
    // straight to 200. In the third the paint before the zoom was already too slow, so no
    // intermediate step appears.
    const Row rows[] = {
        {"within the budget", kBudget, kBudget, {120, 140, 160, 180, 200}},
        {"a step over the budget", kBudget, kBudget + 1, {120, 200}},
        {"a sheet that painted over the budget before", kBudget + 1, kBudget, {200}},
    };
    const ScopedZoomSteps steps(5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The paint time is set twice: this value applies to the paints of the set-up, the one
        // after Settle to the paints of the zoom. ZoomTo judges by the last paint, so the order
        // counts.
        m_view.paintMs = int(row.paintBeforeMs);
        m_doc.SetZoomView(100);
        m_view.OnInitialUpdate();
        Settle();
        m_view.paintMs = int(row.stepMs);
        m_view.ZoomTo(200);
        // Back to zero, so that later paints of the view cost no extra time.
        m_view.paintMs = 0;
        std::vector<int> painted;
        for (const auto& paint : m_view.paints)
            painted.push_back(paint.zoom);
        EXPECT_EQ(painted, row.painted);
        EXPECT_EQ(m_doc.GetZoomView(), 200);
    }
}

TEST_F(SheetViewTest, ZoomKeepsTheMiddleDocumentPointInTheMiddle)
{
    // Near the bottom right: centring before the scroll range has grown would stop short of the point.
    struct Row {
        const char* name;
        int from;
        int to;
        Point scroll;
    };
    const Row rows[] = {
        {"in near the far edges", 100, 200, {800, 550}},
        {"in from the middle", 100, 300, {300, 200}},
        {"out again", 300, 150, {1500, 1200}},
    };
    const ScopedZoomSteps steps(5);
    Resize({800, 600});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_doc.SetZoomView(row.from);
        m_view.OnInitialUpdate();
        QApplication::processEvents();
        m_view.ScrollToPosition(row.scroll);
        ASSERT_EQ(m_view.GetScrollPosition(), row.scroll);
        const Point middle = m_view.GetClientCenterInDoc();
        m_view.ZoomTo(row.to);
        const Point after = m_view.GetClientCenterInDoc();
        // One pixel of the new zoom.
        const int tolerance = 200 / row.to + 1;
        EXPECT_LE(std::abs(after.x - middle.x), tolerance) << middle.x << " became " << after.x;
        EXPECT_LE(std::abs(after.y - middle.y), tolerance) << middle.y << " became " << after.y;
    }
}

TEST_F(SheetViewTest, ZoomOutsideTheRangeOrToTheSameZoomChangesNothingElse)
{
    {
        testsupport::ScopedLogCapture log;
        // Values outside the range are refused with one log entry each and leave both the view and
        // the document at 100.
        m_view.ZoomTo(1001);
        m_view.ZoomTo(9);
        EXPECT_EQ(m_view.GetRatio(), 100);
        EXPECT_EQ(m_doc.GetZoomView(), 100);
        EXPECT_EQ(log.Entries().size(), 2u);
    }
    // Asking for the current zoom is treated differently from a bad value: it raises an assertion
    // instead of a log entry.
    testsupport::ScopedAssertRecorder asserts;
    m_view.ZoomTo(100);
    EXPECT_EQ(asserts.Assertions().size(), 1u);
    EXPECT_EQ(m_view.GetRatio(), 100);
}

TEST_F(SheetViewTest, ScrollSizesTakeTheMetricFormFromTheSheetAndThePixelFormAfterAZoom)
{
    EXPECT_EQ(m_view.GetScrollMapMode(), MapMode::Metric);
    // The metric form is units times zoom divided by 60: 2970 * 100 / 60 = 4950 and 2100 * 100 /
    // 60 = 3500.
    EXPECT_EQ(m_view.GetTotalSize(), Size(MulDiv(2970, 100, 60), MulDiv(2100, 100, 60)));
    m_view.ZoomTo(300);
    EXPECT_EQ(m_view.GetScrollMapMode(), MapMode::Text);
    // The pixel form is the sheet in pixels plus 2 on each axis: 2970 units are 4500 pixels at 300
    // %, and 2100 units round to 3182.
    EXPECT_EQ(m_view.GetTotalSize(), Size(4500 + 2, 3182 + 2));

    // Ignored: a negative size.
    m_view.SetDrawingSize({-1, 100});
    EXPECT_EQ(m_view.GetScrollMapMode(), MapMode::Text);
    m_view.SetDrawingSize({1000, 500});
    // The zoom is still 300 here, so 1000 * 300 / 60 = 5000 and 500 * 300 / 60 = 2500.
    EXPECT_EQ(m_view.GetTotalSize(), Size(5000, 2500));
    EXPECT_EQ(m_view.GetScrollMapMode(), MapMode::Metric);
}

TEST_F(SheetViewTest, SelectingASymbolBringsItsLabelsOnce)
{
    const viewtest::ScopedLibrary library;
    const QString guid = m_doc.GetRepository().AddPartFromLibrary(QStringLiteral("Passive\\Resistor.npd"));
    ASSERT_FALSE(guid.isEmpty());
    CElem* symbol = InsertSymbol(m_doc, guid, {1000, 600}, "R1", "10k");
    CText* type = symbol->GetTypeLabel();
    CText* value = symbol->GetValueLabel();
    int count = 0;

    // False replaces the selection and true adds to it. Either way the symbol's two labels are
    // listed behind it, which makes 3 entries.
    m_view.Select(symbol, false);
    m_view.GetSelectionRect(&count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{symbol, type, value}));
    EXPECT_TRUE(symbol->IsSelected());
    EXPECT_FALSE(type->IsSelected()) << "labels are listed, not selected themselves";

    m_view.Select(symbol, true);
    m_view.GetSelectionRect(&count);
    EXPECT_EQ(count, 3);

    // A label selected first is not listed twice.
    m_view.Select(value, false);
    // The value label keeps its place at the front, and adding the symbol appends just the symbol
    // and the label still absent.
    m_view.Select(symbol, true);
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{value, symbol, type}));

    // The expected rectangle is the union of the three positions, widened by 20 units on each
    // side. They are normalised first, since min and max would pick wrong edges from a reversed
    // rectangle.
    Rect expected = symbol->GetPosition().Normalized();
    for (const CDrawObj* label : {static_cast<const CDrawObj*>(type), static_cast<const CDrawObj*>(value)}) {
        const Rect box = label->GetPosition().Normalized();
        expected = Rect(std::min(expected.left, box.left), std::min(expected.top, box.top),
                        std::max(expected.right, box.right), std::max(expected.bottom, box.bottom));
    }
    EXPECT_EQ(m_view.GetSelectionRect(&count), expected.Inflated(20, 20));

    // Deselecting the symbol leaves its labels.
    m_view.Deselect(symbol);
    EXPECT_FALSE(m_view.IsSelected(symbol));
    EXPECT_FALSE(symbol->IsSelected());
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{value, type}));

    m_view.RemoveFromSelection(type);
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{value}));
    m_view.Select(nullptr, false);
    EXPECT_TRUE(m_view.GetSelection().empty());
    EXPECT_EQ(m_view.GetSelectionRect(&count), Rect());
    // An empty selection also writes the count, so the 3 from before does not remain in the
    // variable.
    EXPECT_EQ(count, 0);
}

TEST_F(SheetViewTest, SelectWithinRectTakesTheActiveLayerOnly)
{
    CDrawRect* lower = AddBox(m_doc, {100, 100, 300, 300});
    CDrawRect* upperInside = AddBox(m_doc, {400, 100, 600, 300});
    CDrawRect* upperOutside = AddBox(m_doc, {2000, 1500, 2200, 1700});
    // The first object of the list now forms the lower layer and the other two the upper one, so
    // the boxes have to be added in this order.
    m_doc.m_lowerLayerCount = 1;
    // The band is given in client pixels, as a mouse drag would give it, and not in document
    // units.
    const Rect band = m_view.DocToClient(Rect(0, 0, 1000, 1000));

    m_view.Select(upperOutside, false);
    m_view.SelectWithinRect(band, true);
    // The lower box lies inside the band too but is left out, as the upper layer is active. The
    // box outside the band stays because this call adds to the selection.
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{upperOutside, upperInside}));
    int layer = -1;
    EXPECT_TRUE(m_view.GetSelectionLayer(&layer));
    EXPECT_EQ(layer, 1);

    m_view.SelectWithinRect(band, false);
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{upperInside}));
    EXPECT_FALSE(upperOutside->IsSelected());

    m_view.SetLayer(0);
    EXPECT_TRUE(m_view.IsLowerLayerActive());
    m_view.SelectWithinRect(band, true);
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{upperInside, lower}));
    // With objects of both layers selected there is no single answer, so the function returns
    // false.
    EXPECT_FALSE(m_view.GetSelectionLayer(&layer)) << "both layers";
}

TEST_F(SheetViewTest, NullObjectsAreLoggedAndChangeNothing)
{
    testsupport::ScopedLogCapture log;
    EXPECT_FALSE(m_view.IsSelected(nullptr));
    m_view.Deselect(nullptr);
    m_view.RemoveFromSelection(nullptr);
    m_view.InvalObj(nullptr);
    // Here the null is the count pointer and not an object; it is logged like the other four,
    // which makes the 5 entries.
    EXPECT_EQ(m_view.GetSelectionRect(nullptr), Rect());
    EXPECT_EQ(log.Entries().size(), 5u);
    EXPECT_TRUE(PaintsAfterEvents().empty());
}

TEST_F(SheetViewTest, HintsRepaintWhatTheyName)
{
    CDrawRect* box = AddBox(m_doc, {1000, 1000, 1200, 1100});
    m_view.Select(box, false);
    // Selecting the box has asked for repaints of its own; they are worked off here so that each
    // hint is measured alone.
    Settle();
    const Rect client = m_view.GetClientRect();
    const Rect boxPixels = m_view.DocToClient(box->GetBoundRect());
    int count = 0;
    const Rect selectionPixels = m_view.DocToClient(m_view.GetSelectionRect(&count));

    struct Row {
        const char* name;
        int hint;
        Rect repainted;
    };
    // The expected areas are in pixels and are worked out beforehand. For the object hint the
    // margin is 50 pixels while the view is inactive and 100 once it is active with the object
    // selected, as checked below the loop.
    const Row rows[] = {
        {"0: everything", CDrawView::kHintAll, client},
        {"1: the object with room for handles", CDrawView::kHintObject, boxPixels.Inflated(50, 50)},
        {"2: the selection", CDrawView::kHintSelection, selectionPixels},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_view.OnUpdate(nullptr, row.hint, box);
        const auto paints = PaintsAfterEvents();
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].area, row.repainted);
    }

    m_view.ActivateView(true);
    // Activation repaints the selection, and that paint must be gone before the next hint is
    // measured.
    Settle();
    m_view.OnUpdate(nullptr, CDrawView::kHintObject, box);
    // at() throws when nothing was painted, so a lost repaint fails the test instead of reading
    // past the end.
    ASSERT_EQ(PaintsAfterEvents().at(0).area, boxPixels.Inflated(100, 100)) << "active and selected";

    m_view.OnUpdate(nullptr, CDrawView::kHintEmptySelection, nullptr);
    EXPECT_TRUE(m_view.GetSelection().empty());
    EXPECT_FALSE(m_view.IsSelected(box));
    EXPECT_TRUE(PaintsAfterEvents().empty()) << "3 empties without repainting";

    testsupport::ScopedAssertRecorder asserts;
    // A number behind the known hints raises an assertion.
    m_view.OnUpdate(nullptr, 4, nullptr);
    EXPECT_EQ(asserts.Assertions().size(), 1u);
}

TEST_F(SheetViewTest, ActivationTakesTheDocumentZoomAndRepaintsTheSelection)
{
    // The frame is registered before the activation, because it can record only the zooms reported
    // while it is linked.
    FakeMainFrame frame;
    CDrawRect* box = AddBox(m_doc, {100, 100, 300, 200});
    m_view.Select(box, false);
    Settle();

    // Another view of the document was zoomed last.
    m_doc.SetZoomView(300);
    m_view.ActivateView(true);
    EXPECT_TRUE(m_view.IsActive());
    EXPECT_EQ(m_view.GetRatio(), 300);
    ASSERT_FALSE(frame.zooms.empty());
    EXPECT_EQ(frame.zooms.back(), 300);
    EXPECT_EQ(m_view.GetTotalSize(), Size(4500 + 2, 3182 + 2)) << "the scroll sizes follow at once";
    // Fetching these paints also uses them up, so the list taken after the deactivation holds that
    // one repaint.
    const auto paints = PaintsAfterEvents();
    ASSERT_FALSE(paints.empty());

    m_view.ActivateView(false);
    EXPECT_FALSE(m_view.IsActive());
    int count = 0;
    const Rect selection = m_view.DocToClient(m_view.GetSelectionRect(&count));
    const auto deactivation = PaintsAfterEvents();
    ASSERT_EQ(deactivation.size(), 1u);
    // A window receives paints for its visible part, so the selection rectangle is cut to the
    // client area before comparing.
    EXPECT_EQ(deactivation[0].area, Rect::Intersection(selection, m_view.GetClientRect()));
}

TEST_F(SheetViewTest, SnapMarkerRepaintsOnlyWhenItChangesAndShowsOnTheScreenOnly)
{
    KSnapMarker& marker = m_view.GetSnapMarker();
    const Point at(1000, 600);
    marker.Show(m_view, at, 1);
    auto paints = PaintsAfterEvents();
    ASSERT_EQ(paints.size(), 1u);
    // The marker's area reaches 30 pixels from its point on each side, measured in pixels and not
    // in document units.
    EXPECT_EQ(paints[0].area, Rect(m_view.DocToClient(at), m_view.DocToClient(at)).Inflated(30, 30));

    marker.Show(m_view, at, 1);
    // Showing the same kind at the same point again changes nothing and so must not repaint.
    EXPECT_TRUE(PaintsAfterEvents().empty());

    const Point pixel = m_view.DocToClient(at);
    // The grab goes through the widget's screen painting, where the marker is drawn; PaintToImage
    // gives the drawing without it, so the same pixel must not be red there.
    const QImage screen = m_view.viewport()->grab().toImage();
    // The circle's outline lies 3 pixels from its centre at 100 %.
    EXPECT_EQ(screen.pixelColor(pixel.x + 3, pixel.y), QColor(255, 0, 0));
    const QImage image = PaintToImage();
    EXPECT_NE(image.pixelColor(pixel.x + 3, pixel.y), QColor(255, 0, 0));

    // The grab caused paints as well. They are cleared so that the single paint counted next
    // belongs to Hide.
    Settle();
    marker.Hide(m_view);
    EXPECT_EQ(marker.GetKind(), KSnapMarker::kHidden);
    EXPECT_EQ(PaintsAfterEvents().size(), 1u);
    marker.Hide(m_view);
    EXPECT_TRUE(PaintsAfterEvents().empty());
}

TEST(DrawViewFrameTest, AFramedViewFeedsItsRulers)
{
    CDrawDoc doc;
    doc.m_sizeDoc = kA4Landscape;
    // The document is declared first and so outlives the frame and the view inside it.
    const std::unique_ptr<RulerFrame> frame = CDrawView::CreateFramedView(doc);
    CDrawView* view = CDrawView::FromFrame(frame.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetDocument(), &doc);
    frame->resize(900, 700);
    // The frame must be laid out and shown before the scrolling below, since the scroll range
    // depends on the real window size.
    ASSERT_TRUE(testsupport::ShowExposed(*frame));

    Ruler* ruler = frame->HorizontalRuler();
    EXPECT_EQ(ruler->Calibration(), CDrawView::kRulerUnitsPerInch);
    // With zero steps the zoom jumps to 200 at once, without intermediate paints.
    const ScopedZoomSteps steps(0);
    view->ZoomTo(200);
    view->ScrollToPosition({300, 0});
    EXPECT_EQ(ruler->Zoom(), 200);
    const std::vector<RulerTick> ticks = ruler->Ticks();
    const auto tick = std::find_if(ticks.begin(), ticks.end(), [](const RulerTick& t) { return t.millimetres == 50; });
    ASSERT_NE(tick, ticks.end());
    // The tick for 50 millimetres belongs to document x 500, at 10 units a millimetre. DocToClient
    // already contains the scroll position, and ClientOffset turns the view's x into the ruler's.
    EXPECT_EQ(tick->pixel, ruler->ClientOffset() + view->DocToClient(Point(500, 0)).x) << "follows the scrolling";
}

} // namespace
