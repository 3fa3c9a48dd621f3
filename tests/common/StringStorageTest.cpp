/*
 * Runs text through three writer and reader pairs (string, string list, UTF-8 file) and compares
 * the lines that come out, then checks the file pair against encodings, invalid bytes, unusable
 * paths and failed writes. ReadAllLines drains a reader through the IStringDocRead interface, so
 * one table of rows serves all three pairs. Tests that touch the disk work in the fixture's
 * temporary directory. A file writer takes Init, then Write calls, then Finish, Cancel or its
 * destructor, and the target keeps its old bytes until the writer completes.
 */
#include "common/StringStorage.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <vector>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The loop ends on ReadLine's return value, not on the text, because an empty line is a valid line
// and comes back as true with an empty string.
std::vector<QString> ReadAllLines(IStringDocRead& reader)
{
    std::vector<QString> lines;
    QString line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    // A finished reader stays finished.
    EXPECT_FALSE(reader.ReadLine(line));
    return lines;
}

// Gives bare code units without a byte order mark, since QStringEncoder writes one only when asked
// to. Callers put the mark in front themselves.
QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return encoder(text);
}

struct Backend {
    const char* name;
    // Writes the pieces with the back end's writer and reads them back with its reader.
    std::function<std::vector<QString>(const QStringList& pieces)> roundTrip;
};

// Each entry of pieces becomes one Write call, so a row also fixes where the text is cut; lines is
// what a reader must return whatever the cuts.
struct LinesRow {
    const char* name;
    QStringList pieces;
    std::vector<QString> lines;
};

// GoogleTest builds a new fixture for each test, so tests cannot see each other's files, and
// QTemporaryDir removes the directory at the end. Creating it can fail, hence the isValid checks.
class StringStorageTest : public ::testing::Test {
protected:
    QString FilePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(StringStorageTest, EveryReaderGivesBackItsWritersLines)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString filePath = FilePath(QStringLiteral("lines.txt"));
    const std::vector<Backend> backends = {
        {"string",
         [](const QStringList& pieces) {
             KStringStringWrite writer;
             for (const QString& piece : pieces)
                 writer.Write(piece);
             KStringStringRead reader(writer.GetString());
             return ReadAllLines(reader);
         }},
        {"string list",
         [](const QStringList& pieces) {
             KCommonStorageWriteStringList writer;
             for (const QString& piece : pieces)
                 writer.Write(piece);
             // The list holds one entry per Write, empty pieces included; the cutting into lines
             // is left to the reader.
             EXPECT_EQ(writer.GetStringList(), pieces);
             KCommonStorageReadStringList reader(writer.GetStringList());
             return ReadAllLines(reader);
         }},
        {"file",
         [filePath](const QStringList& pieces) {
             {
                 // The inner block destroys the writer before the reader opens the path. Finish is
                 // not called, so the destructor has to put the file in place. Every row reuses
                 // the path, so each write must also replace the previous row's content.
                 KCommonStorageUnicodeFileWrite writer;
                 EXPECT_TRUE(writer.Init(filePath));
                 for (const QString& piece : pieces)
                     writer.Write(piece);
             }
             KCommonStorageUnicodeFileRead reader;
             EXPECT_TRUE(reader.Init(filePath));
             return ReadAllLines(reader);
         }},
    };
    const QString czech = QStringLiteral("Příliš žluťoučký kůň");
    const QString symbols = QStringLiteral("Ω≈ç√");
    // Four bytes in UTF-8 but two QChars in a QString, so left(1) and mid(1) below cut it between
    // its surrogates. Encoding each piece on its own would lose the character.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Line ends count in the joined text, not per piece: "ab", "c\nd", "e\n\nf", "", "g" join to
    // "abc\nde\n\nfg" and give "abc", "de", "" and "fg". A final line end opens no further line,
    // and one CR at the very end is dropped as if LF followed.
    const LinesRow rows[] = {
        {"nothing written", {}, {}},
        {"empty text", {""}, {}},
        {"one line without line end", {"a"}, {"a"}},
        {"one line with line end", {"a\n"}, {"a"}},
        {"no final line end", {"a\n", "b"}, {"a", "b"}},
        {"only a line end", {"\n"}, {""}},
        {"final empty line", {"a\n\n"}, {"a", ""}},
        {"empty lines between", {"a\n", "\n", "\n", "b\n"}, {"a", "", "", "b"}},
        {"blanks and tabs kept", {"\t a \t\n", "  \n"}, {"\t a \t", "  "}},
        {"lines across pieces", {"ab", "c\nd", "e\n\nf", "", "g"}, {"abc", "de", "", "fg"}},
        {"several lines in one piece", {"1\n2\n3\n"}, {"1", "2", "3"}},
        {"CR LF line ends", {"a\r\n", "\r\n", "b\r"}, {"a", "", "b"}},
        {"CR LF split between pieces", {"a\r", "\nb"}, {"a", "b"}},
        {"CR inside a line", {"a\rb\n"}, {"a\rb"}},
        // A line end is stripped once and whole: a stray CR before it stays with the line.
        {"stray CR before CR LF", {"a\r\r\n", "b\r\r"}, {"a\r", "b\r"}},
        {"a long line taken over, the rest kept", {QString(300, 'x') + "\ny\nz"}, {QString(300, 'x'), "y", "z"}},
        {"non-ASCII", {czech + "\n", symbols + "\n", grin}, {czech, symbols, grin}},
        {"surrogate pair split between pieces", {grin.left(1), grin.mid(1) + "\n"}, {grin}},
    };
    for (const Backend& backend : backends) {
        SCOPED_TRACE(backend.name);
        for (const LinesRow& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(backend.roundTrip(row.pieces), row.lines);
        }
    }
}

