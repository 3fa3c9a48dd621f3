/*
 * Sends mouse events to the viewport of a drawing view and checks what the select tool makes of
 * them: the selection, object positions, rubber band, mouse capture and undo history. Positions go
 * through At, which turns drawing units into viewport pixels; offsets added to its result are
 * pixels, and one pixel is two units at 100 %. Tests that check undo call StartHistory after
 * building their objects, so that only later changes can be undone. The current tool is the static
 * CDrawTool::c_drawShape, which is not tied to a view, so a test that changes it must set it again
 * before it relies on the select tool.
 */
#include "tests/editor/view/ViewTestSupport.h"

#include "editor/document/EditorCommands.h"
#include "editor/document/ObjectPropertiesSeam.h"
#include "platform/framework/StatusTextSeam.h"
#include "editor/document/drawpoly.h"
#include "editor/view/selecttool.h"
#include "tests/support/TestSupport.h"

#include <QTest>

#include <functional>

using viewtest::Selection;

namespace {

using SelectToolTest = viewtest::ToolViewTest;

// Runs the rows on the same two boxes. Only the selection may change, so the end of the test
// checks that nothing moved and nothing was recorded.
TEST_F(SelectToolTest, ClicksSelectByTheModifierRules)
{
    CDrawRect* a = AddBox({200, 200, 400, 400});
    CDrawRect* b = AddBox({600, 200, 800, 400});
    const Point onA(300, 300);
    const Point onB(700, 300);
    const Point paper(1500, 1500);
    struct Row {
        const char* name;
        std::vector<CDrawObj*> before;
        Point click;
        Qt::KeyboardModifiers modifiers;
        std::vector<const CDrawObj*> after;
    };
    // Clicking one of several selected objects keeps them all selected; otherwise a group could
    // not be dragged by one of its members.
    const Row rows[] = {
        {"a click selects the object", {}, onA, Qt::NoModifier, {a}},
        {"a click on another object selects only it", {a}, onB, Qt::NoModifier, {b}},
        {"Shift adds", {a}, onB, Qt::ShiftModifier, {a, b}},
        {"Ctrl adds", {a}, onB, Qt::ControlModifier, {a, b}},
        {"a click on a selected object keeps the selection", {a, b}, onA, Qt::NoModifier, {a, b}},
        {"a click on paper empties it", {a, b}, paper, Qt::NoModifier, {}},
        {"Shift on paper keeps it", {a}, paper, Qt::ShiftModifier, {a}},
        {"Ctrl on paper keeps it", {a}, paper, Qt::ControlModifier, {a}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left, then builds the starting selection by adding, so the
        // rows do not depend on their order.
        m_view.Select(nullptr, false);
        for (CDrawObj* object : row.before)
            m_view.Select(object, true);
        QTest::mouseClick(Viewport(), Qt::LeftButton, row.modifiers, At(row.click));
        EXPECT_EQ(Selection(m_view), row.after);
        // A finished click must leave no trace of a drag: the capture is released, no band remains
        // and the select tool is still current.
        EXPECT_FALSE(m_view.HasCapture());
        EXPECT_FALSE(m_view.GetRubberBand());
        EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    }
    EXPECT_EQ(a->GetPosition(), Rect(200, 200, 400, 400));
    EXPECT_FALSE(m_doc.IsModified()) << "clicks record nothing";
}

TEST_F(SelectToolTest, TheRubberBandTakesTheActiveLayerOnlyAndIsPaintedWhileItIsDragged)
{
    CDrawRect* lower = AddBox({200, 200, 400, 400});
    CDrawRect* upper = AddBox({600, 200, 800, 400});
    CDrawRect* outside = AddBox({1600, 1600, 1800, 1800});
    // Puts the first object, lower, on the lower layer and the two later ones on the upper layer,
    // which is the active one at this point.
    m_doc.m_lowerLayerCount = 1;
    const QPoint from = At({100, 100});
    const QPoint to = At({1000, 1000});

    Press(from);
    Move(to);
    ASSERT_TRUE(m_view.GetRubberBand());
    // The band is kept in viewport pixels and not in drawing units, so it is compared with the
    // mouse positions themselves.
    EXPECT_EQ(*m_view.GetRubberBand(), Rect(from.x(), from.y(), to.x(), to.y()));
    // Taken while the button is still down; the picture after the release serves as the background
    // to compare it with.
    const QImage shown = Viewport()->grab().toImage();
    Release(to);
    EXPECT_FALSE(m_view.GetRubberBand());
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{upper}));

