/*
 * Tests the dialog for a symbol's two labels and for saving its part description to a library. A
 * request goes in, and RunSymbolDialog writes the texts and offsets back only when all of them are
 * accepted. Saving is a separate path: the button asks for a file, completes its name with the
 * part's extension, lets the part write itself and then reports in the status bar, or in a message
 * box when the writing fails. A recording part stands in for a real one, except in the last test,
 * which needs a real failure.
 */
#include "common/ISupportedType.h"
#include "common/KPartDescription.h"
#include "editor/dialogs/KDlgElem.h"
#include "editor/document/EditorSettings.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/StatusTextSeam.h"
#include "tests/editor/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A description that keeps where it was asked to save itself.
class RecordingPart final : public ISupportedType {
public:
    // The extension decides whether the dialog offers to save this part, and succeeds is what
    // SaveToFile will answer.
    explicit RecordingPart(QString extension, bool succeeds = true)
        : m_extension(std::move(extension)), m_succeeds(succeeds)
    {
    }
    QString GetFileExtension() const override { return m_extension; }
    // Only notes the path and touches no file, so tests can name places such as /tmp/x without
    // leaving anything there.
    bool SaveToFile(const QString& path) override
    {
        m_saved << path;
        return m_succeeds;
    }
    QStringList m_saved;

private:
    QString m_extension;
    bool m_succeeds;
};

// Different offsets and texts for the two labels, so a mix-up between them shows. The backslash in
// the name separates a group from the symbol and turns into a slash in the path offered for
// saving.
SymbolDialogRequest Request()
{
    SymbolDialogRequest request;
    request.typeText = QStringLiteral("R1");
    request.valueText = QStringLiteral("10k");
    request.typeOffset = Point(50, -20);
    request.valueOffset = Point(50, 20);
    request.name = QStringLiteral("Passive\\resistor");
    return request;
}

} // namespace

TEST(SymbolDialogTest, TypingIntoAHiddenLabelShowsItButSettingItsTextDoesNot)
{
    SymbolDialogRequest request = Request();
    request.typeVisible = false;
    request.valueVisible = false;
    KDlgElem dialog(request);
    EXPECT_FALSE(dialog.TypeVisible()->isChecked());
    // In Qt setText emits textChanged but not textEdited, while a typed key emits both. That is
    // the difference between the program filling the field and the user changing it.
    dialog.ValueText()->setText(QStringLiteral("changed by the program"));
    EXPECT_FALSE(dialog.ValueVisible()->isChecked());
    QTest::keyClick(dialog.TypeText(), Qt::Key_X);
    EXPECT_TRUE(dialog.TypeVisible()->isChecked());
    // The typed key belongs to the other label, so this one stays hidden.
    EXPECT_FALSE(dialog.ValueVisible()->isChecked());
}

