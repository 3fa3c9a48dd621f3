#pragma once

#include "platform/framework/Seam.h"

#include <QString>

class QWidget;

// The open and save file dialogs pass through one seam, so tests answer them without a window.
struct FileDialogRequest {
    // Folder: an existing folder is chosen (startPath is where the dialog starts).
    enum class Mode { Open, Save, Folder };
    Mode mode = Mode::Open;
    QString caption;
    // The folder and file name the dialog starts with.
    QString startPath;
    // Qt's form: "Norvanta Files (*.sxe);;All Files (*)".
    QString filter;
    // Without a dot; added to a saved name that has none.
    QString defaultSuffix;
    QWidget* parent = nullptr;
    // When given: in, the entry of the filter the dialog starts on (0 the first); out, the entry chosen.
    int* filterIndex = nullptr;
};

namespace seam {
// The chosen path, or an empty string when cancelled; the built-in answer is Qt's file dialog.
extern Seam<QString(const FileDialogRequest& request)> fileDialog;
} // namespace seam

QString RunFileDialog(const FileDialogRequest& request);
