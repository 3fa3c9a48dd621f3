/*
 * Checks dialog fields and turns a failed check into a message with the focus back on the field.
 * Each check returns true without side effects on the widgets when the input is good; otherwise it
 * calls Refuse, selects the text for retyping and returns false, so the caller can stop closing.
 */
#include "editor/dialogs/DialogSupport.h"

#include "common/KTranslator.h"
#include "platform/framework/MessageBox.h"

#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Shows the field's page in every tab widget above it, then the message, then puts the focus on it.
void Refuse(QWidget* field, const QString& message)
{
    // A QTabWidget keeps its pages in an inner QStackedWidget. When parent is that stack, child is
    // the page holding the field, which is what setCurrentWidget needs. The walk continues to the
    // top, so nested tabs are opened too.
    for (QWidget* child = field, *parent = field->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
        }
    }
    ShowMessageBox(message, MessageButtons::Ok, MessageIcon::Warning);
    // Focus is set after the message box closes, as the box takes the focus while it is open.
    field->setFocus(Qt::OtherFocusReason);
}

QString RangeMessage(int min, int max)
{
    return KTranslator::FillFormat(KTranslator::FillFormat(Translated("ids_dlg_integer_range"), min), max);
}

} // namespace

KPreviewFrame::KPreviewFrame(QSize size, Paint paint, QWidget* parent) : QFrame(parent), m_paint(std::move(paint))
{
    setObjectName(QStringLiteral("preview"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedSize(size);
}

void KPreviewFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    m_paint(painter, *this);
}

bool CheckIntegerField(QLineEdit* edit, int min, int max, int& value)
{
    bool ok = false;
    const int number = edit->text().trimmed().toInt(&ok);
    // Empty text, letters and numbers too large for an int all leave ok false. The caller's value
    // is written only on success.
    if (!ok || number < min || number > max) {
        Refuse(edit, RangeMessage(min, max));
        edit->selectAll();
        return false;
    }
    value = number;
    return true;
}

bool CheckSpinBox(QSpinBox* box)
{
    if (box->hasAcceptableInput())
        return true;
    Refuse(box, RangeMessage(box->minimum(), box->maximum()));
    box->selectAll();
    return false;
}

bool CheckTextLength(QLineEdit* edit, int maxLength)
{
    if (edit->text().size() <= maxLength)
        return true;
    Refuse(edit, KTranslator::FillFormat(Translated("ids_dlg_text_too_long"), maxLength));
    edit->selectAll();
    return false;
}
