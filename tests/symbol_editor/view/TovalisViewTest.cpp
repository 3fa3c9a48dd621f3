/*
 * Drives a real canvas view next to a fake main frame and checks how it maps, zooms, stores its
 * settings and paints a part or an IC description. The fixture shows the view at a fixed client
 * size; its tests put items into the document and read back the view's state, the calls the fake
 * frame recorded, or pixels drawn into a memory image. A stored zoom takes effect in two stages:
 * LoadSettings reads it, then SetEditMode makes the zoom of the given item kind current. The
 * settings store and the static outlet number flag outlive a test, so the fixture resets both.
 */
#include "symbol_editor/view/TovalisView.h"

#include "common/KGraphElement.h"
#include "common/KIcDescription.h"
#include "common/KPartDescription.h"
#include "common/ObjProps.h"
#include "common/PartDrawing.h"
#include "platform/framework/SettingsStore.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDc.h"
#include "platform/widgets/Ruler.h"
#include "platform/widgets/RulerFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "tests/symbol_editor/view/FakeTovalisFrame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScopedValueRollback>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::FakeFrame;

// Opens up the view's inner mouse and selection state, so a test can set a hover, a selection or a
// band directly instead of simulating mouse input. It also logs the zoom at each OnDraw, which
// turns the number and order of paints into something a test can compare.
class TestView : public CTovalisView {
public:
    using CTovalisView::m_band;
    using CTovalisView::m_hovered;
    using CTovalisView::m_mouseMode;
    using CTovalisView::m_selection;

    void OnDraw(DeviceContext* dc) override
    {
        // Logged before the base class draws, so the entry is the zoom this paint starts with.
        paintedZooms.push_back(GetZoom());
        CTovalisView::OnDraw(dc);
    }
    std::vector<int> paintedZooms;
};

// Both lines run from x -120 to 120 at heights that are not multiples of 50, so a sample on them
// cannot hit a horizontal grid line by accident.
const KGraphElement::Points kLine{Point(-120, -130), Point(120, -130), Point(), Point()};
const KGraphElement::Points kOtherLine{Point(-120, 170), Point(120, 170), Point(), Point()};

// A library window of 1200 x 1200 client pixels (no bars, no frame), initialised as the program does,
// with a canvas of half extent 500.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before OnInitialUpdate, which reads the settings; otherwise values left by
        // an earlier test would decide the zoom and the canvas size.
        testsupport::ClearSettings();
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setFrameShape(QFrame::NoFrame);
        m_doc.AddView(&m_view);
        m_view.resize(1200, 1200);
        ASSERT_TRUE(testsupport::ShowExposed(m_view));
        m_view.OnInitialUpdate();
        QApplication::processEvents();
        // Showing and initialising the view may already have painted it; those entries must not
        // count in a test.
        m_view.paintedZooms.clear();
    }
    void TearDown() override
    {
        // The flag is static in KGraphElement, not part of the view, so it would carry over into
        // the next test.
        KGraphElement::m_bShowoutletnumbers = false;
        testsupport::ClearSettings();
    }

    // A part of two lines, loaded as the library bar loads one.
    void LoadPart()
    {
        auto part = std::make_unique<KPartDescription>();
        m_first = part->AddGE(KGEAncestor::kLine, ObjProps(), kLine);
        m_second = part->AddGE(KGEAncestor::kLine, ObjProps(), kOtherLine);
        // The document takes over the part. m_first and m_second are plain pointers into it and
        // hold only until the element is removed or the item is replaced; nothing here resets
        // them.
        m_doc.SetPart(std::move(part));
        m_view.SetEditMode(1);
    }
    // Goes through the settings store instead of OnZoom, so there are no intermediate steps and
    // values that the zoom command ignores can be used too. SetEditMode(1) must follow
    // LoadSettings, as it makes the part zoom the current one.
    void ShowAtZoom(int zoom)
    {
        SettingsStore().setValue("PdEditor/ZoomPd", zoom);
        m_view.LoadSettings();
        m_view.SetEditMode(1);
    }
    // Draws the view into a memory image of client size, so that client coordinates are also pixel
    // coordinates of the result. OnPrepareDC must run before OnDraw, as it does for a window
    // paint, to set up the mapping.
    QImage Paint()
    {
        auto dc = PainterDc::CreateMemory(m_view.GetClientRect().GetSize());
        EXPECT_TRUE(dc);
        // The ASSERT macros need a function returning void, so a failure is reported by EXPECT and
        // the function leaves with a null image.
        if (!dc)
            return QImage();
        m_view.OnPrepareDC(dc.get(), false);
        m_view.OnDraw(dc.get());
        return *dc->Pixels();
    }
    static ColorRef At(const QImage& image, Point p) { return FromQColor(image.pixelColor(p.x, p.y)); }

    // Members are destroyed in reverse order: the view goes first, while the document it was added
    // to and the frame still exist.
    FakeFrame m_frame;
    CTovalisDoc m_doc;
    TestView m_view;
    KGraphElement* m_first = nullptr;
    KGraphElement* m_second = nullptr;
};

