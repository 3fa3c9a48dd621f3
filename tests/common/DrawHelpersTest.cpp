/*
 * Checks the hatches, arrow heads, dashed lines, turned texts and hit tests of the draw helpers.
 * Drawing goes either to a memory bitmap, whose pixels are then picked by colour and counted, or
 * to a RecordingDc, whose list of calls shows that nothing was drawn or how much work was done.
 * Hatches and arrow heads under test are red, which keeps them apart from black lines and from
 * other shapes. Hit tests need no device and compare tables of points with expected answers. The
 * last test saves a picture to look at.
 */
#include "common/DrawHelpers.h"

#include "common/ObjProps.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr ColorRef kRed = Rgb(255, 0, 0);

// The limits accept a slightly blended red, while white fails on its green and blue parts and
// black on its red part.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
// Anything but opaque white counts, which relies on a new bitmap starting out white.
bool IsInk(QRgb c) { return c != 0xffffffff; }

std::unique_ptr<PainterDc> Bitmap(int w, int h)
{
    auto dc = PainterDc::CreateMemory(Size(w, h));
    EXPECT_TRUE(dc);
    return dc;
}

// Scans row by row, so the points come sorted by y and then by x. Callers that collect columns
// have to sort again.
std::vector<QPoint> Pixels(const DeviceContext& dc, bool (*test)(QRgb))
{
    std::vector<QPoint> found;
    const QImage& image = *dc.Pixels();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                found.emplace_back(x, y);
    return found;
}

// The area is given as left, top, width and height: QRect(15, 75, 50, 50) covers x from 15 to 64.
int CountIn(const DeviceContext& dc, const QRect& area, bool (*test)(QRgb))
{
    int count = 0;
    for (const QPoint& p : Pixels(dc, test))
        count += area.contains(p) ? 1 : 0;
    return count;
}

ObjProps Hatch(int type, int spacing, int width = 1)
{
    ObjProps props;
    props.m_hatchType = type;
    props.m_hatchSpacing = spacing;
    props.m_hatchLineWidth = width;
    props.m_penColor = kRed;
    return props;
}

// Of the red pixels, the share whose neighbour at (dx, dy) is red too: shows the lines' direction.
double Along(const DeviceContext& dc, int dx, int dy)
{
    const std::vector<QPoint> red = Pixels(dc, IsRed);
    int with = 0;
    for (const QPoint& p : red) {
        const QPoint q = p + QPoint(dx, dy);
        // A neighbour off the image counts as not red, which also keeps pixel() within valid
        // coordinates. A horizontal line of 100 pixels thus gives 99 / 100 = 0.99 for (1, 0) and 0
        // for (0, 1).
        with += dc.Pixels()->rect().contains(q) && IsRed(dc.Pixels()->pixel(q)) ? 1 : 0;
    }
    // Without red pixels the share is 0 instead of the result of dividing by zero.
    return red.empty() ? 0 : double(with) / double(red.size());
}

