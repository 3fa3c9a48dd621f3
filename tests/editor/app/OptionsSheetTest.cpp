/*
 * Opens the settings sheet, and some of its pages and dialogs on their own, then checks what
 * reaches the settings store, the settings in memory, the logger and the drawing. A seam stands in
 * for the modal loop: while the sheet is open it runs the test's action, whose return value is the
 * dialog's result. OK therefore takes the path of a real run, from the page controls through the
 * sheet to the store or the drawing, and Cancel ends before anything is written. Each test starts
 * with cleared settings and a temporary folder, because settings and log level are shared by the
 * process.
 */
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/app/DocumentPages.h"
#include "editor/app/FontPage.h"
#include "editor/app/OptionsPages.h"
#include "editor/app/OptionsSheet.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/WindowSystem.h"
#include "platform/widgets/TreePropertySheet.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace {

// QSettings writes its file with a delay, so it is synchronised first; otherwise the bytes could
// lack the latest values.
QByteArray SettingsFileBytes()
{
    SettingsStore().sync();
    return testsupport::ReadBytes(SettingsStore().fileName());
}

// Returns the first page of the type in sheet order, or null when there is none. The tests use the
// result at once, so they ask for a drawing's pages only on a sheet opened with a drawing.
template <typename Page>
Page* FindPage(TreePropertySheet& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<Page*>(sheet.GetPage(i)))
            return page;
    }
    return nullptr;
}

// Runs the settings command with the sheet answered by the action; its result is the sheet's.
bool RunSheet(CDrawDoc* drawing, const std::function<int(TreePropertySheet&)>& action, int* reloads = nullptr,
              const QString& programFolder = QString())
{
    // Has to be in place before the sheet runs, or a real modal loop would wait for a user. A
    // dialog of another type fails the test and is rejected instead of being handed to the action.
    testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [&](QDialog& shown) {
        auto* sheet = dynamic_cast<TreePropertySheet*>(&shown);
        EXPECT_TRUE(sheet);
        return sheet ? action(*sheet) : int(QDialog::Rejected);
    });
    // The callback counts the reloads of the library trees; tests that do not care pass no
    // counter.
    return RunOptionsSheet(drawing, programFolder, [reloads] {
        if (reloads)
            ++*reloads;
    });
}

class OptionsSheetTest : public ::testing::Test {
protected:
    // The library lies in the temporary folder, so a folder test does not touch a real one. The
    // log level is reset because the test of the OK button changes it for the whole process.
    void SetUp() override
    {
        testsupport::ClearSettings();
        GetEditorSettings() = EditorSettings();
        GetEditorSettings().m_npdLibrary = m_dir.filePath(QStringLiteral("library"));
        KLogger::SetLogWriteLevel(KLogger::kError);
    }

    QTemporaryDir m_dir;
};

TEST_F(OptionsSheetTest, PagesLieUnderOneTranslatedNodePerPartAndTheDrawingsFollowTheProgramsPages)
{
    // The sheet's result is of no interest here; the checks run inside the action, while the sheet
    // exists.
    RunSheet(nullptr, [](TreePropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), Translated("ids_dlg_settings"));
        EXPECT_EQ(sheet.GetPageCount(), 5);
        EXPECT_EQ(sheet.GetTree()->topLevelItemCount(), 1);
        EXPECT_EQ(sheet.GetTree()->topLevelItem(0)->text(0), Translated("ids_opt_system"));
        EXPECT_EQ(sheet.GetTree()->topLevelItem(0)->childCount(), 5);
        EXPECT_EQ(sheet.GetTree()->topLevelItem(0)->child(4)->text(0), Translated("ids_dlg_service"));
        return int(QDialog::Rejected);
    });
    CDrawDoc drawing;
    RunSheet(&drawing, [](TreePropertySheet& sheet) {
        // The drawing's four pages come after the program's five, so they have the indexes 5 to 8:
        // the print page is 5 and the font page 6. The font test further down relies on that
        // index.
        EXPECT_EQ(sheet.GetPageCount(), 9);
        EXPECT_EQ(sheet.GetTree()->topLevelItemCount(), 2);
        EXPECT_EQ(sheet.GetTree()->topLevelItem(1)->text(0), Translated("ids_opt_document"));
        EXPECT_EQ(sheet.GetTree()->topLevelItem(1)->childCount(), 4);
        EXPECT_TRUE(dynamic_cast<CFontPage*>(sheet.GetPage(6)));
        EXPECT_TRUE(dynamic_cast<CPrintPage*>(sheet.GetPage(5)));
        return int(QDialog::Rejected);
    });
}

