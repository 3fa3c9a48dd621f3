/*
 * Defines the notice-kind seam for status text with an empty built-in answer.
 */
#include "platform/framework/StatusTextSeam.h"

namespace seam {
Seam<void(const QString& text)> statusText("status text", {}, Kind::Notice);
} // namespace seam
