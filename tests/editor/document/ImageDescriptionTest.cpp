/*
 * Checks that an image description keeps a picture file's bytes unchanged, held as Base64 text
 * next to a name and a format code. The tests write small files into a temporary directory, load
 * them, and pass them through the text record and back with the helpers below. Contents are
 * compared by bytes or text, sharing by the address of the data. Failing input is tried on a
 * description that already holds a picture, so a half-done change would show.
 */
#include "editor/document/KImageDescription.h"

#include "common/StringStorage.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString NextLine(IStringDocRead& in)
{
    QString line;
    return in.ReadLine(line) ? line : QStringLiteral("(end of text)");
}

QString Record(const KImageDescription& description)
{
    KStringStringWrite out;
    EXPECT_TRUE(description.WriteToString(out));
    return out.GetString();
}

// Reads a record as the repository does: it takes the tag line, then the description reads the rest.
bool ReadRecord(const QString& text, KImageDescription& description, QString* nextLine = nullptr)
{
    KStringStringRead in(text);
    QString tag;
    // A wrong tag returns before the description is touched, and nextLine stays unset.
    if (!in.ReadLine(tag) || tag != KImageDescription::kTag)
        return false;
    const bool read = description.FromTokens(in);
    if (nextLine)
        *nextLine = NextLine(in);
    return read;
}

class ImageDescriptionTest : public ::testing::Test {
protected:
    // The local QFile closes when it goes out of scope, so the bytes are on disk before the caller
    // loads the returned path.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static QByteArray Png(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "PNG"));
        return bytes;
    }

    QTemporaryDir m_dir;
};

TEST_F(ImageDescriptionTest, LoadKeepsTheFileBytesAsTheyAre)
{
    const QByteArray png = Png(3, 2);
    const QString path = WriteFile("picture.png", png);
    KImageDescription description;
    ASSERT_TRUE(description.LoadFromFile(path));
    EXPECT_EQ(description.GetBytes(), png);
    EXPECT_EQ(description.GetByteCount(), png.size());
    EXPECT_EQ(description.GetType(), KImageDescription::kFormatPng);
    EXPECT_EQ(description.GetBase64(), QString::fromLatin1(png.toBase64()));
    // Loading gives no name; one has to be set before the record can be read back.
    EXPECT_TRUE(description.GetName().isEmpty());
}

