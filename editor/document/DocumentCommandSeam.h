#pragma once

#include "platform/framework/ColorDialog.h"
#include "platform/framework/Seam.h"
#include "platform/geometry/Color.h"

#include <QString>

// The document's own commands that open a dialog or another program. The application installs the
// real ones (its colour dialog, its print setup, a mailto: link through the desktop services); tests
// install answers.

// A drawing to hand to the mail program as an attachment.
struct SendMailRequest {
    QString attachmentPath;
    // The document's title, for the subject.
    QString title;
};

namespace seam {
// The print setup dialog; true when the user confirmed a printer or page.
extern Seam<bool()> printSetup;
// True when the mail program was started.
extern Seam<bool(const SendMailRequest& request)> sendMail;
} // namespace seam
