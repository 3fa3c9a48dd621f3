/*
 * Builds big drawings in memory, writes them to a temporary file and opens that file as a user's
 * document would be opened. DrawingWith puts a source document's own sections before hand-made
 * records, WriteDrawing stores the bytes, and OpenWithinBounds opens them, measures, and passes
 * the document to the test's own check. Three shapes of input are tried: one very long text, a
 * long run of unknown lines, and many symbols sharing one large part.
 */
#include "editor/document/drawdoc.h"

#include "common/KGEAncestor.h"
#include "common/KLogger.h"
#include "common/KPartDescription.h"
#include "common/ObjProps.h"
#include "common/StringStorage.h"
#include "editor/document/KFreeText.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

// Drawings that once opened in quadratic time or memory, made here rather than stored. The suite opens
// them at a fraction of the size; with NORVANTA_FULL_SIZE=1 (a release build, see docs/performance.md)
// they have the full size and each must open in under 2 s per 100 MB of file and peak under 4 times its
// size in memory.

namespace {

// Only the exact value 1 asks for full size; unset, empty or any other text keeps the small one.
bool FullSize()
{
    const char* value = std::getenv("NORVANTA_FULL_SIZE");
    return value && QByteArray(value) == "1";
}

// Kilobytes of the process's memory, now or at its peak since ResetPeak.
std::optional<qint64> StatusKilobytes(const char* field)
{
    // This file exists on Linux only; elsewhere the result is empty, which fails a full-size run
    // but does not disturb a small one.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The field is passed with its colon. From a line such as "VmRSS:   1234 kB" the name is
        // cut off, the blanks trimmed, and 1234 taken as the first word.
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').front().toLongLong();
    }
    return std::nullopt;
}

// Brings the recorded peak down to the present use, so that VmHWM read later belongs to the open
// and not to building the drawing or to an earlier test. If the file cannot be opened the old,
// higher peak stays.
void ResetPeak()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A drawing text: the document section and repository of the document, then the records.
QByteArray DrawingWith(CDrawDoc& doc, const QByteArray& records)
{
    KStringStringWrite writer;
    doc.StoreToStorage(writer);
    return writer.GetString().toUtf8() + records;
}

QString WriteDrawing(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("large.sxe");
    testsupport::WriteBytes(path, bytes);
    return path;
}

// Opens the file into a new document and hands it to the check; at full size, also checks time and
// memory. The log stays small whatever the file holds.
void OpenWithinBounds(const QString& path, int messages, const std::function<void(CDrawDoc&)>& check)
{
    const qint64 bytes = QFileInfo(path).size();
    testsupport::ScopedLogCapture log;
    // One Ok is prepared for each message box expected; the count shown is compared after the
    // open.
    testsupport::ScopedMessageBoxAnswers answers(std::vector<MessageResult>(size_t(messages), MessageResult::Ok));
    ResetPeak();
    const std::optional<qint64> before = StatusKilobytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const qint64 elapsed = timer.elapsed();
    const std::optional<qint64> peak = StatusKilobytes("VmHWM:");
    if (FullSize()) {
        // Files under 100 MB get the full 2000 ms, since tiny ones would otherwise get almost
        // none; a 250 MB file gets 5000 ms.
        EXPECT_LT(elapsed, 2000 * std::max<qint64>(bytes, 100'000'000) / 100'000'000) << bytes << " bytes";
        ASSERT_TRUE(before && peak);
        // The status values are in kilobytes, the file size in bytes, hence the factor 1024.
        EXPECT_LT((*peak - *before) * 1024, 4 * bytes) << bytes << " bytes";
        std::printf("%lld bytes opened in %lld ms, peak %lld kB above the start\n", (long long)bytes,
                    (long long)elapsed, (long long)(*peak - *before));
    }
    EXPECT_EQ(answers.Shown().size(), size_t(messages));
    check(doc);
    EXPECT_LE(log.Entries().size(), 110u);
    for (const KLogger::Entry& entry : log.Entries())
        EXPECT_LE(entry.message.size(), KLogger::kMaxMessageLength + 3);
}

