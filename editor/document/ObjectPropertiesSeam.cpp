#include "editor/document/ObjectPropertiesSeam.h"

namespace seam {
Seam<bool(ObjectPropertiesRequest& request)> objectProperties("object property sheet");
} // namespace seam
