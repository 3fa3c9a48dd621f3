/*
 * Checks picture objects through their life in a drawing: inserting, dragging, painting, undo,
 * copying, and saving and reading back. A picture holds its box and the name of a description; the
 * description with the file's bytes sits in the document's repository and is shared by the
 * pictures that show it. Most tests therefore look at both the object list and the repository
 * after each step. Pictures that cannot be decoded are refused on insertion but kept when they
 * come from a stored drawing. The strict Base64 decoder is tested here as well.
 */
#include "editor/document/KImage.h"

#include "common/StringStorage.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/PainterDc.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

QString ImageFixture(const QString& name)
{
    return testsupport::FixturePath(QStringLiteral("images/") + name);
}

QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// A whole PNG whose header says it has no pixels.
QByteArray PngOfNoPixels()
{
    return testsupport::PngClaimingSize(Png(2, 2), 0, 0);
}

QString Store(CDrawDoc& doc)
{
    KStringStringWrite writer;
    EXPECT_TRUE(doc.StoreToStorage(writer));
    return writer.GetString();
}

QString Record(KImage& picture)
{
    KStringStringWrite writer;
    EXPECT_TRUE(picture.WriteToString(writer));
    return writer.GetString();
}

// The pictures come in the order of the document's object list. The pointers are the document's
// own, so the list has to be taken again after a removal or an Undo.
std::vector<KImage*> Pictures(CDrawDoc& doc)
{
    std::vector<KImage*> pictures;
    for (CDrawObj* object : doc.GetObjects()) {
        if (auto* picture = dynamic_cast<KImage*>(object))
            pictures.push_back(picture);
    }
    return pictures;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_doc.OnNewDocument());
    }

    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }

    QTemporaryDir m_dir;
    CDrawDoc m_doc;
};

TEST_F(ImageTest, ANewPictureIsHalfItsSizeAt72PixelsAnInchAndAtMost100Millimetres)
{
    // From the insertion point the box reaches pixels * 127 / 72 to each side: 144 gives 254, 72
    // gives 127, and 1 gives 1.76, rounded to 2. The longer side stops at 500, and the other
    // shrinks with it: 1000 x 500 pixels would reach 1764 and 882, and gets 500 and 250. The ratio
    // is 1000 * width / height, so 144 x 72 gives 2000 and 500 x 1000 gives 500.
    const struct {
        int width;
        int height;
        Rect box;
        int ratio;
    } rows[] = {
        {144, 72, Rect(1000 - 254, 1000 - 127, 1000 + 254, 1000 + 127), 2000},
        {1000, 500, Rect(500, 750, 1500, 1250), 2000},
        {500, 1000, Rect(750, 500, 1250, 1500), 500},
        {1, 1, Rect(998, 998, 1002, 1002), 1000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        // The widths differ, so no row overwrites the file of another.
        KImage* picture = m_doc.InsertPicture(Point(1000, 1000), File(QStringLiteral("p%1.png").arg(row.width),
                                                                      Png(row.width, row.height)),
                                              CDrawDoc::kUpperLayer);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetPosition(), row.box);
        EXPECT_EQ(picture->GetAspectRatio(), row.ratio);
        EXPECT_EQ(picture->m_kind, kKindPicture);
        EXPECT_TRUE(picture->GetKeepAspect());
        EXPECT_EQ(picture->GetDescriptionName(), picture->GetDescription()->GetName());
    }
}

