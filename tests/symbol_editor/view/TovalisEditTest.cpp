/*
 * Drives the part editor's canvas as a user would, with mouse events, keys and commands sent to a
 * shown window, and checks the outcome in the document, the selection and the recording frame. The
 * fixture loads a part of three elements, and helpers translate canvas points into viewport
 * pixels. Hovering, pressing and releasing depend on each other, so the helpers send them in that
 * order. Further tests cover the clipboard between items, IC descriptions, drawing order, rotation
 * and removal, where the view must let go of elements before they are deleted.
 */
#include "symbol_editor/view/TovalisView.h"

#include "common/KIcDescription.h"
#include "common/KPartDescription.h"
#include "common/ObjProps.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/SettingsStore.h"
#include "platform/gdi/PainterDc.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/KDlgRotate.h"
#include "tests/support/TestSupport.h"
#include "tests/symbol_editor/view/FakeTovalisFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

using testsupport::FakeFrame;
using Points = KGraphElement::Points;

// The fixture part: a hollow rectangle at the top left, a line at the top right and a text below the
// centre, in canvas units.
const Points kRectPoints{{{-100, -100}, {-40, -40}, {}, {}}};
const Points kLinePoints{{{20, -80}, {100, -80}, {}, {}}};
// The text is reached by a click slightly right of and below this point.
const Point kTextPoint{-20, 40};

// Lies on the rectangle's left edge, since a hollow rectangle is hit on its lines and not inside.
constexpr Point kOnRect{-100, -70};
constexpr Point kOnLine{60, -80};
constexpr Point kOnText{-15, 45};
constexpr Point kEmpty{150, 150};

// A library window at 200 % (one pixel a canvas unit) beside a line edit standing for the property bar,
// with the fixture part loaded as the library bar loads one.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ClearSettings();
        // Stored before the view is created. At this zoom canvas distances equal pixel distances,
        // so offsets in the tests can be read as pixels.
        SettingsStore().setValue("PdEditor/ZoomPd", 200);
        auto* layout = new QVBoxLayout(&m_window);
        m_props = new QLineEdit(&m_window);
        m_view = new CTovalisView(&m_window);
        layout->addWidget(m_props);
        layout->addWidget(m_view);
        // Without scroll bars the viewport keeps its size, and with it the place of the canvas
        // points.
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_doc.AddView(m_view);
        m_window.resize(600, 640);
        // The window has to be on screen before it can take real mouse and focus events.
        ASSERT_TRUE(testsupport::ShowExposed(m_window));
        m_view->OnInitialUpdate();
        LoadPart();
    }
    void TearDown() override { testsupport::ClearSettings(); }

    // Also used in the middle of tests. The three element pointers then refer to the new part, and
    // those taken from the old one are dead.
    void LoadPart()
    {
        auto part = std::make_unique<KPartDescription>();
        m_rect = part->AddGE(KGEAncestor::kRectangle, ObjProps(), kRectPoints);
        m_line = part->AddGE(KGEAncestor::kLine, ObjProps(), kLinePoints);
        m_text = part->AddText(QStringLiteral("T"), QString(), kTextPoint);
        // The document takes over the part, while the element pointers stay usable until it is
        // replaced.
        m_doc.SetPart(std::move(part));
        m_doc.SetModifiedFlag(false);
        // The tests pass 1 with a part loaded, 2 with an IC description and 0 with neither.
        m_view->SetEditMode(1);
    }
    KPartDescription& Part() { return *m_doc.GetPart(); }
    // An IC description loaded as the library bar loads one.
    KIcDescription& LoadIc(const KIcDescription& ic, const QString& name)
    {
        // Loads a copy, so the caller's description stays free for comparison. The returned
        // reference is the document's own and lasts until the next item is loaded.
        auto loaded = std::make_unique<KIcDescription>(ic);
        loaded->SetName(name);
        m_doc.SetIc(std::move(loaded));
        m_doc.SetModifiedFlag(false);
        m_view->SetEditMode(2);
        m_view->ShowIcProperties();
        return *m_doc.GetIc();
    }

    QPoint Client(Point canvas) const
    {
        const Point p = m_view->CanvasToClient(canvas);
        return QPoint(p.x, p.y);
    }
    void Move(Point canvas, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // Built by hand so that it can carry the held buttons a drag needs. It is delivered at
        // once, so its effect can be checked on the next line.
        QMouseEvent event(QEvent::MouseMove, Client(canvas), m_view->viewport()->mapToGlobal(Client(canvas)),
                          Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    void Press(Point canvas, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, modifiers, Client(canvas));
    }
    void Release(Point canvas) { QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, Client(canvas)); }
    void Click(Point canvas, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A press acts on what the pointer hovers over, so the move has to come first.
        Move(canvas);
        Press(canvas, modifiers);
        Release(canvas);
    }
    // Presses at `from`, drags to every point and lets go at the last.
    void Drag(Point from, std::initializer_list<Point> to)
    {
        Move(from);
        Press(from);
        // Remembers where the pointer ended, so the release happens at the last point reached, or
        // at the start if the list is empty.
        Point last = from;
        for (const Point p : to) {
            Move(p, Qt::LeftButton);
            last = p;
        }
        Release(last);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_view, key, modifiers);
    }
    bool Run(int id)
    {
        return m_view->OnCommand(id);
    }
    // Draws into memory without looking at the picture. Its use is to make the view follow the
    // pointers it holds, which shows up one to a deleted element.
    void Paint()
    {
        auto dc = PainterDc::CreateMemory(m_view->GetClientRect().GetSize());
        ASSERT_TRUE(dc);
        m_view->OnPrepareDC(dc.get(), false);
        m_view->OnDraw(dc.get());
    }
    using Selection = std::vector<KGEAncestor*>;

    // Members are destroyed in reverse order: the window and the view it owns go first, while the
    // document and the frame they use still exist.
    FakeFrame m_frame;
    CTovalisDoc m_doc;
    QWidget m_window;
    QLineEdit* m_props = nullptr;
    CTovalisView* m_view = nullptr;
    KGraphElement* m_rect = nullptr;
    KGraphElement* m_line = nullptr;
    KPDText* m_text = nullptr;
};

