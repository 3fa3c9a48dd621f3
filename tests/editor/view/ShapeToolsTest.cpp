/*
 * Plays mouse actions and commands against a sheet view, then reads the document, the selection,
 * the mouse capture and the undo history to see what each drawing tool left behind. Two plain
 * tests cover the tool list and the Bezier step arithmetic. The others share a fixture that starts
 * the history after its own set-up, so a test counts just the changes it makes itself. The current
 * tool, the floating symbol and the tool list are static and outlast a test. Counting the changes
 * undoes one of them, so checks through object pointers have to come first.
 */
#include "common/KTranslator.h"
#include "editor/document/CElem.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/KFreeText.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "editor/view/drawtool.h"
#include "editor/view/elemtool.h"
#include "editor/view/junctiontool.h"
#include "editor/view/pastetool.h"
#include "editor/view/selecttool.h"
#include "editor/view/pastetool.h"
#include "editor/view/shapetools.h"
#include "editor/view/wiretool.h"
#include "platform/framework/StatusTextSeam.h"
#include "tests/editor/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <span>
#include <typeinfo>

namespace {

using viewtest::ScopedLibrary;

TEST(ShapeToolRegistryTest, ToolsRegisterInTheirOrder)
{
    RegisterTools();
    struct Row {
        const std::type_info& type;
        DrawShape shape;
    };
    // The position in this table is part of the expectation: row i is compared with entry i of the
    // list. One class serves several shapes, so the type alone does not identify an entry, and
    // shape 0 appears twice, at index 0 and at index 14.
    const Row rows[] = {
        {typeid(CSelectTool), 0}, {typeid(CRectTool), 3},  {typeid(CRectTool), 4},   {typeid(CRectTool), 5},
        {typeid(CRectTool), 6},   {typeid(CRectTool), 15}, {typeid(CRectTool), 16},  {typeid(CRectTool), 17},
        {typeid(KTextTool), 10},  {typeid(CPolyTool), 7},  {typeid(CPolyTool), 8},   {typeid(CPolyTool), 9},
        {typeid(KPasteTool), 14}, {typeid(KJunctionTool), 2}, {typeid(CSelectTool), 0}, {typeid(KElemTool), 11},
        {typeid(KElemTool), 13},  {typeid(KWireTool), 1},
    };
    // The size is asserted before the loop because the loop indexes the list by the table's
    // length. A tool registered twice would fail here as well.
    ASSERT_EQ(CDrawTool::c_tools.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Failure messages count from 1, so the entry at index 14 is reported as 15.
        SCOPED_TRACE(i + 1);
        CDrawTool* tool = CDrawTool::c_tools[i];
        // The pointer is dereferenced so that typeid gives the class of the tool object; typeid of
        // the pointer itself would be the same for each entry.
        EXPECT_EQ(typeid(*tool), rows[i].type);
        EXPECT_EQ(tool->GetShape(), rows[i].shape);
    }
    // Type and shape are the same for the two select tools, so the identity of the second one is
    // checked separately: it has to be the object that GetElemSelectTool returns.
    EXPECT_EQ(CDrawTool::c_tools[14], GetElemSelectTool());
}

TEST(BezierStepTest, HalvesAndQuartersTruncateAndAQuarterNeverVanishes)
{
    // Both steps work on each coordinate by itself. For {-183, -99} the half is {-91, -49} and the
    // quarter {-45, -24}, cut toward zero and not rounded down. For {2, -3} both quarters cut to 0
    // and become 1, so the replacement is positive even where the coordinate was negative.
    const struct {
        Point v;
        Point half;
        Point quarter;
    } rows[] = {
        {{2, -3}, {1, -1}, {1, 1}},
        {{-8, 9}, {-4, 4}, {-2, 2}},
        {{0, 0}, {0, 0}, {1, 1}},
        {{-183, -99}, {-91, -49}, {-45, -24}},
        {{110, -7}, {55, -3}, {27, -1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.v));
        EXPECT_EQ(CPolyTool::Half(row.v), row.half);
        EXPECT_EQ(CPolyTool::Quarter(row.v), row.quarter);
    }
}

// The active sheet view with the tools registered, raster 20, and the history started: a change the test
// records is one undo step back from the start.
class ShapeToolsTest : public viewtest::ToolViewTest {
protected:
    void SetUp() override
    {
        ToolViewTest::SetUp();
        // The page an undo reads back: the sheet, and so the client points of document points, stay.
        m_doc.UpdatePageSize();
        // The view has to be at rest before the history starts below, so that work left over from
        // the set-up does not fall into the test's part.
        Settle();
        // The tools remember the turns of the last symbol and are shared by the tests through the
        // static list. Without the reset, a test that ends at 4 turns would hand them to the first
        // symbol of the next test. The list holds more than one KElemTool, so the loop does not
        // stop at the first.
        for (CDrawTool* tool : CDrawTool::c_tools) {
            if (auto* elemTool = dynamic_cast<KElemTool*>(tool))
                elemTool->m_elemTurns = 0;
        }
        StartHistory();
    }
    void TearDown() override
    {
        // The chosen symbol is not a member of the fixture, so it would stay chosen for the
        // following tests if it were not cleared here.
        SetSelectedSymbol(QString());
        ToolViewTest::TearDown();
    }
    // How many changes were recorded since the start: none, or one (undone here to see that it was
    // the only one). Ends the test's use of the objects.
    int RecordedChanges()
    {
        if (!m_doc.CanUndo())
            return 0;
        // Undoing is the way to count: if another undo is possible afterwards, there were at least
        // two changes, so a result of 2 means two or more. The undo also replaces the document's
        // objects, which leaves pointers taken before it unusable.
        m_doc.Undo();
        return m_doc.CanUndo() ? 2 : 1;
    }
    std::vector<Point> PointsOf(const CDrawObj* object) const
    {
        // The cast gives null for a null object as well as for one that is no CDrawPoly. Both then
        // yield an empty list, so a missing figure shows up as a failed comparison and not as a
        // crash.
        const auto* poly = dynamic_cast<const CDrawPoly*>(object);
        return poly ? poly->GetPoints() : std::vector<Point>();
    }
    // One mouse action of a figure and the points the figure has after it.
    enum Action { kClick, kMove, kDoubleClick };
    struct Step {
        Action action;
        Point at;
        std::vector<Point> points;
    };
    // Plays the steps in order on one figure and compares the complete point list after each. A
    // mismatch does not stop the run, so one wrong step can make the later ones fail too; the
    // first failure is the one to look at.
    void Play(std::span<const Step> steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::PrintToString(step.at));
            switch (step.action) {
            case kClick: Click(At(step.at)); break;
            // The moves carry no button because a figure follows the mouse between clicks, unlike
            // the box shapes, which are dragged with the button down.
            case kMove: Move(At(step.at), Qt::NoButton); break;
            case kDoubleClick: DoubleClick(At(step.at)); break;
            }
            EXPECT_EQ(PointsOf(Only()), step.points);
        }
    }
    // Null stands for an empty document and also for one with several objects, so a comparison
    // with the result checks the count at the same time.
    CDrawObj* Only() const { return m_doc.GetObjects().size() == 1 ? m_doc.GetObjects().front() : nullptr; }
    // The client point just outside an edge of the client area, at the height or width of the point.
    QPoint Outside(Qt::Edge edge, QPoint at) const
    {
        // The result lies 5 pixels beyond the edge, and the other coordinate is kept from the
        // given point. The event then crosses just the edge that is meant.
        const Rect client = m_view.GetClientRect();
        switch (edge) {
        case Qt::LeftEdge: return QPoint(-5, at.y());
        case Qt::TopEdge: return QPoint(at.x(), -5);
        case Qt::RightEdge: return QPoint(client.right + 5, at.y());
        case Qt::BottomEdge: return QPoint(at.x(), client.bottom + 5);
        }
        // Reached only for a value that is none of the four edges; the point then comes back
        // unchanged.
        return at;
    }
};

