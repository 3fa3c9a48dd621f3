/*
 * Draws wires with simulated mouse input and checks where they start, bend, snap and end, and what
 * reaches the undo history. After the wire command the first move creates the wire and later moves
 * look for a start; a click on a target or a right click fixes it. Clicks then fix corners until a
 * click on a target, a right click or a double click finishes the wire. A wire finished on a
 * target or by a right click posts the wire command again, so tests run the event loop before they
 * rely on the tool being current. RecordedChanges comes last, as it undoes the drawing.
 */
#include "common/KTranslator.h"
#include "common/ToolBarIcons.h"
#include "editor/document/CSpoj.h"
#include "editor/document/EditorCommands.h"
#include "editor/view/wiretool.h"
#include "platform/framework/StatusTextSeam.h"
#include "tests/editor/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

namespace {

// kHidden is the marker's state when no target is in reach; the other two are compared with the
// marker and with the kind the wire keeps for its start.
constexpr int kHidden = KSnapMarker::kHidden;
constexpr int kOutlet = KWireTool::kSnapOutlet;
constexpr int kOnWire = KWireTool::kSnapWire;

// The active sheet view at 200 %, one document unit a pixel from the sheet's corner, raster 10, a resistor
// (the wire command needs a symbol) standing upright at (500, 500) with its outlets at (500, 400) and
// (500, 600), the wire command given and the history started.
class WireToolTest : public viewtest::ToolViewTest {
protected:
    void SetUp() override
    {
        // The base sets the raster to 20 and registers the tools, so the changes below have to
        // follow it.
        ToolViewTest::SetUp();
        m_doc.m_rasterStep = 10;
        // Wide enough for the wire at x = 12000 in the snapping test.
        m_doc.m_sizeDoc = {14000, 2100};
        m_doc.SetZoomView(200);
        // Run a second time so that the view takes up the new sheet size and zoom.
        m_view.OnInitialUpdate();
        Settle();
        // The tables below give distances in document units but send them as pixels; this equality
        // is what makes the two interchangeable.
        ASSERT_EQ(m_view.DocToClient(Point(700, 300)), Point(700, 300));
        m_symbol = AddResistor({500, 500}, QStringLiteral("R1"), QStringLiteral("1k"));
        std::vector<Point> outlets;
        std::vector<WirePoint> wirePoints;
        // Confirms that the library part has its outlets 100 units above and below its centre, in
        // this order, before the tests build on kTop and kBottom.
        m_doc.GetVyvody(&outlets, &wirePoints);
        ASSERT_EQ(outlets, (std::vector<Point>{kTop, kBottom}));
        // Started after the resistor is in, so that undo never takes the resistor away, and before
        // anything is drawn.
        StartHistory();
        Command(editorcmd::kInsertWire);
    }

    // The cast holds because the tool registered for kWire is a KWireTool; RegisterTools in the
    // base SetUp must have run.
    KWireTool& Tool() { return *static_cast<KWireTool*>(CDrawTool::FindTool(drawshape::kWire)); }
    KSnapMarker& Marker() { return m_view.GetSnapMarker(); }