TEST_F(EditTest, PointingHoversAndChoosesTheMouseMode)
{
    Move(kOnRect);
    EXPECT_EQ(m_view->GetHovered(), m_rect);
    EXPECT_EQ(m_view->GetMouseMode(), CTovalisView::kMouseMoving);
    EXPECT_EQ(m_view->viewport()->cursor().shape(), Qt::UpArrowCursor);
    // The line is selected before its end is pointed at, as handles belong to selected elements.
    Click(kOnLine);
    // Two pixels beside the end point is still near enough. Handles count from 1, so the second
    // point is handle 2.
    Move(kLinePoints[1] + Point(2, 1));
    EXPECT_EQ(m_view->GetHovered(), m_line);
    EXPECT_EQ(m_view->GetHandleNumber(), 2);
    EXPECT_EQ(m_view->GetMouseMode(), CTovalisView::kMouseHandle);
    EXPECT_EQ(m_view->viewport()->cursor().shape(), Qt::CrossCursor);
    Move(kEmpty);
    EXPECT_EQ(m_view->GetHovered(), nullptr);
    EXPECT_EQ(m_view->GetMouseMode(), CTovalisView::kMouseIdle);
    // With no mode active the viewport has no cursor of its own, which is different from having
    // set an arrow.
    EXPECT_FALSE(m_view->viewport()->testAttribute(Qt::WA_SetCursor));
}

