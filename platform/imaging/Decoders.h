#pragma once

#include "platform/imaging/ImageDecoder.h"

// One decoder per format, behind DecodeImage. Each checks the size its header claims against the
// limits before it allocates pixels.
namespace imaging::detail {

QImage DecodePng(const QByteArray& bytes, const DecodeLimits& limits);
QImage DecodeJpeg(const QByteArray& bytes, const DecodeLimits& limits);
QImage DecodeGif(const QByteArray& bytes, const DecodeLimits& limits);
QImage DecodeBmp(const QByteArray& bytes, const DecodeLimits& limits);
// A device-independent bitmap without its file header (as metafiles embed them).
QImage DecodeDib(const char* data, qsizetype size, const DecodeLimits& limits);
QImage PlayWmf(const QByteArray& bytes, const DecodeLimits& limits);

} // namespace imaging::detail
