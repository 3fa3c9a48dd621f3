/*
 * Starts the drawing editor, carries out its program-wide operations and takes it down again.
 * InitInstance runs the start in a fixed order, and its result tells the caller whether to enter
 * the event loop or end the process. Files from the command line and the workspace are opened
 * through the OpenDocumentFile override, so a path that names no file is caught in one place.
 * InstallDocumentSeams puts this object's answers behind the shared seams, and the destructor
 * hands the previous ones back. The free status functions reach the frame through g_drawApp and do
 * nothing while either is absent.
 */
#include "editor/app/drawapp.h"

#include "common/AboutDlg.h"
#include "common/AssertReport.h"
#include "common/KGraphElement.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "common/SymbolGallery.h"
#include "editor/app/KFavView.h"
#include "editor/app/OptionsSheet.h"
#include "editor/app/childfrm.h"
#include "editor/app/mainfrm.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawdoc.h"
#include "editor/resources/EditorResources.h"
#include "common/ToolBarIcons.h"
#include "editor/view/drawtool.h"
#include "editor/view/drawvw.h"
#include "platform/framework/CrashHandler.h"
#include "platform/framework/DesktopIntegration.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PrinterPage.h"
#include "platform/framework/PrinterSettings.h"
#include "platform/framework/WindowSystem.h"
#include "platform/framework/Workspace.h"
#include "platform/geometry/Color.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

const char* const kApplicationName = "Norvanta";
const char* const kTranslatorFailed = "unable to init translator";

// Not an owner: the constructor sets it and the destructor clears it last, so documents that close
// during the teardown can still reach the application through GetApp.
CDrawApp* g_drawApp = nullptr;

// The start-up steps go to the log at the information level, so a start that goes wrong can be read back.
void LogStep(const char* step)
{
    NV_LOG(KLogger::kInformation, QStringLiteral("start-up: ") + QString::fromLatin1(step));
}

// GenericDataLocation contains neither organisation nor application name, so the name is added
// here. The result therefore does not depend on the names InitInstance sets, and main can ask for
// the crash report path before that.
QString UserFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QString::fromLatin1(kApplicationName));
}

// Null before the application object exists, and also between its construction and the point where
// InitInstance makes the frame, so callers have to test the result.
CMainFrame* DrawFrame()
{
    CDrawApp* app = CDrawApp::GetApp();
    return app ? app->GetDrawFrame() : nullptr;
}

constexpr int kDesktopIconSize = 256;

// Two values here have partners elsewhere and must change together with them: the extension is the
// one given to the DocTemplate in InitInstance, and the print option is one that ParseCommandLine
// accepts.
DesktopFileType DrawingFileType()
{
    DesktopFileType type;
    type.applicationId = QStringLiteral("norvanta");
    type.applicationName = QStringLiteral("Norvanta");
    type.genericName = QStringLiteral("Schematic Editor");
    type.mimeType = QStringLiteral("application/x-norvanta-drawing");
    type.mimeComment = QStringLiteral("Norvanta Document");
    type.extension = QStringLiteral("sxe");
    type.icon = ProgramIcon().pixmap(kDesktopIconSize).toImage();
    type.printOption = QStringLiteral("--print");
    type.printActionName = QStringLiteral("Print");
    return type;
}

} // namespace

// Registers commands only; the frame and the drawings wait for InitInstance. The printer settings
// are made here because SetLandscape, PrintSetup and GetPrinterSettings dereference them without a
// test.
CDrawApp::CDrawApp(QApplication& application)
    : Application(application)
    , m_printerSettings(std::make_unique<PrinterSettings>())
{
    g_drawApp = this;
    AddCommand(editorcmd::kAppAbout, [this] { OnAppAbout(); });
    AddCommand(editorcmd::kHelpGallery, [this] { OnHelpGallery(); });
    AddCommand(editorcmd::kFileAppSetup, [this] { OnFileAppSetup(); });
    // The address is read inside the handler, not captured, so a changed setting counts at the
    // next update of the command.
    AddUpdate(editorcmd::kHelpGallery,
              [](CommandUpdate& update) { update.Enable(IsGalleryUrl(GetGalleryUrl())); });
    AddCommand(editorcmd::kRunUpdater, [this] { StartUpdater(false); });
}

