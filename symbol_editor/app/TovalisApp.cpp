/*
 * Starts the program, holds its shared parts and takes them down again. The constructor makes the
 * object reachable through GetApp, installs the printer settings and registers the application's
 * commands. InitInstance then goes through its steps in order: settings and language, the document
 * template, the main frame, and at last the first library window. The destructor withdraws what
 * was installed while the objects behind it still exist.
 */
#include "symbol_editor/app/TovalisApp.h"

#include "common/AboutDlg.h"
#include "common/KFontCollection.h"
#include "common/KGraphElement.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "common/SymbolGallery.h"
#include "common/ToolBarIcons.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PrinterPage.h"
#include "platform/framework/PrinterSettings.h"
#include "platform/framework/SettingsStore.h"
#include "symbol_editor/app/TovalisChildFrame.h"
#include "symbol_editor/app/TovalisMainFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/resources/TovalisResources.h"
#include "symbol_editor/view/TovalisView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace {

// The registry key of both programs, and the application title.
const char* const kProductName = "Norvanta";
const char* const kTranslatorFailed = "unable to init translator";

// Set by the constructor and null again after the destructor, so there should be one application
// object at a time.
CTovalisApp* g_tovalisApp = nullptr;

void LogStep(const char* step)
{
    NV_LOG(KLogger::kInformation, QStringLiteral("start-up: ") + QString::fromLatin1(step));
}

} // namespace

CTovalisApp::CTovalisApp(QApplication& application)
    : Application(application), m_printerSettings(std::make_unique<PrinterSettings>())
{
    g_tovalisApp = this;
    // The former provider is kept so that the destructor can put it back before m_printerSettings
    // is destroyed.
    m_previousPrinter = SetPrinterPageProvider(m_printerSettings.get());
    AddCommand(tovcmd::kAppAbout, [this] { OnAppAbout(); });
    AddCommand(tovcmd::kFilePrintSetup, [this] { OnFilePrintSetup(); });
    AddCommand(tovcmd::kHelpGallery, [] { OpenSymbolGallery(); });
    AddUpdate(tovcmd::kHelpGallery, [](CommandUpdate& update) { update.Enable(IsGalleryUrl(GetGalleryUrl())); });
}

CTovalisApp::~CTovalisApp()
{
    // Documents close first, while the main frame that their windows belong to is still there.
    CloseAllDocuments();
    // Withdraws this object's frame alone; a frame that someone else has set since then stays.
    if (CTovalisView::GetMainFrame() == m_mainFrame.get())
        CTovalisView::SetMainFrame(nullptr);
    // The flag is needed because InitInstance may have failed or never run, and then there is
    // nothing to put back. The installed handler uses m_mainFrame, so it must go before the frame
    // does.
    if (m_statusTextInstalled)
        seam::statusText.Install(std::move(m_previousStatusText));
    SetMainFrame(nullptr);
    m_mainFrame.reset();
    SetPrinterPageProvider(m_previousPrinter);
    g_tovalisApp = nullptr;
}

CTovalisApp* CTovalisApp::GetApp()
{
    return g_tovalisApp;
}

// A stored "česky" becomes the plain "cesky"; other values pass unchanged, and a missing setting
// gives the default language.
QString CTovalisApp::ReadLanguage()
{
    const QString language = ReadSettingText(SettingsStore(), "Others/Lang", QString::fromLatin1(KTranslator::kDefaultLanguage));
    return language == QStringLiteral(u"česky") ? QStringLiteral("cesky") : language;
}

QString CTovalisApp::GetDefaultFont()
{
    return CTovalisDoc::GetDefaultFont();
}

KFontCollection& CTovalisApp::GetFontCollection() const
{
    return KFontCollection::GetFontCollection();
}

