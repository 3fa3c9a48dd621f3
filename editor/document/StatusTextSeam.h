#pragma once

#include "platform/framework/Seam.h"

#include <QString>

namespace seam {
// Status pane 0 as the document sets it while it works (opening a drawing), the text as it stands, not
// translated again. The application answers with its status function; unanswered, the text goes nowhere.
extern Seam<void(const QString& text)> statusText;
} // namespace seam
