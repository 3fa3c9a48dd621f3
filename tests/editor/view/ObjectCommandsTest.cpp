/*
 * Checks the view's object commands: what is enabled or checked for a selection, what a command
 * does to the objects, and how many undo steps it leaves. A test fills the document, selects
 * objects, starts a new history, sends the command and then counts the steps by undoing them. Undo
 * replaces the document's objects, so pointers taken before it must be fetched again by index. The
 * zoom and font tests put a fake main frame in the view's static link, and the colour tests answer
 * the colour dialog through a seam.
 */
#include "tests/editor/view/ViewTestSupport.h"

#include "common/KGraphElement.h"
#include "editor/document/CSpoj.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/KFreeText.h"
#include "editor/document/drawpoly.h"
#include "editor/view/IMainFrameLink.h"
#include "platform/framework/ColorDialog.h"
#include "tests/support/TestSupport.h"

#include <functional>

using viewtest::Selection;
using viewtest::ToolViewTest;

namespace {

// Starts from an empty rectangle and gets its extent from the two points. The object is allocated
// here and left to the caller, who puts it into the document.
CDrawPoly* MakePolyline(Point from, Point to)
{
    auto* poly = new CDrawPoly(Rect());
    poly->m_shape = kShapePolyline;
    poly->AddPoint(from);
    poly->AddPoint(to);
    return poly;
}

// The first value is true only if the view handled the command and also enabled it. A check state
// the view never set reads as unchecked, so a plain command and an unchecked one look the same
// here.
std::pair<bool, CheckState> State(CDrawView& view, int id)
{
    CommandUpdate update(id);
    const bool handled = view.OnUpdateCommand(update);
    return {handled && update.GetEnabled().value_or(false), update.GetCheck().value_or(CheckState::Unchecked)};
}

bool Enabled(CDrawView& view, int id) { return State(view, id).first; }

// A font toolbar that shows what the view gives it and hands out what a test put in it.
class FakeFontToolBar : public IFontToolBar {
public:
    void ShowFont(int size, int bold, int italic, int underline, const QString& face, bool present) override
    {
        // Keeps the last values in one struct, so a test can compare the whole toolbar with a
        // single expectation.
        shown = {size, bold, italic, underline, face, present};
        ++shows;
    }
    QString GetFaceName() const override { return face; }
    // The typed and the listed size are separate fields, so a test can tell which of the two the
    // view asked for.
    int GetFontSize(bool fromEditField) const override { return fromEditField ? typedSize : listSize; }
    int GetBoldState() const override { return shown.bold; }
    int GetItalicState() const override { return shown.italic; }
    int GetUnderlineState() const override { return shown.underline; }
    bool HasFont() const override { return shown.present; }

    struct Shown {
        int size = 0;
        // The style states are 0 for off, 1 for on and 2 for mixed; they stay at 2 until the view
        // shows a font.
        int bold = 2;
        int italic = 2;
        int underline = 2;
        QString face;
        bool present = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shown;
    int shows = 0;
    // The face a test chooses for the view to read. It is apart from the face in the shown values,
    // so setting it does not alter what the view last displayed.
    QString face;
    int listSize = 0;
    int typedSize = 0;
};

// Stands in for the main frame while it lives. The link is static and shared by the views, so the
// destructor clears it to leave no pointer to a dead frame, and only one such object should exist
// at a time. Copying is forbidden because the end of a copy would clear the link of the original.
class FakeMainFrame : public IMainFrameLink {
public:
    FakeMainFrame() { CDrawView::SetMainFrameLink(this); }
    ~FakeMainFrame() override { CDrawView::SetMainFrameLink(nullptr); }
    FakeMainFrame(const FakeMainFrame&) = delete;
    FakeMainFrame& operator=(const FakeMainFrame&) = delete;

    void SetZoom(int zoom) override { current = zoom; }
    void SetStatusPosition(int, int) override {}
    int GetCurZoom() const override { return current; }
    bool CanZoomIn() const override { return next != 0; }
    bool CanZoomOut() const override { return next != 0; }
    // Stepping in either direction goes to the same prepared value, which becomes the current zoom
    // and is returned to the view.
    int ZoomIn() override { return current = next; }
    int ZoomOut() override { return current = next; }
    IFontToolBar* GetFontToolBar() override { return &fontBar; }