// A page that can be told to refuse being left, which is what a false from OnKillActive means to
// the sheet.
class RefusingPage : public PropertyPage {
public:
    using PropertyPage::PropertyPage;
    bool OnKillActive() override { return !refuse; }
    bool refuse = false;
};

TEST_F(OptionsSheetTest, TreeSheetSharesNodesShowsTheFirstPageOfABranchAndKeepsARefusingPage)
{
    // The part of a key before "::" names the node and the rest the page below it. The translator
    // gives "x" and "y" the same text, so the pages "x::d" and "y::e" end up under one node.
    TreePropertySheet sheet(QStringLiteral("s"), [](const QString& key) { return key == "x" || key == "y" ? QStringLiteral("same") : key; });
    auto* first = new RefusingPage(QStringLiteral("a::b"));
    sheet.AddPage(first);
    sheet.AddPage(new PropertyPage(QStringLiteral("a::c")));
    sheet.AddPage(new PropertyPage(QStringLiteral("x::d")));
    sheet.AddPage(new PropertyPage(QStringLiteral("y::e")));
    QTreeWidget* tree = sheet.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2) << "equal translations share a node";
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);

    // The second top node has no page of its own. The first page below it is "x::d", the third one
    // added, hence index 2.
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 2) << "a node without a page shows the first page below it";
    sheet.SetActivePage(0);
    first->refuse = true;
    // Chosen in the tree and not by index, so the tree has already moved when the page refuses and
    // has to be set back.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0)) << "the tree goes back to the page kept";
    // OK asks the shown page as well, so its refusal keeps the sheet from being accepted.
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    // The refusal is lifted first, because the next call also has to leave this page.
    first->refuse = false;
    EXPECT_TRUE(sheet.SetActivePage(99));
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "an index beyond the pages shows the first";
}

TEST_F(OptionsSheetTest, TheStoredStartPageIsShownAndTheLastShownIsStoredOnOk)
{
    // Without a drawing the pages have the indexes 0 to 4, so 4 is the last that can be shown. 7
    // lies beyond them and -3 before them; both fall back to the first page.
    const struct {
        int stored;
        int shown;
    } cases[] = {{4, 4}, {7, 0}, {-3, 0}};
    for (const auto& c : cases) {
        SettingsStore().setValue(QStringLiteral("OptionsDlg/CurrentIndex"), c.stored);
        // Starts at an index no page has, so an action that never ran would fail the comparison.
        int shown = -1;
        EXPECT_TRUE(RunSheet(nullptr, [&](TreePropertySheet& sheet) {
            shown = sheet.GetActiveIndex();
            // Moves to a page that differs from each start page of the table, so a stored 2 can
            // only come from this run.
            sheet.SetActivePage(2);
            return int(QDialog::Accepted);
        }));
        EXPECT_EQ(shown, c.shown) << c.stored;
        EXPECT_EQ(SettingsStore().value(QStringLiteral("OptionsDlg/CurrentIndex")).toInt(), 2);
    }
}

TEST_F(OptionsSheetTest, TheLibraryFolderIsWrittenAndTheTreesReloadedOnlyWhenItChanged)
{
    const QString library = GetEditorSettings().m_npdLibrary;
    int reloads = 0;
    {
        // Answers the folder dialog with the folder it starts from: the user confirms the current
        // library. That counts as no change, so there is no reload and no key in the store.
        testsupport::ScopedSeamAnswer folder(seam::fileDialog, [&](const FileDialogRequest& request) {
            EXPECT_EQ(request.mode, FileDialogRequest::Mode::Folder);
            return request.startPath;
        });
        EXPECT_TRUE(RunSheet(nullptr, [](TreePropertySheet& sheet) {
            FindPage<KPDPathPage>(sheet)->OnChangeFolder();
            return int(QDialog::Accepted);
        }, &reloads));
    }
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(SettingsStore().contains(QStringLiteral("Paths/NpdLibrary")));

    const QString other = m_dir.filePath(QStringLiteral("other"));
    // The answer ends in a slash, but the folder is stored without it. It stays in force for the
    // cancelled run below too.
    testsupport::ScopedSeamAnswer folder(seam::fileDialog, [&](const FileDialogRequest&) { return other + "/"; });
    EXPECT_TRUE(RunSheet(nullptr, [](TreePropertySheet& sheet) {
        FindPage<KPDPathPage>(sheet)->OnChangeFolder();
        return int(QDialog::Accepted);
    }, &reloads));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(GetEditorSettings().m_npdLibrary, other);
    EXPECT_EQ(SettingsStore().value(QStringLiteral("Paths/NpdLibrary")).toString(), other);

    // The whole file is compared, so a cancelled sheet that wrote some other key would be noticed
    // as well.
    const QByteArray before = SettingsFileBytes();
    EXPECT_FALSE(RunSheet(nullptr, [](TreePropertySheet& sheet) {
        FindPage<KPDPathPage>(sheet)->OnChangeFolder();
        FindPage<KDlgControl>(sheet)->m_zoomSteps->setValue(1);
        return int(QDialog::Rejected);
    }, &reloads));
    EXPECT_EQ(SettingsFileBytes(), before) << "Cancel writes nothing";
    EXPECT_EQ(reloads, 1);
}

