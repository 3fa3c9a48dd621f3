/*
 * Checks how a command travels through the active view, its document, the child frame, the main
 * frame and the application, and how menus, toolbars and accelerators follow the answers. Each of
 * these five has a RecordingStage in which a test enters the commands it handles and the update
 * handlers it offers; a stage that runs a command writes its name to the shared journal. The tests
 * set up the stages, load resources or a toolbar, trigger something, and then compare the journal
 * or the state of the QAction. The journal keeps growing, so it is cleared before each step that
 * is checked against it.
 */
#include "FrameworkTestTypes.h"

#include "platform/framework/CommandActions.h"
#include "platform/framework/FrameResources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace frameworktest;

namespace {

constexpr int kCommand = 40001;
// No test ever enters this id as handled, so its action shows what happens to a command that
// nobody takes.
constexpr int kUnhandled = 40002;
constexpr int kCheckable = 40003;
constexpr int kNamed = 40004;
constexpr int kVetoed = 40005;

// Opens one document so that all five stages exist and are active before a test begins.
class CommandRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("a.sxe"));
        ASSERT_TRUE(WriteFile(path));
        m_document = m_program.Open(path);
        ASSERT_NE(m_document, nullptr);
        m_view = m_program.ViewOf(m_document);
        // The cast yields null if the active child is of another type, and the checks below stop
        // the test before Stage() could use it.
        m_child = dynamic_cast<TestChildFrame*>(m_program.frame.GetActiveChild());
        ASSERT_NE(m_view, nullptr);
        ASSERT_NE(m_child, nullptr);
        // Routing begins at the active view, so the expected orders hold only if that is this
        // view.
        ASSERT_EQ(m_program.frame.GetActiveView(), m_view);
    }

    // Turns the names used in the test tables into stages. They are the same words the stages
    // write to the journal, so a row can list handlers and expected entries alike. Any name other
    // than the first four gives the application's stage.
    RecordingStage& Stage(const std::string& name)
    {
        if (name == "view")
            return m_view->stage;
        if (name == "document")
            return m_document->stage;
        if (name == "child frame")
            return m_child->stage;
        if (name == "main frame")
            return m_program.frame.stage;
        return m_program.application.stage;
    }

    QTemporaryDir m_dir;
    // Declared after the directory and so destroyed before it: the document's file is still there
    // while the program shuts down.
    TestProgram m_program;
    TestDocument* m_document = nullptr;
    TestView* m_view = nullptr;
    TestChildFrame* m_child = nullptr;
};

TEST_F(CommandRoutingTest, TheFirstStageThatHandlesACommandWins)
{
    struct Row {
        const char* name;
        std::vector<std::string> handlers;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"all handle: the view", {"view", "document", "child frame", "main frame", "application"}, {"view"}},
        {"then the document", {"document", "child frame", "main frame", "application"}, {"document"}},
        {"then the child frame", {"child frame", "main frame", "application"}, {"child frame"}},
        {"then the main frame", {"main frame", "application"}, {"main frame"}},
        {"the application last", {"application"}, {"application"}},
        {"nobody", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The stages live on from row to row; a view still handling the command from the first row
        // would win all the others.
        for (const char* name : {"view", "document", "child frame", "main frame", "application"})
            Stage(name).handled.clear();
        for (const std::string& name : row.handlers)
            Stage(name).handled.insert(kCommand);
        m_program.journal.entries.clear();
        // The result tells whether any stage took the command, so it is false only for the row
        // without handlers.
        EXPECT_EQ(m_program.frame.SendCommand(kCommand), !row.expected.empty());
        // At most one entry is expected: with all five handling, the journal reads just "view",
        // which shows that the stages behind the winner are not called as well.
        EXPECT_EQ(m_program.journal.entries, row.expected);
    }
}