TEST_F(ShapeToolsTest, EachBoxToolDrawsItsShapeFromPressToRelease)
{
    // The command, the tool's shape and the object's shape are three separate numberings, so each
    // row states all three and none is derived from another.
    const struct {
        int command;
        DrawShape tool;
        int shape;
    } rows[] = {
        {editorcmd::kDrawLine, drawshape::kLine, kShapeLine},
        {editorcmd::kDrawRect, drawshape::kRect, kShapeRectangle},
        {editorcmd::kDrawRoundRect, drawshape::kRoundRect, kShapeRoundRect},
        {editorcmd::kDrawEllipse, drawshape::kEllipse, kShapeEllipse},
        {editorcmd::kDrawChord, drawshape::kChord, kShapeChord},
        {editorcmd::kDrawPie, drawshape::kPie, kShapePie},
        {editorcmd::kDrawArc, drawshape::kArc, kShapeArc},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        ClearDocument();
        Command(row.command);
        EXPECT_EQ(CDrawTool::c_drawShape, row.tool);
        // The drag pulls the corner or the line end of handle 1.
        Drag(At({600, 500}), At({400, 300}));
        ASSERT_EQ(m_doc.GetObjects().size(), 1u);
        const CDrawObj* shape = m_doc.GetObjects().front();
        EXPECT_EQ(shape->m_kind, kKindBox);
        EXPECT_EQ(shape->m_shape, row.shape);
        // The pressed point stays as right and bottom while the mouse pulls left and top. Pressing
        // at 600, 500 and releasing at 400, 300 therefore gives a rectangle that is already in
        // order.
        EXPECT_EQ(shape->GetPosition(), Rect(400, 300, 600, 500));
        EXPECT_EQ(CDrawTool::c_drawShape, row.tool) << "the tool stays for the next shape";
        // The capture has to end with the release; otherwise the view would go on receiving mouse
        // input that belongs to other windows.
        EXPECT_FALSE(m_view.HasCapture());
    }
}

