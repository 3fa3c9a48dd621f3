/*
 * Draws parts into a memory bitmap or a recording device context and checks where ink falls, in
 * which colour, and which calls were made. Expected sends a point of the part through KPivot, and
 * the tests look for ink at the pixel it gives, so drawing and pivot must agree at each turn and
 * mirror. Bitmaps start white with one logical unit a pixel, so coordinates serve directly as
 * pixel positions. Outlet marks and numbers hang on program-wide switches, which
 * ScopedOutletSwitches sets for a test. Other tests compare GetSize with extents worked out by
 * hand.
 */
#include "common/KPartDescription.h"
#include "common/KPivot.h"
#include "common/PartDrawing.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr QRgb kWhite = 0xffffffff;
const Point kCentre(150, 150);

// The switches are program-wide: each test puts back what it found.
class ScopedOutletSwitches {
public:
    // The old values are saved in the initialiser list, before the body overwrites the switches.
    ScopedOutletSwitches(bool outlets, bool numbers)
        : m_outlets(KGraphElement::m_bShowoutlets), m_numbers(KGraphElement::m_bShowoutletnumbers)
    {
        KGraphElement::m_bShowoutlets = outlets;
        KGraphElement::m_bShowoutletnumbers = numbers;
    }
    // Runs on every way out of the scope, also when a fatal check returns early, so a failing test
    // does not change the drawing of the next.
    ~ScopedOutletSwitches()
    {
        KGraphElement::m_bShowoutlets = m_outlets;
        KGraphElement::m_bShowoutletnumbers = m_numbers;
    }

private:
    bool m_outlets;
    bool m_numbers;
};

// The turns are steps of which eight make a full turn, so 2 is a quarter turn and odd values stand
// on the diagonal.
struct Transform {
    const char* name;
    int turns;
    bool mirrorTopBottom;
    bool mirrorLeftRight;
};

// The part's coordinates are relative to its origin, so the centre is added before the pivot is
// applied.
Point Expected(const Transform& t, Point partPoint)
{
    return KPivot(kCentre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight).PrevodBodu(kCentre + partPoint);
}

// One logical unit a pixel, white.
std::unique_ptr<PainterDc> Bitmap(Size size = {300, 300})
{
    auto dc = PainterDc::CreateMemory(size);
    EXPECT_TRUE(dc);
    return dc;
}

// Looks at a square around the point, 3 by 3 pixels for radius 1, which allows for rounding in the
// transform. Pixels outside the image count as blank.
bool InkNear(const QImage& image, Point p, int radius = 1)
{
    for (int y = p.y - radius; y <= p.y + radius; ++y)
        for (int x = p.x - radius; x <= p.x + radius; ++x)
            if (image.valid(x, y) && image.pixel(x, y) != kWhite)
                return true;
    return false;
}

// The smallest rectangle around all pixels that are not white. A blank image gives an empty
// rectangle.
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

KGraphElement::Points Pts(Point a, Point b, Point c = {}, Point d = {})
{
    return {a, b, c, d};
}

// Width 0 adds nothing to the extent of a shape, so expected sizes need no allowance for the pen.
ObjProps Thin()
{
    ObjProps props;
    props.m_penWidthX = 0;
    props.m_penWidthY = 0;
    return props;
}

