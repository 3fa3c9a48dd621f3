#include "common/CNewText.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CNewText::CNewText(const QString& text, bool label, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Translated("ids_prop_text"));
    auto* layout = new QVBoxLayout(this);
    if (label) {
        m_line = new QLineEdit(text, this);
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
    }
    layout->addWidget(MakeOkCancelButtons(*this));
}

QString CNewText::GetText() const
{
    return m_line ? m_line->text() : m_lines->toPlainText();
}