// The order matters. Drawings close first, while the frame and the seams still stand. The seams go
// back next, because their lambdas hold this object, and m_dialogs goes before the frame its
// function returns. The framework's frame pointer is cleared before the frame is deleted, so it
// does not point at a dead window.
CDrawApp::~CDrawApp()
{
    CloseAllDocuments();
    // Without this test, an application that never reached InstallDocumentSeams would overwrite
    // the seams with its own empty members.
    if (m_seamsInstalled) {
        SetPrinterPageProvider(m_previousPrinter);
        seam::colorDialog.Install(std::move(m_previousColorDialog));
        seam::printSetup.Install(std::move(m_previousPrintSetup));
        seam::sendMail.Install(std::move(m_previousSendMail));
        seam::statusText.Install(std::move(m_previousStatusText));
        m_dialogs.reset();
    }
    SetMainFrame(nullptr);
    m_mainFrame.reset();
    g_drawApp = nullptr;
}

CDrawApp* CDrawApp::GetApp()
{
    return g_drawApp;
}

// Returns Failed when the frame cannot be created, and Forwarded or Finished before the window is
// shown. The numbered log steps show how far a start came: the last one logged is the last stage
// completed.
CDrawApp::StartResult CDrawApp::InitInstance(const QStringList& arguments)
{
    m_programFolder = QCoreApplication::applicationDirPath();
    LogStep("1 program folder");
    // 2, 3: the crash kit and the assertion report come with their own start; until then a failed
    // check is logged. Qt needs no control libraries initialised.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    SetMessageBoxCaption(QString::fromLatin1(kApplicationName));
    QApplication::setWindowIcon(ProgramIcon());
    LogStep("4 settings store");
    EditorSettings& settings = GetEditorSettings();
    // Read before the translator starts, because the language comes from these settings.
    ReadSettings(settings, m_programFolder);
    m_favourites.Load();
    LogStep("5 settings read");
    // A first load without a frame, so that messages shown early, such as the one in
    // OfferCrashReport, have their texts. InitTranslator loads the language again once there are
    // menus to rebuild, and reports a failure then.
    KTranslator::GetTranslator().Init(nullptr, settings.m_lang);
    LogStep("6 translator");
    InstallDocumentSeams();
    SetLandscape(true);
    LogStep("7 printer orientation");
    const QString userFolder = UserFolder();
    // A failure is logged and the start goes on without the folder.
    if (!QFileInfo(userFolder).isDir() && !QDir().mkpath(userFolder))
        NV_LOG(KLogger::kError, QStringLiteral("cannot create ") + userFolder);
    LogStep("8 per-user folder");
    KLogger::Init(QString::fromLatin1(kApplicationName));
    LogStep("9 log");
    OfferCrashReport();
    // 10, 11: no OLE; the recent files are the profile settings the framework keeps.
    LoadRecentFiles();
    LogStep("11 recent files");

    // The mouse tools, shared by every sheet view.
    RegisterTools();
    // The three factories make the drawing, its view and its window. The template has to be
    // registered before the first drawing is opened or made, which happens further down for the
    // command line, the workspace and the new drawing.
    auto docTemplate = std::make_unique<DocTemplate>(
        DocTemplate::Strings{QStringLiteral("Norvanta"), QStringLiteral("Norvanta Files"), QStringLiteral("sxe")},
        [] { return std::make_unique<CDrawDoc>(); }, []() -> ScrollView* { return new CDrawView; },
        [](Document& document, ScrollView* view) -> ChildFrame* { return new CChildFrame(document, view); });
    docTemplate->SetMenu(editorres::DrawingMenu());
    AddDocTemplate(std::move(docTemplate));
    LogStep("13 document template");

    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->Create()) {
        NV_LOG(KLogger::kError, QStringLiteral("the main frame could not be created"));
        return StartResult::Failed;
    }
    SetMainFrame(m_mainFrame.get());
    LogStep("14 main frame");
    // Called after the frame exists, because only then does it also rebuild the menus in the
    // chosen language.
    InitTranslator(settings.m_lang);
    LogStep("15 translated");

    CommandLine commandLine = ParseCommandLine(arguments);
    desktop::Install(DrawingFileType());
    // A print request does not look for a running instance: this process opens and prints the
    // drawing itself.
    if (commandLine.print.isEmpty()) {
        // Paths only: the running instance opens them, this one ends before showing a window.
        if (StartSingleInstance(ExistingFiles(commandLine.open)) == SingleInstance::Role::Forwarded) {
            // A drawing that cannot be found is reported by this start; the running instance goes on as
            // it was, so no new drawing comes instead.
            ReportMissingFiles(commandLine.open, false);
            LogStep("16 forwarded to the running instance");
            return StartResult::Forwarded;
        }
    }
    LogStep("16 desktop entry and single instance");

    if (!commandLine.print.isEmpty()) {
        LogStep(PrintFromCommandLine(commandLine.print) ? "17 command line printed" : "17 command line not printed");
        return StartResult::Finished;
    }
    // The drawings open while the main window is still hidden, which is why the active child is
    // activated again after showMaximized.
    OpenCommandLineFiles(commandLine.open);
    LogStep("17 command line");
    // 18: the main frame takes dropped files itself.
    KGraphElement::m_bShowoutlets = false;
    KGraphElement::m_bShowoutletnumbers = false;

    // Without a window manager a maximised window keeps its size; the screen's size is a fair start.
    if (QScreen* screen = m_mainFrame->screen())
        m_mainFrame->setGeometry(screen->availableGeometry());
    m_mainFrame->showMaximized();
    // A child maximised while its area was hidden keeps its own title bar: maximised again now.
    if (ChildFrame* child = m_mainFrame->GetActiveChild())
        child->ActivateFrame();
    LogStep("20 main window shown");
    m_mainFrame->SetFrameTitle(QString::fromLatin1(kApplicationName));
    m_favourites.ConvertAbs2Rel(settings.m_npdLibrary);
    LogStep("22 favourites relative to the library");
    m_mainFrame->ReloadSymbolTrees();
    LogStep("23 side-bar trees");
    m_mainFrame->LoadBarState();
    LogStep("24 bar layout");
    if (settings.m_loadRecentDocs) {
        RestoreWorkspace();
        LogStep("25 workspace");
    }
    // True when neither the command line nor the workspace opened a drawing; the editor then
    // begins with an empty one.
    if (GetDocuments().empty()) {
        OnFileNew();
        LogStep("26 new drawing");
    }
    if (settings.m_updateAuto) {
        StartUpdater(true);
        LogStep("27 updater");
    }
    LogStep("28 running");
    return StartResult::Running;
}

