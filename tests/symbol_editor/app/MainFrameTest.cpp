/*
 * Checks the editor's main window on top of the framework: its zoom box and tool bar,
 * accelerators, menus, status pane, docked bars and library windows. Tests that need only the
 * window create a bare CMainFrame, while those that need commands routed or child windows opened
 * use FrameProgram, which joins an application, the frame and a document template. In the routing
 * tests a command sent to the frame ends in the active RecordingView, whose list of accepted ids
 * is compared with the expected one. Settings are cleared before each test, because the docked
 * bars take their sizes from the store while the frame is being created.
 */
#include "platform/framework/Application.h"
#include "platform/framework/CommandActions.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/SettingsStore.h"
#include "platform/widgets/RulerFrame.h"
#include "platform/widgets/ZoomBox.h"
#include "symbol_editor/app/KDlgIcProps.h"
#include "symbol_editor/app/KElemsBar.h"
#include "symbol_editor/app/KIcPropsBar.h"
#include "symbol_editor/app/KPropsBar.h"
#include "symbol_editor/app/TovalisChildFrame.h"
#include "symbol_editor/app/TovalisMainFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/resources/TovalisResources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <set>

using namespace tovcmd;

namespace {

// A view that takes the commands it is told to and lists them in the order they reached it.
class RecordingView : public ScrollView, public CommandTarget {
public:
    void OnDraw(DeviceContext*) override {}
    // An id outside the set is refused and leaves no trace, so the list holds accepted commands
    // only. The same id arriving twice is listed twice, which is how a double delivery shows up.
    bool OnCommand(int id) override
    {
        if (!taken.count(id))
            return false;
        reached.push_back(id);
        return true;
    }
    // Answers from the same set as OnCommand, so what the view claims to handle and what it
    // accepts cannot differ.
    bool HasCommandHandler(int id) const override { return taken.count(id) != 0; }

    // Empty in a new view, which therefore refuses every command until a test fills the set.
    std::set<int> taken;
    std::vector<int> reached;
};

// The framework's application with Tovalis's main frame and a template of library windows over plain
// documents and recording views.
struct FrameProgram {
    // Wraps the QApplication that is already running, so one must exist before this object is
    // made.
    FrameProgram() : application(*qApp)
    {
        EXPECT_TRUE(frame.Create());
        application.SetMainFrame(&frame);
        // The three factories make the document, the view and the window that holds both. The
        // document is handed over as an owning pointer, the view and window as raw pointers that
        // nothing here deletes.
        application.AddDocTemplate(std::make_unique<DocTemplate>(
            DocTemplate::Strings{QStringLiteral("KPD"), QStringLiteral("Norvanta library"), QStringLiteral("kpd")},
            [] { return std::make_unique<Document>(); }, []() -> ScrollView* { return new RecordingView; },
            [](Document& document, ScrollView* view) -> ChildFrame* { return new CChildFrame(document, view); }));
        frame.resize(1000, 700);
        // The frame has to be on screen: isVisible() is true for a bar only when its parents are
        // shown too.
        EXPECT_TRUE(testsupport::ShowExposed(frame));
    }
    // Runs while the application and the frame are both still alive, so the documents and their
    // windows are closed before either of them is destroyed.
    ~FrameProgram() { application.CloseAllDocuments(); }

    // Opens a window the way File New does and relies on it becoming the active one. The cast
    // gives null when there is no active view or it is of another kind, so callers that use the
    // result check it first.
    RecordingView* NewWindow()
    {
        application.OnFileNew();
        return dynamic_cast<RecordingView*>(frame.GetActiveView());
    }

    // The order of these two members matters: the application is built before the frame that is
    // registered with it and is destroyed after it.
    Application application;
    CMainFrame frame;
};

class TovalisMainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ClearSettings();
        // All tests share one QApplication, and closing a frame that is the last window must not
        // make it quit.
        QApplication::setQuitOnLastWindowClosed(false);
    }
};

TEST_F(TovalisMainFrameTest, TheZoomBoxSelectsOnlyTheWholePercentages)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ZoomBox* box = frame.GetZoomToolBar().GetZoomBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 5);
    EXPECT_EQ(frame.GetCurZoom(), 0) << "nothing is selected before a view shows its zoom";

    const struct {
        int percent;
        const char* shown; // after " 200%" was selected
    } rows[] = {
        {800, " 800%"}, {1000, "1000%"}, {100, " 100%"}, {400, " 400%"},
        // 80 once selected " 800%" as its prefix; 50, 150 and 300 are not listed.
        {80, " 200%"}, {50, " 200%"}, {150, " 200%"}, {300, " 200%"}, {0, " 200%"}, {-800, " 200%"},
        {10, " 200%"}, {2000, " 200%"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        // Starting each row from 200% makes a refused percentage visible: the box still reads
        // 200%, neither empty nor on a neighbouring entry.
        frame.SetZoom(200);
        frame.SetZoom(row.percent);
        EXPECT_EQ(box->currentText(), QString::fromLatin1(row.shown));
        // The number must agree with the text. For " 800%" the last character is cut off, the
        // padding blank is trimmed and 800 remains.
        EXPECT_EQ(frame.GetCurZoom(), box->currentText().chopped(1).trimmed().toInt());
    }
}

