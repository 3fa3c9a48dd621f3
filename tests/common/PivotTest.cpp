/*
 * Checks with worked numbers how points and rectangles turn in steps of an eighth of a circle. A
 * KPivot mirrors a point about its centre and then turns it, while TurnRect turns a box about its
 * own middle. Right angles must be exact and reversible; diagonal turns round points to whole
 * units and leave boxes as they are.
 */
#include "common/KPivot.h"

#include <gtest/gtest.h>

namespace {

TEST(KPivotTest, TurnsCounterClockwiseOnTheSheetAfterMirroring)
{
    const Point c(100, 200);
    const Point right(110, 200);  // 10 units right of the centre
    struct Row { int turns; bool mirrorTopBottom, mirrorLeftRight; Point expected; };
    // Two turns with left-right mirroring fix the order: the offset (10, 0) becomes (-10, 0) and
    // turns to (0, 10), giving (100, 210), where turning first would end at (100, 190). Turns of
    // -6 and 10 both count as 2.
    const Row rows[] = {
        {0, false, false, {110, 200}}, {2, false, false, {100, 190}},  // up: y grows downwards
        {4, false, false, {90, 200}},  {6, false, false, {100, 210}},
        {1, false, false, {107, 193}}, {3, false, false, {93, 193}},
        {5, false, false, {93, 207}},  {7, false, false, {107, 207}},
        {0, false, true, {90, 200}},   {2, false, true, {100, 210}},  // mirrored first, then turned
        {0, true, false, {110, 200}},  {-6, false, false, {100, 190}}, {10, false, false, {100, 190}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "turns " << row.turns << " tb " << row.mirrorTopBottom << " lr "
                                        << row.mirrorLeftRight);
        EXPECT_EQ(KPivot(c, row.turns, row.mirrorTopBottom, row.mirrorLeftRight).PrevodBodu(right), row.expected);
    }
    // The point to the right lies on the axis of the top-bottom mirror and cannot show it, so this
    // one lies 30 units below the centre.
    const Point below(100, 230);
    EXPECT_EQ(KPivot(c, 0, true, false).PrevodBodu(below), Point(100, 170));
    EXPECT_EQ(KPivot(c, 2, false, false).PrevodBodu(below), Point(130, 200));
    EXPECT_TRUE(KPivot(c, 8, false, false).IsIdentity());
}

TEST(KPivotTest, DiagonalTurnsRoundToTheNearestUnit)
{
    // 1 / sqrt(2) = 0.707 rounds to 1 where truncation would give 0; 7.07 + 3.54 = 10.6 rounds to 11.
    struct Row { Point point; int turns; Point expected; };
    const Row rows[] = {
        {{1, 0}, 1, {1, -1}}, {{1, 0}, 3, {-1, -1}}, {{1, 0}, 5, {-1, 1}}, {{1, 0}, 7, {1, 1}},
        {{0, 1}, 1, {1, 1}},  {{-1, 0}, 1, {-1, 1}}, {{10, 5}, 1, {11, -4}}, {{-10, -5}, 1, {-11, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.point.x << "," << row.point.y << " turns " << row.turns);
        EXPECT_EQ(KPivot(Point(), row.turns, false, false).PrevodBodu(row.point), row.expected);
        EXPECT_EQ(KPivot(Point(40, -30), row.turns, false, false).PrevodBodu(Point(40, -30) + row.point),
                  Point(40, -30) + row.expected);
    }
}

TEST(KPivotTest, RightAnglesComposeExactly)
{
    const Point c(-37, 55);
    const Point p(-12, 91);
    // Odd turns are left out because rounding loses the way back: (10, 5) turns once to (11, -4),
    // and seven more turns give (11, 5).
    for (int turns : {0, 2, 4, 6}) {
        SCOPED_TRACE(turns);
        const Point once = KPivot(c, turns, false, false).PrevodBodu(p);
        EXPECT_EQ(KPivot(c, 8 - turns, false, false).PrevodBodu(once), p);
    }
}

TEST(TurnRectTest, ExchangesExtentsAtRightAnglesAndComesBackExactly)
{
    // The box 1 wide and 2 high cannot keep its middle: left + right is 21, but a width of 2 needs
    // an even sum, so it shifts by half a unit.
    const Rect boxes[] = {{0, 0, 40, 10}, {3, 7, 44, 18}, {-21, -5, -2, 30}, {10, 10, 11, 12}, {5, 5, 5, 5}};
    for (const Rect& box : boxes) {
        for (int turns = 0; turns < 8; ++turns) {
            SCOPED_TRACE(testing::Message() << box.left << "," << box.top << "," << box.right << ","
                                            << box.bottom << " turns " << turns);
            const Rect turned = TurnRect(box, turns);
            if (turns == 2 || turns == 6) {
                EXPECT_EQ(turned.Width(), box.Height());
                EXPECT_EQ(turned.Height(), box.Width());
                // The centre moves by half a unit at most.
                EXPECT_LE(std::abs((turned.left + turned.right) - (box.left + box.right)), 1);
                EXPECT_LE(std::abs((turned.top + turned.bottom) - (box.top + box.bottom)), 1);
            } else {
                EXPECT_EQ(turned, box);
            }
            // The half-unit shift must cancel on the second turn, not add up.
            EXPECT_EQ(TurnRect(turned, turns), box);
            EXPECT_EQ(TurnRect(turned, 8 - turns), box);
        }
    }
}

} // namespace
