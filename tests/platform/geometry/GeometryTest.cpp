/*
 * Checks the integer geometry that drawing code builds on: rectangles, saturating arithmetic and
 * scaled division. Most cases are tables of inputs and expected results, with a trace naming the
 * row that fails. Empty and inverted rectangles get special attention, because the two kinds of
 * union treat them differently.
 */
#include "platform/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RectTest, PointInHasInclusiveTopLeftAndExclusiveBottomRight)
{
    // The first point inside is (10,20) and the last is (29,39), so rectangles sharing an edge
    // have no point in common.
    const Rect r(10, 20, 30, 40);
    struct Row { Point p; bool inside; };
    const Row rows[] = {
        {{10, 20}, true},  {{29, 39}, true},  {{30, 20}, false}, {{10, 40}, false},
        {{9, 25}, false},  {{15, 19}, false}, {{30, 40}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p.x << "," << row.p.y);
        EXPECT_EQ(r.Contains(row.p), row.inside);
    }
    // An inverted rectangle contains nothing and is empty, but is never normalised implicitly.
    const Rect inverted(30, 40, 10, 20);
    // The point lies between the swapped corners, so it would be inside if the rectangle were
    // normalised first.
    EXPECT_FALSE(inverted.Contains({15, 25}));
    EXPECT_TRUE(inverted.IsEmpty());
    EXPECT_EQ(inverted.left, 30);
    EXPECT_EQ(inverted.Normalized(), r);
}

TEST(RectTest, IntersectionMatchesTheWindowSystem)
{
    struct Row { const char* name; Rect a, b, expected; };
    // Without a common area the result is the all-zero rectangle, not a zero-width strip at the
    // touching edge. Intersects must agree with that for each row.
    const Row rows[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},
        {"touching edges do not meet", {0, 0, 10, 10}, {10, 0, 20, 10}, {}},
        {"touching corners do not meet", {0, 0, 10, 10}, {10, 10, 20, 20}, {}},
        {"contained", {0, 0, 100, 100}, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"empty one meets nothing", {0, 0, 10, 10}, {5, 5, 5, 8}, {}},
        {"inverted one meets nothing", {0, 0, 10, 10}, {8, 8, 2, 2}, {}},
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Rect::Intersection(row.a, row.b), row.expected);
        EXPECT_EQ(row.a.Intersects(row.b), !row.expected.IsEmpty());
    }
}

TEST(RectTest, UnionIgnoresEmptyRectangles)
{
    struct Row { const char* name; Rect a, b, expected; };
    const Row rows[] = {
        {"two boxes", {0, 0, 10, 10}, {20, 5, 30, 40}, {0, 0, 30, 40}},
        {"empty first", {100, 100, 100, 200}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"empty second", {1, 2, 3, 4}, {-50, -50, -50, -50}, {1, 2, 3, 4}},
        {"inverted second", {1, 2, 3, 4}, {50, 50, -50, -50}, {1, 2, 3, 4}},
        {"both empty", {5, 5, 5, 5}, {7, 7, 2, 9}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Rect::Union(row.a, row.b), row.expected);
    }
}

TEST(RectTest, BoundsUnionKeepsLinesAndPoints)
{
    struct Row { const char* name; Rect a, b, expected; };
    // Here a zero width or height still counts. The line at y = 50 stretches the box to
    // (-20,0,40,50), whereas Union would ignore it as empty. Both argument orders must agree.
    const Row rows[] = {
        {"two boxes", {0, 0, 10, 10}, {20, 5, 30, 40}, {0, 0, 30, 40}},
        {"a horizontal line", {0, 0, 10, 10}, {-20, 50, 40, 50}, {-20, 0, 40, 50}},
        {"a vertical line", {0, 0, 10, 10}, {-5, -30, -5, 5}, {-5, -30, 10, 10}},
        {"two points", {7, 7, 7, 7}, {-3, 20, -3, 20}, {-3, 7, 7, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Rect::BoundsUnion(row.a, row.b), row.expected);
        EXPECT_EQ(Rect::BoundsUnion(row.b, row.a), row.expected);
    }
}

TEST(SaturatedTest, SumsProductsAndCoordinatesStayInRange)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(SaturatedSum(kMax, 1), kMax);
    EXPECT_EQ(SaturatedSum(kMin, -1), kMin);
    EXPECT_EQ(SaturatedSum(-20, 5), -15);
    // The product is 2^32, beyond the largest 32-bit value, so it stops at the limit and does not
    // wrap round to 0.
    EXPECT_EQ(SaturatedProduct(1 << 20, 1 << 12), kMax);
    EXPECT_EQ(SaturatedProduct(-(1 << 20), 1 << 12), kMin);
    EXPECT_EQ(SaturatedProduct(-300, 10), -3000);
    // The cast comes before the multiplication, since the product would overflow in 32 bits. The
    // coordinate range is symmetric and narrower than the integer range, so the minimum is clamped
    // too.
    EXPECT_EQ(ClampCoordinate(int64_t(kMax) * 4), kCoordinateLimit);
    EXPECT_EQ(ClampCoordinate(kMin), -kCoordinateLimit);
    EXPECT_EQ(ClampCoordinate(-12345), -12345);
}

TEST(RectTest, InflateOffsetAndCentre)
{
    Rect r(10, 10, 20, 30);
    r.Inflate(5, 2);
    EXPECT_EQ(r, Rect(5, 8, 25, 32));
    r.Offset(-5, 8);
    EXPECT_EQ(r, Rect(0, 16, 20, 40));
    // The four amounts move left, top, right and bottom outwards: 0-1, 16-2, 20+3 and 40+4.
    r.Inflate(1, 2, 3, 4);
    EXPECT_EQ(r, Rect(-1, 14, 23, 44));
    // The centre truncates toward zero, also for negative coordinates.
    EXPECT_EQ(Rect(-5, -5, 0, 0).Center(), Point(-2, -2));
    EXPECT_EQ(Rect(0, 0, 5, 7).Center(), Point(2, 3));
    EXPECT_EQ(Rect(Point(3, 4), Size(10, 20)), Rect(3, 4, 13, 24));
}

TEST(MulDivTest, RoundsHalfAwayFromZeroWithA64BitProduct)
{
    struct Row { int32_t a, b, c, expected; };
    // 7*3/2 = 10.5 becomes 11 and -10.5 becomes -11, while 4/3 goes down to 1 and 5/3 up to 2. A
    // zero divisor or a result outside 32 bits gives -1, which a caller cannot tell from a genuine
    // quotient of -1.
    const Row rows[] = {
        {7, 3, 2, 11},   {-7, 3, 2, -11}, {7, -3, 2, -11}, {-7, -3, -2, -11}, {7, 3, -2, -11},
        {5, 1, 2, 3},    {-5, 1, 2, -3},  {4, 1, 3, 1},    {5, 1, 3, 2},      {0, 100, 7, 0},
        {100000, 100000, 100000, 100000},  // the product does not fit into 32 bits
        {1, 2, 0, -1},   {0, 0, 0, -1},
        {std::numeric_limits<int32_t>::max(), 2, 1, -1},  // the result does not fit
        {std::numeric_limits<int32_t>::min(), 1, 1, std::numeric_limits<int32_t>::min()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << "*" << row.b << "/" << row.c);
        EXPECT_EQ(MulDiv(row.a, row.b, row.c), row.expected);
    }
}

} // namespace
