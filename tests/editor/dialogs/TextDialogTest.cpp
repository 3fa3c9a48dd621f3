/*
 * Drives the text dialog in its one-line and its multi-line form. The table test calls
 * seam::textDialog with a request while a ScopedDialogAction waits for the CNewText, edits it and
 * closes it; the return value and the request's text then show what came back. The action has to
 * exist before the call, because the call returns after the dialog is closed. The second test
 * feeds key presses straight into a dialog that was never opened.
 */
#include "common/CNewText.h"
#include "editor/document/SymbolDialogSeam.h"
#include "tests/editor/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

// One pass through the dialog: the request going in, what is done to the widgets, how the dialog
// is closed and what the request must hold then.
struct Row {
    const char* name;
    bool label;
    QString before;
    std::function<void(CNewText&)> edit;
    bool ok;
    QString after;  // the request's text afterwards
};

} // namespace

TEST(TextDialogTest, TheDialogEditsALabelOnOneLineAndAFreeTextOnSeveral)
{
    // Stays alive over the whole loop; its lambda gives a null parent, which the check of
    // dialog.parent() below expects.
    const KEditorDialogs dialogs([] { return nullptr; });
    const Row rows[] = {
        {"label typed over", true, QStringLiteral("R1"),
         [](CNewText& dialog) {
             ASSERT_NE(dialog.LineEdit(), nullptr);
             EXPECT_EQ(dialog.TextEdit(), nullptr);
             EXPECT_EQ(dialog.LineEdit()->text(), QStringLiteral("R1"));
             EXPECT_EQ(dialog.LineEdit()->selectedText(), QStringLiteral("R1"));
             // insert() replaces the selection, so the preselected "R1" becomes "C12" and not
             // "R1C12".
             dialog.LineEdit()->insert(QStringLiteral("C12"));
         },
         true, QStringLiteral("C12")},
        {"free text kept with its line ends and tabs", false, QStringLiteral("first\n\tsecond"),
         [](CNewText& dialog) {
             ASSERT_NE(dialog.TextEdit(), nullptr);
             EXPECT_EQ(dialog.LineEdit(), nullptr);
             EXPECT_EQ(dialog.TextEdit()->toPlainText(), QStringLiteral("first\n\tsecond"));
             dialog.TextEdit()->moveCursor(QTextCursor::End);
             dialog.TextEdit()->insertPlainText(QStringLiteral("\nthird"));
         },
         true, QStringLiteral("first\n\tsecond\nthird")},
        {"free text emptied", false, QStringLiteral("note"),
         [](CNewText& dialog) { dialog.TextEdit()->clear(); }, true, QString()},
        {"cancelled", true, QStringLiteral("R1"),
         [](CNewText& dialog) { dialog.LineEdit()->setText(QStringLiteral("R2")); }, false, QStringLiteral("R1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScopedDialogAction<CNewText> action([&row](CNewText& dialog) {
            EXPECT_EQ(dialog.parent(), nullptr);
            row.edit(dialog);
            // A failed ASSERT inside row.edit leaves that lambda only, so the dialog is still
            // closed here.
            row.ok ? dialog.accept() : dialog.reject();
        });
        TextDialogRequest request;
        request.label = row.label;
        request.text = row.before;
        EXPECT_EQ(seam::textDialog(request), row.ok);
        EXPECT_EQ(action.Count(), 1u);
        // In the cancelled row "R2" was typed, yet the request must still hold "R1".
        EXPECT_EQ(request.text, row.after);
    }
}

TEST(TextDialogTest, EnterBreaksAFreeTextsLineAndCtrlEnterPressesOk)
{
    CNewText dialog(QStringLiteral("a"), false);
    QPlainTextEdit* edit = dialog.TextEdit();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_B);
    // Zero is also the result of a dialog not yet finished: the plain Return must not have
    // accepted it.
    EXPECT_EQ(dialog.result(), 0);
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetText(), QStringLiteral("a\nb"));
}
