/*
 * Runs the editor's start-up and shut-down inside the test process and checks what they leave
 * behind: documents, captions, message boxes, log lines, stored settings and the workspace file.
 * Each test but the last builds a CDrawApp on the one QApplication, passes a command line to
 * InitInstance and reads the result through the app and its main frame. Settings, the workspace
 * file and some static flags are shared by the whole process, so the fixture resets the first two
 * before each test. Whatever start-up should meet, such as stored values, scripted message box
 * answers or printer settings, has to be in place before InitInstance is called.
 */
#include "common/KGraphElement.h"
#include "common/KTranslator.h"
#include "common/SymbolGallery.h"
#include "editor/app/KAllDocuments.h"
#include "platform/framework/PrinterSettings.h"
#include "editor/app/childfrm.h"
#include "editor/app/drawapp.h"
#include "editor/app/mainfrm.h"
#include "editor/document/EditorCommands.h"
#include "common/ToolBarIcons.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/SingleInstance.h"
#include "platform/framework/CommandActions.h"
#include "platform/framework/WindowSystem.h"
#include "platform/framework/Workspace.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// QSettings cannot be copied, so the object is handed straight through as a temporary. QSettings
// objects of one process that refer to the same store see each other's changes at once, so a value
// set through one call is there when start-up reads it.
QSettings Store()
{
    return SettingsStore();
}

// Gives the captions in the order in which the frame lists its children, which the tests compare
// as well. Every listed child must still exist, because the loop reads through each QPointer
// directly.
QStringList Captions(CMainFrame& frame)
{
    QStringList captions;
    for (const QPointer<ChildFrame>& child : frame.GetChildFrames())
        captions.append(child->windowTitle());
    return captions;
}

// GoogleTest makes a new fixture object for each test, so each test gets a folder of its own,
// while the settings store and the workspace file are common to all and are reset in SetUp.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the log level is stored below, or it would wipe that value again.
        testsupport::ClearSettings();
        // The tests close main windows on a QApplication that later tests go on using, so the last
        // closed window must not ask it to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a folder that was never created.
        ASSERT_TRUE(m_dir.isValid());
        // Nothing that start-up writes to the log is lost.
        Store().setValue(QStringLiteral("logging/log_write_level"), KLogger::kInformation);
        // A workspace left by an earlier test would spoil the checks that none is written. The
        // result is ignored because usually there is nothing to remove.
        QFile::remove(workspace::WorkspacePath());
    }

    // A copy of a drawing fixture in the test's folder.
    QString Drawing(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // QFile::copy refuses to overwrite an existing file, so an older copy has to go first.
        QFile::remove(path);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(QFile::copy(testsupport::FixturePath(QStringLiteral("drawings/shapes-and-repository.sxe")), path));
        // QFile::copy carries the permissions of the source over, so a read-only fixture would
        // give a read-only drawing.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Deletes the folder with its contents when the fixture object goes, so paths from Drawing()
    // hold for one test only.
    QTemporaryDir m_dir;
};

