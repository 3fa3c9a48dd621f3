/*
 * Checks what a process leaves behind when it crashes, quits from an assertion report or carries
 * on after a failed check. RunProbe performs such a failure in a child process, so that a signal
 * ends the child and not the test runner, and hands back exit status, code and output to compare.
 * The last test needs no child: it calls TakeCrashReport directly on files that it wrote itself.
 */
#include "platform/framework/CrashHandler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

struct ProbeRun {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QByteArray output;
};

ProbeRun RunProbe(const QStringList& arguments)
{
    QProcess probe;
    // Both channels in one stream: the search for "continued with" and the failure messages then
    // see whatever the probe wrote to either.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the probe create its QApplication on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(NORVANTA_CRASH_PROBE), arguments);
    // Also false when the program could not be started. The run goes on either way, and the
    // caller's checks of status and code then fail too.
    EXPECT_TRUE(probe.waitForFinished(60000));
    return {probe.exitStatus(), probe.exitCode(), probe.readAll()};
}

TEST(CrashHandlerTest, FatalSignalOrUncaughtExceptionLeavesOneReportAndEndsByTheSignal)
{
    const struct {
        const char* mode;
        int signal;
        const char* named;
    } cases[] = {
        {"segv", SIGSEGV, "signal: 11 (SIGSEGV)\ncode: 1\naddress: 0x8\n"},
        {"fpe", SIGFPE, "signal: 8 (SIGFPE)\n"},
        {"throw", SIGABRT, "uncaught exception: probe exception\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        // The reports directory does not exist yet, so a report can appear there only if the
        // crashing program creates the directory.
        const QString report = dir.filePath(QStringLiteral("reports/crash-report.txt"));
        const ProbeRun run = RunProbe({QString::fromLatin1(c.mode), report});
        EXPECT_EQ(run.status, QProcess::CrashExit) << c.mode << run.output.constData();
        // After a crash exit the code is compared with the signal number: a handler that wrote its
        // report and then called exit() would fail here.
        EXPECT_EQ(run.code, c.signal) << c.mode;
        const QByteArray text = testsupport::ReadBytes(report);
        EXPECT_TRUE(text.startsWith("Norvanta crash report\nprogram: crash_probe\nversion: 1.0\n")) << text.constData();
        EXPECT_TRUE(text.contains(c.named)) << c.mode << "\n" << text.constData();
        EXPECT_TRUE(text.contains("stack:\n"));
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("reports"))).entryList(QDir::Files), QStringList({"crash-report.txt"}));
    }
}

TEST(CrashHandlerTest, QuitInTheAssertionReportEndsWithStatusThreeAndSavesNothing)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("crash-report.txt"));
    const QString drawing = dir.filePath(QStringLiteral("drawing.sxe"));
    // The probe appends "not saved" to this file through a buffered QFile before it quits. The
    // content stays as written here only if the process ends without flushing that buffer.
    testsupport::WriteBytes(drawing, "<drawing>\n");
    const ProbeRun run = RunProbe({QStringLiteral("quit"), report, drawing});
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.output.constData();
    EXPECT_EQ(run.code, 3);
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_EQ(testsupport::ReadBytes(drawing), QByteArray("<drawing>\n"));
}

TEST(CrashHandlerTest, WithoutWindowsAFailedCheckContinues)
{
    const ProbeRun run = RunProbe({QStringLiteral("windowless")});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.output.contains("continued with 0")) << run.output.constData();
}

TEST(CrashHandlerTest, AReportOfAnEarlierRunIsTakenOnceAndKeptAside)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("crash-report.txt"));
    EXPECT_FALSE(TakeCrashReport(report));
    // An older copy is already in place, to show that taking a report replaces it.
    testsupport::WriteBytes(report + QStringLiteral(".previous"), "older");
    testsupport::WriteBytes(report, "signal: 11 (SIGSEGV)\n");
    EXPECT_EQ(TakeCrashReport(report), QStringLiteral("signal: 11 (SIGSEGV)\n"));
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_EQ(testsupport::ReadBytes(report + QStringLiteral(".previous")), QByteArray("signal: 11 (SIGSEGV)\n"));
    EXPECT_FALSE(TakeCrashReport(report)) << "offered once";
}

} // namespace
