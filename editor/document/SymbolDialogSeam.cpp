#include "editor/document/SymbolDialogSeam.h"

namespace seam {
Seam<bool(SymbolDialogRequest& request)> symbolDialog("symbol dialog");
Seam<bool(TextDialogRequest& request)> textDialog("text dialog");
} // namespace seam