// The frame is not asked for its layout here: it writes the side bar's width and tab into the
// settings object as they change, and this call stores them. It is meant for the end of the event
// loop.
void CDrawApp::ExitInstance()
{
    WriteLayoutSettings(GetEditorSettings());
}

// A failure returns before the menus are rebuilt. Without a frame the language is loaded and
// nothing else is done.
bool CDrawApp::InitTranslator(const QString& language)
{
    if (!KTranslator::GetTranslator().Init(nullptr, language)) {
        ShowMessageBox(QString::fromLatin1(kTranslatorFailed), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // The menus of the frame and of the drawing windows are built again from their keys.
    if (m_mainFrame)
        m_mainFrame->LoadResources(editorres::FrameResourceTables());
    return true;
}

// Built on m_programFolder, which InitInstance fills as its first step, so the path is meaningful
// only after that.
QString CDrawApp::GetUpdaterPath() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("updater/updater"));
}

// Language "en" with silent set gives the four arguments -language, en, -mode, silent; without
// silent only the first two. Each stays a separate list element, so no quoting is needed.
QStringList CDrawApp::UpdaterArguments(const QString& language, bool silent)
{
    QStringList arguments{QStringLiteral("-language"), language};
    if (silent)
        arguments << QStringLiteral("-mode") << QStringLiteral("silent");
    return arguments;
}