TEST(LargeDrawingTest, AHugeFreeTextOpens)
{
    const qsizetype length = FullSize() ? qsizetype(100) << 20 : qsizetype(2) << 20;
    QByteArray text;
    text.reserve(length);
    while (text.size() < length)
        text += "Pump station & valve 17 ";
    // The loop adds whole 24-character phrases and overshoots; the cut makes the length exact, so
    // the check can compare it.
    text.truncate(length);
    CDrawDoc source;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Escaping works on a copy and after the cut, so no entity is split. The file grows by it, yet
    // the text read back must have the unescaped length.
    const QString path = WriteDrawing(dir, DrawingWith(source, "<text>\n" + QByteArray(text).replace("&", "&amp;") +
                                                                   "\n</text>\n100\n200\n0\n1\n0\n"));
    text.clear();
    OpenWithinBounds(path, 0, [length](CDrawDoc& doc) {
        ASSERT_EQ(doc.GetObjects().size(), 1u);
        EXPECT_EQ(doc.GetObjects().front()->m_text.size(), length);
        EXPECT_GT(doc.GetObjects().front()->GetPosition().Normalized().Width(), 1000);
    });
}

TEST(LargeDrawingTest, AMillionUnknownLinesOpenWithAShortLog)
{
    const int lines = FullSize() ? 1'000'000 : 100'000;
    QByteArray records;
    // Numbering makes each tag different, so the short log cannot come from equal lines being
    // folded together.
    for (int i = 0; i < lines; ++i)
        records += "<gizmo" + QByteArray::number(i) + ">\n";
    // A good record at the end shows that the reader finds its way back after the unknown run.
    records += "<rect>\n0,0,100,100\n" + ObjProps().WriteToString().toUtf8() + "\n</objprops>\n0\n";
    CDrawDoc source;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteDrawing(dir, DrawingWith(source, records));
    OpenWithinBounds(path, 1, [](CDrawDoc& doc) {
        EXPECT_EQ(doc.GetObjects().size(), 1u);
        // The whole run of unknown lines counts as one unread record and brings up one message
        // box.
        EXPECT_EQ(doc.GetUnreadRecordCount(), 1);
    });
}

TEST(LargeDrawingTest, ManySymbolsOfAHugePartOpen)
{
    const int elements = FullSize() ? KPartDescription::kMaxElements : 10000;
    const int symbols = FullSize() ? 12'000 : 1'200;
    KPartDescription part("Huge\\part.npd", "", "X", "", "");
    for (int i = 0; i < elements; ++i)
        part.AddGE(KGEAncestor::kLine, ObjProps(), {{{-(i % 400), i % 300}, {i % 500, -(i % 200)}, {}, {}}});
    CDrawDoc source;
    {
        // The part enters the repository through its text form, so that the source document writes
        // it out ahead of the records.
        KStringStringRead section("<repository>\n<npd>\n" + part.WriteToString(false) + "</npd>\n</repository>\n");
        ASSERT_TRUE(source.GetRepository().Read(section, true));
    }
    // Symbols name the part by this GUID. Were its elements copied into each symbol, the small run
    // alone would hold 10,000 x 1,200 = 12 million of them.
    const QByteArray guid = part.GetLastGuid().toUtf8();
    QByteArray records;
    for (int i = 0; i < symbols; ++i) {
        // The symbols stand in rows of 200, spaced 1000 apart; number 201 lands on (1000, 1000).
        const QByteArray x = QByteArray::number(i * 1000 % 200000);
        const QByteArray y = QByteArray::number(i / 200 * 1000);
        records += "<elem>\n" + guid + "\n" + x + "\n" + y + "\n0\n0\n0\n0\nX" + QByteArray::number(i) + "\n" + x +
                   "\n" + y + "\n1\n\n" + x + "\n" + y + "\n0\n";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteDrawing(dir, DrawingWith(source, records));
    const Size size = part.GetSize();
    OpenWithinBounds(path, 0, [symbols, size](CDrawDoc& doc) {
        // A symbol record yields three objects in the list, so 1,200 symbols make 3,600.
        ASSERT_EQ(doc.GetObjects().size(), size_t(3 * symbols));
        // The first symbol stands on the origin, so its box spans the part's size in both
        // directions from zero.
        EXPECT_EQ(doc.GetObjects().front()->GetPosition(), Rect(-size.cx, -size.cy, size.cx, size.cy));
    });
}

} // namespace
