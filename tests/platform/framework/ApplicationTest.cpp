/*
 * Drives a whole test program the way a user would, through commands, window closes, drops and key
 * presses, and then checks documents, views, titles and what the test types recorded. The fixture
 * tests share only a temporary directory and cleared settings, and each builds its own
 * TestProgram. Message boxes and file dialogs are answered by scoped objects, which have to be in
 * place before the command that raises them. Work the application puts off, such as opening
 * dropped files, runs only when a test delivers the posted events. The two tests at the end build
 * their frames directly, without a program.
 */
#include "FrameworkTestTypes.h"

#include "platform/framework/CommandActions.h"
#include "platform/framework/CommandIds.h"
#include "platform/framework/DocumentWalk.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/FrameResources.h"
#include "platform/framework/LockKeys.h"
#include "platform/framework/SettingsStore.h"
#include "platform/widgets/RulerFrame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <set>

using namespace frameworktest;

namespace {

// Answers the file dialogs in order; a dialog beyond the answers is cancelled.
auto InOrder(QStringList answers)
{
    // The lambda is mutable because it eats its own copy of the list, one answer per call,
    // whatever the request says. An empty string means cancel: InOrder({chosen}) gives chosen to
    // the first dialog and cancels the second, and InOrder({}) cancels from the start.
    return [answers](const FileDialogRequest&) mutable { return answers.isEmpty() ? QString() : answers.takeFirst(); };
}

// Gives every test cleared settings and an empty directory of its own. GoogleTest creates a new
// fixture object per test, so no file carries over from one to the next.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this, a "barState" key left by an earlier test would let the exit test pass
        // although nothing had been stored.
        testsupport::ClearSettings();
        // Closing the main frame must not end the test program's event handling.
        QApplication::setQuitOnLastWindowClosed(false);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with
        // paths in a directory that does not exist.
        ASSERT_TRUE(m_dir.isValid());
    }

    // Returns a path in the test's directory and writes the file first unless create is false,
    // which serves for missing files and for save targets. Asking again for the same name writes
    // the file anew; the table of close answers needs that, since one of its rows saves over
    // a.sxe.
    QString File(const QString& name, bool create = true)
    {
        const QString path = m_dir.filePath(name);
        if (create) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile
            // in a function that returns a QString.
            EXPECT_TRUE(WriteFile(path));
        }
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(ApplicationTest, OpeningAnOpenPathActivatesThatDocument)
{
    TestProgram program;
    TestDocument* a = program.Open(File(QStringLiteral("a.sxe")));
    TestDocument* b = program.Open(File(QStringLiteral("b.sxe")));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(program.ActiveDocument(), b);
    EXPECT_EQ(a->GetViews().size(), 1u);
    EXPECT_EQ(program.ViewOf(a)->initialUpdates, 1);

    // The detour through "sub", a folder that is never created, names a.sxe in other words.
    // Getting the same pointer back shows that paths are brought to one form before they are
    // compared; as plain text the two would differ and the file would be loaded twice.
    EXPECT_EQ(program.Open(m_dir.path() + QStringLiteral("/sub/../a.sxe")), a);
    EXPECT_EQ(program.application.GetDocuments().size(), 2u);
    EXPECT_EQ(a->opened, 1) << "not loaded a second time";
    EXPECT_EQ(a->GetViews().size(), 1u);
    EXPECT_EQ(program.ActiveDocument(), a);
    // b was opened last and so headed the list; a in first place shows that activating an open
    // document also counts as a recent use.
    EXPECT_EQ(program.application.GetRecentFiles().GetPaths().first(), a->GetPathName());

    // A file that is not on disk yields null and must not leave a half-made document behind, hence
    // the unchanged count of two.
    EXPECT_EQ(program.Open(File(QStringLiteral("missing.sxe"), false)), nullptr);
    EXPECT_EQ(program.application.GetDocuments().size(), 2u);
}

