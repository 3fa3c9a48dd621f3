#pragma once

#include <QString>

#include <functional>

class QWidget;

// The open and save file dialogs pass through one runner, so tests answer them without a window.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString caption;
    // The folder and file name the dialog starts with.
    QString startPath;
    // Qt's form: "Norvanta Files (*.sxe);;All Files (*)".
    QString filter;
    // Without a dot; added to a saved name that has none.
    QString defaultSuffix;
    QWidget* parent = nullptr;
};

// The chosen path, or an empty string when cancelled.
using FileDialogRunner = std::function<QString(const FileDialogRequest&)>;

QString RunFileDialog(const FileDialogRequest& request);
// Install a runner and get the previous one back; an empty runner restores the real dialog.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);
