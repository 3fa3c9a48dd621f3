#pragma once

#include "platform/framework/PrinterPage.h"

#include <memory>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// The application's printer settings on a QPrinter, made on first use: the page size the drawings take
// (the printable area in whole millimetres), the orientation last given to it and the print setup
// dialog. There are settings when the system has a default printer or the user confirmed a setup.
class PrinterSettings : public IPrinterPageProvider {
public:
    PrinterSettings();
    ~PrinterSettings() override;

    std::optional<Size> GetPageSizeMm() override;
    // Nothing when the value is the one given last, or when there are no printer settings.
    void SetLandscape(bool landscape) override;
    // The orientation given last: nothing before the first SetLandscape that reached a printer.
    std::optional<bool> GetLandscape() const { return m_landscape; }

    // The setup dialog of the printer in use, on the drawing's orientation, through the modal-dialog
    // runner; true on OK.
    bool RunSetupDialog(QWidget* parent, bool landscape);
    bool HasSettings();
    // Made on first use; a PDF printer when the system has none.
    QPrinter* GetPrinter() override;

private:
    std::unique_ptr<QDialog> MakeSetupDialog(QWidget* parent);

    std::unique_ptr<QPrinter> m_printer;
    std::optional<bool> m_landscape;
    std::optional<bool> m_hasDefaultPrinter;
    bool m_confirmed = false;
};