TEST_F(ApplicationTest, ActivatingAChildTellsBothViews)
{
    TestProgram program;
    TestDocument* a = program.Open(File(QStringLiteral("a.sxe")));
    TestDocument* b = program.Open(File(QStringLiteral("b.sxe")));
    TestView* viewA = program.ViewOf(a);
    TestView* viewB = program.ViewOf(b);
    // Each entry is one notification, true for gaining and false for losing activation. Opening b
    // took activation from a, so a's view has already heard both while b's has heard one.
    EXPECT_EQ(viewA->activations, (std::vector<bool>{true, false}));
    EXPECT_EQ(viewB->activations, std::vector<bool>{true});

    // The switch back adds exactly one entry to each view: false for b's, then a third entry,
    // true, for a's. A doubled notification would show here as an extra element.
    program.frame.ActivateDocument(a);
    EXPECT_EQ(viewB->activations, (std::vector<bool>{true, false}));
    EXPECT_EQ(viewA->activations, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(program.frame.GetActiveView(), viewA);
}

TEST_F(ApplicationTest, NewWindowsAreNumberedAndCloseTheDocumentWithTheLast)
{
    TestProgram program(QStringLiteral("Drawing"));
    // An empty path asks for a new document. Its title is the name given to TestProgram plus a
    // number, here "Drawing1".
    TestDocument* document = program.Open(QString());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Drawing1"));
    EXPECT_EQ(program.frame.GetActiveChild()->windowTitle(), QStringLiteral("Drawing1"));

    // The new window is a second child frame with a second view on the same document, not a second
    // document. The ":1" and ":2" endings exist only while there are several windows, and the main
    // frame's title stays without them.
    EXPECT_TRUE(program.frame.ExecuteCommand(cmd::kWindowNew));
    const auto frames = program.frame.GetChildFrames(document);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(document->GetViews().size(), 2u);
    EXPECT_EQ(frames[0]->windowTitle(), QStringLiteral("Drawing1:1"));
    EXPECT_EQ(frames[1]->windowTitle(), QStringLiteral("Drawing1:2"));
    EXPECT_EQ(program.frame.windowTitle(), QStringLiteral("Drawing1"));

    // Closing one of two windows asks nothing, even for a modified document.
    document->SetModifiedFlag(true);
    frames[1]->close();
    ASSERT_EQ(program.frame.GetChildFrames(document).size(), 1u);
    // With one window left its title loses the number again, so closing a window has to retitle
    // the ones that remain.
    EXPECT_EQ(frames[0]->windowTitle(), QStringLiteral("Drawing1"));

    // The document is destroyed along with its last window, after which the raw pointer must not
    // be used. The guard can still be tested then and reads as false.
    const GuardedDocument guard(document);
    {
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::No});
        frames[0]->close();
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
    EXPECT_FALSE(guard) << "the last window took the document with it";
    EXPECT_TRUE(program.application.GetDocuments().empty());
}