// The box lists 100, 200, 400, 800 and 1000. With nothing selected, a step in takes the first
// entry and a step out the last. At either end the step returns 0 and the selection stays: from
// 1000, ZoomIn gives 0 and the box still shows 1000.
TEST_F(TovalisMainFrameTest, ZoomStepsGoEntryByEntryAndStopAtTheEnds)
{
    const struct {
        int shown; // 0: none selected
        int in;
        int afterIn;
        int out;
        int afterOut;
    } rows[] = {
        {0, 100, 100, 1000, 1000}, {100, 200, 200, 0, 100}, {400, 800, 800, 200, 200}, {1000, 0, 1000, 800, 800},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        {
            // Each direction gets a new frame, as SetZoom(0) does not clear a selection: the row
            // for 0 works only in a box where nothing has been selected yet.
            CMainFrame frame;
            ASSERT_TRUE(frame.Create());
            frame.SetZoom(row.shown);
            EXPECT_EQ(frame.ZoomIn(), row.in);
            EXPECT_EQ(frame.GetCurZoom(), row.afterIn);
        }
        CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        frame.SetZoom(row.shown);
        EXPECT_EQ(frame.ZoomOut(), row.out);
        EXPECT_EQ(frame.GetCurZoom(), row.afterOut);
    }
}

// The view zooms when the user picks an entry; a zoom the view selects to show its own must not zoom it
// once more.
TEST_F(TovalisMainFrameTest, OnlyTheUsersChoiceInTheZoomBoxReachesTheView)
{
    FrameProgram program;
    RecordingView* view = program.NewWindow();
    ASSERT_TRUE(view);
    // The view must accept the command, or the empty list checked below would prove nothing.
    view->taken = {kZoomBox};
    ZoomBox* box = program.frame.GetZoomToolBar().GetZoomBox();

    // These calls move the box from 800 to 1000 and back, so its selection really changes three
    // times without a command reaching the view.
    program.frame.SetZoom(800);
    program.frame.ZoomIn();
    program.frame.ZoomOut();
    EXPECT_TRUE(view->reached.empty());

    // Qt emits activated only for a choice made by the user, not when code changes the current
    // index. Emitting it by hand stands for that choice.
    emit box->activated(1);
    EXPECT_EQ(view->reached, std::vector<int>({kZoomBox}));
}

TEST_F(TovalisMainFrameTest, TheToolBarHasThirtySixSlotsWithTheZoomBoxInSlot32)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    QToolBar* bar = frame.GetZoomToolBar().GetToolBar();
    ASSERT_TRUE(bar);
    const QList<QAction*> places = bar->actions();
    // Stops the test on a different count, since the loop below reads all 36 positions by index.
    ASSERT_EQ(places.size(), 36);
    // In this table 0 stands for a separator and -1 for the slot of the zoom box. Any other number
    // is the command id that the button carries in its data.
    const int buttons[] = {57603, 0, 57609, 57607, 0, 57634, 57637, 0, 32803, 32804, 32777, 32799, 32800, 0, 32772,
                           32776, 32814, 0, 32773, 32797, 32775, 32832, 32836, 32835, 32838, 0, 32780, 32826, 0, 32813,
                           0, 32870, -1, 32871, 0, 32771};
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(i);
        QAction* slot = places.at(i);
        if (buttons[i] == 0) {
            EXPECT_TRUE(slot->isSeparator());
        } else if (buttons[i] < 0) {
            auto* widget = qobject_cast<QWidgetAction*>(slot);
            ASSERT_TRUE(widget);
            // isAncestorOf is false for the widget itself, so the zoom box must sit inside a
            // holder widget and not be the slot's widget directly.
            EXPECT_TRUE(widget->defaultWidget()->isAncestorOf(frame.GetZoomToolBar().GetZoomBox()));
        } else {
            EXPECT_EQ(slot->data().toInt(), buttons[i]);
            EXPECT_FALSE(slot->icon().isNull());
            EXPECT_FALSE(slot->toolTip().isEmpty());
        }
    }
    EXPECT_TRUE(frame.GetZoomToolBar().GetZoomBox()->toolTip().isEmpty()) << "the zoom box shows no tooltip";
}

