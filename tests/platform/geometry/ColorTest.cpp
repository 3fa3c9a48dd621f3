/*
 * Pins the colour layout, with red in the low byte and blue in the third, and checks that
 * converting to and from QColor keeps the channels.
 */
#include "platform/geometry/Color.h"

#include <QColor>

#include <gtest/gtest.h>

TEST(ColorTest, KeepsRedInTheLowByteAndConvertsBothWays)
{
    const ColorRef c = Rgb(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(RedOf(c), 0x12);
    EXPECT_EQ(GreenOf(c), 0x34);
    EXPECT_EQ(BlueOf(c), 0x56);
    EXPECT_EQ(ToQColor(c), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), c);
    // The unused top byte never reaches Qt's alpha.
    EXPECT_EQ(ToQColor(0xFF000000u | c).alpha(), 255);
}