// The rows run as one sequence, each starting from the selection the last one left. Below two
// selected elements a plain click replaces; from two on it adds, and only a click on empty canvas
// starts afresh. Properties are shown for exactly one selected element and cleared otherwise.
TEST_F(EditTest, ClicksReplaceASingleSelectionAndAddToALargerOne)
{
    struct Row {
        const char* name;
        Point at;
        Qt::KeyboardModifiers modifiers;
        Selection selection;
        KGEAncestor* shown;
    };
    const Row rows[] = {
        {"a first element", kOnRect, Qt::NoModifier, {m_rect}, m_rect},
        {"a second one replaces it", kOnLine, Qt::NoModifier, {m_line}, m_line},
        {"with Ctrl it is added", kOnText, Qt::ControlModifier, {m_line, m_text}, nullptr},
        {"with two selected it is added without Ctrl", kOnRect, Qt::NoModifier, {m_line, m_text, m_rect}, nullptr},
        {"one already selected among several", kOnLine, Qt::NoModifier, {m_line, m_text, m_rect}, nullptr},
        {"empty canvas", kEmpty, Qt::NoModifier, {}, nullptr},
        {"after the empty one, a single one again", kOnText, Qt::NoModifier, {m_text}, m_text},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int told = m_frame.propertyCalls;
        const int updates = m_frame.actionUpdates;
        Click(row.at, row.modifiers);
        EXPECT_EQ(m_view->GetSelection(), row.selection);
        // Asks for more calls and not for one more, as the number of notices per click does not
        // matter.
        EXPECT_GT(m_frame.propertyCalls, told);
        EXPECT_EQ(m_frame.shown, row.shown);
        EXPECT_GT(m_frame.actionUpdates, updates) << "the commands' states are asked again";
        EXPECT_EQ(m_view->GetEditMode(), CTovalisView::kModeSelection);
    }
    EXPECT_FALSE(m_doc.IsModified()) << "clicks without movement change nothing";
}

TEST_F(EditTest, APressOnEmptyCanvasStartsABandThatEndsOnRelease)
{
    Click(kOnRect);
    Move(kEmpty);
    // The selection is gone at the press already, before any movement or release.
    Press(kEmpty);
    EXPECT_TRUE(m_view->GetSelection().empty());
    EXPECT_EQ(m_frame.shown, nullptr);
    EXPECT_EQ(m_view->GetMouseMode(), CTovalisView::kMouseBand);
    Release(kEmpty);
    EXPECT_EQ(m_view->GetMouseMode(), CTovalisView::kMouseIdle);
}

