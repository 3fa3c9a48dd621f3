/*
 * Decodes a PNG from memory into an RGBA image through libpng, whose errors come back as failed
 * returns by way of long jumps. DecodePng sets the limits and the memory source, ReadHeader gets
 * the size, and ReadRows has the library unpack into the image's own rows once that size is
 * allowed. PngReader frees the library's structs on every return.
 */
#include "platform/imaging/Decoders.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace imaging::detail {
namespace {

// Ancillary chunks (profiles, compressed texts) are skipped beyond this.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

struct PngSource {
    const png_byte* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left avoids an overflowing sum. png_error does not return, so a short
    // source never reaches the copy.
    if (length > source->size - source->offset)
        png_error(png, "cut short");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng requires that its error handler does not return; this lands in the setjmp of ReadHeader
// or ReadRows.
[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{
}

// libpng reports an error by a long jump back to the setjmp of the calling frame. These two functions
// keep nothing with a destructor between their setjmp and libpng's calls, so the jump skips nothing.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytep* rows, size_t rowBytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // These transforms bring every PNG kind to 8-bit RGBA: palettes, low-bit greys and
    // transparency are expanded, 16 bits cut to 8, grey spread to RGB, and 0xFF added where there
    // is no alpha. They must be set before png_read_update_info, which works out the new row size.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows were allocated before the transforms were known to the library, so any other row
    // size would write outside them. A row of 10 pixels must come to 40 bytes.
    if (png_get_rowbytes(png, info) != rowBytes)
        return false;
    png_read_image(png, rows);
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng accepts a null struct here, so this also serves when creation failed.
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

QImage DecodePng(const QByteArray& bytes, const DecodeLimits& limits)
{
    const auto* data = reinterpret_cast<const png_byte*>(bytes.constData());
    if (bytes.size() < 8 || png_sig_cmp(data, 0, 8) != 0)
        return {};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!reader.png)
        return {};
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        return {};
    // This bounds each side while the header is read; the pixel total needs the later Allows call.
    // By default 30000 x 30000 passes here but exceeds 67108864 pixels.
    png_set_user_limits(reader.png, png_uint_32(limits.maxSide), png_uint_32(limits.maxSide));
    png_set_chunk_malloc_max(reader.png, kMaxChunkBytes);
    PngSource source{data, size_t(bytes.size()), 0};
    png_set_read_fn(reader.png, &source, ReadFromMemory);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(reader.png, reader.info, &width, &height) || !limits.Allows(width, height))
        return {};
    QImage image(int(width), int(height), QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    // Kept in this frame because a long jump out of ReadRows would skip the destructor of a vector
    // made there.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.scanLine(int(y));
    if (!ReadRows(reader.png, reader.info, rows.data(), size_t(width) * 4))
        return {};
    return image;
}

} // namespace imaging::detail