// A box shape that was never resized goes; one resized stays and is recorded, also when its drag is
// cancelled. Leaving over the left or top edge cancels the drag, over the right or bottom edge not.
TEST_F(ShapeToolsTest, RectangleDragsCreateCancelOrLeaveNothing)
{
    // Both points are multiples of the raster of 20, so snapping leaves them as they are and the
    // expected rectangles can use the same numbers.
    const QPoint press = At({400, 400});
    const QPoint sized = At({600, 500});
    enum End { kRelease, kEsc };
    struct Row {
        const char* name;
        std::vector<QPoint> moves;
        End end;
        // No value means that the document has to be empty after the action.
        std::optional<Rect> shape;
        DrawShape toolAfter;
    };
    // The expected rectangles are not normalized: a drag from 400, 400 to 600, 500 puts the mouse
    // point into left and top, so left 600 is greater than right 400. A plain click and a move
    // inside one raster cell both leave no shape, but they differ in the tool: the click returns
    // to the select tool, the small move keeps the rectangle tool.
    const Row rows[] = {
        {"a click without a move", {}, kRelease, std::nullopt, drawshape::kSelect},
        {"a drag", {sized}, kRelease, Rect(600, 500, 400, 400), drawshape::kRect},
        {"a move within the raster cell", {press + QPoint(3, 2)}, kRelease, std::nullopt, drawshape::kRect},
        {"past the left edge", {sized, Outside(Qt::LeftEdge, sized)}, kRelease, Rect(600, 500, 400, 400),
         drawshape::kSelect},
        {"past the top edge", {sized, Outside(Qt::TopEdge, sized)}, kRelease, Rect(600, 500, 400, 400),
         drawshape::kSelect},
        {"past the left edge before any resize", {Outside(Qt::LeftEdge, press)}, kRelease, std::nullopt,
         drawshape::kSelect},
        {"past the right edge", {sized, Outside(Qt::RightEdge, sized)}, kRelease, Rect(600, 500, 400, 400),
         drawshape::kRect},
        {"past the bottom edge", {sized, Outside(Qt::BottomEdge, sized)}, kRelease, Rect(600, 500, 400, 400),
         drawshape::kRect},
        {"Esc after a resize", {sized}, kEsc, Rect(600, 500, 400, 400), drawshape::kSelect},
        {"Esc before a resize", {}, kEsc, std::nullopt, drawshape::kSelect},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearDocument();
        Command(editorcmd::kDrawRect);
        Press(press);
        for (const QPoint& at : row.moves)
            Move(at);
        // Esc comes while the button is still down. The release below is sent in this case too and
        // must neither bring the shape back nor add a second change.
        if (row.end == kEsc)
            Command(editorcmd::kCancel);
        Release(row.moves.empty() ? press : row.moves.back());
        // Lets events that are still queued run, so the checks see the final state.
        QApplication::processEvents();

        EXPECT_EQ(CDrawTool::c_drawShape, row.toolAfter);
        EXPECT_FALSE(m_view.HasCapture());
        if (row.shape) {
            ASSERT_NE(Only(), nullptr);
            EXPECT_EQ(Only()->GetPosition(), *row.shape);
            EXPECT_TRUE(m_doc.IsModified());
            // Comes last in the branch because it undoes the drag, after which the shape and the
            // modified state can no longer be checked.
            EXPECT_EQ(RecordedChanges(), 1);
        } else {
            EXPECT_TRUE(m_doc.GetObjects().empty());
            // An object that is dropped must leave the selection as well, or the selection would
            // keep a pointer to something the document no longer holds.
            EXPECT_TRUE(m_view.GetSelection().empty());
            EXPECT_FALSE(m_doc.IsModified());
            EXPECT_EQ(RecordedChanges(), 0);
        }
    }
}