// The plain start without arguments: everything start-up logs, creates and shows is checked on one
// run, followed by a normal close and exit.
TEST_F(StartUpTest, FirstStartRunsEveryStepInOrderAndShowsOneNewDrawing)
{
    // A value that start-up is expected to replace: after InitInstance the setting in memory reads
    // 120, not 901.
    Store().setValue(QStringLiteral("Layout/leftSizingBarWidth"), 901);
    // Set to the opposite of what is expected later, so that the check for false proves that
    // start-up resets the flag.
    KGraphElement::m_bShowoutletnumbers = true;
    // Must exist before InitInstance, since the step numbers are taken from what is logged while
    // it lives.
    testsupport::ScopedLogCapture log(KLogger::kInformation);
    testsupport::ScopedMessageBoxAnswers noMessages;

    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running);

    // Compares order as well as content, so an added, lost or moved step fails. Numbers left out,
    // such as 2 and 3, must not be logged on this path either.
    EXPECT_EQ(log.StartUpSteps(), QStringList({"1", "4", "5", "6", "7", "8", "9", "11", "13", "14", "15", "16", "17",
                                              "20", "22", "23", "24", "26", "27", "28"}));
    EXPECT_TRUE(QFileInfo(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                              .filePath(QStringLiteral("Norvanta")))
                    .isDir());
    EXPECT_EQ(GetEditorSettings().m_leftSizingBarWidth, 120);
    EXPECT_FALSE(KGraphElement::m_bShowoutletnumbers);
    EXPECT_EQ(log.Count(QStringLiteral("no updater at ") + app.GetUpdaterPath()), 1) << "update_auto is on by default";

    CMainFrame* frame = app.GetDrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(app.GetDocuments().size(), 1u);
    EXPECT_EQ(app.GetDocuments().front()->GetTitle(), QStringLiteral("Norvanta1"));
    ASSERT_TRUE(frame->GetActiveChild());
    EXPECT_TRUE(frame->GetActiveChild()->isMaximized());
    EXPECT_EQ(Captions(*frame), QStringList({"Norvanta1"}));
    // The main window's title is read only after the queued events have run.
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Norvanta - [Norvanta1]")) << "a new drawing has no path yet";
    ASSERT_FALSE(frame->menuBar()->actions().isEmpty());
    EXPECT_EQ(frame->menuBar()->actions().first()->text(), QStringLiteral("&File"));
    EXPECT_EQ(frame->GetCurZoom(), 100) << "the new drawing's view selected its zoom";
    // Qt's own icon once stood on the windows.
    const QImage icon = ProgramIcon().pixmap(32).toImage();
    EXPECT_EQ(frame->windowIcon().pixmap(32).toImage(), icon);
    EXPECT_EQ(frame->GetActiveChild()->windowIcon().pixmap(32).toImage(), icon);
    // Start-up also writes a desktop entry in the user's data folder; the checks look for whole
    // lines, hence the newline at both ends of each pattern.
    const QByteArray entry = testsupport::ReadBytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                                    + QStringLiteral("/applications/norvanta.desktop"));
    EXPECT_TRUE(entry.contains("\nIcon=norvanta\n")) << entry.constData();
    // The program path stands in quotes so that a folder name with a space stays one argument; %f
    // is the desktop entry placeholder for a single file.
    EXPECT_TRUE(entry.contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" --print %f\n"));

    frame->close();
    app.ExitInstance();
    // The 901 stored at the beginning is gone from the store too: after the exit it holds the
    // value from memory.
    EXPECT_EQ(Store().value(QStringLiteral("Layout/leftSizingBarWidth")).toInt(), GetEditorSettings().m_leftSizingBarWidth);
    EXPECT_FALSE(QFile::exists(workspace::WorkspacePath())) << "load_recent_docs is off";
}

// A language without a file costs one message box and the texts, not the start: the result is
// still Running and a new drawing opens.
TEST_F(StartUpTest, MissingLanguageFileIsReportedAndTheProgramRunsUntranslated)
{
    Store().setValue(QStringLiteral("Others/Lang"), QStringLiteral("klingon"));
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});

    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running);

    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown().front().text, QStringLiteral("unable to init translator"));
    // An untranslated text shows as its key, so the first menu reads ids_menu_file where the
    // English run has &File.
    EXPECT_EQ(app.GetDrawFrame()->menuBar()->actions().first()->text(), QStringLiteral("ids_menu_file"));
    EXPECT_EQ(app.GetDocuments().size(), 1u);
}

