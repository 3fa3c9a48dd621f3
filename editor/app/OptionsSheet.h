#pragma once

#include <QString>

#include <functional>

class CDrawDoc;

// The settings command: the program's pages, and the drawing's behind them when one is active, in one
// sheet. On OK every program setting is written (the library folder only when it changed, and then the
// side bar's trees are reloaded once) and the log's level is set at once; the new language is only
// stored. True on OK.
bool RunOptionsSheet(CDrawDoc* activeDrawing, const QString& programFolder, const std::function<void()>& reloadTrees);
