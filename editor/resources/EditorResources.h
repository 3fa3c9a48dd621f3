#pragma once

#include "platform/framework/FrameResources.h"
#include "platform/framework/MainFrame.h"

#include <QStringList>

#include <vector>

// The editor's resource tables: the menus of the frame and of a drawing window, the main and graphics
// toolbars, the accelerators, the command strings ("prompt key\ntooltip key"), the bar menu and the
// status panes. Every text is a translation key of lang/<language>.ini.
namespace editorres {

// The menu while no drawing is open, the accelerators, the command strings and the icons; the texts
// go through the program's translator.
FrameResources FrameResourceTables();
// The menu while a drawing window is active.
std::vector<MenuEntry> DrawingMenu();
ToolBarResource MainToolBar();
ToolBarResource GraphicsToolBar();
// The font toolbar's place; its boxes come with the font toolbar itself.
ToolBarResource FontToolBar();
// The right-click menu of the bars: the four bar toggles.
std::vector<MenuEntry> BarMenu();
std::vector<StatusPane> StatusPanes();
// The side bar's title and its two tabs.
QString SideBarTitleKey();
QStringList SideBarTabKeys();

// A command's string, "prompt key\ntooltip key"; empty for an id without one.
QString CommandStringOf(int id);

// Every translation key the tables use.
QStringList TranslationKeys();

} // namespace editorres
