/*
 * Drags and nudges a resistor, and drags a wire segment, in a live sheet view and compares the
 * wires' point lists with coordinates worked out by hand. The fixture joins one wire to the
 * resistor's lower pin and ends a second one on that wire's horizontal part. While a drag runs,
 * the wire counts as pulled and the symbol holds its ends; a release or a cancel has to clear
 * both. Tests that undo call StartHistory once their wires are in place, because undo goes back to
 * that snapshot.
 */
#include "tests/editor/view/ViewTestSupport.h"

#include "editor/document/CSpoj.h"
#include "editor/document/EditorCommands.h"
#include "tests/support/TestSupport.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

using Points = std::vector<Point>;

class WireDragTest : public viewtest::ToolViewTest {
protected:
    // A vertical resistor at (1000, 600): its pins at (1000, 500) and (1000, 700). A wire leaves the
    // lower pin downwards and turns right; another ends on its corner segment from below.
    void SetUp() override
    {
        ToolViewTest::SetUp();
        m_symbol = AddResistor({1000, 600}, "R1", "1k");
        m_wire = AddWire({{1000, 700}, {1000, 900}, {1400, 900}});
        m_tee = AddWire({{1200, 1100}, {1200, 900}});
    }
    CSpoj* AddWire(const Points& points)
    {
        // The constructor adds no point, so the loop adds the first one too; points must not be
        // empty.
        auto* wire = new CSpoj(Rect(points.front(), points.front()));
        for (const Point& p : points)
            wire->AddPoint(p);
        m_doc.GetObjects().AddReadObject(wire);
        return wire;
    }
    std::vector<Points> WirePoints() const
    {
        // Read from the document in list order, so m_wire comes first and the result does not
        // depend on the old pointers after an undo.
        std::vector<Points> all;
        for (const CDrawObj* object : m_doc.GetObjects()) {
            if (const auto* wire = dynamic_cast<const CSpoj*>(object))
                all.push_back(wire->GetPoints());
        }
        return all;
    }

    CElem* m_symbol = nullptr;
    CSpoj* m_wire = nullptr;
    CSpoj* m_tee = nullptr;
};

TEST_F(WireDragTest, ADraggedSymbolPullsItsWiresAndUndoPutsEveryPointBack)
{
    StartHistory();
    const std::vector<Points> before = WirePoints();
    // 57 pixels are 114 units at 100 %, 120 on the raster.
    Drag(At({1000, 600}), At({1000, 600}) + QPoint(57, 0));
    EXPECT_EQ(m_symbol->GetCenter(), Point(1120, 600));
    // The end on the pin and the corner both move by 120, which keeps the first segment vertical;
    // the far end stays at x = 1400.
    EXPECT_EQ(m_wire->GetPoints(), (Points{{1120, 700}, {1120, 900}, {1400, 900}}));
    EXPECT_EQ(m_tee->GetPoints(), (Points{{1200, 1100}, {1200, 900}})) << "the horizontal segment only got shorter";
    EXPECT_FALSE(m_wire->IsPulled());
    EXPECT_TRUE(m_symbol->GetEnds().empty());

    m_view.OnEditUndo();
    EXPECT_FALSE(m_doc.CanUndo()) << "the drag was one change";
    EXPECT_EQ(WirePoints(), before);
}

TEST_F(WireDragTest, TheArrowNudgeIsBracketedAsADrag)
{
    StartHistory();
    m_view.Select(m_symbol, false);
    m_view.SmallShift(20, 0);
    EXPECT_EQ(m_wire->GetPoints(), (Points{{1020, 700}, {1020, 900}, {1400, 900}}));
    EXPECT_FALSE(m_wire->IsPulled());
    EXPECT_TRUE(m_symbol->GetEnds().empty());
    // The first nudge let go of the wire, so this one has to attach it again at the moved pin.
    m_view.SmallShift(20, 0);
    EXPECT_EQ(m_wire->GetPoints().front(), Point(1040, 700));
    m_view.OnEditUndo();
    m_view.OnEditUndo();
    EXPECT_EQ(WirePoints().front(), (Points{{1000, 700}, {1000, 900}, {1400, 900}}));
}

TEST_F(WireDragTest, ACancelledDragLetsGoOfTheWires)
{
    const std::vector<std::function<void(CDrawView&)>> cancels = {
        [](CDrawView& view) { view.OnCommand(editorcmd::kCancel); },
        [](CDrawView& view) { view.ChangeTool(drawshape::kRect); },
        [](CDrawView& view) { view.ActivateView(false); },
    };
    for (size_t i = 0; i < cancels.size(); ++i) {
        SCOPED_TRACE(i);
        // The round before may have left the view inactive or another tool current.
        m_view.ActivateView(true);
        CDrawTool::c_drawShape = drawshape::kSelect;
        const QPoint at = At(m_symbol->GetCenter());
        Press(at);
        Move(at + QPoint(10, 0));
        EXPECT_TRUE(m_wire->IsPulled());
        cancels[i](m_view);
        EXPECT_FALSE(m_wire->IsPulled());
        EXPECT_TRUE(m_symbol->GetEnds().empty());
        Release(at + QPoint(10, 0));
        const Points after = m_wire->GetPoints();
        // Moved without the mouse: an end still attached would take the wire's point along.
        m_symbol->Offset({40, 0});
        EXPECT_EQ(m_wire->GetPoints(), after) << "nothing is attached any more";
        m_symbol->Offset({-40, 0});
    }
}

TEST_F(WireDragTest, ASegmentDraggedByItsHandleTakesTheTWireAlong)
{
    auto* wire = AddWire({{400, 200}, {400, 400}, {800, 400}, {800, 600}});
    auto* tee = AddWire({{600, 300}, {600, 400}});
    StartHistory();
    m_view.Select(wire, false);
    // Handle 4 is the middle of the horizontal segment, at (600, 400).
    Drag(At({600, 400}), At({600, 400}) + QPoint(0, 30));
    // 30 pixels are 60 units, so the segment goes from y = 400 to 460 and both vertical neighbours
    // stretch.
    EXPECT_EQ(wire->GetPoints(), (Points{{400, 200}, {400, 460}, {800, 460}, {800, 600}}));
    EXPECT_EQ(tee->GetPoints(), (Points{{600, 300}, {600, 460}}));
    EXPECT_FALSE(tee->IsPulled());
    // No handle square stands at the sheet's origin: a click there is a click on the paper.
    Click(At({0, 0}));
    EXPECT_TRUE(m_view.GetSelection().empty());
}

}