TEST_F(ApplicationTest, ClosingAModifiedDocumentAsksFirst)
{
    // One way of closing and its outcome: throughWindow picks the child window's own close over
    // the File command, closed tells whether the document is gone afterwards, and saved whether
    // the file was written.
    struct Row {
        const char* name;
        bool throughWindow;
        MessageResult answer;
        bool closed;
        bool saved;
    };
    const Row rows[] = {
        {"cancel keeps it", false, MessageResult::Cancel, false, false},
        {"no closes unsaved", false, MessageResult::No, true, false},
        {"yes saves, then closes", false, MessageResult::Yes, true, true},
        {"the window's close button asks too", true, MessageResult::Cancel, false, false},
        {"and closes on no", true, MessageResult::No, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A program per row, because a cancelled close leaves its document open and the next row
        // would find a.sxe already there.
        TestProgram program;
        const QString path = File(QStringLiteral("a.sxe"));
        TestDocument* document = program.Open(path);
        ASSERT_NE(document, nullptr);
        document->SetModifiedFlag(true);
        const GuardedDocument guard(document);
        {
            testsupport::ScopedMessageBoxAnswers answers({row.answer});
            if (row.throughWindow)
                program.frame.GetActiveChild()->close();
            else
                program.frame.SendCommand(cmd::kFileClose);
            // Exactly one question, whichever way the close began; a second box would mean that
            // the command and the window each asked.
            ASSERT_EQ(answers.Shown().size(), 1u);
            EXPECT_TRUE(answers.Shown().front().text.contains(QStringLiteral("a.sxe")));
        }
        // The guard is false once the document is destroyed, so !guard reads as "closed". For the
        // row "no closes unsaved" it is true and matches closed; after a cancel the guard still
        // holds and !guard is false.
        EXPECT_EQ(!guard, row.closed);
        // The document may be touched only on this branch. A cancel must leave it modified and
        // active, as if nothing had been asked.
        if (guard) {
            EXPECT_TRUE(document->IsModified());
            EXPECT_EQ(program.frame.GetActiveDocument(), document);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is read back from disk, so this checks the write itself and not just a flag.
        // Only the "yes" row expects to find "saved" there.
        EXPECT_EQ(file.readAll() == "saved", row.saved);
    }
}

TEST_F(ApplicationTest, ExitAsksAboutEveryDocumentThenHandsOverTheSavedPaths)
{
    TestProgram program;
    TestDocument* opened = program.Open(File(QStringLiteral("a.sxe")));
    TestDocument* fresh = program.Open(QString());
    ASSERT_TRUE(opened && fresh);
    fresh->SetModifiedFlag(true);
    // Only the path is made, not the file, so the later save goes to a name that is still free.
    const QString chosen = File(QStringLiteral("fresh.sxe"), false);

    {
        // One answer is enough because only the new document is modified. Cancelling that single
        // question has to stop the whole exit: the frame refuses to close and both documents stay,
        // the unmodified one included.
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Cancel});
        EXPECT_FALSE(program.frame.close());
    }
    EXPECT_TRUE(program.application.closeConfirmed.empty()) << "a cancelled close writes no workspace";
    EXPECT_EQ(program.application.GetDocuments().size(), 2u);
    EXPECT_TRUE(SettingsStore().contains(QStringLiteral("barState")))
        << "the bar state is kept even when the close is cancelled";

    {
        // Yes on a document without a path leads on to a file dialog, so this step needs both
        // answers ready: Yes for the box and the chosen path for the dialog.
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Yes});
        testsupport::ScopedSeamAnswer dialogs(seam::fileDialog, InOrder({chosen}));
        EXPECT_TRUE(program.frame.close());
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Request(0).mode, FileDialogRequest::Mode::Save);
        EXPECT_EQ(dialogs.Request(0).defaultSuffix, QStringLiteral("sxe"));
    }
    // Two close attempts but one entry: the cancelled one handed over nothing. The list follows
    // the order of opening and holds the path chosen during this very exit, so it must be gathered
    // after the saving; before that the second document had no path.
    ASSERT_EQ(program.application.closeConfirmed.size(), 1u);
    EXPECT_EQ(program.application.closeConfirmed.front(),
              (QStringList{m_dir.filePath(QStringLiteral("a.sxe")), chosen}));
    EXPECT_TRUE(program.application.GetDocuments().empty());
    EXPECT_EQ(program.application.GetRecentFiles().GetPaths().first(), chosen);
}

TEST_F(ApplicationTest, SaveAsChoosesAPathAndSaveUsesIt)
{
    TestProgram program;
    TestDocument* document = program.Open(QString());
    const QString chosen = File(QStringLiteral("saved.sxe"), false);
    {
        // Save on a document that has no path falls back to asking for one. Cancelling that dialog
        // must leave savedTo empty.
        testsupport::ScopedSeamAnswer dialogs(seam::fileDialog, InOrder({QString()}));
        program.frame.ExecuteCommand(cmd::kFileSave);
        EXPECT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_TRUE(document->savedTo.empty()) << "cancelled";
    }
    {
        testsupport::ScopedSeamAnswer dialogs(seam::fileDialog, InOrder({chosen}));
        program.frame.ExecuteCommand(cmd::kFileSaveAs);
    }
    EXPECT_EQ(document->GetPathName(), chosen);
    EXPECT_EQ(program.frame.GetActiveChild()->windowTitle(), QStringLiteral("saved.sxe"));
    {
        // No answers are supplied, since no dialog is expected. The check is on the calls, because
        // a dialog that came up and was cancelled would also be wrong here.
        testsupport::ScopedSeamAnswer dialogs(seam::fileDialog, InOrder({}));
        program.frame.ExecuteCommand(cmd::kFileSave);
        EXPECT_TRUE(dialogs.Calls().empty()) << "a document with a path saves there";
    }
    // One entry from Save As and one from the plain Save after it; the cancelled first attempt
    // added none.
    EXPECT_EQ(document->savedTo, (std::vector<QString>{chosen, chosen}));
}

