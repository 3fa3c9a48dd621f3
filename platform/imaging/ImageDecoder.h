#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace imaging {

// Picture format codes, as drawings store them with each embedded picture.
constexpr int kTypeDetect = 0;
constexpr int kTypeBmp = 1;
constexpr int kTypeGif = 2;
constexpr int kTypeJpeg = 3;
constexpr int kTypePng = 4;
constexpr int kTypeWmf = 9;

// What a decoder may allocate for one picture. A header is outside input and may claim any size, so
// the size is checked before any pixel is allocated.
struct DecodeLimits {
    int maxSide = 32767;
    qint64 maxPixels = qint64(1) << 26;

    bool Allows(qint64 width, qint64 height) const
    {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }
};

// The picture the bytes hold, decoded as the format code says; kTypeDetect and every other code try
// the formats by their signatures. A null image when the bytes are no picture of that format, are cut
// short or damaged, or would exceed the limits. Never throws, never aborts.
QImage DecodeImage(const QByteArray& bytes, int type, const DecodeLimits& limits = {});

// The format code the bytes' signature names; kTypeDetect for none.
int DetectImageType(const QByteArray& bytes);

} // namespace imaging