struct EncodingRow {
    const char* name;
    QByteArray bytes;
    std::vector<QString> lines;
};

TEST_F(StringStorageTest, ASpareIsTakenOnlyWhenNobodyElseHoldsItAndItIsLongEnough)
{
    // Long enough for the request, but this local keeps a second reference to the characters, so
    // handing out their memory would let the taker overwrite held.
    const QString held(100, u'h');
    QString roomy(100, u'r');
    const ushort* roomyMemory = roomy.utf16();
    // Shortening an unshared QString keeps its memory: the string is 10 long with room for 100. A
    // request for 60 must therefore go by capacity, not by size.
    roomy.truncate(10);
    KCommonStorageWriteStringList writer({roomy, held, QString(8, u's')});
    // Leaves the writer's list as the sole owner of the memory. Without this, none of the three
    // strings would qualify.
    roomy.clear();

    const QString taken = writer.TakeSpare(60);
    EXPECT_EQ(taken.size(), 60);
    EXPECT_EQ(taken.utf16(), roomyMemory);
    EXPECT_EQ(held, QString(100, u'h'));
    // The roomy memory now belongs to taken, held is still shared and the third string was made
    // for 8 characters, so nothing is left to give.
    EXPECT_TRUE(writer.TakeSpare(60).isEmpty());
    EXPECT_TRUE(KCommonStorageWriteStringList().TakeSpare(1).isEmpty());
}