TEST_F(ImageDescriptionTest, FilesThatCannotBeLoadedLeaveTheDescriptionAlone)
{
    KImageDescription description;
    ASSERT_TRUE(description.LoadFromFile(WriteFile("a.png", Png(1, 1))));
    const QString before = description.GetBase64();

    QFile large(m_dir.filePath("large.bmp"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(KImageDescription::kMaxBytes + 1)); // sparse: nothing is written
    large.close();
    // No such file, a directory, and a file one byte over kMaxBytes. The capture lives for one
    // turn of the loop, so the single log entry is counted afresh for each path.
    for (const QString& path : {m_dir.filePath("missing.png"), m_dir.path(), large.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        testsupport::ScopedLogCapture log;
        EXPECT_FALSE(description.LoadFromFile(path));
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(description.GetBase64(), before);
        EXPECT_EQ(description.GetType(), KImageDescription::kFormatPng);
    }
}

TEST(ImageDescriptionTypeTest, TypeFromExtension)
{
    // Letter case does not matter, and in a.b.png the last extension counts. A dot in a directory
    // name gives no type, and jpeg is not known although JPG is. Falling back to kFormatDetect is
    // logged once.
    const struct {
        const char* path;
        int type;
    } rows[] = {
        {"/pics/a.bmp", KImageDescription::kFormatBmp}, {"a.GIF", KImageDescription::kFormatGif},
        {"a.JPG", KImageDescription::kFormatJpeg},      {"a.b.png", KImageDescription::kFormatPng},
        {"logo.wmf", KImageDescription::kFormatWmf},    {"a.jpeg", KImageDescription::kFormatDetect},
        {"a.ico", KImageDescription::kFormatDetect},    {"png", KImageDescription::kFormatPng}, // no "." at all
        {"dir.png/file", KImageDescription::kFormatDetect},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        testsupport::ScopedLogCapture log;
        EXPECT_EQ(KImageDescription::TypeFromExtension(row.path), row.type);
        EXPECT_EQ(log.Entries().size(), row.type == KImageDescription::kFormatDetect ? 1u : 0u);
    }
}

// Only the same bytes make the same picture: sizes and the whole contents are compared.
TEST_F(ImageDescriptionTest, SameOnlyWithTheSameBytes)
{
    // 1500 bytes are 2000 Base64 characters.
    const QByteArray common(1500, 'x');
    const auto load = [&](const QString& name, const QByteArray& bytes) {
        auto description = std::make_unique<KImageDescription>();
        EXPECT_TRUE(description->LoadFromFile(WriteFile(name, bytes)));
        return description;
    };
    // a and b are both 1506 bytes, or 2008 characters, and differ in the last byte, so comparing
    // the sizes or the start alone would call them the same. The copy has another extension and
    // still counts as the same picture.
    const auto a = load("a.png", common + "tail A");
    const auto b = load("b.png", common + "tail B");
    const auto copyOfA = load("c.jpg", common + "tail A");
    const auto longer = load("d.png", common + "tail AA");
    ASSERT_EQ(a->GetBase64().left(2000), b->GetBase64().left(2000));

    EXPECT_FALSE(a->IsSame(*b));
    EXPECT_FALSE(a->IsSame(*longer));
    EXPECT_TRUE(a->IsSame(*copyOfA));
    EXPECT_TRUE(copyOfA->IsSame(*a));

    // A description read from a drawing has no byte count: it is the same only as another read so.
    KImageDescription readA;
    KImageDescription readAAgain;
    // A loaded description has no name, so the second line of its record is blank, which
    // FromTokens refuses. A name is put there first.
    ASSERT_TRUE(ReadRecord(Record(*a).replace("<KImageDesc>\n\n", "<KImageDesc>\nname\n"), readA));
    ASSERT_TRUE(ReadRecord(Record(readA), readAAgain));
    // The text is the same, but the byte count is 0 against 1506.
    EXPECT_FALSE(readA.IsSame(*a));
    EXPECT_TRUE(readA.IsSame(readAAgain));
}

TEST_F(ImageDescriptionTest, RecordRoundTripsAndLeavesTheNextLineUnread)
{
    KImageDescription written;
    ASSERT_TRUE(written.LoadFromFile(WriteFile("p.png", Png(4, 4))));
    written.SetName("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    const QString record = Record(written);
    EXPECT_TRUE(record.startsWith("<KImageDesc>\n{6F9619FF-8B86-D011-B42D-00C04FC964FF}\n4\n"));
    EXPECT_TRUE(record.endsWith("\n</KImageDesc>\n"));

    KImageDescription read;
    QString next;
    // The added line belongs to whatever follows the record; it comes next only if reading stops
    // right after the end tag.
    ASSERT_TRUE(ReadRecord(record + "</repository>\n", read, &next));
    EXPECT_EQ(next, "</repository>");
    EXPECT_EQ(read.GetName(), written.GetName());
    EXPECT_EQ(read.GetType(), written.GetType());
    EXPECT_EQ(read.GetBase64(), written.GetBase64());
    EXPECT_EQ(read.GetBytes(), written.GetBytes());
    // The record holds no byte count, so a description read from one reports 0 although GetBytes
    // gives the full contents.
    EXPECT_EQ(read.GetByteCount(), 0);
    EXPECT_EQ(Record(read), record);
}

// Undo snapshots keep what each write gave: the picture's text is shared, not copied once a snapshot.
TEST_F(ImageDescriptionTest, ASnapshotSharesTheBase64Text)
{
    KImageDescription description;
    ASSERT_TRUE(description.LoadFromFile(WriteFile("p.png", Png(8, 8))));
    KCommonStorageWriteStringList snapshot;
    ASSERT_TRUE(description.WriteToString(snapshot));
    const QStringList& pieces = snapshot.GetStringList();
    // Equal addresses mean one shared buffer, as QString shares its data until one side changes.
    // Comparing the text instead would pass for a copy too.
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const QString& piece) {
        return piece.constData() == description.GetBase64().constData();
    }));
    EXPECT_EQ(pieces.join(QString()), Record(description));
}

