#pragma once

#include <QImage>
#include <QString>

namespace imaging {

// Pictures written to files whole or not at all: a failed write leaves no file (and an older file of
// that name as it was). A mono image (QImage::Format_Mono or Format_MonoLSB) is written with 1 bit a
// pixel in black and white, any other with 24 bits a pixel; the resolution, in pixels a metre, goes into
// the file (0: none). Rows are converted one at a time, so the picture is never copied whole. False when
// the image is null or the file cannot be written.

// PNG through libpng: 1-bit greyscale or 24-bit RGB, the resolution in the pHYs chunk.
bool WritePng(const QImage& image, const QString& path, int dotsPerMetreX, int dotsPerMetreY);
// BMP with the 40-byte information header: 1 bit with a black and white palette, or 24 bits.
bool WriteBmp(const QImage& image, const QString& path, int dotsPerMetreX, int dotsPerMetreY);

} // namespace imaging