TEST_F(CanvasTest, MapsTheCanvasAnisotropicallyWithAnIntegerWindowExtentAndCentresIt)
{
    // Client pixels of the canvas's left/top edge, its centre and its right/bottom edge. Up to 200 % the
    // canvas is smaller than the window and centred; from 300 % it scrolls with the origin in the middle.
    // 300 % has the window extent 66, so a unit is 100 / 66 pixels.
    struct Row {
        int zoom;
        int low;
        int centre;
        int high;
    };
    // At 100 % a unit is half a pixel, so the half extent of 500 covers 250 pixels: 600 - 250 =
    // 350 and 600 + 250 = 850. At 300 % it covers 500 * 100 / 66 = 757.57 pixels; the edges at
    // -157.57 and 1357.57 are both expected rounded down, hence -158 and 1357.
    const Row rows[] = {
        {100, 350, 600, 850},
        {200, 100, 600, 1100},
        {300, -158, 600, 1357},
        {800, -1400, 600, 2600},
        {1000, -1900, 600, 3100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "zoom " << row.zoom);
        ShowAtZoom(row.zoom);
        ASSERT_EQ(m_view.GetZoom(), row.zoom);
        const Point points[] = {{-500, -500}, {500, -500}, {-500, 500}, {500, 500}, {0, 0}};
        for (const Point p : points) {
            SCOPED_TRACE(testing::Message() << "canvas point " << p.x << ", " << p.y);
            const Point client = m_view.CanvasToClient(p);
            // One lambda serves both axes, because the window and the canvas are square: the sign
            // of the coordinate picks the low edge, the centre or the high edge.
            const auto expected = [&](int32_t v) { return v < 0 ? row.low : v > 0 ? row.high : row.centre; };
            EXPECT_EQ(client.x, expected(p.x));
            EXPECT_EQ(client.y, expected(p.y));
            const Point back = m_view.ClientToCanvas(client);
            // The way back may be off by one unit, since pixels are whole numbers: at 100 % two
            // neighbouring units share one pixel.
            EXPECT_LE(std::abs(back.x - p.x), 1);
            EXPECT_LE(std::abs(back.y - p.y), 1);
        }
        EXPECT_EQ(m_view.GetClientCenterInCanvas(), Point(0, 0));
    }
}

TEST(ZoomStepsTest, ApproachesTheTargetByAFiftiethOfWhatIsLeftAndEndsExactlyOnIt)
{
    const std::vector<int> down = zoomSteps(800, 100);
    ASSERT_FALSE(down.empty());
    // 700 are left at the start, and a fiftieth of that is 14.
    EXPECT_EQ(down.front() - 800, -14);
    EXPECT_EQ(down.back(), 100);
    EXPECT_LE(down.size(), 50u);
    // Ascending when read backwards means the zoom never rises on the way down.
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));

    struct Row {
        int from;
        int to;
    };
    // The pairs with a distance of 1 matter most: a fiftieth of 1 is 0 in whole numbers, yet the
    // list must not be empty and must still end on the target.
    for (const Row row : {Row{100, 1000}, Row{100, 101}, Row{1000, 999}, Row{200, 400}}) {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to);
        const std::vector<int> steps = zoomSteps(row.from, row.to);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), row.to);
        EXPECT_LE(steps.size(), 50u);
        EXPECT_EQ(std::adjacent_find(steps.begin(), steps.end()), steps.end()) << "every step moves";
    }
    EXPECT_TRUE(zoomSteps(400, 400).empty());
}