// A picture of 3 x 2 pixels (ratio 1500) on the box (0, 0, 300, 200), dragged by each handle.
TEST_F(ImageTest, HandlesKeepTheAspectOnlyWhenThereIsOneToKeep)
{
    const QString path = File("three-by-two.png", Png(3, 2));
    KImageDescription* description = m_doc.GetRepository().AddImageDescription(path);
    ASSERT_NE(description, nullptr);
    KImageDescription undecodable;
    // Loading succeeds because the contents need not be a picture; that shows later as the ratio
    // -1.
    ASSERT_TRUE(undecodable.LoadFromFile(File("text.png", "no picture")));

    const Rect start(0, 0, 300, 200);
    // Handles run clockwise from 1 at the top left to 8 at the left middle. A corner works out
    // both boxes of ratio 1500 and takes the larger. Dragging 5 to (400, 250) offers 400 x 267 by
    // the width or 375 x 250 by the height, and the width wins; at (330, 300) it is 330 x 220
    // against 450 x 300, and the height wins. A middle handle sets one side and grows the other
    // about its centre: 4 at x = 360 gives height 240, from -20 to 220.
    const struct {
        int handle;
        Point to;
        // A drag beyond the opposite side or corner is dropped, and the box stays at start.
        Rect kept;    // keeping the aspect
        // Here such a drag turns the box inside out, with left beyond right or top beyond bottom.
        Rect free;    // as any box
    } rows[] = {
        {5, {400, 250}, {0, 0, 400, 267}, {0, 0, 400, 250}},          // wide drag: the width leads
        {5, {330, 300}, {0, 0, 450, 300}, {0, 0, 330, 300}},          // tall drag: the height leads
        {1, {-60, -10}, {-60, -40, 300, 200}, {-60, -10, 300, 200}},
        {1, {400, 0}, start, {400, 0, 300, 200}},                     // beyond the opposite corner
        {3, {330, -100}, {0, -100, 450, 200}, {0, -100, 330, 200}},
        {7, {-30, 230}, {-45, 0, 300, 230}, {-30, 0, 300, 230}},
        {4, {360, 100}, {0, -20, 360, 220}, {0, 0, 360, 200}},        // equally above and below
        {8, {60, 100}, {60, 20, 300, 180}, {60, 0, 300, 200}},
        {6, {150, 260}, {-45, 0, 345, 260}, {0, 0, 300, 260}},        // equally left and right
        {2, {150, 250}, start, {0, 250, 300, 200}},
        {4, {-10, 100}, start, {0, 0, -10, 200}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.handle);
        // A new object for each case, since MoveHandleTo changes the box the next drag would start
        // from.
        KImage keeping(start, description);
        keeping.MoveHandleTo(row.handle, row.to);
        EXPECT_EQ(keeping.GetPosition(), row.kept);

        KImage free(start, description);
        free.SetKeepAspect(false);
        free.MoveHandleTo(row.handle, row.to);
        EXPECT_EQ(free.GetPosition(), row.free);

        // Without a description, or with a picture that does not decode (ratio -1), nothing is kept.
        testsupport::ScopedLogCapture log;
        KImage withoutDescription(start, nullptr);
        withoutDescription.MoveHandleTo(row.handle, row.to);
        EXPECT_EQ(withoutDescription.GetPosition(), row.free);
        KImage notDecoded(start, &undecodable);
        EXPECT_EQ(notDecoded.GetAspectRatio(), -1);
        notDecoded.MoveHandleTo(row.handle, row.to);
        EXPECT_EQ(notDecoded.GetPosition(), row.free);
    }
}

