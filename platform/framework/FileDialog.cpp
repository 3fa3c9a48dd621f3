/*
 * Turns a file dialog request into a chosen path. RunFileDialog passes the request to the
 * fileDialog seam, whose built-in answer sets up a QFileDialog and runs it modally; an empty
 * string means nothing was chosen.
 */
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
    } else if (request.mode == FileDialogRequest::Mode::Folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Split as Qt splits it, so the index counts whole entries: in "Text (*.txt);;All Files (*)"
    // index 1 is the second. An index out of range leaves the dialog's own choice.
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    if (request.filterIndex && *request.filterIndex >= 0 && *request.filterIndex < filters.size())
        dialog.selectNameFilter(filters.at(*request.filterIndex));
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Written only after a choice, so cancelling keeps the caller's index.
    if (request.filterIndex)
        *request.filterIndex = int(filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().first();
}

} // namespace

namespace seam {
Seam<QString(const FileDialogRequest& request)> fileDialog("file dialog", &RunRealDialog);
} // namespace seam

QString RunFileDialog(const FileDialogRequest& request)
{
    // Lives until the answer is back, so it also spans an answer that replaces Qt's dialog.
    const ModalScope open;
    return seam::fileDialog(request);
}