TEST(HatchTest, EveryTypeHatchesInsideThePolygonOnlyInItsDirection)
{
    const std::vector<Point> triangle = {{20, 180}, {180, 180}, {100, 20}};
    // Serves as the mask: a red pixel whose coordinates are not in this region was drawn outside
    // the polygon.
    const Region inside = Region::FromPolygon(triangle);
    struct Row {
        const char* name;
        int type;
        double horizontal, vertical, falling, rising; // minimum shares; the others stay below 0.3
    };
    // In the two crosses each set of lines holds only about half of the red pixels, so the minimum
    // drops from 0.9 to 0.4 for both of their directions.
    const Row rows[] = {
        {"0 horizontal", 0, 0.9, 0, 0, 0},
        {"1 vertical", 1, 0, 0.9, 0, 0},
        {"2 falling diagonal", 2, 0, 0, 0.9, 0},
        {"3 rising diagonal", 3, 0, 0, 0, 0.9},
        {"4 cross", 4, 0.4, 0.4, 0, 0},
        {"5 diagonal cross", 5, 0, 0, 0.4, 0.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = Bitmap(200, 200);
        HatchPoly(dc.get(), triangle, Hatch(row.type, 10), 0);
        const std::vector<QPoint> red = Pixels(*dc, IsRed);
        // Stops here when little or nothing was hatched, since an empty picture would pass the
        // check for pixels outside.
        ASSERT_GT(red.size(), 300u);
        int outside = 0;
        for (const QPoint& p : red)
            outside += inside.Contains(Point(p.x(), p.y())) ? 0 : 1;
        EXPECT_EQ(outside, 0);
        // With y growing downwards, (1, 1) follows a falling line and (1, -1) a rising one. The
        // order has to match that of the wanted shares below.
        const double shares[4] = {Along(*dc, 1, 0), Along(*dc, 0, 1), Along(*dc, 1, 1), Along(*dc, 1, -1)};
        const double wanted[4] = {row.horizontal, row.vertical, row.falling, row.rising};
        for (int i = 0; i < 4; ++i) {
            // A wanted share of 0 means that the direction must be missing. This is checked for
            // the types with one set of lines only; the crosses, 4 and 5, are left out of the 0.3
            // limit.
            if (wanted[i] > 0) {
                EXPECT_GE(shares[i], wanted[i]) << "direction " << i;
            } else if (row.type < 4) {
                EXPECT_LT(shares[i], 0.3) << "direction " << i;
            }
        }
    }
}

TEST(HatchTest, LinesLieOnTheSpacingFromTheCentreShiftedByTheOffset)
{
    // The centre is (100, 100), the origin from which the expected line positions below are worked
    // out.
    const std::vector<Point> square = {{40, 40}, {40, 160}, {160, 160}, {160, 40}};
    struct Row {
        const char* name;
        int type, spacing, offsetX, offsetY;
        bool rows; // lines are rows (else columns)
        // Each line's coordinate modulo the spacing. From the centre at 100 with spacing 15 this
        // is 100 % 15 = 10; shifted by 3 with spacing 10 it is 103 % 10 = 3. The offset along the
        // lines, such as the 7 in the third row, must have no effect.
        int residue;
    };
    const Row rows[] = {
        {"horizontal 10", 0, 10, 0, 0, true, 0},
        {"horizontal 15", 0, 15, 0, 0, true, 100 % 15},
        {"horizontal 10 shifted by 3", 0, 10, 7, 3, true, 3},
        {"vertical 12 shifted by -4", 1, 12, -4, 9, false, (100 - 4) % 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = Bitmap(200, 200);
        ObjProps props = Hatch(row.type, row.spacing);
        props.m_hatchOffsetX = row.offsetX;
        props.m_hatchOffsetY = row.offsetY;
        HatchPoly(dc.get(), square, props, 0);
        std::vector<int> lines;
        for (const QPoint& p : Pixels(*dc, IsRed)) {
            const int at = row.rows ? p.y() : p.x();
            // Drops repeats that follow each other, which is enough for rows. Columns come round
            // again in each pixel row, hence the sort and unique after the loop.
            if (lines.empty() || lines.back() != at)
                lines.push_back(at);
        }
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        // A loose lower bound: for spacing 15 it asks for 6 lines, while the square, 120 wide, has
        // room for 8.
        ASSERT_GE(lines.size(), size_t(100 / row.spacing));
        for (int at : lines)
            EXPECT_EQ(at % row.spacing, row.residue) << at;
        // The residues alone would not notice a skipped line, as 40 and 60 both give 0 for spacing
        // 10. The distance between neighbours does.
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i] - lines[i - 1], row.spacing);
    }
}

TEST(HatchTest, AreasHatchOnlyTheirOwnShapeInEitherMapping)
{
    // The pie and chord run counter-clockwise on the device from east to north: the upper right.
    struct Row {
        const char* name;
        int kind;
        bool metric;
    };
    const Row rows[] = {
        {"rounded rectangle", kHatchRoundRect, false}, {"ellipse", kHatchEllipse, false},
        {"chord", kHatchChord, false},                 {"pie", kHatchPie, false},
        {"chord, y up", kHatchChord, true},            {"pie, y up", kHatchPie, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto hatched = Bitmap(200, 200);
        // The same shape is drawn solid on this second bitmap and serves as the mask for the
        // hatched one.
        auto filled = Bitmap(200, 200);
        Rect box(20, 20, 180, 180);
        Point from(180, 100), to(100, 20);
        for (DeviceContext* dc : {static_cast<DeviceContext*>(hatched.get()), static_cast<DeviceContext*>(filled.get())}) {
            if (row.metric) {
                // Turns the y axis up: with these extents and the origin at 200, a logical y
                // becomes 200 - y on the device. Both bitmaps need the same mapping, or their
                // pixels could not be compared.
                dc->SetMapMode(MapMode::Anisotropic);
                dc->SetWindowExtent({1, -1});
                dc->SetViewportExtent({1, 1});
                dc->SetViewportOrigin({0, 200});
            }
        }
        // The same places on the device as before, written with y up: the box's top at 180 lands
        // on device row 20, and so does the end point (100, 180).
        if (row.metric) {
            box = Rect(20, 180, 180, 20);
            from = Point(180, 100);
            to = Point(100, 180);
        }
        // As on a sheet: a shape hatched and one drawn without a clip before this one.
        ObjProps before = Hatch(0, 4);
        // Green, so that this earlier hatch is not counted among the red pixels. If its clip
        // stayed in force, the red hatch would be confined to the small corner, which lies outside
        // the box, and the count below would fail.
        before.m_penColor = Rgb(0, 160, 0);
        const std::vector<Point> corner = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
        HatchPoly(hatched.get(), corner, before, 0);
        hatched->DrawPolygon(corner);
        // Point(60, 60) is the corner size for the rounded rectangle and has to equal the Size(60,
        // 60) with which the mask is drawn.
        HatchArea(hatched.get(), row.kind, Point(60, 60), box, Hatch(0, 4, 2), 0, from, to);
        // Without an outline the mask is the interior alone. Its blue counts as ink in the search
        // below.
        filled->SelectPen(Pen::NullPen());
        filled->SelectBrush(Brush::SolidBrush(Rgb(0, 0, 255)));
        switch (row.kind) {
        case kHatchRoundRect: filled->DrawRoundRect(box, Size(60, 60)); break;
        case kHatchEllipse: filled->DrawEllipse(box); break;
        case kHatchChord: filled->DrawChord(box, from, to); break;
        default: filled->DrawPie(box, from, to); break;
        }
        const std::vector<QPoint> red = Pixels(*hatched, IsRed);
        ASSERT_GT(red.size(), 400u);
        int outside = 0;
        for (const QPoint& p : red) {
            bool near = false;
            // The area's region and the painter's curve may round an edge pixel differently.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const QPoint q = p + QPoint(dx, dy);
                    near = filled->Pixels()->rect().contains(q) && IsInk(filled->Pixels()->pixel(q));
                }
            outside += near ? 0 : 1;
        }
        EXPECT_EQ(outside, 0);
        if (row.kind == kHatchChord || row.kind == kHatchPie) {
            // Fixed places on the device: had hatch and mask both run round the wrong way, the
            // comparison above would still pass, but these two counts would not.
            EXPECT_GT(CountIn(*hatched, QRect(110, 30, 60, 60), IsRed), 100) << "upper right";
            EXPECT_EQ(CountIn(*hatched, QRect(0, 100, 200, 100), IsRed), 0) << "lower half";
        }
    }
}