TEST_F(StringStorageTest, FileReaderAcceptsBomsAndLineEnds)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString text = QStringLiteral("first Ω\r\n\r\nlast ž\r\n");
    const std::vector<QString> lines = {QStringLiteral("first Ω"), QString(), QStringLiteral("last ž")};
    // The first U+FEFF is dropped as a mark, and a file with nothing else has no lines at all; a
    // second one belongs to the text of the first line.
    const EncodingRow rows[] = {
        {"UTF-8 without BOM", text.toUtf8(), lines},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8(), lines},
        {"UTF-16 LE with BOM", QByteArray("\xFF\xFE") + Utf16(text, QStringConverter::Utf16LE), lines},
        {"UTF-16 BE with BOM", QByteArray("\xFE\xFF") + Utf16(text, QStringConverter::Utf16BE), lines},
        {"LF line ends", "a\nb\n", {"a", "b"}},
        {"lone final CR", "a\r\nb\r", {"a", "b"}},
        {"only a BOM", "\xEF\xBB\xBF", {}},
        {"empty file", "", {}},
        {"second U+FEFF is text", "\xEF\xBB\xBF\xEF\xBB\xBFx", {QString(QChar(0xFEFF)) + "x"}},
    };
    const QString path = FilePath(QStringLiteral("encoded.txt"));
    for (const EncodingRow& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(path, row.bytes);
        KCommonStorageUnicodeFileRead reader;
        ASSERT_TRUE(reader.Init(path));
        EXPECT_EQ(ReadAllLines(reader), row.lines);
    }
}

TEST_F(StringStorageTest, FileReaderSurvivesInvalidBytes)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = FilePath(QStringLiteral("invalid.txt"));
    // In the bytes below, 0xC3 needs a continuation byte and "(" is none, so it turns into a
    // replacement character while "(" survives; 0xFF is invalid anywhere in UTF-8.
    const QChar replacement(QChar::ReplacementCharacter);
    // A cut sequence at the very end may vanish; everything before it reads.
    WriteBytes(path, "ok\n\xC3(\xFF\n\xE2\x82");
    KCommonStorageUnicodeFileRead reader;
    ASSERT_TRUE(reader.Init(path));
    const std::vector<QString> lines = ReadAllLines(reader);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[1], QString(replacement) + "(" + replacement);

    // UTF-16 with an odd number of bytes.
    WriteBytes(path, QByteArray("\xFF\xFE") + Utf16(QStringLiteral("a\nb"), QStringConverter::Utf16LE) + QByteArray(1, '\0'));
    // Init is called again on a reader that has finished its former file and must start over. The
    // leftover byte may or may not add a character after "b", hence the prefix check below.
    ASSERT_TRUE(reader.Init(path));
    const std::vector<QString> utf16Lines = ReadAllLines(reader);
    ASSERT_GE(utf16Lines.size(), 2u);
    EXPECT_EQ(utf16Lines[0], "a");
    EXPECT_TRUE(utf16Lines[1].startsWith(QLatin1Char('b')));
}

TEST_F(StringStorageTest, FileReaderJoinsLinesAcrossReadBlocks)
{
    ASSERT_TRUE(m_dir.isValid());
    // Two-byte characters after an odd prefix put block ends inside characters and lines.
    const std::vector<QString> lines = {"x" + QString(70000, QChar(u'ž')), QString(), QString(150000, QChar(u'Ω')),
                                        QStringLiteral("end")};
    // The first line takes 1 + 140000 + 2 bytes and the empty one 2, so the third starts at offset
    // 140005, odd again, and an even-sized block that ends within it cuts a character too.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    const QString path = FilePath(QStringLiteral("long.txt"));
    WriteBytes(path, bytes);
    KCommonStorageUnicodeFileRead reader;
    ASSERT_TRUE(reader.Init(path));
    EXPECT_EQ(ReadAllLines(reader), lines);
}