TEST_F(CanvasTest, ZoomRepaintsEveryStepAtOnceAndIgnoresValuesOutsideTheRange)
{
    // A small window: every step paints it.
    m_view.resize(300, 300);
    LoadPart();
    ASSERT_EQ(m_view.GetZoom(), 800);
    // Handles the paints still pending from the resize and the new part, so that the log then
    // holds the zoom's own paints.
    QApplication::processEvents();
    m_view.paintedZooms.clear();

    m_frame.selected = 100;
    m_view.OnZoom();
    // No events are processed between OnZoom and this check. Paints that were merely queued would
    // be missing from the log, and merged ones would leave fewer entries than steps.
    EXPECT_EQ(m_view.paintedZooms, zoomSteps(800, 100)) << "one synchronous paint a step";
    EXPECT_EQ(m_view.GetZoom(), 100);
    EXPECT_EQ(m_view.GetZoomPd(), 100);
    EXPECT_EQ(m_view.GetClientCenterInCanvas(), Point(0, 0));

    // The command ignores 50 although LoadSettings accepts it as a stored part zoom, so the two
    // ranges must not be taken for the same.
    for (const int outside : {50, 2000, 0}) {
        SCOPED_TRACE(outside);
        m_view.paintedZooms.clear();
        m_frame.selected = outside;
        m_view.OnZoom();
        EXPECT_EQ(m_view.GetZoom(), 100);
        EXPECT_TRUE(m_view.paintedZooms.empty());
    }

    m_frame.selected = 100;
    EXPECT_TRUE(m_view.OnCommand(tovcmd::kZoomIn));
    EXPECT_EQ(m_view.GetZoom(), 200);
    EXPECT_TRUE(m_view.OnCommand(tovcmd::kZoomOut));
    EXPECT_EQ(m_view.GetZoom(), 100);
    QTest::keyClick(&m_view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(m_view.GetZoom(), 200);
    EXPECT_EQ(m_view.GetZoomIc(), 200) << "the IC zoom is the stored default";
}

TEST_F(CanvasTest, LoadSettingsBringsTheStoredValuesIntoRange)
{
    struct Row {
        const char* key;
        QVariant stored;
        int (CTovalisView::*get)() const;
        int expected;
    };
    // A zoom outside 50 to 1000 falls back to its default, 800 for parts and 200 for ICs; it is
    // not moved to the nearest limit. The view size works differently: the stored number counts
    // hundreds, so 5 gives 500, and the result is limited to 100 to 10000. Only text or a missing
    // value gives the default 500.
    const Row rows[] = {
        {"PdEditor/ZoomPd", 20, &CTovalisView::GetZoomPd, 800},
        {"PdEditor/ZoomPd", 1200, &CTovalisView::GetZoomPd, 800},
        {"PdEditor/ZoomPd", 50, &CTovalisView::GetZoomPd, 50},
        {"PdEditor/ZoomPd", "much", &CTovalisView::GetZoomPd, 800},
        {"PdEditor/ZoomIc", 49, &CTovalisView::GetZoomIc, 200},
        {"PdEditor/ZoomIc", 1000, &CTovalisView::GetZoomIc, 1000},
        {"PdEditor/ZoomIc", QVariant(), &CTovalisView::GetZoomIc, 200},
        {"PdEditor/ViewSize", 5, &CTovalisView::GetHalfExtent, 500},
        {"PdEditor/ViewSize", 100000, &CTovalisView::GetHalfExtent, 10000},
        {"PdEditor/ViewSize", 0, &CTovalisView::GetHalfExtent, 100},
        {"PdEditor/ViewSize", -7, &CTovalisView::GetHalfExtent, 100},
        {"PdEditor/ViewSize", "wide", &CTovalisView::GetHalfExtent, 500},
        {"PdEditor/ViewSize", QVariant(), &CTovalisView::GetHalfExtent, 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " " << row.stored.toString().toStdString());
        testsupport::ClearSettings();
        // An invalid QVariant stands for a key that is not stored at all.
        if (row.stored.isValid())
            SettingsStore().setValue(row.key, row.stored);
        m_view.LoadSettings();
        EXPECT_EQ((m_view.*row.get)(), row.expected);
    }
}

TEST_F(CanvasTest, TheLargestCanvasAtTheLargestZoomFitsItsScrollSizes)
{
    SettingsStore().setValue("PdEditor/ViewSize", 100000);
    SettingsStore().setValue("PdEditor/ZoomPd", 1000);
    m_view.OnInitialUpdate();
    LoadPart();
    // The half extent is limited to 10000, so the canvas is 20000 units wide; at 1000 % a unit is
    // 5 pixels, which makes 100000, and the scroll size adds 2.
    EXPECT_EQ(m_view.GetTotalDeviceSize(), Size(100002, 100002));
    EXPECT_EQ(m_view.GetClientCenterInCanvas(), Point(0, 0));
    const QImage image = Paint();
    EXPECT_EQ(At(image, m_view.CanvasToClient(Point(0, 1))), CTovalisView::kAxisColor);
}

TEST_F(CanvasTest, OutletNumbersFollowTheSettingAndTheCommandAndAreStoredAtTheEnd)
{
    SettingsStore().setValue("PdEditor/ShowOutletNumbers", 1);
    m_view.LoadSettings();
    EXPECT_TRUE(KGraphElement::m_bShowoutletnumbers);
    CommandUpdate update(tovcmd::kViewOutletNumbers);
    ASSERT_TRUE(m_view.OnUpdateCommand(update));
    EXPECT_EQ(update.GetCheck(), CheckState::Checked);

    EXPECT_TRUE(m_view.OnCommand(tovcmd::kViewOutletNumbers));
    EXPECT_FALSE(KGraphElement::m_bShowoutletnumbers);
    ASSERT_TRUE(m_view.OnUpdateCommand(update));
    EXPECT_EQ(update.GetCheck(), CheckState::Unchecked);

    SettingsStore().setValue("PdEditor/ZoomPd", 400);
    m_view.LoadSettings();
    // The store still holds 1, so loading again turns the numbers back on: the command changes the
    // flag but does not write the setting.
    ASSERT_TRUE(m_view.GetShowOutletNumbers());
    EXPECT_TRUE(m_view.OnCommand(tovcmd::kViewOutletNumbers));
    // With the store emptied, the values read below can only come from SaveSettings.
    testsupport::ClearSettings();
    m_view.SaveSettings();
    const QSettings store = SettingsStore();
    EXPECT_EQ(store.value("PdEditor/ShowOutletNumbers").toInt(), 0);
    EXPECT_EQ(store.value("PdEditor/ZoomPd").toInt(), 400);
    EXPECT_EQ(store.value("PdEditor/ZoomIc").toInt(), 200);
}

TEST_F(CanvasTest, APartIsPaintedOverTheGridWithItsHoveredAndSelectedElements)
{
    const QImage empty = Paint();
    QImage white(empty.size(), empty.format());
    white.fill(Qt::white);
    EXPECT_EQ(empty, white) << "nothing loaded: plain white";

    LoadPart();
    // At 200 % a unit is exactly one pixel, so each sampled canvas point has a pixel of its own.
    // Grid lines lie at multiples of 50; coordinates such as 30 and 230 fall between them.
    ShowAtZoom(200);
    const auto at = [&](const QImage& image, int32_t x, int32_t y) { return At(image, m_view.CanvasToClient(Point(x, y))); };
    QImage image = Paint();
    EXPECT_EQ(at(image, 0, 230), CTovalisView::kAxisColor);
    EXPECT_EQ(at(image, 230, 0), CTovalisView::kAxisColor);
    EXPECT_EQ(at(image, 50, 230), CTovalisView::kGridColor);
    EXPECT_EQ(at(image, -450, 230), CTovalisView::kGridColor);
    EXPECT_EQ(at(image, 230, 450), CTovalisView::kGridColor);
    EXPECT_EQ(at(image, 230, -50), CTovalisView::kGridColor);
    EXPECT_EQ(at(image, 30, 30), CTovalisView::kCanvasColor);
    // No line on the border itself, nor outside the canvas.
    EXPECT_EQ(at(image, -500, 230), CTovalisView::kCanvasColor);
    EXPECT_EQ(at(image, 230, -500), CTovalisView::kCanvasColor);
    EXPECT_EQ(at(image, 500, 230), CTovalisView::kCanvasColor);
    EXPECT_EQ(at(image, 230, 500), CTovalisView::kCanvasColor);
    EXPECT_EQ(at(image, 230, -520), CTovalisView::kCanvasColor);
    // A client position, not a canvas point: at this zoom the canvas begins at pixel 100, so this
    // lies outside it.
    EXPECT_EQ(At(image, {50, 50}), CTovalisView::kCanvasColor);
    EXPECT_EQ(at(image, 30, -130), kPartColor);
    EXPECT_EQ(at(image, 30, 170), kPartColor);

    m_view.m_hovered = m_first;
    m_view.m_selection = {m_second};
    image = Paint();
    EXPECT_EQ(at(image, 30, -130), kHoveredElementColor);
    EXPECT_EQ(at(image, 30, 170), kSelectedPartColor);
    // m_hovered still points to the same element, so both states apply to it at once.
    m_view.m_selection = {m_first};
    image = Paint();
    EXPECT_EQ(at(image, 30, -130), kSelectedPartColor) << "the selection is drawn over the hovered element";

    m_view.m_mouseMode = CTovalisView::kMouseBand;
    m_view.m_band = Rect(200, 200, 300, 300);
    image = Paint();
    EXPECT_EQ(at(image, 230, 230), CTovalisView::kBandColor);
    EXPECT_EQ(at(image, 250, 230), CTovalisView::kGridColor) << "the grid goes over the band";
    m_view.m_mouseMode = CTovalisView::kMouseIdle;
    EXPECT_EQ(at(Paint(), 230, 230), CTovalisView::kCanvasColor);
    QImage file = Paint();
    file.save(testsupport::ArtifactDir() + "/tovalis-canvas.png");
}

TEST_F(CanvasTest, AnIcDescriptionIsPaintedCentredInBlackWithoutTheGrid)
{
    auto ic = std::make_unique<KIcDescription>();
    ic->SetNotch(true);
    // Read before the move below, which leaves ic empty.
    const Rect body = ic->Body(Point());
    m_doc.SetIc(std::move(ic));
    m_view.SetEditMode(2);
    SettingsStore().setValue("PdEditor/ZoomIc", 200);
    m_view.LoadSettings();
    m_view.SetEditMode(2);
    const auto at = [&](const QImage& image, int32_t x, int32_t y) { return At(image, m_view.CanvasToClient(Point(x, y))); };
    const QImage image = Paint();
    EXPECT_EQ(at(image, body.left, 0), kPartColor);
    EXPECT_EQ(at(image, body.right, 100), kPartColor);
    EXPECT_EQ(at(image, 0, body.bottom), kPartColor);
    EXPECT_EQ(at(image, 0, 230), CTovalisView::kCanvasColor) << "no axis";
    EXPECT_EQ(at(image, 50, 230), CTovalisView::kCanvasColor) << "no grid";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Equal channels allow black, white and the greys of smoothed edges, but no colour
            // anywhere.
            ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
        }
    }

    // The outlet numbers of the switch, 1..14, in the outlet numbers' colour.
    m_view.OnCommand(tovcmd::kViewOutletNumbers);
    ASSERT_TRUE(m_view.GetShowOutletNumbers());
    const QImage numbered = Paint();
    int blue = 0;
    for (int y = 0; y < numbered.height(); ++y) {
        for (int x = 0; x < numbered.width(); ++x) {
            const QColor c = numbered.pixelColor(x, y);
            // The picture without numbers was purely grey, so a pixel with clearly more blue than
            // red must come from the numbers.
            if (c.blue() > c.red() + 60)
                ++blue;
        }
    }
    EXPECT_GT(blue, 0);
}