TEST(HatchTest, KeepsTheClipAndTheStateAndSkipsWhatCannotBeHatched)
{
    auto dc = Bitmap(200, 200);
    // Leaves the left half of the device open. The ellipse reaches across to x = 180, so a hatch
    // that replaced this clip instead of narrowing it would show up in the right half.
    dc->IntersectClip(Rect(0, 0, 100, 200));
    const DeviceState before = dc->State();
    HatchArea(dc.get(), kHatchEllipse, Point(), Rect(20, 20, 180, 180), Hatch(1, 5), 0, Point(), Point());
    EXPECT_EQ(dc->State(), before);
    EXPECT_GT(CountIn(*dc, QRect(0, 0, 100, 200), IsRed), 100);
    EXPECT_EQ(CountIn(*dc, QRect(100, 0, 100, 200), IsRed), 0);

    RecordingDc recording;
    // Two points enclose no area, and the ellipse's box below has no width. Both must end without
    // a single call to the device.
    const std::vector<Point> two = {{0, 0}, {100, 100}};
    HatchPoly(&recording, two, Hatch(0, 5), 0);
    HatchArea(&recording, kHatchEllipse, Point(), Rect(50, 50, 50, 90), Hatch(0, 5), 0, Point(), Point());
    EXPECT_TRUE(recording.Calls().empty());

    // The capture starts after the empty shapes, so the two entries counted below belong to the
    // null device and to the unknown kind 7.
    testsupport::ScopedLogCapture log;
    HatchPoly(nullptr, two, Hatch(0, 5), 0);
    HatchArea(&recording, 7, Point(), Rect(0, 0, 100, 100), Hatch(0, 5), 0, Point(), Point());
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(recording.Calls().empty());
}

TEST(HatchTest, AHugeAreaWithSpacingOneIsBounded)
{
    // Each side is 800 million units, which still fits an int. At spacing 1, one set of lines
    // across the whole square would need 800 million calls.
    const int big = 400000000;
    const std::vector<Point> square = {{-big, -big}, {-big, big}, {big, big}, {big, -big}};
    // Zoomed far out: a million units across the device.
    const auto zoomedOut = [](DeviceContext& dc) {
        // 1000 units share one pixel, so at spacing 1 a thousand lines would fall on the same
        // pixel row.
        dc.SetMapMode(MapMode::Anisotropic);
        dc.SetWindowExtent({1000000, 1000000});
        dc.SetViewportExtent({1000, 1000});
    };
    RecordingDc recording(DeviceCaps::ForPixels(Size(1000, 1000)));
    zoomedOut(recording);
    for (int type : {0, 5}) {
        SCOPED_TRACE(type);
        recording.Clear();
        HatchPoly(&recording, square, Hatch(type, 1), 0);
        // The lower bound makes sure that the hatch is thinned or cut to the device rather than
        // dropped; the upper one limits the work whatever the size of the area.
        EXPECT_GT(recording.Calls().size(), 1000u);
        EXPECT_LE(recording.Calls().size(), 20000u);
    }
    recording.Clear();
    HatchArea(&recording, kHatchPie, Point(), Rect(-big, -big, big, big), Hatch(4, 1), 0, Point(1, 0), Point(0, -1));
    EXPECT_LE(recording.Calls().size(), 20000u);

    auto painted = Bitmap(1000, 1000);
    zoomedOut(*painted);
    // A call count says nothing about how long one call takes to paint, so the real painter is
    // timed as well, with a generous limit of ten seconds for both shapes.
    QElapsedTimer timer;
    timer.start();
    HatchPoly(painted.get(), square, Hatch(5, 1), 0);
    HatchArea(painted.get(), kHatchEllipse, Point(), Rect(-big, -big, big, big), Hatch(4, 1), 0, Point(), Point());
    EXPECT_LT(timer.elapsed(), 10000);
}

struct ArrowRow {
    int kind;
    const char* name;
    bool atStart, atEnd;
    // Look of the head at the end point. Empty skips the pixel probes, for plain lines and for the
    // kind that has its head at the start only.
    const char* endLook; // "filled", "open", "dot", "bar"
};