bool CTovalisApp::InitInstance([[maybe_unused]] const QStringList& arguments)
{
    // 1: Qt needs no OLE, rich-edit or common-control start.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kProductName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProductName));
    SetMessageBoxCaption(QString::fromLatin1(kProductName));
    QApplication::setWindowIcon(ProgramIcon());
    LogStep("2 settings store");
    m_language = ReadLanguage();
    LogStep("3 language");
    // Makes texts available to the steps that follow. InitTranslator repeats this once the main
    // frame exists, and it is the one that reports a failure.
    KTranslator::GetTranslator().Init(nullptr, m_language);
    LogStep("4 translator");
    m_programFolder = QCoreApplication::applicationDirPath();
    LogStep("5 program folder");
    // 6, 7: the property list's font comes with the property bar; no COM.
    KLogger::Init(QStringLiteral("Tovalis"));
    LogStep("8 log");

    // The three factories make the document, its view and the window around both whenever a
    // library window is opened. The menu is set before the template is moved away, as the local
    // pointer is null afterwards.
    auto docTemplate = std::make_unique<DocTemplate>(
        DocTemplate::Strings{QStringLiteral("KPD"), QStringLiteral("Norvanta library"), QStringLiteral("kpd")},
        [] { return std::make_unique<CTovalisDoc>(); }, []() -> ScrollView* { return new CTovalisView; },
        [](Document& document, ScrollView* view) -> ChildFrame* { return new CChildFrame(document, view); });
    docTemplate->SetMenu(tovres::LibraryMenu());
    AddDocTemplate(std::move(docTemplate));
    LogStep("9 document template");

    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->Create()) {
        NV_LOG(KLogger::kError, QStringLiteral("the main frame could not be created"));
        return false;
    }
    SetMainFrame(m_mainFrame.get());
    CTovalisView::SetMainFrame(m_mainFrame.get());
    // The handler uses m_mainFrame without a check, so it is installed only after the frame has
    // been created.
    m_previousStatusText = seam::statusText.Install([this](const QString& text) { m_mainFrame->SetStatusText(text); });
    m_statusTextInstalled = true;
    LogStep("10 main frame");
    InitTranslator(m_language);
    LogStep("11 translated");
    // 12: the main frame takes dropped files itself; 13: the command line is not read.

    // No show state is given to a program here: three quarters of the screen, and wide enough for the
    // whole toolbar where the screen is.
    if (QScreen* screen = m_mainFrame->screen()) {
        const QRect available = screen->availableGeometry();
        // With 1920 by 1040 available this gives 1440 by 780. A size hint of 1600 widens it to
        // 1600, and on a screen 1280 wide the limit below holds it to 1280.
        const int width = std::max(available.width() * 3 / 4, m_mainFrame->sizeHint().width());
        m_mainFrame->resize(std::min(width, available.width()), available.height() * 3 / 4);
    }
    m_mainFrame->show();
    LogStep("14 main window shown");
    KGraphElement::m_bShowoutlets = true;
    LogStep("15 outlets shown");
    GetFontCollection().Init();
    LogStep("16 fonts");
    // Comes last because the new window needs the template, the main frame and the translated
    // menus.
    OnFileNew();
    LogStep("17 library window");
    return true;
}

// On failure the frame keeps the menus it has. Without a main frame only the translator is loaded,
// and the result is still true.
bool CTovalisApp::InitTranslator(const QString& language)
{
    if (!KTranslator::GetTranslator().Init(nullptr, language)) {
        ShowMessageBox(QString::fromLatin1(kTranslatorFailed), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // The menus of the frame and of the library windows are built again from their keys.
    if (m_mainFrame)
        m_mainFrame->LoadResources(tovres::FrameResourceTables());
    return true;
}

void CTovalisApp::OnFilePrintSetup()
{
    // Read from the printer at each call, so the dialog starts from the orientation now set.
    const bool landscape = m_printerSettings->GetPrinter()->pageLayout().orientation() == QPageLayout::Landscape;
    m_printerSettings->RunSetupDialog(m_mainFrame.get(), landscape);
}

void CTovalisApp::OnAppAbout()
{
    CAboutDlg dialog(QStringLiteral("ids_about_text_tovalis"));
    RunModalDialog(dialog);
}
