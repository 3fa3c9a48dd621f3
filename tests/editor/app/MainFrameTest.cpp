/*
 * Drives the editor's main frame by direct calls, commands, key presses and a clock the test
 * controls, and reads the result from the view, the drawing or the bars. The zoom tests follow a
 * percentage from the box through a command to the ratio of the active view and back when another
 * drawing is activated. The timer tests advance the minutes of the autosave or the interval of the
 * autoscroll themselves, so nothing waits for real time. Settings and the current drawing tool are
 * shared by the whole process, so the settings are reset before each test and the tool goes back
 * to select.
 */
#include "editor/app/childfrm.h"
#include "editor/app/mainfrm.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/resources/EditorResources.h"
#include "editor/view/drawtool.h"
#include "editor/view/drawvw.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandActions.h"
#include "platform/framework/DocTemplate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

// A drawing that counts the autosave commands it gets; a hook may run inside one.
class CountingDoc : public CDrawDoc {
public:
    // Counts the autosave and stops it here, so no file is written; other commands go on to the
    // drawing. The count rises before the hook runs, so an autosave nested in the hook would show
    // as a second one.
    bool OnCommand(int id) override
    {
        if (id != editorcmd::kAutoSave)
            return CDrawDoc::OnCommand(id);
        ++autoSaves;
        if (duringAutoSave)
            duringAutoSave();
        return true;
    }

    int autoSaves = 0;
    // Empty unless a test sets it, and tested before the call because calling an empty
    // std::function throws.
    std::function<void()> duringAutoSave;
};

// The framework's application with the editor's main frame and one template of drawings.
struct FrameProgram {
    // The template's factories are kept by the application and run later, so the flag is captured
    // by value. The main frame is set before a test opens its first document.
    explicit FrameProgram(bool counting = false) : application(*qApp)
    {
        EXPECT_TRUE(frame.Create());
        application.SetMainFrame(&frame);
        application.AddDocTemplate(std::make_unique<DocTemplate>(
            DocTemplate::Strings{QStringLiteral("Norvanta"), QStringLiteral("Norvanta Files"), QStringLiteral("sxe")},
            [counting]() -> std::unique_ptr<Document> {
                if (counting)
                    return std::make_unique<CountingDoc>();
                return std::make_unique<CDrawDoc>();
            },
            []() -> ScrollView* { return new CDrawView; },
            [](Document& document, ScrollView* view) -> ChildFrame* { return new CChildFrame(document, view); }));
        // A set size, so that positions taken from the frame's geometry do not depend on a
        // default.
        frame.resize(1000, 700);
    }
    // The body runs before the members are destroyed, so the documents and their views close while
    // both the frame and the application still exist.
    ~FrameProgram() { application.CloseAllDocuments(); }

    Application application;
    // Declared after the application and so destroyed before it.
    CMainFrame frame;
};

class MainFrameTest : public ::testing::Test {
protected:
    // Both the stored settings and the copy in memory are reset; otherwise an interval or switch
    // set by one test would still hold in the next.
    void SetUp() override
    {
        testsupport::ClearSettings();
        GetEditorSettings() = EditorSettings();
        QApplication::setQuitOnLastWindowClosed(false);
    }
};

TEST_F(MainFrameTest, ZoomBoxFindsTheEntryThatBeginsWithThePercentage)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    QComboBox* box = frame.GetZoomBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 10);
    EXPECT_EQ(box->currentText(), QStringLiteral(" 25%")) << "entry 1 at creation";

    // A percentage finds its entry by prefix: 3 reaches 35 and 5 reaches 50, while 10 finds its
    // own entry and not 100. The digits of 30 begin 300, yet that is no match. Entries of two
    // digits carry a leading space, which tells a selected " 25%" from a zoom shown as plain text
    // such as "30%".
    const struct {
        int percent;
        const char* shown;
        int selected;
    } rows[] = {
        {25, " 25%", 25}, {3, " 35%", 35}, {5, " 50%", 50}, {10, " 10%", 10}, {100, "100%", 100},
        {150, "150%", 150}, {500, "500%", 500},
        // No entry begins with these: the box shows the zoom itself and selects no entry.
        {30, "30%", 0}, {137, "137%", 0}, {1000, "1000%", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        // Selects a known entry first, so a row without a match proves that the old entry was
        // dropped: 30 must give 0, not the 75 from before.
        frame.SetZoom(75);
        frame.SetZoom(row.percent);
        EXPECT_EQ(frame.GetZoomBoxText(), QString::fromLatin1(row.shown));
        EXPECT_EQ(frame.GetCurZoom(), row.selected);
    }
}