TEST_F(StringStorageTest, FileReaderInitFailsOnWhatIsNotAReadableFile)
{
    ASSERT_TRUE(m_dir.isValid());
    KCommonStorageUnicodeFileRead reader;
    EXPECT_FALSE(reader.Init(FilePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(reader.Init(m_dir.path()));
    // The device opens and reads without error but has no end, so Init has to refuse it by its
    // kind.
    EXPECT_FALSE(reader.Init(QStringLiteral("/dev/zero")));
    QString line;
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(StringStorageTest, FileWriterWritesUtf8WithoutBomWhenFinished)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = FilePath(QStringLiteral("out.txt"));
    WriteBytes(path, "old\n");
    {
        KCommonStorageUnicodeFileWrite writer;
        ASSERT_TRUE(writer.Init(path));
        writer.Write(QStringLiteral("Ω≈\n"));
        writer.Write(QStringLiteral("x"));
        EXPECT_EQ(ReadBytes(path), "old\n") << "the target changes only when the file is complete";
    }
    // Leaving the block completed the file. The bytes are Ω (CE A9) and ≈ (E2 89 88) in UTF-8,
    // with no mark in front and LF unchanged.
    EXPECT_EQ(ReadBytes(path), "\xCE\xA9\xE2\x89\x88\nx");

    KCommonStorageUnicodeFileWrite writer;
    ASSERT_TRUE(writer.Init(path));
    writer.Write(QStringLiteral("new"));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_FALSE(writer.Finish()) << "a finished writer has nothing left to put in place";
}

TEST_F(StringStorageTest, FileWriterGivesNewFilesOrdinaryPermissions)
{
    ASSERT_TRUE(m_dir.isValid());
    // Serves as the reference, so the comparison holds under whatever umask the tests run with.
    const QString plainPath = FilePath(QStringLiteral("plain.txt"));
    WriteBytes(plainPath, "x");
    const QString path = FilePath(QStringLiteral("saved.txt"));
    KCommonStorageUnicodeFileWrite writer;
    ASSERT_TRUE(writer.Init(path));
    writer.Write(QStringLiteral("x"));
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(QFile::permissions(path), QFile::permissions(plainPath));
}

TEST_F(StringStorageTest, FileWriterInitFailsWhenTheFileCannotBeCreated)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString notAFolder = FilePath(QStringLiteral("regular"));
    WriteBytes(notAFolder, "x");
    KCommonStorageUnicodeFileWrite writer;
    EXPECT_FALSE(writer.Init(notAFolder + "/file.txt"));
    // After a failed Init, Write must be harmless and Finish must still report the failure.
    writer.Write(QStringLiteral("ignored"));
    EXPECT_FALSE(writer.Finish());
    EXPECT_FALSE(writer.Init(FilePath(QStringLiteral("missing/file.txt"))));
}

TEST_F(StringStorageTest, FileWriterReportsWriteFailureAndKeepsTheOldFile)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = FilePath(QStringLiteral("target.txt"));
    WriteBytes(path, "old\n");

    // A file size limit makes writes fail with EFBIG, for root as for anybody.
    rlimit previousLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    // The default action of SIGXFSZ ends the process; with the signal ignored, the write call
    // returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previousLimit;
    // Lowering the soft limit is always allowed.
    limit.rlim_cur = std::min<rlim_t>(4096, previousLimit.rlim_cur);
    setrlimit(RLIMIT_FSIZE, &limit);
    // Starts as true so that a failed Init, which skips the assignment, fails the test too.
    bool finished = true;
    {
        KCommonStorageUnicodeFileWrite writer;
        if (writer.Init(path)) {
            // 1000 lines of 35 bytes make 35000 bytes, well past the limit of 4096.
            for (int i = 0; i < 1000; ++i)
                writer.Write(QStringLiteral("a line that makes the file too big\n"));
            finished = writer.Finish();
        }
    }
    // The limit holds for the whole process, so it is lifted before the checks. No ASSERT may
    // stand between setting and restoring it, because that would return with the limit still in
    // force.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(finished);
    EXPECT_EQ(ReadBytes(path), "old\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"target.txt"}) << "no temporary file is left";
}

TEST_F(StringStorageTest, FileWriterCancelLeavesTheTargetAlone)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = FilePath(QStringLiteral("target.txt"));
    WriteBytes(path, "old\n");
    {
        KCommonStorageUnicodeFileWrite writer;
        ASSERT_TRUE(writer.Init(path));
        writer.Write(QStringLiteral("half"));
        writer.Cancel();
        // Neither this call nor the destructor that follows may bring the cancelled file back.
        writer.Write(QStringLiteral("after cancel"));
    }
    EXPECT_EQ(ReadBytes(path), "old\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"target.txt"});
}

} // namespace
