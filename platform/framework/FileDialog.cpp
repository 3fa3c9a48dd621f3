#include "FileDialog.h"

#include "platform/framework/MessageBox.h"

#include <QFileDialog>

namespace {

FileDialogRunner& Runner()
{
    static FileDialogRunner runner;
    return runner;
}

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

QString RunFileDialog(const FileDialogRequest& request)
{
    const ModalScope open;
    return Runner() ? Runner()(request) : RunRealDialog(request);
}

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    FileDialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}
