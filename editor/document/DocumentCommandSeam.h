#pragma once

#include "platform/geometry/Color.h"

#include <QString>

#include <functional>

// The document's own commands that open a dialog or another program. The application installs the
// real ones (its colour dialog, its print setup, a mailto: link through the desktop services); tests
// install answers.

// The colour dialog: starts on the colour and leaves the chosen one in it; true on OK.
using ColorDialogRunner = std::function<bool(ColorRef& color)>;
// The print setup dialog; true when the user confirmed a printer or page.
using PrintSetupRunner = std::function<bool()>;

// A drawing to hand to the mail program as an attachment.
struct SendMailRequest {
    QString attachmentPath;
    // The document's title, for the subject.
    QString title;
};
// True when the mail program was started.
using SendMailRunner = std::function<bool(const SendMailRequest& request)>;

// Install a runner and return the previous one; an empty runner means none is installed.
ColorDialogRunner SetColorDialogRunner(ColorDialogRunner runner);
PrintSetupRunner SetPrintSetupRunner(PrintSetupRunner runner);
SendMailRunner SetSendMailRunner(SendMailRunner runner);

// Run the installed one. Without one nothing is shown (logged as an error) and the result is false.
bool RunColorDialog(ColorRef& color);
bool RunPrintSetup();
bool RunSendMail(const SendMailRequest& request);