TEST_F(CommandRoutingTest, UpdateHandlersDecideBeforeAMenuShows)
{
    // The view handles everything except kUnhandled, so whatever else ends up disabled, checked or
    // renamed is the doing of an update handler.
    m_view->stage.handled = {kCommand, kCheckable, kNamed, kVetoed};
    m_document->stage.updates[kCheckable] = [](CommandUpdate& update) { update.SetCheck(true); };
    m_child->stage.updates[kNamed] = [](CommandUpdate& update) {
        update.SetText(QStringLiteral("Renamed"));
        // The value 2 is the indeterminate state, neither checked nor unchecked.
        update.SetCheck(2);
    };
    // An update handler further down the chain still decides over a command handler above it.
    m_program.application.stage.updates[kVetoed] = [](CommandUpdate& update) { update.Enable(false); };

    FrameResources resources;
    resources.menu = {MenuEntry::Popup(QStringLiteral("ids_edit"),
                                       {MenuEntry::Item(kCommand, QStringLiteral("ids_command")),
                                        MenuEntry::Item(kUnhandled, QStringLiteral("ids_unhandled")),
                                        MenuEntry::Separator(),
                                        MenuEntry::Item(kCheckable, QStringLiteral("ids_checkable"), {}, true),
                                        MenuEntry::Item(kNamed, QStringLiteral("ids_named")),
                                        MenuEntry::Item(kVetoed, QStringLiteral("ids_vetoed"))})};
    // Upper case makes it visible that a text went through translation: "ids_edit" has to arrive
    // as "IDS_EDIT".
    resources.translate = [](const QString& key) { return key.toUpper(); };
    m_program.frame.LoadResources(resources);

    CommandActions& actions = m_program.frame.GetCommandActions();
    ASSERT_FALSE(m_program.frame.menuBar()->actions().isEmpty());
    QMenu* menu = m_program.frame.menuBar()->actions().first()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("IDS_EDIT"));
    EXPECT_TRUE(actions.FindAction(kUnhandled)->isEnabled()) << "nothing has asked yet";
    EXPECT_FALSE(actions.FindAction(kCheckable)->isChecked());

    // Qt announces a menu just before showing it, and that is when the handlers are asked. popup()
    // returns at once, unlike exec(), so the menu can be hidden straight away.
    menu->popup(QPoint(10, 10));
    menu->hide();

    // Handled but without an update handler: having someone to run it is enough to enable a
    // command.
    EXPECT_TRUE(actions.FindAction(kCommand)->isEnabled());
    EXPECT_FALSE(actions.FindAction(kUnhandled)->isEnabled()) << "no handler anywhere";
    EXPECT_TRUE(actions.FindAction(kCheckable)->isEnabled());
    EXPECT_TRUE(actions.FindAction(kCheckable)->isChecked());
    EXPECT_EQ(actions.FindAction(kNamed)->text(), QStringLiteral("Renamed"));
    EXPECT_FALSE(actions.FindAction(kNamed)->isChecked()) << "indeterminate shows no mark";
    EXPECT_FALSE(actions.FindAction(kVetoed)->isEnabled());

    m_program.journal.entries.clear();
    // ExecuteCommand respects the disabled state and leaves the journal empty, while SendCommand
    // goes straight to the stages. Callers that must not run a disabled command need the former.
    EXPECT_FALSE(m_program.frame.ExecuteCommand(kVetoed)) << "a disabled command does not run from the menu";
    EXPECT_TRUE(m_program.journal.entries.empty());
    EXPECT_TRUE(m_program.frame.SendCommand(kVetoed)) << "sent directly, it still reaches its handler";
}

TEST_F(CommandRoutingTest, ToolbarsFollowTheUpdateHandlersOnTheIdlePass)
{
    bool enabled = true;
    m_view->stage.handled = {kCommand};
    // Captured by reference, so the test can change the answer later without touching the handler.
    m_view->stage.updates[kCommand] = [&enabled](CommandUpdate& update) { update.Enable(enabled); };
    ToolBarResource bar{2005, QStringLiteral("ids_bar"),
                        {ToolBarEntry::Button(kCommand, QString()), ToolBarEntry::Gap(),
                         ToolBarEntry::Button(kUnhandled, QString()), ToolBarEntry::Slot(104, 60)}};
    QToolBar* toolBar = m_program.frame.AddToolBar(bar);
    ASSERT_NE(toolBar, nullptr);
    // The object name is "Bar" followed by the resource id.
    EXPECT_EQ(toolBar->objectName(), QStringLiteral("Bar2005"));
    // A slot reserves room for a widget and is found by its id, 104, with the width of 60 given in
    // the resource.
    QWidget* slot = m_program.frame.GetToolBarSlot(104);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->width(), 60);

    CommandActions& actions = m_program.frame.GetCommandActions();
    // The test clock stands still until it is advanced, so one full interval gives the first idle
    // pass without real waiting.
    testsupport::Clock().Advance(MainFrame::kIdleIntervalMs);
    EXPECT_FALSE(actions.FindAction(kUnhandled)->isEnabled());
    EXPECT_TRUE(actions.FindAction(kCommand)->isEnabled());
    enabled = false;
    // One millisecond short of the next pass: the handler would already say no, but the action
    // keeps its old state. The single millisecond after it completes the interval.
    testsupport::Clock().Advance(MainFrame::kIdleIntervalMs - 1);
    EXPECT_TRUE(actions.FindAction(kCommand)->isEnabled()) << "until the next idle pass";
    testsupport::Clock().Advance(1);
    EXPECT_FALSE(actions.FindAction(kCommand)->isEnabled());
}

