#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/StatusTextSeam.h"

#include <QString>
#include <QStringList>

#include <memory>

class CMainFrame;
class IPrinterPageProvider;
class KFontCollection;
class PrinterSettings;

// Tovalis's application object: one per process, made by main() after the QApplication. InitInstance
// starts the translator, the log and the one library-window template, makes the main frame and opens
// one empty library window; the command line is never read. It handles About, the symbol gallery and Print
// Setup, owns the printer the catalogue is printed on (the application's IPrinterPageProvider) and gives
// the default font of new texts. New, Open and Exit are the framework's; files that Open or a drop
// names are refused by the library document.
class CTovalisApp : public Application {
public:

    explicit CTovalisApp(QApplication& application);
    ~CTovalisApp() override;

    // The one application object, or nullptr outside its life.
    static CTovalisApp* GetApp();

    // False when start-up could not complete (the main frame could not be made). The arguments are never
    // read: a file name or a print request on the command line opens nothing.
    bool InitInstance(const QStringList& arguments);

    // Loads the language again and translates the menus of the frame and of the library windows; on
    // failure the message "unable to init translator" and the menus keep their keys.
    bool InitTranslator(const QString& language);
    // Others/Lang, "english" when absent; the old spelling "česky" is read as "cesky".
    static QString ReadLanguage();
    // The font text of a new text element: "default settings/font", passed on to common unchanged.
    static QString GetDefaultFont();

    void OnAppAbout();
    // The setup dialog of the application's printer, on its own orientation.
    void OnFilePrintSetup();
    PrinterSettings& GetPrinterSettings() const { return *m_printerSettings; }

    CMainFrame* GetTovalisFrame() const { return m_mainFrame.get(); }
    const QString& GetProgramFolder() const { return m_programFolder; }
    const QString& GetLanguage() const { return m_language; }
    // The process's font collection, which the IC drawing takes its fonts from.
    KFontCollection& GetFontCollection() const;

private:
    QString m_programFolder;
    QString m_language;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<PrinterSettings> m_printerSettings;
    IPrinterPageProvider* m_previousPrinter = nullptr;
    decltype(seam::statusText)::Answer m_previousStatusText;
    bool m_statusTextInstalled = false;
};
