#pragma once

#include "platform/framework/Seam.h"

#include <QString>
#include <QStringList>

class CDrawDoc;
class QWidget;

// The report dialog that shows a bill of materials or a netlist, saves it as a text file or inserts it
// into the drawing as a text. The document builds the lines and asks; the application installs the real
// dialog, tests install answers.
struct ReportDialogRequest {
    // The drawing the report was made of, where the dialog inserts its text. Not owned.
    CDrawDoc* document = nullptr;
    // The document's output lines, without line ends.
    QStringList lines;
    // The translated report title.
    QString caption;
    // Null: the dialog has no parent window. Not owned.
    QWidget* parent = nullptr;
};

namespace seam {
// Runs the dialog modally.
extern Seam<void(const ReportDialogRequest& request)> reportDialog;
} // namespace seam
