/*
 * Exercises the functions that load and save the editor's settings, in both directions. Two tests
 * start from the store: it is left empty or given raw values by key, then read into an
 * EditorSettings or OptionsSheetValues whose fields are compared. The third starts from filled
 * structs, sends them through the write functions and reads them into a fresh object. The store is
 * shared state that outlasts a test body, so the tests depend on the fixture clearing it around
 * them.
 */
#include "editor/document/EditorSettings.h"

#include "platform/framework/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {


// Put and Get reach the store by raw key, past the functions under test, so a test can plant
// values out of range or see whether a key was written at all.
class EditorSettingsTest : public testing::Test {
protected:
    // Clearing beforehand as well as afterwards keeps the empty-store test independent of whatever
    // ran earlier.
    void SetUp() override { testsupport::ClearSettings(); }
    void TearDown() override { testsupport::ClearSettings(); }
    static void Put(const char* key, const QVariant& value)
    {
        SettingsStore().setValue(QLatin1String(key), value);
    }
    // An absent key comes back as an invalid QVariant, which the check for the unwritten library
    // folder relies on.
    static QVariant Get(const char* key) { return SettingsStore().value(QLatin1String(key)); }
};

TEST_F(EditorSettingsTest, AnEmptyStoreGivesEveryDefault)
{
    EditorSettings s;
    s.m_useUndo = false;  // every value is read, not kept
    ReadSettings(s, "/opt/norvanta/bin");
    EXPECT_TRUE(s.m_confirmDel);
    EXPECT_EQ(s.m_exportType, 3);
    EXPECT_TRUE(s.m_exportFrame);
    EXPECT_EQ(s.m_exportColor, 0u);
    EXPECT_TRUE(s.m_useShapeWire);
    EXPECT_TRUE(s.m_useAutoScroll);
    EXPECT_TRUE(s.m_useUndo);
    EXPECT_EQ(s.m_zoomSteps, 5);
    EXPECT_EQ(s.m_autoSaveInt, 5);
    EXPECT_TRUE(s.m_autoSaveBak);
    EXPECT_EQ(s.m_copyingRenumberingOption, 2);
    EXPECT_EQ(s.m_copyingRenumberingAddValue, 100);
    EXPECT_EQ(s.m_leftSizingBarWidth, 160);
    EXPECT_EQ(s.m_leftSizingBarTabIndex, 0);
    // This default is built from the directory passed to ReadSettings, with the library's folder
    // name appended.
    EXPECT_EQ(s.m_npdLibrary, "/opt/norvanta/bin/Norvanta Library");
    EXPECT_TRUE(s.m_updateAuto);
    EXPECT_EQ(s.m_lang, "english");
    EXPECT_FALSE(s.m_loadRecentDocs);

    const OptionsSheetValues values = ReadOptionsSheetValues();
    EXPECT_EQ(values.m_currentIndex, 0);
    EXPECT_EQ(values.m_pdEditorViewSize, 5);
    EXPECT_EQ(ReadRasterStepSetting(), 20);
    EXPECT_EQ(ReadAuthorSetting(), "");
}

