#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The text dialog of a label or a free text. A label is one line, so it gets a line edit; a free text may
// hold line ends and tabs, so it gets a plain text edit, where Ctrl+Enter presses OK. OK takes the text
// as it stands.
class CNewText : public QDialog {
public:
    CNewText(const QString& text, bool label, QWidget* parent = nullptr);

    QString GetText() const;

    // One of the two is null.
    QLineEdit* LineEdit() const { return m_line; }
    QPlainTextEdit* TextEdit() const { return m_lines; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
};