// A fixed face name keeps measured and drawn text on the same font.
QString FontText(int size, ColorRef color = 0)
{
    EFont font;
    font.m_faceName = QStringLiteral("Liberation Sans");
    font.m_size = size;
    font.m_color = color;
    return font.ToString();
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is the place of the nearest point along the segment, held to 0..1 so that beyond an end
    // the distance is to that end. With a = (0,0) and b = (10,0), the point (5,3) gives t = 0.5
    // and distance 3, while (14,3) gives 1.4, held to 1, and distance 5. A segment of no length
    // would divide by zero and takes t = 0.
    const double t = length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

std::vector<Transform> EveryTransform()
{
    static const char* const kNames[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"};
    std::vector<Transform> all;
    // Bit 1 mirrors top-bottom and bit 2 left-right. The unmirrored turns come first, and the test
    // of readable texts relies on that order. The table of names has eight entries, so kTurnsCount
    // may not exceed that.
    for (int mirror = 0; mirror < 4; ++mirror)
        for (int turns = 0; turns < kTurnsCount; ++turns)
            all.push_back({kNames[turns], turns, (mirror & 1) != 0, (mirror & 2) != 0});
    return all;
}

TEST(PartDrawingTest, OutletPinLiesWhereThePivotPutsItsPoints)
{
    // Marks and numbers would count as stray ink here.
    ScopedOutletSwitches switches(false, false);
    KPartDescription part;
    // Off both axes and with unequal coordinates, so a wrong mirror or turn puts the pin somewhere
    // else.
    const Point connection(40, -20);
    const Point inner(20, -20);
    part.AddGE(KGEAncestor::kOutlet, ObjProps(), Pts(connection, inner));
    for (const Transform& t : EveryTransform()) {
        SCOPED_TRACE(testing::Message() << t.name << " tb " << t.mirrorTopBottom << " lr " << t.mirrorLeftRight);
        auto dc = Bitmap();
        part.Draw(dc.get(), false, kCentre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight, 0, Rgb(0, 0, 0));
        const QImage& image = *dc->Pixels();
        const Point a = Expected(t, connection);
        const Point b = Expected(t, inner);
        // The exact pixel is tested, without the tolerance of InkNear, because this is the point
        // where the outlet is connected.
        EXPECT_NE(image.pixel(a.x, a.y), kWhite) << "no ink at the connection point " << a.x << "," << a.y;
        EXPECT_TRUE(InkNear(image, Expected(t, {30, -20})));
        // Counts ink more than 2 pixels from the pin's segment, which leaves room for the default
        // pen width of 2 and for rounding.
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kWhite && DistanceToSegment(QPointF(x, y), QPointF(a.x, a.y), QPointF(b.x, b.y)) > 2)
                    ++stray;
        EXPECT_EQ(stray, 0);
    }
}

TEST(PartDrawingTest, EveryElementKindLeavesInkWhereItsShapeRuns)
{
    ObjProps filled = Thin();
    filled.m_fillOn = true;
    struct Row {
        const char* name;
        int kind;
        KGraphElement::Points points;
        ObjProps props;
        // Points in the part's own coordinates: "ink" must have a coloured pixel within one pixel,
        // "blank" must have none in that square.
        std::vector<Point> ink;
        std::vector<Point> blank;
    };
    // The points follow from the shapes, with y growing downwards. On the circle of radius 40 the
    // middle of the upper right quarter is at 40 * 0.707 = 28, so (28,-28). The chord's line from
    // (40,0) to (0,-40) has its middle at (20,-20). The triangle's edge from (0,-40) to (-40,30)
    // passes (-20,-5). The point (37,27) is inside the ellipse's box but outside the ellipse.
    const Row rows[] = {
        {"line", KGEAncestor::kLine, Pts({-50, -30}, {50, 30}), Thin(), {{0, 0}, {-40, -24}}, {{0, 30}}},
        {"rectangle", KGEAncestor::kRectangle, Pts({-40, -30}, {40, 30}), Thin(), {{-40, 0}, {0, -30}, {40, 10}},
         {{0, 0}}},
        {"filled rectangle", KGEAncestor::kRectangle, Pts({-40, -30}, {40, 30}), filled, {{0, 0}, {20, 15}}, {}},
        {"ellipse", KGEAncestor::kEllipse, Pts({-40, -30}, {40, 30}), Thin(), {{40, 0}, {0, -30}, {-40, 0}},
         {{0, 0}, {37, 27}}},
        // Counter-clockwise from the ray to the right to the ray upwards: the upper right quarter.
        {"arc", KGEAncestor::kArc, Pts({-40, -40}, {40, 40}, {60, 0}, {0, -60}), Thin(), {{28, -28}},
         {{-28, 28}, {-28, -28}, {28, 28}, {0, 0}}},
        {"chord", KGEAncestor::kChord, Pts({-40, -40}, {40, 40}, {60, 0}, {0, -60}), Thin(), {{28, -28}, {20, -20}},
         {{-28, 28}, {0, 0}}},
        {"pie", KGEAncestor::kPie, Pts({-40, -40}, {40, 40}, {60, 0}, {0, -60}), Thin(),
         {{28, -28}, {20, 0}, {0, -20}}, {{-20, 0}, {0, 20}, {-28, 28}}},
        {"filled pie", KGEAncestor::kPie, Pts({-40, -40}, {40, 40}, {60, 0}, {0, -60}), filled, {{15, -15}},
         {{-15, 15}}},
        {"rounded rectangle", KGEAncestor::kRoundRect, Pts({-40, -30}, {40, 30}, {30, 30}), Thin(),
         {{0, -30}, {-40, 0}, {0, 30}}, {{-38, -28}, {38, 28}, {0, 0}}},
        {"Bezier", KGEAncestor::kBezier, Pts({-40, 0}, {-20, -40}, {20, 40}, {40, 0}), Thin(), {{0, 0}, {-38, -2}},
         {{0, -20}, {0, 20}}},
        {"triangle", KGEAncestor::kTriangle, Pts({0, -40}, {-40, 30}, {40, 30}), Thin(), {{0, 30}, {-20, -5}},
         {{0, 0}}},
        {"tetragon", KGEAncestor::kTetragon, Pts({-40, 0}, {0, -40}, {40, 0}, {0, 40}), Thin(), {{-20, -20}, {20, 20}},
         {{0, 0}}},
        {"outlet", KGEAncestor::kOutlet, Pts({40, 0}, {0, 0}), Thin(), {{40, 0}, {20, 0}}, {{0, 20}}},
    };
    // A selection of turns, with an odd one both plain and mirrored, keeps the number of bitmaps
    // small; the outlet test above goes through every transform.
    const Transform transforms[] = {
        {"turn 0", 0, false, false}, {"turn 2", 2, false, false}, {"turn 1", 1, false, false},
        {"turn 2, mirrored left-right", 2, false, true}, {"turn 5, mirrored top-bottom", 5, true, false}};
    ScopedOutletSwitches switches(false, false);
    for (const Row& row : rows) {
        KPartDescription part;
        part.AddGE(row.kind, row.props, row.points);
        for (const Transform& t : transforms) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << t.name);
            auto dc = Bitmap();
            part.Draw(dc.get(), false, kCentre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight, 0, Rgb(0, 0, 0));
            for (const Point& p : row.ink) {
                const Point q = Expected(t, p);
                EXPECT_TRUE(InkNear(*dc->Pixels(), q)) << "no ink near " << p.x << "," << p.y << " at " << q.x << ","
                                                       << q.y;
            }
            for (const Point& p : row.blank) {
                const Point q = Expected(t, p);
                EXPECT_FALSE(InkNear(*dc->Pixels(), q)) << "ink near " << p.x << "," << p.y << " at " << q.x << ","
                                                        << q.y;
            }
        }
    }
}

