#pragma once

#include "platform/framework/Seam.h"
#include "platform/geometry/Geometry.h"

#include <QString>

#include <array>

class ISupportedType;

// The dialogs that symbols and their labels ask for. The model fills a request, the dialog edits it in
// place and the model takes the values back when it ends with OK. The application installs the real
// dialogs; tests install answers.

// The symbol dialog: the texts, anchor offsets and visibility of a symbol's two labels.
struct SymbolDialogRequest {
    QString typeText;
    QString valueText;
    // Each label's anchor relative to the symbol's centre, 0.1 mm.
    Point typeOffset;
    Point valueOffset;
    bool typeVisible = true;
    bool valueVisible = true;
    // Shown only.
    QString name;
    // What the dialog's Save button writes; null hides the button. Not owned.
    ISupportedType* part = nullptr;
};

// The text dialog of a label or a free text.
struct TextDialogRequest {
    // Type and value labels: one line of text.
    bool label = false;
    QString text;
    Rect box;
};

// The gate dialog: the fields of a logic gate as KHradlo keeps them.
struct GateDialogRequest {
    int gateType = 0;            // 0..7, KHradlo::GateType
    int style = 1;               // 1 distinctive shapes, 0 rectangle
    int serried = 0;             // inputs packed close together
    int inputCountMinusOne = 0;  // 0..7
    std::array<int, 8> inverted{};

    bool operator==(const GateDialogRequest&) const = default;
};

// The transformer dialog: the loops of both windings' six sections and the core type (KTrafo::CoreType).
struct TransformerDialogRequest {
    std::array<int, 6> primary{};
    std::array<int, 6> secondary{};
    int coreType = 2;

    bool operator==(const TransformerDialogRequest&) const = default;
};

namespace seam {
// Each returns true when the dialog ended with OK.
extern Seam<bool(SymbolDialogRequest& request)> symbolDialog;
extern Seam<bool(TextDialogRequest& request)> textDialog;
extern Seam<bool(GateDialogRequest& request)> gateDialog;
extern Seam<bool(TransformerDialogRequest& request)> transformerDialog;
} // namespace seam
