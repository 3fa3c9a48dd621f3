/*
 * Tests the dialog that lists a report's lines and can export them to a file or insert them into
 * the drawing. Each test starts with one document and one view that is already laid out, because
 * inserting depends on the view's size and scroll position. The file dialog and the message box
 * are replaced by prepared answers, and the written file is compared byte by byte. The last test
 * starts from the menu commands, so the lines come from the document and not from the test.
 */
#include "editor/dialogs/KDlgRozpiska.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/KFreeText.h"
#include "editor/document/drawrect.h"
#include "editor/view/drawvw.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/FileDialog.h"
#include "tests/editor/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// A drawing shown in one sheet view, as the program opens it.
class ReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.m_sizeDoc = Size(2970, 2100);
        m_doc.AddView(&m_view);
        m_view.resize(600, 400);
        // Later tests measure the viewport, so a view that never appeared has to stop the test
        // here.
        ASSERT_TRUE(testsupport::ShowExposed(m_view));
        m_view.OnInitialUpdate();
        // Lets pending layout and resize events arrive before anything is measured.
        QApplication::processEvents();
    }
    // The document, the lines, the window title and no parent, in that order.
    ReportDialogRequest Request(QStringList lines) { return {&m_doc, std::move(lines), QStringLiteral("Bill"), nullptr}; }

    // Declared before the view, so that it is destroyed after it: the view never outlives the
    // document it was added to.
    CDrawDoc m_doc;
    CDrawView m_view;
};

} // namespace

