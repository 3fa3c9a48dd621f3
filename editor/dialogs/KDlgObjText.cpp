/*
 * A widget page that wraps one plain-text editor: Load replaces its text and GetText reads it back
 * with "\n" between lines.
 */
#include "editor/dialogs/KDlgObjText.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

KDlgObjText::KDlgObjText(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("textPage"));
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("text"));
    QFont font = m_edit->font();
    font.setPointSizeF(kPointSize);
    m_edit->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
}

void KDlgObjText::Load(const QString& text)
{
    m_edit->setPlainText(text);
    // textCursor() returns a copy, so the cleared selection takes effect only when the cursor is
    // set back.
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
}

QString KDlgObjText::GetText() const
{
    return m_edit->toPlainText();
}
