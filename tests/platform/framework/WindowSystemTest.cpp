/*
 * Checks the test clock that drives the window system's timers: time moves only through Advance,
 * which runs the due callbacks in order of their times. Timers belong to an owner object, and
 * deleting the returned object stops one.
 */
#include "platform/framework/WindowSystem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

namespace {

TEST(TestClockTest, RunsEveryTimerDueOnTheWayInTheOrderOfItsTimes)
{
    QObject owner;
    std::vector<std::string> ticks;
    windowsystem::StartTimer(owner, 30, [&] { ticks.push_back("every 30"); });
    const QPointer<QObject> once = windowsystem::StartSingleShot(owner, 50, [&] { ticks.push_back("once"); });
    delete windowsystem::StartTimer(owner, 20, [&] { ticks.push_back("stopped"); });

    testsupport::Clock().Advance(29);
    EXPECT_TRUE(ticks.empty());
    // 29 + 61 = 90, so the ticks fall at 30, 50, 60 and 90; the deleted timer would have come
    // first, at 20.
    testsupport::Clock().Advance(61);
    EXPECT_EQ(ticks, (std::vector<std::string>{"every 30", "once", "every 30", "every 30"}));
    EXPECT_TRUE(once) << "a single shot stays until its owner goes, as a timer does";
}

// A tick that advanced the clock itself once turned the time back at the end of the outer advance, so
// the timers then fell behind.
TEST(TestClockTest, ATickThatAdvancesTheClockNeverTurnsItBack)
{
    QObject owner;
    const qint64 start = windowsystem::ElapsedMs();
    std::vector<qint64> at;
    windowsystem::StartSingleShot(owner, 10, [] { testsupport::Clock().Advance(100); });
    windowsystem::StartTimer(owner, 50, [&] { at.push_back(windowsystem::ElapsedMs() - start); });

    testsupport::Clock().Advance(20);
    EXPECT_EQ(at, (std::vector<qint64>{50, 100}));
    // The callback at 10 moves the clock on to 110, past the outer target of 20. The outer advance
    // must leave it there, or the next 40 would end at 60 instead of 150.
    EXPECT_EQ(windowsystem::ElapsedMs() - start, 110);
    testsupport::Clock().Advance(40);
    EXPECT_EQ(at, (std::vector<qint64>{50, 100, 150}));
}

} // namespace