TEST_F(CanvasTest, SetEditModeShowsTheBarOfTheItemAndTakesItsZoom)
{
    SettingsStore().setValue("PdEditor/ZoomIc", 400);
    m_view.LoadSettings();
    struct Row {
        int kind;
        std::vector<std::string> calls;
        bool propsShown;
        bool icShown;
        int editMode;
        int zoom;
    };
    // The order of the rows matters, since the view is not reset between them. Kind 0 hides both
    // bars but keeps the last mode and zoom, so it is tried once after an IC and once after a
    // part. For the other kinds the bar not needed is hidden before the right one is shown.
    const Row rows[] = {
        {1, {"ic hidden", "props shown", "zoom 800"}, true, false, CTovalisView::kModePart, 800},
        {2, {"props hidden", "ic shown", "zoom 400"}, false, true, CTovalisView::kModeIc, 400},
        {0, {"ic hidden", "props hidden"}, false, false, CTovalisView::kModeIc, 400},
        {1, {"ic hidden", "props shown", "zoom 800"}, true, false, CTovalisView::kModePart, 800},
        {0, {"ic hidden", "props hidden"}, false, false, CTovalisView::kModePart, 800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        m_frame.calls.clear();
        m_view.SetEditMode(row.kind);
        EXPECT_EQ(m_frame.calls, row.calls);
        EXPECT_EQ(m_frame.propsShown, row.propsShown);
        EXPECT_EQ(m_frame.icShown, row.icShown);
        EXPECT_EQ(m_view.GetEditMode(), row.editMode);
        EXPECT_EQ(m_view.GetClipKind(), 0) << "loading an item copies nothing";
        EXPECT_EQ(m_view.GetZoom(), row.zoom);
        EXPECT_EQ(m_view.GetClientCenterInCanvas(), Point(0, 0));
    }
}

TEST_F(CanvasTest, EveryViewAndBarLetsGoBeforeTheItemOrAnElementGoes)
{
    LoadPart();
    // Fetches the elements from the document's current part each time. A failed ASSERT in here
    // leaves the lambda only, not the test.
    const auto select = [&] {
        KPartDescription* part = m_doc.GetPart();
        ASSERT_TRUE(part);
        m_view.m_hovered = part->GetGraphElements()[0].get();
        m_view.m_selection = {part->GetGraphElements()[0].get(), part->GetGraphElements()[1].get()};
    };
    select();
    int drops = m_frame.drops;
    // Only one of the two selected elements is removed, yet the whole selection and the hover must
    // be gone afterwards.
    ASSERT_TRUE(m_doc.RemoveElement(m_doc.GetPart(), m_view.m_selection.front()));
    EXPECT_TRUE(m_view.GetSelection().empty());
    EXPECT_FALSE(m_view.GetHovered());
    EXPECT_EQ(m_frame.drops, drops + 1);
    // Painting would follow any pointer to a destroyed element that the view had kept.
    Paint();

    LoadPart();
    for (const auto& replace : std::initializer_list<std::function<void()>>{
             [&] { m_doc.SetPart(std::make_unique<KPartDescription>()); },
             [&] { m_doc.SetIc(std::make_unique<KIcDescription>()); },
             [&] { m_doc.LoadItem(QStringLiteral("/nowhere"), QStringLiteral("G\\a.npd")); },
             [&] { m_doc.Clear(); }}) {
        LoadPart();
        select();
        // Read after LoadPart, because its SetPart replaces an item as well and may raise the
        // count.
        drops = m_frame.drops;
        replace();
        EXPECT_TRUE(m_view.GetSelection().empty());
        EXPECT_FALSE(m_view.GetHovered());
        EXPECT_EQ(m_frame.drops, drops + 1);
        Paint();
    }
}

TEST(CanvasFrameTest, TheRulersCountFromThePartsCentreAtTheCanvasZoom)
{
    testsupport::ClearSettings();
    FakeFrame mainFrame;
    CTovalisDoc doc;
    RulerFrame frame;
    auto* view = new CTovalisView;
    frame.SetView(view);
    doc.AddView(view);
    frame.resize(900, 700);
    ASSERT_TRUE(testsupport::ShowExposed(frame));
    view->OnInitialUpdate();
    doc.SetPart(std::make_unique<KPartDescription>());
    view->SetEditMode(1);

    Ruler* ruler = frame.HorizontalRuler();
    EXPECT_EQ(ruler->Calibration(), CTovalisView::kRulerUnitsPerInch);
    EXPECT_EQ(ruler->Zoom(), 800);
    // Moves the view off its centred position, so a ruler that ignored scrolling would give a
    // different pixel below.
    view->ScrollToPosition(view->GetScrollPosition() + Point(37, 0));
    // Kept in a variable because the search needs begin and end of the same vector, and the
    // iterator found is used afterwards.
    const std::vector<RulerTick> ticks = ruler->Ticks();
    const auto tick = std::find_if(ticks.begin(), ticks.end(), [](const RulerTick& t) { return t.millimetres == 5; });
    ASSERT_NE(tick, ticks.end());
    // 5 mm correspond to 50 canvas units, 200 pixels from the centre at 800 %. ClientOffset
    // converts from the view's client pixels to those of the ruler.
    EXPECT_EQ(tick->pixel, ruler->ClientOffset() + view->CanvasToClient(Point(50, 0)).x) << "follows the scrolling";
    testsupport::ClearSettings();
}

} // namespace