    // The band's dotted outline was on the screen, over the paper.
    const QImage after = Viewport()->grab().toImage();
    // Compares ten pixels along the band's left edge, at 100 units, where no box lies. Four
    // differences are enough because a dotted line leaves gaps that look the same in both
    // pictures.
    int differing = 0;
    for (int y = from.y() + 10; y < from.y() + 20; ++y)
        differing += shown.pixel(from.x(), y) != after.pixel(from.x(), y) ? 1 : 0;
    EXPECT_GE(differing, 4);

    // With the lower layer active the same band now takes lower. The object selected before stays
    // in front although its layer is no longer active.
    m_view.SetLayer(0);
    Press(from, Qt::ShiftModifier);
    Move(to, Qt::LeftButton, Qt::ShiftModifier);
    Release(to, Qt::ShiftModifier);
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{upper, lower})) << "Shift keeps what was selected";
    // It starts at 1600, beyond the band's end at 1000, so neither drag may take it.
    EXPECT_FALSE(m_view.IsSelected(outside));
}

TEST_F(SelectToolTest, ADragMovesByTheSnappedDeltaAndRecordsOneChange)
{
    CDrawRect* box = AddBox({200, 200, 400, 400});
    // Starts the history after the box is in place, so that undo cannot go back past its creation.
    StartHistory();
    const QPoint from = At({300, 300});

    // 57 pixels are 114 units at 100 %; the raster makes the move 120.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, from);
    EXPECT_FALSE(m_doc.CanUndo()) << "a click without movement records nothing";
    Drag(from, from + QPoint(57, 0));
    // Only the left and right edges change, by 120: 200 becomes 320 and 400 becomes 520.
    EXPECT_EQ(box->GetPosition(), Rect(320, 200, 520, 400));
    EXPECT_TRUE(m_doc.CanUndo());
    EXPECT_FALSE(m_view.HasCapture());

    m_view.OnEditUndo();
    EXPECT_FALSE(m_doc.CanUndo()) << "the whole drag was one change";
    // The object is fetched from the document again from here on, because the pointer from before
    // the undo may no longer belong to the drawing.
    ASSERT_EQ(m_doc.GetObjects().size(), 1u);
    EXPECT_EQ(m_doc.GetObjects().front()->GetPosition(), Rect(200, 200, 400, 400));
    EXPECT_TRUE(m_view.GetSelection().empty());

    // With Shift the raster does not hold.
    CDrawObj* restored = m_doc.GetObjects().front();
    // The undo emptied the selection, so this press first adds the object and then drags it. The
    // 114 units stay as they are: 200 becomes 314.
    Drag(At({300, 300}), At({300, 300}) + QPoint(57, 0), Qt::ShiftModifier);
    EXPECT_EQ(restored->GetPosition(), Rect(314, 200, 514, 400));
}