TEST_F(StartUpTest, ACrashReportOfTheLastRunIsOfferedForMailOnce)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(CDrawApp::CrashReportPath()).path()));
    // Both answers are tried: Yes must open one mail, No none. In either case the report is moved
    // aside to the .previous name.
    const struct {
        MessageResult answer;
        size_t mails;
    } cases[] = {{MessageResult::Yes, 1}, {MessageResult::No, 0}};
    for (const auto& c : cases) {
        // Written anew for each round, since the round before moved it away. In the second round
        // the .previous file already exists, so the move has to cope with a target that is there.
        testsupport::WriteBytes(CDrawApp::CrashReportPath(), "Norvanta crash report\nsignal: 11 (SIGSEGV)\n");
        testsupport::ScopedMessageBoxAnswers answers({c.answer});
        // Stands in for opening the address, so no mail program starts, and records the request
        // for the checks below.
        testsupport::ScopedSeamAnswer mail(seam::openUrl, [](const QUrl&) { return true; });
        {
            // The inner block ends the application before the checks, and before the next one is
            // built on the same QApplication.
            CDrawApp app(*qApp);
            ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running);
            app.ExitInstance();
        }
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, Translated("ids_crash_report_found"));
        ASSERT_EQ(mail.Calls().size(), c.mails);
        if (c.mails) {
            // The mail is a URL with its text in the query; full decoding turns the percent codes
            // back, so subject and body compare as plain text.
            const QUrlQuery query(mail.Request(0));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Norvanta Crash Report"));
            EXPECT_TRUE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QStringLiteral("SIGSEGV")));
        }
        EXPECT_FALSE(QFile::exists(CDrawApp::CrashReportPath()));
        EXPECT_TRUE(QFile::exists(CDrawApp::CrashReportPath() + QStringLiteral(".previous")));
    }
    // No report is written this time, so only the .previous file is left, and that must not bring
    // the question back.
    testsupport::ScopedMessageBoxAnswers noMessages;
    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running) << "a report is offered only once";
    app.ExitInstance();
}

TEST_F(StartUpTest, CommandLineDrawingOpensAndAMissingOneIsReportedWithANewDrawingInstead)
{
    {
        // The block ends the first application before the second one starts with the missing path.
        const QString drawing = Drawing(QStringLiteral("wired.sxe"));
        testsupport::ScopedMessageBoxAnswers noMessages;
        CDrawApp app(*qApp);
        ASSERT_EQ(app.InitInstance({drawing}), CDrawApp::StartResult::Running);
        ASSERT_EQ(app.GetDocuments().size(), 1u) << "no new drawing beside the opened one";
        EXPECT_EQ(app.GetDocuments().front()->GetPathName(), drawing);
        // An opened drawing goes to the head of the recent files.
        EXPECT_EQ(app.GetRecentFiles().GetPaths().value(0), drawing);
        QApplication::processEvents();
        EXPECT_EQ(app.GetDrawFrame()->windowTitle(), QStringLiteral("Norvanta - [") + drawing + "]");
    }
    const QString missing = m_dir.filePath(QStringLiteral("gone.sxe"));
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({missing}), CDrawApp::StartResult::Running);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_TRUE(answers.Shown().front().text.contains(missing));
    ASSERT_EQ(app.GetDocuments().size(), 1u);
    // An empty path marks the document as the new drawing, not as one that bears the name of the
    // missing file.
    EXPECT_TRUE(app.GetDocuments().front()->GetPathName().isEmpty());
}