// The file is checked first, so a missing updater gets its own log line at the information level,
// while one that will not start is a warning. The process is detached and outlives the editor,
// with its own folder as working directory. True means that it was started, not that an update
// succeeded.
bool CDrawApp::StartUpdater(bool silent)
{
    const QString path = GetUpdaterPath();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) {
        NV_LOG(KLogger::kInformation, QStringLiteral("no updater at ") + path);
        return false;
    }
    const bool started =
        QProcess::startDetached(path, UpdaterArguments(GetEditorSettings().m_lang, silent), info.absolutePath());
    if (!started)
        NV_LOG(KLogger::kWarning, QStringLiteral("the updater could not be started: ") + path);
    return started;
}

void CDrawApp::SetLandscape(bool landscape)
{
    m_printerSettings->SetLandscape(landscape);
}

// dynamic_cast of a null pointer gives null, so having no active document and having one of
// another type both fall back to landscape, the orientation InitInstance sets.
bool CDrawApp::PrintSetup()
{
    const auto* drawing = dynamic_cast<const CDrawDoc*>(GetActiveDocument());
    return m_printerSettings->RunSetupDialog(m_mainFrame.get(), drawing ? drawing->IsLandscape() : true);
}

void CDrawApp::OnAppAbout()
{
    CAboutDlg dialog(QStringLiteral("ids_about_text"));
    RunModalDialog(dialog);
}

// The sheet gets null when no drawing is active. The callback lets it have the symbol trees read
// again, and tests the frame at the time of the call.
void CDrawApp::OnFileAppSetup()
{
    RunOptionsSheet(dynamic_cast<CDrawDoc*>(GetActiveDocument()), m_programFolder, [this] {
        if (m_mainFrame)
            m_mainFrame->ReloadSymbolTrees();
    });
}

void CDrawApp::OnHelpGallery()
{
    OpenSymbolGallery();
}

// main hands this path to the crash handler and OfferCrashReport looks there on the next start, so
// both must go through this method. It is static because main needs it before the application
// object is made.
QString CDrawApp::CrashReportPath()
{
    return QDir(UserFolder()).filePath(QStringLiteral("crash-report.txt"));
}

// The report goes to the log whatever the user answers; only Yes starts the mail. The question is
// a translated text, so the translator has to be loaded before this call.
void CDrawApp::OfferCrashReport()
{
    const std::optional<QString> report = TakeCrashReport(CrashReportPath());
    if (!report)
        return;
    NV_LOG(KLogger::kError, QStringLiteral("the last run crashed:\n") + *report);
    if (ShowMessageBox(Translated("ids_crash_report_found"), MessageButtons::YesNo, MessageIcon::Question) ==
        MessageResult::Yes)
        SendReportByMail(QStringLiteral("Norvanta Crash Report"), *report);
}

// "-p a.sxe b.sxe" gives print = a.sxe and open = [b.sxe]; InitInstance then prints a.sxe and
// leaves the open list alone. The first print path wins: in "-p a.sxe -p b.sxe" the second option
// takes no path, so b.sxe lands in the open list.
CDrawApp::CommandLine CDrawApp::ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("-p") || argument == QLatin1String("--print")) {
            // The ++i steps over the path, otherwise the next round would also list it as a
            // drawing to open. An option at the very end has no path and changes nothing.
            if (i + 1 < arguments.size() && line.print.isEmpty())
                line.print = arguments.at(++i);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            NV_LOG(KLogger::kWarning, QStringLiteral("unknown option ignored: ") + argument);
        } else if (!argument.isEmpty()) {
            line.open.append(argument);
        }
    }
    return line;
}

