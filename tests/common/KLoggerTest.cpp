/*
 * Drives KLogger through the static state it keeps: write level, sink and file path. Level checks
 * count entries through a ScopedLogCapture; file checks clear the settings, call Init, delete the
 * file at GetPath and set an empty sink, so that entries reach the disk. That state outlives a
 * test, so the earlier sink goes back in before the final assertions.
 */
#include "common/KLogger.h"

#include "platform/framework/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(KLoggerTest, WritesOnlyEntriesUpToItsLevel)
{
    struct Row { int writeLevel; int error, warning, info; };
    // An entry passes when its level is not above the write level: at 20 "e" and "w" are counted
    // once and "i" is not, and at 0 even errors are dropped.
    const Row rows[] = {{0, 0, 0, 0}, {10, 1, 0, 0}, {20, 1, 1, 0}, {30, 1, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.writeLevel);
        testsupport::ScopedLogCapture log(row.writeLevel);
        KLogger::Log(KLogger::kError, "e", __FILE__, __LINE__, KLogger::GetProductVersion());
        KLogger::Log(KLogger::kWarning, "w", __FILE__, __LINE__, KLogger::GetProductVersion());
        KLogger::Log(KLogger::kInformation, "i", __FILE__, __LINE__, KLogger::GetProductVersion());
        EXPECT_EQ(log.Count("e"), row.error);
        EXPECT_EQ(log.Count("w"), row.warning);
        EXPECT_EQ(log.Count("i"), row.info);
    }
}

TEST(KLoggerTest, InitReadsTheLevelFromTheSettingsAndRefusesUnknownLevels)
{
    testsupport::ScopedLogCapture log;
    struct Row { QVariant stored; int expected; };
    // 0 is a real level and must not be taken for a missing value. An absent key, 15, which lies
    // between two levels, and "abc", which is no number, all end at the default.
    const Row rows[] = {{QVariant(), KLogger::kDefaultWriteLevel}, {30, 30}, {0, 0}, {15, KLogger::kDefaultWriteLevel},
                        {"abc", KLogger::kDefaultWriteLevel}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored.toString().toStdString());
        testsupport::ClearSettings();
        if (row.stored.isValid())
            SettingsStore().setValue("logging/log_write_level", row.stored);
        KLogger::Init("Norvanta");
        EXPECT_EQ(KLogger::GetLogWriteLevel(), row.expected);
    }
    testsupport::ClearSettings();
    KLogger::SetLogWriteLevel(25);  // not a level: ignored
    EXPECT_EQ(KLogger::GetLogWriteLevel(), KLogger::kDefaultWriteLevel);
}

TEST(KLoggerTest, AppendsOneLinePerEntryToThePerUserFile)
{
    testsupport::ClearSettings();
    KLogger::Init("LoggerTest");
    const QString path = KLogger::GetPath();
    // Ends the test before the removal below if the path lies outside the test home, where a
    // user's own log could be deleted.
    ASSERT_TRUE(path.startsWith(testsupport::TestHome()));
    QFile::remove(path);
    const KLogger::Sink discard = KLogger::SetSink({});
    KLogger::Log(KLogger::kError, "first\nsecond", "drawdoc.cpp", 42, "4.0.0");
    KLogger::Log(KLogger::kInformation, "not written at level 10", "drawdoc.cpp", 43, "4.0.0");
    KLogger::SetSink(discard);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // The line break in the first message is written as a backslash and an n, and the second entry
    // is above the default level, so one line remains.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("first\\nsecond"));
    EXPECT_TRUE(lines[0].contains("drawdoc.cpp:42"));
    EXPECT_TRUE(lines[0].contains("4.0.0"));
}

// A reader that logged every unknown line whole wrote a log as large as the file it read: an entry is
// cut at kMaxMessageLength, and the file kept open still follows a removal behind its back.
TEST(KLoggerTest, LongMessagesAreCutAndARemovedFileIsMadeAgain)
{
    testsupport::ClearSettings();
    KLogger::Init("LoggerCutTest");
    const QString path = KLogger::GetPath();
    QFile::remove(path);
    {
        testsupport::ScopedLogCapture log;
        KLogger::Log(KLogger::kError, QString(100000, 'x'), "reader.cpp", 1, "4.0.0");
        ASSERT_EQ(log.Entries().size(), 1u);
        // The dots come on top of the limit, so a cut message has kMaxMessageLength + 3
        // characters.
        EXPECT_EQ(log.Entries()[0].message, QString(KLogger::kMaxMessageLength, 'x') + "...");
    }
    const KLogger::Sink discard = KLogger::SetSink({});
    KLogger::Log(KLogger::kError, QString(100000, 'y'), "reader.cpp", 2, "4.0.0");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_LT(QFileInfo(path).size(), 1000);
    // Takes the "y" line away with the file, so the single line found below shows that a new file
    // was made.
    QFile::remove(path);
    KLogger::Log(KLogger::kError, "after removal", "reader.cpp", 3, "4.0.0");
    KLogger::SetSink(discard);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("after removal"));
}

TEST(KLoggerTest, MakesTheFileOnlyOnceAnEntryIsWritten)
{
    testsupport::ClearSettings();
    KLogger::Init("LoggerFileTest");
    const QString path = KLogger::GetPath();
    QFile::remove(path);
    const KLogger::Sink discard = KLogger::SetSink({});
    // The filtered entry must be dropped before the file is opened, or an empty file would appear
    // here.
    KLogger::Log(KLogger::kInformation, "below the write level", "drawdoc.cpp", 1, "4.0.0");
    EXPECT_FALSE(QFileInfo::exists(path));
    KLogger::Log(KLogger::kError, "written", "drawdoc.cpp", 2, "4.0.0");
    KLogger::SetSink(discard);
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
