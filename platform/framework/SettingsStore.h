#pragma once

#include <QSettings>

// The settings store of both programs: QSettings("Norvanta", "Norvanta") in the native format (the
// registry branch Software\Norvanta\Norvanta on Windows, ~/.config/Norvanta/Norvanta.conf on Linux).
// Every reader and writer opens it here; instances share their contents within the process.
QSettings SettingsStore();