TEST(PartDrawingTest, TextsTurnWithTheSymbolAndStayReadableWhenMirrored)
{
    KPartDescription part;
    const Point anchor(10, 12);
    part.AddText(QStringLiteral("FLP"), FontText(100), anchor);
    // The expected box comes from the measured extent, so the test does not depend on the exact
    // font metrics.
    const Size extent = MeasurePartText(part.GetTexts()[0]->GetFont(), QStringLiteral("FLP"));
    ASSERT_GT(extent.cx, 20);
    // Filled during the first passes, as EveryTransform gives the unmirrored turns before the
    // mirrored ones.
    QImage unmirrored[kTurnsCount];
    for (const Transform& t : EveryTransform()) {
        SCOPED_TRACE(testing::Message() << t.name << " tb " << t.mirrorTopBottom << " lr " << t.mirrorLeftRight);
        auto dc = Bitmap();
        part.Draw(dc.get(), false, kCentre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight, 0, Rgb(0, 0, 0));
        // The ink lies in the text's box as the symbol's transform carries it.
        QRect box;
        // All four corners are needed: after a turn any of them can be the outermost. At odd turns
        // the result is the upright rectangle around a slanted box.
        for (const Point& corner : {anchor, anchor + Point(extent.cx, 0), anchor + Point(extent.cx, extent.cy),
                                    anchor + Point(0, extent.cy)}) {
            const Point q = Expected(t, corner);
            box |= QRect(q.x, q.y, 1, 1);
        }
        const QRect ink = InkBounds(*dc->Pixels());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.adjusted(-2, -2, 2, 2).contains(ink)) << "ink " << ink.x() << "," << ink.y() << " "
                                                              << ink.width() << "x" << ink.height();
        // Guards against text that lies inside the box but is drawn far too small.
        EXPECT_GT(ink.width() * ink.height(), box.width() * box.height() / 8);
        // Readable: the same glyphs as unmirrored at the same turn, only moved.
        const QImage glyphs = dc->Pixels()->copy(ink);
        // Mirrored glyphs are compared at even turns alone, where the lines of text run along
        // pixel rows or columns.
        if (!t.mirrorTopBottom && !t.mirrorLeftRight) {
            unmirrored[t.turns] = glyphs;
        } else if (t.turns % 2 == 0) {
            EXPECT_EQ(glyphs, unmirrored[t.turns]);
        }
    }
}

