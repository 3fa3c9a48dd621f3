/*
 * Holds one printer and answers questions about its page. The printer is made on first use;
 * GetPageSizeMm() and SetLandscape() go to it only when HasSettings() finds a default printer or a
 * confirmed setup dialog.
 */
#include "editor/app/PrinterSettings.h"

#include "platform/framework/MessageBox.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

PrinterSettings::PrinterSettings() = default;

PrinterSettings::~PrinterSettings() = default;

QPrinter* PrinterSettings::GetPrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

bool PrinterSettings::HasSettings()
{
    // Tests whether an answer is stored, not what it is, so the system is asked only once.
    if (!m_hasDefaultPrinter)
        m_hasDefaultPrinter = !QPrinterInfo::defaultPrinter().isNull();
    return *m_hasDefaultPrinter || m_confirmed;
}

std::optional<Size> PrinterSettings::GetPageSizeMm()
{
    if (!HasSettings())
        return std::nullopt;
    const QRectF page = GetPrinter()->pageLayout().paintRect(QPageLayout::Millimeter);
    // Rounded to whole millimetres: 209.6 becomes 210.
    const int width = static_cast<int>(std::lround(page.width()));
    const int height = static_cast<int>(std::lround(page.height()));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return Size(width, height);
}

void PrinterSettings::SetLandscape(bool landscape)
{
    if (m_landscape == landscape || !HasSettings())
        return;
    GetPrinter()->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_landscape = landscape;
}

bool PrinterSettings::RunSetupDialog(QWidget* parent)
{
    QPageSetupDialog dialog(GetPrinter(), parent);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    m_confirmed = true;
    // The user may have turned the page in the dialog; without this SetLandscape() would compare
    // with the old orientation.
    m_landscape = GetPrinter()->pageLayout().orientation() == QPageLayout::Landscape;
    return true;
}
