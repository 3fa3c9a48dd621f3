/*
 * Follows a failed check from its report through the dialog and the mail to the value handed back
 * to the failing code. ScopedReportHandler puts ShowAssertReport in place, so a call of
 * AdvancedAssertFailedLine runs that whole path. Seams answer for the modal dialog and for opening
 * a link, so no test waits for a user or starts a mail program, and they record each call for
 * counting. The handler and the settings are shared by all tests, which is why the one is restored
 * and the other cleared.
 */
#include "common/AdvancedAssert.h"
#include "common/AssertReport.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/WindowSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// The program's handler in place of the tests' recorder while it lives.
class ScopedReportHandler {
public:
    // Holds the earlier handler and gives it back in the destructor. Copying is ruled out, because
    // each copy would restore a handler at its own end.
    ScopedReportHandler() : m_previous(SetAssertHandler(&ShowAssertReport)) {}
    ~ScopedReportHandler() { SetAssertHandler(std::move(m_previous)); }
    ScopedReportHandler(const ScopedReportHandler&) = delete;
    ScopedReportHandler& operator=(const ScopedReportHandler&) = delete;

private:
    AssertHandler m_previous;
};

// Compares the whole text with the ampersand of the shortcut included, and gives null when no
// button has it.
QPushButton* Button(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QString QueryValue(const QUrl& url, const QString& key)
{
    // Decodes the percent signs, so the tests can compare with plain text.
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

TEST(AssertReportTest, ReportTextNamesConditionProgramFileAndLineEachOnItsLine)
{
    EXPECT_EQ(AssertReportText(QStringLiteral("wParam == 0"), QStringLiteral("/opt/norvanta/bin/norvanta version 3.0"),
                               QStringLiteral("drawvw.cpp"), 123),
              QStringLiteral("Condition: ASSERT( wParam == 0 ); \r\nProgram:/opt/norvanta/bin/norvanta version 3.0 "
                             "\r\nFile: drawvw.cpp \r\nLine: 123"));
    EXPECT_EQ(AssertProgramName(), QCoreApplication::applicationFilePath() + QStringLiteral(" version 3.0"));
}

TEST(AssertReportTest, DialogShowsTheReportWithRetryDisabledAndEndsWithTheButtonsIds)
{
    const QString report = AssertReportText(QStringLiteral("pFont"), AssertProgramName(), QStringLiteral("CText.cpp"), 7);
    KAssertReportDlg dialog(report, true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Chyba v programu."));
    // The dialog shows bare line feeds where the report has pairs of carriage return and line
    // feed. The replacement works on a copy, since it changes the string in place.
    EXPECT_EQ(dialog.ReportText(), QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ASSERT_TRUE(Button(dialog, QStringLiteral("&Opakovat")));
    EXPECT_FALSE(Button(dialog, QStringLiteral("&Opakovat"))->isEnabled());
    EXPECT_TRUE(Button(dialog, QStringLiteral("&Odeslat"))->isEnabled());
    bool explained = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        explained = explained || label->text().startsWith(QStringLiteral("V programu Norvanta došlo k chybě."));
    EXPECT_TRUE(explained);
    // Takes the first button found to be Send, which holds only while the dialog creates that one
    // first.
    EXPECT_FALSE(KAssertReportDlg(report, false).findChildren<QPushButton*>().front()->isEnabled())
        << "Send follows its flag";

    // Retry is missing from the cases because it is disabled, and a click on it would not end the
    // dialog.
    const struct {
        QString button;
        int result;
    } cases[] = {{QStringLiteral("&Odeslat"), kAssertSend},
                 {QStringLiteral("&Ukončit"), kAssertQuit},
                 {QStringLiteral("&Pokračovat"), kAssertContinue}};
    for (const auto& c : cases) {
        // A fresh dialog for each case, since a click ends the one it lands on.
        KAssertReportDlg shown(report, true);
        shown.show();
        QTest::mouseClick(Button(shown, c.button), Qt::LeftButton);
        EXPECT_EQ(shown.result(), c.result) << c.button.toStdString();
    }
    KAssertReportDlg escaped(report, true);
    escaped.show();
    // Esc on a plain QDialog would give Rejected; this dialog has to give its own Continue
    // instead.
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), kAssertContinue) << "Esc counts as Continue";
}

TEST(AssertReportTest, ResultOfTheDialogDecidesWhatTheCheckGivesBack)
{
    testsupport::ClearSettings();
    ScopedReportHandler handler;
    // Only Retry gives 1 back to the failing check and only Send opens a mail link; every other
    // result, 77 included, gives 0 with no mail.
    const struct {
        int dialogResult;
        int expected;
        bool mailed;
    } cases[] = {
        {kAssertContinue, 0, false},
        {kAssertRetry, 1, false},
        {kAssertSend, 0, true},
        {QDialog::Rejected, 0, false}, // a result the dialog never gives counts as Continue
        {77, 0, false},
    };
    for (const auto& c : cases) {
        testsupport::ScopedLogCapture log;
        // Made anew in each round, so the counts of dialogs and mails below belong to one case
        // only.
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [&](QDialog&) { return c.dialogResult; });
        testsupport::ScopedSeamAnswer mail(seam::openUrl, [](const QUrl&) { return true; });
        EXPECT_EQ(AdvancedAssertFailedLine("wParam == 0", "drawvw.cpp", 123), c.expected) << c.dialogResult;
        EXPECT_EQ(dialog.Calls().size(), 1u);
        EXPECT_EQ(mail.Calls().size(), c.mailed ? 1u : 0u) << c.dialogResult;
        ASSERT_EQ(log.Entries().size(), 1u) << "every report is logged";
        EXPECT_EQ(log.Entries()[0].level, KLogger::kError);
    }
}

TEST(AssertReportTest, ASecondFailureWhileTheDialogIsOpenIsLoggedButShowsNoDialog)
{
    ScopedReportHandler handler;
    testsupport::ScopedLogCapture log;
    // This answer runs while the outer report is still waiting for its dialog, which is just when
    // the second failure has to come. It gets 0 at once and opens nothing.
    testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [](QDialog&) {
        // A window painted behind the open dialog fails a check.
        EXPECT_EQ(AdvancedAssertFailedLine("pView != NULL", "drawobj.cpp", 5), 0);
        return int(kAssertContinue);
    });
    EXPECT_EQ(AdvancedAssertFailedLine("pFont", "CText.cpp", 7), 0);
    EXPECT_EQ(dialog.Calls().size(), 1u);
    ASSERT_EQ(log.Entries().size(), 2u);
    // The outer failure comes first in the log, so it must be written before its dialog opens, not
    // after the answer.
    EXPECT_TRUE(log.Entries()[0].message.contains(QStringLiteral("pFont")));
    EXPECT_TRUE(log.Entries()[1].message.contains(QStringLiteral("pView != NULL")));
}

