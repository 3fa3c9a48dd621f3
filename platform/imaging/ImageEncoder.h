#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace imaging {

// A PNG or BMP picture written to its file a band of rows at a time, so the picture never has to exist
// whole. The file appears at Finish, whole, or not at all: a failed write leaves no file (and an older
// file of that name as it was). A mono picture is written with 1 bit a pixel in black and white (bands in
// another format than QImage::Format_Mono or Format_MonoLSB are converted with Qt::ThresholdDither), any
// other with 24 bits a pixel; the resolution, in pixels a metre, goes into the file (0: none).
// PNG: 1-bit greyscale or 24-bit RGB, the resolution in the pHYs chunk, the chunks written by libpng; the
// rows go unfiltered into deflate at level 1, each band in parts on worker threads while the caller makes
// the next. BMP has the 40-byte information header: 1 bit with a black and white palette, or 24 bits.
class ImageWriter {
public:
    enum class Format { Png, Bmp };

    ImageWriter(Format format, const QString& path, QSize size, bool mono, int dotsPerMetreX, int dotsPerMetreY);
    ~ImageWriter();
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;

    // BMP stores its rows from the bottom up, so its bands come from the last to the first.
    bool BottomUp() const;
    // The next band of the picture in the file's order: as wide as the picture, the band below (BMP: above)
    // the one before. Rows are converted one at a time, so the band is never copied whole. False once the
    // file cannot be written or the band does not fit.
    bool WriteBand(const QImage& band);
    // Commits the file; false when any write failed or the bands did not fill the picture.
    bool Finish();

private:
    struct File;

    Format m_format;
    QSize m_size;
    bool m_mono;
    int m_rowsWritten = 0;
    std::unique_ptr<File> m_file;
};

} // namespace imaging
