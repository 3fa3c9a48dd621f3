/*
 * Edits one text in either a line edit or a plain text edit, chosen once in the constructor. The
 * pointer to the other editor stays null, and GetText uses that to tell which one to read.
 */
#include "common/CNewText.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CNewText::CNewText(const QString& text, bool label, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Translated("ids_prop_text"));
    auto* layout = new QVBoxLayout(this);
    if (label) {
        m_line = new QLineEdit(text, this);
        // With everything selected, the first key typed replaces the old text.
        m_line->selectAll();
        m_line->setMinimumWidth(m_line->fontMetrics().averageCharWidth() * 40);
        layout->addWidget(m_line);
    } else {
        m_lines = new QPlainTextEdit(this);
        m_lines->setPlainText(text);
        m_lines->selectAll();
        m_lines->setMinimumSize(m_lines->fontMetrics().averageCharWidth() * 50,
                                m_lines->fontMetrics().lineSpacing() * 8);
        layout->addWidget(m_lines);
        // The edit has the focus while the user types and sees keys before the dialog does, so
        // Ctrl+Enter has to be caught here.
        m_lines->installEventFilter(this);
    }
    layout->addWidget(MakeOkCancelButtons(*this));
}

bool CNewText::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Tab belong to the text; Ctrl+Enter is OK.
    if (watched == m_lines && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            accept();
            // Stops the key from reaching the edit as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString CNewText::GetText() const
{
    return m_line ? m_line->text() : m_lines->toPlainText();
}