TEST(ArrowTest, EveryKindPutsItsHeadsWhereExpected)
{
    const ArrowRow rows[] = {
        {5, "filled at the end", false, true, "filled"}, {6, "open at the end", false, true, "open"},
        {7, "filled at both ends", true, true, "filled"}, {8, "open at both ends", true, true, "open"},
        {9, "filled at the start", true, false, ""},      {10, "dot at the end", false, true, "dot"},
        {11, "bars at both ends", true, true, "bar"},     {0, "plain solid line", false, false, ""},
        {3, "plain dash-dot line", false, false, ""},
    };
    const Point from(40, 100), to(260, 100);
    for (const ArrowRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = Bitmap(300, 200);
        // The line is black, so the red pixels counted near its ends come from the heads alone.
        dc->SelectPen(Pen::Geometric(PenStyle::Solid, 2, Rgb(0, 0, 0), PenCap::Square, PenJoin::Mitre));
        Sipka(dc.get(), row.kind, from, to, kRed);
        // Squares of 50 pixels about each end point. Comparing with the flag checks both ways: a
        // head must be there when expected and missing otherwise.
        EXPECT_EQ(CountIn(*dc, QRect(15, 75, 50, 50), IsRed) > 0, row.atStart);
        EXPECT_EQ(CountIn(*dc, QRect(235, 75, 50, 50), IsRed) > 0, row.atEnd);
        // Between the heads, where the line must still run. Two pixels of width over 60 pixels
        // give about 120 when solid; the limit of 50 leaves room for the gaps of the dash-dot
        // line.
        EXPECT_GT(CountIn(*dc, QRect(120, 95, 60, 10), IsInk), 50) << "the line";
        const QString look = QString::fromLatin1(row.endLook);
        if (look.isEmpty())
            continue;
        const auto red = [&](int x, int y) { return IsRed(dc->Pixels()->pixel(x, y)); };
        // Each of the three probes must be red for its own look and not for the others. The second
        // lies 5 pixels from the tip (3 back, 4 up), within a dot but outside the narrow point of
        // an arrow head; the third is straight above the end, where only a bar reaches.
        EXPECT_EQ(red(260 - 12, 100 - 3), look == "filled") << "inside an arrow head";
        EXPECT_EQ(red(260 - 3, 100 - 4), look == "dot") << "round the tip";
        EXPECT_EQ(red(260, 100 - 8), look == "bar") << "across the end";
        if (look == "open") {
            // Either of two neighbouring pixels will do, since the stroke's edge may be rounded to
            // one or the other.
            EXPECT_TRUE(red(260 - 12, 100 - 4) || red(260 - 12, 100 - 5)) << "on a stroke";
        }
    }

    auto off = Bitmap(100, 100);
    off->SelectPen(Pen::NullPen());
    Sipka(off.get(), 5, Point(10, 50), Point(90, 50), kRed);
    EXPECT_TRUE(Pixels(*off, IsInk).empty()) << "a line that is off shows no heads";
}

