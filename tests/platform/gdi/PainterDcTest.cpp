/*
 * Checks the device context that draws through QPainter, pixel by pixel, against the rules of GDI:
 * right and bottom edges left out, lines without their last pixel, arcs set by rays, hatches tied
 * to an origin. Most tests draw into a memory bitmap, which starts white, and read it through At
 * and InkBounds. Others paint into an image, a few rows of a larger picture, a widget or a
 * printer. SheetBitmap adds the usual mapping of 10 logical units to a pixel, so its logical
 * numbers are ten times the expected device pixels.
 */
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/Region.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <limits>

namespace {

// The alpha byte is part of each constant, because QImage returns opaque pixels with alpha ff, and
// the comparisons take the whole value.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kRed = 0xffff0000;

// Works only for a context that has pixels to read: Pixels() is null for one drawing into rows of
// a larger picture.
QRgb At(const DeviceContext& dc, int x, int y) { return dc.Pixels()->pixel(x, y); }

// Bounds of the pixels that are not white.
QRect InkBounds(const QImage& image)
{
    // Starts as a null rectangle, so an image without ink gives QRect(), which tests compare
    // against to prove that an area stayed empty.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// 10 logical units (say 0.1 mm) per device pixel, as a zoomed sheet view maps them.
std::unique_ptr<PainterDc> SheetBitmap(Size size)
{
    auto dc = PainterDc::CreateMemory(size);
    EXPECT_TRUE(dc);
    // The mode comes first, because only the anisotropic mode accepts extents.
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowExtent({10, 10});
    dc->SetViewportExtent({1, 1});
    return dc;
}

TEST(PainterDcTest, RectangleAndEllipseLeaveOutRightAndBottom)
{
    auto dc = SheetBitmap({100, 60});
    dc->SelectBrush(Brush::SolidBrush(Rgb(255, 0, 0)));
    dc->DrawRectangle({100, 100, 600, 400}); // device (10, 10) - (60, 40)
    struct Row { const char* name; int x, y; QRgb color; };
    // Device columns run from 10 to 59 and rows from 10 to 39, as the exclusive edges fall on 60
    // and 40. The default pen is black and one pixel wide, so the red fill covers 11 to 58 by 11
    // to 38.
    const Row rows[] = {
        {"left edge", 10, 20, kBlack}, {"last column", 59, 20, kBlack}, {"right is exclusive", 60, 20, kWhite},
        {"top edge", 30, 10, kBlack},  {"last row", 30, 39, kBlack},    {"bottom is exclusive", 30, 40, kWhite},
        {"inside", 11, 11, kRed},      {"inside far corner", 58, 38, kRed}, {"outside", 9, 20, kWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(At(*dc, row.x, row.y), row.color);
    }

    // Without a pen the fill alone is one pixel smaller.
    auto hollowPen = SheetBitmap({100, 60});
    hollowPen->SelectPen(Pen::NullPen());
    hollowPen->SelectBrush(Brush::SolidBrush(Rgb(255, 0, 0)));
    hollowPen->DrawRectangle({100, 100, 600, 400});
    // The fill ends at (58, 38), where it also ends inside an outline: taking the pen away does
    // not let the fill grow into the right and bottom pen pixels.
    EXPECT_EQ(InkBounds(*hollowPen->Pixels()), QRect(QPoint(10, 10), QPoint(58, 38)));

    // An inverted box is normalised on the device.
    auto inverted = SheetBitmap({100, 60});
    inverted->SelectBrush(Brush::SolidBrush(Rgb(255, 0, 0)));
    inverted->DrawRectangle({600, 400, 100, 100});
    // The whole image is compared with the first one, so swapped corners may not move even one
    // pixel.
    EXPECT_EQ(*inverted->Pixels(), *dc->Pixels());

    auto ellipse = SheetBitmap({100, 60});
    // 61 is exclusive, so the ellipse covers columns 10 to 60 and rows 10 to 40. Both counts are
    // odd, which gives it a true middle pixel at (35, 25) and end points to check on its axes.
    ellipse->DrawEllipse({100, 100, 610, 410}); // device (10, 10) - (61, 41)
    EXPECT_EQ(InkBounds(*ellipse->Pixels()), QRect(QPoint(10, 10), QPoint(60, 40)));
    EXPECT_EQ(At(*ellipse, 35, 25), kWhite) << "the default brush is white";
    EXPECT_EQ(At(*ellipse, 10, 25), kBlack);
    EXPECT_EQ(At(*ellipse, 60, 25), kBlack);
    EXPECT_EQ(At(*ellipse, 35, 40), kBlack);
}

TEST(PainterDcTest, LinesLeaveOutTheirLastPixel)
{
    auto dc = PainterDc::CreateMemory({50, 50});
    dc->MoveTo({10, 10});
    dc->LineTo({20, 10});
    EXPECT_EQ(At(*dc, 10, 10), kBlack);
    EXPECT_EQ(At(*dc, 19, 10), kBlack);
    EXPECT_EQ(At(*dc, 20, 10), kWhite);
    // The position moves to the given end although that pixel is not drawn, so a following line
    // starts there and fills it. Connected lines therefore paint each joint once.
    EXPECT_EQ(dc->CurrentPosition(), Point(20, 10));

    dc->MoveTo({30, 40});
    dc->LineTo({30, 30}); // upwards: the start is drawn, the end is not
    EXPECT_EQ(At(*dc, 30, 40), kBlack);
    EXPECT_EQ(At(*dc, 30, 31), kBlack);
    EXPECT_EQ(At(*dc, 30, 30), kWhite);

    dc->MoveTo({40, 5});
    dc->LineTo({40, 5});
    EXPECT_EQ(At(*dc, 40, 5), kWhite) << "a zero-length line draws nothing";

    // Far-away end points cost nothing and still draw the visible part.
    dc->MoveTo({-2000000000, 45});
    // The line spans 4,000,000,000 units, more than a 32-bit integer holds, so a length taken in
    // that type would overflow. Columns 0 and 49 show that it crosses the whole bitmap.
    dc->LineTo({2000000000, 45});
    EXPECT_EQ(At(*dc, 0, 45), kBlack);
    EXPECT_EQ(At(*dc, 49, 45), kBlack);
}

// The flat box of 200 x 50 pixels where a ray's angle and the ellipse's parametric angle part.
struct FlatBox {
    std::unique_ptr<PainterDc> dc = SheetBitmap({230, 80});
    const Rect box{100, 100, 2110, 610}; // device (10, 10) - (211, 61); centre (110, 35)
    // Gives a logical point at a pixel offset from the centre: Ray(100, -100) is (2100, -650). It
    // need not lie on the ellipse, since only its direction counts.
    static Point Ray(int dx, int dy) { return {(110 + dx) * 10, (35 + dy) * 10}; }
};

TEST(PainterDcTest, PieRunsCounterClockwiseBetweenTheRadialLines)
{
    FlatBox f;
    f.dc->SelectPen(Pen::NullPen());
    f.dc->SelectBrush(Brush::SolidBrush(Rgb(255, 0, 0)));
    // From the 45 degree ray to the 135 degree ray: the upper wedge. The rays meet the ellipse at
    // x = 110 +- 24; an arc taking 45 degrees as its parametric angle would reach x = 110 +- 71.
    f.dc->DrawPie(f.box, FlatBox::Ray(100, -100), FlatBox::Ray(-100, -100));
    struct Row { const char* name; int x, y; QRgb color; };
    // (125, 15) is 15 right and 20 up from the centre, steeper than the ray, so it lies inside.
    // (160, 18) is 50 right and 17 up, below the ray yet still within the ellipse, so it tells the
    // two readings of the angle apart.
    const Row rows[] = {
        {"inside the wedge", 110, 20, kRed},
        {"near the right ray, inside", 125, 15, kRed},
        {"right of the ray: only a parametric 45 degrees paints it", 160, 18, kWhite},
        {"left of the ray: likewise", 60, 18, kWhite},
        {"below the centre: clockwise would paint it", 110, 50, kWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(At(*f.dc, row.x, row.y), row.color);
    }
}

TEST(PainterDcTest, ChordAndArcUseTheRadialLines)
{
    FlatBox chord;
    chord.dc->SelectPen(Pen::NullPen());
    chord.dc->SelectBrush(Brush::SolidBrush(Rgb(255, 0, 0)));
    // From the 45 degree ray counter-clockwise to the -45 degree ray: all but a cap on the right,
    // cut off by the chord at x = 134.
    chord.dc->DrawChord(chord.box, FlatBox::Ray(100, -100), FlatBox::Ray(100, 100));
    EXPECT_EQ(At(*chord.dc, 15, 35), kRed);
    // The two columns lie on either side of the chord at 134, both on the centre row, where the
    // ellipse itself would reach on to 210.
    EXPECT_EQ(At(*chord.dc, 130, 35), kRed);
    EXPECT_EQ(At(*chord.dc, 140, 35), kWhite);
    EXPECT_EQ(At(*chord.dc, 170, 35), kWhite) << "a chord at the parametric 45 degrees would reach x = 180";

    FlatBox arc;
    arc.dc->DrawArc(arc.box, FlatBox::Ray(100, -100), FlatBox::Ray(-100, -100));
    const QImage& pixels = *arc.dc->Pixels();
    EXPECT_EQ(pixels.pixel(110, 10), kBlack) << "the arc passes the top";
    // The copied part starts at column 150, well past the end of the arc at 134, and the next one
    // at row 36, just below the centre row 35.
    EXPECT_EQ(InkBounds(pixels.copy(150, 0, 80, 80)), QRect()) << "and stops near x = 134";
    EXPECT_EQ(InkBounds(pixels.copy(0, 36, 230, 44)), QRect()) << "nothing below the centre";
    const QRect ink = InkBounds(pixels);
    // The ends are 110 - 24 and 110 + 24; one pixel of play allows for how the curve is turned
    // into pixels.
    EXPECT_NEAR(ink.left(), 86, 1);
    EXPECT_NEAR(ink.right(), 134, 1);
}

TEST(PainterDcTest, HatchesAlignToTheBrushOriginAndFillGapsWhenOpaque)
{
    const HatchStyle hatches[] = {HatchStyle::Horizontal, HatchStyle::Vertical, HatchStyle::ForwardDiagonal,
                                  HatchStyle::BackwardDiagonal, HatchStyle::Cross, HatchStyle::DiagonalCross};
    const QRgb blue = 0xff0000ff;
    const QRgb green = 0xff00ff00;
    for (HatchStyle hatch : hatches) {
        for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
            SCOPED_TRACE(testing::Message() << "hatch " << int(hatch) << " opaque " << (mode == BackgroundMode::Opaque));
            auto dc = PainterDc::CreateMemory({40, 40});
            // Red is neither the hatch colour nor the background colour, so a gap left alone can
            // be told from one that was filled.
            dc->FillRect({0, 0, 40, 40}, Brush::SolidBrush(Rgb(255, 0, 0)));
            dc->SetBrushOrigin({3, 5});
            dc->SetBackgroundColor(Rgb(0, 255, 0));
            dc->SetBackgroundMode(mode);
            // The rectangle fills the left half and the polygon the right, under one origin. The
            // pattern has to run on across column 20 without a break, so both ways of filling must
            // count from the same place.
            dc->FillRect({0, 0, 20, 40}, Brush::HatchBrush(hatch, Rgb(0, 0, 255)));
            // The same pattern through a polygon fill.
            dc->SelectPen(Pen::NullPen());
            dc->SelectBrush(Brush::HatchBrush(hatch, Rgb(0, 0, 255)));
            const Point square[] = {{20, 0}, {40, 0}, {40, 40}, {20, 40}};
            dc->DrawPolygon(square);
            int wrong = 0;
            for (int y = 0; y < 39; ++y)
                for (int x = 0; x < 39; ++x) {
                    // The pattern repeats every 8 pixels, and the brush origin is added to the
                    // pixel position before the remainder is taken. A pixel without ink is green
                    // when gaps are filled, or else keeps the red from before.
                    const QRgb expected = HatchHasInk(hatch, (x + 3) % 8, (y + 5) % 8) ? blue
                                          : mode == BackgroundMode::Opaque ? green
                                                                           : kRed;
                    // Counting the wrong pixels gives one failure for each combination instead of
                    // up to 1521.
                    wrong += At(*dc, x, y) != expected;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
    auto dc = PainterDc::CreateMemory({16, 16});
    dc->SetBrushOrigin({3, 5});
    dc->FillRect({0, 0, 16, 16}, Brush::HatchBrush(HatchStyle::Horizontal, Rgb(0, 0, 255)));
    // A horizontal hatch has its line in row 0 of the cell: with an origin of 5, rows 3 and 11
    // give 8 and 16, both 0 after the remainder. Row 6 gives 3 and is a gap.
    EXPECT_EQ(At(*dc, 0, 3), blue);
    EXPECT_EQ(At(*dc, 9, 11), blue);
    EXPECT_EQ(At(*dc, 9, 6), kWhite) << "opaque gaps take the background colour";
}

TEST(PainterDcTest, DashGapsTakeTheBackgroundColourWhenOpaque)
{
    for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
        auto dc = PainterDc::CreateMemory({60, 10});
        dc->FillRect({0, 0, 60, 10}, Brush::SolidBrush(Rgb(255, 0, 0)));
        dc->SetBackgroundColor(Rgb(0, 255, 0));
        dc->SetBackgroundMode(mode);
        dc->SelectPen(Pen::Simple(PenStyle::Dash, 0, Rgb(0, 0, 0)));
        dc->MoveTo({0, 5});
        dc->LineTo({60, 5});
        // The dash pattern is 18 pixels on and 6 off: ink in 0 to 17, a gap in 18 to 23, ink again
        // from 24. Both ends of the gap are checked, so a pattern one pixel out would be noticed.
        EXPECT_EQ(At(*dc, 0, 5), kBlack);
        EXPECT_EQ(At(*dc, 17, 5), kBlack);
        EXPECT_EQ(At(*dc, 18, 5), mode == BackgroundMode::Opaque ? 0xff00ff00 : kRed);
        EXPECT_EQ(At(*dc, 23, 5), mode == BackgroundMode::Opaque ? 0xff00ff00 : kRed);
        EXPECT_EQ(At(*dc, 24, 5), kBlack);
    }
}

TEST(PainterDcTest, WidePensScaleWithTheMapping)
{
    auto dc = SheetBitmap({60, 30});
    dc->SelectPen(Pen::Geometric(PenStyle::Solid, 30, Rgb(0, 0, 0), PenCap::Flat, PenJoin::Mitre));
    dc->MoveTo({100, 100});
    dc->LineTo({400, 100}); // device (10, 10) - (40, 10), 3 pixels wide
    // 30 units are 3 pixels, lying evenly about row 10 as rows 9 to 11. With flat caps the line
    // ends at column 39, so the end point stays left out for wide pens too.
    EXPECT_EQ(InkBounds(*dc->Pixels()), QRect(QPoint(10, 9), QPoint(39, 11)));

    auto square = SheetBitmap({60, 30});
    square->SelectPen(Pen::Geometric(PenStyle::Solid, 30, Rgb(0, 0, 0), PenCap::Square, PenJoin::Mitre));
    square->MoveTo({100, 100});
    square->LineTo({400, 100});
    EXPECT_EQ(InkBounds(*square->Pixels()), QRect(QPoint(9, 9), QPoint(41, 11))) << "square caps add half the width";

    // A simple pen wider than a pixel is drawn solid whatever its style; a geometric one keeps it.
    for (bool geometric : {false, true}) {
        auto dashed = SheetBitmap({60, 30});
        dashed->SelectPen(geometric ? Pen::Geometric(PenStyle::Dash, 30, Rgb(0, 0, 0), PenCap::Flat, PenJoin::Mitre)
                                    : Pen::Simple(PenStyle::Dash, 30, Rgb(0, 0, 0)));
        dashed->SetBackgroundMode(BackgroundMode::Transparent);
        dashed->MoveTo({0, 100});
        // At 3 pixels width the geometric dash has ink in columns 0 to 8 and its gap in 9 to 11,
        // so column 10 tells a dashed line from a solid one.
        dashed->LineTo({600, 100});
        EXPECT_EQ(At(*dashed, 10, 10), geometric ? kWhite : kBlack) << "a gap of the 9 on, 3 off geometric dash";
    }
}

// Rows 40..59 of a 100 x 100 picture, with guard rows around them in the same memory: each drawing
// reaches beyond the rows, one after a clip larger than the picture was selected, one after the clip was
// removed, and a text box clips to its own box; the guard rows stay as they were, the rows get ink in
// the picture's device pixels, and there are no pixels to read.
TEST(PainterDcTest, RowsOfALargerPictureAreAllThatIsDrawn)
{
    constexpr int kGuard = 30;
    QImage memory(100, kGuard + 20 + kGuard, QImage::Format_RGB32);
    memory.fill(kRed);
    // This image owns no memory: it is a window onto rows 30 to 49 of the larger one, with the
    // same bytes per line. The larger image must outlive it, and anything drawn above or below the
    // rows would land in the red guards.
    QImage rows(memory.scanLine(kGuard), 100, 20, memory.bytesPerLine(), memory.format());
    rows.fill(Qt::white);
    {
        // The 40 says which picture row the first row of the image stands for, so picture row 40
        // is image row 0, while all coordinates still count from the top of the whole picture. The
        // inner scope ends the context before the memory is read.
        PainterDc dc(rows, 40, Size(100, 100), 96, 96);
        EXPECT_EQ(dc.Pixels(), nullptr);
        EXPECT_EQ(dc.DeviceBounds(), Rect(0, 0, 100, 100));
        dc.SelectBrush(Brush::SolidBrush(Rgb(0, 0, 0)));
        // A selected clip replaces the one before it, so this one, larger than the picture, must
        // still be cut down to the rows.
        dc.SelectClipRegion(Region::FromRect(Rect(-50, -50, 150, 150)));
        dc.DrawRectangle(Rect(10, 0, 20, 100));
        // Removing the clip must bring back the limit of the rows, not drop it: the ellipse below
        // runs from row 20 to 80.
        dc.RemoveClip();
        dc.DrawEllipse(Rect(30, 20, 60, 80));
        dc.SelectPen(Pen::Simple(PenStyle::Solid, 9, Rgb(0, 0, 0)));
        dc.MoveTo({70, 0});
        dc.LineTo({70, 100});
        Rect box(75, 30, 100, 70);
        dc.DrawTextBox(QStringLiteral("WWW WWW WWW"), box, 0);
    }
    for (int y = 0; y < memory.height(); ++y) {
        if (y >= kGuard && y < kGuard + 20)
            continue;
        // Stops at the first damaged pixel, since one is proof enough and a stray shape could
        // damage thousands.
        for (int x = 0; x < memory.width(); ++x)
            ASSERT_EQ(memory.pixel(x, y), kRed) << x << ", " << y;
    }
    // Image row 0 is picture row 40, which crosses all three shapes: the box at columns 10 to 19,
    // the ellipse about column 45, and the line of width 9 about column 70.
    for (const int x : {15, 45, 70})
        EXPECT_EQ(rows.pixel(x, 0), kBlack) << x;
    EXPECT_EQ(rows.pixel(5, 10), kWhite);
}

TEST(PainterDcTest, PolygonsFillAlternately)
{
    auto dc = PainterDc::CreateMemory({200, 200});
    dc->SelectPen(Pen::NullPen());
    dc->SelectBrush(Brush::SolidBrush(Rgb(255, 0, 0)));
    const Point star[] = {{100, 0}, {159, 181}, {5, 62}, {195, 62}, {41, 181}};
    dc->DrawPolygon(star);
    // The outline runs around the middle twice. Alternate filling counts crossings, and an even
    // number means outside; winding would paint it red.
    EXPECT_EQ(At(*dc, 100, 100), kWhite) << "the middle of a pentagram is a hole";
    EXPECT_EQ(At(*dc, 100, 30), kRed);
    EXPECT_EQ(At(*dc, 20, 65), kRed);
}

TEST(PainterDcTest, TurnedTextLiesUpwardsRightOfItsAnchor)
{
    auto dc = SheetBitmap({200, 200});
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    Font font;
    font.faceName = QStringLiteral("Liberation Sans");
    font.height = -200; // 20 pixels
    // Escapement counts in tenths of a degree, counter-clockwise, so 900 makes the text read
    // upwards.
    font.escapement = 900;
    dc->SelectFont(font);
    dc->DrawTextAt({1000, 1800}, QStringLiteral("R123")); // anchor at device (100, 180)
    const QRect ink = InkBounds(*dc->Pixels());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());
    // The anchor is the top left corner of the text. After the quarter turn the top of the letters
    // faces left, so the text stands to the right of the anchor, about one height of 20 pixels
    // wide, and rises from it.
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.right(), 100 + 20);
    EXPECT_LE(ink.bottom(), 180);
    EXPECT_GE(ink.top(), 180 - 60);

    // A y-up mapping does not mirror glyphs: metric text equals pixel text at the same place and size.
    auto metric = PainterDc::CreateMemory({120, 60});
    metric->SetMapMode(MapMode::Metric);
    Font metricFont;
    metricFont.faceName = QStringLiteral("Liberation Sans");
    metricFont.height = -53; // 20 pixels at 96 dpi
    metric->SelectFont(metricFont);
    // At 96 dpi 26 units are 9.83 pixels, rounded to 10, and the height of 53 units is 20.03,
    // rounded to 20. Both drawings therefore ask for the same glyphs at the same pixel.
    metric->DrawTextAt({26, -26}, QStringLiteral("Fy")); // device (10, 10)
    auto pixels = PainterDc::CreateMemory({120, 60});
    Font pixelFont = metricFont;
    pixelFont.height = -20;
    pixels->SelectFont(pixelFont);
    pixels->DrawTextAt({10, 10}, QStringLiteral("Fy"));
    // Two blank images would also be equal, so ink is required before the comparison.
    EXPECT_FALSE(InkBounds(*pixels->Pixels()).isEmpty());
    EXPECT_EQ(*metric->Pixels(), *pixels->Pixels());
}

TEST(PainterDcTest, WorldTransformTurnsTextAboutItsAnchor)
{
    auto dc = PainterDc::CreateMemory({200, 200});
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    Font font;
    font.faceName = QStringLiteral("Liberation Sans");
    font.height = -20;
    dc->SelectFont(font);
    // A turn of 90 degrees counter-clockwise on the screen about (100, 100).
    ASSERT_TRUE(dc->SetWorldTransform(QTransform().translate(100, 100).rotate(-90).translate(-100, -100)));
    dc->DrawTextAt({100, 100}, QStringLiteral("R123"));
    const QRect ink = InkBounds(*dc->Pixels());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.bottom(), 100);
}

// Painting a sheet area through a memory bitmap of the invalid area gives the same pixels as painting
// straight on the window.
TEST(PainterDcTest, MemoryBitmapOfTheInvalidAreaMatchesDirectPainting)
{
    auto prepare = [](DeviceContext& dc) {
        dc.SetMapMode(MapMode::Anisotropic);
        dc.SetWindowExtent({200, 200});
        dc.SetViewportExtent({100, 100});
        dc.SetViewportOrigin({-5, -3});
    };
    auto scene = [](DeviceContext& dc) {
        dc.SelectBrush(Brush::HatchBrush(HatchStyle::DiagonalCross, Rgb(0, 0, 128)));
        dc.DrawRectangle({20, 20, 200, 140});
        dc.SelectBrush(Brush::SolidBrush(Rgb(255, 255, 0)));
        dc.DrawEllipse({60, 50, 230, 150});
        dc.SelectPen(Pen::Simple(PenStyle::DashDot, 0, Rgb(255, 0, 0)));
        // Starts at device (0, 72) and ends at (120, 2), both outside the area that is copied
        // later. The dashes match only if they are counted from the true start of the line rather
        // than from where it enters the bitmap.
        dc.MoveTo({10, 150});
        dc.LineTo({250, 10});
    };
    QImage direct(120, 80, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        PainterDc dc(direct, 96, 96);
        prepare(dc);
        scene(dc);
    }

    QImage window(120, 80, QImage::Format_RGB32);
    window.fill(Qt::white);
    const Rect dev(30, 20, 90, 70);
    {
        PainterDc windowDc(window, 96, 96);
        auto memory = PainterDc::CreateCompatible(windowDc, dev.GetSize());
        ASSERT_TRUE(memory);
        prepare(*memory);
        // Moves the drawing so that window pixel (30, 20) falls on bitmap pixel (0, 0); the
        // viewport origin goes from (-5, -3) to (-35, -23).
        memory->OffsetViewportOrigin(-dev.left, -dev.top);
        // Bitmap column x stands for window column x + 30. The hatch repeats every 8 pixels, so an
        // origin of 30 % 8 = 6, and 20 % 8 = 4 for the rows, puts it in step with direct painting.
        // Without this the hatch would jump at the edge of the area.
        memory->SetBrushOrigin({dev.left % 8, dev.top % 8});
        // Taken back through the mapping, the left edge is (0 + 35) * 2 = 70 and the right edge
        // (60 + 35) * 2 = 190.
        EXPECT_EQ(memory->ClipBox(), Rect(70, 46, 190, 146)) << "the invalid area in document units";
        scene(*memory);
        memory->SetMapMode(MapMode::Text);
        // The viewport origin survives a change of mode, so it has to be cleared by itself.
        // Otherwise the source point (0, 0) of the copy would not mean the first pixel of the
        // bitmap.
        memory->SetViewportOrigin({0, 0});
        EXPECT_TRUE(windowDc.CopyPixels(dev.TopLeft(), dev.GetSize(), *memory, {0, 0}));
    }
    EXPECT_EQ(window.copy(30, 20, 60, 50), direct.copy(30, 20, 60, 50));
    EXPECT_EQ(InkBounds(window.copy(0, 0, 30, 80)), QRect()) << "nothing outside the area";
}

TEST(PainterDcTest, CopyAndStretchedPictures)
{
    auto dc = PainterDc::CreateMemory({40, 40});
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, kRed);
    picture.setPixel(1, 0, kBlack);
    // Two source pixels spread over 20 columns: red fills 10 to 19 and black 20 to 29, with a
    // sharp edge, as stretching mixes no colours.
    EXPECT_TRUE(dc->DrawImage(picture, {10, 10, 30, 20}));
    EXPECT_EQ(At(*dc, 10, 10), kRed);
    EXPECT_EQ(At(*dc, 19, 19), kRed);
    EXPECT_EQ(At(*dc, 20, 10), kBlack);
    EXPECT_EQ(At(*dc, 30, 10), kWhite);
    EXPECT_TRUE(dc->DrawImage(picture, {30, 30, 10, 40})) << "inverted in x: mirrored";
    EXPECT_EQ(At(*dc, 10, 30), kBlack);
    EXPECT_EQ(At(*dc, 29, 30), kRed);

    auto target = PainterDc::CreateMemory({40, 40});
    target->IntersectClip({0, 0, 15, 40});
    // Copies pixels one to one from (10, 10): red would cover columns 0 to 9 and black 10 to 19,
    // but the clip ends the copy after column 14.
    EXPECT_TRUE(target->CopyPixels({0, 0}, {20, 20}, *dc, {10, 10}));
    EXPECT_EQ(At(*target, 0, 0), kRed);
    EXPECT_EQ(At(*target, 9, 5), kRed);
    EXPECT_EQ(At(*target, 14, 5), kBlack);
    EXPECT_EQ(At(*target, 15, 5), kWhite) << "the destination's clip holds";
}

// Hands its paint event to a function, so a test can draw on a real widget. The function must be
// set before the widget is painted, since calling an empty std::function throws.
class PaintedWidget : public QWidget {
public:
    std::function<void(DeviceContext&)> draw;
    int dpi = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The painter belongs to this method and the context only borrows it, so it is declared
        // first and goes last.
        QPainter painter(this);
        PainterDc dc(painter, *this);
        dpi = dc.DpiX();
        draw(dc);
    }
};