TEST_F(ShapeToolsTest, ARectangleClickWithoutMoveActsAsASelectionClick)
{
    auto* box = new CDrawRect(Rect(300, 300, 500, 500), kShapeRectangle);
    // The click at 400, 400 lies 100 units from each edge of the box, so the hit has to come from
    // the filled interior and not from the outline.
    box->m_props.m_fillOn = true;
    // The box enters the list without a record in the history, which is why the count at the end
    // can still be 0.
    m_doc.GetObjects().AddReadObject(box);
    Command(editorcmd::kDrawEllipse);
    Click(At({400, 400}));
    EXPECT_EQ(Only(), box);
    ASSERT_EQ(m_view.GetSelection().size(), 1u);
    EXPECT_EQ(m_view.GetSelection().front(), box);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    EXPECT_EQ(RecordedChanges(), 0);
}

// Each click fixes the point that followed the mouse and appends the next one 10 units to its right; a
// double click ends the figure without the point its first press appended.
TEST_F(ShapeToolsTest, PolylineAndPolygonPointsFollowTheClicks)
{
    // The raster of 20 explains the third step: 206, 166 snaps back to 200, 160 and the figure
    // does not change. The appended points are not snapped: a click at 200, 160 adds 210, 160, and
    // the next move carries that point to the mouse.
    const Step steps[] = {
        {kClick, {100, 100}, {{100, 100}, {110, 100}}},
        {kMove, {200, 160}, {{100, 100}, {200, 160}}},
        {kMove, {206, 166}, {{100, 100}, {200, 160}}},
        {kClick, {200, 160}, {{100, 100}, {200, 160}, {210, 160}}},
        {kMove, {300, 100}, {{100, 100}, {200, 160}, {300, 100}}},
        {kDoubleClick, {300, 100}, {{100, 100}, {200, 160}, {300, 100}}},
    };
    // The same steps serve both figures. The expected lists show that a polygon does not repeat
    // its first point at the end; the closing edge is left to the shape.
    for (int command : {editorcmd::kDrawPolyline, editorcmd::kDrawPolygon}) {
        SCOPED_TRACE(command);
        ClearDocument();
        Command(command);
        Play(steps);
        ASSERT_NE(Only(), nullptr);
        EXPECT_EQ(Only()->m_shape, command == editorcmd::kDrawPolyline ? kShapePolyline : kShapePolygon);
        EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
        EXPECT_FALSE(m_view.HasCapture());
        EXPECT_EQ(RecordedChanges(), 1);
    }
}

// The Bezier tool appends a segment at every click and keeps the curve smooth at the anchor behind the
// end that follows the mouse. Halves and quarters truncate toward zero, and a zero quarter is 1.
TEST_F(ShapeToolsTest, BezierPointsFollowTheConstruction)
{
    // The point count is one more than three times the segments: 4, 7, then 10. In the first move
    // the end goes from 113, 103 to 200, 100, which is 87 right and 3 up, and its control point
    // goes from 112, 102 to 199, 99 by the same step. In the next move the two control points
    // beside the anchor 200, 100 lie 25, 12 before and behind it. No move precedes the double
    // click, so the last anchor stays at 310, 200.
    const Step steps[] = {
        {kClick, {100, 100}, {{100, 100}, {110, 100}, {112, 102}, {113, 103}}},
        // The end anchor drags its control point along.
        {kMove, {200, 100}, {{100, 100}, {110, 100}, {199, 99}, {200, 100}}},
        {kClick,
         {200, 100},
         {{100, 100}, {127, 101}, {183, 101}, {200, 100}, {210, 100}, {211, 101}, {212, 101}}},
        {kMove,
         {300, 200},
         {{100, 100}, {127, 101}, {175, 88}, {200, 100}, {225, 112}, {363, 274}, {300, 200}}},
        {kClick,
         {300, 200},
         {{100, 100},
          {127, 101},
          {174, 88},
          {200, 100},
          {226, 112},
          {283, 175},
          {300, 200},
          {322, 212},
          {308, 201},
          {310, 200}}},
        {kDoubleClick,
         {300, 200},
         {{100, 100},
          {127, 101},
          {174, 88},
          {200, 100},
          {226, 112},
          {287, 188},
          {300, 200},
          {313, 212},
          {308, 201},
          {310, 200}}},
    };
    Command(editorcmd::kDrawBezier);
    Play(steps);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    // The clicks in between record nothing of their own: undo takes back the whole curve and not
    // its last segment.
    EXPECT_EQ(RecordedChanges(), 1);
}