TEST_F(OptionsSheetTest, OkWritesThePagesValuesAndSetsTheLogLevelAtOnce)
{
    EXPECT_TRUE(RunSheet(nullptr, [](TreePropertySheet& sheet) {
        KDlgControl* control = FindPage<KDlgControl>(sheet);
        control->m_zoomSteps->setValue(12);
        control->m_autoSaveInt->setValue(0);
        control->m_useUndo->setChecked(false);
        KDlgCopying* copying = FindPage<KDlgCopying>(sheet);
        // The added value belongs to the third option alone, so its box is disabled until that
        // option is clicked.
        EXPECT_FALSE(copying->m_addValue->isEnabled()) << "option 2 by default";
        // The buttons count from 0 and the stored option from 1: the third button is stored as 3.
        copying->m_radios[2]->click();
        EXPECT_TRUE(copying->m_addValue->isEnabled());
        copying->m_addValue->setValue(100);
        FindPage<KDlgPdEditor>(sheet)->m_viewSize->setValue(7);
        // The fourth level button is stored as 30, and the logger has to use that level without a
        // restart.
        FindPage<KDlgService>(sheet)->m_levels[3]->click();
        return int(QDialog::Accepted);
    }));
    QSettings store = SettingsStore();
    EXPECT_EQ(store.value(QStringLiteral("Control/ZoomSteps")).toInt(), 12);
    EXPECT_EQ(store.value(QStringLiteral("Control/AutoSaveInt")).toInt(), 0);
    EXPECT_EQ(store.value(QStringLiteral("Control/UseUndo")).toInt(), 0);
    EXPECT_EQ(store.value(QStringLiteral("Copying/copyingRenumberingOption")).toInt(), 3);
    EXPECT_EQ(store.value(QStringLiteral("PdEditor/ViewSize")).toInt(), 7);
    EXPECT_EQ(store.value(QStringLiteral("logging/log_write_level")).toInt(), 30);
    EXPECT_EQ(KLogger::GetLogWriteLevel(), 30);
    // The settings in memory change along with the store, so the running editor does not have to
    // read them again.
    EXPECT_EQ(GetEditorSettings().m_copyingRenumberingOption, 3);
}

TEST_F(OptionsSheetTest, EverySpinBoxRunsOverTheRangeItsValueAccepts)
{
    CDrawDoc drawing;
    RunSheet(&drawing, [](TreePropertySheet& sheet) {
        KDlgControl* control = FindPage<KDlgControl>(sheet);
        CPrintPage* print = FindPage<CPrintPage>(sheet);
        // Each box is pushed one step past both ends. A spin box limits a value set from code to
        // its range, so the value read back is the limit itself: 31 zoom steps become 30 and -1
        // becomes 0.
        const struct {
            QSpinBox* spin;
            int minimum;
            int maximum;
        } spins[] = {
            {control->m_zoomSteps, 0, 30},
            {control->m_autoSaveInt, 0, 10},
            {FindPage<KDlgCopying>(sheet)->m_addValue, 1, 20000},
            {FindPage<KDlgPdEditor>(sheet)->m_viewSize, 3, 20},
            {print->m_pagesAcross, 1, 9},
            {print->m_pagesDown, 1, 9},
            {print->m_scale, 30, 300},
            {print->m_marginLeft, -100, 100},
            {print->m_marginRight, -100, 100},
            {print->m_marginTop, -100, 100},
            {print->m_marginBottom, -100, 100},
        };
        for (const auto& s : spins) {
            s.spin->setValue(s.maximum + 1);
            EXPECT_EQ(s.spin->value(), s.maximum);
            s.spin->setValue(s.minimum - 1);
            EXPECT_EQ(s.spin->value(), s.minimum);
        }
        QDoubleSpinBox* raster = FindPage<CContentsPage>(sheet)->m_raster;
        raster->setValue(0);
        EXPECT_DOUBLE_EQ(raster->value(), 0.1) << "no raster of 0";
        raster->setValue(10.1);
        EXPECT_DOUBLE_EQ(raster->value(), 10.0);
        // The boxes are left at odd values, so the sheet is rejected and neither the settings nor
        // the drawing take them.
        return int(QDialog::Rejected);
    });
}

