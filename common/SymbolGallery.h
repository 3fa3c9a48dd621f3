#pragma once

#include <QString>

// The symbol gallery's web page of both programs: the setting Others/GalleryUrl, opened only when it is
// an http or https address with a host.
bool IsGalleryUrl(const QString& url);
QString GetGalleryUrl();
// Opens the page in the desktop's browser; false, logged, when the setting holds no such address.
bool OpenSymbolGallery();
