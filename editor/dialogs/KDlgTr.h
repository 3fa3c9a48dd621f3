#pragma once

#include "editor/document/KTrafo.h"
#include "editor/document/SymbolDialogSeam.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QSpinBox;

// The transformer dialog: the loops of both windings' six sections (0..KWinding::kMaxLoops; a winding
// ends at its first 0) and the core type, with a live preview of the transformer.
class KDlgTr : public QDialog {
public:
    explicit KDlgTr(const TransformerDialogRequest& request, QWidget* parent = nullptr);

    void Store(TransformerDialogRequest& request) const;
    // The transformer the preview draws.
    const KTrafo& PreviewTrafo() const { return m_preview; }

    QSpinBox* PrimaryCount(int section) const { return m_primary[section]; }
    QSpinBox* SecondaryCount(int section) const { return m_secondary[section]; }
    // Core types 1..4.
    QAbstractButton* CoreButton(int coreType) const;

private:
    void TakeValues();

    std::array<QSpinBox*, KWinding::kSections> m_primary{};
    std::array<QSpinBox*, KWinding::kSections> m_secondary{};
    QButtonGroup* m_cores = nullptr;
    QWidget* m_previewFrame = nullptr;
    KTrafo m_preview;
};

bool RunTransformerDialog(TransformerDialogRequest& request, QWidget* parent);