TEST_F(OptionsSheetTest, LanguagesAreTheIniFilesOfTheLangFolderAndOnlyAnExactNameIsSelected)
{
    QDir program(m_dir.path());
    // A folder whose name ends in .ini must not be listed as a language; neither must the text
    // file. Two names are left, in alphabetical order.
    ASSERT_TRUE(program.mkpath(QStringLiteral("lang/folder.ini")));
    testsupport::WriteBytes(program.filePath(QStringLiteral("lang/english.ini")), "");
    testsupport::WriteBytes(program.filePath(QStringLiteral("lang/deutsch.ini")), "");
    testsupport::WriteBytes(program.filePath(QStringLiteral("lang/readme.txt")), "");
    // "english" follows "deutsch" and so has index 1. The spelling "English" matches no name
    // exactly and selects nothing.
    const struct {
        const char* stored;
        int selected;
    } cases[] = {{"english", 1}, {"English", -1}};
    for (const auto& c : cases) {
        EditorSettings settings;
        settings.m_lang = QString::fromLatin1(c.stored);
        KDlgPdEditor page(settings, 5, m_dir.path());
        ASSERT_EQ(page.m_languages->count(), 2);
        EXPECT_EQ(page.m_languages->itemText(0), QStringLiteral("deutsch"));
        EXPECT_EQ(page.m_languages->currentIndex(), c.selected) << c.stored;
        // A language can be chosen even when the stored one selected nothing, and Store then
        // writes the new name in both cases.
        page.m_languages->setCurrentIndex(0);
        int viewSize = 0;
        page.Store(settings, viewSize);
        EXPECT_EQ(settings.m_lang, QStringLiteral("deutsch"));
    }
}

TEST_F(OptionsSheetTest, TheServicePageFollowsTheLogFileAndADeletedLogIsMadeAgain)
{
    testsupport::ScopedLogCapture capture;
    // Without a sink the entries go to the log file, which is what this page shows and deletes.
    KLogger::SetSink({});
    KLogger::Init(QStringLiteral("OptionsSheetTest"));
    // Removed before the page is made, because the page shows the state of the file from the
    // start: no log means disabled buttons and 0 bytes.
    QFile::remove(KLogger::GetPath());
    KDlgService page;
    EXPECT_FALSE(page.m_delete->isEnabled());
    EXPECT_FALSE(page.m_show->isEnabled());
    EXPECT_EQ(page.m_size->text(), QStringLiteral("0 bytes"));

    page.OnTestLog();
    ASSERT_TRUE(QFile::exists(KLogger::GetPath()));
    EXPECT_TRUE(testsupport::ReadBytes(KLogger::GetPath()).contains("Test of log"));
    EXPECT_TRUE(page.m_delete->isEnabled());
    EXPECT_NE(page.m_size->text(), QStringLiteral("0 bytes"));

    {
        // The question has Cancel as its default button, so a careless Enter keeps the log. The
        // file must still exist after this answer.
        testsupport::ScopedMessageBoxAnswers cancel({MessageResult::Cancel});
        page.OnDeleteLog();
        EXPECT_EQ(cancel.Shown().at(0).defaultButton, MessageResult::Cancel);
    }
    EXPECT_TRUE(QFile::exists(KLogger::GetPath()));
    {
        testsupport::ScopedMessageBoxAnswers ok({MessageResult::Ok});
        page.OnDeleteLog();
    }
    EXPECT_FALSE(QFile::exists(KLogger::GetPath()));
    EXPECT_FALSE(page.m_delete->isEnabled());
    // The logger has to cope with the file gone from under it: the next entry creates it again.
    NV_LOG(KLogger::kError, QStringLiteral("after the delete"));
    EXPECT_TRUE(testsupport::ReadBytes(KLogger::GetPath()).contains("after the delete"));
    QFile::remove(KLogger::GetPath());
}

