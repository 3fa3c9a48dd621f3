#pragma once

#include "common/LibraryPath.h"
#include "platform/geometry/Color.h"

#include <QString>

// The editor's settings, held while the program runs. They live at the lowest layer of the editor because
// the document reads them (undo, backup copies, the library folder); the application and its settings
// sheet write them through the functions below. All of them are in SettingsStore().
struct EditorSettings {
    // Security
    bool m_confirmDel = true;
    // Export
    int m_exportType = 3;  // 0 sheet with frame and title block, 1 sheet, 2 visible part, 3 used part
    bool m_exportFrame = true;
    ColorRef m_exportColor = 0;
    // Control
    bool m_useShapeWire = true;
    bool m_useAutoScroll = true;
    bool m_useUndo = true;
    int m_zoomSteps = 5;
    int m_autoSaveInt = 5;  // minutes; 0 turns the automatic save off
    bool m_autoSaveBak = true;
    // Copying
    int m_copyingRenumberingOption = 2;  // 1 none, 2 next free number, 3 add a value
    int m_copyingRenumberingAddValue = 100;
    // Layout
    int m_leftSizingBarWidth = 160;
    int m_leftSizingBarTabIndex = 0;  // 0 library, 1 favourites
    // Paths
    QString m_npdLibrary;  // the library folder, without a trailing separator
    // Others
    bool m_updateAuto = true;
    QString m_lang = QStringLiteral("english");
    bool m_loadRecentDocs = false;
};

// The program's one set of settings values.
EditorSettings& GetEditorSettings();

// Reads every setting of the start-up in its order; a missing value gives its default, and values outside
// the ranges the settings sheet accepts are brought into them.
void ReadSettings(EditorSettings& settings, const QString& programFolder);

// What the settings sheet shows and writes besides the values above.
struct OptionsSheetValues {
    int m_currentIndex = 0;  // OptionsDlg/CurrentIndex: the page shown first
    int m_pdEditorViewSize = 5;  // PdEditor/ViewSize: half extent of the symbol editor's canvas, cm
    int m_logWriteLevel = 10;  // logging/log_write_level
};
OptionsSheetValues ReadOptionsSheetValues();
// The settings sheet's OK, in its order; the library folder is written only when it was changed.
void WriteOptionsSheet(const EditorSettings& settings, const OptionsSheetValues& values, bool libraryChanged);
// The export dialog's OK: stores the three export values and writes them.
void SaveExportOptions(EditorSettings& settings, int type, bool frame, ColorRef colour);
// The application's exit: the side bar's width and tab.
void WriteLayoutSettings(const EditorSettings& settings);

// Values of the document properties sheet that new drawings start with.
int ReadRasterStepSetting();
void WriteRasterStepSetting(int rasterStep);
QString ReadAuthorSetting();
void WriteAuthorSetting(const QString& author);