TEST_F(StartUpTest, WorkspaceIsRestoredAtStartAndWrittenWhenTheCloseGoesAhead)
{
    // The switch for the workspace; without it start-up opens a new drawing and the close writes
    // no workspace, as the first test shows.
    Store().setValue(QStringLiteral("Others/load_recent_docs"), 1);
    const QString a = Drawing(QStringLiteral("a.sxe"));
    const QString b = Drawing(QStringLiteral("b.sxe"));
    // Three paths with the missing one in the middle: a and b open, and b, the last, becomes the
    // active drawing.
    ASSERT_TRUE(workspace::WriteWorkspace({a, m_dir.filePath(QStringLiteral("vanished.sxe")), b}));
    // The single Cancel is meant for the question at the close. A box during start-up would use it
    // up.
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Cancel});

    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running);
    ASSERT_EQ(app.GetDocuments().size(), 2u) << "a missing drawing is skipped, and no new drawing is made";
    EXPECT_EQ(app.GetActiveDocument()->GetPathName(), b);

    // A cancelled close writes nothing; the workspace keeps what it had.
    QFile::remove(workspace::WorkspacePath());
    // The modified flag is what makes the close ask; the scripted Cancel then keeps the window
    // open.
    app.GetActiveDocument()->SetModifiedFlag(true);
    app.GetDrawFrame()->close();
    EXPECT_TRUE(app.GetDrawFrame()->isVisible());
    EXPECT_FALSE(QFile::exists(workspace::WorkspacePath()));

    // Without changes there is nothing to ask, so this close goes through although no answer is
    // left.
    app.GetActiveDocument()->SetModifiedFlag(false);
    app.GetDrawFrame()->close();
    EXPECT_FALSE(app.GetDrawFrame()->isVisible());
    // The list comes from the open documents, so the path that vanished is no longer in it.
    EXPECT_EQ(workspace::ReadWorkspace(), QStringList({a, b}));
}

// Opening a recent entry whose file went away, or a dropped folder, once failed without a word; then a
// folder was said to be missing.
TEST_F(StartUpTest, OpeningWhatIsNoFileIsReported)
{
    // Lives outside the block below, so that start-up runs with its own empty answer list and each
    // row later counts only its own box.
    CDrawApp app(*qApp);
    {
        testsupport::ScopedMessageBoxAnswers noMessages;
        ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running);
    }
    const size_t before = app.GetDocuments().size();
    const struct {
        QString path;
        const char* key;
    } rows[] = {
        {m_dir.filePath(QStringLiteral("gone.sxe")), "ids_opening_missing"},
        {m_dir.path(), "ids_opening_folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        // A failed opening gives null and, as the count after the loop shows, leaves no document
        // behind.
        EXPECT_EQ(app.OpenDocumentFile(row.path), nullptr);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, KTranslator::FillFormat(Translated(row.key), row.path));
    }
    EXPECT_EQ(app.GetDocuments().size(), before);
}

// A second start whose drawings were all missing said that Norvanta starts with a new drawing, though
// the running instance went on as it was.
TEST_F(StartUpTest, ASecondStartReportsMissingDrawingsWithoutPromisingANewOne)
{
    // Plays the program that is already running, so the application below finds itself second and
    // returns Forwarded.
    SingleInstance running;
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    const QString missing = m_dir.filePath(QStringLiteral("gone.sxe"));
    // One answer for each of the two arguments; the boxes come in the order of the command line.
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok, MessageResult::Ok});
    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({missing, m_dir.path()}), CDrawApp::StartResult::Forwarded);
    ASSERT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(answers.Shown()[0].text, KTranslator::FillFormat(Translated("ids_opening_missing"), missing));
    EXPECT_EQ(answers.Shown()[1].text, KTranslator::FillFormat(Translated("ids_opening_folder"), m_dir.path()));
}