TEST_F(EditTest, ABandSelectsWhatItTouchesGraphicElementsBeforeTexts)
{
    // Dragged upwards and to the right, so the band must work with its corners in any order. It
    // covers the whole part, and the order of the result comes from the part.
    Drag(Point(-150, 150), {Point(0, 0), Point(150, -150)});
    EXPECT_EQ(m_view->GetSelection(), (Selection{m_rect, m_line, m_text}));
    EXPECT_EQ(m_frame.shown, nullptr);

    // Touching is enough: the band ends at (-90, -90) and so covers just one corner of the
    // rectangle.
    Drag(Point(-150, -150), {Point(-90, -90)});
    EXPECT_EQ(m_view->GetSelection(), (Selection{m_rect}));
    EXPECT_EQ(m_frame.shown, m_rect) << "a single catch shows its properties";
    Drag(Point(-60, -60), {Point(-50, -50)});
    EXPECT_TRUE(m_view->GetSelection().empty()) << "inside the hollow rectangle, clear of its lines";
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(EditTest, DraggingAHandleMovesOnlyThatHandle)
{
    Click(kOnLine);
    const Point end = kLinePoints[1];
    // The end moves by the distance from the start, (10, 0), and not by the sum of both steps,
    // (14, 0).
    Drag(end, {end + Point(4, 0), end + Point(10, 0)});
    EXPECT_EQ(m_line->GetPoints()[0], kLinePoints[0]);
    EXPECT_EQ(m_line->GetPoints()[1], end + Point(10, 0));
    EXPECT_EQ(m_rect->GetPoints(), kRectPoints);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(EditTest, DraggingABodyMovesTheSelectionAndAStillDragModifiesNothing)
{
    Click(kOnRect);
    Click(kOnLine, Qt::ControlModifier);
    // Pressing on an element that is already among several selected keeps the selection, so the
    // drag moves both.
    Drag(kOnLine, {kOnLine});
    EXPECT_EQ(m_line->GetPoints(), kLinePoints);
    EXPECT_FALSE(m_doc.IsModified()) << "a move by (0, 0)";

    // The second point replaces the first: the total is (5, 5), not (8, 7).
    Drag(kOnLine, {kOnLine + Point(3, 2), kOnLine + Point(5, 5)});
    EXPECT_EQ(m_line->GetPoints()[0], kLinePoints[0] + Point(5, 5));
    EXPECT_EQ(m_rect->GetPoints()[1], kRectPoints[1] + Point(5, 5));
    EXPECT_EQ(m_text->GetPoint(), kTextPoint) << "not selected";
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(EditTest, ArrowKeysMoveTheSelectionByOneUnitAndTheKeypadZooms)
{
    Key(Qt::Key_Right);
    EXPECT_FALSE(m_doc.IsModified()) << "nothing selected";
    Click(kOnRect);
    Click(kOnText, Qt::ControlModifier);
    // One step right and two left give -1 across. Two steps down and one up give +1, as y grows
    // downwards.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(m_rect->GetPoints()[0], kRectPoints[0] + Point(-1, 1));
    EXPECT_EQ(m_text->GetPoint(), kTextPoint + Point(-1, 1));
    EXPECT_EQ(m_line->GetPoints(), kLinePoints);
    EXPECT_TRUE(m_doc.IsModified());

    // The frame steps from its own entry, which starts at 0, so it has to be brought in line with
    // the view's 200 % first.
    m_frame.selected = 200;
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(m_view->GetZoom(), 400);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(m_view->GetZoom(), 200);
    Key(Qt::Key_Plus);
    EXPECT_EQ(m_view->GetZoom(), 200) << "only the keypad's plus zooms";
}

TEST_F(EditTest, WithAnIcDescriptionLoadedTheMouseAndKeysEditNothing)
{
    // Leaves a hovered and selected element behind, which loading the IC description must clear
    // along with the part.
    Click(kOnRect);
    LoadIc(KIcDescription(), QStringLiteral("G\\a.nicd"));
    Drag(kOnRect, {kOnRect + Point(10, 10)});
    Drag(kEmpty, {Point(-150, -150)});
    Key(Qt::Key_Right);
    EXPECT_TRUE(m_view->GetSelection().empty());
    EXPECT_EQ(m_view->GetHovered(), nullptr);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_view->GetEditMode(), CTovalisView::kModeIc);
    Paint();
}

TEST_F(EditTest, OnlyAButtonPressTakesTheKeyboardFocus)
{
    m_window.activateWindow();
    // The focus starts in the line edit, so that merely crossing the canvas can be seen not to
    // take it away.
    m_props->setFocus();
    ASSERT_EQ(m_window.focusWidget(), m_props);
    Move(kOnRect);
    Move(kEmpty);
    EXPECT_EQ(m_window.focusWidget(), m_props) << "Delete typed in the property bar must not remove elements";
    Press(kEmpty);
    EXPECT_EQ(m_window.focusWidget(), m_view);
    Release(kEmpty);
}

TEST_F(EditTest, ShapeCommandsAddOneElementOfTheirKindWithItsPoints)
{
    ASSERT_EQ(shapeCommands().size(), 11u);
    for (const ShapeCommand& shape : shapeCommands()) {
        SCOPED_TRACE(shape.id);
        // Each shape starts without an item to see its command disabled, then gets a fresh empty
        // part, so exactly one element is expected.
        m_doc.SetPart(nullptr);
        m_view->SetEditMode(0);
        EXPECT_FALSE(m_view->IsCommandEnabled(shape.id)) << "no part";
        m_doc.SetPart(std::make_unique<KPartDescription>());
        m_doc.SetModifiedFlag(false);
        m_view->SetEditMode(1);
        EXPECT_TRUE(m_view->IsCommandEnabled(shape.id));
        ASSERT_TRUE(Run(shape.id));
        ASSERT_EQ(Part().GetGraphElements().size(), 1u);
        const KGraphElement& added = *Part().GetGraphElements()[0];
        EXPECT_EQ(added.GetKind(), shape.kind);
        EXPECT_EQ(added.GetPoints(), shape.points);
        EXPECT_EQ(added.GetProps(), ObjProps());
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_TRUE(m_view->GetSelection().empty());
    }
    // The loop above compares with the table itself and would accept a wrong entry. These numbers
    // fix the kinds independently.
    const int expectedKinds[] = {2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 20};
    for (size_t i = 0; i < std::size(expectedKinds); ++i)
        EXPECT_EQ(shapeCommands()[i].kind, expectedKinds[i]);

    // Goes into the part left by the last shape, which has no texts yet.
    ASSERT_TRUE(Run(tovcmd::kInsertText));
    ASSERT_EQ(Part().GetTexts().size(), 1u);
    EXPECT_EQ(Part().GetTexts()[0]->GetText(), QStringLiteral("A"));
    EXPECT_EQ(Part().GetTexts()[0]->GetPoint(), Point());
    EXPECT_EQ(Part().GetTexts()[0]->GetFont(), EFont::String2Efont(CTovalisDoc::GetDefaultFont(), EFont::kFormCurrent));
}

TEST_F(EditTest, CopiedElementsPasteIntoAnotherPartOfTheWindow)
{
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kEditPaste)) << "nothing copied yet";
    Click(kOnRect);
    Click(kOnText, Qt::ControlModifier);
    ASSERT_TRUE(m_view->IsCommandEnabled(tovcmd::kEditCopy));
    Run(tovcmd::kEditCopy);
    EXPECT_EQ(m_view->GetClipKind(), CTovalisView::kModeSelection);
    // Taken before the part is replaced, because the element pointers are dead afterwards.
    const QString rectText = m_rect->WriteToString();
    const QString textText = m_text->WriteToString();

    m_doc.SetPart(std::make_unique<KPartDescription>());
    m_doc.SetModifiedFlag(false);
    m_view->SetEditMode(1);
    ASSERT_TRUE(m_view->IsCommandEnabled(tovcmd::kEditPaste));
    Run(tovcmd::kEditPaste);
    ASSERT_EQ(Part().GetGraphElements().size(), 1u);
    ASSERT_EQ(Part().GetTexts().size(), 1u);
    EXPECT_EQ(Part().GetGraphElements()[0]->WriteToString(), rectText);
    EXPECT_EQ(Part().GetTexts()[0]->WriteToString(), textText);
    EXPECT_TRUE(m_doc.IsModified());

    // Freshly loaded, with nothing selected, Copy takes the whole part.
    LoadPart();
    Run(tovcmd::kEditCopy);
    EXPECT_EQ(m_view->GetClipKind(), CTovalisView::kModePart);
    EXPECT_EQ(m_view->GetCopyBuffer(), Part().WriteToStringChildren());
    Run(tovcmd::kEditPaste);
    // Pasting into the part it was copied from doubles it: two graphic elements become four, and
    // one text becomes two.
    EXPECT_EQ(Part().GetGraphElements().size(), 4u);
    EXPECT_EQ(Part().GetTexts().size(), 2u);
}