    int current = 100;
    // The zoom the next step leads to; 0 means that there is no further entry, which disables both
    // zoom commands.
    int next = 0;
    FakeFontToolBar fontBar;
};

class ObjectCommandsTest : public ToolViewTest {
protected:
    // A history that starts here, whatever was recorded before.
    void NewHistory()
    {
        // The old snapshots go first; otherwise the changes made while preparing a test would be
        // counted as steps of the command.
        m_doc.ClearSnapshots();
        StartHistory();
    }
    // How many steps back the history goes from here.
    int UndoSteps()
    {
        // Undoes through the view until nothing is left, so afterwards the document is back at the
        // start of the history. Object pointers held by the caller are stale from then on unless
        // the result was 0.
        int steps = 0;
        while (m_doc.CanUndo()) {
            m_view.OnEditUndo();
            ++steps;
        }
        return steps;
    }
    KFreeText* AddText(Point at, const QString& text, const EFont& font)
    {
        // The text starts as an empty rectangle at the given point; its real extent is calculated
        // only after it has been added to the document.
        auto* object = new KFreeText(Rect(at.x, at.y, at.x, at.y), text, kTextKindText, 0, &font);
        m_doc.GetObjects().AddReadObject(object);
        object->RecalcExtent();
        return object;
    }
    void SelectAll(std::initializer_list<CDrawObj*> objects)
    {
        // Selecting nothing without extending empties the selection; the objects are then added
        // one by one, in the order given. Alignment depends on that order, as it takes the first
        // as its reference.
        m_view.Select(nullptr, false);
        for (CDrawObj* object : objects)
            m_view.Select(object, true);
    }
    std::vector<Rect> Positions(std::initializer_list<const CDrawObj*> objects)
    {
        std::vector<Rect> positions;
        for (const CDrawObj* object : objects)
            positions.push_back(object->GetPosition());
        return positions;
    }
};

TEST_F(ObjectCommandsTest, WhatIsEnabledFollowsTheSelection)
{
    using namespace editorcmd;
    CElem* symbol = AddResistor({1000, 600}, "R1", "10k");
    CDrawRect* box = AddBox({200, 200, 400, 400});
    CDrawRect* other = AddBox({600, 200, 800, 400});
    // The expectations follow the number of selected entries: properties and drawing order need
    // exactly one, alignment more than one, the others at least one. That is why one symbol
    // behaves like two boxes and not like one box.
    struct Row {
        const char* name;
        std::vector<CDrawObj*> selection;
        bool properties;
        bool order;
        bool align;
        bool others;
    };
    const Row rows[] = {
        // A symbol brings its two labels: three entries.
        {"one symbol", {symbol}, false, false, true, true},
        {"one box", {box}, true, true, false, true},
        {"two boxes", {box, other}, false, false, true, true},
        {"nothing", {}, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_view.Select(nullptr, false);
        for (CDrawObj* object : row.selection)
            m_view.Select(object, true);
        EXPECT_EQ(Enabled(m_view, kEditProperties), row.properties);
        for (const int id : {kMoveFront, kMoveBack, kMoveMoreFront, kMoveMoreBack})
            EXPECT_EQ(Enabled(m_view, id), row.order) << id;
        for (const int id : {kAlignLeft, kAlignRight, kAlignTop, kAlignBottom, kAlignVerticalCenter, kAlignHorizontalCenter})
            EXPECT_EQ(Enabled(m_view, id), row.align) << id;
        for (const int id : {kObjectColorFill, kObjectColorBorder, kLayerBack, kObjectTurn0, kObjectTurnMinus45,
                             kObjectFlipHorizontal, kObjectFlipVertical})
            EXPECT_EQ(Enabled(m_view, id), row.others) << id;
        // These belong to the view and not to the selection, so they stay enabled even in the row
        // that selects nothing.
        for (const int id : {kViewBackgroundLayer, kViewGrid, kViewOutletNumbers})
            EXPECT_TRUE(Enabled(m_view, id)) << id;
    }

    // The labels are passed over: nothing is left to line up with the symbol, and nothing is recorded.
    m_view.Select(symbol, false);
    NewHistory();
    // The two labels are compared along with the symbol, since they are selected with it and a
    // wrong alignment would move them.
    const std::vector<Rect> before = Positions({symbol, symbol->GetTypeLabel(), symbol->GetValueLabel()});
    Command(kAlignLeft);
    EXPECT_EQ(Positions({symbol, symbol->GetTypeLabel(), symbol->GetValueLabel()}), before);
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(ObjectCommandsTest, AFillOrLineColourOnSixObjectsIsOneStepOfUndo)
{
    std::vector<CDrawObj*> boxes;
    // The boxes are 100 wide and 150 apart, so they do not overlap: the first runs from 100 to
    // 200, the last from 850 to 950.
    for (int i = 0; i < 6; ++i)
        boxes.push_back(AddBox({100 + 150 * i, 100, 200 + 150 * i, 200}));
    struct Row {
        int id;
        // A pointer to the member lets one loop body check both the fill and the line colour.
        ColorRef ObjProps::*field;
    };
    for (const Row& row : {Row{editorcmd::kObjectColorFill, &ObjProps::m_fillColor},
                           Row{editorcmd::kObjectColorBorder, &ObjProps::m_penColor}}) {
        SCOPED_TRACE(row.id);
        NewHistory();
        m_view.Select(nullptr, false);
        for (CDrawObj* box : boxes)
            m_view.Select(box, true);
        const ColorRef before = boxes.front()->m_props.*row.field;
        // The answer writes the chosen colour through the reference and returns true for a
        // confirmed dialog; false, as used further down, means cancelled.
        testsupport::ScopedSeamAnswer dialog(seam::colorDialog, [](ColorRef& color) {
            color = Rgb(10, 20, 30);
            return true;
        });
        Command(row.id);
        // One dialog serves the six objects. This is an assertion that stops the test, because the
        // next line reads the first request.
        ASSERT_EQ(dialog.Calls().size(), 1u);
        EXPECT_EQ(dialog.Request(0), Rgb(0, 0, 0)) << "the dialog starts from black";
        for (const CDrawObj* box : m_doc.GetObjects())
            EXPECT_EQ(box->m_props.*row.field, Rgb(10, 20, 30));
        EXPECT_EQ(UndoSteps(), 1);
        // Counting the steps has undone the change, so the old colour must be back on the boxes.
        for (const CDrawObj* box : m_doc.GetObjects())
            EXPECT_EQ(box->m_props.*row.field, before);
        // The undo read new objects. Without fetching them again, the next row and the cancelled
        // case below would select pointers that are no longer in the document.
        boxes.assign(m_doc.GetObjects().begin(), m_doc.GetObjects().end());
    }

    // Cancelled, nothing changes.
    m_view.Select(boxes.front(), false);
    NewHistory();
    testsupport::ScopedSeamAnswer dialog(seam::colorDialog, [](ColorRef&) { return false; });
    Command(editorcmd::kObjectColorFill);
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(ObjectCommandsTest, DrawingOrderMovesTheOneSelectedObjectWithinItsLayer)
{
    CDrawRect* a = AddBox({100, 100, 200, 200});
    CDrawRect* b = AddBox({100, 100, 200, 200});
    CDrawRect* c = AddBox({100, 100, 200, 200});
    CDrawRect* d = AddBox({100, 100, 200, 200});
    // The first entries of the object list form the lower layer. With a count of 1 that is a
    // alone, and b, c and d are the upper layer.
    m_doc.m_lowerLayerCount = 1;
    struct Row {
        int id;
        CDrawObj* moved;
        std::vector<const CDrawObj*> order;
    };
    // The rows build on each other: every row starts from the order the one before left. The end
    // of the list is the front, so b goes from second to last, back to the first place above a,
    // one place up and one place down.
    const Row rows[] = {
        {editorcmd::kMoveFront, b, {a, c, d, b}},
        {editorcmd::kMoveBack, b, {a, b, c, d}},
        {editorcmd::kMoveMoreFront, b, {a, c, b, d}},
        {editorcmd::kMoveMoreBack, b, {a, b, c, d}},
        // The lower layer holds a alone.
        {editorcmd::kMoveFront, a, {a, b, c, d}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        m_view.Select(row.moved, false);
        Command(row.id);
        EXPECT_EQ(std::vector<const CDrawObj*>(m_doc.GetObjects().begin(), m_doc.GetObjects().end()), row.order);
    }
}

TEST_F(ObjectCommandsTest, LayerCommandsShowTheActiveLayerAndTheSelectionsLayers)
{
    CDrawRect* lower = AddBox({100, 100, 200, 200});
    CDrawRect* upper = AddBox({300, 100, 400, 200});
    // The boxes were added in this order, so a count of 1 puts the first in the lower layer and
    // the second in the upper one.
    m_doc.m_lowerLayerCount = 1;
    EXPECT_EQ(State(m_view, editorcmd::kViewBackgroundLayer).second, CheckState::Unchecked);
    Command(editorcmd::kViewBackgroundLayer);
    EXPECT_EQ(m_view.GetLayer(), CDrawDoc::kLowerLayer);
    EXPECT_EQ(State(m_view, editorcmd::kViewBackgroundLayer).second, CheckState::Checked);
    Command(editorcmd::kViewBackgroundLayer);
    EXPECT_EQ(m_view.GetLayer(), CDrawDoc::kUpperLayer);

    SelectAll({lower});
    EXPECT_EQ(State(m_view, editorcmd::kLayerBack).second, CheckState::Checked);
    SelectAll({upper});
    EXPECT_EQ(State(m_view, editorcmd::kLayerBack).second, CheckState::Unchecked);
    // One object from either layer gives the mixed state, which the next command has to resolve in
    // one direction.
    SelectAll({lower, upper});
    EXPECT_EQ(State(m_view, editorcmd::kLayerBack).second, CheckState::Indeterminate);

    // From the upper layer, everything selected goes to the lower one, in one change.
    NewHistory();
    Command(editorcmd::kLayerBack);
    // Both boxes now lie in the lower layer, so the count grows from 1 to 2.
    EXPECT_EQ(m_doc.m_lowerLayerCount, 2);
    EXPECT_EQ(State(m_view, editorcmd::kLayerBack).second, CheckState::Checked);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(ObjectCommandsTest, GridAndOutletNumbersToggle)
{
    // The flag is static and outlives this test, so its value is kept here and put back at the end
    // for the tests that follow.
    const bool outlets = KGraphElement::m_bShowoutletnumbers;
    for (const int id : {editorcmd::kViewGrid, editorcmd::kViewOutletNumbers}) {
        SCOPED_TRACE(id);
        const CheckState before = State(m_view, id).second;
        Command(id);
        EXPECT_NE(State(m_view, id).second, before);
        Command(id);
        EXPECT_EQ(State(m_view, id).second, before);
    }
    // Two toggles have cancelled out, so the grid is shown as it was at the start.
    EXPECT_TRUE(m_view.IsGridShown());
    Command(editorcmd::kViewOutletNumbers);
    EXPECT_NE(KGraphElement::m_bShowoutletnumbers, outlets);
    KGraphElement::m_bShowoutletnumbers = outlets;
    EXPECT_FALSE(m_doc.IsModified()) << "view settings change nothing of the drawing";
}

TEST_F(ObjectCommandsTest, TurnCommandsTurnTheSelectionAndCheckItsCommonTurns)
{
    CElem* first = AddResistor({600, 600}, "R1", "10k");
    CElem* second = AddResistor({1200, 600}, "R2", "10k");
    SelectAll({first, second});
    NewHistory();
    Command(editorcmd::kObjectTurn90);
    // Turns are counted in steps of 45 degrees, so a quarter turn gives 2 and a half turn 4.
    EXPECT_EQ(first->GetTurns(), 2);
    EXPECT_EQ(second->GetTurns(), 2);
    EXPECT_EQ(UndoSteps(), 1);
    first = dynamic_cast<CElem*>(m_doc.GetObjects()[0]);
    // Each resistor takes three entries, the symbol and its two labels, so the second symbol
    // stands at index 3. Both are fetched again because the undo replaced them.
    second = dynamic_cast<CElem*>(m_doc.GetObjects()[3]);
    ASSERT_TRUE(first && second);
    CDrawPoly* poly = MakePolyline({100, 100}, {200, 200});
    m_doc.GetObjects().AddReadObject(poly);

    first->SetTurns(2);
    second->SetTurns(4);
    struct Row {
        const char* name;
        std::vector<CDrawObj*> selection;
        int turn90;
        int turn180;
    };
    // The numbers are check states: 0 unchecked, 1 checked, 2 indeterminate. Symbols at 2 and 4
    // disagree, so both commands are indeterminate; a poly shape is left out of the comparison,
    // and with nothing else selected no common value exists.
    const Row rows[] = {
        {"one at 2", {first}, 1, 0},
        {"2 and 4", {first, second}, 2, 2},
        {"a poly shape has no turns", {first, poly}, 1, 0},
        {"nothing has turns", {poly}, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_view.Select(nullptr, false);
        for (CDrawObj* object : row.selection)
            m_view.Select(object, true);
        EXPECT_EQ(m_view.GetTurnsCheck(2), row.turn90);
        EXPECT_EQ(m_view.GetTurnsCheck(4), row.turn180);
        // The menu state must be the same number that the view's own query returns.
        EXPECT_EQ(int(State(m_view, editorcmd::kObjectTurn90).second), row.turn90);
    }
}

TEST_F(ObjectCommandsTest, MirroringFlipsSymbolsAboutTheRasterPointAmidTheirCentres)
{
    CElem* left = AddResistor({600, 600}, "R1", "10k");
    CElem* right = AddResistor({1210, 900}, "R2", "10k");
    CDrawRect* box = AddBox({100, 100, 200, 200});
    // Set before the pivot is asked for, because the raster decides where the mirror axis lies.
    // 905 is nearest to 900, and 750, halfway between 740 and 760, goes to 740.
    m_doc.m_rasterStep = 20;
    SelectAll({left, right});
    EXPECT_EQ(m_view.GetSelectionPivot(), Point(900, 740)) << "the middle (905, 750) on the raster, a half down";
    EXPECT_EQ(State(m_view, editorcmd::kObjectFlipVertical).second, CheckState::Unchecked);

    NewHistory();
    Command(editorcmd::kObjectFlipVertical);
    // Flipping vertically mirrors left to right about x = 900: 600 becomes 2 * 900 - 600 = 1200,
    // and 1210 becomes 590. The heights stay as they were.
    EXPECT_EQ(left->GetCenter(), Point(1200, 600));
    EXPECT_EQ(right->GetCenter(), Point(590, 900));
    EXPECT_EQ(left->GetTypeLabel()->GetPosition().left, 1280) << "labels move with their symbol";
    EXPECT_EQ(left->IsMirroredH(), 1);
    EXPECT_EQ(State(m_view, editorcmd::kObjectFlipVertical).second, CheckState::Checked);
    EXPECT_EQ(State(m_view, editorcmd::kObjectFlipHorizontal).second, CheckState::Unchecked);
    EXPECT_EQ(UndoSteps(), 1);

    // Only symbols and wires give the pivot: a box alone flips nothing and records nothing.
    box = dynamic_cast<CDrawRect*>(m_doc.GetObjects().back());
    ASSERT_TRUE(box);
    SelectAll({box});
    EXPECT_FALSE(m_view.GetSelectionPivot().has_value());
    // Without a symbol in the selection there is no mirror state to show, which gives
    // indeterminate and not unchecked.
    EXPECT_EQ(State(m_view, editorcmd::kObjectFlipHorizontal).second, CheckState::Indeterminate);
    NewHistory();
    Command(editorcmd::kObjectFlipHorizontal);
    EXPECT_EQ(box->GetPosition(), Rect(100, 100, 200, 200));
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(ObjectCommandsTest, AWireFlipsAboutTheRasterPointNearestItsCentre)
{
    auto* wire = new CSpoj(Rect(0, 0, 0, 0));
    wire->AddPoint({0, 0});
    wire->AddPoint({100, 30});
    // The centre of the wire comes from its bounds, so they are calculated after the points are
    // in.
    wire->RecalcBounds();
    m_doc.Add(wire, CDrawDoc::kUpperLayer);
    m_doc.m_rasterStep = 20;
    SelectAll({wire});
    EXPECT_EQ(m_view.GetSelectionPivot(), Point(40, 20)) << "the centre (50, 15) on the raster, a half down";
    Command(editorcmd::kObjectFlipHorizontal);
    // Flipping horizontally mirrors top to bottom about y = 20: 0 becomes 40 and 30 becomes 10,
    // while x stays.
    EXPECT_EQ(wire->GetPoint(0), Point(0, 40));
    EXPECT_EQ(wire->GetPoint(1), Point(100, 10));
}

TEST_F(ObjectCommandsTest, AlignmentLinesUpThreeBoxesWithTheFirstEachWay)
{
    CDrawRect* a = AddBox({100, 100, 200, 150});
    CDrawRect* b = AddBox({300, 250, 360, 400});
    CDrawRect* c = AddBox({500, 50, 650, 120});
    struct Row {
        int id;
        Rect b;
        Rect c;
    };
    // Sizes are kept and only positions change. For the right edge, b is 60 wide and ends at 200,
    // so it starts at 140. For the vertical centre, the middle of a is y = 125, so b with a height
    // of 150 runs from 50 to 200.
    const Row rows[] = {
        {editorcmd::kAlignLeft, {100, 250, 160, 400}, {100, 50, 250, 120}},
        {editorcmd::kAlignRight, {140, 250, 200, 400}, {50, 50, 200, 120}},
        {editorcmd::kAlignTop, {300, 100, 360, 250}, {500, 100, 650, 170}},
        {editorcmd::kAlignBottom, {300, 0, 360, 150}, {500, 80, 650, 150}},
        {editorcmd::kAlignVerticalCenter, {300, 50, 360, 200}, {500, 90, 650, 160}},
        {editorcmd::kAlignHorizontalCenter, {120, 250, 180, 400}, {75, 50, 225, 120}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Puts the two boxes back where they began, so a row does not depend on the one before. It
        // happens before the new history, which then holds only the alignment.
        b->MoveTo({300, 250, 360, 400});
        c->MoveTo({500, 50, 650, 120});
        SelectAll({a, b, c});
        NewHistory();
        Command(row.id);
        EXPECT_EQ(a->GetPosition(), Rect(100, 100, 200, 150));
        EXPECT_EQ(b->GetPosition(), row.b);
        EXPECT_EQ(c->GetPosition(), row.c);
        // Asks only whether something was recorded. Nothing is undone here, so the three pointers
        // stay valid for the next row.
        EXPECT_TRUE(m_doc.CanUndo());
    }
}

TEST_F(ObjectCommandsTest, ZoomCommandsStepTheMainFramesBoxAndZoomToIt)
{
    FakeMainFrame frame;
    EXPECT_FALSE(Enabled(m_view, editorcmd::kZoomIn)) << "no entry above";
    frame.next = 150;
    EXPECT_TRUE(Enabled(m_view, editorcmd::kZoomIn));
    Command(editorcmd::kZoomIn);
    EXPECT_EQ(m_view.GetRatio(), 150);
    frame.next = 75;
    Command(editorcmd::kZoomOut);
    EXPECT_EQ(m_view.GetRatio(), 75);

    testsupport::ScopedLogCapture log;
    // Sets the value as if it had been chosen in the zoom box; the view reads it when told of the
    // change, refuses it and writes one log entry.
    frame.current = 5000;
    m_view.OnZoomSelChange();
    EXPECT_EQ(m_view.GetRatio(), 75) << "a value out of range changes nothing";
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(ObjectCommandsTest, TheFontToolBarShowsThePastedTexts)
{
    FakeMainFrame frame;
    EFont upright;
    upright.m_faceName = QStringLiteral("DejaVu Sans");
    EFont slanted = upright;
    slanted.m_italic = true;
    KFreeText* slantedText = AddText({200, 200}, QStringLiteral("slanted"), slanted);
    KFreeText* uprightText = AddText({200, 400}, QStringLiteral("upright"), upright);
    SelectAll({slantedText});
    Command(editorcmd::kEditCopy);
    SelectAll({uprightText});
    // The upright text must be showing before the paste; otherwise the italic state checked at the
    // end could be left over from copying the slanted one.
    ASSERT_EQ(frame.fontBar.shown.italic, 0);

    Command(editorcmd::kEditPaste);
    // The result is checked after a mouse move without a button, once the pasted text is under way
    // in the view.
    Move(At(Point(1000, 1000)), Qt::NoButton);
    ASSERT_EQ(m_view.GetSelection().size(), 1u);
    EXPECT_NE(m_view.GetSelection().front(), slantedText);
    EXPECT_EQ(frame.fontBar.shown.italic, 1) << "the pasted text";
}

TEST_F(ObjectCommandsTest, BoldOnThreeTextsIsThreeStepsAndAFaceIsOne)
{
    FakeMainFrame frame;
    EFont font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    AddText({200, 200}, QStringLiteral("one"), font);
    AddText({200, 400}, QStringLiteral("two"), font);
    // Only the third text differs, in size and slant, so selecting two texts gives plain values
    // and selecting three gives mixed ones.
    font.m_size = 140;
    font.m_italic = true;
    AddText({200, 600}, QStringLiteral("three"), font);
    // The poly shape becomes the entry at index 3, after the three texts.
    m_doc.GetObjects().AddReadObject(MakePolyline({800, 800}, {900, 900}));
    // Every undo reads new objects.
    const auto text = [this](size_t i) { return dynamic_cast<KFreeText*>(m_doc.GetObjects()[i]); };
    // Looks the texts up anew at each call, so it can be used again after an undo.
    const auto selectTexts = [&](size_t count) {
        m_view.Select(nullptr, false);
        for (size_t i = 0; i < count; ++i)
            m_view.Select(text(i), true);
    };

    selectTexts(2);
    EXPECT_EQ(frame.fontBar.shown, (FakeFontToolBar::Shown{100, 0, 0, 0, QStringLiteral("DejaVu Sans"), true}));
    selectTexts(3);
    m_view.Select(m_doc.GetObjects()[3], true);
    // Where the texts differ, the size is shown as 0 and the style as 2; the face they share is
    // still shown.
    EXPECT_EQ(frame.fontBar.shown, (FakeFontToolBar::Shown{0, 0, 2, 0, QStringLiteral("DejaVu Sans"), true}))
        << "size and italic differ; the poly shape has no font";
    EXPECT_TRUE(Enabled(m_view, editorcmd::kFontColor));
    EXPECT_EQ(State(m_view, editorcmd::kFontItalic).second, CheckState::Indeterminate);

    NewHistory();
    Command(editorcmd::kFontBold);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(text(i)->GetFont()->m_bold);
    EXPECT_EQ(frame.fontBar.shown.bold, 1) << "the toolbar follows";
    // Bold is recorded text by text, so three texts leave three steps, unlike the fill colour of
    // boxes.
    EXPECT_EQ(UndoSteps(), 3);

    struct Row {
        const char* name;
        std::function<void()> change;
        int steps;
    };
    // The same size change counts differently by its source: chosen from the list it is one step,
    // typed it is one per text. A size of 0 or an empty face is ignored and records nothing.
    const Row rows[] = {
        {"a face", [&] { frame.fontBar.face = QStringLiteral("DejaVu Serif"); m_view.OnFontFaceChange(); }, 1},
        {"a size from the list", [&] { frame.fontBar.listSize = 240; m_view.OnFontSizeChange(false); }, 1},
        {"a size typed", [&] { frame.fontBar.typedSize = 180; m_view.OnFontSizeChange(true); }, 3},
        {"no size", [&] { frame.fontBar.typedSize = 0; m_view.OnFontSizeChange(true); }, 0},
        {"the empty face", [&] { frame.fontBar.face.clear(); m_view.OnFontFaceChange(); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Counting the steps of the row before replaced the texts, so they are selected again
        // before the history starts.
        selectTexts(3);
        NewHistory();
        row.change();
        EXPECT_EQ(UndoSteps(), row.steps);
    }
    selectTexts(3);
    NewHistory();
    testsupport::ScopedSeamAnswer dialog(seam::colorDialog, [](ColorRef& color) {
        color = Rgb(200, 0, 0);
        return true;
    });
    Command(editorcmd::kFontColor);
    EXPECT_EQ(text(2)->GetFont()->m_color, Rgb(200, 0, 0));
    EXPECT_EQ(UndoSteps(), 3) << "a colour is one step per text";
}

} // namespace
