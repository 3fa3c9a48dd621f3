/*
 * Drives the junction tool through a real view: wires are added to the document, the insert
 * command starts the tool, and simulated moves and clicks try to place junctions. The command
 * collects the candidate crossings once; later moves only snap to that list, and the view's marker
 * shows whether a candidate is in reach. The tool is found through the global tool lookup, so the
 * tests read its state there and the results from the document. Counting the recorded changes
 * undoes them, so it has to come last in a test.
 */
#include "editor/view/junctiontool.h"

#include "editor/document/CSpoj.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/KJunction.h"
#include "tests/editor/view/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

class JunctionToolTest : public viewtest::ToolViewTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the resistor needs the document. The history starts
        // after the resistor is in, so only what a test does itself counts as a change.
        ToolViewTest::SetUp();
        // The junction command needs symbols.
        AddResistor(Point(1400, 1200), "R1", "1k");
        StartHistory();
    }

    CSpoj* AddWire(const std::vector<Point>& points)
    {
        // At least one point is needed, since the empty start rectangle is taken from the first.
        // The bounds are calculated once the points are in and before the document gets the wire.
        auto* wire = new CSpoj(Rect(points.front(), points.front()));
        for (const Point p : points)
            wire->AddPoint(p);
        wire->RecalcBounds();
        m_doc.Add(wire, CDrawDoc::kUpperLayer);
        return wire;
    }
    KJunctionTool& Tool() { return *dynamic_cast<KJunctionTool*>(CDrawTool::FindTool(drawshape::kJunction)); }
    // Where the tool snaps the document point to, or nothing.
    std::optional<Point> SnapOf(Point point)
    {
        // Works on its own copy of the point, which a hit moves onto the candidate. The call also
        // shows or hides the view's snap marker, which the tests read afterwards.
        if (!Tool().SnapToCandidate(&m_view, point))
            return std::nullopt;
        return point;
    }
    std::vector<Point> Junctions() const
    {
        std::vector<Point> centres;
        for (const CDrawObj* object : m_doc.GetObjects()) {
            if (object->m_kind == kKindJunction)
                centres.push_back(object->GetCenter());
        }
        return centres;
    }
    // How many changes were recorded since the start: none, or one (undone here to see that it was the
    // only one).
    int RecordedChanges()
    {
        // A result of 2 means two or more. The undo takes the junction out again, so look at the
        // document before calling this.
        if (!m_doc.CanUndo())
            return 0;
        m_doc.Undo();
        return m_doc.CanUndo() ? 2 : 1;
    }
};

TEST_F(JunctionToolTest, AClickNearACrossingPlacesOneJunctionAndReturnsToTheSelectTool)
{
    AddWire({{100, 200}, {500, 200}});
    AddWire({{300, 0}, {300, 400}});
    Command(editorcmd::kInsertJunction);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kJunction);
    EXPECT_EQ(Tool().GetCandidates(), std::vector<Point>({{300, 200}}));
    // Reach is measured as a squared distance: 5 * 5 + 7 * 7 = 74 still snaps, while 10 * 10 = 100
    // is already outside.
    EXPECT_EQ(SnapOf({305, 207}), Point(300, 200)) << "squared distance 74";
    EXPECT_EQ(m_view.GetSnapMarker().GetKind(), KJunctionTool::kMarkerKind);
    EXPECT_EQ(SnapOf({310, 200}), std::nullopt) << "squared distance 100";
    EXPECT_EQ(m_view.GetSnapMarker().GetKind(), KSnapMarker::kHidden);

    Move(At({310, 206}), Qt::NoButton);
    Click(At({310, 206}));
    EXPECT_TRUE(Junctions().empty()) << "out of reach: nothing";
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kJunction);

    Move(At({304, 204}), Qt::NoButton);
    EXPECT_EQ(m_view.GetSnapMarker().GetPoint(), Point(300, 200));
    Click(At({304, 204}));
    EXPECT_EQ(Junctions(), std::vector<Point>({{300, 200}}));
    EXPECT_EQ(m_view.GetSnapMarker().GetKind(), KSnapMarker::kHidden);
    // The return to the select tool is checked only after the pending Qt events have run.
    QApplication::processEvents();
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    EXPECT_EQ(RecordedChanges(), 1);
}

TEST_F(JunctionToolTest, TheFirstCandidateInReachWinsOverANearerOne)
{
    AddWire({{100, 200}, {500, 200}});
    AddWire({{300, 0}, {300, 400}});
    AddWire({{306, 100}, {306, 300}});
    Command(editorcmd::kInsertJunction);
    EXPECT_EQ(Tool().GetCandidates(), std::vector<Point>({{300, 200}, {306, 200}}));
    // The probe is 5 units from (300, 200) and 1 unit from (306, 200), yet the earlier entry of
    // the list is taken.
    EXPECT_EQ(SnapOf({305, 200}), Point(300, 200));
}

TEST_F(JunctionToolTest, CandidatesAreTheFirstRightAngleCrossingOfEachPairAtTheCommand)
{
    struct Row {
        const char* name;
        std::vector<std::vector<Point>> wires;
        std::vector<Point> candidates;
    };
    // The diagonals meet at (200, 200) but do not run along the axes, so they give nothing. The
    // bent wire meets the vertical one at (200, 100) and again at (200, 300); only the first is
    // offered.
    const Row rows[] = {
        {"no wires", {}, {}},
        {"diagonal wires", {{{0, 0}, {400, 400}}, {{0, 400}, {400, 0}}}, {}},
        {"crossing twice", {{{0, 100}, {400, 100}, {400, 300}, {0, 300}}, {{200, 0}, {200, 400}}}, {{200, 100}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& points : row.wires)
            AddWire(points);
        Command(editorcmd::kInsertJunction);
        EXPECT_EQ(Tool().GetCandidates(), row.candidates);
        // Probes x = 0, 100, 200, 300 and 400 on the line y = 100; only x = 200 in the last row
        // may snap.
        for (int x = 0; x <= 400; x += 100)
            EXPECT_EQ(SnapOf({x, 100}).has_value(), row.candidates.size() == 1 && x == 200);
        m_view.OnCommand(editorcmd::kDrawSelect);
        ClearDocument();
        // Clearing the document removed the resistor as well, and without a symbol the next row's
        // command would be disabled.
        AddResistor(Point(1400, 1200), "R1", "1k");
    }
}

TEST_F(JunctionToolTest, AWireDrawnAfterTheCommandOffersNothing)
{
    AddWire({{100, 200}, {500, 200}});
    Command(editorcmd::kInsertJunction);
    AddWire({{300, 0}, {300, 400}});
    EXPECT_TRUE(Tool().GetCandidates().empty());
    Move(At({300, 200}), Qt::NoButton);
    Click(At({300, 200}));
    EXPECT_TRUE(Junctions().empty());
    // Giving the command again collects the candidates afresh, now with both wires present.
    Command(editorcmd::kInsertJunction);
    EXPECT_EQ(Tool().GetCandidates(), std::vector<Point>({{300, 200}}));
}

TEST_F(JunctionToolTest, TheCommandNeedsSymbols)
{
    // A command that the view does not handle, or whose enabled state it leaves unset, counts as
    // disabled.
    const auto enabled = [this] {
        CommandUpdate update(editorcmd::kInsertJunction);
        return m_view.OnUpdateCommand(update) && update.GetEnabled().value_or(false);
    };
    EXPECT_TRUE(enabled());
    ClearDocument();
    AddWire({{100, 200}, {500, 200}});
    EXPECT_FALSE(enabled());
}

} // namespace
