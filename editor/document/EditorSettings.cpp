/*
 * Carries the editor's settings between the one in-memory set and the settings store, with a text
 * key for each value. ReadSettings fills the set at start-up, and the write functions later put
 * back one group each, so a caller changes the set first and then writes it. Range checks happen
 * only on reading: a write stores what it is given, and an odd number is corrected by the next
 * read. Each function opens its own store object, whose destructor flushes what was set.
 */
#include "EditorSettings.h"

#include "platform/framework/SettingsStore.h"

#include <QDir>
#include <QSettings>

#include <algorithm>

namespace {

bool ReadFlag(QSettings& store, const char* key, bool defaultValue)
{
    return ReadSettingInt(store, key, defaultValue ? 1 : 0) != 0;
}

// Replaces a value outside the range by a chosen one instead of the nearest bound. This suits
// numbers that select a case: a stored renumbering option of 0 becomes 2 here, while a clamp to
// 1..3 would give 1, which is a different choice.
int InRange(int value, int low, int high, int outside)
{
    return value < low || value > high ? outside : value;
}

void WriteInt(QSettings& store, const char* key, int value)
{
    store.setValue(QLatin1String(key), value);
}

} // namespace

EditorSettings& GetEditorSettings()
{
    // Built at the first call with the defaults of the struct, which hold until ReadSettings has
    // run. The reference stays good for the rest of the program.
    static EditorSettings settings;
    return settings;
}

void ReadSettings(EditorSettings& s, const QString& programFolder)
{
    QSettings store = SettingsStore();
    s.m_confirmDel = ReadFlag(store, "Security/ConfirmDel", true);
    s.m_exportType = InRange(ReadSettingInt(store, "Export/ExportType", 3), 0, 3, 3);
    s.m_exportFrame = ReadFlag(store, "Export/ExportFrame", true);
    // Keeps the low 24 bits, so a stored -1 reads as 0x00FFFFFF.
    s.m_exportColor = ColorRef(ReadSettingInt(store, "Export/ExportColor", 0)) & 0x00FFFFFFu;
    s.m_useShapeWire = ReadFlag(store, "Control/UseShapeWire", true);
    s.m_useAutoScroll = ReadFlag(store, "Control/UseAutoScroll", true);
    s.m_useUndo = ReadFlag(store, "Control/UseUndo", true);
    s.m_zoomSteps = std::clamp(ReadSettingInt(store, "Control/ZoomSteps", 5), 0, 30);
    // Here the bounds have meaning: 0 and any negative number turn the automatic save off, while
    // 15 becomes 10 minutes.
    s.m_autoSaveInt = std::clamp(ReadSettingInt(store, "Control/AutoSaveInt", 5), 0, 10);
    s.m_autoSaveBak = ReadFlag(store, "Control/AutoSaveBak", true);
    s.m_copyingRenumberingOption = InRange(ReadSettingInt(store, "Copying/copyingRenumberingOption", 2), 1, 3, 2);
    s.m_copyingRenumberingAddValue = std::clamp(ReadSettingInt(store, "Copying/copyingRenumberingAddValue", 100), 1, 20000);
    // A width the side bar cannot have is replaced by a narrow bar, not by the default.
    s.m_leftSizingBarWidth = InRange(ReadSettingInt(store, "Layout/leftSizingBarWidth", 160), 20, 900, 120);
    s.m_leftSizingBarTabIndex = InRange(ReadSettingInt(store, "Layout/leftSizingBarTabIndex", 0), 0, 1, 0);
    s.m_npdLibrary = ReadSettingText(store, "Paths/NpdLibrary", DefaultLibraryFolder(programFolder));
    s.m_updateAuto = ReadFlag(store, "Others/update_auto", true);
    s.m_lang = ReadSettingText(store, "Others/Lang", QStringLiteral("english"));
    s.m_loadRecentDocs = ReadFlag(store, "Others/load_recent_docs", false);
}