// The check uses an absolute, cleaned path, so a relative x/../plan.sxe is compared without the
// detour, while the base class gets the path as it came. An empty path skips the check. A drawing
// that is still open passes even when its file has gone from the disk.
Document* CDrawApp::OpenDocumentFile(const QString& path)
{
    const auto isOpen = [this](const QString& clean) {
        for (Document* document : GetDocuments()) {
            if (document->IsSamePath(clean))
                return true;
        }
        return false;
    };
    const QString clean = path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!clean.isEmpty() && !QFileInfo(clean).isFile() && !isOpen(clean)) {
        ShowMessageBox(NotAFileText(path, "ids_opening_missing"), MessageButtons::Ok, MessageIcon::Warning);
        return nullptr;
    }
    return Application::OpenDocumentFile(path);
}

void CDrawApp::ReportPathInUse(const QString& path)
{
    ShowMessageBox(KTranslator::FillFormat(Translated("ids_saving_path_open"), QDir::toNativeSeparators(path)),
                   MessageButtons::Ok, MessageIcon::Warning);
}

// A folder gets its own text whatever the caller asked for; missingKey applies to a path that is
// not a folder.
QString CDrawApp::NotAFileText(const QString& path, const char* missingKey)
{
    const char* key = QFileInfo(path).isDir() ? "ids_opening_folder" : missingKey;
    return KTranslator::FillFormat(Translated(key), path);
}

// Keeps the order and any duplicates. Folders drop out, since isFile is false for them.
// ReportMissingFiles makes the same test the other way round, so a path is either opened or
// reported.
QStringList CDrawApp::ExistingFiles(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths) {
        if (QFileInfo(path).isFile())
            existing.append(path);
    }
    return existing;
}

// Shows one message box for each such path, and the start waits until it is answered.
void CDrawApp::ReportMissingFiles(const QStringList& paths, bool newDrawingInstead)
{
    const char* missingKey = newDrawingInstead ? "ids_cmdline_file_missing" : "ids_opening_missing";
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            ShowMessageBox(NotAFileText(path, missingKey), MessageButtons::Ok, MessageIcon::Warning);
    }
}

void CDrawApp::OpenCommandLineFiles(const QStringList& paths)
{
    // One that cannot be read the drawing reports.
    const QStringList existing = ExistingFiles(paths);
    ReportMissingFiles(paths, existing.isEmpty());
    for (const QString& path : existing)
        OpenDocumentFile(path);
}