// A zoom the list does not hold once left the previous drawing's entry in the box, and Zoom Out
// stepped from that entry: from 137 % it zoomed in to 200 %.
TEST_F(MainFrameTest, ZoomStepsGoFromTheZoomShownToTheNextEntry)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    // A 0 stands for no step in that direction. 137 lies between 100 and 150 and steps to either
    // neighbour; 600 and 1000 lie above the last entry, so the step down goes to 500 and there is
    // none up.
    const struct {
        int shown;
        int in;
        int out;
    } rows[] = {
        {137, 150, 100}, {1000, 0, 500}, {11, 25, 10}, {600, 0, 500}, {100, 150, 75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        frame.SetZoom(row.shown);
        EXPECT_EQ(frame.CanZoomIn(), row.in != 0);
        EXPECT_EQ(frame.ZoomIn(), row.in);
        // Set again so that the step down starts from the same zoom, whatever the step up did to
        // the box.
        frame.SetZoom(row.shown);
        EXPECT_EQ(frame.CanZoomOut(), row.out != 0);
        EXPECT_EQ(frame.ZoomOut(), row.out);
    }
}

TEST_F(MainFrameTest, ZoomStepsStopAtTheEndsOfTheList)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    // A step beyond the end returns 0 and leaves the entry selected, so the opposite step still
    // starts from the end: from 10 to 25 here, from 500 to 300 below.
    frame.SetZoom(10);
    EXPECT_FALSE(frame.CanZoomOut());
    EXPECT_EQ(frame.ZoomOut(), 0);
    EXPECT_EQ(frame.GetCurZoom(), 10);
    EXPECT_TRUE(frame.CanZoomIn());
    EXPECT_EQ(frame.ZoomIn(), 25);

    frame.SetZoom(500);
    EXPECT_FALSE(frame.CanZoomIn());
    EXPECT_EQ(frame.ZoomIn(), 0);
    EXPECT_EQ(frame.GetCurZoom(), 500);
    EXPECT_EQ(frame.ZoomOut(), 300);
}

TEST_F(MainFrameTest, ZoomCommandsZoomTheActiveView)
{
    FrameProgram program;
    program.frame.show();
    ASSERT_TRUE(program.application.OpenDocumentFile(QString()));
    auto* view = dynamic_cast<CDrawView*>(program.frame.GetActiveView());
    ASSERT_TRUE(view);
    EXPECT_EQ(program.frame.GetCurZoom(), 100);

    EXPECT_TRUE(program.frame.ExecuteCommand(editorcmd::kZoomIn));
    EXPECT_EQ(view->GetRatio(), 150);
    // Two steps down from 150 pass 100 and end at 75, so the ratio has to follow each command and
    // not just the first.
    EXPECT_TRUE(program.frame.ExecuteCommand(editorcmd::kZoomOut));
    EXPECT_TRUE(program.frame.ExecuteCommand(editorcmd::kZoomOut));
    EXPECT_EQ(view->GetRatio(), 75);
    program.frame.SetZoom(500);
    EXPECT_FALSE(program.frame.ExecuteCommand(editorcmd::kZoomIn)) << "disabled at the last entry";
}

