#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

// The text page of the object sheet: the shape's inner text as plain text.
class KDlgObjText : public QWidget {
public:
    static constexpr double kPointSize = 12.5;

    explicit KDlgObjText(QWidget* parent = nullptr);

    void Load(const QString& text);
    QString GetText() const;

    QPlainTextEdit* Edit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit = nullptr;
};
