#pragma once

#include "platform/framework/Seam.h"
#include "platform/geometry/Color.h"

namespace seam {
// The colour dialog: starts on the colour and leaves the chosen one in it; true on OK. The built-in
// answer is Qt's colour dialog over the active window.
extern Seam<bool(ColorRef& color)> colorDialog;
} // namespace seam
