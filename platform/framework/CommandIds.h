#pragma once

// The command ids the framework itself handles or fills in. Menus, toolbars, accelerators and posted
// commands share one id space; the program's own commands use ids outside these.
namespace cmd {

constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
// The recent-file entries: kRecentFileFirst is also the menu entry where the list is shown.
constexpr int kRecentFileFirst = 57616;
constexpr int kRecentFileLast = 57631;
constexpr int kWindowNew = 57648;
constexpr int kWindowArrange = 57649;
constexpr int kWindowCascade = 57650;
constexpr int kWindowTileHorizontal = 57651;
constexpr int kWindowTileVertical = 57652;
// The next and the previous window of the list (Ctrl+F6, Ctrl+Shift+F6).
constexpr int kWindowNext = 57654;
constexpr int kWindowPrevious = 57655;
// The list of the open windows at the end of the menu that holds kWindowCascade, the active one checked.
constexpr int kWindowListFirst = 65280;
constexpr int kWindowListLast = 65343;
constexpr int kAppExit = 57665;

} // namespace cmd
