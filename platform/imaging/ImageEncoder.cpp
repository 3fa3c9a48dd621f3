#include "platform/imaging/ImageEncoder.h"

#include <QSaveFile>

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace imaging {
namespace {

bool IsMono(const QImage& image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// The 1-bit rows as the files want them (most significant bit first), or 32-bit pixels for 24-bit rows:
// the image itself when it has that form, else its conversion kept in `converted`. Never a copy of the
// image: a copy of an image that a painter still draws on would duplicate every pixel.
const QImage& Prepared(const QImage& image, QImage& converted)
{
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_RGB32 ||
        image.format() == QImage::Format_ARGB32)
        return image;
    converted = image.convertToFormat(IsMono(image) ? QImage::Format_Mono : QImage::Format_RGB32);
    return converted;
}

// The rows of a prepared image as both files store them: 1 bit a pixel with 1 for white, or three bytes
// a pixel in the file's order.
class RowSource {
public:
    RowSource(const QImage& image, bool bgr) : m_image(image), m_mono(IsMono(image)), m_bgr(bgr)
    {
        m_invert = m_mono && !OneIsWhite(image);
        m_row.resize(m_mono ? size_t(image.width() + 7) / 8 : size_t(image.width()) * 3);
    }

    bool Mono() const { return m_mono; }
    size_t Bytes() const { return m_row.size(); }
    const uint8_t* Row(int y)
    {
        const uchar* line = m_image.constScanLine(y);
        if (m_mono) {
            std::memcpy(m_row.data(), line, m_row.size());
            if (m_invert) {
                for (uint8_t& byte : m_row)
                    byte = uint8_t(~byte);
            }
            return m_row.data();
        }
        const auto* pixels = reinterpret_cast<const QRgb*>(line);
        uint8_t* out = m_row.data();
        for (int x = 0; x < m_image.width(); ++x) {
            const QRgb p = pixels[x];
            *out++ = uint8_t(m_bgr ? qBlue(p) : qRed(p));
            *out++ = uint8_t(qGreen(p));
            *out++ = uint8_t(m_bgr ? qRed(p) : qBlue(p));
        }
        return m_row.data();
    }

private:
    // Whether the colour of index 1 is the lighter one.
    static bool OneIsWhite(const QImage& mono)
    {
        return mono.colorCount() < 2 || qGray(mono.color(1)) >= qGray(mono.color(0));
    }

    const QImage& m_image;
    bool m_mono;
    bool m_bgr;
    bool m_invert = false;
    std::vector<uint8_t> m_row;
};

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

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    bool mono;
    png_uint_32 dotsPerMetreX;
    png_uint_32 dotsPerMetreY;
};

// libpng reports an error by a long jump back here; nothing with a destructor lives in this frame, and
// the rows come from the caller's source.
bool WritePngRows(png_structp png, png_infop info, const PngHeader& header, RowSource& source)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, header.width, header.height, header.mono ? 1 : 8,
                 header.mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (header.dotsPerMetreX > 0 && header.dotsPerMetreY > 0)
        png_set_pHYs(png, info, header.dotsPerMetreX, header.dotsPerMetreY, PNG_RESOLUTION_METER);
    // Drawings are mostly runs of paper: unfiltered rows and fast deflate cost little in size, and the
    // adaptive filters and the default level took most of an export's time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < header.height; ++y)
        png_write_row(png, source.Row(int(y)));
    png_write_end(png, info);
    return true;
}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

png_uint_32 Resolution(int dotsPerMetre) { return dotsPerMetre > 0 ? png_uint_32(dotsPerMetre) : 0; }

void PutLittleEndian(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

bool WritePng(const QImage& image, const QString& path, int dotsPerMetreX, int dotsPerMetreY)
{
    QImage converted;
    const QImage& prepared = Prepared(image, converted);
    if (prepared.isNull())
        return false;
    RowSource source(prepared, false);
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
    const PngHeader header{png_uint_32(prepared.width()), png_uint_32(prepared.height()), source.Mono(),
                           Resolution(dotsPerMetreX), Resolution(dotsPerMetreY)};
    if (!WritePngRows(writer.png, writer.info, header, source))
        return false;
    return file.commit();
}

bool WriteBmp(const QImage& image, const QString& path, int dotsPerMetreX, int dotsPerMetreY)
{
    QImage converted;
    const QImage& prepared = Prepared(image, converted);
    if (prepared.isNull())
        return false;
    RowSource source(prepared, true);
    constexpr uint32_t kFileHeaderBytes = 14;
    constexpr uint32_t kInfoHeaderBytes = 40;
    const uint32_t paletteBytes = source.Mono() ? 8 : 0;
    const uint64_t stride = (uint64_t(source.Bytes()) + 3) / 4 * 4;
    const uint64_t pixelBytes = stride * uint64_t(prepared.height());
    const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
    if (pixelBytes + offset > std::numeric_limits<uint32_t>::max())
        return false;

    QByteArray head;
    head.append("BM");
    PutLittleEndian(head, uint32_t(offset + pixelBytes), 4);
    PutLittleEndian(head, 0, 4);
    PutLittleEndian(head, offset, 4);
    PutLittleEndian(head, kInfoHeaderBytes, 4);
    PutLittleEndian(head, uint32_t(prepared.width()), 4);
    // A positive height: the rows run from the bottom up.
    PutLittleEndian(head, uint32_t(prepared.height()), 4);
    PutLittleEndian(head, 1, 2);
    PutLittleEndian(head, source.Mono() ? 1 : 24, 2);
    PutLittleEndian(head, 0, 4);
    PutLittleEndian(head, uint32_t(pixelBytes), 4);
    PutLittleEndian(head, uint32_t(std::max(0, dotsPerMetreX)), 4);
    PutLittleEndian(head, uint32_t(std::max(0, dotsPerMetreY)), 4);
    PutLittleEndian(head, source.Mono() ? 2 : 0, 4);
    PutLittleEndian(head, 0, 4);
    if (source.Mono()) {
        PutLittleEndian(head, 0x00000000, 4);
        PutLittleEndian(head, 0x00FFFFFF, 4);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return false;
    const QByteArray padding(int(stride - source.Bytes()), '\0');
    for (int y = prepared.height() - 1; y >= 0; --y) {
        const qint64 bytes = qint64(source.Bytes());
        if (file.write(reinterpret_cast<const char*>(source.Row(y)), bytes) != bytes ||
            file.write(padding) != padding.size())
            return false;
    }
    return file.commit();
}

} // namespace imaging
