#pragma once

#include "common/KFavourites.h"
#include "editor/document/DocumentCommandSeam.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/framework/Application.h"

#include <QString>
#include <QStringList>

#include <memory>

class CMainFrame;
class KEditorDialogs;
class IPrinterPageProvider;
class PrinterSettings;

// Norvanta's application object: one per process, made by main() after the QApplication. InitInstance
// builds the editor in a fixed order (settings, translator, log, the drawing template, the main frame,
// desktop registration and the single instance, the command line, the favourites and the side bar's
// trees, the bar layout, the workspace, the updater); ExitInstance stores the side bar's layout. It
// handles About, the symbol gallery and the updater, and gives the program-wide operations: status-bar
// texts, printer orientation and setup, the symbol chosen in the side bar and the favourites.
class CDrawApp : public Application {
public:
    enum class StartResult {
        Running,   // the event loop is next
        Forwarded, // another instance took the files; this process ends
        Finished,  // the command line's work is done (a drawing printed); this process ends
        Failed     // start-up could not complete
    };

    // What the command line asks for: drawings to open, or one drawing to print ("-p path").
    struct CommandLine {
        QStringList open;
        QString print;
    };

    explicit CDrawApp(QApplication& application);
    ~CDrawApp() override;

    // A path that names no file (a recent entry whose file went away, a dropped folder) is reported.
    Document* OpenDocumentFile(const QString& path) override;

    // The one application object, or nullptr outside its life.
    static CDrawApp* GetApp();

    // The arguments without the program's own name.
    StartResult InitInstance(const QStringList& arguments);
    void ExitInstance();

    // Loads the language again and translates every menu, bar and prompt; on failure the message
    // "unable to init translator" and the texts stay untranslated.
    bool InitTranslator(const QString& language);
    // The updater beside the program ("updater/updater"), started with an argument list; a missing
    // updater is logged and skipped. True when it was started.
    bool StartUpdater(bool silent);
    QString GetUpdaterPath() const;
    static QStringList UpdaterArguments(const QString& language, bool silent);
    // The default printer's orientation; nothing when it was given already or there is no printer.
    void SetLandscape(bool landscape);
    // The page setup dialog; true on OK.
    bool PrintSetup();
    void OnAppAbout();
    // The settings sheet, with the active drawing's pages when there is one.
    void OnFileAppSetup();
    // Opens Others/GalleryUrl when it is an http or https address.
    void OnHelpGallery();

    static CommandLine ParseCommandLine(const QStringList& arguments);
    // Where a crash leaves its report: in the per-user folder.
    static QString CrashReportPath();

    CMainFrame* GetDrawFrame() const { return m_mainFrame.get(); }
    const QString& GetProgramFolder() const { return m_programFolder; }
    QString GetLibraryPath() const;
    QString GetSelectedSymbolPath() const;
    void SetSelectedSymbolPath(const QString& path);
    const KFavourites& GetFavourites() const { return m_favourites; }
    // The favourite last chosen in the favourites pane, as the favourites keep it.
    const QString& GetCurrentFavourite() const { return m_currentFavourite; }
    void SetCurrentFavourite(int id);
    // Adding: the selected symbol becomes a favourite and the favourites pane lists it. Removing: the
    // current favourite goes, from the favourites and from the pane.
    void AddRemoveFavourite(bool add);
    bool GetLoadRecentDocs() const;
    PrinterSettings& GetPrinterSettings() const { return *m_printerSettings; }

protected:
    void ReportPathInUse(const QString& path) override;
    // The workspace, when Others/load_recent_docs is on, with the paths the drawings were saved under.
    void OnCloseConfirmed(const QStringList& paths) override;

private:
    void InstallDocumentSeams();
    void OpenCommandLineFiles(const QStringList& paths);
    // The message for a path that names no file: a folder is named as one.
    static QString NotAFileText(const QString& path, const char* missingKey);
    static QStringList ExistingFiles(const QStringList& paths);
    // Each path that names no file; newDrawingInstead says that a new drawing comes in their place.
    static void ReportMissingFiles(const QStringList& paths, bool newDrawingInstead);
    bool PrintFromCommandLine(const QString& path);
    // A crash report of an earlier run is offered for sending by mail, then moved aside.
    static void OfferCrashReport();
    void RestoreWorkspace();

    QString m_programFolder;
    KFavourites m_favourites;
    QString m_currentFavourite;
    std::unique_ptr<PrinterSettings> m_printerSettings;
    std::unique_ptr<CMainFrame> m_mainFrame;
    IPrinterPageProvider* m_previousPrinter = nullptr;
    decltype(seam::colorDialog)::Answer m_previousColorDialog;
    decltype(seam::printSetup)::Answer m_previousPrintSetup;
    decltype(seam::sendMail)::Answer m_previousSendMail;
    decltype(seam::statusText)::Answer m_previousStatusText;
    std::unique_ptr<KEditorDialogs> m_dialogs;
    bool m_seamsInstalled = false;
};

// Status pane 0: the prompt of a command's string (0 empties the pane), a translation key's text, or a
// text as it stands.
void SetStatusResString(int id);
void SetStatusText(const QString& key);
void SetStatusTextRaw(const QString& text);
// The position pane, in millimetres of the document units given.
void SetStatusPosition(int x, int y);
// Posts the select-tool command to the active view; nothing without one.
void PostCommandToActiveView();