TEST(DashTest, EveryStyleDrawsItsPatternInDocumentUnits)
{
    // Module 4 units: dash 32, gap 12, dot 4.
    struct Row {
        const char* name;
        int style;
        int zoom; // pixels per unit
        // In device pixels, so a dash of 32 units has to measure 64 at zoom 2. Only the beginning
        // of the pattern is listed, as the end of the line may cut its last run short.
        std::vector<int> runs; // the first ink runs along the line
    };
    const Row rows[] = {
        {"0 solid", 0, 1, {380}},
        {"1 dash", 1, 1, {32, 32, 32}},
        {"2 dot", 2, 1, {4, 4, 4}},
        {"3 dash-dot", 3, 1, {32, 4, 32, 4}},
        {"4 dash-dot-dot", 4, 1, {32, 4, 4, 32}},
        {"1 dash, zoomed in twice", 1, 2, {64, 64}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = Bitmap(400, 20);
        dc->SetMapMode(MapMode::Anisotropic);
        dc->SetWindowExtent({1, 1});
        dc->SetViewportExtent({row.zoom, row.zoom});
        // Dividing by the zoom keeps the line on the same pixels: at zoom 2 it goes from (5, 5) to
        // (195, 5) in units, again x from 10 to 390 on the device.
        DrawDashLine(dc.get(), Point(10 / row.zoom, 10 / row.zoom), Point(390 / row.zoom, 10 / row.zoom), row.style);
        std::vector<int> runs;
        int run = 0;
        for (int x = 0; x < 400; ++x) {
            // Finds the line's pixel row with the same integer division as the drawing call, so
            // both agree even if the zoom does not divide 10.
            if (IsInk(dc->Pixels()->pixel(x, 10 / row.zoom * row.zoom))) {
                ++run;
            } else if (run > 0) {
                // A run is stored when white follows it. The line ends at 390 and the bitmap at
                // 400, so the last run is closed as well.
                runs.push_back(run);
                run = 0;
            }
        }
        ASSERT_GE(runs.size(), row.runs.size());
        for (size_t i = 0; i < row.runs.size(); ++i)
            EXPECT_NEAR(runs[i], row.runs[i], 1) << "run " << i;
    }

    RecordingDc recording;
    QElapsedTimer timer;
    timer.start();
    // The length of 4000000000 does not fit an int, and with a dot and gap of 16 units the whole
    // line would take 250 million dots.
    DrawDashLine(&recording, Point(-2000000000, 50), Point(2000000000, 50), 2);
    EXPECT_LT(recording.Calls().size(), 2000u) << "only the visible part is dashed";
    EXPECT_GT(recording.Calls().size(), 10u);
    EXPECT_LT(timer.elapsed(), 2000);
}

QPointF InkCentre(const DeviceContext& dc)
{
    const std::vector<QPoint> ink = Pixels(dc, IsInk);
    QPointF sum;
    for (const QPoint& p : ink)
        sum += p;
    // A blank picture gives (-1, -1), far from the expected centres, so missing text fails the
    // test.
    return ink.empty() ? QPointF(-1, -1) : sum / double(ink.size());
}

// Starts from a null rectangle, which a union ignores; without ink the result stays empty.
QRect InkBounds(const DeviceContext& dc)
{
    QRect bounds;
    for (const QPoint& p : Pixels(dc, IsInk))
        bounds |= QRect(p, QSize(1, 1));
    return bounds;
}

TEST(PrintTextRectTest, TurnsAboutTheBoxCentre)
{
    Font font;
    font.height = -40;
    font.escapement = 900; // ignored: the turns decide
    const Rect box(100, 100, 300, 300);
    const uint32_t centred = TextBox::Center | TextBox::VCenter | TextBox::SingleLine;
    // A turn is an eighth of a circle: 2 is a quarter and 10 is a quarter beyond a full circle.
    // Centred text keeps its middle at (200, 200) under all of them, so this loop shows the pivot
    // but not the direction.
    for (int turns : {0, 1, 2, 4, 6, 10}) {
        SCOPED_TRACE(turns);
        auto dc = Bitmap(400, 400);
        const DeviceState before = dc->State();
        PrintTextRect(dc.get(), font, turns, QStringLiteral("HH"), box, centred, 0);
        EXPECT_EQ(dc->State(), before);
        const QPointF c = InkCentre(*dc);
        EXPECT_NEAR(c.x(), 200, 4);
        EXPECT_NEAR(c.y(), 200, 4);
    }

    // Left and top: the text starts at the corner that the turn brings the box's top-left to.
    struct Row {
        int turns;
        const char* name;
        bool wide; // the text runs across
        QPoint corner;
    };
    const Row rows[] = {
        {0, "unturned: top left, across", true, {100, 100}},
        {2, "a quarter turn: bottom left, upwards", false, {100, 300}},
        {4, "half a turn: bottom right, across", true, {300, 300}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = Bitmap(400, 400);
        PrintTextRect(dc.get(), font, row.turns, QStringLiteral("WWWW"), box, 0, Rgb(0, 0, 255));
        const QRect ink = InkBounds(*dc);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(QRect(100, 100, 200, 200).contains(ink));
        // Four wide letters on one line are wider than high, so comparing the sides of the ink
        // tells whether the text runs across or upwards.
        EXPECT_EQ(ink.width() > ink.height(), row.wide);
        // Takes the edges of the ink on the corner's side. right() and bottom() name the last
        // pixel, so 1 is added to compare them with the box edge at 300.
        const QPoint nearest(row.corner.x() == 100 ? ink.left() : ink.right() + 1,
                             row.corner.y() == 100 ? ink.top() : ink.bottom() + 1);
        // The allowance of 24, summed over x and y, leaves room for the blank space that a font
        // keeps round its letters.
        EXPECT_LE((nearest - row.corner).manhattanLength(), 24) << nearest.x() << "," << nearest.y();
    }

    // A quarter turn lays the text out in the box with its sides exchanged and turns it about the
    // centre, counter-clockwise as seen: what ran to the right runs up.
    RecordingDc recording;
    PrintTextRect(&recording, font, 2, QStringLiteral("R&D"), Rect(0, 0, 200, 100), 0, kRed);
    ASSERT_EQ(recording.Calls().size(), 1u);
    const RecordedCall& call = recording.Calls().front();
    // The box of 200 by 100 has its centre at (100, 50). With the sides exchanged it is 100 wide
    // and 200 high about that point: 100 - 50 = 50 to 150 across, 50 - 100 = -50 to 150 down.
    EXPECT_EQ(call.box, Rect(50, -50, 150, 150));
    // Flags of 0 arrive with word wrapping, and with NoPrefix, which keeps the ampersand of "R&D"
    // as text instead of an underline mark.
    EXPECT_EQ(call.flags, uint32_t(TextBox::WordBreak | TextBox::NoPrefix));
    EXPECT_EQ(call.state.textColor, kRed);
    const QTransform& world = call.state.mapping.WorldTransform();
    // The centre stays where it is, while a point 50 to its right moves to 50 above it.
    EXPECT_EQ(world.map(QPointF(100, 50)).toPoint(), QPoint(100, 50));
    EXPECT_EQ(world.map(QPointF(150, 50)).toPoint(), QPoint(100, 0));
    // The turn must not remain on the device, or later drawing would be rotated too.
    EXPECT_TRUE(recording.State().mapping.WorldTransform().isIdentity());

    recording.Clear();
    PrintTextRect(&recording, font, 3, QString(), box, 0, 0);
    EXPECT_TRUE(recording.Calls().empty());
}

TEST(HitTest, LinesAndRectangles)
{
    struct LineRow {
        const char* name;
        Point start, point, end;
        int width;
        bool hit;
    };
    // The reach is 5 units plus half the line's width: for width 10 a point 10 away hits and one
    // 11 away misses. It is a true distance, also round the ends: (104, 3) is 4 and 3 off the end,
    // so 5 away. In the last row the ends are 4294967295 apart, more than an int can hold.
    const LineRow lines[] = {
        {"on", {0, 0}, {50, 0}, {100, 0}, 0, true},
        {"5 beside", {0, 0}, {50, 5}, {100, 0}, 0, true},
        {"6 beside", {0, 0}, {50, -6}, {100, 0}, 0, false},
        {"wide line, 10 beside", {0, 0}, {50, 10}, {100, 0}, 10, true},
        {"wide line, 11 beside", {0, 0}, {50, 10 + 1}, {100, 0}, 10, false},
        {"just beyond the end", {0, 0}, {104, 3}, {100, 0}, 0, true},
        {"beyond the end", {0, 0}, {106, 0}, {100, 0}, 0, false},
        {"before the start", {0, 0}, {-6, 0}, {100, 0}, 0, false},
        {"diagonal", {0, 0}, {53, 47}, {100, 100}, 0, true},
        {"zero length, near", {10, 10}, {13, 14}, {10, 10}, 0, true},
        {"zero length, far", {10, 10}, {14, 14}, {10, 10}, 0, false},
        {"far apart ends", {INT_MIN, 0}, {0, 3}, {INT_MAX, 0}, 0, true},
    };
    for (const LineRow& row : lines) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HitLine(row.start, row.point, row.end, row.width), row.hit);
    }

    struct RectRow {
        const char* name;
        Rect box;
        Point point;
        bool hit;
    };
    // Only the outline counts, with the same reach of 5 on both sides of it: 4 below the bottom
    // edge hits and 6 misses. The point (-3, -4) is exactly 5 from its corner. Boxes with
    // exchanged sides must give the same answers.
    const RectRow rects[] = {
        {"inside a hollow box", {0, 0, 100, 50}, {50, 25}, false},
        {"left edge", {0, 0, 100, 50}, {0, 25}, true},
        {"right edge", {0, 0, 100, 50}, {100, 25}, true},
        {"near the bottom edge outside", {0, 0, 100, 50}, {50, 54}, true},
        {"near the top edge inside", {0, 0, 100, 50}, {50, 5}, true},
        {"far outside", {0, 0, 100, 50}, {50, 56}, false},
        {"near a corner", {0, 0, 100, 50}, {-3, -4}, true},
        {"inverted box, edge", {100, 50, 0, 0}, {100, 25}, true},
        {"inverted box, inside", {100, 50, 0, 0}, {50, 25}, false},
    };
    for (const RectRow& row : rects) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HitRect(row.box, row.point, 0), row.hit);
    }
}