// However a figure ends, the points the last click appended go; a figure left with fewer than two
// points goes too and nothing is recorded.
TEST_F(ShapeToolsTest, AFigureEndsWithoutItsFollowingPoints)
{
    enum End { kDouble, kRight, kEsc };
    struct Row {
        const char* name;
        int command;
        // Clicks made before the ending action. With 0 the double click is the first mouse press
        // the figure gets.
        int clicks;
        End end;
        size_t points;
    };
    // The number of points left follows from the clicks. A polyline or polygon keeps one for each
    // click. A Bezier curve keeps 4 after two clicks and 7 after three, since each segment after
    // the first shares its starting anchor with the one before.
    const Row rows[] = {
        {"a polyline's first click, then a double click", editorcmd::kDrawPolyline, 0, kDouble, 0},
        {"a polyline of two clicks, right click", editorcmd::kDrawPolyline, 2, kRight, 2},
        {"a polygon of three clicks, Esc", editorcmd::kDrawPolygon, 3, kEsc, 3},
        {"a polygon of one click, Esc", editorcmd::kDrawPolygon, 1, kEsc, 0},
        {"a Bezier curve's first click, then a double click", editorcmd::kDrawBezier, 0, kDouble, 0},
        {"a Bezier curve of two clicks, right click", editorcmd::kDrawBezier, 2, kRight, 4},
        {"a Bezier curve of three clicks, Esc", editorcmd::kDrawBezier, 3, kEsc, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearDocument();
        Command(row.command);
        for (int i = 0; i < row.clicks; ++i) {
            // Puts the clicks at 200, 300, then 300, 340, then 400, 300. All lie on the raster and
            // no two fall together.
            const QPoint at = At({200 + 100 * i, 300 + 40 * (i % 2)});
            Move(at, Qt::NoButton);
            Click(at);
        }
        const QPoint last = At({200 + 100 * row.clicks, 300});
        // The figure's open end is moved away from the last click first, so an ending that kept it
        // would show up as an extra point.
        Move(last, Qt::NoButton);
        switch (row.end) {
        case kDouble: DoubleClick(last); break;
        case kRight: RightClick(last); break;
        case kEsc: Command(editorcmd::kCancel); break;
        }
        EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
        EXPECT_FALSE(m_view.HasCapture());
        if (row.points == 0) {
            EXPECT_TRUE(m_doc.GetObjects().empty());
            EXPECT_TRUE(m_view.GetSelection().empty());
            EXPECT_EQ(RecordedChanges(), 0);
        } else {
            EXPECT_EQ(PointsOf(Only()).size(), row.points);
            EXPECT_EQ(RecordedChanges(), 1);
        }
    }
}

TEST_F(ShapeToolsTest, AFloatingTextTurnsDropsOnceAndGoesWhenCancelled)
{
    // Both commands start the same tool and differ in the kind and the default text, whose first
    // letter is a capital in one case only.
    for (const auto& [command, kind, text] : {std::tuple{editorcmd::kInsertLettering, kTextKindLettering, "Text"},
                                              std::tuple{editorcmd::kInsertText, kTextKindText, "text"}}) {
        SCOPED_TRACE(text);
        ClearDocument();
        Command(command);
        Move(At({400, 400}), Qt::NoButton);
        // The text does not exist until the mouse moves over the view; the command by itself only
        // chooses the tool.
        auto* floating = dynamic_cast<KFreeText*>(Only());
        ASSERT_NE(floating, nullptr);
        EXPECT_EQ(floating->GetTextKind(), kind);
        EXPECT_EQ(floating->GetText(), QString::fromLatin1(text));
        EXPECT_TRUE(m_view.HasCapture());
        ASSERT_EQ(m_view.GetSelection().size(), 1u);
        EXPECT_EQ(m_view.GetSelection().front(), floating);
        EXPECT_FALSE(m_doc.IsModified()) << "a floating text is no change yet";

        Command(editorcmd::kCancel);
        EXPECT_TRUE(m_doc.GetObjects().empty());
        EXPECT_TRUE(m_view.GetSelection().empty());
        EXPECT_FALSE(m_doc.IsModified());
        EXPECT_EQ(RecordedChanges(), 0);
    }

    ClearDocument();
    Command(editorcmd::kInsertText);
    Move(At({400, 400}), Qt::NoButton);
    auto* first = dynamic_cast<KFreeText*>(Only());
    ASSERT_NE(first, nullptr);
    // Each right click adds 2 and 6 is followed by 0, so four clicks make a full round. The fifth
    // leaves the text at 2, a value that the next text can be seen to take over.
    for (const Turns turns : {2, 4, 6, 0, 2}) {
        RightClick(At({400, 400}));
        EXPECT_EQ(first->GetTurns(), turns);
    }
    // Taken after the last turn, so the comparison below measures the movement alone: from 400,
    // 400 to 500, 460 is 100 and 60.
    const Rect before = first->GetPosition();
    Move(At({500, 460}), Qt::NoButton);
    Click(At({500, 460}));
    const Rect dropped = first->GetPosition();
    EXPECT_EQ(dropped, before.Translated(100, 60)) << "the text follows the snapped mouse";
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kText);

    Move(At({800, 600}), Qt::NoButton);
    ASSERT_EQ(m_doc.GetObjects().size(), 2u);
    // A new object goes to the end of the list, so the second text is the last one while the
    // dropped text keeps its place.
    const auto* second = dynamic_cast<KFreeText*>(m_doc.GetObjects().back());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTurns(), 2) << "the next text keeps the last turns";
    EXPECT_EQ(first->GetPosition(), dropped) << "the dropped text stays";
    Command(editorcmd::kCancel);
    EXPECT_EQ(Only(), first);
    EXPECT_EQ(RecordedChanges(), 1) << "the drop is the only record";
}

