/*
 * Shows report lines in a modal dialog and passes them on in two ways: as a free text in the
 * drawing or as a text file. The constructor copies the lines and picks the target view once.
 * OnInsert and OnExport then build their own text from that copy, each with its own line ends.
 * Inserting closes the dialog, while exporting leaves it open, so a report can be exported first
 * and inserted afterwards.
 */
#include "editor/dialogs/KDlgRozpiska.h"

#include "common/KTranslator.h"
#include "common/TextFile.h"
#include "editor/document/ObjectTypes.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/MessageBox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CDrawView* ViewOf(const CDrawDoc* document)
{
    if (!document)
        return nullptr;
    CDrawView* first = nullptr;
    for (View* view : document->GetViews()) {
        auto* sheet = dynamic_cast<CDrawView*>(view);
        if (!sheet)
            continue;
        // An active sheet view wins at once, wherever it stands in the list; the first sheet view
        // is only remembered as a fallback.
        if (sheet->IsActive())
            return sheet;
        if (!first)
            first = sheet;
    }
    return first;
}

} // namespace

KDlgRozpiska::KDlgRozpiska(const ReportDialogRequest& request, QWidget* parent)
    : QDialog(parent), m_document(request.document), m_lines(request.lines), m_view(ViewOf(request.document))
{
    setObjectName(QStringLiteral("reportDialog"));
    setWindowTitle(request.caption);
    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("lines"));
    m_box->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_box->setPlainText(ShownText(m_lines));
    m_insert = new QPushButton(Translated("ids_dlg_insert"), this);
    m_insert->setObjectName(QStringLiteral("insert"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the focused one. Turning it off here and for Export leaves Enter to OK.
    m_insert->setAutoDefault(false);
    m_insert->setEnabled(m_document && m_view);
    m_export = new QPushButton(QStringLiteral("Export..."), this);
    m_export->setObjectName(QStringLiteral("export"));
    m_export->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_insert);
    buttons->addWidget(m_export);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    layout->addLayout(buttons);
    resize(350, 300);

    connect(m_insert, &QPushButton::clicked, this, [this] { OnInsert(); });
    connect(m_export, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString KDlgRozpiska::ShownText(const QStringList& lines)
{
    // The lines "a" and "b" become "\na\nb\n", so the box starts with an empty line.
    if (lines.isEmpty())
        return Translated("ids_bill_no_symbols");
    QString text;
    for (const QString& line : lines)
        text += QLatin1Char('\n') + line;
    return text + QLatin1Char('\n');
}

QString KDlgRozpiska::ExportText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

void KDlgRozpiska::OnInsert()
{
    // m_view is a QPointer and turns null if the view is destroyed while the dialog is open, so
    // the check made for the button's enabled state is repeated here.
    if (!m_document || !m_view)
        return;
    // The drawing's texts break their lines with "\n" alone.
    QString text;
    for (const QString& line : m_lines)
        text += line + QLatin1Char('\n');
    const QRect client = m_view->viewport()->rect();
    // The rectangle passed on is this one point twice, so it gives the text a place but no size.
    const Point centre = m_view->ClientToDoc(Point(client.width() / 2, client.height() / 2), true);
    m_document->AddFreeText(Rect(centre, centre), kTextKindText, text, CDrawDoc::kUpperLayer);
    m_document->SetChanged(QStringLiteral("bill of material inserted"));
    // The dialog ends as rejected even though the text was inserted; RunReportDialog does not look
    // at the result.
    done(QDialog::Rejected);
}

void KDlgRozpiska::OnExport()
{
    FileDialogRequest file;
    file.mode = FileDialogRequest::Mode::Save;
    file.filter = QStringLiteral("text (oddělen tabulátory) (*.txt)");
    file.defaultSuffix = QStringLiteral("txt");
    file.parent = this;
    const QString path = RunFileDialog(file);
    if (path.isEmpty())
        return;
    CTextFileWrite writer(path);
    if (writer.IsOpen()) {
        // The lines "a" and "b" are written as "a\r\nb\r\n", and WriteEndl adds one more line end
        // after them.
        writer.Write(ExportText(m_lines));
        writer.WriteEndl();
    }
    // Close is called only on a file that was opened, and its result counts too, so a failure that
    // shows up only on closing is also reported.
    if (!writer.IsOpen() || !writer.Close())
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_bill_export_failed"), QDir::toNativeSeparators(path)),
                       MessageButtons::Ok, MessageIcon::Warning);
}

void RunReportDialog(const ReportDialogRequest& request)
{
    KDlgRozpiska dialog(request, request.parent);
    RunModalDialog(dialog);
}
