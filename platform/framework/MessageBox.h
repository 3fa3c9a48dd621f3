#pragma once

#include <QString>

#include <functional>

class QDialog;
class QObject;
class QWidget;

// Every message box and modal dialog of the programs passes through one runner, so tests can answer them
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

using MessageBoxRunner = std::function<MessageResult(const MessageRequest&)>;
// Runs a modal dialog and returns its result code (QDialog::Accepted or Rejected).
using DialogRunner = std::function<int(QDialog&)>;

MessageResult ShowMessageBox(const MessageRequest& request);
MessageResult ShowMessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::Information);
int RunModalDialog(QDialog& dialog);

// Install a runner and get the previous one back; an empty runner restores the real, on-screen one.
MessageBoxRunner SetMessageBoxRunner(MessageBoxRunner runner);
DialogRunner SetDialogRunner(DialogRunner runner);

// The caption message boxes carry (the program's name); set once at start-up.
void SetMessageBoxCaption(const QString& caption);

// True while a message box or modal dialog of the runners is open (also when a test answers it).
bool IsModalOpen();
// Runs the action from the event loop once no message box or modal dialog is open, in the order asked;
// nothing when the context has gone by then.
void RunWhenNoModalOpen(QObject& context, std::function<void()> action);

// Counts as an open modal while it lives: for a runner of its own (the file dialog's).
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