TEST(AssertReportTest, MailLinkCarriesSubjectAndReportCutAndNeverAnExtraHeader)
{
    testsupport::ClearSettings();
    SettingsStore().setValue(QStringLiteral("Others/AssertMailAddress"), QString(200, QLatin1Char('a')));
    // An address of 200 characters is cut to 127.
    EXPECT_EQ(GetAssertMailAddress(), QString(127, QLatin1Char('a')));
    SettingsStore().setValue(QStringLiteral("Others/AssertMailAddress"), QStringLiteral("support@example.org?cc=x@y.z"));

    const QString report = QString(4990, QLatin1Char('r')) + QStringLiteral("&body=x\r\n1234567890");
    // 4990 and 19 characters make 5009, so the limit of 4095 checked below cuts off the last 914.
    ASSERT_EQ(report.size(), 5009);
    testsupport::ScopedSeamAnswer mail(seam::openUrl, [](const QUrl&) { return true; });
    EXPECT_TRUE(SendReportByMail(QStringLiteral("Norvanta Assertion Failed!"), report));
    ASSERT_EQ(mail.Calls().size(), 1u);
    const QUrl url = mail.Request(0);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    // The question mark in the address must be encoded in the link. Left bare it would start the
    // query, and the cc after it would become a header of the mail.
    EXPECT_EQ(url.path(), QStringLiteral("support@example.org?cc=x@y.z")) << "the address stays one recipient";
    // Subject and body and nothing else; a third item would be a header that came in through the
    // data.
    EXPECT_EQ(QUrlQuery(url).queryItems().size(), 2);
    EXPECT_EQ(QueryValue(url, QStringLiteral("subject")), QStringLiteral("Norvanta Assertion Failed!"));
    EXPECT_EQ(QueryValue(url, QStringLiteral("body")), report.left(4095));

    // Takes over from the answer above while it lives and reports that no program opened the link.
    // The sending must then return false and show one warning, whose Ok is supplied in advance.
    testsupport::ScopedSeamAnswer noMailProgram(seam::openUrl, [](const QUrl&) { return false; });
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
    EXPECT_FALSE(SendReportByMail(QStringLiteral("s"), QStringLiteral("r")));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, QStringLiteral("Send Mail failed to send message."));
    EXPECT_EQ(answers.Shown()[0].icon, MessageIcon::Warning);
}

} // namespace
