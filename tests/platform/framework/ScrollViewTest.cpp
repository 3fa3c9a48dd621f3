/*
 * Shows a real scroll view, sets its scroll sizes and compares scroll bars, positions and device
 * mappings with tables of expected values. The view's overridden hooks record paints, scrolls,
 * zooms and activations, and tests clear those lists after the setup where only later calls should
 * count. Scroll bars take room from the viewport, so the fixture lets events run after a size
 * change, and expectations use the client size and range read afterwards.
 */
#include "platform/framework/ScrollView.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <ostream>
#include <vector>

// These stay outside the unnamed namespace, as googletest finds PrintTo through the namespace of
// the argument's type.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const Size& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Records what the scroll view reports. The scroll and zoom hooks do not call the base class, and
// OnPrepareDC is made public so that tests can call it directly.
class TestView : public ScrollView {
public:
    struct Paint {
        Rect clipBox;
        Point viewportOrigin;
    };
    struct Activation {
        bool activate;
        ScrollView* activated;
        ScrollView* deactivated;
    };

    // Both values are read during the draw, so they show the mapping the view had already
    // prepared.
    void OnDraw(DeviceContext* dc) override { paints.push_back({dc->ClipBox(), dc->GetMapping().ViewportOrigin()}); }
    void OnActivateView(bool activate, ScrollView* activated, ScrollView* deactivated) override
    {
        activations.push_back({activate, activated, deactivated});
        ScrollView::OnActivateView(activate, activated, deactivated);
    }
    using ScrollView::OnPrepareDC;

    std::vector<Paint> paints;
    std::vector<Size> scrolls;
    std::vector<int> zoomDeltas;
    std::vector<Activation> activations;

protected:
    void OnScroll(Size scrolledBy) override { scrolls.push_back(scrolledBy); }
    bool OnWheelZoom(int angleDelta, Point) override
    {
        // Returning true reports the turn as used.
        zoomDeltas.push_back(angleDelta);
        return true;
    }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view.resize(400, 300);
        ASSERT_TRUE(testsupport::ShowExposed(m_view));
        // The metric expectations rest on 96 dpi, where 254 units of 0.1 mm make 96 pixels. A
        // failed assertion here keeps the test body from running.
        ASSERT_EQ(m_view.viewport()->logicalDpiX(), 96);
        ASSERT_EQ(m_view.viewport()->logicalDpiY(), 96);
    }
    // Lets the scroll bars appear and the viewport take its final size.
    void SetSizes(MapMode mode, Size total, Size page = {}, Size line = {})
    {
        m_view.SetScrollSizes(mode, total, page, line);
        QApplication::processEvents();
    }
    Size Client() const { return m_view.GetClientRect().GetSize(); }
    // The furthest scroll position in each direction, in device pixels.
    Point Range() const { return {m_view.horizontalScrollBar()->maximum(), m_view.verticalScrollBar()->maximum()}; }
    void Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(50, 50);
        // The pixel delta is left empty, so only the angle can cause the scroll. Sending to the
        // viewport delivers the event as a turn over the drawing.
        QWheelEvent event(at, m_view.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.viewport(), &event);
    }

    TestView m_view;
};

