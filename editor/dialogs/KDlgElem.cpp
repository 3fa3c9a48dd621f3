/*
 * Edits the texts, offsets and visibility of a symbol's two labels, and can write the symbol's
 * description to a file. The constructor copies the request into the widgets, accept() checks the
 * fields and keeps the parsed offsets, and Store() copies the result back, so it belongs after a
 * successful accept(). Saving is separate from OK: OnSave() acts at once on the request's part and
 * hands it none of the edited values.
 */
#include "editor/dialogs/KDlgElem.h"

#include "common/DialogButtons.h"
#include "common/ISupportedType.h"
#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "editor/dialogs/DialogSupport.h"
#include "editor/document/EditorSettings.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/StatusTextSeam.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The name becomes the widget's object name, by which it can be found; it is not shown.
QLineEdit* Edit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// One label's group: its text, whether it shows and its offset.
QGroupBox* LabelGroup(const QString& title, QLineEdit* text, QCheckBox* visible, QLineEdit* x, QLineEdit* y,
                      QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    // Adding the fields to this layout moves them from the dialog into the group, which then owns
    // them.
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Text:"), group), 0, 0);
    grid->addWidget(text, 0, 1, 1, 4);
    grid->addWidget(visible, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("ids_dlg_position_X"), group), 1, 1);
    grid->addWidget(x, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y:"), group), 1, 3);
    grid->addWidget(y, 1, 4);
    return group;
}

} // namespace

