#pragma once

#include "platform/framework/Seam.h"

#include <QString>

#include <functional>

class QDialog;
class QObject;
class QWidget;

// Every message box and modal dialog of the programs passes through a seam, so tests can answer them
// without a window.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Information;
    // The button that Enter presses; the first of the set when unset.
    MessageResult defaultButton = MessageResult::Ok;
    bool hasDefault = false;
};

namespace seam {
// Every message box; the built-in answer shows it on the screen.
extern Seam<MessageResult(const MessageRequest& request)> messageBox;
// Every modal dialog, with its result code (QDialog::Accepted or Rejected); the built-in answer runs it.
extern Seam<int(QDialog& dialog)> modalDialog;
} // namespace seam

MessageResult ShowMessageBox(const MessageRequest& request);
MessageResult ShowMessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::Information);
// A question with OK and Cancel for a step that cannot be taken back, Cancel pressed by Enter; true when
// the user chose OK.
bool ConfirmWithCancelDefault(const QString& text);
int RunModalDialog(QDialog& dialog);

// The caption message boxes carry (the program's name); set once at start-up.
void SetMessageBoxCaption(const QString& caption);

// True while a message box or modal dialog is open (also when a test answers it).
bool IsModalOpen();
// Runs the action from the event loop once no message box or modal dialog is open, in the order asked;
// nothing when the context has gone by then.
void RunWhenNoModalOpen(QObject& context, std::function<void()> action);

// Counts as an open modal while it lives: for a dialog of its own seam (the file dialog).
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
