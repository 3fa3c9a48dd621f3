/*
 * Decodes a JPEG from memory into a four-byte-per-pixel image through libjpeg, with errors turned
 * into failed returns by long jumps. DecodeJpeg installs the error handlers, ReadHeader gets the
 * size, and after the limit check ReadRows writes straight into the image's rows. CMYK pictures
 * land in the same rows as raw ink values and are converted in place afterwards. The JpegReader
 * carries the library's state across these steps and releases it on every return.
 */
#include "platform/imaging/Decoders.h"

#include <csetjmp>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace imaging::detail {
namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture.
constexpr int kMaxScans = 1000;
// In bytes, for the library's own buffers; the pixels of the QImage are bounded by DecodeLimits
// instead.
constexpr long kMaxWorkingMemory = 512L * 1024 * 1024;

// The manager must stay the first member: the library knows only its address, and OnError casts
// that back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces the library's default handler, which would end the process. It must not return, and it
// needs a live setjmp frame.
[[noreturn]] void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr, int)
{
}

void OnProgress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        OnError(info);
}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegError error{};
    jpeg_progress_mgr progress{};
    bool created = false;
    ~JpegReader()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// libjpeg reports an error by a long jump back to the setjmp of the calling frame. These two functions
// keep nothing with a destructor between their setjmp and libjpeg's calls, so the jump skips nothing.
bool ReadHeader(JpegReader& reader, const unsigned char* data, unsigned long size)
{
    // Set before the first library call, as creating the decompressor can already fail.
    if (setjmp(reader.error.jump))
        return false;
    jpeg_create_decompress(&reader.info);
    reader.created = true;
    // The memory limit and the progress hook follow creation, which allocates the memory manager
    // and clears the rest of the struct.
    reader.info.mem->max_memory_to_use = kMaxWorkingMemory;
    reader.progress.progress_monitor = OnProgress;
    reader.info.progress = &reader.progress;
    jpeg_mem_src(&reader.info, data, size);
    jpeg_read_header(&reader.info, TRUE);
    return true;
}

bool ReadRows(JpegReader& reader, unsigned char** rows, JDIMENSION width, JDIMENSION height)
{
    // The jump target set in ReadHeader died with that function's frame, so this one needs its
    // own.
    if (setjmp(reader.error.jump))
        return false;
    jpeg_decompress_struct& info = reader.info;
    // The library turns YCCK into CMYK but not CMYK into RGB. Both outputs chosen here have four
    // bytes a pixel, so they fit the same rows.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height || info.output_components != 4)
        return false;
    // A call may deliver fewer rows than asked for, so each one continues at output_scanline; zero
    // rows would otherwise loop forever.
    while (info.output_scanline < height) {
        if (jpeg_read_scanlines(&info, rows + info.output_scanline, height - info.output_scanline) == 0)
            return false;
    }
    return true;
}

// Files with an Adobe marker store CMYK inverted.
void CmykToRgbx(QImage& image, bool inverted)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            int c = p[0], m = p[1], yellow = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yellow = 255 - yellow;
                k = 255 - k;
            }
            // Here 255 means no ink, so ink and black multiply: c = 200 with k = 128 gives 25600 /
            // 255 = 100.
            p[0] = uchar(c * k / 255);
            p[1] = uchar(m * k / 255);
            p[2] = uchar(yellow * k / 255);
            p[3] = 255;
        }
    }
}

} // namespace

QImage DecodeJpeg(const QByteArray& bytes, const DecodeLimits& limits)
{
    if (bytes.size() < 3 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xD8)
        return {};
    JpegReader reader;
    // The defaults go in first, because jpeg_std_error would overwrite the two handlers set after
    // it.
    reader.info.err = jpeg_std_error(&reader.error.manager);
    reader.error.manager.error_exit = OnError;
    reader.error.manager.emit_message = OnMessage;
    if (!ReadHeader(reader, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size()))
        return {};
    const JDIMENSION width = reader.info.image_width;
    const JDIMENSION height = reader.info.image_height;
    if (!limits.Allows(width, height))
        return {};
    QImage image(int(width), int(height), QImage::Format_RGBX8888);
    if (image.isNull())
        return {};
    // The row table lives here rather than in ReadRows, where a long jump would skip its
    // destructor.
    std::vector<unsigned char*> rows(height);
    for (JDIMENSION y = 0; y < height; ++y)
        rows[y] = image.scanLine(int(y));
    if (!ReadRows(reader, rows.data(), width, height))
        return {};
    if (reader.info.out_color_space == JCS_CMYK)
        CmykToRgbx(image, reader.info.saw_Adobe_marker);
    return image;
}

} // namespace imaging::detail