// The part is kept as a plain pointer and never deleted here, so it must outlive the dialog. The
// request itself is only read during construction.
KDlgElem::KDlgElem(const SymbolDialogRequest& request, QWidget* parent)
    : QDialog(parent), m_part(request.part), m_name(request.name)
{
    setObjectName(QStringLiteral("symbolDialog"));
    setWindowTitle(QStringLiteral("ids_dlg_symbol"));
    m_typeText = Edit("typeText", request.typeText, this);
    m_valueText = Edit("valueText", request.valueText, this);
    m_typeVisible = new QCheckBox(QStringLiteral("ids_dlg_show"), this);
    m_typeVisible->setChecked(request.typeVisible);
    m_valueVisible = new QCheckBox(QStringLiteral("ids_dlg_show"), this);
    m_valueVisible->setChecked(request.valueVisible);
    m_typeX = Edit("typeX", QString::number(request.typeOffset.x), this);
    m_typeY = Edit("typeY", QString::number(request.typeOffset.y), this);
    m_valueX = Edit("valueX", QString::number(request.valueOffset.x), this);
    m_valueY = Edit("valueY", QString::number(request.valueOffset.y), this);
    // These hold the request's offsets until accept() has parsed new ones.
    m_typeOffset = request.typeOffset;
    m_valueOffset = request.valueOffset;

    auto* nameRow = new QGridLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("ids_dlg_name"), this), 0, 0);
    auto* name = new QLabel(request.name, this);
    name->setObjectName(QStringLiteral("name"));
    // A label would otherwise guess the format and could render a name containing markup as rich
    // text.
    name->setTextFormat(Qt::PlainText);
    nameRow->addWidget(name, 0, 1);
    nameRow->setColumnStretch(1, 1);

    m_save = new QPushButton(QStringLiteral("ids_dlg_save"), this);
    m_save->setObjectName(QStringLiteral("save"));
    // Buttons in a dialog are auto-default unless told otherwise; this keeps Enter from triggering
    // Save.
    m_save->setAutoDefault(false);
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);
    // Without a part there is nothing to write; OnSave() tests for it again.
    m_save->setHidden(m_part == nullptr);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(
        LabelGroup(QStringLiteral("ids_dlg_type"), m_typeText, m_typeVisible, m_typeX, m_typeY, this));
    layout->addWidget(
        LabelGroup(QStringLiteral("ids_dlg_value"), m_valueText, m_valueVisible, m_valueX, m_valueY, this));
    layout->addWidget(buttons);

    // Only what the user types shows a label, not the texts put in here.
    connect(m_typeText, &QLineEdit::textEdited, m_typeVisible, [this] { m_typeVisible->setChecked(true); });
    connect(m_valueText, &QLineEdit::textEdited, m_valueVisible, [this] { m_valueVisible->setChecked(true); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    KTranslator::GetTranslator().TranslateWidgetTree(this);
}

void KDlgElem::accept()
{
    // The numbers go into locals first, so a failed check leaves the members as they were. The
    // chain stops at the first field that fails, and returning before QDialog::accept() keeps the
    // dialog open.
    Point type;
    Point value;
    if (!CheckIntegerField(m_typeX, -kMaxOffset, kMaxOffset, type.x) ||
        !CheckIntegerField(m_typeY, -kMaxOffset, kMaxOffset, type.y) ||
        !CheckIntegerField(m_valueY, -kMaxOffset, kMaxOffset, value.y) ||
        !CheckIntegerField(m_valueX, -kMaxOffset, kMaxOffset, value.x) || !CheckTextLength(m_typeText, kMaxText) ||
        !CheckTextLength(m_valueText, kMaxText))
        return;
    m_typeOffset = type;
    m_valueOffset = value;
    QDialog::accept();
}

void KDlgElem::Store(SymbolDialogRequest& request) const
{
    request.typeText = m_typeText->text();
    request.valueText = m_valueText->text();
    request.typeVisible = m_typeVisible->isChecked();
    request.valueVisible = m_valueVisible->isChecked();
    // Taken from the members, not from the fields, because accept() has already parsed and
    // range-checked them.
    request.typeOffset = m_typeOffset;
    request.valueOffset = m_valueOffset;
}

QString KDlgElem::SaveFilter(const QString& extension)
{
    // The comparison is case-sensitive, so "NPD" gives an empty filter, and OnSave() then returns
    // without opening a file dialog.
    if (extension == QLatin1String("npd"))
        return QStringLiteral("NPD (*.npd)");
    if (extension == QLatin1String("nicd"))
        return QStringLiteral("NICD (*.nicd)");
    return QString();
}

QString KDlgElem::SavePath(const QString& chosen, const QString& extension)
{
    // Only the part after the last dot counts: with "npd", "gate.v2" becomes "gate.v2.npd",
    // "gate.NPD" becomes "gate.NPD.npd", and "a.b.npd" stays.
    if (QFileInfo(chosen).suffix() == extension)
        return chosen;
    return chosen + QLatin1Char('.') + extension;
}

void KDlgElem::OnSave()
{
    if (!m_part)
        return;
    const QString extension = m_part->GetFileExtension();
    const QString filter = SaveFilter(extension);
    if (filter.isEmpty())
        return;
    // The library's folder of the symbol's group, and the symbol's own file name.
    const QString library = GetEditorSettings().m_npdLibrary;
    const QString inLibrary = LibraryPathToFilePath(library, m_name);
    FileDialogRequest file;
    file.mode = FileDialogRequest::Mode::Save;
    file.filter = filter;
    file.defaultSuffix = extension;
    // When the name yields no path in the library, the dialog starts in the library's root folder
    // with the symbol's file name.
    file.startPath = inLibrary.isEmpty() ? QDir(library).filePath(Path2Filename(m_name)) : inLibrary;
    const QString chosen = RunFileDialog(file);
    if (chosen.isEmpty())
        return;
    // Applied to whatever the file dialog returned, so the file's extension always matches the
    // part's kind.
    const QString path = SavePath(chosen, extension);
    // A failure is reported with the full path and skips the status text. Either way the symbol
    // dialog stays open.
    if (!m_part->SaveToFile(path)) {
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_symbol_saving_failed"), QDir::toNativeSeparators(path)),
                       MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    seam::statusText(KTranslator::FillFormat(Translated("ids_saving"), QDir::toNativeSeparators(path)));
}

bool RunSymbolDialog(SymbolDialogRequest& request, QWidget* parent)
{
    return RunRequestDialog<KDlgElem>(request, parent);
}