TEST_F(EditTest, WhatWasCopiedFromAnIcDescriptionIsNeverPastedIntoAPart)
{
    LoadIc(KIcDescription(), QStringLiteral("G\\a.nicd"));
    ASSERT_TRUE(m_view->IsCommandEnabled(tovcmd::kEditCopy));
    Run(tovcmd::kEditCopy);
    EXPECT_EQ(m_view->GetClipKind(), CTovalisView::kModeIc);

    LoadPart();
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kEditPaste));
    // Run although it is disabled: the command itself has to refuse as well, not only report its
    // state.
    Run(tovcmd::kEditPaste);
    EXPECT_EQ(Part().GetGraphElements().size(), 2u);
    EXPECT_EQ(Part().GetTexts().size(), 1u);
    EXPECT_FALSE(m_doc.IsModified());

    // And a part's text is not offered to an IC description.
    Run(tovcmd::kEditCopy);
    const KIcDescription& ic = LoadIc(KIcDescription(), QStringLiteral("G\\a.nicd"));
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kEditPaste));
    Run(tovcmd::kEditPaste);
    EXPECT_EQ(ic, KIcDescription());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(EditTest, AnIcCopiedInOneItemPastesItsFieldsIntoAnotherOfTheWindow)
{
    KIcDescription first;
    first.SetVertical(4);
    first.SetHorizontal(2);
    first.SetOuterLabels(QStringLiteral("<A, B"));
    // A line break in a field must survive the way through the copied text.
    first.SetDescription(QStringLiteral("two\nlines"));
    first.SetNotch(true);
    LoadIc(first, QStringLiteral("G\\first.nicd"));
    Run(tovcmd::kEditCopy);
    EXPECT_TRUE(m_view->GetCopyBuffer().startsWith(KIcDescription::kHeader));

    KIcDescription& second = LoadIc(KIcDescription(), QStringLiteral("G\\second.nicd"));
    // Loading has already told the frame about this description. Clearing it shows that the paste
    // tells it again.
    m_frame.shownIc = nullptr;
    ASSERT_TRUE(m_view->IsCommandEnabled(tovcmd::kEditPaste));
    Run(tovcmd::kEditPaste);
    // Pasting replaces the fields but not the name, which equality does not cover, so the item
    // stays the same one in the library.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.GetName(), "G\\second.nicd");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_frame.shownIc, &second) << "the IC bar shows the pasted fields";
    EXPECT_EQ(m_frame.icOwner, &m_doc);
    Paint();
}

