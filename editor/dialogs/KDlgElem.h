#pragma once

#include "editor/document/SymbolDialogSeam.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The symbol dialog: the texts, offsets and visibility of a symbol's two labels, and Save, which writes
// the symbol's description into the library through its ISupportedType. Typing into a label's text
// shows that label. OK takes texts of at most kMaxText characters and offsets within ±kMaxOffset.
class KDlgElem : public QDialog {
public:
    static constexpr int kMaxText = 20;
    static constexpr int kMaxOffset = 6000;

    explicit KDlgElem(const SymbolDialogRequest& request, QWidget* parent = nullptr);

    // The dialog's values into the request (after OK).
    void Store(SymbolDialogRequest& request) const;

    // The save dialog's filter of a description kind; empty for a kind the library does not hold.
    static QString SaveFilter(const QString& extension);
    // The chosen path with "." and the extension appended unless it ends so already (letter case counts).
    static QString SavePath(const QString& chosen, const QString& extension);

    void accept() override;

    QLineEdit* TypeText() const { return m_typeText; }
    QLineEdit* ValueText() const { return m_valueText; }
    QCheckBox* TypeVisible() const { return m_typeVisible; }
    QCheckBox* ValueVisible() const { return m_valueVisible; }
    QLineEdit* TypeX() const { return m_typeX; }
    QLineEdit* TypeY() const { return m_typeY; }
    QLineEdit* ValueX() const { return m_valueX; }
    QLineEdit* ValueY() const { return m_valueY; }
    QPushButton* SaveButton() const { return m_save; }

private:
    void OnSave();

    ISupportedType* m_part = nullptr;
    QString m_name;
    QLineEdit* m_typeText = nullptr;
    QLineEdit* m_valueText = nullptr;
    QCheckBox* m_typeVisible = nullptr;
    QCheckBox* m_valueVisible = nullptr;
    QLineEdit* m_typeX = nullptr;
    QLineEdit* m_typeY = nullptr;
    QLineEdit* m_valueX = nullptr;
    QLineEdit* m_valueY = nullptr;
    QPushButton* m_save = nullptr;
    Point m_typeOffset;
    Point m_valueOffset;
};

// The dialog over the request through the modal-dialog seam; true, with the values in the request, on OK.
bool RunSymbolDialog(SymbolDialogRequest& request, QWidget* parent);
