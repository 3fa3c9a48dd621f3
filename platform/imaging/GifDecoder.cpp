/*
 * Turns the first picture of an in-memory GIF into an ARGB image, with giflib pulling its bytes
 * through a callback. DecodeGif walks the records and keeps the transparent index from the latest
 * graphic control block. At the first image descriptor it checks the size, makes the canvas and
 * lets ReadFrame unpack the rows into it. Both work on the library's GifFileType, whose picture
 * position DecodeGif may change before ReadFrame reads it.
 */
#include "platform/imaging/Decoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace imaging::detail {
namespace {

struct GifSource {
    const GifByteType* data;
    size_t size;
    size_t offset;
};

// A short count tells giflib that the data has ended: with 10 bytes left, a request for 256
// returns 10. The offset stays at or below the size, so the subtraction cannot wrap.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const size_t count = std::min(size_t(std::max(length, 0)), source->size - source->offset);
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
    return int(count);
}

struct GifReader {
    GifFileType* gif = nullptr;
    ~GifReader()
    {
        if (gif)
            DGifCloseFile(gif, nullptr);
    }
};

// The transparent colour index of a graphic control block, or -1.
int TransparentIndex(const GifByteType* block)
{
    // giflib puts the block's length first, so the flags are at 1 and the index at 4: {4, 1, 0, 0,
    // 7} gives 7.
    return block && block[0] >= 4 && (block[1] & 0x01) ? block[4] : -1;
}

// The first picture's rows, interlaced or not, into the canvas at the picture's place.
bool ReadFrame(GifFileType* gif, QImage& canvas, int transparent)
{
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors)
        return false;
    // There are 256 entries because a pixel is a whole byte and may exceed the file's colour
    // count; such pixels come out transparent.
    std::vector<QRgb> colors(256, qRgba(0, 0, 0, 0));
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
        colors[size_t(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    if (transparent >= 0)
        colors[size_t(transparent)] = qRgba(0, 0, 0, 0);

    std::vector<GifPixelType> line(size_t(desc.Width));
    auto putLine = [&](int row) {
        const int y = desc.Top + row;
        if (y < 0 || y >= canvas.height())
            return;
        auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < desc.Width; ++x) {
            const int cx = desc.Left + x;
            if (cx >= 0 && cx < canvas.width())
                out[cx] = colors[line[size_t(x)]];
        }
    };
    // Interlaced rows arrive in four passes; for a height of 10 the order is 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9.
    if (desc.Interlace) {
        constexpr int kStart[] = {0, 4, 2, 1};
        constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
                if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                    return false;
                putLine(row);
            }
        }
    } else {
        for (int row = 0; row < desc.Height; ++row) {
            if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                return false;
            putLine(row);
        }
    }
    return true;
}

} // namespace

// The first picture of the file on its logical screen (the picture alone when the screen does not hold
// it). Records are walked one by one rather than slurped: the library would allocate every picture at
// the size its descriptor claims.
QImage DecodeGif(const QByteArray& bytes, const DecodeLimits& limits)
{
    if (bytes.size() < 6 || !bytes.startsWith("GIF8"))
        return {};
    // Declared before the reader, so it still exists when the reader's destructor closes the file.
    GifSource source{reinterpret_cast<const GifByteType*>(bytes.constData()), size_t(bytes.size()), 0};
    GifReader reader;
    int error = 0;
    reader.gif = DGifOpen(&source, ReadFromMemory, &error);
    if (!reader.gif)
        return {};
    GifFileType* gif = reader.gif;
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return {};
        if (type == TERMINATE_RECORD_TYPE)
            return {};
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return {};
            if (code == GRAPHICS_EXT_FUNC_CODE)
                transparent = TransparentIndex(block);
            // The remaining sub-blocks must be read up to the null one, or the next record type
            // would be taken from inside the extension.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return {};
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            return {};
        const GifImageDesc& desc = gif->Image;
        if (!limits.Allows(desc.Width, desc.Height))
            return {};
        // On a screen 100 wide, a picture 20 wide at 90 would end at 110, so it gets a canvas of
        // its own.
        const bool onScreen = limits.Allows(gif->SWidth, gif->SHeight) && desc.Left >= 0 && desc.Top >= 0 &&
                              qint64(desc.Left) + desc.Width <= gif->SWidth &&
                              qint64(desc.Top) + desc.Height <= gif->SHeight;
        QImage canvas(onScreen ? gif->SWidth : desc.Width, onScreen ? gif->SHeight : desc.Height,
                      QImage::Format_ARGB32);
        if (canvas.isNull())
            return {};
        canvas.fill(Qt::transparent);
        // ReadFrame takes the position from this same descriptor, so it is zeroed when the canvas
        // starts at the picture's corner.
        if (!onScreen) {
            gif->Image.Left = 0;
            gif->Image.Top = 0;
        }
        if (!ReadFrame(gif, canvas, transparent))
            return {};
        return canvas;
    }
}

} // namespace imaging::detail