// With five selected objects the view offers a drag rectangle from the press until the release.
// The final positions are checked after the release.
TEST_F(SelectToolTest, MovingFiveObjectsDragsARectangleAndOnlyTheMovedOnesAreTidied)
{
    std::vector<CDrawRect*> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.push_back(AddBox({200 + 300 * i, 200, 400 + 300 * i, 400}));
    // Inverted: tidying would normalise it, and it is not touched by the drag.
    CDrawRect* untouched = AddBox({2400, 1800, 2200, 1600});
    // All five are selected beforehand; the press on the first one then keeps the group and drags
    // it as a whole.
    for (CDrawRect* box : boxes)
        m_view.Select(box, true);
    StartHistory();

    const QPoint from = At({300, 300});
    Press(from);
    ASSERT_TRUE(m_view.GetDragRect());
    // A copy, since the rectangle in the view changes with the next mouse move.
    const Rect startRect = *m_view.GetDragRect();
    Move(from + QPoint(50, 50));
    ASSERT_TRUE(m_view.GetDragRect());
    // The drag rectangle is in drawing units: 50 pixels are 100 units, which the raster leaves
    // unchanged.
    EXPECT_EQ(*m_view.GetDragRect(), startRect.Translated(100, 100));
    Release(from + QPoint(50, 50));
    EXPECT_FALSE(m_view.GetDragRect());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(boxes[i]->GetPosition(), Rect(300 + 300 * i, 300, 500 + 300 * i, 500)) << i;
    // Left is still greater than right and top greater than bottom, which shows that the tidying
    // passed this object by.
    EXPECT_EQ(untouched->GetPosition(), Rect(2400, 1800, 2200, 1600));
    EXPECT_TRUE(m_doc.CanUndo());
}

// The drag starts on the box, yet the whole selection is copied. The symbol brings its two labels
// along, so four objects become eight.
TEST_F(SelectToolTest, ACtrlDragMovesACopyWithRenumberedLabels)
{
    CElem* symbol = AddResistor({1000, 600}, "R1", "10k");
    CDrawRect* box = AddBox({200, 200, 400, 400});
    m_view.Select(symbol, false);
    m_view.Select(box, true);
    StartHistory();
    // Kept by value, so that both the original and the copy can be compared with the place before
    // the drag.
    const Rect symbolAt = symbol->GetPosition();

    Drag(At({300, 300}), At({300, 300}) + QPoint(100, 0), Qt::ControlModifier);

    ASSERT_EQ(m_doc.GetObjects().size(), 8u) << "symbol, two labels and a box, twice";
    EXPECT_EQ(symbol->GetPosition(), symbolAt) << "the originals stay";
    EXPECT_EQ(box->GetPosition(), Rect(200, 200, 400, 400));
    EXPECT_FALSE(m_view.IsSelected(symbol));
    // The copies are selected in place of the originals: the symbol comes first, its labels follow
    // and the box is last, at index 3.
    const std::vector<const CDrawObj*> copies = Selection(m_view);
    ASSERT_EQ(copies.size(), 4u);
    auto* copy = dynamic_cast<const CElem*>(copies[0]);
    ASSERT_TRUE(copy);
    // 100 pixels are 200 units to the right.
    EXPECT_EQ(copy->GetPosition(), symbolAt.Translated(200, 0));
    EXPECT_EQ(const_cast<CElem*>(copy)->GetTypeLabel()->GetText(), QStringLiteral("R2"));
    EXPECT_EQ(symbol->GetTypeLabel()->GetText(), QStringLiteral("R1"));
    EXPECT_EQ(copies[3]->GetPosition(), Rect(400, 200, 600, 400));

    // A single undo must take back both the copying and the move, going from eight objects to
    // four.
    m_view.OnEditUndo();
    EXPECT_EQ(m_doc.GetObjects().size(), 4u) << "copy and move are one change";
}