// A library symbol with its labels, placed with the symbol tool.
class SymbolToolTest : public ShapeToolsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it clears the remembered turns and starts the
        // history; choosing a symbol afterwards adds no change.
        ShapeToolsTest::SetUp();
        SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
    }
    void Start()
    {
        // Catches the status text that the start shows. The replacement ends with the function, so
        // it does not cover a later message.
        testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
        m_view.StartInsertSymbol();
    }
    std::vector<CElem*> Symbols() const
    {
        std::vector<CElem*> symbols;
        for (CDrawObj* object : m_doc.GetObjects()) {
            // The labels are objects of their own in the same list, so one placed symbol counts as
            // three objects but as one entry here. The order is that of the list, with the newest
            // symbol last.
            if (auto* symbol = dynamic_cast<CElem*>(object))
                symbols.push_back(symbol);
        }
        return symbols;
    }
    // Built with the fixture before SetUp and destroyed after TearDown, so the library exists for
    // as long as a symbol from it can be chosen.
    ScopedLibrary m_library;
};

TEST_F(SymbolToolTest, RightClicksTurnTheFloatingSymbolAndTheNextOne)
{
    Start();
    Move(At({600, 600}), Qt::NoButton);
    ASSERT_NE(KElemTool::c_pElem, nullptr);
    CElem* symbol = KElemTool::c_pElem;
    EXPECT_EQ(m_view.GetSelection().size(), 3u) << "the symbol with its labels";
    // Six right clicks of 2 each go once around and end at 4. A next symbol that started from 0
    // again would then be noticed.
    for (const Turns turns : {2, 4, 6, 0, 2, 4}) {
        RightClick(At({600, 600}));
        EXPECT_EQ(symbol->GetTurns(), turns);
    }
    Click(At({600, 600}));
    // The drop hands the symbol over to the document and clears the static pointer; the next
    // symbol is made by the following move and not by the click.
    EXPECT_EQ(KElemTool::c_pElem, nullptr);
    Move(At({900, 600}), Qt::NoButton);
    ASSERT_NE(KElemTool::c_pElem, nullptr);
    EXPECT_EQ(KElemTool::c_pElem->GetTurns(), 4);
}