TEST_F(OptionsSheetTest, TheScratchPadKeepsItsCharactersAndAFailedWriteKeepsTheDialogOpen)
{
    // The scratch pad has a fixed path outside the fixture's folder, so text left by an earlier
    // run is removed first.
    QFile::remove(KDlgCharMap::FilePath());
    {
        KDlgCharMap dialog;
        EXPECT_TRUE(dialog.m_text->toPlainText().isEmpty());
        dialog.m_text->setPlainText(QStringLiteral("Ω≈µ\nαβ"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        // A new dialog has to read the text from the file. The Greek letters, the signs and the
        // line break show that the encoding survives the round trip.
        KDlgCharMap dialog;
        EXPECT_EQ(dialog.m_text->toPlainText(), QStringLiteral("Ω≈µ\nαβ"));
    }
    QFile::remove(KDlgCharMap::FilePath());
    // A file cannot be opened for writing where a folder has its name, so the write fails whatever
    // rights the user has. The file is removed before, since a folder could not be made in its
    // place either.
    ASSERT_TRUE(QDir().mkpath(KDlgCharMap::FilePath())) << "a folder in the file's place";
    KDlgCharMap dialog;
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
    dialog.accept();
    EXPECT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Takes the folder away again, so that the next run can write the scratch pad.
    QDir(KDlgCharMap::FilePath()).removeRecursively();
}

TEST_F(OptionsSheetTest, TheCrashTestAsksFirstAndCancelRaisesNothing)
{
    KDlgCrashTest dialog;
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Cancel});
    // The fault would end the whole test process, so reaching the next line already shows that
    // Cancel held it back.
    dialog.OnFault(0);
    EXPECT_EQ(answers.Shown().size(), 1u);
}

// Runs the drawing's pages with the edit made on them and OK.
bool EditDrawing(CDrawDoc& drawing, const std::function<void(TreePropertySheet&)>& edit)
{
    return RunSheet(&drawing, [&](TreePropertySheet& sheet) {
        edit(sheet);
        return int(QDialog::Accepted);
    });
}

TEST_F(OptionsSheetTest, TheDrawingsPagesWriteBackWhatChangedAsOneChange)
{
    CDrawDoc drawing;
    drawing.OnNewDocument();
    // Records the starting state. There is nothing before it to go back to, so undo is still
    // unavailable and any later undo step comes from the sheet.
    drawing.CheckPoint(QStringLiteral("start"));
    ASSERT_FALSE(drawing.CanUndo());
    EXPECT_TRUE(EditDrawing(drawing, [](TreePropertySheet&) {}));
    EXPECT_FALSE(drawing.CanUndo()) << "OK with nothing changed records nothing";
    EXPECT_FALSE(drawing.IsModified());
    // The raster is stored as the default for the program when it changes, so an untouched value
    // must leave no key behind.
    EXPECT_FALSE(SettingsStore().contains(QStringLiteral("Control/RastrSteps")));

    EXPECT_TRUE(EditDrawing(drawing, [](TreePropertySheet& sheet) {
        FindPage<CSummPage>(sheet)->m_lines[1]->setText(QStringLiteral("relay, coil"));
    }));
    EXPECT_EQ(drawing.m_summary.m_keywords, QStringLiteral("relay, coil"));
    EXPECT_TRUE(drawing.IsModified());
    ASSERT_TRUE(drawing.CanUndo());
    // One undo has to use up the whole edit. If the sheet recorded a change for each page or
    // value, another step would remain.
    drawing.Undo();
    EXPECT_FALSE(drawing.CanUndo()) << "one change";
    // The keywords were edited and not the author, so the author is not kept in the settings.
    EXPECT_FALSE(SettingsStore().contains(QStringLiteral("NV/author")));

    EXPECT_TRUE(EditDrawing(drawing, [](TreePropertySheet& sheet) {
        // The page shows the raster with decimals, the drawing keeps tenths: 2.5 becomes 25, which
        // also goes to the settings.
        FindPage<CContentsPage>(sheet)->m_raster->setValue(2.5);
        FindPage<CSummPage>(sheet)->m_lines[0]->setText(QStringLiteral("J. Nováková"));
        FindPage<CSummPage>(sheet)->m_description->setPlainText(QStringLiteral("two\nlines"));
        CPrintPage* print = FindPage<CPrintPage>(sheet);
        print->m_portrait->click();
        print->m_pagesAcross->setValue(3);
        print->m_marginTop->setValue(-40);
        print->m_scale->setValue(50);
    }));
    EXPECT_EQ(drawing.GetRasterStep(), 25);
    EXPECT_EQ(SettingsStore().value(QStringLiteral("Control/RastrSteps")).toInt(), 25);
    EXPECT_EQ(SettingsStore().value(QStringLiteral("NV/author")).toString(), QStringLiteral("J. Nováková"));
    EXPECT_FALSE(drawing.IsLandscape());
    EXPECT_EQ(drawing.GetPrintZoom(), 50);

    // Saved and read into a second drawing, which shows that the properties are part of the file
    // and do not just live in memory.
    const QString path = m_dir.filePath(QStringLiteral("properties.sxe"));
    ASSERT_TRUE(drawing.OnSaveDocument(path));
    CDrawDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_EQ(reread.m_summary, drawing.m_summary);
    EXPECT_EQ(reread.m_summary.m_description, QStringLiteral("two\nlines"));
    int across = 0;
    int down = 0;
    reread.GetPages(across, down);
    EXPECT_EQ(across, 3);
    EXPECT_FALSE(reread.IsLandscape());
    Rect margins;
    reread.GetMargins(margins);
    EXPECT_EQ(margins.top, -40);
    EXPECT_EQ(reread.GetRasterStep(), 25);
}