TEST_F(TovalisMainFrameTest, AcceleratorsReachTheirCommands)
{
    FrameProgram program;
    RecordingView* view = program.NewWindow();
    ASSERT_TRUE(view);
    const struct {
        QKeyCombination key;
        int id;
    } rows[] = {
        {Qt::CTRL | Qt::Key_C, kEditCopy},          {Qt::CTRL | Qt::Key_Insert, kEditCopy},
        {Qt::CTRL | Qt::Key_V, kEditPaste},         {Qt::SHIFT | Qt::Key_Insert, kEditPaste},
        {Qt::CTRL | Qt::Key_X, kEditCut},           {Qt::SHIFT | Qt::Key_Delete, kEditCut},
        {Qt::CTRL | Qt::Key_Z, kEditUndo},          {Qt::ALT | Qt::Key_Backspace, kEditUndo},
        {Qt::CTRL | Qt::Key_N, cmd::kFileNew},      {Qt::CTRL | Qt::Key_O, cmd::kFileOpen},
        {Qt::CTRL | Qt::Key_P, kFilePrint},         {Qt::CTRL | Qt::Key_S, cmd::kFileSave},
        {QKeyCombination(Qt::Key_F1), kHelpIndex},  {QKeyCombination(Qt::Key_F6), kNextPane},
        {Qt::SHIFT | Qt::Key_F6, kPrevPane},        {Qt::CTRL | Qt::Key_PageDown, kMoveMoreFront},
        {Qt::CTRL | Qt::Key_PageUp, kMoveMoreBack},
    };
    // The view accepts every command of the table, File New, Open and Save among them, so that
    // each key leaves its id in the list. Ids with two keys, such as Copy, are kept once by the
    // set.
    for (const auto& row : rows)
        view->taken.insert(row.id);
    // Qt matches a window's shortcuts only while that window is active, so the frame has to stay
    // active for the whole loop.
    const testsupport::ScopedActiveWindow active(&program.frame);
    for (const auto& row : rows) {
        SCOPED_TRACE(QKeySequence(row.key).toString().toStdString());
        // Without this the list would still hold the ids of earlier rows, and the comparison with
        // exactly one id would fail.
        view->reached.clear();
        QTest::keyClick(view->viewport(), row.key.key(), row.key.keyboardModifiers());
        EXPECT_EQ(view->reached, std::vector<int>({row.id}));
    }
}

// Cut has a handler that does nothing, so Shift+Delete and Ctrl+X run it and nothing changes; Undo has
// none anywhere and stays disabled.
TEST_F(TovalisMainFrameTest, CutRunsAndDoesNothingUndoNeverRuns)
{
    FrameProgram program;
    // This view accepts nothing, so the handler that runs Cut below has to be found somewhere
    // other than in the view.
    ASSERT_TRUE(program.NewWindow());
    CommandUpdate cut(kEditCut);
    EXPECT_TRUE(program.frame.UpdateCommand(cut));
    EXPECT_TRUE(program.frame.ExecuteCommand(kEditCut));
    const testsupport::ScopedActiveWindow active(&program.frame);
    QTest::keyClick(program.frame.GetActiveView()->viewport(), Qt::Key_Delete, Qt::ShiftModifier);
    // After both the direct call and the key press, the single document is still there and still
    // unmodified.
    EXPECT_EQ(program.application.GetDocuments().size(), 1u);
    EXPECT_FALSE(program.frame.GetActiveDocument()->IsModified());
    CommandUpdate undo(kEditUndo);
    EXPECT_FALSE(program.frame.UpdateCommand(undo));
    EXPECT_FALSE(program.frame.ExecuteCommand(kEditUndo));
}

TEST_F(TovalisMainFrameTest, MenusFollowTheLibraryWindows)
{
    FrameProgram program;
    // Reads the menu bar afresh on each call, because its content changes with the active window.
    // Nothing in this test loads a language, so the titles are still their string keys.
    const auto popups = [&program] {
        QStringList texts;
        for (QAction* action : program.frame.menuBar()->actions())
            texts.append(action->text());
        return texts;
    };
    EXPECT_EQ(popups(), QStringList({"ids_menu_file", "ids_menu_help"})) << "menu 128 without a library window";
    ASSERT_TRUE(program.NewWindow());
    // The template gets its menu between the two windows, and the titles are read again once the
    // second one has opened.
    program.application.GetDocTemplates().front()->SetMenu(tovres::LibraryMenu());
    program.NewWindow();
    EXPECT_EQ(popups(), QStringList({"ids_menu_file", "ids_menu_edit", "ids_menu_insert", "ids_menu_remove",
                                     "ids_menu_edit_view", "ids_menu_help"}));
}

