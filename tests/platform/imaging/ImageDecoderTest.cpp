#include "platform/imaging/ImageDecoder.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime calls these on every allocation; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#define NORVANTA_MEASURES_ALLOCATIONS 1
#endif

namespace {

using imaging::DecodeImage;
using imaging::DecodeLimits;

QByteArray Fixture(const char* name)
{
    QFile file(testsupport::FixturePath(QStringLiteral("images/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// The fixtures were written by another program (ImageMagick): 6 x 4 pixels, the left half red and the
// right half blue, or the left half transparent; the metafile draws a red box and a blue ellipse.
struct FixtureRow {
    const char* file;
    int type;
    QSize size;
    QPoint left;
    QRgb leftColour;
    QPoint right;
    QRgb rightColour;
    int tolerance; // JPEG is lossy
};

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kClear = qRgba(0, 0, 0, 0);

const FixtureRow kFixtures[] = {
    {"two-colours.png", imaging::kTypePng, {6, 4}, {0, 0}, kRed, {5, 3}, kBlue, 0},
    {"interlaced-16bit.png", imaging::kTypePng, {6, 4}, {1, 2}, kRed, {4, 1}, kBlue, 0},
    {"palette-alpha.png", imaging::kTypePng, {6, 4}, {0, 0}, kClear, {5, 0}, kBlue, 0},
    {"two-colours.jpg", imaging::kTypeJpeg, {6, 4}, {0, 0}, kRed, {5, 3}, kBlue, 40},
    {"progressive.jpg", imaging::kTypeJpeg, {6, 4}, {0, 0}, kRed, {5, 3}, kBlue, 40},
    {"grey.jpg", imaging::kTypeJpeg, {6, 4}, {0, 0}, qRgb(54, 54, 54), {5, 3}, qRgb(18, 18, 18), 10},
    {"cmyk.jpg", imaging::kTypeJpeg, {6, 4}, {0, 0}, kRed, {5, 3}, kBlue, 40},
    {"two-colours.gif", imaging::kTypeGif, {6, 4}, {0, 0}, kRed, {5, 3}, kBlue, 0},
    {"interlaced.gif", imaging::kTypeGif, {6, 4}, {2, 1}, kRed, {3, 2}, kBlue, 0},
    {"transparent.gif", imaging::kTypeGif, {6, 4}, {0, 3}, kClear, {5, 0}, kBlue, 0},
    {"two-colours.bmp", imaging::kTypeBmp, {6, 4}, {0, 0}, kRed, {5, 3}, kBlue, 0},
    {"palette.bmp", imaging::kTypeBmp, {6, 4}, {2, 3}, kRed, {3, 0}, kBlue, 0},
    {"two-colours.wmf", imaging::kTypeWmf, {96, 64}, {10, 32}, kRed, {72, 32}, kBlue, 0},
};

TEST(ImageDecoderTest, DecodesEachFormatByItsCodeAndByItsSignature)
{
    for (const FixtureRow& row : kFixtures) {
        SCOPED_TRACE(row.file);
        const QByteArray bytes = Fixture(row.file);
        EXPECT_EQ(imaging::DetectImageType(bytes), row.type);
        for (const int type : {row.type, imaging::kTypeDetect, 7}) {
            const QImage image = DecodeImage(bytes, type);
            ASSERT_EQ(image.size(), row.size) << "type " << type;
            const QRgb left = image.pixel(row.left);
            const QRgb right = image.pixel(row.right);
            EXPECT_TRUE(Near(left, row.leftColour, row.tolerance)) << std::hex << left;
            EXPECT_TRUE(Near(right, row.rightColour, row.tolerance)) << std::hex << right;
        }
    }
    // The metafile's ellipse leaves the corner of its box white.
    EXPECT_EQ(DecodeImage(Fixture("two-colours.wmf"), imaging::kTypeWmf).pixel(95, 0), qRgb(255, 255, 255));
}

TEST(ImageDecoderTest, TheWrongCodeOrNoPictureDecodesToNothing)
{
    EXPECT_TRUE(DecodeImage(Fixture("two-colours.png"), imaging::kTypeJpeg).isNull());
    EXPECT_TRUE(DecodeImage(Fixture("two-colours.jpg"), imaging::kTypeGif).isNull());
    EXPECT_TRUE(DecodeImage(Fixture("two-colours.gif"), imaging::kTypeWmf).isNull());
    for (const QByteArray& bytes : {QByteArray(), QByteArray("BM"), QByteArray("GIF89a"), QByteArray(100, '\xFF')}) {
        for (const int type : {0, 1, 2, 3, 4, 9}) {
            SCOPED_TRACE(type);
            EXPECT_TRUE(DecodeImage(bytes, type).isNull());
        }
    }
}

// Every cut of every fixture decodes or fails cleanly; a PNG or BMP cut short in its pixels never decodes
// (a cut JPEG may show what it has, as the library fills the rest).
TEST(ImageDecoderTest, EveryCutOfEveryFixtureFailsCleanly)
{
    for (const FixtureRow& row : kFixtures) {
        SCOPED_TRACE(row.file);
        const QByteArray bytes = Fixture(row.file);
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            const QImage image = DecodeImage(bytes.left(length), row.type);
            if (row.type == imaging::kTypeJpeg)
                continue;
            if (row.type == imaging::kTypeWmf || row.type == imaging::kTypeGif) {
                // A metafile drawn up to the cut is still a picture; so is a GIF whose lines are all there.
                if (!image.isNull()) {
                    EXPECT_EQ(image.size(), row.size);
                }
                continue;
            }
            // A PNG that lost no more than its end chunk has all its pixels.
            constexpr qsizetype kPngEndChunk = 12;
            if (row.type == imaging::kTypePng && length >= bytes.size() - kPngEndChunk)
                continue;
            EXPECT_TRUE(image.isNull()) << "cut at " << length;
        }
    }
}

#if defined(NORVANTA_MEASURES_ALLOCATIONS)
std::atomic<bool> g_measuring{false};
std::atomic<size_t> g_largestAllocation{0};

void OnMalloc(const volatile void*, size_t size)
{
    if (g_measuring.load(std::memory_order_relaxed) && size > g_largestAllocation.load(std::memory_order_relaxed))
        g_largestAllocation.store(size, std::memory_order_relaxed);
}

void OnFree(const volatile void*)
{
}

// The largest single allocation while the action runs.
size_t LargestAllocation(const std::function<void()>& action)
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    EXPECT_TRUE(installed);
    g_largestAllocation = 0;
    g_measuring = true;
    action();
    g_measuring = false;
    return g_largestAllocation;
}
#endif

// The fixture with its header claiming a size of width x height (each format's own fields).
QByteArray Claiming(const char* file, quint32 width, quint32 height)
{
    QByteArray bytes = Fixture(file);
    char* data = bytes.data();
    switch (imaging::DetectImageType(bytes)) {
    case imaging::kTypePng: return testsupport::PngClaimingSize(bytes, width, height);
    case imaging::kTypeJpeg: {
        for (qsizetype i = 2; i + 9 < bytes.size();) {
            const quint8 marker = quint8(data[i + 1]);
            if (marker == 0xC0 || marker == 0xC2) {
                qToBigEndian(quint16(height), data + i + 5);
                qToBigEndian(quint16(width), data + i + 7);
                break;
            }
            i += 2 + qFromBigEndian<quint16>(data + i + 2);
        }
        break;
    }
    case imaging::kTypeGif:
        // The logical screen and the first picture's descriptor (after the two-colour table).
        qToLittleEndian(quint16(width), data + 6);
        qToLittleEndian(quint16(height), data + 8);
        for (qsizetype i = 13 + 6; i + 9 < bytes.size(); ++i) {
            if (data[i] == ',') {
                qToLittleEndian(quint16(width), data + i + 5);
                qToLittleEndian(quint16(height), data + i + 7);
                break;
            }
        }
        break;
    case imaging::kTypeBmp:
        qToLittleEndian(qint32(width), data + 18);
        qToLittleEndian(qint32(height), data + 22);
        break;
    default: ADD_FAILURE() << file;
    }
    return bytes;
}

// A header is outside input: a claimed size beyond the limits is refused before pixels are allocated.
TEST(ImageDecoderTest, HugeClaimedSizesAreRefusedWithoutALargeAllocation)
{
    const struct {
        const char* file;
        quint32 width;
        quint32 height;
    } rows[] = {
        {"two-colours.png", 100000, 100000},
        // JPEG's fields hold 16 bits; the library itself refuses sides above 65500.
        {"two-colours.jpg", 65500, 65500},
        {"progressive.jpg", 65500, 65500},
        {"two-colours.gif", 65535, 65535},
        {"two-colours.bmp", 100000, 100000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const QByteArray bytes = Claiming(row.file, row.width, row.height);
        QImage image;
#if defined(NORVANTA_MEASURES_ALLOCATIONS)
        const size_t largest = LargestAllocation([&] { image = DecodeImage(bytes, imaging::kTypeDetect); });
        EXPECT_LT(largest, size_t(4) << 20);
#else
        image = DecodeImage(bytes, imaging::kTypeDetect);
#endif
        EXPECT_TRUE(image.isNull());
    }
    // Within the limits the same claim decodes (the JPEG's missing data comes out grey), and its pixels
    // are allocated (the measure sees them).
    QImage claimed;
#if defined(NORVANTA_MEASURES_ALLOCATIONS)
    EXPECT_GE(LargestAllocation([&] { claimed = DecodeImage(Claiming("two-colours.jpg", 64, 32), imaging::kTypeJpeg); }),
              size_t(64 * 32 * 4));
#else
    claimed = DecodeImage(Claiming("two-colours.jpg", 64, 32), imaging::kTypeJpeg);
#endif
    EXPECT_EQ(claimed.size(), QSize(64, 32));
}

TEST(ImageDecoderTest, ThePicturesOfNoPixelsDoNotDecode)
{
    for (const char* file : {"two-colours.png", "two-colours.jpg", "two-colours.gif", "two-colours.bmp"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(DecodeImage(Claiming(file, 0, 0), imaging::kTypeDetect).isNull());
        EXPECT_TRUE(DecodeImage(Claiming(file, 6, 0), imaging::kTypeDetect).isNull());
    }
}

TEST(ImageDecoderTest, TheLimitsAreTheCallers)
{
    const QByteArray png = Fixture("two-colours.png");
    for (const DecodeLimits limits : {DecodeLimits{5, 1000}, DecodeLimits{100, 23}}) {
        for (const FixtureRow& row : kFixtures) {
            if (row.size != QSize(6, 4))
                continue;
            SCOPED_TRACE(row.file);
            EXPECT_TRUE(DecodeImage(Fixture(row.file), row.type, limits).isNull());
        }
    }
    EXPECT_EQ(DecodeImage(png, imaging::kTypePng, DecodeLimits{6, 24}).size(), QSize(6, 4));
}

// A metafile that repeats a costly record stops drawing once it has spent its share.
TEST(ImageDecoderTest, AMetafileThatFillsWithoutEndStops)
{
    QByteArray wmf = Fixture("two-colours.wmf");
    const QByteArray eof = wmf.right(6);
    wmf.chop(6);
    QByteArray rectangle;
    // Rectangle (bottom, right, top, left) over the whole picture.
    for (const quint16 word : {quint16(7), quint16(0), quint16(0x041B), quint16(960), quint16(1440), quint16(0),
                               quint16(0)})
        rectangle.append(reinterpret_cast<const char*>(&word), 2);
    for (int i = 0; i < 300000; ++i)
        wmf.append(rectangle);
    wmf.append(eof);
    const QImage image = DecodeImage(wmf, imaging::kTypeWmf);
    EXPECT_EQ(image.size(), QSize(96, 64));
}

} // namespace