TEST_F(OptionsSheetTest, FontsPageKeepsAFaceThatIsNotInstalledAndCannotBeLeftWithoutAUsableSize)
{
    CDrawDoc drawing;
    drawing.OnNewDocument();
    // The font is copied and given a face this machine lacks, as in a drawing brought from
    // elsewhere.
    EFont elsewhere = drawing.m_fonts.GetEfont(1);
    elsewhere.m_faceName = QStringLiteral("Face Of Another Machine");
    drawing.m_fonts.SetEfont(1, elsewhere);

    EXPECT_TRUE(EditDrawing(drawing, [](TreePropertySheet& sheet) {
        CFontPage* page = FindPage<CFontPage>(sheet);
        KDlgFont* texts = page->m_editors[1];
        EXPECT_EQ(texts->m_face->currentText(),
                  KTranslator::FillFormat(Translated("ids_font_not_installed"), QStringLiteral("Face Of Another Machine")));
        KDlgFont* types = page->m_editors[2];
        // A typed size may use the comma: 10,5 points are 105 tenths.
        types->m_size->setEditText(QStringLiteral("10,5"));
        EXPECT_TRUE(page->IsValid());
        EXPECT_EQ(page->GetFont(2).m_size, 105);
        const bool bold = page->GetFont(2).m_bold;
        types->m_bold->click();
        types->m_bold->click();
        EXPECT_EQ(page->GetFont(2).m_bold, bold) << "two clicks leave bold as it was";

        testsupport::ScopedLogCapture log;
        // An empty size makes this editor unusable, and with it the page. It stays so through the
        // change in the next editor, which must not log it again.
        types->m_size->setEditText(QString());
        EXPECT_FALSE(page->IsValid());
        const bool italic = page->GetFont(3).m_italic;
        page->m_editors[3]->m_italic->click();
        EXPECT_EQ(log.Entries().size(), 1u) << "an editor is logged when it becomes unusable, not at every change";
        EXPECT_NE(page->GetFont(3).m_italic, italic) << "the other editors' fonts are still taken";
        EXPECT_FALSE(page->IsValid());
        // The font page has to be the one shown, because only the page being left is asked whether
        // it may be.
        sheet.SetActivePage(6);
        EXPECT_FALSE(sheet.SetActivePage(0)) << "the page cannot be left";
        sheet.accept();
        EXPECT_NE(sheet.result(), QDialog::Accepted);
        // Repairs the size after both refusals, so the action can end with OK and the drawing gets
        // 12 points, which are 120.
        types->m_size->setCurrentIndex(types->m_size->findText(QStringLiteral("12")));
        EXPECT_TRUE(page->IsValid());
        EXPECT_EQ(page->GetFont(2).m_size, 120);
    }));
    // The box showed a note in place of the plain name, but no other face was chosen, so the
    // drawing keeps the original name and not the note.
    EXPECT_EQ(drawing.m_fonts.GetEfont(1).m_faceName, QStringLiteral("Face Of Another Machine"));
    EXPECT_EQ(drawing.m_fonts.GetEfont(2).m_size, 120);
    EXPECT_TRUE(drawing.IsModified());
}

} // namespace
