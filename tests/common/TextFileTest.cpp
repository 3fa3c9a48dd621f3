/*
 * Checks a writer and a reader of text files that open their file in the constructor and report
 * the outcome through IsOpen. Text is written as UTF-8 and compared both as raw bytes and through
 * the reader, which takes single lines with ReadLine or the remainder with Read. The two calls
 * share one position, so Read continues where ReadLine stopped. A writer completes its file in
 * Close or in its destructor.
 */
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TextFileTest : public ::testing::Test {
protected:
    QString FilePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // An ASSERT in here leaves just this helper, so the calling test goes on after a failure. The
    // file is closed on return, which puts the bytes on disk before a reader opens the path.
    void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_dir;
};

TEST_F(TextFileTest, WrittenLinesReadBack)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = FilePath(QStringLiteral("list.txt"));
    {
        CTextFileWrite file(path);
        ASSERT_TRUE(file.IsOpen());
        file.Write(QStringLiteral("Příliš"));
        file.WriteEndl();
        // The second line end directly after the first makes an empty line, which must come back
        // as "" between the two texts.
        file.WriteEndl();
        file.Write(QStringLiteral("Ω≈ç√"));
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QStringLiteral("Příliš\n\nΩ≈ç√").toUtf8()) << "UTF-8, no BOM, \"\\n\"";

    CTextFileRead file(path);
    ASSERT_TRUE(file.IsOpen());
    QStringList lines;
    QString line;
    while (file.ReadLine(line))
        lines.append(line);
    EXPECT_EQ(lines, (QStringList{"Příliš", "", "Ω≈ç√"}));
}

TEST_F(TextFileTest, ReadGivesTheRestWithLineFeeds)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = FilePath(QStringLiteral("in.txt"));
    // Line ends of every kind become "\n", a lone CR at the very end included: "a\r\nb\nc\r" gives
    // "a\nb\nc\n". A last line without a line end gets none added.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* text;
    } rows[] = {
        {"CR LF", "a\r\nb\nc\r", "a\nb\nc\n"},
        {"UTF-8 BOM", "\xEF\xBB\xBFx\r\n", "x\n"},
        {"UTF-16 LE BOM", QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE)(u"Ω\r\ny"), "Ω\ny"},
        {"UTF-16 BE BOM", QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE)(u"\r\n"), "\n"},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(path, row.bytes);
        CTextFileRead file(path);
        // Old content shows whether Read replaces the string; for the empty file it must succeed
        // and still clear it.
        QString text = QStringLiteral("stale");
        ASSERT_TRUE(file.Read(text));
        EXPECT_EQ(text, QString::fromUtf8(row.text));
    }

    WriteBytes(path, "first\r\nsecond\r\nthird");
    CTextFileRead file(path);
    QString line;
    ASSERT_TRUE(file.ReadLine(line));
    QString rest;
    ASSERT_TRUE(file.Read(rest));
    EXPECT_EQ(rest, "second\nthird");
    EXPECT_FALSE(file.ReadLine(line));
}

TEST_F(TextFileTest, FailuresAreReported)
{
    ASSERT_TRUE(m_dir.isValid());
    CTextFileRead missing(FilePath(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing.IsOpen());
    QString text;
    EXPECT_FALSE(missing.ReadLine(text));
    EXPECT_FALSE(missing.Read(text));

    // A regular file in the place of a folder makes the path below it impossible to create.
    const QString notAFolder = FilePath(QStringLiteral("regular"));
    WriteBytes(notAFolder, "x");
    CTextFileWrite unwritable(notAFolder + "/list.txt");
    EXPECT_FALSE(unwritable.IsOpen());
    unwritable.Write(QStringLiteral("ignored"));
    EXPECT_FALSE(unwritable.Close());

    CTextFileWrite written(FilePath(QStringLiteral("ok.txt")));
    written.Write(QStringLiteral("x"));
    EXPECT_TRUE(written.Close());
    // Close ends the writer's use of the file even when it succeeds, so IsOpen turns false.
    EXPECT_FALSE(written.IsOpen());
}

} // namespace