TEST_F(SelectToolTest, HandleDragsResizeARectangleAndMoveAPolyPoint)
{
    CDrawRect* box = AddBox({200, 200, 400, 400});
    // Starts as an empty rectangle at the first point; the points added below give the polyline
    // its extent.
    auto* poly = new CDrawPoly(Rect(1000, 1000, 1000, 1000));
    poly->m_shape = kShapePolyline;
    for (Point p : {Point(1000, 1000), Point(1200, 1000), Point(1200, 1200)})
        poly->AddPoint(p);
    m_doc.GetObjects().AddReadObject(poly);
    StartHistory();

    // The handle is given in drawing units but the movement in pixels, so {50, 20} moves the
    // corner by 100 and 40 units, from (400, 400) to (500, 440).
    struct Row {
        const char* name;
        CDrawObj* object;
        Point handle;
        QPoint by;
    };
    const Row rows[] = {
        {"the bottom-right corner of the rectangle", box, {400, 400}, {50, 20}},
        {"the middle point of the polyline", poly, {1200, 1000}, {-50, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Selects the row's object alone, so the press lands on a handle of that object and not on
        // one of the other row's.
        m_view.Select(row.object, false);
        Drag(At(row.handle), At(row.handle) + row.by);
    }
    EXPECT_EQ(box->GetPosition(), Rect(200, 200, 500, 440));
    // Only the middle point moves, by (-100, 100) units; its neighbours stay.
    EXPECT_EQ(poly->GetPoints(), (std::vector<Point>{{1000, 1000}, {1100, 1100}, {1200, 1200}}));
    // Two drags need two undos, and after the second nothing may be left to take back.
    m_view.OnEditUndo();
    m_view.OnEditUndo();
    EXPECT_FALSE(m_doc.CanUndo()) << "one change per drag";
}

TEST_F(SelectToolTest, HoverShowsTheStatusTextAndTheHandleCursor)
{
    CDrawRect* box = AddBox({200, 200, 400, 400});
    m_view.Select(box, false);
    // Records the status texts and shows none, so the last call tells what the hover reported.
    testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});

    // Moves without a button are hovering. The inside of the selected box keeps the arrow, its
    // corner at (400, 400) gives the diagonal cursor and the middle of its bottom edge the
    // vertical one.
    Move(At({300, 300}), Qt::NoButton);
    ASSERT_FALSE(status.Calls().empty());
    EXPECT_EQ(std::get<0>(status.Calls().back()), box->GetStatusText());
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);
    Move(At({400, 400}), Qt::NoButton);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::SizeFDiagCursor);
    Move(At({300, 400}), Qt::NoButton);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(SelectToolTest, RightAndDoubleClicksOpenPropertiesWithoutAPress)
{
    CDrawRect* box = AddBox({200, 200, 400, 400});
    // Moves the only box to the lower layer while the upper one stays active, so the first two
    // clicks hit an object outside the active layer.
    m_doc.m_lowerLayerCount = 1;
    testsupport::ScopedSeamAnswer properties(seam::objectProperties, [](ObjectPropertiesRequest&) { return false; });

    QTest::mouseClick(Viewport(), Qt::RightButton, {}, At({300, 300}));
    EXPECT_EQ(properties.Calls().size(), 1u) << "the object of the other layer too";

    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, At({300, 300}));
    EXPECT_EQ(properties.Calls().size(), 2u);
    EXPECT_FALSE(m_view.HasCapture()) << "the double click is not also a press";
    // Sends the release that ends the double click, so the next step starts without a button held.
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At({300, 300}));

    // Now the box is on the active layer and selected. A double click with Shift acts on the
    // selection only, so the count of properties requests stays at 2.
    m_view.SetLayer(0);
    m_view.Select(box, false);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, At({300, 300}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::ShiftModifier, At({300, 300}));
    EXPECT_EQ(properties.Calls().size(), 2u);
    EXPECT_TRUE(m_view.GetSelection().empty()) << "Shift takes it out of the selection";

    // The command works on the selection, which the step before emptied, so the box has to be
    // selected again.
    m_view.Select(box, false);
    Command(editorcmd::kEditProperties);
    EXPECT_EQ(properties.Calls().size(), 3u);
}

TEST_F(SelectToolTest, AnInactiveViewIgnoresTheMouse)
{
    CDrawRect* box = AddBox({200, 200, 400, 400});
    m_view.ActivateView(false);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({300, 300}));
    EXPECT_FALSE(m_view.IsSelected(box));

    // The view is active again, so the unknown shape is the only thing left that can stop the
    // click.
    m_view.ActivateView(true);
    CDrawTool::c_drawShape = 12;
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({300, 300}));
    EXPECT_FALSE(m_view.IsSelected(box)) << "shape 12 has no tool";
}