TEST(PartDrawingTest, MultiLineTextsStackDownTheirOwnLines)
{
    KPartDescription part;
    part.AddText(QStringLiteral("AB\nCD"), FontText(100), {-20, -20});
    const Size one = MeasurePartText(part.GetTexts()[0]->GetFont(), QStringLiteral("AB"));
    // At turn 6 the lines run vertically, so their stacking shows in the width of the ink instead
    // of its height.
    for (const Transform& t : {Transform{"turn 0", 0, false, false}, Transform{"turn 6", 6, false, false},
                               Transform{"mirrored top-bottom", 0, true, false}}) {
        SCOPED_TRACE(t.name);
        auto dc = Bitmap();
        part.Draw(dc.get(), false, kCentre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight, 0, Rgb(0, 0, 0));
        const QRect ink = InkBounds(*dc->Pixels());
        // Two lines deep across the lines' direction.
        const int depth = t.turns == 6 ? ink.width() : ink.height();
        // For a line height of 20, the ink must be more than 30 and at most 42 deep: two lines on
        // top of each other would fail, and so would a gap between them.
        EXPECT_GT(depth, one.cy * 3 / 2);
        EXPECT_LE(depth, 2 * one.cy + 2);
    }
}

TEST(PartDrawingTest, EverythingTakesTheGivenColourOrTheSelectionColour)
{
    KPartDescription part;
    ObjProps props;
    // The part's own colours differ from both expected ones, so any pen, fill, hatch or text that
    // kept its own colour shows as foreign.
    props.m_penColor = Rgb(0, 200, 0);
    props.m_fillColor = Rgb(255, 255, 0);
    props.m_fillOn = true;
    props.m_hatchOn = true;
    props.m_hatchSpacing = 6;
    part.AddGE(KGEAncestor::kRectangle, props, Pts({-60, -40}, {0, 40}));
    props.m_brushStyle = ObjProps::kBrushHatched;
    props.m_brushHatch = 4;
    part.AddGE(KGEAncestor::kEllipse, props, Pts({0, -40}, {60, 40}));
    part.AddGE(KGEAncestor::kLine, props, Pts({-60, 50}, {60, 50}));
    part.AddText(QStringLiteral("Text"), FontText(120, Rgb(0, 200, 0)), {-60, 60});
    struct Row {
        const char* name;
        bool selected;
        ColorRef expected;
    };
    for (const Row& row : {Row{"given colour", false, Rgb(0, 0, 255)}, Row{"selected", true, kSelectedPartColor}}) {
        SCOPED_TRACE(row.name);
        auto dc = Bitmap();
        part.Draw(dc.get(), row.selected, kCentre, 0, false, false, 0, Rgb(0, 0, 255));
        const QImage& image = *dc->Pixels();
        const QColor want = ToQColor(row.expected);
        int inked = 0;
        int foreign = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.rgb() == kWhite)
                    continue;
                ++inked;
                // The colour or, at antialiased glyph edges, the colour blended with white.
                const bool blended = (want.red() == 255 ? c.red() == 255 : c.red() < 255) &&
                                     (want.green() == 255 ? c.green() == 255 : c.green() < 255) &&
                                     (want.blue() == 255 ? c.blue() == 255 : c.blue() < 255);
                // For blue (0,0,255) the blue channel must stay at 255 and the others be below it:
                // (128,128,255) passes as a glyph edge, while the part's own green (0,200,0)
                // fails.
                if (!blended)
                    ++foreign;
            }
        // The filled rectangle alone covers about 60 * 80 = 4800 pixels, so a nearly empty picture
        // cannot pass by having nothing foreign in it.
        EXPECT_GT(inked, 2000);
        EXPECT_EQ(foreign, 0);
        EXPECT_EQ(image.pixelColor(120, 150), want); // the solid fill
    }
}