TEST_F(MainFrameTest, TheZoomBoxFollowsTheActiveDrawing)
{
    FrameProgram program;
    program.frame.show();
    auto* first = dynamic_cast<CDrawDoc*>(program.application.OpenDocumentFile(QString()));
    ASSERT_TRUE(first);
    auto* firstView = dynamic_cast<CDrawView*>(program.frame.GetActiveView());
    ASSERT_TRUE(firstView);
    // The first drawing is zoomed through its view, the second further down through its document,
    // so both ways have to reach the box on activation.
    firstView->ZoomTo(300);
    auto* second = dynamic_cast<CDrawDoc*>(program.application.OpenDocumentFile(QString()));
    ASSERT_TRUE(second);
    second->SetZoomView(137);
    auto* secondView = dynamic_cast<CDrawView*>(second->GetViews().front());
    ASSERT_TRUE(secondView);

    ASSERT_TRUE(program.frame.ActivateDocument(first));
    EXPECT_EQ(program.frame.GetZoomBoxText(), QStringLiteral("300%"));
    ASSERT_TRUE(program.frame.ActivateDocument(second));
    // The zoom stored in the document has to be in its view by now, not just in the box, since the
    // next step is checked on the view.
    EXPECT_EQ(secondView->GetRatio(), 137);
    EXPECT_EQ(program.frame.GetZoomBoxText(), QStringLiteral("137%"));

    EXPECT_TRUE(program.frame.ExecuteCommand(editorcmd::kZoomOut));
    EXPECT_EQ(secondView->GetRatio(), 100) << "the entry below 137 %, never 200 %";
    EXPECT_EQ(program.frame.GetZoomBoxText(), QStringLiteral("100%"));
    // Back in the first drawing the step starts from its own 300, although the last command ran at
    // 137.
    ASSERT_TRUE(program.frame.ActivateDocument(first));
    EXPECT_TRUE(program.frame.ExecuteCommand(editorcmd::kZoomIn));
    EXPECT_EQ(firstView->GetRatio(), 500);
}

