/*
 * Defines the two dialog hooks through which callers request property editing.
 */
#include "editor/document/ObjectPropertiesSeam.h"

namespace seam {
Seam<bool(ObjectPropertiesRequest& request)> objectProperties("object property sheet");
Seam<bool(ImageDialogRequest& request)> imageDialog("picture dialog");
} // namespace seam
