/*
 * Reports a failed check to the user and turns the answer into the handler's result. The failure
 * is logged first; if windows can be shown, the report text is built and shown in a modal dialog,
 * whose buttons each close it with their own id. That id then selects continuing, retrying,
 * mailing the report or ending the process.
 */
#include "common/AssertReport.h"

#include "common/AdvancedAssert.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/WindowSystem.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <cstdlib>

namespace {

constexpr int kMaxAddressLength = 127;
constexpr int kMaxMailTextLength = 4095;

const char* const kExplanation =
    "V programu Norvanta došlo k chybě. Omlouváme se za vzniklé potíže.\nJe-li to možné, prosíme o odeslání "
    "tohoto hlášení pomocí tlačítka \"Odeslat\". Poté stiskněte tlačítko \"Pokračovat\". Pokud k chybě dojde "
    "znovu, stikněte tlačítko \"Ukončit\" (tím se program ukončí).";
const char* const kRequest =
    "Jakékoli informace o okolnostech za kterých k této chybě došlo by nám velmi usnadnily odstranění této chyby.";

// The dialog's layout is given in dialog units: a quarter of the font's average character width across,
// an eighth of its height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // 52 letters divided by 26 give twice the average width; adding 1 before halving rounds a
        // half up. An alphabet 340 pixels wide gives 340 / 26 = 13, then 14 / 2 = 7.
        m_baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
        m_baseY = metrics.height();
    }
    QRect Rect(int x, int y, int width, int height) const
    {
        return QRect(X(x), Y(y), X(width), Y(height));
    }
    int X(int units) const { return units * m_baseX / 4; }
    // Multiplying before dividing keeps the precision until the fraction is dropped: with a base
    // height of 13, 14 units are 182 / 8 = 22 pixels.
    int Y(int units) const { return units * m_baseY / 8; }

private:
    int m_baseX = 6;
    int m_baseY = 13;
};

QPushButton* AddButton(QDialog& dialog, const QString& text, QRect rect, int id)
{
    auto* button = new QPushButton(text, &dialog);
    button->setGeometry(rect);
    // Otherwise Enter could press a button by default, and one of them ends the program.
    button->setAutoDefault(false);
    // The id becomes the dialog's result, on which ShowAssertReport switches.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, id] { dialog.done(id); });
    return button;
}

QLabel* AddText(QDialog& dialog, const QString& text, QRect rect)
{
    auto* label = new QLabel(text, &dialog);
    label->setGeometry(rect);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

QString AssertProgramName()
{
    // A check can fail before the application object exists, and the path is only available
    // through it.
    QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (program.isEmpty())
        program = QStringLiteral("<program name unknown>");
    return program + QStringLiteral(" version 3.0");
}

QString AssertReportText(const QString& condition, const QString& programName, const QString& sourceFile, int line)
{
    return QStringLiteral("Condition: ASSERT( %1 ); \r\nProgram:%2 \r\nFile: %3 \r\nLine: %4")
        .arg(condition, programName, sourceFile)
        .arg(line);
}

QString GetAssertMailAddress()
{
    return ReadSettingText(SettingsStore(), "Others/AssertMailAddress", QString()).left(kMaxAddressLength);
}

QUrl AssertMailUrl(const QString& address, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    // Each text is cut before encoding, so the cut cannot split a percent escape and the limit
    // counts characters, not encoded bytes. Encoding turns "&" into "%26", so a body of "a&b"
    // stays one field.
    const QByteArray query = "subject=" + QUrl::toPercentEncoding(subject.left(kMaxMailTextLength)) +
                             "&body=" + QUrl::toPercentEncoding(body.left(kMaxMailTextLength));
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

// True means only that the link was handed over, not that a mail was sent.
bool SendReportByMail(const QString& subject, const QString& report)
{
    if (seam::openUrl(AssertMailUrl(GetAssertMailAddress(), subject, report)))
        return true;
    ShowMessageBox(QStringLiteral("Send Mail failed to send message."), MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

int ShowAssertReport(const char* condition, const char* sourceFile, int line)
{
    // Comes before the early return and the dialog, so the failure is logged even when no dialog
    // appears or the user quits.
    LogAssertFailure(condition, sourceFile, line);
    // A quit already asked for does not keep the dialog from showing here: a nested event loop runs
    // whatever the main loop was told. Only a program without windows, or one closing down, cannot ask.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QCoreApplication::closingDown())
        return 0;
    const QString report = AssertReportText(QString::fromUtf8(condition), AssertProgramName(),
                                            QString::fromUtf8(sourceFile ? sourceFile : ""), line);
    // An open modal window is preferred as the parent, so that the report stacks above it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = windowsystem::ActiveWindow();
    KAssertReportDlg dialog(report, true, owner);
    switch (RunModalDialog(dialog)) {
    case kAssertRetry:
        return 1;
    case kAssertSend:
        SendReportByMail(QStringLiteral("Norvanta Assertion Failed!"), report);
        return 0;
    case kAssertQuit:
        // At once, as asked: no destructor, no save, no crash report.
        std::_Exit(3);
    // Covers Continue and any result without a case of its own.
    default:
        return 0;
    }
}

KAssertReportDlg::KAssertReportDlg(const QString& report, bool sendEnabled, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Chyba v programu."));
    setModal(true);
    const DialogUnits units(font());
    // The size follows the font but the user cannot change it: with a base of 6 by 13 it is 438 by
    // 263 pixels.
    setFixedSize(units.X(292), units.Y(162));

    AddButton(*this, QStringLiteral("&Odeslat"), units.Rect(220, 125, 50, 14), kAssertSend)->setEnabled(sendEnabled);
    AddText(*this, QString::fromUtf8(kExplanation), units.Rect(24, 7, 243, 41));
    AddText(*this, QString::fromUtf8(kRequest), units.Rect(24, 48, 243, 21));
    auto* edit = new QTextEdit(this);
    // ReportText finds the edit by this name, so the two must change together.
    edit->setObjectName(QStringLiteral("report"));
    edit->setGeometry(units.Rect(22, 72, 247, 48));
    edit->setReadOnly(true);
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setPlainText(report);
    QTextCursor cursor = edit->textCursor();
    // Alignment belongs to paragraphs, so the whole document is selected to centre every line of
    // the report.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    // Drops that selection again, so the report does not open highlighted.
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
    AddButton(*this, QStringLiteral("&Ukončit"), units.Rect(22, 125, 50, 14), kAssertQuit);
    AddButton(*this, QStringLiteral("&Opakovat"), units.Rect(88, 125, 50, 14), kAssertRetry)->setEnabled(false);
    AddButton(*this, QStringLiteral("&Pokračovat"), units.Rect(154, 125, 50, 14), kAssertContinue);
    edit->setFocus();
}

QString KAssertReportDlg::ReportText() const
{
    return findChild<QTextEdit*>(QStringLiteral("report"))->toPlainText();
}

void KAssertReportDlg::reject()
{
    // The base class would end with 0, which is none of the button ids.
    done(kAssertContinue);
}
