#include "FileDialog.h"

#include "platform/framework/MessageBox.h"

#include <QFileDialog>

namespace {

QString RunRealDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(request.parent, request.caption, request.startPath, request.filter);
    if (request.mode == FileDialogRequest::Mode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

namespace seam {
Seam<QString(const FileDialogRequest& request)> fileDialog("file dialog", &RunRealDialog);
} // namespace seam

QString RunFileDialog(const FileDialogRequest& request)
{
    const ModalScope open;
    return seam::fileDialog(request);
}
