/*
 * Shows message boxes and modal dialogs through replaceable seams, counts the open ones, and holds
 * queued actions back until that count is zero. The message and dialog functions call their seam
 * under a ModalScope, so an answer given without a window counts as an open modal too. When the
 * last scope ends, or an action is queued with none open, a single pass over the queue is posted
 * to the event loop. Caption, count and queue are shared without a lock, so calls belong on the
 * GUI thread.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <deque>

namespace {

struct Waiting {
    // Turns null when the object is destroyed, which is how RunWaiting knows to drop the action.
    QPointer<QObject> context;
    std::function<void()> action;
};

struct ModalState {
    QString caption;
    int openModals = 0;
    std::deque<Waiting> waiting;
    // True from posting a pass until it starts, so at most one is pending.
    bool runPosted = false;
};

ModalState& State()
{
    static ModalState state;
    return state;
}

QMessageBox::StandardButton ToQt(MessageResult r)
{
    switch (r) {
    case MessageResult::Ok: return QMessageBox::Ok;
    case MessageResult::Cancel: return QMessageBox::Cancel;
    case MessageResult::Yes: return QMessageBox::Yes;
    case MessageResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

MessageResult OnScreen(const MessageRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(request.text);
    box.setWindowTitle(request.caption.isEmpty() ? State().caption : request.caption);
    switch (request.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons buttons;
    // The result when the box is closed without a choice; sets lacking Cancel replace it, so YesNo
    // gives No.
    MessageResult escape = MessageResult::Cancel;
    switch (request.buttons) {
    case MessageButtons::Ok: buttons = QMessageBox::Ok; escape = MessageResult::Ok; break;
    case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; escape = MessageResult::No; break;
    case MessageButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(buttons);
    if (request.hasDefault)
        box.setDefaultButton(ToQt(request.defaultButton));
    box.setEscapeButton(ToQt(escape));
    switch (box.exec()) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default: return escape;
    }
}

void RunWaiting()
{
    ModalState& state = State();
    // A modal opened after the pass was posted stops it here; the entries stay queued until the
    // last ModalScope posts another.
    while (state.openModals == 0 && !state.waiting.empty()) {
        // Taken off the queue before it runs, since the action may queue more or run a nested
        // event loop that re-enters this function.
        Waiting next = std::move(state.waiting.front());
        state.waiting.pop_front();
        if (next.context)
            next.action();
    }
}

void PostRunWaiting()
{
    ModalState& state = State();
    if (state.runPosted || state.waiting.empty())
        return;
    state.runPosted = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // Cleared first, so that a modal closing during an action can post a further pass.
            State().runPosted = false;
            RunWaiting();
        },
        Qt::QueuedConnection);
}

} // namespace

namespace seam {
Seam<MessageResult(const MessageRequest& request)> messageBox("message box", &OnScreen);
Seam<int(QDialog& dialog)> modalDialog("modal dialog", [](QDialog& dialog) { return dialog.exec(); });
} // namespace seam

ModalScope::ModalScope()
{
    ++State().openModals;
}

ModalScope::~ModalScope()
{
    // With a message box over a dialog the count goes 2, 1, 0, and only the step to 0 posts.
    if (--State().openModals == 0)
        PostRunWaiting();
}

bool IsModalOpen()
{
    return State().openModals > 0;
}

void RunWhenNoModalOpen(QObject& context, std::function<void()> action)
{
    // Queued even when no modal is open, so the action never runs inside this call and keeps its
    // turn.
    State().waiting.push_back({&context, std::move(action)});
    if (!IsModalOpen())
        PostRunWaiting();
}

MessageResult ShowMessageBox(const MessageRequest& request)
{
    const ModalScope open;
    return seam::messageBox(request);
}

MessageResult ShowMessageBox(const QString& text, MessageButtons buttons, MessageIcon icon)
{
    MessageRequest request;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    return ShowMessageBox(request);
}

bool ConfirmWithCancelDefault(const QString& text)
{
    MessageRequest request;
    request.text = text;
    request.buttons = MessageButtons::OkCancel;
    request.icon = MessageIcon::Question;
    request.defaultButton = MessageResult::Cancel;
    // Without this flag OnScreen ignores defaultButton.
    request.hasDefault = true;
    return ShowMessageBox(request) == MessageResult::Ok;
}

int RunModalDialog(QDialog& dialog)
{
    const ModalScope open;
    return seam::modalDialog(dialog);
}

void SetMessageBoxCaption(const QString& caption)
{
    State().caption = caption;
}