TEST(PainterDcTest, WindowAndPrinterBackEnds)
{
    PaintedWidget widget;
    widget.resize(80, 50);
    widget.draw = [](DeviceContext& dc) {
        EXPECT_EQ(dc.PageSizePixels(), Size(80, 50));
        dc.FillRect({0, 0, 80, 50}, Brush::SolidBrush(Rgb(255, 255, 255)));
        dc.DrawRectangle({10, 10, 20, 20});
    };
    // Grabbing renders the widget without showing it and runs paintEvent at once. The conversion
    // gives the pixel format that the colour constants compare with.
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(widget.dpi, widget.logicalDpiX());
    EXPECT_EQ(shot.pixel(10, 10), kBlack);
    EXPECT_EQ(shot.pixel(19, 19), kBlack);
    EXPECT_EQ(shot.pixel(20, 20), kWhite);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    // Begins the print job at once, so the format and the file name have to be set before this
    // line.
    QPainter painter(&printer);
    {
        PainterDc dc(painter, printer);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.DpiX(), printer.resolution());
        EXPECT_GT(dc.PageSizePixels().cx, 0);
        // The printable width and the left margin together fit on the paper; a page size that took
        // in the margins would fail here.
        EXPECT_LE(dc.PageSizePixels().cx + dc.PrintableOffset().x, dc.PaperSizePixels().cx);
        EXPECT_GT(dc.PageSizeMm().cx, 100);
        dc.SetMapMode(MapMode::Metric);
        // 254 metric units are one inch, so the result is the resolution itself, negative in y
        // because the metric axis points up.
        EXPECT_EQ(dc.ToDevice({254, 254}), Point(printer.resolution(), -printer.resolution()));
        EXPECT_TRUE(dc.DrawEllipse({0, 0, 100, -100}));
    }
    // The context is gone by now, and end() reports whether the page could be written.
    EXPECT_TRUE(painter.end());
}

