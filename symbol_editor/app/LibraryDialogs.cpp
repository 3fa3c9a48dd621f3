/*
 * Builds the name dialogs for groups, parts and IC descriptions around one shared way of
 * accepting. Each constructor lays out rows whose labels are translation keys and ends with
 * FinishNameDialog, which adds the buttons and translates everything. On OK the base class asks
 * CanAccept, checks the trimmed name, stores it and has TakeFields copy the other widgets, so the
 * getters give the entered values only after an accepted OK.
 */
#include "symbol_editor/app/LibraryDialogs.h"

#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "platform/framework/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A maxLength of 0 keeps the line edit's own default limit.
QLineEdit* AddLineEdit(QFormLayout& form, const char* labelKey, const char* objectName, int maxLength)
{
    auto* edit = new QLineEdit(form.parentWidget());
    edit->setObjectName(QString::fromLatin1(objectName));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    form.addRow(QString::fromLatin1(labelKey), edit);
    return edit;
}

} // namespace

KLibraryNameDialog::KLibraryNameDialog(const char* objectName, const char* captionKey, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(captionKey));
}

// Fills the edit alone; GetName still returns the last accepted name. The derived constructor must
// have made the edit.
void KLibraryNameDialog::SetName(const QString& name)
{
    m_nameEdit->setText(name);
}

void KLibraryNameDialog::accept()
{
    // Asked here too, because accept can be called without the OK button, whose disabled state
    // would then stop nothing.
    if (!CanAccept())
        return;
    const QString name = m_nameEdit->text().trimmed();
    if (!IsValidFileName(name)) {
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_invalid_npd_name"), name), MessageButtons::Ok,
                       MessageIcon::Warning);
        return;
    }
    m_name = name;
    // The fields are taken before the dialog ends, so whoever learns of the acceptance finds them
    // filled.
    TakeFields();
    QDialog::accept();
}

namespace {

// The name row and OK and Cancel below whatever the dialog puts into the form first.
QPushButton* FinishNameDialog(QDialog& dialog, QVBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ids_dlg_cancel"));
    // QDialog::accept is virtual, so this reaches the name check in KLibraryNameDialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
    // Translates the widgets that exist at this moment, so every row has to be added before
    // FinishNameDialog is called.
    KTranslator::GetTranslator().TranslateWidgetTree(&dialog);
    return ok;
}

} // namespace

KDlgNewIc::KDlgNewIc(QWidget* parent) : KLibraryNameDialog("newIcDialog", "ids_dlg_insert_ic_type", parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The form joins the dialog's layout before it gets rows: AddLineEdit takes the parent of its
    // edit from the form, and a layout not yet attached has none.
    layout->addLayout(form);
    m_nameEdit = AddLineEdit(*form, "ids_dlg_name", "name", kMaxName);
    FinishNameDialog(*this, *layout);
}

KDlgGroup::KDlgGroup(QWidget* parent) : KLibraryNameDialog("groupDialog", "ids_dlg_group_of_symbols", parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_nameEdit = AddLineEdit(*form, "ids_dlg_name", "name", 0);
    FinishNameDialog(*this, *layout);
}

KDlgSymbol::KDlgSymbol(const QStringList& groups, const QString& group, QWidget* parent)
    : KLibraryNameDialog("symbolDialog", "ids_dlg_symbol", parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_numberEdit = AddLineEdit(*form, "ids_dlg_number_norm", "number", kMaxNumber);
    m_nameEdit = AddLineEdit(*form, "ids_dlg_name", "name", kMaxName);
    m_groupBox = new QComboBox(this);
    m_groupBox->setObjectName(QStringLiteral("group"));
    m_groupBox->addItems(groups);
    // addItems has made the first group current. A group missing from the list gives index -1,
    // which clears that choice, so the user must pick one.
    m_groupBox->setCurrentIndex(int(groups.indexOf(group)));
    form->addRow(QStringLiteral("ids_dlg_group"), m_groupBox);
    m_typeEdit = AddLineEdit(*form, "ids_dlg_type", "type", kMaxType);
    m_valueEdit = AddLineEdit(*form, "ids_dlg_value", "value", kMaxValue);
    m_memoEdit = new QPlainTextEdit(this);
    m_memoEdit->setObjectName(QStringLiteral("memo"));
    form->addRow(QStringLiteral("ids_dlg_comments"), m_memoEdit);
    m_ok = FinishNameDialog(*this, *layout);
    // Sets the first state by hand, as the index changes made above came before the connection
    // below. The virtual call runs this class's own CanAccept, which needs m_groupBox to exist.
    m_ok->setEnabled(CanAccept());
    connect(m_groupBox, &QComboBox::currentIndexChanged, this, [this] { m_ok->setEnabled(CanAccept()); });
}

void KDlgSymbol::SetType(const QString& type) { m_typeEdit->setText(type); }
void KDlgSymbol::SetValue(const QString& value) { m_valueEdit->setText(value); }
void KDlgSymbol::SetNumber(const QString& number) { m_numberEdit->setText(number); }
void KDlgSymbol::SetMemo(const QString& memo) { m_memoEdit->setPlainText(memo); }

bool KDlgSymbol::CanAccept() const
{
    return m_groupBox->currentIndex() >= 0;
}

// Runs from accept after the name has passed. Unlike the name, these texts are taken untrimmed.
void KDlgSymbol::TakeFields()
{
    m_group = m_groupBox->currentText();
    m_type = m_typeEdit->text();
    m_value = m_valueEdit->text();
    m_number = m_numberEdit->text();
    m_memo = m_memoEdit->toPlainText();
}