TEST_F(EditorSettingsTest, StoredValuesAreBroughtIntoTheAcceptedRanges)
{
    // The pointer to member lets one loop check different int fields of EditorSettings.
    struct Row { const char* key; QVariant stored; int EditorSettings::*field; int expected; };
    // Two corrections appear here. Zoom steps are clamped to the nearest limit, so 31 gives 30 and
    // -4 gives 0. The bar width is replaced instead: 19 and 901 both give 120, which is not the
    // 160 that an empty store gives. Text that is no number, such as "many", gives the default 5
    // and not 0.
    const Row rows[] = {
        {"Layout/leftSizingBarWidth", 19, &EditorSettings::m_leftSizingBarWidth, 120},
        {"Layout/leftSizingBarWidth", 20, &EditorSettings::m_leftSizingBarWidth, 20},
        {"Layout/leftSizingBarWidth", 900, &EditorSettings::m_leftSizingBarWidth, 900},
        {"Layout/leftSizingBarWidth", 901, &EditorSettings::m_leftSizingBarWidth, 120},
        {"Control/ZoomSteps", 31, &EditorSettings::m_zoomSteps, 30},
        {"Control/ZoomSteps", -4, &EditorSettings::m_zoomSteps, 0},
        {"Control/AutoSaveInt", 11, &EditorSettings::m_autoSaveInt, 10},
        {"Control/AutoSaveInt", 0, &EditorSettings::m_autoSaveInt, 0},
        {"Copying/copyingRenumberingAddValue", 0, &EditorSettings::m_copyingRenumberingAddValue, 1},
        {"Copying/copyingRenumberingAddValue", 20001, &EditorSettings::m_copyingRenumberingAddValue, 20000},
        {"Copying/copyingRenumberingOption", 0, &EditorSettings::m_copyingRenumberingOption, 2},
        {"Copying/copyingRenumberingOption", 3, &EditorSettings::m_copyingRenumberingOption, 3},
        {"Copying/copyingRenumberingOption", 4, &EditorSettings::m_copyingRenumberingOption, 2},
        {"Layout/leftSizingBarTabIndex", 2, &EditorSettings::m_leftSizingBarTabIndex, 0},
        {"Layout/leftSizingBarTabIndex", 1, &EditorSettings::m_leftSizingBarTabIndex, 1},
        {"Export/ExportType", 4, &EditorSettings::m_exportType, 3},
        {"Export/ExportType", 0, &EditorSettings::m_exportType, 0},
        {"Control/ZoomSteps", "many", &EditorSettings::m_zoomSteps, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << "=" << row.stored.toString().toStdString());
        // Several rows share a key, and a value left by an earlier row would still be read, so the
        // store holds just the row's own entry.
        testsupport::ClearSettings();
        Put(row.key, row.stored);
        EditorSettings s;
        ReadSettings(s, "/p");
        EXPECT_EQ(s.*row.field, row.expected);
    }
    // The view size belongs to OptionsSheetValues, which a pointer to an EditorSettings member
    // cannot address, hence separate rows. Put overwrites the same key, so no clearing is needed
    // between them.
    struct ViewSizeRow { int stored, expected; };
    for (const ViewSizeRow& row : {ViewSizeRow{2, 3}, {3, 3}, {20, 20}, {21, 20}}) {
        Put("PdEditor/ViewSize", row.stored);
        EXPECT_EQ(ReadOptionsSheetValues().m_pdEditorViewSize, row.expected) << row.stored;
    }
}

TEST_F(EditorSettingsTest, TheWritePathsStoreWhatIsReadBack)
{
    EditorSettings s;
    s.m_confirmDel = false;
    s.m_useUndo = false;
    s.m_zoomSteps = 12;
    s.m_copyingRenumberingOption = 3;
    s.m_lang = "deutsch";
    s.m_npdLibrary = "/home/u/symbols";
    s.m_leftSizingBarWidth = 222;
    s.m_leftSizingBarTabIndex = 1;
    OptionsSheetValues values;
    values.m_currentIndex = 4;
    values.m_pdEditorViewSize = 8;

    // The call with false has to come first: once the other call has stored the folder, its
    // absence could no longer be seen.
    WriteOptionsSheet(s, values, /*libraryChanged=*/false);
    EXPECT_FALSE(Get("Paths/NpdLibrary").isValid());  // unchanged folder: not written
    WriteOptionsSheet(s, values, /*libraryChanged=*/true);
    WriteLayoutSettings(s);
    SaveExportOptions(s, 1, false, 0x00123456);
    WriteRasterStepSetting(25);
    WriteAuthorSetting("J. Novak");

    EditorSettings back;
    // The directory differs from the stored folder, so a library path built from the default would
    // not match.
    ReadSettings(back, "/p");
    EXPECT_FALSE(back.m_confirmDel);
    EXPECT_FALSE(back.m_useUndo);
    EXPECT_EQ(back.m_zoomSteps, 12);
    EXPECT_EQ(back.m_copyingRenumberingOption, 3);
    EXPECT_EQ(back.m_lang, "deutsch");
    EXPECT_EQ(back.m_npdLibrary, "/home/u/symbols");
    EXPECT_EQ(back.m_leftSizingBarWidth, 222);
    EXPECT_EQ(back.m_leftSizingBarTabIndex, 1);
    EXPECT_EQ(back.m_exportType, 1);
    EXPECT_FALSE(back.m_exportFrame);
    EXPECT_EQ(back.m_exportColor, 0x00123456u);
    EXPECT_EQ(ReadOptionsSheetValues().m_currentIndex, 4);
    EXPECT_EQ(ReadOptionsSheetValues().m_pdEditorViewSize, 8);
    EXPECT_EQ(ReadRasterStepSetting(), 25);
    EXPECT_EQ(ReadAuthorSetting(), "J. Novak");
}

} // namespace
