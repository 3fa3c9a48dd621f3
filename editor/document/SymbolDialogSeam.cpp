/*
 * Defines the one shared instance of each dialog seam that the header declares extern, with its
 * text label.
 */
#include "editor/document/SymbolDialogSeam.h"

namespace seam {
Seam<bool(SymbolDialogRequest& request)> symbolDialog("symbol dialog");
Seam<bool(TextDialogRequest& request)> textDialog("text dialog");
Seam<bool(GateDialogRequest& request)> gateDialog("gate dialog");
Seam<bool(TransformerDialogRequest& request)> transformerDialog("transformer dialog");
} // namespace seam
