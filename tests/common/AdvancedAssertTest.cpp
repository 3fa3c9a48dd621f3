/*
 * Checks how a failed assertion is reported and how the failing code then goes on. The first test
 * goes through the NV_ASSERT macro with a recorder listening; the others call
 * AdvancedAssertFailedLine directly with a handler of their own. The handler is shared by the
 * whole program, so each test that replaces it puts the earlier one back.
 */
#include "common/AdvancedAssert.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

int CheckedHalf(int value)
{
    NV_ASSERT(value % 2 == 0, return -1);
    return value / 2;
}

int SumOfPositives(const std::vector<int>& values)
{
    int sum = 0;
    for (int v : values) {
        NV_ASSERT(v > 0, continue);
        sum += v;
    }
    return sum;
}

TEST(AdvancedAssertTest, ReportsTheConditionAndRunsTheWayOut)
{
    testsupport::ScopedAssertRecorder recorder;
    EXPECT_EQ(CheckedHalf(8), 4);
    EXPECT_TRUE(recorder.Assertions().empty());
    EXPECT_EQ(CheckedHalf(7), -1);
    ASSERT_EQ(recorder.Assertions().size(), 1u);
    EXPECT_EQ(recorder.Assertions()[0].condition, "value % 2 == 0");
    EXPECT_GT(recorder.Assertions()[0].line, 0);
    // `continue` belongs to the caller's loop, not to the macro.
    EXPECT_EQ(SumOfPositives({1, -2, 3}), 4);
    // The recorder still holds the failure of 7, so -2 brings the count to two.
    EXPECT_EQ(recorder.Assertions().size(), 2u);
}

TEST(AdvancedAssertTest, WithoutAHandlerTheFailureIsLoggedAsAnError)
{
    testsupport::ScopedLogCapture log;
    // An empty handler sends the failure to the log.
    const AssertHandler previous = SetAssertHandler({});
    AdvancedAssertFailedLine("m_pDocument != nullptr", "drawobj.cpp", 12);
    SetAssertHandler(previous);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, KLogger::kError);
    EXPECT_TRUE(log.Entries()[0].message.contains("m_pDocument != nullptr"));
    EXPECT_EQ(log.Entries()[0].line, 12);
}

TEST(AdvancedAssertTest, AFailureInsideTheHandlerIsOnlyLogged)
{
    testsupport::ScopedLogCapture log;
    int reports = 0;
    // The handler fails a check itself. That inner failure must not call the handler again, so
    // reports stays at 1, and the single log entry is the nested one.
    const AssertHandler previous = SetAssertHandler([&](const char*, const char*, int) {
        ++reports;
        return AdvancedAssertFailedLine("nested", "handler.cpp", 1);
    });
    AdvancedAssertFailedLine("outer", "caller.cpp", 2);
    SetAssertHandler(previous);
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Entries()[0].message.contains("nested"));
}

} // namespace