// X11 gives the keypad keys the keypad modifier, which the window's shortcuts never matched: the
// menu showed them but they did nothing, and the keypad minus ran the typed "-" instead.
TEST_F(MainFrameTest, KeypadPlusAndMinusZoomTheActiveView)
{
    FrameProgram program;
    // The tests that press keys load the frame's resource tables first; those that run commands
    // directly do without them.
    program.frame.LoadResources(editorres::FrameResourceTables());
    program.frame.show();
    ASSERT_TRUE(program.application.OpenDocumentFile(QString()));
    auto* view = dynamic_cast<CDrawView*>(program.frame.GetActiveView());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetRatio(), 100);

    // The key goes to the viewport, where the focus of a working user is, so it has to find its
    // way from there to the frame's command.
    QTest::keyClick(view->viewport(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(view->GetRatio(), 150);
    QTest::keyClick(view->viewport(), Qt::Key_Minus, Qt::KeypadModifier);
    // The second minus takes the ratio from 100 to 75; the last key press below must leave it
    // there.
    QTest::keyClick(view->viewport(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(view->GetRatio(), 75);
    QTest::keyClick(view->viewport(), Qt::Key_Plus);
    EXPECT_EQ(view->GetRatio(), 75) << "the plus of the main keys is no zoom key";
}

// The grid was drawn while View > Grid showed no check.
TEST_F(MainFrameTest, ViewCommandsShowWhatTheSheetShows)
{
    FrameProgram program;
    program.frame.show();
    // Asks the frame for a command's state as a menu would. A command that sets no check counts as
    // unchecked, so the enabled flag is what tells a missing drawing from a hidden grid.
    const auto state = [&](int id) {
        CommandUpdate update(id);
        const bool enabled = program.frame.UpdateCommand(update);
        return std::make_pair(enabled, update.GetCheck().value_or(CheckState::Unchecked));
    };
    EXPECT_EQ(state(editorcmd::kViewGrid), std::make_pair(false, CheckState::Unchecked)) << "no drawing";

    ASSERT_TRUE(program.application.OpenDocumentFile(QString()));
    auto* view = dynamic_cast<CDrawView*>(program.frame.GetActiveView());
    ASSERT_TRUE(view);
    // The grid has to be visible to begin with, or the checked state and the switch to hidden
    // would prove nothing.
    ASSERT_TRUE(view->IsGridShown());
    EXPECT_EQ(state(editorcmd::kViewGrid), std::make_pair(true, CheckState::Checked));
    EXPECT_TRUE(program.frame.ExecuteCommand(editorcmd::kViewGrid));
    EXPECT_FALSE(view->IsGridShown());
    EXPECT_EQ(state(editorcmd::kViewGrid), std::make_pair(true, CheckState::Unchecked));

    EXPECT_EQ(state(editorcmd::kDrawSelect), std::make_pair(true, CheckState::Checked)) << "the select tool is current";
    EXPECT_EQ(state(editorcmd::kDrawLine).second, CheckState::Unchecked);
    EXPECT_EQ(state(editorcmd::kViewBackgroundLayer).second, CheckState::Unchecked) << "the upper layer is active";
}

// The typed-character keys are told apart by the text they type: "N" and "n" are one key.
TEST_F(MainFrameTest, TheKeysOfTheToolCommandsReachTheActiveView)
{
    // The tools are registered before the frame gets its first key, since each row expects the key
    // to change the current tool.
    RegisterTools();
    FrameProgram program;
    program.frame.LoadResources(editorres::FrameResourceTables());
    program.frame.show();
    // Makes the frame count as the active window for as long as this object lives, without waiting
    // for the window system.
    testsupport::ScopedActiveWindow active(&program.frame);
    ASSERT_TRUE(program.application.OpenDocumentFile(QString()));
    auto* view = dynamic_cast<CDrawView*>(program.frame.GetActiveView());
    ASSERT_TRUE(view);
    struct Row {
        char character;
        Qt::KeyboardModifiers modifiers;
        int shape;
        int insertKind;
    };
    // The first two rows differ only in Shift: "N" picks the rounded rectangle and "n" the text
    // tool with insert kind 100. The insert kind also separates "n" from "t", which share the
    // shape.
    const Row rows[] = {
        {'N', Qt::ShiftModifier, drawshape::kRoundRect, 0},
        {'n', Qt::NoModifier, drawshape::kText, 100},
        {'t', Qt::NoModifier, drawshape::kText, 101},
        {'b', Qt::NoModifier, drawshape::kBezier, 0},
        {'U', Qt::ShiftModifier, drawshape::kLine, 0},
        {'r', Qt::NoModifier, drawshape::kRect, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.character);
        // The current tool is static and outlives the row, so Escape puts it back to select first.
        // The assertion stops the test if that fails, because later rows would start from a wrong
        // tool.
        QTest::keyClick(view->viewport(), Qt::Key_Escape);
        ASSERT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
        EXPECT_EQ(CDrawTool::c_insertKind, 0);
        QTest::keyClick(view->viewport(), row.character, row.modifiers);
        EXPECT_EQ(CDrawTool::c_drawShape, row.shape);
        EXPECT_EQ(CDrawTool::c_insertKind, row.insertKind);
    }
    // Leaves the select tool current for the tests that run after this one.
    QTest::keyClick(view->viewport(), Qt::Key_Escape);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
}

TEST_F(MainFrameTest, SelectAllDeleteAndUndoKeysReachTheActiveView)
{
    RegisterTools();
    // Without the question before a delete, the Delete key acts at once and no message box has to
    // be answered.
    GetEditorSettings().m_confirmDel = false;
    FrameProgram program;
    program.frame.LoadResources(editorres::FrameResourceTables());
    program.frame.show();
    testsupport::ScopedActiveWindow active(&program.frame);
    ASSERT_TRUE(program.application.OpenDocumentFile(QString()));
    auto* view = dynamic_cast<CDrawView*>(program.frame.GetActiveView());
    ASSERT_TRUE(view);
    CDrawDoc* doc = view->GetDocument();
    ASSERT_TRUE(doc);
    doc->AddRect(Point(100, 100), CDrawDoc::kUpperLayer, kShapeRectangle);
    // Records the drawing with the rectangle as a state of its own. Undo after the delete has to
    // return to that state, with one object, and not to the empty drawing.
    doc->SetChanged(QStringLiteral("test rectangle"));

    QTest::keyClick(view->viewport(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->GetSelection().size(), 1u);
    QTest::keyClick(view->viewport(), Qt::Key_Delete);
    EXPECT_TRUE(doc->GetObjects().empty());
    QTest::keyClick(view->viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc->GetObjects().size(), 1u);
    // Undo brings the object back but not its selection.
    EXPECT_TRUE(view->GetSelection().empty());
}

TEST_F(MainFrameTest, AutoSaveTicksCountMinutesUpToTheInterval)
{
    struct Row {
        const char* name;
        int interval;
        int ticks;
        // A new interval before this tick (1-based); 0 for none.
        int changeAt;
        int newInterval;
        std::vector<int> savedAt;
    };
    // With interval 5 the count stands at 3 when the interval becomes 2 before tick 4. That tick
    // makes it 4, which is already past 2, so it saves and starts over, and the next save comes at
    // tick 6. In the last row the interval turns 0 before the third minute that would have saved.
    const Row rows[] = {
        {"interval 0 never saves", 0, 10, 0, 0, {}},
        {"interval 1 saves every minute", 1, 3, 0, 0, {1, 2, 3}},
        {"interval 5 saves every fifth minute", 5, 11, 0, 0, {5, 10}},
        {"a shorter interval counts on from the minutes so far", 5, 6, 4, 2, {4, 6}},
        {"interval 0 stops the count where it is", 3, 5, 3, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new frame for each row, so that the minute count starts from 0.
        FrameProgram program(true);
        auto* a = static_cast<CountingDoc*>(program.application.OpenDocumentFile(QString()));
        auto* b = static_cast<CountingDoc*>(program.application.OpenDocumentFile(QString()));
        ASSERT_TRUE(a && b);
        GetEditorSettings().m_autoSaveInt = row.interval;
        std::vector<int> savedAt;
        for (int tick = 1; tick <= row.ticks; ++tick) {
            if (tick == row.changeAt)
                GetEditorSettings().m_autoSaveInt = row.newInterval;
            // A save is noticed by the counter's rise over one tick. The comparison with the
            // second drawing shows that a tick reaches both open drawings, not just the active
            // one.
            const int before = a->autoSaves;
            program.frame.AutoSaveTick();
            EXPECT_EQ(a->autoSaves, b->autoSaves);
            if (a->autoSaves != before)
                savedAt.push_back(tick);
        }
        EXPECT_EQ(savedAt, row.savedAt);
    }
}

TEST_F(MainFrameTest, AutoSaveNeverRunsInsideAnotherAndSavesAModifiedDrawingToItsFile)
{
    GetEditorSettings().m_autoSaveInt = 1;
    {
        // The scope ends the counting program before the second one, with real drawings, is
        // created.
        FrameProgram program(true);
        auto* doc = static_cast<CountingDoc*>(program.application.OpenDocumentFile(QString()));
        ASSERT_TRUE(doc);
        // A message box during an autosave lets the next minute's tick through the event loop.
        doc->duringAutoSave = [&program] { program.frame.AutoSaveTick(); };
        // With interval 1 the nested tick would be due as well. A count of 1 shows it is turned
        // away; if it were let through, the hook would call itself without end.
        program.frame.AutoSaveTick();
        EXPECT_EQ(doc->autoSaves, 1);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("auto.sxe"));
    FrameProgram drawings;
    auto* drawing = static_cast<CDrawDoc*>(drawings.application.OpenDocumentFile(QString()));
    ASSERT_TRUE(drawing && drawing->OnSaveDocument(path));
    // OnSaveDocument is called directly here, so the path is set by hand; the autosave takes the
    // file to write from the drawing.
    drawing->SetPathName(path);
    drawing->m_rasterStep = 50;
    // The raster step was written straight into the field, which does not mark the drawing, so the
    // flag is set by hand. Its return to false shows that the autosave really saved.
    drawing->SetModifiedFlag(true);
    drawings.frame.AutoSaveTick();
    EXPECT_FALSE(drawing->IsModified());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bak")));
}

// Under a dialog the minute counter once moved while the interval was 0, so a later interval of 10 saved
// at the very next tick; and a save never runs while a dialog is open.
TEST_F(MainFrameTest, AutoSaveMinutesStandStillAtIntervalZeroAndSavesWaitForTheDialog)
{
    FrameProgram program(true);
    auto* doc = static_cast<CountingDoc*>(program.application.OpenDocumentFile(QString()));
    ASSERT_TRUE(doc);
    // Calls the tick directly, one call for each minute, without moving the clock.
    const auto minutes = [&program](int count) {
        for (int i = 0; i < count; ++i)
            program.frame.AutoSaveTick();
    };
    // Runs the given steps while a message box is open. The box is answered with Ok by the test,
    // so the call returns once the steps are done.
    const auto underADialog = [](const std::function<void()>& meanwhile) {
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        answers.WhileShown([&](const MessageRequest&) { meanwhile(); });
        ShowMessageBox(QStringLiteral("a question"));
    };

    // The 20 ticks under the dialog and the 3 after it all fall in interval 0 and must leave the
    // count at 0. Only then does the save come at the tenth tick of the new interval, not earlier.
    GetEditorSettings().m_autoSaveInt = 0;
    underADialog([&] { minutes(20); });
    minutes(3);
    EXPECT_EQ(program.frame.GetAutoSaveMinutes(), 0);
    GetEditorSettings().m_autoSaveInt = 10;
    minutes(9);
    EXPECT_EQ(doc->autoSaves, 0);
    minutes(1);
    EXPECT_EQ(doc->autoSaves, 1) << "ten minutes after the interval was set";

    // The save above started the count over. Five ticks under the dialog take it past 2 without a
    // save, and the first tick afterwards makes up for it with one save, not several.
    GetEditorSettings().m_autoSaveInt = 2;
    underADialog([&] {
        minutes(5);
        EXPECT_EQ(doc->autoSaves, 1) << "nothing is saved under the dialog";
    });
    minutes(1);
    EXPECT_EQ(doc->autoSaves, 2) << "the minutes counted on: the save follows the dialog at the next tick";
    // This tick brings the count to 1 and the clock's minute brings it to 2, which completes the
    // interval.
    minutes(1);
    testsupport::Clock().Advance(CMainFrame::kAutoSaveIntervalMs);
    EXPECT_EQ(doc->autoSaves, 3) << "a minute of the clock is a tick";
}

TEST_F(MainFrameTest, AutoScrollDirectionAtTheFifteenPixelBand)
{
    // The window spans 100 to 900 across and 100 to 700 down. The band includes its inner edge:
    // 100 + 15 = 115 still scrolls left and 116 does not, 900 - 15 = 885 scrolls right and 884
    // does not.
    const Rect window(100, 100, 900, 700);
    const struct {
        int x, y;
        CMainFrame::AutoScrollDirection direction;
    } rows[] = {
        {115, 400, CMainFrame::kScrollLeft}, {116, 400, CMainFrame::kScrollNone},
        {400, 115, CMainFrame::kScrollUp}, {400, 116, CMainFrame::kScrollNone},
        {885, 400, CMainFrame::kScrollRight}, {884, 400, CMainFrame::kScrollNone},
        {400, 685, CMainFrame::kScrollDown}, {400, 684, CMainFrame::kScrollNone},
        // Left is tested first, then up, right and down.
        {110, 110, CMainFrame::kScrollLeft}, {890, 110, CMainFrame::kScrollUp}, {890, 690, CMainFrame::kScrollRight},
        // Outside the window altogether.
        {-50, -50, CMainFrame::kScrollLeft}, {2000, 400, CMainFrame::kScrollRight}, {400, 2000, CMainFrame::kScrollDown},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
        EXPECT_EQ(CMainFrame::GetAutoScrollDirection(window, Point(row.x, row.y)), row.direction);
    }
}

// The frame's real 50 ms timer once moved the view while the test waited for the window to become
// active: the clock, the active window and the pointer are the test's now.
TEST_F(MainFrameTest, AutoScrollMovesTheActiveViewThreeLinesOnlyWhileTheFrameIsActive)
{
    FrameProgram program;
    program.frame.show();
    ASSERT_TRUE(program.application.OpenDocumentFile(QString()));
    ScrollView* view = program.frame.GetActiveView();
    ASSERT_TRUE(view);
    // Starts in the middle of the sheet, so the moves to the left have room and are not cut short
    // at the edge.
    const Point middle(view->GetTotalDeviceSize().cx / 2, view->GetTotalDeviceSize().cy / 2);
    view->ScrollToPosition(middle);
    // Read back after the scroll instead of taken from the middle, so the later sums hold even if
    // the view adjusted the position.
    const Point start = view->GetScrollPosition();
    const int line = view->GetLineDeviceSize().cx;
    const QRect frame = program.frame.frameGeometry();
    const auto tick = [] { testsupport::Clock().Advance(CMainFrame::kAutoScrollIntervalMs); };

    testsupport::ScopedActiveWindow active(&program.frame);
    {
        // In the centre of the frame no band is touched, so a tick with the frame active must
        // still leave the view where it is.
        testsupport::ScopedPointerPosition pointer(frame.center());
        tick();
        EXPECT_EQ(view->GetScrollPosition(), start);
    }
    // Five pixels inside the left edge, well within the band. The pointer stays here to the end,
    // so every later standstill has to come from the one condition changed for it.
    testsupport::ScopedPointerPosition pointer(QPoint(frame.left() + 5, frame.center().y()));
    // One millisecond short of the interval and then the last one, which pins the move to the full
    // interval.
    testsupport::Clock().Advance(CMainFrame::kAutoScrollIntervalMs - 1);
    EXPECT_EQ(view->GetScrollPosition(), start) << "not yet 50 ms";
    testsupport::Clock().Advance(1);
    EXPECT_EQ(view->GetScrollPosition(), Point(start.x - 3 * line, start.y));
    tick();
    EXPECT_EQ(view->GetScrollPosition(), Point(start.x - 6 * line, start.y));

    const Point before = view->GetScrollPosition();
    GetEditorSettings().m_useAutoScroll = false;
    tick();
    EXPECT_EQ(view->GetScrollPosition(), before) << "Control/UseAutoScroll off";
    // Switched on again, so that the setting does not hide the effect of the window and the
    // message box tested next.
    GetEditorSettings().m_useAutoScroll = true;
    {
        // The frame is active again once this block ends, which the last tick of the test relies
        // on.
        QWidget other;
        testsupport::ScopedActiveWindow otherActive(&other);
        tick();
        EXPECT_EQ(view->GetScrollPosition(), before) << "another window is active";
    }
    {
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        answers.WhileShown([&](const MessageRequest&) { tick(); });
        ShowMessageBox(QStringLiteral("a question"));
        EXPECT_EQ(view->GetScrollPosition(), before) << "under a message box";
    }
    // The timer kept running through the pauses: one tick moves the view three lines, with nothing
    // made up for the ticks that were held back.
    tick();
    EXPECT_EQ(view->GetScrollPosition(), Point(before.x - 3 * line, before.y));
}

TEST_F(MainFrameTest, BarsPanesAndTheBarMenu)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    EXPECT_TRUE(frame.HasPane(editorcmd::kPanePosition));
    // Positions are given in tenths and shown with one decimal, also when it is 0: -30 becomes
    // -3.0.
    frame.SetStatusPosition(125, -30);
    EXPECT_EQ(frame.GetPaneText(editorcmd::kPanePosition), QStringLiteral("x=12.5  y=-3.0"));

    QToolBar* main = frame.GetToolBar(editorcmd::kMainToolBar);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isAncestorOf(frame.GetZoomBox()));
    EXPECT_TRUE(frame.GetToolBar(editorcmd::kGraphicsToolBar));
    EXPECT_TRUE(frame.GetToolBar(editorcmd::kFontToolBar));
    ASSERT_TRUE(frame.GetSideBarTabs());
    EXPECT_EQ(frame.GetSideBarTabs()->count(), 2);

    EXPECT_TRUE(frame.IsBarVisible(editorcmd::kGraphicsToolBar));
    // The command toggles a visible bar to hidden. The graphics bar and the side bar stay hidden
    // for the menu check below.
    EXPECT_TRUE(frame.ExecuteCommand(editorcmd::kViewToolbarGraphics));
    EXPECT_FALSE(frame.IsBarVisible(editorcmd::kGraphicsToolBar));
    EXPECT_TRUE(frame.ExecuteCommand(editorcmd::kViewSidebar));
    EXPECT_FALSE(frame.IsBarVisible(editorcmd::kSideBar));

    // Qt leaves the menu to the caller of createPopupMenu, so the test has to delete it.
    std::unique_ptr<QMenu> menu(frame.createPopupMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 4);
    // Brings the check marks up to date with the bars before they are read.
    frame.GetCommandActions().UpdateMenu(menu.get());
    const int ids[] = {editorcmd::kViewToolbarMain, editorcmd::kViewToolbarGraphics, editorcmd::kViewToolbarFont,
                       editorcmd::kViewSidebar};
    const bool checked[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        QAction* action = menu->actions().at(i);
        EXPECT_EQ(action->data().toInt(), ids[i]);
        EXPECT_EQ(action->isChecked(), checked[i]);
    }
}

} // namespace
