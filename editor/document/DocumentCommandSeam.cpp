/*
 * Defines the seams for print setup and for sending mail.
 */
#include "editor/document/DocumentCommandSeam.h"

namespace seam {
Seam<bool()> printSetup("print setup");
Seam<bool(const SendMailRequest& request)> sendMail("mail program");
} // namespace seam