// Each way of ending a drag must keep the movement made so far, record it and let go of the mouse.
// The rows share one box, which ends up 100 units further right after each of them.
TEST_F(SelectToolTest, EscToolChangesAndDeactivationEndADragWhereItIs)
{
    CDrawRect* box = AddBox({200, 200, 400, 400});
    struct Row {
        const char* name;
        std::function<void(CDrawView&)> cancel;
        int shapeAfter;
    };
    const Row rows[] = {
        {"Esc", [](CDrawView& view) { view.OnCommand(editorcmd::kCancel); }, drawshape::kSelect},
        {"another tool", [](CDrawView& view) { view.ChangeTool(drawshape::kRect); }, drawshape::kRect},
        {"deactivation", [](CDrawView& view) { view.ActivateView(false); }, drawshape::kSelect},
    };
    int step = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An earlier row may have left the view inactive or another tool chosen, so both are set
        // back. The new history makes the undo check count for this row alone.
        m_view.ActivateView(true);
        CDrawTool::c_drawShape = drawshape::kSelect;
        StartHistory();
        // Follows the box: the press is at 300, 400 and 500 across, its middle in the respective
        // row.
        const Point at(300 + 100 * step, 300);
        Press(At(at));
        Move(At(at) + QPoint(50, 0));
        row.cancel(m_view);
        // Counted up before the checks, so the expected place includes this row's 50 pixels: after
        // the first row the box spans 300 to 500.
        ++step;
        EXPECT_EQ(box->GetPosition(), Rect(200 + 100 * step, 200, 400 + 100 * step, 400));
        EXPECT_FALSE(m_view.HasCapture());
        EXPECT_EQ(CDrawTool::c_drawShape, row.shapeAfter);
        EXPECT_TRUE(m_doc.CanUndo()) << "what moved is recorded";
        // The button comes up only after the drag has ended; this late release must not move the
        // box again.
        Release(At(at) + QPoint(50, 0));
        EXPECT_EQ(box->GetPosition(), Rect(200 + 100 * step, 200, 400 + 100 * step, 400));
    }

    // A band ended by Esc selects nothing and leaves no band on the screen.
    m_view.ActivateView(true);
    CDrawTool::c_drawShape = drawshape::kSelect;
    m_view.Select(nullptr, false);
    // The box now spans 500 to 700 across and lies inside this band, so an empty selection shows
    // that the cancel worked and not that there was nothing to take.
    Press(At({100, 100}));
    Move(At({1000, 1000}));
    m_view.OnCommand(editorcmd::kCancel);
    EXPECT_FALSE(m_view.GetRubberBand());
    Release(At({1000, 1000}));
    EXPECT_TRUE(m_view.GetSelection().empty());
}

TEST_F(SelectToolTest, ACancelLeftOfTheViewPostsTheSelectCommand)
{
    CDrawTool* tool = CDrawTool::FindTool(drawshape::kSelect);
    ASSERT_TRUE(tool);
    // The capture is taken by hand, without a press, to see which of the two calls releases it.
    m_view.SetCapture();
    // Zero still counts as inside the view, so nothing is cancelled. One negative coordinate is
    // enough, as (5, -1) shows.
    EXPECT_FALSE(tool->CancelIfNegative(&m_view, 0, 0));
    EXPECT_TRUE(m_view.HasCapture());
    EXPECT_TRUE(tool->CancelIfNegative(&m_view, 5, -1));
    EXPECT_FALSE(m_view.HasCapture());
    // Choosing another tool after the cancel makes the delay visible: the ellipse stays current
    // until the posted command runs in processEvents and switches back to the select tool.
    CDrawTool::c_drawShape = drawshape::kEllipse;
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kEllipse) << "the command waits for the event loop";
    QApplication::processEvents();
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
}

} // namespace