// Saving a drawing onto the file of another open one left two documents overwriting each other's saves.
TEST_F(ApplicationTest, SaveAsRefusesTheFileOfAnotherOpenDocument)
{
    TestProgram program;
    const QString taken = File(QStringLiteral("taken.sxe"));
    ASSERT_TRUE(program.Open(taken));
    // A new document without a path, so the empty path at the end shows that the refused choice
    // was not taken over even in part.
    TestDocument* other = program.Open(QString());
    {
        // The file dialog accepts the path of the document opened above. The refusal comes after
        // that choice, as a single box naming the file, which is why both kinds of answer are
        // needed.
        testsupport::ScopedSeamAnswer dialogs(seam::fileDialog, InOrder({taken}));
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        program.frame.ExecuteCommand(cmd::kFileSaveAs);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_TRUE(answers.Shown()[0].text.contains(QStringLiteral("taken.sxe")));
    }
    EXPECT_TRUE(other->savedTo.empty());
    EXPECT_TRUE(other->GetPathName().isEmpty());
}

TEST_F(ApplicationTest, RecentFilesOpenAndDropWhatNoLongerOpens)
{
    TestProgram program;
    const QString kept = File(QStringLiteral("kept.sxe"));
    const QString gone = File(QStringLiteral("gone.sxe"));
    program.application.AddToRecentFiles(kept);
    // The last path added goes to the front, so the first recent entry is now gone.sxe, with
    // kept.sxe behind it.
    program.application.AddToRecentFiles(gone);
    // Deleted after it was listed, which makes the entry stale; the list is not corrected until
    // someone tries to open it.
    QFile::remove(gone);

    // True means the command ran, not that a document opened. The failed open shows in the two
    // checks below: no document, and the dead entry dropped from the list.
    EXPECT_TRUE(program.frame.ExecuteCommand(cmd::kRecentFileFirst));
    EXPECT_TRUE(program.application.GetDocuments().empty());
    EXPECT_EQ(program.application.GetRecentFiles().GetPaths(), QStringList{kept});

    // Recent commands go by position, so the same id now opens kept.sxe, which moved up when the
    // other entry went.
    EXPECT_TRUE(program.frame.ExecuteCommand(cmd::kRecentFileFirst));
    ASSERT_NE(program.ActiveDocument(), nullptr);
    EXPECT_EQ(program.ActiveDocument()->GetPathName(), kept);
    EXPECT_FALSE(program.frame.ExecuteCommand(cmd::kRecentFileFirst + 1)) << "no second entry: disabled";
}

TEST_F(ApplicationTest, DroppedFilesAreOpened)
{
    TestProgram program;
    const QString path = File(QStringLiteral("dropped.sxe"));
    // Qt's drag and drop events keep only a pointer to the mime data, so it has to outlive both of
    // them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Accepting the enter event is how a window tells Qt that it will take the drop; without it a
    // real drag would never deliver one. sendEvent calls the handler directly, so the result can
    // be read on the next line.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&program.frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&program.frame, &drop);
    EXPECT_EQ(program.ActiveDocument(), nullptr) << "opened after the drop has ended";
    // Delivers the queued open request. Until this runs the drop handler has only noted the paths,
    // as the check above shows.
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(program.ActiveDocument(), nullptr);
    EXPECT_EQ(program.ActiveDocument()->GetPathName(), path);
}

// A later start's drawing once opened underneath an open message box, and the main window then covered
// the box. A request waits for every box and dialog, in the order the requests came.
TEST_F(ApplicationTest, OpenRequestsWaitUntilNoMessageBoxOrDialogIsOpen)
{
    TestProgram program;
    const QString a = File(QStringLiteral("a.sxe"));
    const QString b = File(QStringLiteral("b.sxe"));
    // Reads the paths afresh at every call, in the order of the application's document list, so
    // one comparison covers both what is open and in which order it was opened.
    const auto openPaths = [&program] {
        QStringList paths;
        for (Document* document : program.application.GetDocuments())
            paths.append(document->GetPathName());
        return paths;
    };
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok, MessageResult::Ok});
    // Runs while each of the two boxes is up. Only the first one makes a request, so a.sxe is
    // asked for once; the check runs under both, and under "second" the requests for a and b are
    // both waiting.
    answers.WhileShown([&](const MessageRequest& request) {
        if (request.text == QLatin1String("first"))
            program.application.ReceiveOpenRequest({a});
        // What the box's own event loop runs meanwhile.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(openPaths().isEmpty()) << "not under " << request.text.toStdString();
    });
    ShowMessageBox(QStringLiteral("first"));
    // A dialog right after the box, before the event loop had its turn.
    {
        // Stands in for the dialog's own run: it asks for b, lets the event loop turn and returns
        // Rejected. At that moment a is still waiting from the box before, so neither path may
        // open here.
        testsupport::ScopedSeamAnswer answer(seam::modalDialog, [&](QDialog&) {
            program.application.ReceiveOpenRequest({b});
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(openPaths().isEmpty()) << "not under the dialog";
            return int(QDialog::Rejected);
        });
        QDialog dialog;
        RunModalDialog(dialog);
    }
    ShowMessageBox(QStringLiteral("second"));

    EXPECT_TRUE(openPaths().isEmpty()) << "from the event loop, never at once";
    // One delivery is enough for both waiting requests. They open as a, then b, which leaves b,
    // the later one, active.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(openPaths(), QStringList({a, b}));
    ASSERT_NE(program.ActiveDocument(), nullptr);
    EXPECT_EQ(program.ActiveDocument()->GetPathName(), b);
}