TEST_F(SymbolToolTest, ADropThenAMoveGivesASecondSymbolAndTheDropIsRecordedOnce)
{
    Start();
    Move(At({600, 600}), Qt::NoButton);
    // The second move has to carry the same symbol along and must not make another, as the count
    // after it shows.
    Move(At({700, 640}), Qt::NoButton);
    ASSERT_EQ(Symbols().size(), 1u);
    CElem* first = Symbols().front();
    EXPECT_EQ(first->GetCenter(), Point(700, 640)) << "the symbol follows the snapped mouse";
    EXPECT_FALSE(m_doc.IsModified());

    Click(At({700, 640}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_view.HasCapture());
    Move(At({1000, 640}), Qt::NoButton);
    ASSERT_EQ(Symbols().size(), 2u);
    EXPECT_EQ(Symbols().back(), KElemTool::c_pElem);
    EXPECT_EQ(KElemTool::c_pElem->GetCenter(), Point(1000, 640));
    EXPECT_EQ(first->GetCenter(), Point(700, 640));
    // Two symbols with two labels each. The floating one is already in the document's list
    // although it is not a change yet.
    EXPECT_EQ(m_doc.GetObjects().size(), 6u);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kElem);

    Command(editorcmd::kCancel);
    // Compares pointers, so the dropped symbol has to be the same object as before and not an
    // equal copy.
    EXPECT_EQ(Symbols(), std::vector<CElem*>{first});
    EXPECT_EQ(m_doc.GetObjects().size(), 3u);
    EXPECT_EQ(RecordedChanges(), 1);
}

TEST_F(SymbolToolTest, CancellingAFloatingSymbolRemovesItWithItsLabelsAndLeavesNoChange)
{
    enum Cancel { kEsc, kOtherTool, kLeftEdge, kTopEdge, kLeaveLeft };
    const struct {
        const char* name;
        Cancel cancel;
    } rows[] = {
        {"Esc", kEsc},
        {"another tool", kOtherTool},
        {"leaving over the left edge", kLeftEdge},
        {"leaving over the top edge", kTopEdge},
        // With no button down Qt sends no move from outside: the view hears where the pointer went.
        {"leaving the window to the left", kLeaveLeft},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClearDocument();
        Start();
        const QPoint at = At({600, 600});
        Move(at, Qt::NoButton);
        ASSERT_EQ(m_doc.GetObjects().size(), 3u);
        switch (row.cancel) {
        case kEsc: Command(editorcmd::kCancel); break;
        case kOtherTool: Command(editorcmd::kDrawRect); break;
        case kLeftEdge: Move(Outside(Qt::LeftEdge, at), Qt::NoButton); break;
        case kTopEdge: Move(Outside(Qt::TopEdge, at), Qt::NoButton); break;
        case kLeaveLeft: {
            // The faked pointer position has to last until the event has been handled, because a
            // leave event does not say where the mouse went. The braces limit it to this case.
            const testsupport::ScopedPointerPosition pointer(Viewport()->mapToGlobal(Outside(Qt::LeftEdge, at)));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(Viewport(), &leave);
            break;
        }
        }
        QApplication::processEvents();
        EXPECT_TRUE(m_doc.GetObjects().empty());
        EXPECT_TRUE(m_view.GetSelection().empty());
        EXPECT_EQ(KElemTool::c_pElem, nullptr);
        EXPECT_FALSE(m_view.HasCapture());
        EXPECT_FALSE(m_doc.IsModified());
        EXPECT_EQ(RecordedChanges(), 0);
        // Choosing another tool cancels the symbol but must not be overridden by the return to the
        // select tool, so that row expects the rectangle tool.
        EXPECT_EQ(CDrawTool::c_drawShape, row.cancel == kOtherTool ? drawshape::kRect : drawshape::kSelect);
    }
}