// A print request said only that the drawing could not be printed, and the log called it printed; it
// prints now, on the application's printer without the print dialog, and says when it could not.
TEST_F(StartUpTest, APrintRequestPrintsTheDrawingOrSaysWhyItDidNot)
{
    // The rows cover a drawing that prints, an output file in a folder that does not exist, and a
    // drawing that does not exist. A null key means that printing succeeds and no box is due.
    const QString drawing = Drawing(QStringLiteral("print.sxe"));
    const QString missing = m_dir.filePath(QStringLiteral("gone.sxe"));
    const QString pdf = m_dir.filePath(QStringLiteral("print.pdf"));
    const struct {
        QString path;
        QString output;
        const char* key;
    } rows[] = {
        {drawing, pdf, nullptr},
        {drawing, m_dir.filePath(QStringLiteral("no-such-folder/print.pdf")), "ids_cmdline_print_failed"},
        {missing, pdf, "ids_opening_missing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output.toStdString() + " " + row.path.toStdString());
        // Without this the last row would find the PDF of the first row and seem to have printed.
        QFile::remove(pdf);
        testsupport::ScopedLogCapture log(KLogger::kInformation);
        testsupport::ScopedMessageBoxAnswers answers(
            row.key ? std::vector<MessageResult>{MessageResult::Ok} : std::vector<MessageResult>{});
        CDrawApp app(*qApp);
        // The output has to be set before InitInstance, because the print request is carried out
        // inside it; PDF output needs no real printer.
        QPrinter* printer = app.GetPrinterSettings().GetPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(row.output);
        // Finished and not Running: a print request ends after start-up, whether or not the
        // drawing was printed.
        ASSERT_EQ(app.InitInstance({QStringLiteral("--print"), row.path}), CDrawApp::StartResult::Finished);
        const bool printed = row.key == nullptr;
        if (!printed) {
            ASSERT_EQ(answers.Shown().size(), 1u);
            EXPECT_EQ(answers.Shown()[0].text, KTranslator::FillFormat(Translated(row.key), row.path));
        }
        // QFileInfo gives size 0 for a file that does not exist, so this one check covers a
        // missing and an empty PDF.
        EXPECT_EQ(QFileInfo(pdf).size() > 0, printed);
        EXPECT_EQ(log.Count(QStringLiteral("start-up: 17 command line not printed")), printed ? 0 : 1);
        EXPECT_EQ(log.Count(QStringLiteral("start-up: 17 command line printed")), printed ? 1 : 0);
        // The printed drawing does not stay open, and no new drawing is made for a print request.
        EXPECT_TRUE(app.GetDocuments().empty());
    }
}

// Opening a drawing left the status bar as it was: it says which drawing is being read.
TEST_F(StartUpTest, TheStatusBarSaysWhichDrawingIsOpening)
{
    const QString drawing = Drawing(QStringLiteral("status.sxe"));
    testsupport::ScopedMessageBoxAnswers noMessages;
    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running);
    CMainFrame& frame = *app.GetDrawFrame();
    // Shows that the text checked below comes from opening the drawing and was not there before.
    EXPECT_TRUE(frame.GetPaneText(editorcmd::kPaneMessage).isEmpty()) << "a new drawing is not read from a file";
    ASSERT_TRUE(app.OpenDocumentFile(drawing));
    EXPECT_EQ(frame.GetPaneText(editorcmd::kPaneMessage),
              QStringLiteral("Opening the drawing ") + QDir::toNativeSeparators(drawing));
}

