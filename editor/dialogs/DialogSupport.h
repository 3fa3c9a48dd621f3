#pragma once

#include "platform/framework/MessageBox.h"

#include <QDialog>
#include <QFrame>
#include <QString>

#include <functional>

class QPainter;
class QLineEdit;
class QSpinBox;
class QWidget;

// What the editor's dialogs share: the preview frame, running a dialog over a request, and the checks of
// their fields.

// A sunken frame of a fixed size that a dialog draws its preview in, after the frame itself.
class KPreviewFrame : public QFrame {
public:
    using Paint = std::function<void(QPainter& painter, const QFrame& frame)>;
    KPreviewFrame(QSize size, Paint paint, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
};

// Runs a dialog made from the request through the modal-dialog seam; on OK the dialog's Store puts its
// values into the request and the result is true.
template <typename Dialog, typename Request>
bool RunRequestDialog(Request& request, QWidget* parent)
{
    Dialog dialog(request, parent);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.Store(request);
    return true;
}

// The checks a dialog makes on OK or when a page is left: a value that fails is named in a message box,
// its field gets the focus (its page is shown first) and the dialog stays open.

// The number of the edit, when it is an integer within min..max.
bool CheckIntegerField(QLineEdit* edit, int min, int max, int& value);
// A spin box whose text is no value of its range (a part typed, such as 5 of 10..500).
bool CheckSpinBox(QSpinBox* box);
// A text of at most maxLength characters.
bool CheckTextLength(QLineEdit* edit, int maxLength);
