/*
 * Checks integer geometry on points: the direction of a segment, its perpendicular, whether points
 * lie on a segment or line, the centre, and the sign function. Rows with ordinary coordinates
 * stand next to rows at the ends of the 32-bit range, where differences no longer fit in 32 bits
 * and their products no longer fit in signed 64 bits. The results have to be exact there too, so
 * one unit aside must change the answer.
 */
#include "common/WireGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// The y axis points down, so equal signs of dx and dy mean falling and opposite signs rising.
// Borders lie at 22.5 degrees from each axis. Across the full width of 4294967295, a height of
// 1700000000 has the ratio 0.396 and is horizontal, while 1800000000 has 0.419 and is diagonal.
TEST(WireGeometryTest, SmerPicksTheNearestOfFourDirections)
{
    struct Row { const char* name; Point a, b; smerycary expected; };
    // tan(22.5°) = 0.41421…: 41 across 100 is still horizontal, 42 is diagonal.
    const Row rows[] = {
        {"same point", {5, 5}, {5, 5}, kSmerNone},
        {"right", {0, 0}, {100, 0}, kSmerHorizontal},
        {"left", {0, 0}, {-1, 0}, kSmerHorizontal},
        {"down", {0, 0}, {0, 100}, kSmerVertical},
        {"up", {0, 0}, {0, -1}, kSmerVertical},
        {"just below the border", {0, 0}, {100, 41}, kSmerHorizontal},
        {"just above the border", {0, 0}, {100, 42}, kSmerFalling},
        {"steep, below the border", {0, 0}, {-41, 100}, kSmerVertical},
        {"steep, above the border", {0, 0}, {-42, 100}, kSmerRising},
        {"45 degrees down right", {0, 0}, {50, 50}, kSmerFalling},
        {"45 degrees up right", {0, 0}, {50, -50}, kSmerRising},
        {"the elbow example", {0, 0}, {110, 80}, kSmerFalling},
        {"mostly vertical", {0, 0}, {30, 100}, kSmerVertical},
        {"one unit off vertical", {10, 10}, {11, 3000}, kSmerVertical},
        {"across the whole range", {kMin, 0}, {kMax, 0}, kSmerHorizontal},
        {"corner to corner", {kMin, kMin}, {kMax, kMax}, kSmerFalling},
        {"corner to corner, rising", {kMin, kMax}, {kMax, kMin}, kSmerRising},
        {"long and flat", {kMin, 0}, {kMax, 1700000000}, kSmerHorizontal},
        {"long and diagonal", {kMin, 0}, {kMax, 1800000000}, kSmerFalling},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Smer(row.a, row.b), row.expected);
        // Swapping the ends must not change the result, as a direction has no start.
        EXPECT_EQ(Smer(row.b, row.a), row.expected);
    }
}

// The directions form two pairs that swap, so turning twice gives the first one back; no direction
// stays none.
TEST(WireGeometryTest, KolmiceTurnsAQuarter)
{
    EXPECT_EQ(Kolmice(kSmerHorizontal), kSmerVertical);
    EXPECT_EQ(Kolmice(kSmerVertical), kSmerHorizontal);
    EXPECT_EQ(Kolmice(kSmerFalling), kSmerRising);
    EXPECT_EQ(Kolmice(kSmerRising), kSmerFalling);
    EXPECT_EQ(Kolmice(kSmerNone), kSmerNone);
}

// The point must lie on the line and between the ends, which count as inside. For (90, 60) and
// (30, 20) the cross products agree, 30 * 60 = 20 * 90 = 1800; with (30, 21) the second is 1890,
// so the point is off.
TEST(WireGeometryTest, PointOnAbscissaIsAnExactTestOfTheClosedSegment)
{
    struct Row { const char* name; Point a, p, b; bool expected; };
    const Row rows[] = {
        {"start", {0, 0}, {0, 0}, {0, 100}, true},
        {"end", {0, 0}, {0, 100}, {0, 100}, true},
        {"inside", {0, 0}, {0, 40}, {0, 100}, true},
        {"beyond the end", {0, 0}, {0, 101}, {0, 100}, false},
        {"before the start", {0, 0}, {0, -1}, {0, 100}, false},
        {"one unit aside", {0, 0}, {1, 40}, {0, 100}, false},
        {"reversed segment", {100, 0}, {30, 0}, {0, 0}, true},
        {"diagonal, on it", {0, 0}, {30, 20}, {90, 60}, true},
        {"diagonal, off by one", {0, 0}, {30, 21}, {90, 60}, false},
        {"a point segment, that point", {7, 7}, {7, 7}, {7, 7}, true},
        {"a point segment, elsewhere", {7, 7}, {7, 8}, {7, 7}, false},
        {"whole range, on it", {kMin, kMin}, {0, 0}, {kMax, kMax}, true},
        {"whole range, just off", {kMin, kMin}, {1, 0}, {kMax, kMax}, false},
        {"whole range, nearly parallel", {kMin, kMin}, {kMax - 1, kMax}, {kMax, kMax}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PointOnAbscissa(row.a, row.p, row.b), row.expected);
    }
}

// The order along the line does not matter. Two equal points are collinear with whatever third one
// is given, so equality has to be refused separately.
TEST(WireGeometryTest, PointsOnLineNeedsThreeDistinctCollinearPoints)
{
    struct Row { const char* name; Point a, b, c; bool expected; };
    const Row rows[] = {
        {"in a row", {0, 0}, {0, 100}, {0, 200}, true},
        {"middle one outside", {0, 0}, {0, 300}, {0, 200}, true},
        {"a corner", {0, 0}, {0, 100}, {100, 100}, false},
        {"diagonal", {0, 0}, {10, 10}, {25, 25}, true},
        {"first two coincide", {0, 0}, {0, 0}, {0, 100}, false},
        {"last two coincide", {0, 0}, {0, 100}, {0, 100}, false},
        {"outer two coincide", {0, 0}, {0, 100}, {0, 0}, false},
        {"all three coincide", {3, 3}, {3, 3}, {3, 3}, false},
        {"whole range", {kMin, kMin}, {0, 0}, {kMax, kMax}, true},
        {"whole range, just off", {kMin, kMin}, {kMax - 1, kMax}, {kMax, kMax - 1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PointsOnLine(row.a, row.b, row.c), row.expected);
    }
}

// Halving -3 gives -1, not -2. Adding kMax to itself overflows 32 bits, so the sum needs a wider
// type; kMin + kMax is -1, which halves to 0.
TEST(WireGeometryTest, CentreOfAbscissaHalvesTowardZeroWithoutOverflow)
{
    EXPECT_EQ(GetCenterOfAbscissa({0, 0}, {200, 100}), Point(100, 50));
    EXPECT_EQ(GetCenterOfAbscissa({0, 0}, {-3, 3}), Point(-1, 1));
    EXPECT_EQ(GetCenterOfAbscissa({kMax, kMin}, {kMax, kMin}), Point(kMax, kMin));
    EXPECT_EQ(GetCenterOfAbscissa({kMin, 0}, {kMax, 0}), Point(0, 0));
}

TEST(WireGeometryTest, SgnIsTheSignOfAnInteger)
{
    EXPECT_EQ(sgn(-7), -1);
    EXPECT_EQ(sgn(0), 0);
    EXPECT_EQ(sgn(12000), 1);
    // One below the 32-bit range: cut down to 32 bits it would wrap to kMax and give 1.
    EXPECT_EQ(sgn(int64_t(kMin) - 1), -1);
}

}
