/*
 * Decodes BMP files and bare DIBs into a QImage, answering failure with a null image. DecodeDib
 * works out where the pixels begin, puts a file header in front of the data and goes on through
 * DecodeBmp, so both kinds pass the same row check, size limits and Qt reader.
 */
#include "platform/imaging/Decoders.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>

namespace imaging::detail {
namespace {

constexpr qsizetype kFileHeaderSize = 14;

quint32 ReadU32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 ReadU16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

// An uncompressed bitmap cut short would decode with its missing rows made up; it is refused instead.
bool HoldsItsRows(const QByteArray& bytes)
{
    constexpr qsizetype kInfoHeaderEnd = kFileHeaderSize + 20;
    if (bytes.size() < kInfoHeaderEnd)
        return false;
    const char* data = bytes.constData();
    // Shorter headers lay out their fields differently, so the offsets below do not apply to them;
    // the reader decides.
    if (ReadU32(data + kFileHeaderSize) < 40)
        return true;
    constexpr quint32 kRgb = 0;
    constexpr quint32 kBitFields = 3;
    const quint32 compression = ReadU32(data + kFileHeaderSize + 16);
    if (compression != kRgb && compression != kBitFields)
        return true;
    const qint64 width = qint32(ReadU32(data + kFileHeaderSize + 4));
    // A negative height marks rows stored top-down, so only its magnitude counts below.
    const qint64 height = qint32(ReadU32(data + kFileHeaderSize + 8));
    const qint64 bitCount = ReadU16(data + kFileHeaderSize + 14);
    // Rows are padded to 32 bits: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12 bytes.
    const qint64 stride = (std::abs(width) * bitCount + 31) / 32 * 4;
    const qint64 available = bytes.size() - qint64(ReadU32(data + 10));
    // Divided rather than multiplied: a claimed size may overflow any product.
    return available >= 0 && (height == 0 || stride <= available / std::abs(height));
}

} // namespace

// Qt's reader, which checks the claimed size against its own allocation limit as well.
QImage DecodeBmp(const QByteArray& bytes, const DecodeLimits& limits)
{
    if (bytes.size() < kFileHeaderSize || !bytes.startsWith("BM") || !HoldsItsRows(bytes))
        return {};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "bmp");
    // The limit is in megabytes at four bytes per pixel; the added 1 keeps it from being 0, which
    // Qt takes as no limit. 1,000,000 pixels give 3 + 1 = 4.
    reader.setAllocationLimit(int(std::min<qint64>(limits.maxPixels * 4 / (1024 * 1024) + 1, 1 << 20)));
    const QSize size = reader.size();
    if (!limits.Allows(size.width(), size.height()))
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return {};
    return image;
}

QImage DecodeDib(const char* data, qsizetype size, const DecodeLimits& limits)
{
    if (size < 12)
        return {};
    const quint32 headerSize = ReadU32(data);
    qint64 paletteBytes = 0;
    if (headerSize == 12) {
        const int bitCount = ReadU16(data + 10);
        paletteBytes = bitCount <= 8 ? qint64(3) << bitCount : 0;
    } else if (headerSize >= 40 && headerSize <= quint32(size)) {
        const int bitCount = ReadU16(data + 14);
        const quint32 compression = ReadU32(data + 16);
        const quint32 used = ReadU32(data + 32);
        // A count of 0 stands for the full palette of the depth, 256 entries for 8 bits, and for
        // none above 8 bits.
        const qint64 colors = used ? qint64(used) : bitCount <= 8 ? qint64(1) << bitCount : 0;
        constexpr quint32 kBitFields = 3;
        // A 40-byte header is followed by three 4-byte colour masks when bit fields are used.
        paletteBytes = colors * 4 + (compression == kBitFields && headerSize == 40 ? 12 : 0);
    } else {
        return {};
    }
    const qint64 bitsOffset = kFileHeaderSize + headerSize + paletteBytes;
    if (bitsOffset > kFileHeaderSize + size)
        return {};
    QByteArray file(kFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(kFileHeaderSize + size), file.data() + 2);
    qToLittleEndian<quint32>(quint32(bitsOffset), file.data() + 10);
    file.append(data, size);
    return DecodeBmp(file, limits);
}

} // namespace imaging::detail