TEST_F(ReportDialogTest, ShowsTheLinesOrSaysThereAreNone)
{
    struct Row {
        const char* name;
        QStringList lines;
        QString shown;
    };
    // The box puts a line end before the first line and after each one, so a and b become
    // "\na\nb\n". Without lines it shows the message alone, with no line ends around it.
    const Row rows[] = {
        {"none", {}, QStringLiteral("ids_bill_no_symbols")},
        {"two", {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("\na\nb\n")},
        {"an empty line kept", {QStringLiteral("a"), QString(), QStringLiteral("R1\t10k")},
         QStringLiteral("\na\n\nR1\t10k\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KDlgRozpiska dialog(Request(row.lines));
        EXPECT_EQ(dialog.Box()->toPlainText(), row.shown);
        EXPECT_EQ(dialog.Box()->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(dialog.windowTitle(), "Bill");
    }
}

TEST_F(ReportDialogTest, ExportWritesTheLinesWithCrLfAndOneLineEndMore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bill.txt"));
    KDlgRozpiska dialog(Request({QStringLiteral("l\t1"), QStringLiteral("l2"), QStringLiteral("l3")}));
    // What the user typed into the box is not what is written.
    dialog.Box()->setPlainText(QStringLiteral("typed"));
    // Answers the file dialog with the path inside the temporary directory and keeps the request
    // for the checks below.
    testsupport::ScopedSeamAnswer file(seam::fileDialog, [&path](const FileDialogRequest&) { return path; });
    dialog.ExportButton()->click();
    ASSERT_EQ(file.Calls().size(), 1u);
    EXPECT_EQ(file.Request(0).mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(file.Request(0).defaultSuffix, "txt");
    // Each line ends with CR LF, and a single LF follows the last one. Unlike the box, the file
    // has no line end at the start.
    EXPECT_EQ(testsupport::ReadBytes(path), QByteArray("l\t1\r\nl2\r\nl3\r\n\n"));
    // Rejected is also the result of a dialog that has not finished, so this shows that exporting
    // did not accept it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays open";

    // An empty path is how the file dialog reports a cancel.
    testsupport::ScopedSeamAnswer cancelled(seam::fileDialog, [](const FileDialogRequest&) { return QString(); });
    dialog.ExportButton()->click();
    EXPECT_EQ(testsupport::ReadBytes(path), QByteArray("l\t1\r\nl2\r\nl3\r\n\n")) << "cancel writes nothing";
}

// A report that could not be written used to go unnoticed.
TEST_F(ReportDialogTest, AnExportThatCannotBeWrittenIsReported)
{
    KDlgRozpiska dialog(Request({QStringLiteral("a")}));
    // /proc takes no new files, even from root.
    testsupport::ScopedSeamAnswer file(seam::fileDialog,
                                       [](const FileDialogRequest&) { return QStringLiteral("/proc/norvanta-no/bill.txt"); });
    // The answer has to be ready before the click, as the message box comes up while the click is
    // being handled.
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
    testsupport::ScopedLogCapture log;
    dialog.ExportButton()->click();
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "ids_bill_export_failed");
}

TEST_F(ReportDialogTest, InsertAddsOneTextAtTheSnappedCentreOfTheViewThatOneUndoRemoves)
{
    struct Row {
        const char* name;
        QStringList lines;
        QString text;
    };
    // The inserted text has no line end at the start, and an empty report gives an empty text, not
    // the message that the box would show.
    const Row rows[] = {
        {"two lines", {QStringLiteral("R1\t10k"), QStringLiteral("R2\t1k")}, QStringLiteral("R1\t10k\nR2\t1k\n")},
        {"no lines: an empty text", {}, QString()},
    };
    // Scrolled in both directions, so a position worked out without the scroll offset would miss
    // the expected centre.
    m_view.horizontalScrollBar()->setValue(137);
    m_view.verticalScrollBar()->setValue(91);
    QApplication::processEvents();
    const QRect client = m_view.viewport()->rect();
    // Taken after the scrolling, since the same client point means another place on the sheet
    // before it.
    const Point centre = m_view.ClientToDoc(Point(client.width() / 2, client.height() / 2), true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts a step boundary for each row, so the single Undo below removes this row's text
        // and nothing from earlier.
        m_doc.SetChanged(QStringLiteral("before"));
        const QString before = DocumentText(m_doc);
        const size_t objects = m_doc.GetObjects().size();
        ScopedDialogAction<KDlgRozpiska> action([](KDlgRozpiska& dialog) { dialog.InsertButton()->click(); });
        RunReportDialog(Request(row.lines));
        EXPECT_EQ(action.Count(), 1u);
        // Stops the test if nothing was added, because the new text is then looked for at the end
        // of the list.
        ASSERT_EQ(m_doc.GetObjects().size(), objects + 1);
        auto* text = dynamic_cast<KFreeText*>(m_doc.GetObjects().back());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), row.text);
        EXPECT_EQ(text->GetTextKind(), kTextKindText);
        EXPECT_EQ(text->GetAnchor(), centre);
        m_doc.Undo();
        EXPECT_EQ(DocumentText(m_doc), before);
    }
}

TEST_F(ReportDialogTest, InsertGoesToTheActiveViewOrTheFirst)
{
    CDrawView second;
    m_doc.AddView(&second);
    {
        // The dialog is built anew after each change of the active view, and its scope ends before
        // the next change.
        const KDlgRozpiska dialog(Request({}));
        EXPECT_EQ(dialog.InsertView(), &m_view) << "none active: the first";
    }
    second.ActivateView(true);
    ASSERT_TRUE(second.IsActive());
    {
        const KDlgRozpiska dialog(Request({}));
        EXPECT_EQ(dialog.InsertView(), &second);
    }
    // The second view is local to this test and has to leave the document before it is destroyed.
    second.ActivateView(false);
    m_doc.RemoveView(&second);
    m_doc.RemoveView(&m_view);
    // Has a line to insert, so the disabled button is due to the missing view alone.
    const KDlgRozpiska dialog(Request({QStringLiteral("a")}));
    EXPECT_EQ(dialog.InsertView(), nullptr);
    EXPECT_FALSE(dialog.InsertButton()->isEnabled()) << "no view to insert into";
    // Puts the view back, so the fixture is taken down in the state that SetUp left.
    m_doc.AddView(&m_view);
}

TEST_F(ReportDialogTest, TheBillAndNetlistCommandsOpenTheDialogOnTheDocumentsLines)
{
    const struct {
        int command;
        const char* caption;
    } reports[] = {{editorcmd::kFileBill, "ids_rozpis"}, {editorcmd::kFileNetlist, "ids_netlist"}};
    // With an empty document both commands must be disabled.
    for (const auto& report : reports) {
        CommandUpdate empty(report.command);
        m_view.OnUpdateCommand(empty);
        EXPECT_EQ(empty.GetEnabled(), false) << "nothing to list";
    }
    // A plain rectangle is enough to enable both commands, although it is no symbol.
    m_doc.AddRect(Point(100, 100), CDrawDoc::kUpperLayer, kShapeRectangle);
    const KEditorDialogs dialogs([] { return nullptr; });
    for (const auto& report : reports) {
        SCOPED_TRACE(report.caption);
        CommandUpdate some(report.command);
        m_view.OnUpdateCommand(some);
        EXPECT_EQ(some.GetEnabled(), true);

        // Title and text are copied while the dialog is open inside OnCommand.
        QStringList shown;
        ScopedDialogAction<KDlgRozpiska> action([&shown](KDlgRozpiska& dialog) {
            shown << dialog.windowTitle() << dialog.Box()->toPlainText();
            dialog.accept();
        });
        ASSERT_TRUE(m_view.OnCommand(report.command));
        EXPECT_EQ(action.Count(), 1u);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], QString::fromLatin1(report.caption));
        // The report repeats its caption as the first line, so after the box's leading line end
        // the bill starts with "\nids_rozpis\n".
        EXPECT_TRUE(shown[1].startsWith(QStringLiteral("\n") + report.caption + "\n")) << shown[1].toStdString();
    }
}
