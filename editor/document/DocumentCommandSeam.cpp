#include "editor/document/DocumentCommandSeam.h"

namespace seam {
Seam<bool(ColorRef& color)> colorDialog("colour dialog");
Seam<bool()> printSetup("print setup");
Seam<bool(const SendMailRequest& request)> sendMail("mail program");
} // namespace seam