TEST_F(ScrollViewTest, ScrollSizeFormsGiveRangesAndSteps)
{
    struct Row {
        const char* name;
        MapMode mode;
        Size total, page, line;
        Size totalPixels, pagePixels, linePixels;
    };
    // A step left at 0 takes its default: a tenth of the total for a page and a tenth of that for
    // a line. For 2970 units this is about 1122 pixels, then 112 and 11. In the third row the line
    // height of 7 still comes from the total (794, 79, 7), not from the given page of 192 pixels.
    const Row rows[] = {
        {"metric: 0.1 mm at 96 dpi", MapMode::Metric, {2970, 2100}, {}, {},
         {MulDiv(2970, 96, 254), MulDiv(2100, 96, 254)}, {112, 79}, {11, 7}},
        {"pixels", MapMode::Text, {1485, 1052}, {}, {}, {1485, 1052}, {148, 105}, {14, 10}},
        {"metric steps given", MapMode::Metric, {2970, 2100}, {254, 508}, {127, 0},
         {MulDiv(2970, 96, 254), MulDiv(2100, 96, 254)}, {96, 192}, {48, 7}},
        {"tiny total: steps at least 1", MapMode::Text, {5, 50}, {}, {}, {5, 50}, {1, 5}, {1, 1}},
        {"negative total counts as 0", MapMode::Text, {-10, 600}, {}, {}, {0, 600}, {1, 60}, {1, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetSizes(row.mode, row.total, row.page, row.line);
        EXPECT_EQ(m_view.GetScrollMapMode(), row.mode);
        // The total is handed back as it was given, even -10; only its device size is raised to 0.
        EXPECT_EQ(m_view.GetTotalSize(), row.total);
        EXPECT_EQ(m_view.GetTotalDeviceSize(), row.totalPixels);
        EXPECT_EQ(m_view.GetPageDeviceSize(), row.pagePixels);
        EXPECT_EQ(m_view.GetLineDeviceSize(), row.linePixels);
        // A total that fits into the client area leaves nothing to scroll, hence the floor of 0.
        EXPECT_EQ(Range(), Point(std::max(0, row.totalPixels.cx - Client().cx),
                                 std::max(0, row.totalPixels.cy - Client().cy)));
        EXPECT_EQ(m_view.horizontalScrollBar()->pageStep(), row.pagePixels.cx);
        EXPECT_EQ(m_view.verticalScrollBar()->singleStep(), row.linePixels.cy);
    }
}

TEST_F(ScrollViewTest, RangeFollowsTheWindowSize)
{
    SetSizes(MapMode::Text, {1000, 800});
    m_view.ScrollToPosition({1000, 800});
    // The window grows, so the range shrinks and the position, which was at the old end, has to
    // move back to the new one.
    m_view.resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(Range(), Point(1000 - Client().cx, 800 - Client().cy));
    EXPECT_EQ(m_view.GetScrollPosition(), Range());
    EXPECT_FALSE(m_view.scrolls.empty());
}

TEST_F(ScrollViewTest, CenterOnPointStaysInRange)
{
    struct Row {
        const char* name;
        Size total;
        Point point;
        // A function, because the client size and range are known only once the row's sizes are
        // set.
        Point (*expected)(Size client, Point range);
    };
    // Centring puts the point at half the client size. For 1990 of 2000 that asks for 1990 - c /
    // 2, past the end at 2000 - c for this window, so the end is expected; for 10 it would be
    // negative, so 0 is.
    const Row rows[] = {
        {"middle", {2000, 1500}, {1000, 750}, [](Size c, Point) { return Point(1000 - c.cx / 2, 750 - c.cy / 2); }},
        {"near the end", {2000, 1500}, {1990, 1490}, [](Size, Point range) { return range; }},
        {"near the start", {2000, 1500}, {10, 10}, [](Size, Point) { return Point(0, 0); }},
        {"total smaller than the window", {100, 100}, {90, 90}, [](Size, Point) { return Point(0, 0); }},
        {"smaller in one direction", {2000, 100}, {1000, 90}, [](Size c, Point) { return Point(1000 - c.cx / 2, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetSizes(MapMode::Text, row.total);
        // Drops the position left by the row before.
        m_view.ScrollToPosition({0, 0});
        m_view.CenterOnPoint(row.point);
        const Point expected = row.expected(Client(), Range());
        EXPECT_EQ(m_view.GetScrollPosition(), expected);
        EXPECT_EQ(m_view.GetDeviceScrollPosition(), expected);
    }
}

TEST_F(ScrollViewTest, PrepareDcPutsTheViewportOriginAtMinusTheScrollPosition)
{
    struct Row {
        const char* name;
        MapMode mode;
        bool printing;
        Point origin;
        Point logical, device; // a point of the mapping
    };
    // In the metric row, (254, -254) is one inch right and down, as y points up, so it lies at
    // (96, 96) before the scroll and at (-24, 16) after it.
    const Row rows[] = {
        {"pixels", MapMode::Text, false, {-120, -80}, {200, 100}, {80, 20}},
        {"metric, y up", MapMode::Metric, false, {-120, -80}, {254, -254}, {96 - 120, 96 - 80}},
        {"printing keeps the origin", MapMode::Text, true, {0, 0}, {200, 100}, {200, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetSizes(row.mode, row.mode == MapMode::Metric ? Size(6000, 6000) : Size(2000, 2000));
        m_view.ScrollToPosition({120, 80});
        // The position is in pixels in metric mode as well; the totals above are large enough that
        // it is not cut.
        ASSERT_EQ(m_view.GetScrollPosition(), Point(120, 80));
        RecordingDc dc;
        m_view.OnPrepareDC(&dc, row.printing);
        EXPECT_EQ(dc.GetMapMode(), row.mode);
        EXPECT_EQ(dc.GetMapping().ViewportOrigin(), row.origin);
        EXPECT_EQ(dc.ToDevice(row.logical), row.device);
    }
}

TEST_F(ScrollViewTest, PaintDrawsTheInvalidAreaWithoutErasing)
{
    // With this attribute Qt does not fill the background before a paint.
    EXPECT_TRUE(m_view.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    SetSizes(MapMode::Text, {2000, 2000});
    m_view.ScrollToPosition({50, 40});
    // Lets paints still pending from the scroll happen first, so that only the repaint below is
    // counted.
    QApplication::processEvents();
    m_view.paints.clear();
    m_view.viewport()->repaint(QRect(10, 20, 30, 40));
    ASSERT_EQ(m_view.paints.size(), 1u);
    // The area spans (10, 20) to (40, 60) in the viewport; adding the scroll position (50, 40)
    // gives the logical box.
    EXPECT_EQ(m_view.paints[0].clipBox, Rect(60, 60, 90, 100));
    EXPECT_EQ(m_view.paints[0].viewportOrigin, Point(-50, -40));
}

TEST_F(ScrollViewTest, ClientDcMapsLikeThePaintButDrawsNothing)
{
    SetSizes(MapMode::Text, {2000, 2000});
    m_view.ScrollToPosition({30, 20});
    const auto dc = m_view.CreateClientDc();
    ASSERT_TRUE(dc);
    // The scroll offset gets into the context through this call, after which client pixel (0, 0)
    // is logical (30, 20).
    m_view.OnPrepareDC(dc.get(), false);
    EXPECT_EQ(dc->PageSizePixels(), Client());
    EXPECT_EQ(dc->ToLogical(Point(0, 0)), Point(30, 20));
    EXPECT_FALSE(dc->LineTo({100, 100}));
}

TEST_F(ScrollViewTest, WheelScrollsAndReportsTheScroll)
{
    struct Row {
        const char* name;
        Size line, page; // given in pixels; 0 takes the defaults
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        Point start, expected;
    };
    // Taken from the system setting, so the rows do not assume a number of lines. A notch is an
    // angle of 120, and a total of 2000 gives lines of 20 pixels and pages of 200.
    const int lines = QApplication::wheelScrollLines();
    const Row rows[] = {
        {"down a notch", {}, {}, {0, -120}, Qt::NoModifier, {0, 0}, {0, lines * 20}},
        {"up a notch", {}, {}, {0, 120}, Qt::NoModifier, {0, 200}, {0, 200 - lines * 20}},
        {"half a notch", {}, {}, {0, -60}, Qt::NoModifier, {0, 0}, {0, lines * 10}},
        {"shift turns sideways", {}, {}, {0, -120}, Qt::ShiftModifier, {0, 0}, {lines * 20, 0}},
        {"sideways wheel", {}, {}, {-120, 0}, Qt::NoModifier, {0, 0}, {lines * 20, 0}},
        {"never more than a page", {100, 100}, {50, 50}, {0, -240}, Qt::NoModifier, {0, 0}, {0, 50}},
        {"up at the top stays", {}, {}, {0, 120}, Qt::NoModifier, {0, 0}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The page comes before the line here, the reverse of their order in Row.
        SetSizes(MapMode::Text, {2000, 2000}, row.page, row.line);
        m_view.ScrollToPosition(row.start);
        m_view.scrolls.clear();
        Wheel(row.angle, row.modifiers);
        EXPECT_EQ(m_view.GetScrollPosition(), row.expected);
        const Point moved = row.expected - row.start;
        // A turn that moves nothing must not be reported; one that moves must be reported exactly
        // once, with the whole distance.
        if (moved == Point())
            EXPECT_TRUE(m_view.scrolls.empty());
        else
            EXPECT_EQ(m_view.scrolls, std::vector<Size>{Size(moved.x, moved.y)});
    }
    EXPECT_TRUE(m_view.zoomDeltas.empty());
}

TEST_F(ScrollViewTest, ControlWheelGoesToTheZoomHook)
{
    SetSizes(MapMode::Text, {2000, 2000});
    Wheel({0, -120}, Qt::ControlModifier);
    // The hook gets the raw angle, sign included, and the view neither moves nor reports a scroll.
    EXPECT_EQ(m_view.zoomDeltas, std::vector<int>{-120});
    EXPECT_EQ(m_view.GetScrollPosition(), Point(0, 0));
    EXPECT_TRUE(m_view.scrolls.empty());
}

TEST_F(ScrollViewTest, KeysScrollByLineAndPage)
{
    SetSizes(MapMode::Text, {2000, 2000});
    m_view.scrolls.clear();
    QTest::keyClick(&m_view, Qt::Key_Down);
    EXPECT_EQ(m_view.GetScrollPosition(), Point(0, 20));
    QTest::keyClick(&m_view, Qt::Key_PageDown);
    EXPECT_EQ(m_view.GetScrollPosition(), Point(0, 220));
    QTest::keyClick(&m_view, Qt::Key_Right);
    EXPECT_EQ(m_view.GetScrollPosition(), Point(20, 220));
    // Reports are distances, not positions: one line down, one page down, one line right.
    EXPECT_EQ(m_view.scrolls, (std::vector<Size>{{0, 20}, {0, 200}, {20, 0}}));
}

// The view names itself as activated or deactivated and leaves the other pointer null.
TEST_F(ScrollViewTest, ActivateViewTellsTheView)
{
    m_view.ActivateView(true);
    m_view.ActivateView(false);
    ASSERT_EQ(m_view.activations.size(), 2u);
    EXPECT_TRUE(m_view.activations[0].activate);
    EXPECT_EQ(m_view.activations[0].activated, &m_view);
    EXPECT_EQ(m_view.activations[0].deactivated, nullptr);
    EXPECT_FALSE(m_view.activations[1].activate);
    EXPECT_EQ(m_view.activations[1].activated, nullptr);
    EXPECT_EQ(m_view.activations[1].deactivated, &m_view);
}

} // namespace