TEST(PartDrawingTest, SizeIsTheReachOfTheUnturnedDrawing)
{
    KPartDescription empty;
    EXPECT_EQ(empty.GetSize(), KPartDescription::kEmptySize);

    // The size is a half extent, the farthest reach from the origin on each axis. The line from
    // (-30,10) to (50,-20) reaches 50 and 20; half of the default pen width of 2 adds 1 and gives
    // (51,21).
    const auto sizeOf = [](const std::function<void(KPartDescription&)>& fill) {
        KPartDescription part;
        fill(part);
        return part.GetSize();
    };
    // Half the pen width counts.
    EXPECT_EQ(sizeOf([](auto& p) { p.AddGE(KGEAncestor::kLine, ObjProps(), Pts({-30, 10}, {50, -20})); }),
              Size(51, 21));
    ObjProps noLine;
    noLine.m_lineOn = false;
    // With the line switched off its pen width no longer counts, though the points still do.
    EXPECT_EQ(sizeOf([&](auto& p) { p.AddGE(KGEAncestor::kLine, noLine, Pts({-30, 10}, {50, -20})); }), Size(50, 20));
    EXPECT_EQ(sizeOf([](auto& p) { p.AddGE(KGEAncestor::kLine, Thin(), Pts({-30, 0}, {30, 0})); }),
              Size(30, KPartDescription::kMinHalfExtent));
    // A Bezier curve's control points, but not the radial points of an arc.
    EXPECT_EQ(sizeOf([](auto& p) {
                  // The height of 70 comes from the control point (0,-70) and the width of 40 from
                  // the arc's box. Had the radial points (90,0) and (0,-90) counted, the result
                  // would be 90 on both axes.
                  p.AddGE(KGEAncestor::kBezier, Thin(), Pts({0, 0}, {0, -70}, {10, 0}, {20, 0}));
                  p.AddGE(KGEAncestor::kArc, Thin(), Pts({-40, -40}, {40, 40}, {90, 0}, {0, -90}));
              }),
              Size(40, 70));
    const Size text = sizeOf([](auto& p) { p.AddText(QStringLiteral("ABC"), FontText(100), {60, -5}); });
    const Size measured = MeasurePartText(EFont::String2Efont(FontText(100), EFont::kFormCurrent), QStringLiteral("ABC"));
    // The text starts at (60,-5) and runs right and down, so it reaches 60 + cx across, 5 upwards
    // and cy - 5 downwards. The larger of the two vertical reaches counts, but not less than the
    // minimum.
    EXPECT_EQ(text, Size(60 + measured.cx, std::max({KPartDescription::kMinHalfExtent, 5, measured.cy - 5})));
    // The expected size uses the same measuring function, so these bounds check that function by
    // itself: three letters, each between 20 and 35 units wide.
    EXPECT_GT(measured.cx, 3 * 20);
    EXPECT_LT(measured.cx, 3 * 35);
}