TEST(HitTest, CurvesFollowTheDrawnSpan)
{
    // Circle of radius 100 about (100, 100); the span runs counter-clockwise on the sheet from east to
    // north, the upper right quarter.
    const std::array<Point, 4> eastToNorth = {Point(0, 0), Point(200, 200), Point(200, 100), Point(100, 0)};
    // The first two points are opposite corners of the box, the last two the start and end of the
    // span. Swapping start and end selects the other three quarters of the circle, while the
    // exchanged box corners make no difference.
    const std::array<Point, 4> northToEast = {Point(200, 200), Point(0, 0), Point(100, 0), Point(200, 100)};
    // The first two are 71 off the centre on both axes, about 100.4 away and so on the circle.
    // chordMiddle lies halfway between the span's ends, some 29 inside the circle and out of the
    // arc's reach.
    const Point upperRight(171, 29), lowerLeft(29, 171), chordMiddle(150, 50), centre(100, 100),
        onRadius(150, 100), west(0, 100);
    struct Row {
        const char* name;
        int kind;
        const std::array<Point, 4>& points;
        Point point;
        bool hit;
    };
    const Row rows[] = {
        {"arc, drawn part", 5, eastToNorth, upperRight, true},
        {"arc, missing part", 5, eastToNorth, lowerLeft, false},
        {"arc, reversed: drawn part", 5, northToEast, lowerLeft, true},
        {"arc, reversed: missing part", 5, northToEast, upperRight, false},
        {"arc has no chord", 5, eastToNorth, chordMiddle, false},
        {"chord line", 11, eastToNorth, chordMiddle, true},
        {"chord, missing part", 11, eastToNorth, lowerLeft, false},
        {"chord has no radius", 11, eastToNorth, onRadius, false},
        {"pie centre", 12, eastToNorth, centre, true},
        {"pie radius", 12, eastToNorth, onRadius, true},
        {"pie has no chord", 12, eastToNorth, chordMiddle, false},
        {"ellipse outline", 4, eastToNorth, west, true},
        {"ellipse outline, lower left", 4, eastToNorth, lowerLeft, true},
        {"ellipse centre", 4, eastToNorth, centre, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // True asks about the point, and the band is left empty. The last argument is the line
        // width.
        EXPECT_EQ(HitCurve(row.kind, row.points, row.point, Rect(), true, 0), row.hit);
    }

    struct BandRow {
        const char* name;
        int kind;
        Rect band;
        bool meets;
    };
    // A band meets a curve when it touches or encloses the drawn line; lying within the chord or
    // the pie is not enough. The band near the pie's centre stops at x = 95, 5 short of the radius
    // at x = 100, so the reach counts for bands too.
    const BandRow bands[] = {
        {"arc, band over the drawn part", 5, {160, 20, 180, 40}, true},
        {"arc, band over the missing part", 5, {20, 160, 40, 180}, false},
        {"arc, band around everything", 5, {-10, -10, 210, 210}, true},
        {"arc, inverted band crossing it", 5, {190, 60, 150, 20}, true},
        {"chord, band inside", 11, {30, 100, 60, 130}, false},
        {"chord, band over the chord", 11, {140, 40, 160, 60}, true},
        {"pie, band inside", 12, {30, 100, 60, 130}, false},
        {"pie, band over the centre", 12, {90, 90, 95, 95}, true},
        {"ellipse, band inside", 4, {60, 60, 140, 140}, false},
        {"ellipse, band across the outline", 4, {-20, 90, 20, 110}, true},
    };
    for (const BandRow& row : bands) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HitCurve(row.kind, eastToNorth, Point(), row.band, false, 0), row.meets);
    }

    testsupport::ScopedLogCapture log;
    // Kind 3 is no curve: the answer is no, and one log entry reports it.
    EXPECT_FALSE(HitCurve(3, eastToNorth, west, Rect(), true, 0));
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(HitTest, BezierCurves)
{
    // At the middle of the curve x is (0 + 3 * 0 + 3 * 100 + 100) / 8 = 50 and y is (0 + 3 * 100 +
    // 3 * 100 + 0) / 8 = 75.
    const std::vector<Point> one = {{0, 0}, {0, 100}, {100, 100}, {100, 0}}; // through (50, 75)
    // Two segments take seven points, since the second starts at the end of the first, (100, 0).
    const std::vector<Point> two = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {100, -100}, {200, -100}, {200, 0}};
    struct Row {
        const char* name;
        const std::vector<Point>& points;
        Point point;
        int width;
        bool hit;
    };
    const std::vector<Point> three(one.begin(), one.begin() + 3);
    // As for straight lines, the reach is 5 plus half the width: (50, 68) is 7 from the curve,
    // which misses at width 0 and hits at width 4, where the reach is 5 + 2.
    const Row rows[] = {
        {"middle", one, {50, 75}, 0, true},
        {"5 above the middle", one, {50, 70}, 0, true},
        {"7 above the middle", one, {50, 68}, 0, false},
        {"wide, 7 above the middle", one, {50, 68}, 4, true},
        {"control point is off the curve", one, {0, 100}, 0, false},
        {"start", one, {0, 0}, 0, true},
        {"inside the hull", one, {50, 40}, 0, false},
        {"second segment", two, {150, -75}, 0, true},
        {"three points are no curve", three, {0, 0}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HitBezier(row.points, row.point, row.width), row.hit);
    }
}

