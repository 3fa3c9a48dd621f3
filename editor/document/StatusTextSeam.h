#pragma once

#include <QString>

#include <functional>

// Status pane 0 as the document sets it while it works (opening a drawing). The application installs its
// status function; without one the text goes nowhere.
using StatusTextRunner = std::function<void(const QString& text)>;

// Install a runner and return the previous one; an empty runner means none is installed.
StatusTextRunner SetStatusTextRunner(StatusTextRunner runner);
// The text as it stands, not translated again.
void ShowStatusText(const QString& text);