    // A wire of the drawing, as if read from a file.
    CSpoj* AddWire(std::vector<Point> points)
    {
        auto* wire = new CSpoj(Rect(points.front(), points.front()));
        for (Point p : points)
            wire->AddPoint(p);
        // The rectangle was made from the first point alone, so the bounds are computed again once
        // all points are in.
        wire->RecalcBounds();
        m_doc.Add(wire, CDrawDoc::kUpperLayer);
        return wire;
    }
    // No button is held: the tool follows the bare mouse between clicks.
    void MoveTo(Point doc, Qt::KeyboardModifiers modifiers = {}) { Move(At(doc), Qt::NoButton, modifiers); }
    void ClickAt(Point doc) { Click(At(doc)); }
    // The wire command again, as after a finished wire: a new wire from the next move on.
    void Restart()
    {
        Command(editorcmd::kInsertWire);
        ASSERT_EQ(CDrawTool::c_drawShape, drawshape::kWire);
    }
    // The first move makes the wire; the second looks for a start.
    void StartLookingAt(Point doc)
    {
        // Afterwards the state is kStartFound if a target is in reach of doc and kLookingForStart
        // if not.
        MoveTo(doc);
        ASSERT_NE(Tool().GetWire(), nullptr);
        MoveTo(doc);
    }
    // A wire started by a right click at the origin, so that no target is near.
    void StartAt(Point origin)
    {
        // The move creates the wire that the right click then starts. Origin should lie on the
        // raster, because the start is rounded to it.
        MoveTo(origin);
        RightClick(At(origin));
        ASSERT_EQ(Tool().GetState(), KWireTool::kFirstSegment);
    }
    // A null wire gives an empty list, so a comparison fails instead of the test crashing.
    std::vector<Point> PointsOf(const CSpoj* wire) const { return wire ? wire->GetPoints() : std::vector<Point>(); }
    // In document order, and including the wire still being drawn, which is in the document from
    // the first move on.
    std::vector<CSpoj*> Wires()
    {
        std::vector<CSpoj*> wires;
        for (CDrawObj* object : m_doc.GetObjects()) {
            if (auto* wire = dynamic_cast<CSpoj*>(object))
                wires.push_back(wire);
        }
        return wires;
    }
    // How many changes were recorded since the start: none, or one (undone here to see that it was
    // the only one). Ends the test's use of the objects.
    int RecordedChanges()
    {
        // Drops a wire still in progress first, so that the undo meets finished changes alone.
        m_view.CancelTool();
        if (!m_doc.CanUndo())
            return 0;
        m_doc.Undo();
        // 2 stands for two or more: after one undo there is still something left to undo.
        return m_doc.CanUndo() ? 2 : 1;
    }