// Coordinates, sizes and fonts straight from a damaged file.
TEST(PainterDcTest, ExtremeValuesNeitherCrashNorHang)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    auto dc = SheetBitmap({50, 50});
    // Its width is 2^32 - 1, which does not fit into 32 bits, so sizes taken from it need a wider
    // type.
    const Rect huge(kMin, kMin, kMax, kMax);
    dc->SelectBrush(Brush::HatchBrush(HatchStyle::Cross, Rgb(0, 0, 0)));
    // Combines the widest pen with a dashed style, on outlines far longer than the bitmap: walking
    // such a line dash by dash without cutting it first could take very long.
    dc->SelectPen(Pen::Geometric(PenStyle::DashDot, kMax, Rgb(0, 0, 0), PenCap::Square, PenJoin::Mitre));
    EXPECT_TRUE(dc->DrawRectangle(huge));
    // The smallest 32-bit integer has no positive counterpart, so taking the absolute value of
    // this corner size in that type overflows. The font height below is the same case.
    EXPECT_TRUE(dc->DrawRoundRect(huge, {kMin, kMax}));
    EXPECT_TRUE(dc->DrawPie(huge, {kMin, 0}, {0, kMax}));
    dc->SelectPen(Pen::Simple(PenStyle::Dot, 0, Rgb(0, 0, 0)));
    const Point far[] = {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}};
    EXPECT_TRUE(dc->DrawPolygon(far));
    EXPECT_TRUE(dc->DrawImage(QImage(4, 4, QImage::Format_RGB32), huge));
    dc->IntersectClip(huge);
    Font font;
    font.height = kMin;
    dc->SelectFont(font);
    // The box sits at the upper end of the range, so adding the size of the text to its corner
    // passes the largest 32-bit value.
    Rect box(kMax - 1, kMax - 1, kMax, kMax);
    dc->DrawTextBox(QStringLiteral("x"), box, TextBox::CalcRect);
    EXPECT_FALSE(dc->CopyPixels({kMin, 0}, {10, 10}, *dc, {0, 0}));

    EXPECT_TRUE(Region::FromEllipse(huge).Contains({0, 0}));
    EXPECT_FALSE(Region::FromRoundRect(huge, {kMin, kMin}).IsEmpty());
    const Point star[] = {{kMin, 0}, {kMax, 0}, {0, kMax}};
    EXPECT_FALSE(Region::FromPolygon({star[0], star[1], star[2]}).IsEmpty());
}