TEST_F(SymbolToolTest, WithNothingChosenTheFirstMoveReturnsToTheSelectTool)
{
    // Takes back the choice made in SetUp. Starting without a symbol is allowed; the lack is
    // noticed when the first move has nothing to create.
    SetSelectedSymbol(QString());
    Start();
    Move(At({600, 600}), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_TRUE(m_doc.GetObjects().empty());
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
}

// The insert commands start the symbol tool for a gate or a transformer, whatever the library's choice: the
// symbol floats with its labels, its drop is its one change, and a cancelled one leaves none.
TEST_F(SymbolToolTest, GatesAndTransformersFloatAndTheirDropIsTheirOneChange)
{
    const struct {
        const char* name;
        int command;
        DrawShape tool;
        Size half;
    } rows[] = {
        {"a gate", editorcmd::kInsertGate, drawshape::kElem, {66, 36}},
        {"a transformer", editorcmd::kInsertTrafo, drawshape::kTrafo, {25, 70}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClearDocument();
        // With no library symbol chosen, whatever floats must come from the command itself.
        SetSelectedSymbol(QString());
        EXPECT_TRUE(m_view.HasCommandHandler(row.command));
        Command(row.command);
        EXPECT_EQ(CDrawTool::c_drawShape, row.tool);
        Move(At({600, 600}), Qt::NoButton);
        Move(At({700, 640}), Qt::NoButton);
        ASSERT_EQ(Symbols().size(), 1u);
        CElem* symbol = Symbols().front();
        EXPECT_EQ(symbol, KElemTool::c_pElem);
        EXPECT_EQ(symbol->GetCenter(), Point(700, 640));
        EXPECT_EQ(symbol->GetSize(), row.half);
        EXPECT_EQ(m_doc.GetObjects().size(), 3u) << "with its labels";
        EXPECT_FALSE(m_doc.IsModified());

        Click(At({700, 640}));
        EXPECT_EQ(RecordedChanges(), 1);
        // The count above undid the drop, so it is redone for the second half. The pointer taken
        // before is stale from here on; only counts are used.
        m_doc.Redo();

        Move(At({1000, 640}), Qt::NoButton);
        ASSERT_EQ(Symbols().size(), 2u);
        Command(editorcmd::kCancel);
        EXPECT_EQ(Symbols().size(), 1u);
        EXPECT_EQ(m_doc.GetObjects().size(), 3u);
        // One undo goes back before the drop: the cancelled symbol left no step of its own.
        m_doc.Undo();
        EXPECT_TRUE(m_doc.GetObjects().empty());
        EXPECT_FALSE(m_doc.CanUndo());
    }
}

// Each floating object stays in its own document: deactivating its view cancels it there, and a pick
// in the side bar while one floats cancels it before the next symbol starts.
TEST_F(SymbolToolTest, AFloatingSymbolIsCancelledInItsOwnDocument)
{
    // Declared before its view, so the view is destroyed first and does not outlive the document
    // it shows.
    CDrawDoc otherDoc;
    otherDoc.m_sizeDoc = viewtest::kA4Landscape;
    viewtest::RecordingView otherView;
    otherDoc.AddView(&otherView);
    otherView.resize(600, 400);
    ASSERT_TRUE(testsupport::ShowExposed(otherView));
    otherView.OnInitialUpdate();

    Start();
    Move(At({600, 600}), Qt::NoButton);
    ASSERT_EQ(m_doc.GetObjects().size(), 3u);
    // The cancel has to happen on deactivation: the floating symbol is one static pointer for all
    // views, and after the switch the tool would work on another document.
    m_view.ActivateView(false);
    otherView.ActivateView(true);
    EXPECT_TRUE(m_doc.GetObjects().empty());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(KElemTool::c_pElem, nullptr);
    EXPECT_FALSE(m_view.HasCapture());

    // Back in the first view, a symbol floats again; the side bar's pick in the other view cancels it.
    otherView.ActivateView(false);
    m_view.ActivateView(true);
    Start();
    Move(At({600, 600}), Qt::NoButton);
    ASSERT_EQ(m_doc.GetObjects().size(), 3u);
    // The other view is not activated first, so the cancel has to find the symbol's own document
    // and not the one of the view that was called.
    otherView.StartInsertSymbol();
    EXPECT_TRUE(m_doc.GetObjects().empty());
    EXPECT_TRUE(otherDoc.GetObjects().empty());
    EXPECT_FALSE(m_view.HasCapture());
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kElem);
}

TEST_F(SymbolToolTest, StartInsertSymbolShowsItsHintAndStartsTheSymbolTool)
{
    // A value left by an earlier insert command, set here so that the reset to 0 can be seen.
    CDrawTool::c_insertKind = 100;
    // Kept for the whole test, unlike the one in Start, because its recorded calls are read at the
    // end.
    testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    m_view.StartInsertSymbol();
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kElem);
    EXPECT_EQ(CDrawTool::c_insertKind, 0);
    EXPECT_EQ(KElemTool::c_pElem, nullptr);
    ASSERT_EQ(status.Calls().size(), 1u);
    EXPECT_EQ(std::get<0>(status.Calls()[0]), Translated("ids_insert_elem_hint"));
}

} // namespace