TEST(SymbolDialogTest, OkTakesTextsUpToTwentyCharactersAndOffsetsUpToSixThousand)
{
    struct Row {
        const char* name;
        // A pointer to the dialog's accessor, so each row can name the field it fills; the
        // comparisons below use it again to find the value to check.
        QLineEdit* (KDlgElem::*field)() const;
        QString text;
        bool taken;
    };
    const QString twenty(20, u'a');
    // The limits themselves are accepted: 20 characters and 6000 in either direction pass, while
    // 21, 6001 and -6001 do not.
    const Row rows[] = {
        {"type text of 20", &KDlgElem::TypeText, twenty, true},
        {"type text of 21", &KDlgElem::TypeText, twenty + u'b', false},
        {"value text of 21", &KDlgElem::ValueText, twenty + u'b', false},
        {"type x 6000", &KDlgElem::TypeX, QStringLiteral("6000"), true},
        {"type y -6000", &KDlgElem::TypeY, QStringLiteral("-6000"), true},
        {"value x 6001", &KDlgElem::ValueX, QStringLiteral("6001"), false},
        {"value y -6001", &KDlgElem::ValueY, QStringLiteral("-6001"), false},
        {"not a number", &KDlgElem::TypeX, QStringLiteral("12a"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SymbolDialogRequest request = Request();
        // Prepares one answer for a refused row and none for an accepted one. The parentheses are
        // needed: they give a count and a value, where braces would list elements.
        testsupport::ScopedMessageBoxAnswers answers(std::vector<MessageResult>(row.taken ? 0 : 1, MessageResult::Ok));
        // setText goes past any validator on the field, so even 12a reaches the check made on OK.
        ScopedDialogAction<KDlgElem> action([&row](KDlgElem& dialog) {
            (dialog.*row.field)()->setText(row.text);
            dialog.accept();
        });
        EXPECT_EQ(RunSymbolDialog(request, nullptr), row.taken);
        EXPECT_EQ(answers.Shown().size(), row.taken ? 0u : 1u);
        if (!row.taken) {
            // Looks at the type text even when another field was refused, because one bad field
            // must keep all the others from being stored.
            EXPECT_EQ(request.typeText, "R1") << "nothing taken";
            continue;
        }
        // A fresh copy supplies the coordinate that was not edited: x 6000 must give (6000, -20)
        // and y -6000 must give (50, -6000).
        const SymbolDialogRequest expected = Request();
        if (row.field == &KDlgElem::TypeText)
            EXPECT_EQ(request.typeText, row.text);
        else if (row.field == &KDlgElem::TypeX)
            EXPECT_EQ(request.typeOffset, Point(6000, expected.typeOffset.y));
        else
            EXPECT_EQ(request.typeOffset, Point(expected.typeOffset.x, -6000));
    }
}

TEST(SymbolDialogTest, SavePathsAndFilters)
{
    struct Row {
        QString chosen;
        QString extension;
        QString saved;
    };
    // The extension is added unless the path already ends in exactly that one. The comparison
    // minds case, so x.NPD becomes x.NPD.npd, and a foreign ending such as .v2 is kept and not
    // replaced.
    const Row rows[] = {
        {QStringLiteral("/lib/x"), QStringLiteral("npd"), QStringLiteral("/lib/x.npd")},
        {QStringLiteral("/lib/x.npd"), QStringLiteral("npd"), QStringLiteral("/lib/x.npd")},
        {QStringLiteral("/lib/x.NPD"), QStringLiteral("npd"), QStringLiteral("/lib/x.NPD.npd")},
        {QStringLiteral("/lib/x.v2"), QStringLiteral("nicd"), QStringLiteral("/lib/x.v2.nicd")},
        {QStringLiteral("/lib/x.nicd"), QStringLiteral("nicd"), QStringLiteral("/lib/x.nicd")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chosen.toStdString());
        EXPECT_EQ(KDlgElem::SavePath(row.chosen, row.extension), row.saved);
    }
    EXPECT_EQ(KDlgElem::SaveFilter(QStringLiteral("npd")), "NPD (*.npd)");
    EXPECT_EQ(KDlgElem::SaveFilter(QStringLiteral("nicd")), "NICD (*.nicd)");
    // An empty filter marks a kind that cannot be saved; a later test shows that the button then
    // does nothing.
    EXPECT_EQ(KDlgElem::SaveFilter(QStringLiteral("kpd")), "");
}

TEST(SymbolDialogTest, SaveWritesTheDescriptionWhereTheUserChoseAndSaysSo)
{
    // The settings are shared by the whole program, so the old library is kept here and put back
    // in the last line for the tests that follow.
    const QString library = std::exchange(GetEditorSettings().m_npdLibrary, QStringLiteral("/library"));
    SymbolDialogRequest request = Request();
    RecordingPart part(QStringLiteral("npd"));
    request.part = &part;
    KDlgElem dialog(request);
    // isHidden tells whether the button itself was hidden. isVisible would be false here in any
    // case, since the dialog is never shown.
    ASSERT_FALSE(dialog.SaveButton()->isHidden());

    // The chosen name has no extension, so the .npd expected below must be added by the dialog.
    testsupport::ScopedSeamAnswer file(seam::fileDialog, [](const FileDialogRequest&) { return QStringLiteral("/tmp/x"); });
    testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    dialog.SaveButton()->click();
    ASSERT_EQ(file.Calls().size(), 1u);
    const FileDialogRequest& asked = file.Request(0);
    EXPECT_EQ(asked.mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(asked.filter, "NPD (*.npd)");
    // The library's directory followed by the symbol's name, with the backslash of
    // Passive\resistor turned into a slash.
    EXPECT_EQ(asked.startPath, "/library/Passive/resistor");
    EXPECT_EQ(part.m_saved, QStringList{QStringLiteral("/tmp/x.npd")});
    ASSERT_EQ(status.Calls().size(), 1u);
    // Each recorded call holds the arguments of the seam, and the first is the text.
    EXPECT_EQ(std::get<0>(status.Calls()[0]), "ids_saving");
    EXPECT_TRUE(dialog.result() == QDialog::Rejected) << "the dialog stays open";
    GetEditorSettings().m_npdLibrary = library;
}

TEST(SymbolDialogTest, SaveIsOnlyForTheLibrarysKinds)
{
    SymbolDialogRequest request = Request();
    {
        SCOPED_TRACE("no interface: no button");
        // The request has no part yet, which is the case being checked.
        const KDlgElem dialog(request);
        EXPECT_TRUE(dialog.SaveButton()->isHidden());
    }
    {
        SCOPED_TRACE("another kind: nothing asked, nothing written");
        RecordingPart part(QStringLiteral("kpd"));
        // The request only points to the part, which ends with this block, so the next block must
        // set its own before it builds a dialog.
        request.part = &part;
        KDlgElem dialog(request);
        // Would give a usable path if asked, so an empty record shows that the click stopped
        // before the file dialog.
        testsupport::ScopedSeamAnswer file(seam::fileDialog, [](const FileDialogRequest&) { return QStringLiteral("/tmp/x"); });
        dialog.SaveButton()->click();
        EXPECT_TRUE(file.Calls().empty());
        EXPECT_TRUE(part.m_saved.isEmpty());
    }
    {
        SCOPED_TRACE("the file dialog cancelled");
        RecordingPart part(QStringLiteral("npd"));
        request.part = &part;
        KDlgElem dialog(request);
        // An empty path means cancelled, and the part must not be asked to save.
        testsupport::ScopedSeamAnswer file(seam::fileDialog, [](const FileDialogRequest&) { return QString(); });
        dialog.SaveButton()->click();
        EXPECT_TRUE(part.m_saved.isEmpty());
    }
}

// A failed save used to go unnoticed while the status bar said it was saved.
TEST(SymbolDialogTest, AFailedSaveIsReportedAndNotCalledSaved)
{
    // A real description from the test data, because the recording part writes nothing and the
    // failure here has to come from the file system.
    const std::unique_ptr<KPartDescription> part =
        KPartDescription::FromPath(testsupport::FixturePath(QStringLiteral("parts/relay.npd")));
    ASSERT_NE(part, nullptr);
    SymbolDialogRequest request = Request();
    // The dialog gets a plain pointer, so part has to stay alive until the dialog is gone.
    request.part = part.get();
    KDlgElem dialog(request);
    // /proc takes no new files, even from root.
    testsupport::ScopedSeamAnswer file(seam::fileDialog,
                                       [](const FileDialogRequest&) { return QStringLiteral("/proc/norvanta-no/x"); });
    testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
    testsupport::ScopedLogCapture log;
    dialog.SaveButton()->click();
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "ids_symbol_saving_failed");
    // The successful save above sends ids_saving once; here nothing may be sent, so the status
    // text has to wait for the result of the writing.
    EXPECT_TRUE(status.Calls().empty());
    // Checked with .npd, the name that the dialog would have completed.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/norvanta-no/x.npd")));
}