TEST_F(ImageTest, DrawsThePictureStretchedIntoItsBox)
{
    KImageDescription* description =
        m_doc.GetRepository().AddImageDescription(ImageFixture(QStringLiteral("two-colours.png")));
    ASSERT_NE(description, nullptr);
    const struct {
        Rect box;
        QRgb atLeft; // (15, 30)
        QRgb atRight; // (65, 30)
    } rows[] = {
        {Rect(10, 10, 70, 50), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        // An inverted box mirrors the picture.
        {Rect(70, 10, 10, 50), qRgb(0, 0, 255), qRgb(255, 0, 0)},
    };
    for (const auto& row : rows) {
        auto dc = PainterDc::CreateMemory(Size(100, 60));
        ASSERT_NE(dc, nullptr);
        KImage picture(row.box, description);
        picture.Draw(dc.get());
        const QImage& pixels = *dc->Pixels();
        EXPECT_EQ(pixels.pixel(15, 30), row.atLeft);
        EXPECT_EQ(pixels.pixel(65, 30), row.atRight);
        // The right and bottom edges are exclusive: (69, 49) is the last pixel painted in a box
        // ending at (70, 50), while column 70 and row 50 stay white. The mirrored box has to cover
        // the same pixels, with the colours swapped.
        EXPECT_EQ(pixels.pixel(69, 49), row.atRight);
        EXPECT_EQ(pixels.pixel(5, 5), qRgb(255, 255, 255));
        EXPECT_EQ(pixels.pixel(70, 30), qRgb(255, 255, 255));
        EXPECT_EQ(pixels.pixel(40, 50), qRgb(255, 255, 255));
    }
}

TEST_F(ImageTest, RecordRoundTripsAndFindsItsDescription)
{
    KImage* picture = m_doc.InsertPicture(Point(100, 100), ImageFixture(QStringLiteral("two-colours.gif")),
                                          CDrawDoc::kUpperLayer);
    ASSERT_NE(picture, nullptr);
    picture->SetKeepAspect(false);
    const QString record = Record(*picture);
    // After the tag come the description's name, 0 for an aspect that is not kept, and the box as
    // left, top, right, bottom. The box lies around the insertion point (100, 100), 11 to each
    // side and 7 up and down.
    EXPECT_EQ(record, QStringLiteral("<image>\n%1\n0\n%2\n</image>\n")
                          .arg(picture->GetDescriptionName(), QStringLiteral("89,93,111,107")));

    // FromTokens expects the tag line to be taken already, so the tag and its line feed are cut
    // off. The added line stands for the next record and must be left unread.
    KStringStringRead in(record.mid(QString(KImage::kTag).size() + 1) + "<rect>\n");
    std::unique_ptr<KImage> read(KImage::FromTokens(in, &m_doc));
    ASSERT_NE(read, nullptr);
    // The name is looked up in the document's repository, so both objects point to one description
    // rather than to equal copies.
    EXPECT_EQ(read->GetDescription(), picture->GetDescription());
    EXPECT_FALSE(read->GetKeepAspect());
    EXPECT_EQ(read->GetPosition(), picture->GetPosition());
    EXPECT_EQ(Record(*read), record);
    QString next;
    ASSERT_TRUE(in.ReadLine(next));
    EXPECT_EQ(next, "<rect>");

    // The end line in other letters is taken; another is logged with itself as the message. A missing
    // description keeps its name, so the record is written back as it was read.
    testsupport::ScopedLogCapture log;
    KStringStringRead other("{missing}\n1\n1,2,3,4\n</IMAGE>\n");
    std::unique_ptr<KImage> missing(KImage::FromTokens(other, &m_doc));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetDescription(), nullptr);
    EXPECT_EQ(Record(*missing), "<image>\n{missing}\n1\n1,2,3,4\n</image>\n");
    // Counted before the second read, which looks up the same missing name.
    EXPECT_EQ(log.Count("{missing}"), 1);
    KStringStringRead wrongEnd("{missing}\n1\n1,2,3,4\n</img>\n");
    std::unique_ptr<KImage> logged(KImage::FromTokens(wrongEnd, &m_doc));
    EXPECT_NE(logged, nullptr);
    EXPECT_EQ(log.Count("</img>"), 1);
}

TEST_F(ImageTest, InsertingRecordsAChangeAndEmbedsTheFileOnce)
{
    const QString path = ImageFixture(QStringLiteral("two-colours.jpg"));
    KImage* first = m_doc.InsertPicture(Point(500, 500), path, CDrawDoc::kUpperLayer);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(m_doc.IsModified());
    KImage* second = m_doc.InsertPicture(Point(900, 500), path, CDrawDoc::kLowerLayer);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDescription(), first->GetDescription());
    EXPECT_EQ(m_doc.GetRepository().GetImageDescriptions().size(), 1u);
    // The second picture was inserted later but into the lower layer, so it comes first in the
    // list.
    EXPECT_EQ(m_doc.GetObjects().front(), second);

    // The description goes with the last picture that shows it.
    const QString name = first->GetDescriptionName();
    ASSERT_TRUE(m_doc.Remove(first));
    EXPECT_TRUE(m_doc.GetRepository().ContainsKey(name));
    ASSERT_TRUE(m_doc.Remove(second));
    EXPECT_FALSE(m_doc.GetRepository().ContainsKey(name));

    // Undo brings back both pictures with their description.
    m_doc.SetChanged(QStringLiteral("removed"));
    // SetChanged records both removals as one step, so a single Undo goes back to the state after
    // the second insertion. The pictures are then fetched anew, as the old pointers were given up
    // with Remove.
    m_doc.Undo();
    ASSERT_EQ(Pictures(m_doc).size(), 2u);
    EXPECT_NE(Pictures(m_doc)[0]->GetDescription(), nullptr);
    EXPECT_EQ(Pictures(m_doc)[0]->GetDescription(), Pictures(m_doc)[1]->GetDescription());
}