// Several tests rely on this layout: three outlets in this order at (-60,-20), (-60,20) and
// (60,0), a number on the last alone, and no ellipse element.
std::unique_ptr<KPartDescription> SamplePart()
{
    auto part = std::make_unique<KPartDescription>(QStringLiteral("Sample"), QString(), QStringLiteral("K"),
                                                   QString(), QString());
    ObjProps body;
    body.m_fillOn = true;
    body.m_brushStyle = ObjProps::kBrushHatched;
    body.m_brushHatch = 2;
    part->AddGE(KGEAncestor::kRectangle, body, Pts({-30, -40}, {30, 40}));
    ObjProps props;
    part->AddGE(KGEAncestor::kArc, props, Pts({-20, -50}, {20, -30}, {20, -40}, {-20, -40}));
    ObjProps solid = props;
    solid.m_fillOn = true;
    part->AddGE(KGEAncestor::kPie, solid, Pts({5, 10}, {25, 30}, {25, 20}, {15, 10}));
    part->AddGE(KGEAncestor::kTriangle, solid, Pts({-20, 30}, {-10, 10}, {0, 30}));
    props.m_penStyle = 6;
    part->AddGE(KGEAncestor::kLine, props, Pts({-20, -20}, {20, 0}));
    part->AddGE(KGEAncestor::kOutlet, ObjProps(), Pts({-60, -20}, {-30, -20}));
    part->AddGE(KGEAncestor::kOutlet, ObjProps(), Pts({-60, 20}, {-30, 20}));
    part->AddGE(KGEAncestor::kOutlet, ObjProps(), Pts({60, 0}, {30, 0}))->SetOutletNumber(9);
    part->AddText(QStringLiteral("K1"), FontText(80), {-26, -36});
    return part;
}