TEST_F(TovalisMainFrameTest, StatusPanesBarsAndTheLibraryWindow)
{
    FrameProgram program;
    CMainFrame& frame = program.frame;
    EXPECT_TRUE(frame.HasPane(kPaneMessage));
    frame.SetStatusText(QStringLiteral("ids_saving"));
    EXPECT_EQ(frame.GetPaneText(kPaneMessage), QStringLiteral("ids_saving")) << "the text as given";

    ASSERT_TRUE(frame.GetPropsBar() && frame.GetIcPropsBar());
    EXPECT_EQ(frame.dockWidgetArea(frame.GetPropsBar()), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(frame.GetIcPropsBar()), Qt::RightDockWidgetArea);
    ASSERT_TRUE(frame.GetIcPropsDialog());
    EXPECT_TRUE(frame.GetIcPropsBar()->isAncestorOf(frame.GetIcPropsDialog()));
    EXPECT_TRUE(frame.GetPropsBar()->isVisible());
    EXPECT_FALSE(frame.GetIcPropsBar()->isVisible()) << "the IC bar starts hidden";
    frame.ShowIcPropsBar(true);
    frame.ShowPropsBar(false);
    EXPECT_TRUE(frame.GetIcPropsBar()->isVisible());
    EXPECT_FALSE(frame.GetPropsBar()->isVisible());

    program.NewWindow();
    program.NewWindow();
    ASSERT_EQ(frame.GetChildFrames().size(), 2u);
    for (const QPointer<ChildFrame>& child : frame.GetChildFrames()) {
        auto* window = dynamic_cast<CChildFrame*>(child.data());
        ASSERT_TRUE(window);
        QMainWindow* host = window->GetDockHost();
        EXPECT_EQ(host->dockWidgetArea(window->GetElemsBar()), Qt::LeftDockWidgetArea);
        // isVisibleTo asks whether the bar would show if its host did, so the check also holds for
        // the library window that lies behind the maximised one.
        EXPECT_TRUE(window->GetElemsBar()->isVisibleTo(host));
        EXPECT_TRUE(RulerFrame::Of(window->GetView())) << "the canvas sits between its rulers";
        EXPECT_TRUE(host->isAncestorOf(window->GetView()));
        EXPECT_EQ(window->windowTitle(), window->GetDocument()->GetTitle());
    }
    EXPECT_TRUE(frame.GetActiveChild()->isMaximized());
    // A window that the user restored is maximised again whenever it becomes the active one.
    ChildFrame* first = frame.GetChildFrames().front();
    first->showNormal();
    // showNormal has just taken the maximised state away, so the final check can pass only if
    // activation brings it back.
    frame.GetMdiArea()->setActiveSubWindow(first);
    EXPECT_EQ(frame.GetActiveChild(), first);
    EXPECT_TRUE(first->isMaximized());
}

TEST_F(TovalisMainFrameTest, TheBarsKeepTheirSizesUnderTheirOwnSections)
{
    QSettings store = SettingsStore();
    store.setValue(QStringLiteral("Norvanta-SCBar-124/sizeVertCX"), 230);
    store.setValue(QStringLiteral("Norvanta-SCBar-124/sizeVertCY"), 400);
    // Both halves of this size are unusable, a width far out of range and a height that is no
    // number, so the bar must end up with an invalid size and not with one half of it.
    store.setValue(QStringLiteral("Norvanta-SCBar-125/sizeVertCX"), 99999);
    store.setValue(QStringLiteral("Norvanta-SCBar-125/sizeVertCY"), QStringLiteral("tall"));
    {
        // The frame lives in its own block: it must be created after the settings above are
        // written, and be closed and gone before the store is read again.
        CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        EXPECT_EQ(frame.GetPropsBar()->GetVertSize(), QSize(230, 400));
        EXPECT_FALSE(frame.GetIcPropsBar()->GetVertSize().isValid()) << "sizes it cannot have are not taken";
        frame.resize(1000, 700);
        ASSERT_TRUE(testsupport::ShowExposed(frame));
        EXPECT_EQ(frame.GetPropsBar()->width(), 230);
        // Does in code what dragging the dock's edge does, taking the width from 230 to 260.
        frame.resizeDocks({frame.GetPropsBar()}, {260}, Qt::Horizontal);
        // Lets the pending layout and resize events run, so the bar has its new width before
        // closing saves it.
        QApplication::processEvents();
        frame.close();
    }
    // The store object was opened before the frame wrote to it. QSettings objects on the same
    // settings within one process see each other's changes at once, so no reload is needed.
    EXPECT_EQ(store.value(QStringLiteral("Norvanta-SCBar-124/sizeVertCX")).toInt(), 260);
    EXPECT_EQ(store.value(QStringLiteral("Norvanta-SCBar-125/sizeVertCX")).toInt(), 99999)
        << "a hidden bar writes nothing it does not know";
    EXPECT_FALSE(store.contains(QStringLiteral("barState"))) << "Norvanta's bar layout is left alone";
}

} // namespace
