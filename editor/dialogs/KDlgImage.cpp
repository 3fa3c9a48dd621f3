/*
 * Offers a single check box for keeping a picture's aspect. The constructor sets it from the
 * request, Store() writes it back, and RunImageDialog() runs the dialog through the helper it
 * shares with the symbol and gate dialogs.
 */
#include "editor/dialogs/KDlgImage.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"
#include "editor/dialogs/DialogSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

KDlgImage::KDlgImage(const ImageDialogRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("imageDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    m_keepAspect = new QCheckBox(QStringLiteral("ids_dlg_preserve_aspect"), this);
    m_keepAspect->setChecked(request.keepAspect);
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_keepAspect);
    layout->addWidget(buttons);
    // Comes last so that the check box and buttons are already in the tree it translates.
    KTranslator::GetTranslator().TranslateWidgetTree(this);
}

void KDlgImage::Store(ImageDialogRequest& request) const
{
    request.keepAspect = m_keepAspect->isChecked();
}

bool RunImageDialog(ImageDialogRequest& request, QWidget* parent)
{
    return RunRequestDialog<KDlgImage>(request, parent);
}
