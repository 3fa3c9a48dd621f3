/*
 * Keeps one plain pointer to the installed provider and never deletes it, so the owner must
 * install another or null before destroying it.
 */
#include "platform/framework/PrinterPage.h"

namespace {

IPrinterPageProvider* g_provider = nullptr;

} // namespace

IPrinterPageProvider* SetPrinterPageProvider(IPrinterPageProvider* provider)
{
    IPrinterPageProvider* previous = g_provider;
    g_provider = provider;
    return previous;
}

IPrinterPageProvider* GetPrinterPageProvider()
{
    return g_provider;
}

QPrinter* ApplicationPrinter()
{
    return g_provider ? g_provider->GetPrinter() : nullptr;
}
