/*
 * Runs the program's start, CTovalisApp::InitInstance, and checks what stands afterwards:
 * language, menus, zoom, documents, printer settings and the first library window. Apart from the
 * font test, which only calls a static method, each test builds its own CTovalisApp on the shared
 * QApplication, starts it and then looks at the frame or sends it commands. Settings must be
 * written before the start that is to read them. The objects that answer message boxes are
 * likewise made before InitInstance, since the start itself may show one.
 */
#include "common/KFontCollection.h"
#include "common/KGraphElement.h"
#include "common/KTranslator.h"
#include "common/ToolBarIcons.h"
#include "platform/framework/CommandIds.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PrinterPage.h"
#include "platform/framework/PrinterSettings.h"
#include "platform/framework/SettingsStore.h"
#include "platform/widgets/ZoomBox.h"
#include "symbol_editor/app/KIcPropsBar.h"
#include "symbol_editor/app/KPropsBar.h"
#include "symbol_editor/app/TovalisApp.h"
#include "symbol_editor/app/TovalisChildFrame.h"
#include "symbol_editor/app/TovalisMainFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/TovalisView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QMenuBar>

namespace {

// The titles tell which texts are in use: "&File" once a language is loaded, the key
// "ids_menu_file" when loading failed.
QStringList MenuTexts(const CMainFrame& frame)
{
    QStringList texts;
    for (QAction* action : frame.menuBar()->actions())
        texts.append(action->text());
    return texts;
}

class TovalisStartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ClearSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        // The start's steps are checked through the log, so the level has to let information
        // entries through.
        SettingsStore().setValue(QStringLiteral("logging/log_write_level"), KLogger::kInformation);
        KGraphElement::m_bShowoutlets = false;
    }
    // The start turns this program-wide flag on, so it is reset here as well to keep it from
    // reaching later tests.
    void TearDown() override { KGraphElement::m_bShowoutlets = false; }
};

// A file name and a print request on the command line are never read: one empty library window opens.
TEST_F(TovalisStartUpTest, AStartRunsEveryStepAndOpensOneEmptyLibraryWindowWhateverTheArguments)
{
    // Must exist before the application starts, or the first steps would be missed.
    testsupport::ScopedLogCapture log(KLogger::kInformation);
    testsupport::ScopedMessageBoxAnswers noMessages;
    CTovalisApp app(*qApp);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/tmp/relay.npd"), QStringLiteral("-p"), QStringLiteral("x.npd")}));

    // The order counts, and so do the gaps: 6, 7, 12 and 13 are not expected in the log.
    EXPECT_EQ(log.StartUpSteps(),
              QStringList({"2", "3", "4", "5", "8", "9", "10", "11", "14", "15", "16", "17"}));
    EXPECT_EQ(app.GetLanguage(), QStringLiteral("english")) << "Others/Lang is absent";
    EXPECT_EQ(KTranslator::GetTranslator().GetLanguage(), QStringLiteral("english"));
    EXPECT_TRUE(KGraphElement::m_bShowoutlets);
    EXPECT_EQ(&app.GetFontCollection(), &KFontCollection::GetFontCollection());

    CMainFrame* frame = app.GetTovalisFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(CTovalisView::GetMainFrame(), frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Norvanta"));
    // QIcon has no comparison of its own, so both icons are drawn at 32 pixels and compared as
    // images.
    EXPECT_EQ(frame->windowIcon().pixmap(32).toImage(), ProgramIcon().pixmap(32).toImage()) << "not Qt's own icon";
    ASSERT_EQ(app.GetDocuments().size(), 1u);
    auto* document = dynamic_cast<CTovalisDoc*>(app.GetDocuments().front());
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->GetPart());
    EXPECT_TRUE(document->GetPathName().isEmpty());
    ASSERT_EQ(frame->GetChildFrames().size(), 1u);
    auto* window = dynamic_cast<CChildFrame*>(frame->GetActiveChild());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(dynamic_cast<CTovalisView*>(window->GetView()));
    EXPECT_FALSE(frame->GetIcPropsBar()->isVisible()) << "the IC bar is hidden";
    EXPECT_EQ(MenuTexts(*frame), QStringList({"&File", "&Edit", "&Insert", "&Remove", "&View", "&Help"}));

    // Closing the frame has to close the open document too, which leaves the application's list
    // empty.
    frame->close();
    EXPECT_TRUE(app.GetDocuments().empty());
}