OptionsSheetValues ReadOptionsSheetValues()
{
    QSettings store = SettingsStore();
    OptionsSheetValues values;
    // Only the lower end is checked, so an index beyond the last page passes through to the sheet.
    values.m_currentIndex = std::max(0, ReadSettingInt(store, "OptionsDlg/CurrentIndex", 0));
    values.m_pdEditorViewSize = std::clamp(ReadSettingInt(store, "PdEditor/ViewSize", 5), 3, 20);
    values.m_logWriteLevel = ReadSettingInt(store, "logging/log_write_level", 10);
    return values;
}

// Takes both value sets as already accepted and changes neither. Flags are stored as 1 or 0, which
// ReadFlag turns back by testing for non-zero.
void WriteOptionsSheet(const EditorSettings& s, const OptionsSheetValues& values, bool libraryChanged)
{
    QSettings store = SettingsStore();
    WriteInt(store, "OptionsDlg/CurrentIndex", values.m_currentIndex);
    // While the key is absent, ReadSettings derives the folder from the program folder. Writing it
    // unasked would pin that default in the store.
    if (libraryChanged)
        store.setValue(QStringLiteral("Paths/NpdLibrary"), s.m_npdLibrary);
    WriteInt(store, "Security/ConfirmDel", s.m_confirmDel);
    WriteInt(store, "Control/UseShapeWire", s.m_useShapeWire);
    WriteInt(store, "Control/UseAutoScroll", s.m_useAutoScroll);
    WriteInt(store, "Control/UseUndo", s.m_useUndo);
    WriteInt(store, "Control/ZoomSteps", s.m_zoomSteps);
    WriteInt(store, "Control/AutoSaveInt", s.m_autoSaveInt);
    WriteInt(store, "Control/AutoSaveBak", s.m_autoSaveBak);
    WriteInt(store, "Copying/copyingRenumberingOption", s.m_copyingRenumberingOption);
    WriteInt(store, "Copying/copyingRenumberingAddValue", s.m_copyingRenumberingAddValue);
    WriteInt(store, "PdEditor/ViewSize", values.m_pdEditorViewSize);
    store.setValue(QStringLiteral("Others/Lang"), s.m_lang);
    WriteInt(store, "Others/update_auto", s.m_updateAuto);
    WriteInt(store, "Others/load_recent_docs", s.m_loadRecentDocs);
    WriteInt(store, "logging/log_write_level", values.m_logWriteLevel);
}

// Memory and store are set together, so a later export in the same run sees the new values without
// reading again. A type outside 0..3 would stay in memory but read back as 3.
void SaveExportOptions(EditorSettings& s, int type, bool frame, ColorRef colour)
{
    s.m_exportType = type;
    s.m_exportFrame = frame;
    s.m_exportColor = colour;
    QSettings store = SettingsStore();
    WriteInt(store, "Export/ExportType", type);
    WriteInt(store, "Export/ExportFrame", frame);
    WriteInt(store, "Export/ExportColor", int(colour));
}

void WriteLayoutSettings(const EditorSettings& s)
{
    QSettings store = SettingsStore();
    // A width outside 20..900 written here comes back as 120 at the next start.
    WriteInt(store, "Layout/leftSizingBarWidth", s.m_leftSizingBarWidth);
    WriteInt(store, "Layout/leftSizingBarTabIndex", s.m_leftSizingBarTabIndex);
}

int ReadRasterStepSetting()
{
    QSettings store = SettingsStore();
    // A stored 0 or negative step becomes 1, so callers get a step of at least 1.
    return std::max(1, ReadSettingInt(store, "Control/RastrSteps", 20));
}

void WriteRasterStepSetting(int rasterStep)
{
    QSettings store = SettingsStore();
    WriteInt(store, "Control/RastrSteps", rasterStep);
}

QString ReadAuthorSetting()
{
    QSettings store = SettingsStore();
    return ReadSettingText(store, "NV/author", QString());
}

void WriteAuthorSetting(const QString& author)
{
    QSettings store = SettingsStore();
    store.setValue(QStringLiteral("NV/author"), author);
}
