#include "SettingsStore.h"

QSettings SettingsStore()
{
    return QSettings(QStringLiteral("Norvanta"), QStringLiteral("Norvanta"));
}
