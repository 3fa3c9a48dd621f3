#pragma once

#include "platform/geometry/Geometry.h"

#include <optional>

class QPrinter;

// The application's printer settings as the drawing document needs them: the size of one printed page
// and the orientation the document asks for, and the printer the views print on. The application
// installs the real one; without one there is no printer and drawings use the default page.
class IPrinterPageProvider {
public:
    virtual ~IPrinterPageProvider() = default;

    // The printable page of the default printer settings in whole millimetres; nothing when there are no
    // printer settings or no printer can be reached.
    virtual std::optional<Size> GetPageSizeMm() = 0;
    virtual void SetLandscape(bool landscape) = 0;
    // The printer of these settings; null when there is none to print on.
    virtual QPrinter* GetPrinter() { return nullptr; }
};

// The provider stays owned by the caller; returns the previous one (nullptr: no printer).
IPrinterPageProvider* SetPrinterPageProvider(IPrinterPageProvider* provider);
IPrinterPageProvider* GetPrinterPageProvider();
// The installed provider's printer; null without a provider or a printer.
QPrinter* ApplicationPrinter();
