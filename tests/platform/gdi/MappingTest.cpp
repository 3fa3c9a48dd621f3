/*
 * Checks the arithmetic beneath drawing: logical to device coordinates and back, ellipse angles,
 * and regions. Mappings are built by Make from a small setup, and tables of points give the
 * expected results. A point passes through the world transform first, then window origin, scale
 * and viewport origin, with rounding to whole pixels. The region tests ask for points, overlaps
 * and bounds, and convert one region through a mapping.
 */
#include "platform/gdi/ArcGeometry.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>


namespace {

struct MappingSetup {
    MapMode mode = MapMode::Text;
    Point windowOrigin;
    Size windowExtent{1, 1};
    Point viewportOrigin;
    Size viewportExtent{1, 1};
};

// The mode has to be set first: extents are refused in any mode but the anisotropic one. For the
// other modes the extents in the setup are ignored, and the dpi given here decides the metric
// scale.
Mapping Make(const MappingSetup& s, int dpi = 96)
{
    Mapping m;
    m.SetMode(s.mode, dpi, dpi);
    if (s.mode == MapMode::Anisotropic) {
        EXPECT_TRUE(m.SetWindowExtent(s.windowExtent));
        EXPECT_TRUE(m.SetViewportExtent(s.viewportExtent));
    }
    m.SetWindowOrigin(s.windowOrigin);
    m.SetViewportOrigin(s.viewportOrigin);
    return m;
}

constexpr MappingSetup kText{};
constexpr MappingSetup kTextScrolled{MapMode::Text, {10, 20}, {1, 1}, {-30, -40}, {1, 1}};
// Metric units are tenths of a millimetre with y upwards: 254 units make an inch, which is 96
// pixels at the default dpi.
constexpr MappingSetup kMetric{MapMode::Metric, {}, {}, {}, {}};
constexpr MappingSetup kHalf{MapMode::Anisotropic, {}, {4, 4}, {}, {2, 2}};
constexpr MappingSetup kView{MapMode::Anisotropic, {}, {200, 200}, {-50, 12}, {100, 100}};
// Both scales are -1/10, from a negative extent in the viewport for x and in the window for y.
constexpr MappingSetup kFlipped{MapMode::Anisotropic, {50, 50}, {10, -10}, {100, 100}, {-1, 1}};

TEST(MappingTest, LogicalToDeviceRoundsAsTheWindowSystem)
{
    struct Row { const char* name; MappingSetup setup; Point logical; Point device; };
    // device = round((logical - window origin) * viewport extent / window extent) + viewport
    // origin. Scrolled text: 5 - 10 - 30 = -35. Rounding comes before the viewport origin is
    // added, as the last row shows: (65 - 50) / -10 = -1.5 rounds to -2 and gives 98, while
    // rounding 98.5 at the end would give 99.
    const Row rows[] = {
        {"text is identity", kText, {5, 7}, {5, 7}},
        {"text with both origins", kTextScrolled, {5, 7}, {-35, -53}},
        {"metric one inch, y up", kMetric, {254, 254}, {96, -96}},
        {"metric 0.378 px rounds down", kMetric, {1, 1}, {0, 0}},
        {"metric 0.756 px rounds up", kMetric, {2, 2}, {1, -1}},
        {"metric negative side mirrors", kMetric, {-2, -2}, {-1, 1}},
        {"metric 37.8 px", kMetric, {100, 0}, {38, 0}},
        {"a half rounds away from zero", kHalf, {1, 1}, {1, 1}},
        {"a negative half rounds away from zero", kHalf, {-1, -1}, {-1, -1}},
        {"1.5 rounds to 2", kHalf, {3, -3}, {2, -2}},
        {"view at 50 percent with scroll", kView, {1000, 501}, {450, 263}},
        {"negative extents and both origins", kFlipped, {65, 35}, {98, 102}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Make(row.setup).ToDevice(row.logical), row.device);
    }
}

TEST(MappingTest, DeviceToLogicalRoundsAsTheWindowSystem)
{
    struct Row { const char* name; MappingSetup setup; Point device; Point logical; };
    // The way back multiplies by the inverse scale and cannot restore what rounding took: at 50
    // percent 501 went to 263, which comes back as (263 - 12) * 2 = 502. One metric pixel is 254 /
    // 96 = 2.65 units, hence 3.
    const Row rows[] = {
        {"text with both origins", kTextScrolled, {-35, -53}, {5, 7}},
        {"metric one inch", kMetric, {96, -96}, {254, 254}},
        {"metric 2.65 units rounds up", kMetric, {1, 1}, {3, -3}},
        {"metric 7.94 units", kMetric, {3, -3}, {8, 8}},
        {"view at 50 percent", kView, {450, 263}, {1000, 502}},
        {"negative extents", kFlipped, {98, 102}, {70, 30}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Make(row.setup).ToLogical(row.device), row.logical);
    }
}

TEST(MappingTest, RectanglesConvertCornerByCornerWithoutNormalising)
{
    // With y upwards the bottom lies above the top on the device. The rectangle keeps its corners
    // in that order, so callers have to expect a negative height.
    const Mapping metric = Make(kMetric);
    EXPECT_EQ(metric.ToDevice(Rect(0, 0, 254, 254)), Rect(0, 0, 96, -96));
    EXPECT_EQ(metric.ToLogical(Rect(0, 0, 96, -96)), Rect(0, 0, 254, 254));
}

TEST(MappingTest, OnlyTheAnisotropicModeTakesExtents)
{
    Mapping m;
    EXPECT_FALSE(m.SetWindowExtent({10, 10}));
    m.SetMode(MapMode::Metric, 300, 300);
    EXPECT_FALSE(m.SetViewportExtent({10, 10}));
    EXPECT_EQ(m.ViewportExtent(), Size(300, -300));

    // Switching to anisotropic keeps the metric extents until they are set.
    m.SetMode(MapMode::Anisotropic, 300, 300);
    EXPECT_EQ(m.WindowExtent(), Size(254, 254));
    // A zero extent would be a divisor in the conversion, so it is refused, and the earlier
    // extents remain.
    EXPECT_FALSE(m.SetWindowExtent({0, 5}));
    EXPECT_TRUE(m.SetWindowExtent({20, 20}));
    EXPECT_EQ(m.WindowExtent(), Size(20, 20));

    m.SetViewportOrigin({7, 8});
    m.SetMode(MapMode::Text, 300, 300);
    EXPECT_EQ(m.WindowExtent(), Size(1, 1));
    EXPECT_EQ(m.ViewportOrigin(), Point(7, 8)) << "origins survive a change of mode";
    // Moves the surviving origin from (7, 8) to (0, 10), so (1, 1) lands at (1, 11) in text mode.
    m.OffsetViewportOrigin(-7, 2);
    EXPECT_EQ(m.ToDevice({1, 1}), Point(1, 11));
}

TEST(MappingTest, WorldTransformAppliesBeforeTheMapping)
{
    Mapping m = Make(kHalf);
    // A quarter turn: (x, y) -> (-y, x), then the half scale.
    ASSERT_TRUE(m.SetWorldTransform(QTransform(0, 1, -1, 0, 0, 0)));
    // The turn takes (10, 0) to (0, 10) and the half scale makes that (0, 5). The way back undoes
    // the scale first, then the turn.
    EXPECT_EQ(m.ToDevice({10, 0}), Point(0, 5));
    EXPECT_EQ(m.ToDevice({0, 10}), Point(-5, 0));
    EXPECT_EQ(m.ToLogical({0, 5}), Point(10, 0));
    EXPECT_DOUBLE_EQ(m.ScaleX(), 0.5);
    // The second row of the matrix is zero, so its determinant is 0 and no device point could be
    // taken back to a logical one. The matrix after it has a perspective term, under which lengths
    // would no longer scale evenly.
    EXPECT_FALSE(m.SetWorldTransform(QTransform(1, 0, 2, 0, 0, 0))) << "not invertible";
    EXPECT_FALSE(m.SetWorldTransform(QTransform(1, 0, 0.1, 0, 1, 0, 0, 0, 1))) << "not affine";
}

TEST(MappingTest, LengthsFollowTheScaleOfTheirOwnAxis)
{
    // A printer of 600 by 300 dpi in the metric mapping: a logical inch is 600 pixels across, 300 down.
    struct Row {
        const char* name;
        QTransform world;
        int32_t toDeviceX, toDeviceY;     // of 254 units
        int32_t toLogicalX, toLogicalY;   // of 300 pixels
        int32_t oneUnitX, oneUnitY;       // of 1 unit: 2.36 and 1.18 pixels rounded
    };
    // 300 pixels are half an inch across, 127 units, but a whole inch down, 254 units. A shift
    // changes no length. The quarter turn swaps the two axes, so each length must take the scale
    // of the device axis it runs along after the turn.
    const Row rows[] = {
        {"no world transform", QTransform(), 600, 300, 127, 254, 2, 1},
        {"shifted", QTransform::fromTranslate(5, 7), 600, 300, 127, 254, 2, 1},
        // Logical x runs down the device and y across it.
        {"quarter turn", QTransform(0, 1, -1, 0, 0, 0), 300, 600, 254, 127, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Mapping m;
        m.SetMode(MapMode::Metric, 600, 300);
        ASSERT_TRUE(m.SetWorldTransform(row.world));
        EXPECT_EQ(m.LengthToDeviceX(254), row.toDeviceX);
        EXPECT_EQ(m.LengthToDeviceY(254), row.toDeviceY);
        EXPECT_EQ(m.LengthToDeviceY(-254), row.toDeviceY) << "a length has no sign";
        EXPECT_EQ(m.LengthToLogicalX(300), row.toLogicalX);
        EXPECT_EQ(m.LengthToLogicalY(300), row.toLogicalY);
        EXPECT_EQ(m.LengthToDeviceX(1), row.oneUnitX);
        EXPECT_EQ(m.LengthToDeviceY(1), row.oneUnitY);
    }
}

TEST(ArcGeometryTest, TheRayAngleBecomesTheParametricAngleOfTheEllipse)
{
    // Flat is centred at (100, 25) with half axes 100 and 25; circle is centred at (25, 25).
    const QRectF flat(0, 0, 200, 50);
    const QRectF circle(0, 0, 50, 50);
    // The 45 degree ray (up and right on a y-down device).
    EXPECT_NEAR(ParametricAngle(circle, {125, -75}), 45.0, 1e-9);
    // The ray goes 100 right and 100 up, at 45 degrees. On the ellipse the tangent grows by the
    // ratio of the axes, 200 / 50 = 4, and atan(4) is 75.96 degrees.
    EXPECT_NEAR(ParametricAngle(flat, {200, -75}), 75.963756532, 1e-6);
    EXPECT_NEAR(ParametricAngle(flat, {100, 100}), 270.0, 1e-9);
    // The centre has no direction from itself, so the result is fixed at 0.
    EXPECT_EQ(ParametricAngle(flat, {100, 25}), 0.0) << "the centre itself";

    const ArcSpan quarter = ArcSpanFor(circle, {50, 25}, {25, 0});
    EXPECT_NEAR(quarter.startDeg, 0, 1e-9);
    EXPECT_NEAR(quarter.sweepDeg, 90, 1e-9) << "counter-clockwise from the right to the top";
    EXPECT_NEAR(ArcSpanFor(circle, {25, 0}, {50, 25}).sweepDeg, 270, 1e-9);
    // Both points lie to the right of the centre at different distances. Only the direction
    // counts, so start and end are equal, and an equal pair means a full turn rather than nothing.
    EXPECT_NEAR(ArcSpanFor(circle, {40, 25}, {60, 25}).sweepDeg, 360, 1e-9) << "one ray twice: whole ellipse";
}

TEST(RegionTest, PointAndRectangleQueriesOfEveryShape)
{
    // A pentagram: with alternate filling its middle is a hole.
    const Region star = Region::FromPolygon({{100, 0}, {159, 181}, {5, 62}, {195, 62}, {41, 181}});
    struct Row { const char* name; Region region; Point p; bool inside; };
    // Right and bottom are exclusive: 10 to 20 holds the pixels 10 to 19. The corner size of a
    // round rectangle is the whole ellipse, so 40 gives a radius of 20 about (20, 20): (2, 2) is
    // 25.5 away and outside, (10, 10) is 14.1 away and inside.
    const Row rows[] = {
        {"rect top left", Region::FromRect({10, 10, 20, 20}), {10, 10}, true},
        {"rect last pixel", Region::FromRect({10, 10, 20, 20}), {19, 19}, true},
        {"rect right is exclusive", Region::FromRect({10, 10, 20, 20}), {20, 15}, false},
        {"inverted rect is normalised", Region::FromRect({20, 20, 10, 10}), {15, 15}, true},
        {"ellipse centre", Region::FromEllipse({0, 0, 100, 50}), {50, 25}, true},
        {"ellipse right end", Region::FromEllipse({0, 0, 100, 50}), {97, 25}, true},
        {"ellipse corner", Region::FromEllipse({0, 0, 100, 50}), {3, 3}, false},
        {"star tip", star, {100, 20}, true},
        {"star hole", star, {100, 100}, false},
        {"round rect corner", Region::FromRoundRect({0, 0, 100, 100}, {40, 40}), {2, 2}, false},
        {"round rect edge middle", Region::FromRoundRect({0, 0, 100, 100}, {40, 40}), {50, 1}, true},
        {"round rect inside the corner arc", Region::FromRoundRect({0, 0, 100, 100}, {40, 40}), {10, 10}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.region.Contains(row.p), row.inside);
    }

    const Region r = Region::FromRect({10, 10, 20, 20});
    // The two share the single pixel (19, 19); in the next check the other begins at 20, which the
    // first no longer holds.
    EXPECT_TRUE(r.Meets({19, 19, 30, 30}));
    EXPECT_FALSE(r.Meets({20, 20, 30, 30})) << "touching is not meeting";
    EXPECT_TRUE(r.Meets({30, 30, 15, 15})) << "the rectangle is normalised";
    // Two points enclose no area, so the region is empty and meets nothing, not even a rectangle
    // around both.
    EXPECT_FALSE(Region::FromPolygon({{0, 0}, {10, 10}}).Meets({-100, -100, 100, 100}));
}

TEST(RegionTest, CombineAndConvertToDevice)
{
    const Region a = Region::FromRect({0, 0, 20, 10});
    const Region b = Region::FromRect({10, 0, 30, 10});
    EXPECT_EQ(a.Combined(b, RegionOp::Unite).Bounds(), Rect(0, 0, 30, 10));
    EXPECT_EQ(a.Combined(b, RegionOp::Intersect).Bounds(), Rect(10, 0, 20, 10));
    EXPECT_EQ(a.Combined(b, RegionOp::Subtract).Bounds(), Rect(0, 0, 10, 10));
    const Region x = a.Combined(b, RegionOp::Xor);
    EXPECT_TRUE(x.Contains({5, 5}));
    EXPECT_FALSE(x.Contains({15, 5}));
    EXPECT_TRUE(x.Contains({25, 5}));
    EXPECT_TRUE(Region().Combined(a, RegionOp::Intersect).IsEmpty());

    // The scale is 1/10 with y turned and moved by 50: y 0 goes to 50 and y 200 to 30. The
    // converted region must come out as top 30 and height 20, not as a negative height.
    Mapping tenToOne = Make({MapMode::Anisotropic, {}, {10, -10}, {0, 50}, {1, 1}});
    const QRegion device = Region::FromRect({0, 0, 100, 200}).ToDevice(tenToOne);
    EXPECT_EQ(device.boundingRect(), QRect(0, 30, 10, 20)) << "y up: normalised on the device";
}

} // namespace