// The Window menu had no list of the open windows, Ctrl+F6 did nothing, and Cascade left the windows
// too small to work in.
TEST_F(ApplicationTest, TheWindowMenuListsTheWindowsAndCtrlF6GoesThroughThem)
{
    TestProgram program;
    FrameResources resources;
    resources.menu = {MenuEntry::Popup(QStringLiteral("ids_window"),
                                       {MenuEntry::Item(cmd::kWindowNew, QStringLiteral("ids_new")),
                                        MenuEntry::Item(cmd::kWindowCascade, QStringLiteral("ids_cascade"))})};
    program.frame.LoadResources(resources);
    // The ampersand is there on purpose: in Qt menu text a single "&" marks the shortcut letter,
    // so the one in the file name has to be doubled to appear at all.
    TestDocument* a = program.Open(File(QStringLiteral("R&D.sxe")));
    TestDocument* b = program.Open(File(QStringLiteral("b.sxe")));
    TestDocument* c = program.Open(File(QStringLiteral("c.sxe")));
    ASSERT_TRUE(a && b && c);
    ASSERT_FALSE(program.frame.menuBar()->actions().isEmpty());
    QMenu* menu = program.frame.menuBar()->actions().first()->menu();
    ASSERT_NE(menu, nullptr);
    // The entries after the separator, the checked one marked with "*".
    const auto listed = [&] {
        // The window list is brought up to date here, so it runs before each reading. The menu
        // from the resources has no separator of its own, which is why whatever follows one must
        // be a window entry.
        program.frame.GetCommandActions().UpdateMenu(menu);
        QStringList entries;
        bool list = false;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                list = true;
            else if (list)
                entries.append((action->isChecked() ? QStringLiteral("* ") : QString()) + action->text());
        }
        return entries.join(QLatin1String(" | ")).toStdString();
    };
    EXPECT_EQ(listed(), "&1 R&&D.sxe | &2 b.sxe | * &3 c.sxe");
    EXPECT_EQ(listed(), "&1 R&&D.sxe | &2 b.sxe | * &3 c.sxe") << "shown again, the list is not added twice";

    // Two items from the resources, one separator and three windows make six actions, so index 3
    // is the first window, a.
    ASSERT_EQ(menu->actions().size(), 6);
    menu->actions().at(3)->trigger();
    EXPECT_EQ(program.ActiveDocument(), a);
    EXPECT_EQ(listed(), "* &1 R&&D.sxe | &2 b.sxe | &3 c.sxe");

    // Qt handles shortcut keys by the active window, so the frame has to count as active for the
    // key presses below.
    const testsupport::ScopedActiveWindow active(&program.frame);
    // The active view is looked up at each press, because every press moves activation to another
    // window.
    const auto key = [&](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(program.frame.GetActiveView()->viewport(), Qt::Key_F6, modifiers);
        return program.ActiveDocument();
    };
    // The order is that of opening, not of last use: a was activated right after c, yet the next
    // window is b. Then come c and a again, and with Shift c and b.
    EXPECT_EQ(key(Qt::ControlModifier), b);
    EXPECT_EQ(key(Qt::ControlModifier), c);
    EXPECT_EQ(key(Qt::ControlModifier), a) << "round to the first";
    EXPECT_EQ(key(Qt::ControlModifier | Qt::ShiftModifier), c) << "and back to the last";
    EXPECT_EQ(key(Qt::ControlModifier | Qt::ShiftModifier), b);

    EXPECT_TRUE(program.frame.ExecuteCommand(cmd::kWindowCascade));
    const QSize area = program.frame.GetMdiArea()->viewport()->size();
    const std::vector<QPointer<ChildFrame>> frames = program.frame.GetChildFrames();
    ASSERT_EQ(frames.size(), 3u);
    std::set<std::pair<int, int>> corners;
    for (const QPointer<ChildFrame>& frame : frames) {
        const QRect box = frame->geometry();
        SCOPED_TRACE(frame->windowTitle().toStdString());
        EXPECT_FALSE(frame->isMaximized());
        // Integer arithmetic, rounded down: an area 800 wide asks for at least 1600 / 3 = 533.
        EXPECT_GE(box.width(), area.width() * 2 / 3);
        EXPECT_GE(box.height(), area.height() * 2 / 3);
        // The area's rectangle starts at (0, 0), and the whole box has to fit in it, so neither
        // the size nor the last step may push a window past the edge.
        EXPECT_TRUE(QRect(QPoint(), area).contains(box));
        // A set drops duplicates: two windows at the same corner would leave two entries, and the
        // count of three below would fail.
        corners.insert({box.left(), box.top()});
    }
    EXPECT_EQ(corners.size(), 3u) << "each a step from the one before";
    EXPECT_EQ(program.ActiveDocument(), b) << "the active window stays active, at the front";
    // In stacking order Qt lists the topmost window last.
    EXPECT_EQ(program.frame.GetMdiArea()->subWindowList(QMdiArea::StackingOrder).last(), program.frame.GetActiveChild());
}