TEST_F(EditTest, WithAnIcDescriptionOnlyCopyAndTheItemsRemovalAreOffered)
{
    LoadIc(KIcDescription(), QStringLiteral("G\\a.nicd"));
    const struct {
        int id;
        bool enabled;
    } rows[] = {{tovcmd::kEditCopy, true},        {tovcmd::kEditPaste, false},     {tovcmd::kInsertText, false},
                {tovcmd::kRotate, false},         {tovcmd::kRemoveGraphics, false}, {tovcmd::kRemoveActive, true},
                {tovcmd::kMoveMoreBack, true},    {tovcmd::kMoveMoreFront, true}};
    for (const auto& row : rows)
        EXPECT_EQ(m_view->IsCommandEnabled(row.id), row.enabled) << row.id;
    for (const ShapeCommand& shape : shapeCommands())
        EXPECT_FALSE(m_view->IsCommandEnabled(shape.id)) << shape.id;
    // Moving through the drawing order is enabled but has nothing to act on here, so it must leave
    // the document unmodified.
    Run(tovcmd::kMoveMoreFront);
    EXPECT_FALSE(m_doc.IsModified());
    // With nothing selected, Delete hands the removal to the frame as a command and deletes
    // nothing itself.
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_frame.commands, std::vector<int>{tovcmd::kRemoveSymbol}) << "Delete offers to remove the item";

    // An IC item that could not be read leaves nothing to copy or remove.
    m_doc.LoadItem(QStringLiteral("/nowhere"), QStringLiteral("G\\a.nicd"));
    m_view->SetEditMode(2);
    // The edit mode still says IC, so these commands must look at the item itself as well.
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kEditCopy));
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kRemoveActive));
}

TEST_F(EditTest, MoveMoreBackAndFrontStepOneGraphicElementThroughTheDrawingOrder)
{
    // Reads the order afresh on each call. The first element is the one at the back.
    const auto order = [&] {
        std::vector<const KGraphElement*> elements;
        for (const auto& element : Part().GetGraphElements())
            elements.push_back(element.get());
        return elements;
    };
    using Order = std::vector<const KGraphElement*>;
    Click(kOnLine);
    Run(tovcmd::kMoveMoreBack);
    EXPECT_EQ(order(), (Order{m_line, m_rect}));
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.SetModifiedFlag(false);
    Run(tovcmd::kMoveMoreBack);
    EXPECT_EQ(order(), (Order{m_line, m_rect}));
    EXPECT_FALSE(m_doc.IsModified()) << "already at the back";
    Run(tovcmd::kMoveMoreFront);
    EXPECT_EQ(order(), (Order{m_rect, m_line}));

    // Adds to the selected line, and with two elements selected the order stays as it is.
    Click(kOnRect, Qt::ControlModifier);
    Run(tovcmd::kMoveMoreFront);
    EXPECT_EQ(order(), (Order{m_rect, m_line})) << "two selected";
    // Needed before the text is clicked: with two elements selected, a plain click would add to
    // them.
    Click(kEmpty);
    Click(kOnText);
    m_doc.SetModifiedFlag(false);
    Run(tovcmd::kMoveMoreBack);
    EXPECT_FALSE(m_doc.IsModified()) << "a text has no place among the graphic elements";
}