// An action knows checked and unchecked only: a mixed state shows on the button's icon and leaves the
// menu item unchecked.
TEST_F(CommandRoutingTest, AMixedCheckStateShowsOnTheToolbarButtonsIcon)
{
    CheckState state = CheckState::Checked;
    m_view->stage.handled = {kCheckable};
    m_view->stage.updates[kCheckable] = [&state](CommandUpdate& update) {
        update.Enable(true);
        update.SetCheck(state);
    };
    QToolBar* toolBar = m_program.frame.AddToolBar({2006, QStringLiteral("ids_bar"), {ToolBarEntry::Button(kCheckable, QStringLiteral(":/none"))}});
    ASSERT_NE(toolBar, nullptr);
    CommandActions& actions = m_program.frame.GetCommandActions();
    QAction* action = actions.FindAction(kCheckable);
    ASSERT_NE(action, nullptr);
    // QIcon has no comparison of its own, so the icon is drawn at 16 by 16 and the pixels are
    // compared.
    const auto iconImage = [action] { return action->icon().pixmap(16, 16).toImage(); };
    // Asks the handlers at once, without waiting for an idle pass.
    actions.UpdateAction(kCheckable);
    // Taken in the checked state and used as the reference: the mixed state must differ from it,
    // and unchecked must match it again, so the mark is gone without trace.
    const QImage plain = iconImage();
    EXPECT_TRUE(action->isChecked());

    state = CheckState::Indeterminate;
    actions.UpdateAction(kCheckable);
    EXPECT_FALSE(action->isChecked());
    EXPECT_NE(iconImage(), plain);
    state = CheckState::Unchecked;
    actions.UpdateAction(kCheckable);
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(iconImage(), plain);
}

TEST_F(CommandRoutingTest, PromptsAndTooltipsComeFromTheCommandString)
{
    m_view->stage.handled = {kCommand};
    FrameResources resources;
    resources.menu = {MenuEntry::Popup(QStringLiteral("ids_file"),
                                       {MenuEntry::Item(kCommand, QStringLiteral("ids_open"),
                                                        {QKeySequence(QStringLiteral("Ctrl+O"))})})};
    // The newline separates the status bar prompt from the tooltip. Each half is translated by
    // itself, as the exact key "ids_open_tip" below requires.
    resources.commandStrings[kCommand] = QStringLiteral("ids_open_s\nids_open_tip");
    // The tooltip key yields 100 characters, more than the limit of 80, and any other key comes
    // back in angle brackets, which shows which key a text was made from.
    resources.translate = [](const QString& key) {
        return key == QLatin1String("ids_open_tip") ? QString(100, QLatin1Char('t')) : QStringLiteral("<%1>").arg(key);
    };
    m_program.frame.LoadResources(resources);
    QAction* action = m_program.frame.GetCommandActions().FindAction(kCommand);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->statusTip(), QStringLiteral("<ids_open_s>"));
    EXPECT_EQ(action->toolTip(), QString(80, QLatin1Char('t'))) << "tooltips are cut to 80 characters";
    // Label and shortcut are joined by a tab. The expected shortcut is built in native form
    // because Qt writes it differently on some platforms, macOS among them.
    EXPECT_EQ(action->text(), QStringLiteral("<ids_open>\t") + QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText));
}

TEST_F(CommandRoutingTest, AcceleratorsRunOnlyEnabledCommands)
{
    bool enabled = true;
    // kCheckable gets no update handler and therefore stays enabled throughout.
    m_view->stage.handled = {kCommand, kCheckable};
    m_view->stage.updates[kCommand] = [&enabled](CommandUpdate& update) { update.Enable(enabled); };
    FrameResources resources;
    // The first kind matches a key combination, the second the character that was typed, so upper
    // and lower case count as different.
    resources.accelerators = {Accelerator::Key(kCommand, QKeySequence(QStringLiteral("Ctrl+K"))),
                              Accelerator::Character(kCheckable, QLatin1Char('N'))};
    m_program.frame.LoadResources(resources);
    const testsupport::ScopedActiveWindow active(&m_program.frame);

    m_program.journal.entries.clear();
    QTest::keyClick(m_view->viewport(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(m_program.journal.entries, std::vector<std::string>{"view"});
    // The clock is not advanced before the next key press, so no idle pass has updated the action;
    // the handler has to be asked at the moment of the key press.
    enabled = false;
    QTest::keyClick(m_view->viewport(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(m_program.journal.entries.size(), 1u) << "disabled by its update handler";

    m_program.journal.entries.clear();
    QTest::keyClick(m_view->viewport(), 'n');
    EXPECT_TRUE(m_program.journal.entries.empty()) << "\"n\" is not \"N\"";
    // Shift is passed along as on a real keyboard, where "N" is typed with it; the accelerator
    // must match all the same.
    QTest::keyClick(m_view->viewport(), 'N', Qt::ShiftModifier);
    EXPECT_EQ(m_program.journal.entries, std::vector<std::string>{"view"});
}

} // namespace
