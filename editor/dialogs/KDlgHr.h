#pragma once

#include "editor/dialogs/GatePreview.h"
#include "editor/document/SymbolDialogSeam.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class KPreviewFrame;

// The gate dialog: function, style, layout, input count and inverted inputs, with a live preview.
// Choosing buffer or inverter sets one input and disables the other counts and the checks; any other
// choice enables them again.
class KDlgHr : public QDialog {
public:
    explicit KDlgHr(const GateDialogRequest& request, QWidget* parent = nullptr);

    // The dialog's values into the request (after OK); a group with no button checked (a value out of
    // range read from a file) leaves its field alone.
    void Store(GateDialogRequest& request) const;
    // What the preview shows.
    GatePreviewState PreviewState() const;

    // Buttons in the order of their values: function 0..7, style 0 distinctive / 1 rectangle, layout
    // 0 serried / 1 normal, input count 1..8.
    QAbstractButton* FunctionButton(int function) const;
    QAbstractButton* StyleButton(int index) const;
    QAbstractButton* LayoutButton(int index) const;
    QAbstractButton* InputCountButton(int countMinusOne) const;
    QCheckBox* InvertedCheck(int input) const { return m_inverted[input]; }
    QWidget* Preview() const;

private:
    void ChooseBufferFamily(int function);
    void EnableInputs();

    QButtonGroup* m_functions = nullptr;
    QButtonGroup* m_styles = nullptr;
    QButtonGroup* m_layouts = nullptr;
    QButtonGroup* m_inputCounts = nullptr;
    std::array<QCheckBox*, 8> m_inverted{};
    KPreviewFrame* m_preview = nullptr;
};

bool RunGateDialog(GateDialogRequest& request, QWidget* parent);