    static constexpr Point kTop{500, 400};
    static constexpr Point kBottom{500, 600};
    CElem* m_symbol = nullptr;
};

TEST_F(WireToolTest, TheStartSnapsToTheNearestOutletAndTheFirstWirePointWithinReach)
{
    // Raster 1, so that the snapped and the unsnapped mouse are one point.
    m_doc.m_rasterStep = 1;
    // A second resistor whose upper outlet lies 14 units right of the first one's upper outlet.
    AddResistor({514, 300}, QStringLiteral("R2"), QStringLiteral("1k"));
    // Its points are (1000, 800), (1200, 800) and (1200, 1000): one horizontal and one vertical
    // segment to snap to, besides the points themselves.
    AddWire({{1000, 800}, {1200, 800}, {1200, 1000}});
    AddWire({{1006, 800}, {1006, 700}});
    // The step from the last wire's end to this one's start is horizontal: no segment.
    AddWire({{1400, 700}, {1400, 600}});
    AddWire({{12000, 900}, {12200, 900}});
    struct Row {
        const char* name;
        Point mouse;
        int kind;
        Point start;
    };
    // Outlets snap at a squared distance of 81 but not of 100: (495, 407) is 25 + 49 = 74 from
    // kTop, (494, 408) is 36 + 64 = 100. From (508, 400) kTop is 8 away and the outlet at (514,
    // 400) is 6, so the latter wins. Among wire points the first in reach wins: from (1004, 800)
    // it is (1000, 800) at 4, not (1006, 800) at 2. A segment catches the mouse 3 units off, not
    // 4.
    const Row rows[] = {
        {"9 units from an outlet", {491, 400}, kOutlet, kTop},
        {"squared distance 74", {495, 407}, kOutlet, kTop},
        {"10 units is out of reach", {490, 400}, kHidden, {}},
        {"squared distance 100", {494, 408}, kHidden, {}},
        {"of two outlets the nearer", {508, 400}, kOutlet, {514, 400}},
        {"of two outlets at equal reach, the first", {507, 400}, kOutlet, kTop},
        {"of two wire points the first, not the nearer", {1004, 800}, kOnWire, {1000, 800}},
        {"a wire's last point", {1203, 1004}, kOnWire, {1200, 1000}},
        {"a wire point beyond x = 10000 keeps its x", {12005, 903}, kOnWire, {12000, 900}},
        {"onto a horizontal segment", {1100, 803}, kOnWire, {1100, 800}},
        {"a horizontal segment out of reach", {1100, 804}, kHidden, {}},
        {"onto a vertical segment", {1197, 900}, kOnWire, {1200, 900}},
        {"not on the step from one wire to the next", {1200, 702}, kHidden, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        // The view is 1500 pixels wide, so a far target is scrolled into it: for x = 12005 the
        // view starts at 11305 and the mouse is 700 pixels in. The other rows scroll back to the
        // corner.
        m_view.ScrollToPosition(Point(row.mouse.x > 1400 ? row.mouse.x - 700 : 0, 0));
        StartLookingAt(row.mouse);
        EXPECT_EQ(Marker().GetKind(), row.kind);
        if (row.kind == kHidden) {
            EXPECT_EQ(Tool().GetState(), KWireTool::kLookingForStart);
            // Without a start there is no fixed point or snap kind to compare.
            continue;
        }
        EXPECT_EQ(Tool().GetState(), KWireTool::kStartFound);
        EXPECT_EQ(Tool().GetFixedPoint(), row.start);
        EXPECT_EQ(Marker().GetPoint(), row.start);
        EXPECT_EQ(Tool().GetWire()->m_startSnapKind, row.kind);
    }
}

TEST_F(WireToolTest, TheHintsSayWhatTheMouseCanDo)
{
    // Takes the place of the status text output while the test runs and keeps the calls, so that
    // the hints can be read back.
    testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    // The text of the latest call; there must have been one, so a move has to come first.
    const auto last = [&] { return std::get<0>(status.Calls().back()); };
    MoveTo({800, 800});
    EXPECT_EQ(last(), Translated("ids_spoj1"));
    MoveTo({800, 800});
    EXPECT_EQ(last(), Translated("ids_spoj1"));
    MoveTo(kTop + Point(3, 0));
    EXPECT_EQ(last(), Translated("ids_spoj2"));
    ClickAt(kTop);
    EXPECT_EQ(last(), Translated("ids_spoj3"));
    // While the first segment is drawn away from a target the hint stays the same; once the click
    // below has fixed a corner, it is the one for no target in reach.
    MoveTo({800, 400});
    EXPECT_EQ(last(), Translated("ids_spoj3"));
    ClickAt({800, 400});
    MoveTo({800, 700});
    EXPECT_EQ(last(), Translated("ids_spoj1"));
    MoveTo(kBottom + Point(2, 2));
    EXPECT_EQ(last(), Translated("ids_spoj2"));
    ClickAt(kBottom);
    EXPECT_EQ(last(), QString()) << "a finished wire empties the status pane";
}

TEST_F(WireToolTest, TheFirstSegmentRunsFromTheStartInTheMousesDirection)
{
    const Point f(700, 700);
    // Mouse and end are relative to the start. The end goes to the closest of the four directions;
    // on a diagonal both distances become their mean, so (100, 80) gives (100 + 80) / 2 = 90 each
    // way.
    const struct {
        const char* name;
        Point mouse;
        Point end;
    } rows[] = {
        {"horizontal", {100, 30}, {100, 0}},
        {"vertical", {30, 100}, {0, 100}},
        {"falling diagonal", {100, 80}, {90, 90}},
        {"falling diagonal, back", {-100, -80}, {-90, -90}},
        {"rising diagonal", {100, -80}, {90, -90}},
        {"rising diagonal, back", {-100, 80}, {-90, 90}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        StartAt(f);
        MoveTo(f + row.mouse);
        EXPECT_EQ(Tool().GetEnd(), f + row.end);
        EXPECT_EQ(PointsOf(Tool().GetWire()), (std::vector<Point>{f, f + row.end}));
        // Back on the start the offset is zero and gives no direction, so the last end has to
        // stay.
        MoveTo(f);
        EXPECT_EQ(PointsOf(Tool().GetWire()), (std::vector<Point>{f, f + row.end})) << "no direction changes nothing";
    }
}

TEST_F(WireToolTest, TheElbowKeepsThePreviousDirectionAndReachesTheMouseInTheCurrentOne)
{
    const Point o(700, 800);
    // The elbow is where the line of the first segment meets the line through the mouse in the new
    // direction. For horizontal, then falling, the mouse at (200, 60) leads back 60 along the
    // diagonal to (140, 0). For falling, then rising, y = x meets x + y = 180 + 40 at (110, 110).
    const struct {
        const char* name;
        Point corner;  // the first segment's end, relative to the start
        Point mouse;
        Point elbow;
    } rows[] = {
        {"horizontal, then vertical", {100, 0}, {110, 80}, {110, 0}},
        {"horizontal, then falling", {100, 0}, {200, 60}, {140, 0}},
        {"horizontal, then rising", {100, 0}, {200, -60}, {140, 0}},
        {"horizontal, straight on: the elbow stays on the corner", {100, 0}, {300, 10}, {100, 0}},
        {"vertical, then horizontal", {0, 100}, {80, 110}, {0, 110}},
        {"vertical, then falling", {0, 100}, {60, 200}, {0, 140}},
        {"vertical, then rising", {0, 100}, {-60, 200}, {0, 140}},
        {"vertical, no direction: on the corner", {0, 100}, {0, 100}, {0, 100}},
        {"falling, then rising", {100, 100}, {180, 40}, {110, 110}},
        {"falling, then vertical", {100, 100}, {120, 200}, {120, 120}},
        {"falling, then horizontal", {100, 100}, {200, 120}, {120, 120}},
        {"falling, straight on", {100, 100}, {160, 150}, {100, 100}},
        {"rising, then falling", {100, -100}, {180, -40}, {110, -110}},
        {"rising, then vertical", {100, -100}, {120, -200}, {120, -120}},
        {"rising, then horizontal", {100, -100}, {200, -120}, {120, -120}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        StartAt(o);
        MoveTo(o + row.corner);
        ClickAt(o + row.corner);
        ASSERT_EQ(Tool().GetState(), KWireTool::kWithElbow);
        ASSERT_EQ(Tool().GetFixedPoint(), o + row.corner);
        MoveTo(o + row.mouse);
        // The clicked corner is not kept as a point of its own: the elbow replaces it and may
        // slide along the first segment's line, as from (100, 0) to (110, 0).
        EXPECT_EQ(PointsOf(Tool().GetWire()), (std::vector<Point>{o, o + row.elbow, o + row.mouse}));
        EXPECT_EQ(Tool().GetEnd(), o + row.mouse);
    }
}

TEST_F(WireToolTest, ATargetStraightAheadIsReachedAndAClickOnItEndsTheWireThere)
{
    StartAt({200, 600});
    MoveTo({300, 600});
    ClickAt({300, 600});
    // 5 units from the outlet, which lies on the line of the first segment. The end snaps to it
    // and the elbow stays on the corner.
    MoveTo(kBottom + Point(4, 3));
    EXPECT_EQ(Marker().GetKind(), kOutlet);
    // Taken before the click, because the tool lets go of the wire when it is finished.
    CSpoj* wire = Tool().GetWire();
    EXPECT_EQ(PointsOf(wire), (std::vector<Point>{{200, 600}, {300, 600}, kBottom}));
    ClickAt(kBottom + Point(4, 3));
    EXPECT_EQ(Tool().GetWire(), nullptr);
    EXPECT_EQ(PointsOf(wire), (std::vector<Point>{{200, 600}, {300, 600}, kBottom}));
    EXPECT_EQ(RecordedChanges(), 1);
}

TEST_F(WireToolTest, AClickOnATargetFoundOnlyAtTheClickPutsTheEndOnIt)
{
    StartAt({200, 700});
    MoveTo({200, 600});
    ClickAt({200, 600});
    // Far from both outlets, so the wire has no target when the button goes down.
    MoveTo({300, 650});
    EXPECT_EQ(Marker().GetKind(), kHidden);
    CSpoj* wire = Tool().GetWire();
    // No move reaches the outlet before the press.
    Press(At(kBottom + Point(3, 0)));
    // Checked between press and release: the press alone finishes the wire.
    EXPECT_EQ(Tool().GetWire(), nullptr);
    EXPECT_EQ(PointsOf(wire), (std::vector<Point>{{200, 700}, {200, 600}, kBottom}));
    // The end lies on an outlet, not on another wire, so it gets no dot.
    EXPECT_FALSE(wire->m_dotAtLast);
    Release(At(kBottom + Point(3, 0)));
}

TEST_F(WireToolTest, ASecondClickWithoutAMoveFixesACornerAndFinishesNothing)
{
    // The wire before ends elsewhere: what the tool kept of it must not finish the next one.
    StartLookingAt(kBottom);
    ClickAt(kBottom);
    MoveTo({800, 600});
    RightClick(At({800, 600}));
    // Runs the posted wire command, so that the next wire can be started without giving the
    // command here.
    QApplication::processEvents();
    ASSERT_EQ(CDrawTool::c_drawShape, drawshape::kWire);
    ASSERT_EQ(Wires().size(), 1u);

    StartLookingAt(kTop + Point(2, 0));
    ClickAt(kTop);
    EXPECT_EQ(Marker().GetKind(), kOutlet);
    ClickAt(kTop);
    EXPECT_EQ(Tool().GetState(), KWireTool::kWithElbow);
    EXPECT_EQ(Tool().GetFixedPoint(), kTop);
    // Start, elbow and end all lie on the outlet, since the mouse has not moved.
    EXPECT_EQ(PointsOf(Tool().GetWire()), (std::vector<Point>{kTop, kTop, kTop}));
    // The one change is the first wire; the second is unfinished and is dropped by the cancel.
    EXPECT_EQ(RecordedChanges(), 1);
}

TEST_F(WireToolTest, DotsMarkTheEndsThatLieOnAnotherWire)
{
    CSpoj* target = AddWire({{1000, 300}, {1000, 900}});
    // A dot belongs to an end on a wire, be it on a segment or on the wire's own end point as in
    // the last row; an end on an outlet gets none.
    const struct {
        const char* name;
        Point from;
        Point corner;
        Point to;
        bool dotFirst;
        bool dotLast;
    } rows[] = {
        {"an outlet to a segment", kTop, {800, 400}, {1000, 500}, false, true},
        {"a segment to an outlet", {1000, 500}, {800, 500}, kBottom, true, false},
        {"outlet to outlet", kTop, {700, 400}, kBottom, false, false},
        {"a wire's end to a segment", {1000, 300}, {1200, 300}, {1000, 800}, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        StartLookingAt(row.from);
        ClickAt(row.from);
        MoveTo(row.corner);
        MoveTo(row.corner);
        ClickAt(row.corner);
        CSpoj* wire = Tool().GetWire();
        MoveTo(row.to);
        ClickAt(row.to);
        ASSERT_EQ(Tool().GetWire(), nullptr) << "finished";
        EXPECT_EQ(wire->GetPoints().front(), row.from);
        EXPECT_EQ(wire->GetPoints().back(), row.to);
        EXPECT_EQ(wire->m_dotAtFirst, row.dotFirst);
        EXPECT_EQ(wire->m_dotAtLast, row.dotLast);
        // The next row starts from the same drawing.
        m_doc.Remove(wire);
        // Runs the command the finished wire posted now, not in the middle of the next row.
        QApplication::processEvents();
    }
    EXPECT_EQ(Wires(), std::vector<CSpoj*>{target});
}

TEST_F(WireToolTest, AFinishedWireIsRecordedOnceAndThePostedCommandReadiesTheNextOne)
{
    StartLookingAt(kTop);
    ClickAt(kTop);
    MoveTo({800, 400});
    MoveTo({800, 400});
    ClickAt({800, 400});
    CSpoj* first = Tool().GetWire();
    // From the corner (800, 400) this is a vertical direction, so the elbow slides to (810, 400)
    // and the click fixes (810, 600) as the next corner.
    MoveTo({810, 600});
    ClickAt({810, 600});
    EXPECT_EQ(Tool().GetState(), KWireTool::kWithElbow) << "no target: a corner";
    MoveTo(kBottom);
    ClickAt(kBottom);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect) << "until the posted command runs";
    EXPECT_EQ(Marker().GetKind(), kHidden);
    QApplication::processEvents();
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kWire);
    EXPECT_EQ(PointsOf(first), (std::vector<Point>{kTop, {810, 400}, {810, 600}, kBottom}));

    MoveTo({900, 900});
    ASSERT_NE(Tool().GetWire(), nullptr);
    EXPECT_NE(Tool().GetWire(), first);
    EXPECT_EQ(Tool().GetState(), KWireTool::kLookingForStart);
    // The finished wire is a target of the next one.
    MoveTo({803, 400});
    // The corner slid to x = 810, so (800, 400) is no point of the finished wire but lies on its
    // first segment; 803 comes to 800 on the raster of 10.
    EXPECT_EQ(Marker().GetKind(), kOnWire);
    EXPECT_EQ(Tool().GetFixedPoint(), Point(800, 400));
    Command(editorcmd::kCancel);
    // The cancel removes the second wire, which had not been started, and leaves the finished one.
    EXPECT_EQ(Wires(), std::vector<CSpoj*>{first});
    EXPECT_EQ(RecordedChanges(), 1);
}

TEST_F(WireToolTest, RightClicksStartWhereTheMouseIsAndFinishWhereTheWireIs)
{
    MoveTo({800, 800});
    RightClick(At({803, 806}));
    EXPECT_EQ(Tool().GetState(), KWireTool::kFirstSegment);
    EXPECT_EQ(Tool().GetFixedPoint(), Point(800, 810)) << "snapped to the raster";
    CSpoj* wire = Tool().GetWire();
    // 200 across and 10 down counts as horizontal, so the wire ends at (1000, 810), and the right
    // click finishes it there and not at the mouse.
    MoveTo({1000, 820});
    RightClick(At({1000, 820}));
    EXPECT_EQ(Tool().GetWire(), nullptr);
    EXPECT_EQ(PointsOf(wire), (std::vector<Point>{{800, 810}, {1000, 810}}));
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    QApplication::processEvents();
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kWire);

    MoveTo({800, 1000});
    RightClick(At({800, 1000}));
    MoveTo({900, 1000});
    ClickAt({900, 1000});
    MoveTo({900, 1100});
    // The same finish with an elbow: the last segment goes straight down from the corner, so that
    // point stays in the list.
    RightClick(At({900, 1100}));
    EXPECT_EQ(Wires().size(), 2u);
    EXPECT_EQ(PointsOf(Wires().back()), (std::vector<Point>{{800, 1000}, {900, 1000}, {900, 1100}}));
    EXPECT_EQ(RecordedChanges(), 2);
}

TEST_F(WireToolTest, ADoubleClickFinishesWithoutWhatItsFirstPressAddedAndAShorterWireGoes)
{
    MoveTo({800, 800});
    RightClick(At({800, 800}));
    MoveTo({1000, 800});
    ClickAt({1000, 800});
    MoveTo({1000, 900});
    CSpoj* wire = Tool().GetWire();
    // The first press fixes a corner at (1000, 900) before the double click arrives; left in, it
    // would repeat the last point.
    DoubleClick(At({1000, 900}));
    EXPECT_EQ(Tool().GetWire(), nullptr);
    EXPECT_EQ(PointsOf(wire), (std::vector<Point>{{800, 800}, {1000, 800}, {1000, 900}}));
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    EXPECT_FALSE(m_view.HasCapture());
    EXPECT_EQ(Marker().GetKind(), kHidden);
    EXPECT_EQ(RecordedChanges(), 1) << "recorded, not lost";
}

TEST_F(WireToolTest, ADoubleClickAtTheStartLeavesNoWire)
{
    StartLookingAt(kTop);
    // The first press fixes the start and the double click ends a wire that has no length, so it
    // is removed and nothing is recorded.
    DoubleClick(At(kTop));
    EXPECT_TRUE(Wires().empty());
    EXPECT_EQ(Marker().GetKind(), kHidden);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    EXPECT_EQ(RecordedChanges(), 0);
}

TEST_F(WireToolTest, EscAToolChangeAndLeavingOverTheEdgeDeleteTheUnfinishedWire)
{
    enum Cancel { kEsc, kOtherTool, kLeftEdge, kLeaveLeft };
    // In the order a wire passes through them: the steps below compare with >= kSegment.
    enum Reach { kNoStart, kStart, kSegment, kElbow };
    const struct {
        const char* name;
        Cancel cancel;
        Reach reach;
    } rows[] = {
        {"Esc before a start", kEsc, kNoStart},
        {"Esc on a start", kEsc, kStart},
        {"Esc on the first segment", kEsc, kSegment},
        {"Esc with an elbow", kEsc, kElbow},
        {"another tool on a start", kOtherTool, kStart},
        {"another tool with an elbow", kOtherTool, kElbow},
        {"over the left edge before a start", kLeftEdge, kNoStart},
        {"over the left edge on a start", kLeftEdge, kStart},
        {"leaving the window to the left before a start", kLeaveLeft, kNoStart},
        {"leaving the window to the left on a start", kLeaveLeft, kStart},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        StartLookingAt(row.reach == kNoStart ? Point(800, 800) : kTop);
        if (row.reach >= kSegment) {
            ClickAt(kTop);
            MoveTo({800, 400});
        }
        if (row.reach == kElbow) {
            ClickAt({800, 400});
            MoveTo({900, 500});
        }
        // The unfinished wire is already in the document, so the cancel has something to delete.
        ASSERT_EQ(Wires().size(), 1u);
        // Three pixels left of the viewport, level with the outlet.
        const QPoint outside(-3, At(kTop).y());
        switch (row.cancel) {
        case kEsc: Command(editorcmd::kCancel); break;
        case kOtherTool: Command(editorcmd::kDrawLine); break;
        case kLeftEdge: Move(outside, Qt::NoButton); break;
        case kLeaveLeft: {
            // A leave event carries no position, so the pointer itself is placed outside for the
            // tool to find.
            const testsupport::ScopedPointerPosition pointer(Viewport()->mapToGlobal(outside));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(Viewport(), &leave);
            break;
        }
        }
        // Would also run a posted wire command; the select tool checked below shows that a cancel
        // posts none.
        QApplication::processEvents();
        EXPECT_TRUE(Wires().empty());
        EXPECT_EQ(Tool().GetWire(), nullptr);
        EXPECT_EQ(Marker().GetKind(), kHidden);
        EXPECT_FALSE(m_view.HasCapture());
        // After a change of tool the newly chosen one stays current; the other ways out go back to
        // select.
        EXPECT_EQ(CDrawTool::c_drawShape, row.cancel == kOtherTool ? drawshape::kLine : drawshape::kSelect);
    }
    EXPECT_EQ(RecordedChanges(), 0);
}

TEST_F(WireToolTest, ADrawnWireIsUndoneAndRedoneWithItsDots)
{
    AddWire({{1000, 300}, {1000, 900}});
    // SetUp took its snapshot before this wire was there. Starting again makes the wire part of
    // the first state, so that undo leaves one wire and not none.
    m_doc.ClearSnapshots();
    StartHistory();
    StartLookingAt(kTop);
    ClickAt(kTop);
    MoveTo({1000, 400});
    MoveTo({1000, 400});
    ClickAt({1000, 400});
    ASSERT_EQ(Wires().size(), 2u);
    // Copied, because the redone wire is looked up afresh and compared with these points.
    const std::vector<Point> drawn = Wires().back()->GetPoints();
    EXPECT_EQ(drawn, (std::vector<Point>{kTop, {1000, 400}}));
    ASSERT_TRUE(m_doc.CanUndo());
    // Lets the posted wire command run before the undo.
    QApplication::processEvents();

    Command(editorcmd::kEditUndo);
    ASSERT_EQ(Wires().size(), 1u);
    EXPECT_FALSE(m_doc.CanUndo()) << "one change recorded";
    Command(editorcmd::kEditRedo);
    ASSERT_EQ(Wires().size(), 2u);
    const CSpoj* redone = Wires().back();
    EXPECT_EQ(redone->GetPoints(), drawn);
    EXPECT_FALSE(redone->m_dotAtFirst);
    EXPECT_TRUE(redone->m_dotAtLast);
}

TEST_F(WireToolTest, TheWireCommandNeedsASymbolAndTheToolShowsItsCursor)
{
    // A command that is not handled, or whose state is not set, counts as disabled.
    const auto enabled = [&] {
        CommandUpdate update(editorcmd::kInsertWire);
        return m_view.OnUpdateCommand(update) && update.GetEnabled().value_or(false);
    };
    EXPECT_TRUE(enabled());
    EXPECT_EQ(CDrawTool::c_insertKind, 11000);
    MoveTo({800, 800});
    // Equal cache keys mean the same shared pixmap, not merely the same picture.
    EXPECT_EQ(Viewport()->cursor().pixmap().cacheKey(), WireToolCursor().pixmap().cacheKey());
    EXPECT_EQ(Viewport()->cursor().hotSpot(), WireToolCursor().hotSpot());
    // The tool lets go of its wire before the document is emptied; with no symbol left the command
    // has to be disabled.
    Command(editorcmd::kCancel);
    ClearDocument();
    EXPECT_FALSE(enabled());
}

} // namespace
