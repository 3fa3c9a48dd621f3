#pragma once

#include "platform/framework/FrameResources.h"
#include "platform/framework/MainFrame.h"

#include <QStringList>

#include <vector>

// Tovalis's resource tables: menu 128 (no library window open), menu 129 (a library window), toolbar 128,
// accelerator table 128, the command strings ("prompt key\ntooltip key"), the status panes and the titles
// of the bars. Every text is a translation key of lang/<language>.ini.
namespace tovres {

// Menu 128, the accelerators, the command strings and the icons; the texts go through the program's
// translator.
FrameResources FrameResourceTables();
// Menu 129, while a library window is active.
std::vector<MenuEntry> LibraryMenu();
// The 36 slots of toolbar 128; slot 32 is the zoom box's.
ToolBarResource ToolBar();
// The message pane and the three lock panes.
std::vector<StatusPane> StatusPanes();
// The titles of the part and IC property bars and of a library window's library bar.
QString PropsBarTitleKey();
QString IcPropsBarTitleKey();
QString ElemsBarTitleKey();

// A command's string, "prompt key\ntooltip key"; empty for an id without one.
QString CommandStringOf(int id);

// Every translation key the tables use.
QStringList TranslationKeys();

} // namespace tovres