// A file that cannot be read, is no picture or has no pixels adds nothing and records nothing.
TEST_F(ImageTest, FilesWithoutAPictureAreNotInserted)
{
    const QByteArray png = Png(4, 4);
    // The cut PNG loses its closing chunk of 12 bytes and 8 bytes before that, so its header is
    // intact but its data is not. The last file is well formed and fails on its size alone.
    const QString rows[] = {
        m_dir.filePath("missing.png"),
        m_dir.path(),
        File("text.png", "not a picture"),
        File("cut.png", png.left(png.size() - 20)),
        File("empty.png", PngOfNoPixels()),
    };
    for (const QString& path : rows) {
        SCOPED_TRACE(path.toStdString());
        testsupport::ScopedLogCapture log;
        EXPECT_EQ(m_doc.InsertPicture(Point(0, 0), path, CDrawDoc::kUpperLayer), nullptr);
        // The rows share one document, so a trace left by one of them would show in the checks of
        // the next as well. The repository matters as much as the object list: a description
        // embedded before the refusal would be saved with the drawing.
        EXPECT_TRUE(m_doc.GetObjects().empty());
        EXPECT_TRUE(m_doc.GetRepository().GetImageDescriptions().empty());
        EXPECT_FALSE(m_doc.IsModified());
        EXPECT_FALSE(m_doc.CanUndo());
        EXPECT_FALSE(log.Entries().empty());
    }
}

// A drawing keeps a picture it cannot decode as it was read: its Base64 text, damaged or not, is written
// back unchanged.
TEST_F(ImageTest, APictureThatDoesNotDecodeIsSavedWithItsText)
{
    KImage* picture =
        m_doc.InsertPicture(Point(300, 300), ImageFixture(QStringLiteral("two-colours.png")), CDrawDoc::kUpperLayer);
    ASSERT_NE(picture, nullptr);
    const QString base64 = picture->GetDescription()->GetBase64();
    const QString text = Store(m_doc);
    // Makes sure the replacement below has something to replace; otherwise the undamaged drawing
    // would be tested.
    ASSERT_TRUE(text.contains(base64));
    const QString notAPicture = QString::fromLatin1(QByteArray("no picture").toBase64());
    // The first three break the rules of strict decoding. The last decodes well, but to bytes that
    // are no picture, so both ways of ending up without one are covered.
    const QString rows[] = {
        QString(base64).insert(8, '!'),                // a stray character
        base64.left(base64.size() - 1),                // not whole groups of four
        QString(base64).replace(4, 1, '='),            // fill in the middle
        notAPicture,                                   // Base64 of bytes that are no picture
    };
    for (const QString& damaged : rows) {
        SCOPED_TRACE(damaged.left(20).toStdString());
        const QString damagedText = QString(text).replace(base64, damaged);
        const QString path = File("damaged.sxe", damagedText.toUtf8());
        CDrawDoc doc;
        testsupport::ScopedLogCapture log;
        // One bad picture must not keep the rest of the drawing from opening.
        ASSERT_TRUE(doc.OnOpenDocument(path));
        ASSERT_EQ(Pictures(doc).size(), 1u);
        const KImageDescription* description = Pictures(doc)[0]->GetDescription();
        ASSERT_NE(description, nullptr);
        // The text is kept as read rather than made again from decoded bytes, which for the first
        // three rows could not give it back.
        EXPECT_EQ(description->GetBase64(), damaged);
        EXPECT_FALSE(description->HasPicture());
        EXPECT_EQ(Store(doc), damagedText);
        EXPECT_FALSE(log.Entries().empty());

        // Painting it paints nothing, and says so once, when it was decoded.
        auto dc = PainterDc::CreateMemory(Size(100, 100));
        doc.DrawObjects(dc.get(), nullptr, Rect());
        EXPECT_EQ(dc->Pixels()->pixel(50, 50), qRgb(255, 255, 255));
    }
}

// The clipboard carries a description once per picture that shows it; pasting keeps it once.
TEST_F(ImageTest, CopiedPicturesBringTheirDescriptionOnce)
{
    const QString path = ImageFixture(QStringLiteral("two-colours.bmp"));
    ASSERT_NE(m_doc.InsertPicture(Point(100, 100), path, CDrawDoc::kUpperLayer), nullptr);
    ASSERT_NE(m_doc.InsertPicture(Point(400, 100), path, CDrawDoc::kUpperLayer), nullptr);
    CSoucastky selection;
    selection.SetDocument(&m_doc);
    for (CDrawObj* object : m_doc.GetObjects())
        selection.push_back(object);
    const QString payload = selection.WriteToString();
    EXPECT_EQ(payload.count(KImageDescription::kTag), 2);

    CDrawDoc target;
    CSoucastky pasted;
    // The target is set before reading, because the descriptions in the payload go into its
    // repository. The second copy has the same contents as the first, so both pictures end up with
    // one description.
    pasted.SetDocument(&target);
    ASSERT_TRUE(pasted.ReadFromString(payload));
    ASSERT_EQ(pasted.size(), 2u);
    ASSERT_EQ(target.GetRepository().GetImageDescriptions().size(), 1u);
    for (CDrawObj* object : pasted) {
        auto* picture = dynamic_cast<KImage*>(object);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetDescription(), target.GetRepository().GetImageDescriptions()[0].get());
        target.Add(object, CDrawDoc::kUpperLayer);
    }
    selection.clear();
}