TEST_F(TovalisStartUpTest, LanguageSetting)
{
    const struct {
        // Held as UTF-16 because the letter with caron does not exist in Latin-1; the expected
        // names are plain ASCII.
        const char16_t* stored;
        const char* language;
        bool reported;
    } rows[] = {
        {u"english", "english", false},
        // The old spelling with the letter c with caron is read as the file's name.
        {u"česky", "cesky", true},
        {u"klingon", "klingon", true},
        {u"../english", "../english", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        SettingsStore().setValue(QStringLiteral("Others/Lang"), QString::fromUtf16(row.stored));
        // Reading gives back a name even when no such language can be loaded. "klingon" and
        // "../english" come back as stored, and it is the start below that reports them.
        EXPECT_EQ(CTovalisApp::ReadLanguage(), QString::fromLatin1(row.language));

        // One Ok is prepared only for the rows that should show a message; the others get no
        // answers.
        testsupport::ScopedMessageBoxAnswers answers(
            row.reported ? std::vector<MessageResult>{MessageResult::Ok} : std::vector<MessageResult>{});
        CTovalisApp app(*qApp);
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.GetLanguage(), QString::fromLatin1(row.language));
        // Stops here on a wrong count, because front() below needs at least one message.
        ASSERT_EQ(answers.Shown().size(), row.reported ? 1u : 0u);
        if (row.reported) {
            EXPECT_EQ(answers.Shown().front().text, QStringLiteral("unable to init translator"));
            EXPECT_EQ(MenuTexts(*app.GetTovalisFrame()).first(), QStringLiteral("ids_menu_file"))
                << "the menus keep their keys";
        } else {
            EXPECT_EQ(MenuTexts(*app.GetTovalisFrame()).first(), QStringLiteral("&File"));
        }
        EXPECT_EQ(app.GetDocuments().size(), 1u) << "start-up goes on";
    }
}

// No application is started here. The setting is read at each call: the first finds none and
// returns the built-in string, the second returns the string stored in between, unchanged.
TEST_F(TovalisStartUpTest, TheDefaultFontOfNewTexts)
{
    EXPECT_EQ(CTovalisApp::GetDefaultFont(), QStringLiteral("-17,0,0,0,400,0,0,0,0,3,2,1,34,Arial"));
    SettingsStore().setValue(QStringLiteral("default settings/font"), QStringLiteral("-20,0,0,0,700,1,0,0,0,3,2,1,34,Courier"));
    EXPECT_EQ(CTovalisApp::GetDefaultFont(), QStringLiteral("-20,0,0,0,700,1,0,0,0,3,2,1,34,Courier"));
}

TEST_F(TovalisStartUpTest, TheZoomBoxShowsTheWindowsZoomAndTheUsersChoiceZoomsIt)
{
    testsupport::ScopedMessageBoxAnswers noMessages;
    CTovalisApp app(*qApp);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.GetTovalisFrame();
    auto* view = dynamic_cast<CTovalisView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    // Opening the window has already made the view pass its zoom to the box, so both agree before
    // anyone chooses.
    EXPECT_EQ(frame->GetCurZoom(), view->GetZoom()) << "the new window showed its zoom";
    ZoomBox* box = frame->GetZoomToolBar().GetZoomBox();
    const int entry = box->FindZoom(200);
    // Changing the index alone does not reach the view. The signal after it does, and together
    // they stand for a user picking 200%.
    box->setCurrentIndex(entry);
    emit box->activated(entry);
    EXPECT_EQ(view->GetZoom(), 200);
    // The step goes from 200 to the next entry, 400, and must arrive in the box and the view
    // alike.
    ASSERT_TRUE(frame->SendCommand(tovcmd::kZoomIn));
    EXPECT_EQ(frame->GetCurZoom(), 400);
    EXPECT_EQ(view->GetZoom(), 400);
}

TEST_F(TovalisStartUpTest, NewOpensAnotherLibraryWindowAndOpenRefusesEveryFile)
{
    testsupport::ScopedMessageBoxAnswers noMessages;
    CTovalisApp app(*qApp);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.GetTovalisFrame();
    ASSERT_TRUE(frame->SendCommand(cmd::kFileNew));
    EXPECT_EQ(app.GetDocuments().size(), 2u);
    EXPECT_EQ(frame->GetChildFrames().size(), 2u);
    // The refusal is a result that tests as false, with no document added: the count stays at the
    // two opened by the start and by New.
    EXPECT_FALSE(app.OpenDocumentFile(testsupport::FixturePath(QStringLiteral("parts/relay.npd"))));
    EXPECT_EQ(app.GetDocuments().size(), 2u);
}

TEST_F(TovalisStartUpTest, PrintSetupShowsTheSetupOfThePrinterTheCatalogueIsPrintedOn)
{
    testsupport::ScopedMessageBoxAnswers noMessages;
    CTovalisApp app(*qApp);
    ASSERT_TRUE(app.InitInstance({}));
    // The start registers the application's own printer settings as the provider, so printing and
    // the setup dialog share one printer.
    EXPECT_EQ(GetPrinterPageProvider(), &app.GetPrinterSettings());
    QPrinter* shown = nullptr;
    {
        // Takes the place of the modal dialog, which would otherwise wait for a user. It notes the
        // printer in use at that moment and answers as if the dialog was accepted.
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [&](QDialog&) {
            shown = app.GetPrinterSettings().GetPrinter();
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(app.GetTovalisFrame()->SendCommand(tovcmd::kFilePrintSetup));
        EXPECT_EQ(dialog.Calls().size(), 1u);
    }
    // Compared after the dialog has ended, so accepting it must not have switched the provider to
    // another printer object.
    EXPECT_EQ(shown, GetPrinterPageProvider()->GetPrinter());
    app.GetTovalisFrame()->close();
}

} // namespace