TEST(HitTest, PointsInEllipseHypotAndAngle)
{
    const Rect ellipse(0, 0, 200, 100);
    struct EllipseRow {
        const char* name;
        Rect rect, box;
        bool inside;
    };
    // The whole rectangle must lie inside. In the fourth row the corner (2, 30) is 98 and 20 off
    // the centre: 0.98 squared plus 0.4 squared is about 1.12, more than 1 and so outside. A flat
    // ellipse has no inside.
    const EllipseRow ellipses[] = {
        {"small rect at the centre", {90, 40, 110, 60}, ellipse, true},
        {"inverted rect at the centre", {110, 60, 90, 40}, ellipse, true},
        {"corner of the box", {0, 0, 20, 20}, ellipse, false},
        {"reaching past the outline", {2, 30, 110, 60}, ellipse, false},
        {"inverted ellipse box", {90, 40, 110, 60}, {200, 100, 0, 0}, true},
        {"flat ellipse", {90, 40, 110, 60}, {0, 50, 200, 50}, false},
    };
    for (const EllipseRow& row : ellipses) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PtsInEllipse(row.rect, row.box), row.inside);
    }

    EXPECT_EQ(My_hypot(3, 4), 5);
    EXPECT_EQ(My_hypot(-5, -12), 13);
    // Rounded to the nearest integer: 2.24 becomes 2 and 3.61 becomes 4. The result for two
    // INT_MIN sides, about 3.04 thousand million, is held at INT_MAX.
    EXPECT_EQ(My_hypot(1, 2), 2);
    EXPECT_EQ(My_hypot(2, 3), 4);
    EXPECT_EQ(My_hypot(0, 0), 0);
    EXPECT_EQ(My_hypot(INT_MIN, INT_MIN), INT_MAX);

    struct AngleRow {
        Point to;
        const char* text;
    };
    // Degrees run counter-clockwise as seen, so a point above, with negative y, is at 90. (1000,
    // 1) is 359.94 and prints as 359.9, but (10000, 1) is 359.994, which would round to 360.0 and
    // must wrap to 0.0. Equal points give 0.0.
    const AngleRow angles[] = {
        {{10, 0}, "0.0"},   {{0, -10}, "90.0"},  {{-10, 0}, "180.0"}, {{0, 10}, "270.0"},
        {{10, -10}, "45.0"}, {{-10, 10}, "225.0"}, {{0, 0}, "0.0"},     {{1000, 1}, "359.9"},
        {{10000, 1}, "0.0"}, {{1000, -1}, "0.1"},
    };
    for (const AngleRow& row : angles) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(GetAngle(Point(0, 0), row.to), QString::fromLatin1(row.text));
    }
    // The difference in x, 4294967295, would overflow an int and could turn the direction round.
    EXPECT_EQ(GetAngle(Point(INT_MAX, INT_MAX), Point(INT_MIN, INT_MAX)), QStringLiteral("180.0"));
}