// Works in the main frame before it is shown. False covers a drawing that did not open, one
// without a CDrawView, and a PrintDirect that failed; the last two get the message here. The
// drawings are closed in both cases, since the process ends afterwards.
bool CDrawApp::PrintFromCommandLine(const QString& path)
{
    // OpenDocumentFile reports a path that names no file, and the drawing one it cannot read.
    Document* document = OpenDocumentFile(path);
    if (!document)
        return false;
    bool printed = false;
    for (View* view : document->GetViews()) {
        if (auto* drawView = dynamic_cast<CDrawView*>(view)) {
            // The first drawing view is enough: without the break, a drawing shown in several
            // views would be printed once for each.
            printed = drawView->PrintDirect();
            break;
        }
    }
    if (!printed) {
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_cmdline_print_failed"), path), MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    CloseAllDocuments();
    return printed;
}

void CDrawApp::RestoreWorkspace()
{
    // Failures are ignored: what could be opened stays open.
    for (const QString& path : workspace::ReadWorkspace()) {
        // Tested here so that a file that has gone since the last run is passed over silently;
        // OpenDocumentFile would show a message for it.
        if (QFileInfo(path).isFile())
            OpenDocumentFile(path);
    }
}

// With the setting off, a workspace written earlier stays as it is. RestoreWorkspace reads the
// list at the next start, under the same setting.
void CDrawApp::OnCloseConfirmed(const QStringList& paths)
{
    if (!GetEditorSettings().m_loadRecentDocs)
        return;
    if (!workspace::WriteWorkspace(paths))
        NV_LOG(KLogger::kWarning, QStringLiteral("the workspace could not be written: ") + workspace::WorkspacePath());
}

QString CDrawApp::GetLibraryPath() const
{
    return GetEditorSettings().m_npdLibrary;
}

QString CDrawApp::GetSelectedSymbolPath() const
{
    return GetSelectedSymbol();
}

void CDrawApp::SetSelectedSymbolPath(const QString& path)
{
    SetSelectedSymbol(path);
}

// The path is kept, not the id, because AddRemoveFavourite removes by path.
void CDrawApp::SetCurrentFavourite(int id)
{
    m_currentFavourite = m_favourites.Id2Path(id);
}

// Adding takes the symbol selected in the side bar, removing takes the current favourite. The
// favourites change first, even without a pane; the pane follows only for an id above 0, so a call
// that yields none leaves its list alone.
void CDrawApp::AddRemoveFavourite(bool add)
{
    KFavView* pane = m_mainFrame ? m_mainFrame->GetFavView() : nullptr;
    if (add) {
        const int id = m_favourites.Add(GetSelectedSymbol());
        if (id > 0 && pane)
            pane->AddFavouriteItem(id, m_favourites.Id2Path(id));
    } else {
        const int id = m_favourites.Remove(m_currentFavourite);
        if (id > 0 && pane)
            pane->RemoveFavouriteItem(id);
    }
}

bool CDrawApp::GetLoadRecentDocs() const
{
    return GetEditorSettings().m_loadRecentDocs;
}

// Each Install returns the answer it replaces, which is kept for the destructor. The flag makes a
// second call do nothing; otherwise the saved answers would be this object's own, and the
// destructor would put back lambdas that refer to a dead object. The lambdas read m_mainFrame when
// they run, so they may be installed before the frame is made.
void CDrawApp::InstallDocumentSeams()
{
    if (m_seamsInstalled)
        return;
    m_seamsInstalled = true;
    m_previousPrinter = SetPrinterPageProvider(m_printerSettings.get());
    m_previousColorDialog = seam::colorDialog.Install([this](ColorRef& color) {
        QColorDialog dialog(ToQColor(color), m_mainFrame.get());
        // On Cancel the caller's colour is left untouched and the answer is false.
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return false;
        color = FromQColor(dialog.selectedColor());
        return true;
    });
    m_previousPrintSetup = seam::printSetup.Install([this] { return PrintSetup(); });
    m_dialogs = std::make_unique<KEditorDialogs>([this]() -> QWidget* { return m_mainFrame.get(); });
    m_previousStatusText = seam::statusText.Install([](const QString& text) { SetStatusTextRaw(text); });
    m_previousSendMail = seam::sendMail.Install([](const SendMailRequest& request) {
        // A mailto: link cannot carry a file everywhere: the path goes in as an attachment for the
        // programs that take one and into the text for the others.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), request.title);
        query.addQueryItem(QStringLiteral("body"), request.attachmentPath);
        query.addQueryItem(QStringLiteral("attachment"), QUrl::fromLocalFile(request.attachmentPath).toString());
        QUrl url(QStringLiteral("mailto:"));
        url.setQuery(query);
        return seam::openUrl(url);
    });
}

// An id of 0 gives an empty text without asking the translator; another id is turned into its
// command's string key, and the translated prompt of that key is shown.
void SetStatusResString(int id)
{
    if (CMainFrame* frame = DrawFrame())
        frame->SetStatusText(id == 0 ? QString() : KTranslator::GetTranslator().TranslatePrompt(editorres::CommandStringOf(id)));
}

void SetStatusText(const QString& key)
{
    if (CMainFrame* frame = DrawFrame())
        frame->SetStatusText(Translated(key));
}

void SetStatusTextRaw(const QString& text)
{
    if (CMainFrame* frame = DrawFrame())
        frame->SetStatusText(text);
}

void SetStatusPosition(int x, int y)
{
    if (CMainFrame* frame = DrawFrame())
        frame->SetStatusPosition(x, y);
}

// The frame takes the command; the active view only decides whether it is posted at all.
void PostCommandToActiveView()
{
    CMainFrame* frame = DrawFrame();
    if (frame && frame->GetActiveView())
        frame->PostCommand(editorcmd::kDrawSelect);
}
