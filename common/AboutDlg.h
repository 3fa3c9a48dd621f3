#pragma once

#include <QDialog>

// The About box of both programs: the product's name and version, and the translation of textKey,
// what the program is.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(const QString& textKey, QWidget* parent = nullptr);
};