TEST_F(ApplicationTest, AWalkSkipsADocumentClosedOnTheWay)
{
    TestProgram program;
    TestDocument* a = program.Open(File(QStringLiteral("a.sxe")));
    TestDocument* b = program.Open(File(QStringLiteral("b.sxe")));
    TestDocument* c = program.Open(File(QStringLiteral("c.sxe")));
    std::vector<Document*> visited;
    // b is closed while the walk stands on a. The step after that has to reach c; a walk holding a
    // fixed copy of the list would run into the closed document instead.
    for (DocumentWalk walk; Document* document = walk.GetCurrent(); walk.Next()) {
        visited.push_back(document);
        if (document == a)
            program.application.CloseDocument(*b);
    }
    EXPECT_EQ(visited, (std::vector<Document*>{a, c}));
}

} // namespace

namespace {

TEST(MainFrameTest, StatusPanesByIdAndLockPanesOnlyWhereTheStateIsKnown)
{
    MainFrame frame;
    // Panes are addressed by the id in the first field and not by position. SetMessageText has no
    // id to give and writes to the Message pane, which is then read back under id 0.
    frame.CreateStatusBar({{0, StatusPane::Kind::Message, 0, QString()},
                           {103, StatusPane::Kind::Text, 140, QString()},
                           {59137, StatusPane::Kind::CapsLock, 0, QStringLiteral("CAP")}});
    frame.SetMessageText(QStringLiteral("Ready"));
    frame.SetPaneText(103, QStringLiteral("x=1.0  y=2.0"));
    EXPECT_EQ(frame.GetPaneText(0), QStringLiteral("Ready"));
    EXPECT_EQ(frame.GetPaneText(103), QStringLiteral("x=1.0  y=2.0"));
    // The expected value is what the platform reports, so the test holds both where the lock state
    // can be read and where it cannot.
    EXPECT_EQ(frame.HasPane(59137), lockkeys::IsAvailable()) << "the offscreen platform tells no lock state";
    // Writing to an unknown id is ignored and must not create a pane.
    frame.SetPaneText(999, QStringLiteral("nowhere"));
    EXPECT_FALSE(frame.HasPane(999));
}

TEST(MainFrameTest, AChildFrameCanHoldItsViewBetweenRulers)
{
    Journal journal;
    // Declared before the frame, so it is destroyed after it and the frame's reference stays valid
    // throughout.
    TestDocument document(&journal);
    auto* view = new TestView(&journal);
    document.AddView(view);
    // The last argument asks for the rulers. They come between frame and view, yet GetView must
    // still return the view itself, and the ruler frame can be found from the view.
    ChildFrame frame(document, view, true);
    ASSERT_NE(frame.GetRulerFrame(), nullptr);
    EXPECT_EQ(RulerFrame::Of(view), frame.GetRulerFrame());
    EXPECT_EQ(frame.GetView(), view);
    EXPECT_EQ(frame.GetDocument(), &document);
}

} // namespace
