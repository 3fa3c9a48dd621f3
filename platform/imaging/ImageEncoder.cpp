#include "platform/imaging/ImageEncoder.h"

#include <QSaveFile>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace imaging {
namespace {

bool IsMono(const QImage& image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// The 1-bit rows as the files want them (most significant bit first), or 32-bit pixels for 24-bit rows:
// the band itself when it has that form, else its conversion kept in `converted`. Never a copy of the
// band: a copy of an image that a painter still draws on would duplicate every pixel.
const QImage& Prepared(const QImage& band, bool mono, QImage& converted)
{
    if (mono ? band.format() == QImage::Format_Mono
             : band.format() == QImage::Format_RGB32 || band.format() == QImage::Format_ARGB32)
        return band;
    converted = band.convertToFormat(mono ? QImage::Format_Mono : QImage::Format_RGB32, Qt::ThresholdDither);
    return converted;
}

// The bytes of one row in both files before padding: 1 bit or three bytes a pixel.
size_t RowBytes(int width, bool mono) { return mono ? size_t(width + 7) / 8 : size_t(width) * 3; }

// The rows of a prepared image as both files store them: 1 bit a pixel with 1 for white, or three bytes
// a pixel in the file's order.
class RowSource {
public:
    RowSource(const QImage& image, bool bgr) : m_image(image), m_mono(IsMono(image)), m_bgr(bgr)
    {
        m_invert = m_mono && !OneIsWhite(image);
        m_row.resize(RowBytes(image.width(), m_mono));
    }

    size_t Bytes() const { return m_row.size(); }
    const uint8_t* Row(int y)
    {
        const uchar* line = m_image.constScanLine(y);
        uint8_t* out = m_row.data();
        if (m_mono) {
            std::memcpy(out, line, m_row.size());
            if (m_invert) {
                for (uint8_t& byte : m_row)
                    byte = uint8_t(~byte);
            }
            return out;
        }
        const auto* pixels = reinterpret_cast<const QRgb*>(line);
        const auto* end = pixels + m_row.size() / 3;
        const int first = m_bgr ? 0 : 16;
        const int last = m_bgr ? 16 : 0;
        for (; pixels != end; ++pixels, out += 3) {
            const QRgb p = *pixels;
            out[0] = uint8_t(p >> first);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p >> last);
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

// libpng reports an error by a long jump back into these two; nothing with a destructor lives in their
// frames. libpng writes the signature and the chunks, the image data comes deflated from DeflatePart.
bool BeginPng(png_structp png, png_infop info, const PngHeader& header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, header.width, header.height, header.mono ? 1 : 8,
                 header.mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (header.dotsPerMetreX > 0 && header.dotsPerMetreY > 0)
        png_set_pHYs(png, info, header.dotsPerMetreX, header.dotsPerMetreY, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    return true;
}

bool WritePngChunk(png_structp png, const char* name, const std::vector<uint8_t>& data)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_chunk(png, reinterpret_cast<png_const_bytep>(name), data.data(), data.size());
    return true;
}

// A part of a band's rows deflated on its own: a raw deflate stream that ends on a byte after an empty
// stored block, or with the final block for the picture's last part, so the parts' streams joined are
// the picture's stream. The part's checksum goes with it, to be combined with the others'.
struct DeflatedPart {
    std::vector<uint8_t> bytes;
    uLong adler = 0;
    size_t rawBytes = 0;
    bool ok = false;
};

using RawRows = std::shared_ptr<const std::vector<uint8_t>>;

DeflatedPart DeflatePart(const RawRows& raw, size_t begin, size_t end, bool last)
{
    DeflatedPart part;
    part.rawBytes = end - begin;
    part.adler = adler32_z(adler32_z(0, nullptr, 0), raw->data() + begin, part.rawBytes);
    z_stream z{};
    // Drawings are mostly runs of paper: unfiltered rows and the fastest level cost little in size, and
    // the adaptive filters and the default level took most of an export's time.
    if (deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return part;
    part.bytes.resize(deflateBound(&z, uLong(part.rawBytes)) + 16);
    z.next_in = const_cast<Bytef*>(raw->data() + begin);
    z.avail_in = uInt(part.rawBytes);
    z.next_out = part.bytes.data();
    z.avail_out = uInt(part.bytes.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    part.ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0;
    part.bytes.resize(part.bytes.size() - z.avail_out);
    deflateEnd(&z);
    return part;
}

// A band is deflated in as many parts at once as there are processors to spare, up to four, while the
// next band is drawn.
size_t PartsOfABand()
{
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 5) - 1;
}

png_uint_32 Resolution(int dotsPerMetre) { return dotsPerMetre > 0 ? png_uint_32(dotsPerMetre) : 0; }

void PutLittleEndian(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// The BMP headers; empty when the pixels do not fit the format's 32-bit sizes.
QByteArray BmpHeader(QSize size, bool mono, int dotsPerMetreX, int dotsPerMetreY)
{
    constexpr uint32_t kFileHeaderBytes = 14;
    constexpr uint32_t kInfoHeaderBytes = 40;
    const uint32_t paletteBytes = mono ? 8 : 0;
    const uint64_t stride = (uint64_t(RowBytes(size.width(), mono)) + 3) / 4 * 4;
    const uint64_t pixelBytes = stride * uint64_t(size.height());
    const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
    if (pixelBytes + offset > std::numeric_limits<uint32_t>::max())
        return QByteArray();

    QByteArray head;
    head.append("BM");
    PutLittleEndian(head, uint32_t(offset + pixelBytes), 4);
    PutLittleEndian(head, 0, 4);
    PutLittleEndian(head, offset, 4);
    PutLittleEndian(head, kInfoHeaderBytes, 4);
    PutLittleEndian(head, uint32_t(size.width()), 4);
    // A positive height: the rows run from the bottom up.
    PutLittleEndian(head, uint32_t(size.height()), 4);
    PutLittleEndian(head, 1, 2);
    PutLittleEndian(head, mono ? 1 : 24, 2);
    PutLittleEndian(head, 0, 4);
    PutLittleEndian(head, uint32_t(pixelBytes), 4);
    PutLittleEndian(head, uint32_t(std::max(0, dotsPerMetreX)), 4);
    PutLittleEndian(head, uint32_t(std::max(0, dotsPerMetreY)), 4);
    PutLittleEndian(head, mono ? 2 : 0, 4);
    PutLittleEndian(head, 0, 4);
    if (mono) {
        PutLittleEndian(head, 0x00000000, 4);
        PutLittleEndian(head, 0x00FFFFFF, 4);
    }
    return head;
}

} // namespace

struct ImageWriter::File {
    QSaveFile file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::future<DeflatedPart>> deflating;
    uLong adler = adler32_z(0, nullptr, 0);
    bool streamBegun = false;
    QByteArray padding;
    bool good = false;

    explicit File(const QString& path) : file(path) {}
    ~File()
    {
        deflating.clear();
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }

    // The parts in deflation, once done, as the picture's next IDAT chunks: the zlib header before the
    // first, the checksum of all after the last.
    bool WriteDeflatedParts(bool last)
    {
        bool ok = true;
        for (size_t i = 0; i < deflating.size(); ++i) {
            DeflatedPart part = deflating[i].get();
            ok = ok && part.ok;
            if (!ok)
                continue;
            adler = adler32_combine(adler, part.adler, z_off_t(part.rawBytes));
            if (!streamBegun) {
                // Deflate with a 32 KB window, fastest level.
                part.bytes.insert(part.bytes.begin(), {0x78, 0x01});
                streamBegun = true;
            }
            if (last && i + 1 == deflating.size()) {
                for (const int shift : {24, 16, 8, 0})
                    part.bytes.push_back(uint8_t(adler >> shift));
            }
            ok = part.bytes.size() <= PNG_UINT_31_MAX && WritePngChunk(png, "IDAT", part.bytes);
        }
        deflating.clear();
        return ok;
    }
};

ImageWriter::ImageWriter(Format format, const QString& path, QSize size, bool mono, int dotsPerMetreX,
                         int dotsPerMetreY)
    : m_format(format), m_size(size), m_mono(mono), m_file(std::make_unique<File>(path))
{
    if (size.isEmpty())
        return;
    File& f = *m_file;
    if (format == Format::Bmp) {
        const QByteArray head = BmpHeader(size, mono, dotsPerMetreX, dotsPerMetreY);
        const size_t bytes = RowBytes(size.width(), mono);
        f.padding = QByteArray(int((bytes + 3) / 4 * 4 - bytes), '\0');
        f.good = !head.isEmpty() && f.file.open(QIODevice::WriteOnly) && f.file.write(head) == head.size();
        return;
    }
    if (!f.file.open(QIODevice::WriteOnly))
        return;
    f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!f.png)
        return;
    f.info = png_create_info_struct(f.png);
    if (!f.info)
        return;
    png_set_write_fn(f.png, &f.file, WriteToDevice, FlushDevice);
    const PngHeader header{png_uint_32(size.width()), png_uint_32(size.height()), mono,
                           Resolution(dotsPerMetreX), Resolution(dotsPerMetreY)};
    f.good = BeginPng(f.png, f.info, header);
}

ImageWriter::~ImageWriter() = default;

bool ImageWriter::BottomUp() const { return m_format == Format::Bmp; }

bool ImageWriter::WriteBand(const QImage& band)
{
    File& f = *m_file;
    if (!f.good || band.isNull() || band.width() != m_size.width() || band.height() > m_size.height() - m_rowsWritten)
        return f.good = false;
    QImage converted;
    const QImage& prepared = Prepared(band, m_mono, converted);
    if (prepared.isNull())
        return f.good = false;
    RowSource source(prepared, m_format == Format::Bmp);
    m_rowsWritten += prepared.height();
    if (m_format == Format::Png) {
        // Each row behind its filter byte, none.
        auto raw = std::make_shared<std::vector<uint8_t>>(size_t(prepared.height()) * (source.Bytes() + 1));
        uint8_t* out = raw->data();
        for (int y = 0; y < prepared.height(); ++y) {
            *out++ = 0;
            out = std::copy_n(source.Row(y), source.Bytes(), out);
        }
        f.good = f.WriteDeflatedParts(false);
        const bool last = m_rowsWritten == m_size.height();
        const size_t parts = PartsOfABand();
        for (size_t i = 0; i < parts && f.good; ++i) {
            f.deflating.push_back(std::async(std::launch::async, DeflatePart, RawRows(raw), raw->size() * i / parts,
                                             raw->size() * (i + 1) / parts, last && i + 1 == parts));
        }
        if (last && f.good)
            f.good = f.WriteDeflatedParts(true);
    } else {
        const qint64 bytes = qint64(source.Bytes());
        for (int y = prepared.height() - 1; y >= 0 && f.good; --y) {
            f.good = f.file.write(reinterpret_cast<const char*>(source.Row(y)), bytes) == bytes &&
                     f.file.write(f.padding) == f.padding.size();
        }
    }
    return f.good;
}

bool ImageWriter::Finish()
{
    File& f = *m_file;
    if (!f.good || m_rowsWritten != m_size.height())
        return false;
    if (m_format == Format::Png && !WritePngChunk(f.png, "IEND", {}))
        return f.good = false;
    f.good = false;
    return f.file.commit();
}

} // namespace imaging
