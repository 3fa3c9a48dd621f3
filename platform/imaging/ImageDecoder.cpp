/*
 * Picks the decoder for a picture's bytes by format code or by signature and brings its result
 * into one of two pixel formats. DecodeImage goes through Decode, which asks DetectImageType when
 * the code has no case of its own.
 */
#include "platform/imaging/ImageDecoder.h"

#include "platform/imaging/Decoders.h"

namespace imaging {

// Signatures that hold a zero byte are given with their length, since a plain string literal would
// end there.
int DetectImageType(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return kTypePng;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return kTypeJpeg;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return kTypeGif;
    if (bytes.startsWith("BM"))
        return kTypeBmp;
    // The placeable header's key, or a standard header: type 1 or 2, nine words long.
    if (bytes.startsWith("\xD7\xCD\xC6\x9A") || bytes.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
        bytes.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        return kTypeWmf;
    return kTypeDetect;
}

namespace {

QImage Decode(const QByteArray& bytes, int type, const DecodeLimits& limits)
{
    switch (type) {
    case kTypePng: return detail::DecodePng(bytes, limits);
    case kTypeJpeg: return detail::DecodeJpeg(bytes, limits);
    case kTypeGif: return detail::DecodeGif(bytes, limits);
    case kTypeBmp: return detail::DecodeBmp(bytes, limits);
    case kTypeWmf: return detail::PlayWmf(bytes, limits);
    default: {
        // The recursion goes one level deep: a detected type has its own case above, and no match
        // ends in a null image.
        const int detected = DetectImageType(bytes);
        return detected == kTypeDetect ? QImage() : Decode(bytes, detected, limits);
    }
    }
}

} // namespace

QImage DecodeImage(const QByteArray& bytes, int type, const DecodeLimits& limits)
{
    // An explicit code is not checked against the signature here; a mismatch is left to the
    // decoder to refuse.
    QImage image = Decode(bytes, type, limits);
    // In the painter's own formats, so that painting never converts the picture again.
    if (!image.isNull())
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

} // namespace imaging
