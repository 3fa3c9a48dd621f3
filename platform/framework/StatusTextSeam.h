#pragma once

#include "platform/framework/Seam.h"

#include <QString>

namespace seam {
// Status pane 0 as a document sets it while it works (opening a drawing, saving a symbol), the text as it
// stands, not translated again. Each program answers with its status function; unanswered, the text goes
// nowhere.
extern Seam<void(const QString& text)> statusText;
} // namespace seam