TEST(Base64Test, OnlyStrictBase64Decodes)
{
    // Length, alphabet and fill are checked apart. Zm9vYmF has 7 characters, not a multiple of
    // four; the row with a line feed has 8 and fails on the character. In +/+/ the two last
    // symbols of the alphabet, 62 and 63, give the bits 111110 111111 111110 111111, which are the
    // bytes FB FF BF.
    const struct {
        const char* text;
        bool decodes;
        QByteArray bytes;
    } rows[] = {
        {"", true, ""},
        {"Zm9vYmFy", true, "foobar"},
        {"Zm9vYg==", true, "foob"},
        {"Zm9vYmE=", true, "fooba"},
        {"+/+/", true, "\xFB\xFF\xBF"},
        {"Zm9vYmF", false, ""},      // a group cut short
        {"Zm9vYmFy=", false, ""},
        {"Zm9v Ymfy", false, ""},    // a space
        {"Zm9vYmF\n", false, ""},
        {"Zm=vYmFy", false, ""},     // "=" inside
        {"Zm9vY===", false, ""},     // three fill characters
        {"====", false, ""},
        {"Zm9v-_8=", false, ""},     // the URL alphabet
        {"Zm9vYmF\xC3\xA9", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Filled beforehand to show that a failed decode leaves the output alone and a good one
        // replaces it instead of adding to it.
        QByteArray bytes("unchanged");
        // Read as UTF-8, the C3 A9 of the last row becomes one character, which makes the length
        // 8. The text is thus refused for a character outside the alphabet, not for its length.
        EXPECT_EQ(DecodeBase64Strictly(QString::fromUtf8(row.text), bytes), row.decodes);
        EXPECT_EQ(bytes, row.decodes ? row.bytes : QByteArray("unchanged"));
    }
}

// Stored format: the fixture drawing holds a picture of each format; opening and saving it gives the
// same bytes, and its painting goes to the artifacts for a person to look at.
TEST(PictureDrawingTest, TheFixtureDrawingReadsBackByteForByteAndPaints)
{
    const QString fixture = testsupport::FixturePath(QStringLiteral("drawings/pictures.sxe"));
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(fixture));
    // No record was passed over, so the saved file is made from objects that were really read.
    EXPECT_EQ(doc.GetUnreadRecordCount(), 0);
    const std::vector<KImage*> pictures = Pictures(doc);
    ASSERT_EQ(pictures.size(), 6u);
    for (const KImage* picture : pictures) {
        SCOPED_TRACE(picture->GetDescriptionName().toStdString());
        ASSERT_NE(picture->GetDescription(), nullptr);
        EXPECT_TRUE(picture->GetDescription()->HasPicture());
    }
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.sxe");
    // The pictures have been decoded by now, so the comparison also shows that decoding does not
    // change what is written.
    ASSERT_TRUE(doc.OnSaveDocument(saved));
    EXPECT_EQ(ReadBytes(saved), ReadBytes(fixture));

    const Rect used = doc.GetObjectsBounds();
    auto dc = PainterDc::CreateMemory(Size(used.Width() / 2, used.Height() / 2));
    ASSERT_NE(dc, nullptr);
    // Two drawing units become one pixel, which fits the half-size bitmap, and the top left of the
    // used area lands on pixel (0, 0): a point 100 units to its right is painted at x = 50. The
    // mode comes first, since in GDI the extents can be set freely only in a mode such as this
    // one.
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowOrigin(used.TopLeft());
    dc->SetWindowExtent(Size(2, 2));
    dc->SetViewportExtent(Size(1, 1));
    doc.DrawObjects(dc.get(), nullptr, used);
    // Saved before the pixels are checked, so there is an image to look at when a check below
    // fails.
    ASSERT_TRUE(dc->Pixels()->save(QDir(testsupport::ArtifactDir()).filePath("pictures.png")));
    // Every picture's centre shows something other than the paper.
    for (const KImage* picture : pictures) {
        // ToDevice applies the mapping set above, so the pixel looked at is where the centre was
        // painted.
        const Point centre = dc->ToDevice(picture->GetPosition().Center());
        EXPECT_NE(dc->Pixels()->pixel(centre.x, centre.y), qRgb(255, 255, 255));
    }
}

} // namespace
