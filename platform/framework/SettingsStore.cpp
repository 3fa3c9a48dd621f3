/*
 * Opens the program's settings store and reads values from it, falling back to the caller's
 * default.
 */
#include "SettingsStore.h"

QSettings SettingsStore()
{
    return QSettings(QStringLiteral("Norvanta"), QStringLiteral("Norvanta"));
}

int ReadSettingInt(const QSettings& store, QAnyStringView key, int defaultValue)
{
    const QVariant value = store.value(key);
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int result = value.toInt(&ok);
    // Text "12" reads as 12 and a stored 0 is kept, but "abc" gives the default.
    return ok ? result : defaultValue;
}

QString ReadSettingText(const QSettings& store, QAnyStringView key, const QString& defaultValue)
{
    const QVariant value = store.value(key);
    return value.isValid() ? value.toString() : defaultValue;
}
