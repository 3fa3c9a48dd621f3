#pragma once

#include <QDialog>

// The About box: the program's name and version and what it is.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