// One picture of every hatch type, the areas, the arrow kinds, the dash styles and turned texts.
TEST(DrawHelpersPicture, WritesAllKindsForAPerson)
{
    auto dc = Bitmap(760, 560);
    const ColorRef blue = Rgb(0, 0, 160);
    for (int type = 0; type <= 5; ++type) {
        const int x = 20 + type * 120;
        const std::vector<Point> square = {{x, 20}, {x, 120}, {x + 100, 120}, {x + 100, 20}};
        ObjProps props = Hatch(type, 10, 1);
        props.m_penColor = blue;
        HatchPoly(dc.get(), square, props, 0);
        // A filled outline would paint over the hatch just drawn.
        dc->SelectBrush(Brush::HollowBrush());
        dc->DrawPolygon(square);
    }
    const Rect boxes[4] = {{20, 140, 160, 240}, {200, 140, 340, 240}, {380, 140, 520, 240}, {560, 140, 700, 240}};
    const int kinds[4] = {kHatchRoundRect, kHatchEllipse, kHatchChord, kHatchPie};
    for (int i = 0; i < 4; ++i) {
        // Types 2 to 5, so that each area shows a different diagonal or crossed hatch.
        ObjProps props = Hatch(i + 2, 8, 2);
        props.m_penColor = blue;
        const Point c = boxes[i].Center();
        // Both points lie on the edge of the box, outside the ellipse, so the hatch and the
        // outline have to derive the same span from points that are off the curve.
        const Point from = c + Point(70, 30), to = c + Point(-40, -50);
        HatchArea(dc.get(), kinds[i], Point(40, 40), boxes[i], props, 0, from, to);
        dc->SelectBrush(Brush::HollowBrush());
        switch (kinds[i]) {
        case kHatchRoundRect: dc->DrawRoundRect(boxes[i], Size(40, 40)); break;
        case kHatchEllipse: dc->DrawEllipse(boxes[i]); break;
        case kHatchChord: dc->DrawChord(boxes[i], from, to); break;
        default: dc->DrawPie(boxes[i], from, to); break;
        }
    }
    for (int kind = kFirstArrowKind; kind <= kLastArrowKind; ++kind) {
        const int y = 270 + (kind - kFirstArrowKind) * 24;
        dc->SelectPen(Pen::Geometric(PenStyle::Solid, 2, 0, PenCap::Square, PenJoin::Mitre));
        Sipka(dc.get(), kind, Point(40, y), Point(340, y), kRed);
        // The same kind again with a thick, slanted line, to show how the head follows the pen's
        // width and the direction.
        dc->SelectPen(Pen::Geometric(PenStyle::Solid, 6, 0, PenCap::Square, PenJoin::Mitre));
        Sipka(dc.get(), kind, Point(380, y), Point(500, y - 10), kRed);
    }
    for (int style = 0; style <= 4; ++style) {
        dc->SelectPen(Pen::Simple(PenStyle::Solid, style == 4 ? 3 : 0, 0));
        DrawDashLine(dc.get(), Point(40, 450 + style * 20), Point(340, 450 + style * 20), style);
    }
    Font font;
    font.height = -16;
    for (int turns = 0; turns < 8; turns += 2) {
        // Two columns and two rows: turns / 2 % 2 picks the column and turns / 4 the row. For 6
        // turns that is 3 % 2 = 1 and 6 / 4 = 1, so x starts at 650 and y at 410. The integer
        // division has to come before the multiplication by 140.
        const Rect box(540 + (turns / 2 % 2) * 110, 270 + turns / 4 * 140, 640 + (turns / 2 % 2) * 110,
                       390 + turns / 4 * 140);
        dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(180, 180, 180)));
        dc->SelectBrush(Brush::HollowBrush());
        dc->DrawRectangle(box);
        PrintTextRect(dc.get(), font, turns, QStringLiteral("Turns %1\nsecond line").arg(turns), box, 0, blue);
    }
    const QString path = QDir(testsupport::ArtifactDir()).filePath(QStringLiteral("draw-helpers.png"));
    ASSERT_TRUE(dc->Pixels()->save(path));
    // Reading the file back shows that a complete picture was written, not merely that save()
    // reported success.
    EXPECT_EQ(QImage(path).size(), QSize(760, 560));
}

} // namespace
