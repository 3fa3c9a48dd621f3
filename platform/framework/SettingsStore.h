#pragma once

#include <QAnyStringView>
#include <QSettings>
#include <QString>

// The settings store of both programs: QSettings("Norvanta", "Norvanta") in the native format (the
// registry branch Software\Norvanta\Norvanta on Windows, ~/.config/Norvanta/Norvanta.conf on Linux).
// Every reader and writer opens it here; instances share their contents within the process.
QSettings SettingsStore();

// The integer stored under the key ("Section/Value"); the default when there is none or it is no integer.
// The caller brings it into its range.
int ReadSettingInt(const QSettings& store, QAnyStringView key, int defaultValue);
// The text stored under the key; the default when there is none.
QString ReadSettingText(const QSettings& store, QAnyStringView key, const QString& defaultValue);