// Undo reads every description anew: one of the same format code and text takes the picture decoded
// already; other bytes never do.
TEST_F(ImageDescriptionTest, APictureIsDecodedOnceForTheSameText)
{
    KImageDescription loaded;
    ASSERT_TRUE(loaded.LoadFromFile(WriteFile("p.png", Png(5, 3))));
    loaded.SetName("{p}");
    // The picture is decoded before the record is read, so that there is one to take over.
    ASSERT_TRUE(loaded.HasPicture());
    KImageDescription read;
    ASSERT_TRUE(ReadRecord(Record(loaded), read));
    EXPECT_EQ(read.GetImage().constBits(), loaded.GetImage().constBits());

    KImageDescription other;
    // A PNG ends at its closing chunk, so the added bytes change the Base64 text but not the
    // pixels. Sharing goes by the text, so this description gets a buffer of its own.
    ASSERT_TRUE(other.LoadFromFile(WriteFile("q.png", Png(5, 3) + "tail")));
    ASSERT_TRUE(other.HasPicture());
    EXPECT_NE(other.GetImage().constBits(), loaded.GetImage().constBits());
    EXPECT_EQ(other.GetImage(), loaded.GetImage()) << "the same pixels";

    // With the recent pictures forgotten, the same record is decoded again: equal pixels, another
    // buffer.
    KImageDescription::ForgetRecentPictures();
    KImageDescription again;
    ASSERT_TRUE(ReadRecord(Record(loaded), again));
    EXPECT_NE(again.GetImage().constBits(), loaded.GetImage().constBits());
    EXPECT_EQ(again.GetImage(), loaded.GetImage());
}

TEST_F(ImageDescriptionTest, DamagedRecordsFailAndChangeNothing)
{
    KImageDescription source;
    ASSERT_TRUE(source.LoadFromFile(WriteFile("p.png", Png(2, 2))));
    source.SetName("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    const QString record = Record(source);
    const QString base64 = source.GetBase64();

    QStringList damaged;
    // Every cut of the record, down to the tag line alone.
    for (qsizetype length = QString(KImageDescription::kTag).size() + 1; length < record.size() - 1; ++length)
        damaged.append(record.left(length));
    // The end tag must match in letter case, unlike the end line of a picture object.
    damaged.append(QString(record).replace("</KImageDesc>", "</kimagedesc>"));
    // A Base64 text that does not decode is kept (ImageTest); one with a carriage return would not be
    // written back the same.
    damaged.append(QString(record).replace(base64, base64 + "\r\r"));
    // A line break inside the text puts its second half where the end tag is expected.
    damaged.append(QString(record).replace(base64, base64.left(8) + "\n" + base64.mid(8)));
    damaged.append(QString(record).replace(source.GetName(), QString()));
    // A name ending in a stray carriage return (one more than the line end's) would be another name once
    // written and read back.
    damaged.append(QString(record).replace(source.GetName(), source.GetName() + "\r\r"));

    KImageDescription kept;
    ASSERT_TRUE(kept.LoadFromFile(WriteFile("k.gif", QByteArray("GIF89a"))));
    kept.SetName("kept");
    for (const QString& text : damaged) {
        SCOPED_TRACE(text.toStdString());
        testsupport::ScopedLogCapture log;
        EXPECT_FALSE(ReadRecord(text, kept));
        EXPECT_EQ(kept.GetName(), "kept");
        EXPECT_EQ(kept.GetBytes(), QByteArray("GIF89a"));
        EXPECT_EQ(kept.GetType(), KImageDescription::kFormatGif);
    }
    KImageDescription whole;
    EXPECT_TRUE(ReadRecord(record.left(record.size() - 1), whole));
}

TEST(ImageDescriptionRecordTest, OutOfRangeTypeReadsAsDetect)
{
    KImageDescription read;
    // R0lGODlh is the Base64 text of the six bytes GIF89a. The unknown code 77 does not fail the
    // read: the text is kept and the code becomes kFormatDetect.
    ASSERT_TRUE(ReadRecord("<KImageDesc>\nn\n77\nR0lGODlh\n</KImageDesc>\n", read));
    EXPECT_EQ(read.GetType(), KImageDescription::kFormatDetect);
    EXPECT_EQ(read.GetBytes(), QByteArray("GIF89a"));
}

// Stored format: the fixture is a record as drawings keep it.
TEST(ImageDescriptionRecordTest, StoredFormatFixtureReads)
{
    // Opened without the Text flag, so line ends arrive unconverted and the final comparison
    // covers them too.
    QFile file(testsupport::FixturePath("images/red-dot.record"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString record = QString::fromUtf8(file.readAll());
    KImageDescription read;
    ASSERT_TRUE(ReadRecord(record, read));
    EXPECT_EQ(read.GetName(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    EXPECT_EQ(read.GetType(), KImageDescription::kFormatPng);
    const QImage image = QImage::fromData(read.GetBytes(), "PNG");
    ASSERT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Record(read), record);
}

} // namespace
