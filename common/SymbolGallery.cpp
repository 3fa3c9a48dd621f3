/*
 * Takes the gallery address from the settings on each request and hands it to the desktop only
 * after IsGalleryUrl has accepted it.
 */
#include "common/SymbolGallery.h"

#include "common/KLogger.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/WindowSystem.h"

#include <QUrl>

bool IsGalleryUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString GetGalleryUrl()
{
    const QVariant value = SettingsStore().value(QStringLiteral("Others/GalleryUrl"));
    // A value stored as another type counts as no address.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool OpenSymbolGallery()
{
    const QString url = GetGalleryUrl();
    if (!IsGalleryUrl(url)) {
        NV_LOG(KLogger::kWarning, QStringLiteral("Others/GalleryUrl is no http or https address"));
        return false;
    }
    // Parsed in the same strict mode as in the check, so the address opened is the one tested.
    return seam::openUrl(QUrl(url, QUrl::StrictMode));
}
