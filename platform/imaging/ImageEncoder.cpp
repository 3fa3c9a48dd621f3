#include "platform/imaging/ImageEncoder.h"

#include <QImageWriter>
#include <QSaveFile>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace imaging {
namespace {

bool IsMono(const QImage& image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// The 1-bit rows as the files want them (most significant bit first), or 32-bit pixels for 24-bit rows.
QImage Prepared(const QImage& image)
{
    if (IsMono(image))
        return image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

// Whether the colour of index 1 is the lighter one; the files keep 1 for white.
bool OneIsWhite(const QImage& mono)
{
    if (mono.colorCount() < 2)
        return true;
    return qGray(mono.color(1)) >= qGray(mono.color(0));
}

struct RowSource {
    const QImage* image;
    bool mono;
    bool invert;
    png_bytep row;
};

void FillRow(const RowSource& source, int y)
{
    const int width = source.image->width();
    const uchar* line = source.image->constScanLine(y);
    if (source.mono) {
        const size_t bytes = size_t(width + 7) / 8;
        std::memcpy(source.row, line, bytes);
        if (source.invert) {
            for (size_t i = 0; i < bytes; ++i)
                source.row[i] = png_byte(~source.row[i]);
        }
        return;
    }
    const auto* pixels = reinterpret_cast<const QRgb*>(line);
    png_bytep out = source.row;
    for (int x = 0; x < width; ++x) {
        *out++ = png_byte(qRed(pixels[x]));
        *out++ = png_byte(qGreen(pixels[x]));
        *out++ = png_byte(qBlue(pixels[x]));
    }
}

void WriteToDevice(png_structp png, png_bytep data, size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "write failed");
}

void FlushDevice(png_structp) {}

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng reports an error by a long jump back here; nothing with a destructor lives in this frame.
bool WritePngRows(png_structp png, png_infop info, const RowSource& source)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const QImage& image = *source.image;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), source.mono ? 1 : 8,
                 source.mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()), png_uint_32(image.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        FillRow(source, y);
        png_write_row(png, source.row);
    }
    png_write_end(png, info);
    return true;
}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

} // namespace

bool WritePng(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    const QImage prepared = Prepared(image);
    if (prepared.isNull())
        return false;
    const bool mono = IsMono(prepared);
    std::vector<png_byte> row(mono ? size_t(prepared.width() + 7) / 8 : size_t(prepared.width()) * 3);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!writer.png)
        return false;
    writer.info = png_create_info_struct(writer.png);
    if (!writer.info)
        return false;
    png_set_write_fn(writer.png, &file, WriteToDevice, FlushDevice);
    const RowSource source{&prepared, mono, mono && !OneIsWhite(prepared), row.data()};
    if (!WritePngRows(writer.png, writer.info, source))
        return false;
    return file.commit();
}

bool WriteBmp(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    QImage prepared = Prepared(image);
    if (prepared.isNull())
        return false;
    if (IsMono(prepared) && prepared.colorCount() < 2)
        prepared.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "bmp");
    if (!writer.write(prepared))
        return false;
    return file.commit();
}

} // namespace imaging
