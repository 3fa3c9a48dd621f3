#include "platform/framework/PrinterSettings.h"

#include "platform/framework/MessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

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
    if (!m_hasDefaultPrinter)
        m_hasDefaultPrinter = !QPrinterInfo::defaultPrinter().isNull();
    return *m_hasDefaultPrinter || m_confirmed;
}

std::optional<Size> PrinterSettings::GetPageSizeMm()
{
    if (!HasSettings())
        return std::nullopt;
    const QRectF page = GetPrinter()->pageLayout().paintRect(QPageLayout::Millimeter);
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

std::unique_ptr<QDialog> PrinterSettings::MakeSetupDialog(QWidget* parent)
{
    QPrinter* printer = GetPrinter();
    // The page setup dialog takes system printers only (it warns on a PDF printer); for a PDF printer
    // the print dialog is Qt's setup, its page settings behind the printer's properties.
    if (printer->outputFormat() == QPrinter::NativeFormat)
        return std::make_unique<QPageSetupDialog>(printer, parent);
    auto dialog = std::make_unique<QPrintDialog>(printer, parent);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            // Setup only: nothing is printed when the dialog closes.
            const QDialogButtonBox standard(QDialogButtonBox::Ok);
            ok->setText(standard.button(QDialogButtonBox::Ok)->text());
        }
    }
    return dialog;
}

bool PrinterSettings::RunSetupDialog(QWidget* parent, bool landscape)
{
    QPrinter* printer = GetPrinter();
    // The dialog opens on the drawing's orientation, also when there was no printer to give it to.
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const std::unique_ptr<QDialog> dialog = MakeSetupDialog(parent);
    if (RunModalDialog(*dialog) != QDialog::Accepted)
        return false;
    m_confirmed = true;
    m_landscape = GetPrinter()->pageLayout().orientation() == QPageLayout::Landscape;
    return true;
}
