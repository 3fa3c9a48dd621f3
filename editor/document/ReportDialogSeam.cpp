/*
 * Defines the single seam object through which a report dialog is requested.
 */
#include "editor/document/ReportDialogSeam.h"

namespace seam {
Seam<void(const ReportDialogRequest& request)> reportDialog("report dialog");
} // namespace seam