TEST(PartDrawingTest, OutletMarksAndNumbersFollowTheirSwitches)
{
    auto part = SamplePart();
    const Transform t{"turn 3, mirrored left-right", 3, false, true};
    const Point outlets[] = {{-60, -20}, {-60, 20}, {60, 0}};
    for (bool marks : {false, true}) {
        for (bool numbers : {false, true}) {
            SCOPED_TRACE(testing::Message() << "marks " << marks << " numbers " << numbers);
            ScopedOutletSwitches switches(marks, numbers);
            RecordingDc dc;
            // Drawing must leave the context's state as it found it, since the caller goes on
            // drawing with the same context.
            const DeviceState before = dc.State();
            part->Draw(&dc, false, kCentre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight, 0, Rgb(0, 0, 0));
            EXPECT_EQ(dc.State(), before);
            std::vector<Rect> circles;
            QStringList texts;
            std::vector<Point> anchors;
            for (const RecordedCall& call : dc.Calls()) {
                // The sample has no ellipse of its own, so each such call is an outlet mark. Among
                // the texts, "K1" belongs to the part and is left out.
                if (call.call == DcCall::Ellipse)
                    circles.push_back(call.box);
                if (call.call == DcCall::TextAt && call.text != QLatin1String("K1")) {
                    texts.append(call.text);
                    anchors.push_back(call.points[0]);
                }
            }
            // Fatal, because the loops and comparisons below index these lists.
            ASSERT_EQ(circles.size(), marks ? 3u : 0u);
            ASSERT_EQ(texts.size(), numbers ? 3 : 0);
            for (size_t i = 0; i < circles.size(); ++i) {
                const Point q = Expected(t, outlets[i]);
                // The right and bottom edges of a rectangle are exclusive, so the added 1 centres
                // the circle on the outlet point.
                EXPECT_EQ(circles[i], Rect(q.x - kOutletMarkRadius, q.y - kOutletMarkRadius, q.x + kOutletMarkRadius + 1,
                                           q.y + kOutletMarkRadius + 1));
            }
            if (numbers) {
                // Its own number where it has one, else its place among the outlets.
                EXPECT_EQ(texts, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")}));
                RecordingDc direct;
                // Draws the same number directly at the same point to get the expected anchor, so
                // the offset between outlet and number is not repeated in the test.
                DrawOutletNumber(&direct, Expected(t, outlets[1]), QStringLiteral("2"));
                ASSERT_EQ(direct.Calls().size(), 1u);
                EXPECT_EQ(anchors[1], direct.Calls()[0].points[0]);
                EXPECT_EQ(direct.Calls()[0].state.textColor, kOutletNumberColor);
            }
        }
    }
}

TEST(PartDrawingTest, NullDeviceContextIsLoggedAndDrawsNothing)
{
    testsupport::ScopedLogCapture log;
    auto part = SamplePart();
    part->Draw(nullptr, false, kCentre, 0, false, false, 0, 0);
    DrawOutletNumber(nullptr, kCentre, QStringLiteral("1"));
    // One entry for each of the two calls: both must report the null context and return without
    // using it.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, KLogger::kError);
}

TEST(PartDrawingTest, WritesTheSampleAtEveryTurnAndMirror)
{
    ScopedOutletSwitches switches(true, true);
    auto part = SamplePart();
    const Size half = part->GetSize();
    constexpr int kCell = 180;
    auto dc = Bitmap({8 * kCell, 4 * kCell});
    for (const Transform& t : EveryTransform()) {
        // One column for each turn and one row for each mirror combination. Turn 3 mirrored
        // left-right is in row 2, with its centre at (3 * 180 + 90, 2 * 180 + 90) = (630,450).
        const int row = (t.mirrorTopBottom ? 1 : 0) + (t.mirrorLeftRight ? 2 : 0);
        const Point centre(t.turns * kCell + kCell / 2, row * kCell + kCell / 2);
        dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(220, 220, 255)));
        dc->SelectBrush(Brush::HollowBrush());
        dc->DrawRectangle(Rect(centre.x - kCell / 2, centre.y - kCell / 2, centre.x + kCell / 2, centre.y + kCell / 2));
        Rect box(centre.x - half.cx, centre.y - half.cy, centre.x + half.cx + 1, centre.y + half.cy + 1);
        // A quarter turn either way swaps the half width and half height. At odd turns the dotted
        // box keeps its unturned form and is just a guide in the picture.
        if (t.turns % 4 == 2)
            box = Rect(centre.x - half.cy, centre.y - half.cx, centre.x + half.cy + 1, centre.y + half.cx + 1);
        dc->SelectPen(Pen::Simple(PenStyle::Dot, 0, Rgb(160, 160, 160)));
        dc->DrawRectangle(box);
        part->Draw(dc.get(), false, centre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight, 0, Rgb(0, 0, 0));
        for (const Point& outlet : {Point(-60, -20), Point(-60, 20), Point(60, 0)}) {
            const Point q = KPivot(centre, t.turns, t.mirrorTopBottom, t.mirrorLeftRight).PrevodBodu(centre + outlet);
            EXPECT_NE(dc->Pixels()->pixel(q.x, q.y), kWhite) << t.name;
        }
    }
    const QString path = QDir(testsupport::ArtifactDir()).filePath(QStringLiteral("part-drawing-turns.png"));
    ASSERT_TRUE(dc->Pixels()->save(path));
    // Loading the file again shows that a complete image was written.
    EXPECT_EQ(QImage(path).size(), QSize(8 * kCell, 4 * kCell));
}

TEST(PartDrawingTest, UnturnedDrawingStaysInsideItsSize)
{
    // Just the part's own elements are measured, without marks and numbers around the outlets.
    ScopedOutletSwitches switches(false, false);
    auto part = SamplePart();
    const Size half = part->GetSize();
    auto dc = Bitmap();
    part->Draw(dc.get(), false, kCentre, 0, false, false, 0, Rgb(0, 0, 0));
    const QRect ink = InkBounds(*dc->Pixels());
    // The size is a half extent, so the full box is twice that plus the centre pixel.
    EXPECT_TRUE(QRect(kCentre.x - half.cx, kCentre.y - half.cy, 2 * half.cx + 1, 2 * half.cy + 1).contains(ink));
    // The outlets at x = -60 must really be reached: the ink has to start at pixel 150 - 60 = 90
    // or further left.
    EXPECT_LE(ink.left(), kCentre.x - 60);
}

} // namespace
