#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

// The report of a failed check: a dialog in which the user continues, quits at once or sends the report by
// mail. It is the handler both programs install (InstallProgramHandlers); tests keep their recorder.

// The buttons of the report dialog; the dialog ends with one of them (Esc and the close box: Continue).
enum AssertReportButton { kAssertQuit = 3, kAssertRetry = 4, kAssertContinue = 5, kAssertSend = 102 };

// The running program's full path, or "<program name unknown>", followed by " version 3.0".
QString AssertProgramName();
QString AssertReportText(const QString& condition, const QString& programName, const QString& sourceFile, int line);
// Others/AssertMailAddress, at most 127 characters; empty when unset.
QString GetAssertMailAddress();
// The mailto: link of a report: the address (none when empty), subject and body each cut to 4095
// characters and percent-encoded, so nothing in them adds a header or a recipient.
QUrl AssertMailUrl(const QString& address, const QString& subject, const QString& body);
// Opens the user's mail program with the report (to the assertion address) through seam::openUrl; shows
// "Send Mail failed to send message." when no program took it.
bool SendReportByMail(const QString& subject, const QString& report);

// The handler: logs the failure, then shows the dialog. 0 continue, 1 retry; Quit ends the process at once
// with status 3, saving nothing. Without a window system, or while the program is closing down, it
// continues.
int ShowAssertReport(const char* condition, const char* sourceFile, int line);

// The report dialog (its texts are the program's own and are not translated).
class KAssertReportDlg : public QDialog {
public:
    KAssertReportDlg(const QString& report, bool sendEnabled, QWidget* parent = nullptr);

    QString ReportText() const;

    // Esc and the close box count as Continue.
    void reject() override;
};