TEST(PainterDcTest, OversizedBitmapsAreRefused)
{
    EXPECT_FALSE(PainterDc::CreateMemory({0, 10}));
    // This would be 10,000,000,000 pixels, a number that wraps in 32-bit arithmetic and could then
    // pass for a small size. Refusal is a null pointer, so callers must check it before drawing.
    EXPECT_FALSE(PainterDc::CreateMemory({100000, 100000}));
    EXPECT_FALSE(PainterDc::CreateMemory({-5, 10}));
}

// A sheet of primitives for a person to look at.
TEST(PainterDcTest, WritesASampleOfPrimitives)
{
    auto dc = SheetBitmap({480, 320});
    dc->FillRect({0, 0, 4800, 3200}, Brush::SolidBrush(Rgb(255, 255, 255)));
    dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 0)));
    dc->SelectBrush(Brush::HatchBrush(HatchStyle::Cross, Rgb(0, 0, 160)));
    dc->DrawRectangle({100, 100, 1100, 700});
    dc->SelectBrush(Brush::SolidBrush(Rgb(255, 230, 150)));
    dc->DrawRoundRect({1300, 100, 2300, 700}, {300, 300});
    dc->SelectBrush(Brush::HatchBrush(HatchStyle::DiagonalCross, Rgb(160, 0, 0)));
    dc->DrawEllipse({2500, 100, 3500, 700});
    dc->SelectBrush(Brush::SolidBrush(Rgb(180, 230, 180)));
    dc->DrawPie({100, 900, 2110, 1410}, {2110, 900}, {100, 1410});
    dc->DrawChord({2300, 900, 4310, 1410}, {4300, 150}, {4300, 2150});
    dc->DrawArc({100, 1500, 2110, 2010}, {2110, 1755}, {100, 1755});
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot};
    for (int i = 0; i < 5; ++i) {
        dc->SelectPen(Pen::Simple(styles[i], 0, Rgb(0, 0, 200)));
        // 80 units are 8 pixels, which keeps the five line styles apart, one below the other from
        // device row 155 to 187.
        dc->MoveTo({2300, 1550 + i * 80});
        dc->LineTo({4600, 1550 + i * 80});
    }
    dc->SelectPen(Pen::Geometric(PenStyle::Solid, 40, Rgb(0, 120, 0), PenCap::Square, PenJoin::Mitre));
    const Point zigzag[] = {{200, 2300}, {600, 2900}, {1000, 2300}, {1400, 2900}};
    dc->DrawPolyline(zigzag);
    dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 0)));
    const Point bezier[] = {{1600, 2900}, {1800, 2200}, {2300, 3100}, {2500, 2300}};
    dc->DrawBezier(bezier);
    Font font;
    font.faceName = QStringLiteral("Liberation Sans");
    font.height = -160;
    dc->SelectFont(font);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->DrawTextAt({2700, 2300}, QStringLiteral("Text out"));
    font.escapement = 900;
    dc->SelectFont(font);
    dc->DrawTextAt({4500, 3100}, QStringLiteral("Turned"));
    font.escapement = 0;
    dc->SelectFont(font);
    Rect box(2700, 2600, 4300, 3100);
    dc->DrawRectangle({2700, 2600, 4300, 3100});
    dc->DrawTextBox(QStringLiteral("&Word break in a box, centred"), box, TextBox::WordBreak | TextBox::Center);

    const QString path = QDir(testsupport::ArtifactDir()).filePath(QStringLiteral("gdi-primitives.png"));
    ASSERT_TRUE(dc->Pixels()->save(path));
    // Reading the file back shows that a whole picture of the right size was written, which the
    // result of save alone does not prove. How the primitives look is left to the eye.
    EXPECT_EQ(QImage(path).size(), QSize(480, 320));
}

} // namespace