TEST_F(StartUpTest, OpeningAnOpenPathActivatesItAndTwoWindowsNumberTheirCaptions)
{
    const QString a = Drawing(QStringLiteral("a.sxe"));
    const QString b = Drawing(QStringLiteral("b.sxe"));
    testsupport::ScopedMessageBoxAnswers noMessages;
    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({a}), CDrawApp::StartResult::Running);
    CMainFrame& frame = *app.GetDrawFrame();
    // Kept to compare by identity: later openings of the same path must give this very document,
    // not a second one.
    Document* first = app.GetActiveDocument();
    ASSERT_TRUE(app.OpenDocumentFile(b));
    EXPECT_EQ(app.GetActiveDocument()->GetPathName(), b);

    // The Window menu lists the drawings, and Ctrl+F6 goes to the next, maximised as the last one was.
    QMenu* windowMenu = nullptr;
    for (QAction* action : frame.menuBar()->actions()) {
        if (action->menu() && action->text() == QStringLiteral("&Window"))
            windowMenu = action->menu();
    }
    ASSERT_TRUE(windowMenu);
    // The entries for the open drawings are read after the update, which brings the menu in line
    // with the current windows.
    frame.GetCommandActions().UpdateMenu(windowMenu);
    // The drawings stand at the end of the menu, so with two of them open the last two actions are
    // a and b.
    const QList<QAction*> entries = windowMenu->actions().mid(windowMenu->actions().size() - 2);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 ") + a);
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 ") + b);
    EXPECT_TRUE(entries[1]->isChecked());
    {
        // Qt delivers shortcuts only in the active window, which a test run does not get by
        // itself.
        const testsupport::ScopedActiveWindow active(&frame);
        // The active drawing is b, the last of two, so going to the next one wraps round to a.
        QTest::keyClick(frame.GetActiveView()->viewport(), Qt::Key_F6, Qt::ControlModifier);
    }
    EXPECT_EQ(app.GetActiveDocument(), first);
    EXPECT_TRUE(frame.GetActiveChild()->isMaximized());

    // Another spelling of a's path: the comparison has to resolve the detour through sub, or a
    // would open twice.
    EXPECT_EQ(app.OpenDocumentFile(m_dir.filePath(QStringLiteral("sub/../a.sxe"))), first);
    EXPECT_EQ(app.GetActiveDocument(), first);
    EXPECT_EQ(app.GetDocuments().size(), 2u);

    // Opens a second window on the active drawing a. Its windows become a:1 and a:2, while b with
    // one window keeps its plain path.
    ASSERT_TRUE(frame.SendCommand(cmd::kWindowNew));
    EXPECT_EQ(Captions(frame), QStringList({a + ":1", b, a + ":2"}));
    EXPECT_TRUE(frame.GetActiveChild()->isMaximized());

    // Back to one window for a, so its number has to vanish again.
    frame.GetActiveChild()->close();
    QApplication::processEvents();
    EXPECT_EQ(Captions(frame), QStringList({a, b}));

    // The walk over all documents, last opened first, skips one closed on the way.
    std::vector<Document*> walked;
    // The walk begins with b, the later one, and a is closed during that step. Moving on must then
    // find the end, so one document is visited instead of two.
    for (KAllDocuments all; Document* document = all.GetCurrent(); ++all) {
        walked.push_back(document);
        if (document->GetPathName() == b)
            app.CloseDocument(*first);
    }
    EXPECT_EQ(walked.size(), 1u);
    EXPECT_EQ(app.GetDocuments().size(), 1u);
}

TEST_F(StartUpTest, CommandLineUpdaterAndGalleryAddresses)
{
    // -p takes the argument after it, here b.sxe. The unknown --weird is dropped, and the last -p,
    // with nothing after it, leaves b.sxe in place.
    const CDrawApp::CommandLine line =
        CDrawApp::ParseCommandLine({"a.sxe", "--weird", "-p", "b.sxe", "c.sxe", "-p"});
    EXPECT_EQ(line.open, QStringList({"a.sxe", "c.sxe"}));
    EXPECT_EQ(line.print, QStringLiteral("b.sxe"));

    // The flag adds the -mode silent pair; without it only the language is passed.
    EXPECT_EQ(CDrawApp::UpdaterArguments(QStringLiteral("english"), true),
              QStringList({"-language", "english", "-mode", "silent"}));
    EXPECT_EQ(CDrawApp::UpdaterArguments(QStringLiteral("english"), false), QStringList({"-language", "english"}));

    // An accepted address needs the scheme http or https, in either case of letters, and a host.
    // The scheme alone fails for want of a host, and a bare host name for want of a scheme.
    const struct {
        const char* url;
        bool accepted;
    } urls[] = {{"https://example.org/gallery", true}, {"http://example.org", true}, {"HTTPS://example.org", true},
                {"", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"ftp://example.org", false},
                {"https://", false}, {"example.org", false}};
    for (const auto& row : urls) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(IsGalleryUrl(QString::fromLatin1(row.url)), row.accepted);
    }
}

} // namespace