TEST_F(EditTest, RotateTurnsTheSelectionAsTheDialogSays)
{
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kRotate));
    Click(kOnLine);
    ASSERT_TRUE(m_view->IsCommandEnabled(tovcmd::kRotate));
    {
        const testsupport::ScopedSeamAnswer answer(seam::modalDialog, [](QDialog& dialog) {
            auto* rotate = dynamic_cast<KDlgRotate*>(&dialog);
            // Not an assertion, as those return nothing and this function has to return a result.
            // The check below leaves it by hand.
            EXPECT_TRUE(rotate);
            if (!rotate)
                return int(QDialog::Rejected);
            // The dialog opens with no turn about the origin, so accepting it untouched moves
            // nothing.
            EXPECT_EQ(rotate->GetAngle(), 0);
            EXPECT_EQ(rotate->GetCentre(), Point());
            rotate->SetAngle(90);
            rotate->SetCentre(Point(20, -80));
            return int(QDialog::Accepted);
        });
        Run(tovcmd::kRotate);
    }
    EXPECT_EQ(m_line->GetPoints()[0], Point(20, -80));
    // The centre is the line's first point, which stays. The second lies 80 to its right and ends
    // up 80 above it, at -80 - 80 = -160, since y grows downwards.
    EXPECT_EQ(m_line->GetPoints()[1], Point(20, -160));
    EXPECT_TRUE(m_doc.IsModified());

    m_doc.SetModifiedFlag(false);
    {
        const testsupport::ScopedSeamAnswer answer(seam::modalDialog, [](QDialog&) { return int(QDialog::Rejected); });
        Run(tovcmd::kRotate);
    }
    EXPECT_EQ(m_line->GetPoints()[1], Point(20, -160));
    EXPECT_FALSE(m_doc.IsModified());
    {
        const testsupport::ScopedSeamAnswer answer(seam::modalDialog, [](QDialog&) { return int(QDialog::Accepted); });
        Run(tovcmd::kRotate);
    }
    EXPECT_EQ(m_line->GetPoints()[1], Point(20, -160)) << "angle 0";
    // Accepting marks the document even when nothing moved; only a rejected dialog leaves the flag
    // alone.
    EXPECT_TRUE(m_doc.IsModified());
}

// Removing the hovered element must not leave the view or the property bar pointing at a deleted one:
// the next paint and mouse move would read freed memory (ASan).
TEST_F(EditTest, RemoveGraphicsWithAHoveredElementLetsGoFirst)
{
    // Both graphic elements are selected and one is then hovered, so the view and the property
    // display may each hold a pointer to what is about to go.
    Click(kOnRect);
    Click(kOnLine, Qt::ControlModifier);
    Move(kOnRect);
    ASSERT_EQ(m_view->GetHovered(), m_rect);
    ASSERT_TRUE(m_view->IsCommandEnabled(tovcmd::kRemoveGraphics));
    const int drops = m_frame.drops;
    Run(tovcmd::kRemoveGraphics);
    EXPECT_GT(m_frame.drops, drops);
    EXPECT_EQ(m_frame.shown, nullptr);
    EXPECT_TRUE(m_view->GetSelection().empty());
    EXPECT_EQ(m_view->GetHovered(), nullptr);
    EXPECT_TRUE(Part().GetGraphElements().empty());
    ASSERT_EQ(Part().GetTexts().size(), 1u);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kRemoveGraphics));
    Paint();
    // Goes first to where the rectangle was and then to the text that is left, to show that
    // hovering works on the new contents.
    Move(kOnRect);
    Move(kOnText);
    EXPECT_EQ(m_view->GetHovered(), m_text);
}

TEST_F(EditTest, RemoveActiveRemovesTheSelectionOnceThereIsOneElseTheItem)
{
    EXPECT_TRUE(m_view->IsCommandEnabled(tovcmd::kRemoveActive)) << "the loaded part";
    Key(Qt::Key_Delete);
    // Nothing has been selected since loading, so Delete means the whole item, and the frame is
    // asked to remove it.
    EXPECT_EQ(m_frame.commands, std::vector<int>{tovcmd::kRemoveSymbol});
    EXPECT_EQ(Part().GetGraphElements().size(), 2u);

    m_frame.commands.clear();
    Click(kOnLine);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(m_frame.commands.empty()) << "no question";
    ASSERT_EQ(Part().GetGraphElements().size(), 1u);
    EXPECT_EQ(Part().GetGraphElements()[0].get(), m_rect);
    // Once a selection has been made, Delete no longer falls back to the item. Pressing it once
    // too often therefore cannot remove the whole part.
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kRemoveActive)) << "nothing selected any more";
    Key(Qt::Key_Delete);
    EXPECT_TRUE(m_frame.commands.empty());
    EXPECT_EQ(Part().GetGraphElements().size(), 1u);

    m_doc.SetPart(nullptr);
    m_view->SetEditMode(0);
    EXPECT_FALSE(m_view->IsCommandEnabled(tovcmd::kRemoveActive));
}

} // namespace
