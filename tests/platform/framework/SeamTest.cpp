#include "platform/framework/Seam.h"
#include "tests/support/TestSupport.h"

#include <QString>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the unanswered seams instead of failing the test, and gives the built-in answers back
// their place when asked to.
class ScopedUnansweredRecorder {
public:
    explicit ScopedUnansweredRecorder(bool builtIns = false)
        : m_previous(seam::SetUnansweredHandler([this](const char* name) { reached.push_back(name); }))
    {
        seam::SetBuiltInAnswersEnabled(builtIns);
    }
    ~ScopedUnansweredRecorder()
    {
        seam::SetUnansweredHandler(std::move(m_previous));
        seam::SetBuiltInAnswersEnabled(false);
    }

    std::vector<std::string> reached;

private:
    seam::UnansweredHandler m_previous;
};

TEST(SeamTest, UnansweredSeamIsReportedAndGivesTheNeutralValue)
{
    Seam<bool(int&)> flag("flag dialog");
    Seam<QString(const QString&)> text("text dialog", [](const QString&) { return QStringLiteral("built in"); });
    Seam<void()> nothing("nothing");
    Seam<void(const QString&)> notice("status text", {}, seam::Kind::Notice);
    ScopedUnansweredRecorder recorder;
    int value = 3;
    EXPECT_FALSE(flag(value));
    // The test main turns built-in answers off, so no test opens a real dialog.
    EXPECT_EQ(text(QStringLiteral("x")), QString());
    nothing();
    notice(QStringLiteral("unheard"));
    EXPECT_EQ(recorder.reached, (std::vector<std::string>{"flag dialog", "text dialog", "nothing"}));
}

TEST(SeamTest, BuiltInAnswersWhenNothingIsInstalledAndTheyAreOn)
{
    Seam<QString(const QString&)> text("text dialog", [](const QString& in) { return in + QStringLiteral("!"); });
    ScopedUnansweredRecorder recorder(true);
    EXPECT_EQ(text(QStringLiteral("a")), QStringLiteral("a!"));
    {
        testsupport::ScopedSeamAnswer answer(text, [](const QString&) { return QStringLiteral("answered"); });
        EXPECT_EQ(text(QStringLiteral("a")), QStringLiteral("answered"));
    }
    EXPECT_EQ(text(QStringLiteral("b")), QStringLiteral("b!"));
    EXPECT_TRUE(recorder.reached.empty());
}

TEST(SeamTest, ScopedAnswersNestRecordTheCallsAndKeepTheirState)
{
    Seam<bool(int& value)> seam("counter");
    testsupport::ScopedSeamAnswer outer(seam, [](int& value) {
        value = -1;
        return false;
    });
    int value = 5;
    {
        int calls = 0;
        testsupport::ScopedSeamAnswer inner(seam, [calls](int& v) mutable {
            v += ++calls;
            return true;
        });
        EXPECT_TRUE(seam(value));
        EXPECT_TRUE(seam(value));
        EXPECT_EQ(value, 8) << "the answer's own state lasts from call to call";
        // Each call is kept as the caller passed it, before the answer changed it.
        ASSERT_EQ(inner.Calls().size(), 2u);
        EXPECT_EQ(inner.Request(0), 5);
        EXPECT_EQ(inner.Request(1), 6);
    }
    EXPECT_FALSE(seam(value));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(outer.Calls().size(), 1u);
}

TEST(SeamTest, AnswerMayInstallAnotherWhileItRuns)
{
    Seam<int()> seam("nested dialog");
    testsupport::ScopedSeamAnswer first(seam, [&seam] {
        // The first answer replaces itself and still finishes.
        seam.Install([] { return 2; });
        return 1;
    });
    EXPECT_EQ(seam(), 1);
    EXPECT_EQ(seam(), 2);
}

// What the test main installs: a seam that nothing answers fails the running test, also one whose
// built-in answer would open a window.
TEST(SeamTest, TheTestMainFailsATestThatReachesAnUnansweredSeam)
{
    static Seam<bool()> forgotten("forgotten dialog");
    static Seam<int()> real("real dialog", [] { return 1; });
    EXPECT_NONFATAL_FAILURE(forgotten(), "nothing answers the forgotten dialog");
    EXPECT_NONFATAL_FAILURE(real(), "nothing answers the real dialog");
}

} // namespace
