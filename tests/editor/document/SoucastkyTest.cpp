/*
 * Tests the document's object list: reading and writing records, adding and removing objects, and
 * the clipboard text that puts a repository section before the records. Most tests go round in a
 * circle: objects are written to text, the text is read into a fresh document or list, and the
 * result is written again and compared. Descriptions must be in the repository before the records
 * that refer to them are read, so AddPart comes before ReadObjects, and a pasted payload has its
 * section first. Damaged and unknown input is checked through the number of unread records and the
 * captured log.
 */
#include "editor/document/Soucastky.h"

#include "common/KGEAncestor.h"
#include "common/KPartDescription.h"
#include "common/ObjProps.h"
#include "common/StringStorage.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/KFreeText.h"
#include "editor/document/KHradlo.h"
#include "editor/document/KIObvod.h"
#include "editor/document/KImage.h"
#include "editor/document/KJunction.h"
#include "editor/document/KTrafo.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/ObjectRecords.h"
#include "editor/document/Repository.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// A part with one rectangle in the document's repository; returns its GUID.
QString AddPart(CDrawDoc& doc)
{
    KPartDescription part("Passive\\r.npd", "", "R", "10k", "");
    part.AddGE(KGEAncestor::kRectangle, ObjProps(), {{{-20, -10}, {20, 10}, {}, {}}});
    // And the picture description of OneOfEveryTag's picture.
    KStringStringRead section("<repository>\n<npd>\n" + part.WriteToString(false) +
                              "</npd>\n<KImageDesc>\n{picture}\n4\nR0lGODlhAQABAAAAACwAAAAAAQABAAACAA==\n"
                              "</KImageDesc>\n</repository>\n");
    // The section holds both descriptions, so one call prepares the document for the symbol and
    // for the picture.
    EXPECT_TRUE(doc.GetRepository().Read(section, true));
    return part.GetLastGuid();
}

// One object of every record tag the list reads, in a row: the symbol is followed by its two labels.
std::vector<std::unique_ptr<CDrawObj>> OneOfEveryTag(const QString& partGuid)
{
    // The vector owns every object, labels included, while a symbol holds plain pointers to its
    // labels. Moving a unique_ptr does not move the object, so those pointers stay valid as long
    // as the vector lives.
    std::vector<std::unique_ptr<CDrawObj>> objects;
    int x = 0;
    auto symbol = std::make_unique<CElem>(Rect(x, 40, x, 40), partGuid);
    auto type = std::make_unique<CText>(Rect(x + 30, 20, x + 30, 20), "R1", kTextKindTypeLabel, 0, nullptr, 0);
    auto value = std::make_unique<CText>(Rect(x + 30, 60, x + 30, 60), "", kTextKindValueLabel, 0, nullptr, 0);
    // The labels must be linked before they are moved into the vector, as type and value are null
    // afterwards.
    symbol->SetTypeLabel(type.get());
    symbol->SetValueLabel(value.get());
    objects.push_back(std::move(symbol));
    objects.push_back(std::move(type));
    objects.push_back(std::move(value));
    x += 200;
    // The two built-in symbols differ only in class: kind 0 gives a KHradlo and kind 1 a KTrafo,
    // each with labels of its own.
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<CElem> builtIn;
        if (kind == 0)
            builtIn = std::make_unique<KHradlo>(Rect(x, 40, x, 40));
        else
            builtIn = std::make_unique<KTrafo>(Rect(x, 40, x, 40));
        auto label = std::make_unique<CText>(Rect(x + 90, 20, x + 90, 20), "U1", kTextKindTypeLabel, 0, nullptr, 0);
        auto empty = std::make_unique<CText>(Rect(x + 90, 60, x + 90, 60), "", kTextKindValueLabel, 0, nullptr, 0);
        builtIn->SetTypeLabel(label.get());
        builtIn->SetValueLabel(empty.get());
        // Comes after the labels are set, so the bounds are worked out with the symbol complete.
        builtIn->RecalcBounds();
        objects.push_back(std::move(builtIn));
        objects.push_back(std::move(label));
        objects.push_back(std::move(empty));
        x += 200;
    }
    const EFont font;
    objects.push_back(std::make_unique<KFreeText>(Rect(x, 40, x, 40), "note\nbelow", kTextKindText, 0, &font));
    x += 200;
    for (int shape : {kShapeRectangle, kShapeEllipse, kShapeRoundRect, kShapeChord, kShapePie, kShapeArc,
                      kShapeLine}) {
        auto box = std::make_unique<CDrawRect>(Rect(x, 0, x + 100, 80), shape);
        // One box has a text of two lines, so its record covers the multi-line case; the other
        // shapes go without text.
        if (shape == kShapeRectangle)
            box->m_text = "inner\ntext";
        objects.push_back(std::move(box));
        x += 200;
    }
    auto ic = std::make_unique<KIObvod>();
    KIcDescription description;
    description.SetOuterLabels("A,B");
    description.SetDescription("two\nlines");
    description.SetVertical(2);
    ic->SetIcDescription(description);
    ic->SetPath("Logic\\ic.nicd");
    ic->MoveTo(Rect(x, 40, x, 40));
    auto icType = std::make_unique<CText>(Rect(x, 20, x, 20), "IC1", kTextKindTypeLabel, 0, nullptr, 0);
    auto icValue = std::make_unique<CText>(Rect(x, 60, x, 60), "ic", kTextKindValueLabel, 0, nullptr, 0);
    ic->SetTypeLabel(icType.get());
    ic->SetValueLabel(icValue.get());
    objects.push_back(std::move(ic));
    objects.push_back(std::move(icType));
    objects.push_back(std::move(icValue));
    x += 400;
    // One class serves three record tags, so the shape has to be set by hand on each object.
    for (int shape : {kShapePolygon, kShapePolyline, kShapeBezier}) {
        auto poly = std::make_unique<CDrawPoly>(Rect());
        poly->m_shape = shape;
        for (const Point p : {Point(x, 0), Point(x + 50, 90), Point(x + 100, 10), Point(x + 150, 60)})
            poly->AddPoint(p);
        objects.push_back(std::move(poly));
        x += 200;
    }
    auto picture = std::make_unique<KImage>(Rect(x, 0, x + 100, 80), nullptr);
    // The picture is built without a description and refers to it by name only; AddPart put a
    // description of that name into the repository.
    picture->SetDescriptionName("{picture}");
    objects.push_back(std::move(picture));
    x += 200;
    objects.push_back(std::make_unique<KJunction>(Point(x, 40)));
    x += 200;
    // The rectangle is just the starting point; the three points added below make a wire with one
    // corner.
    auto wire = std::make_unique<CSpoj>(Rect(x, 0, x, 0));
    for (const Point p : {Point(x, 0), Point(x, 100), Point(x + 150, 100)})
        wire->AddPoint(p);
    wire->m_dotAtLast = true;
    objects.push_back(std::move(wire));
    x += 200;
    return objects;
}

// Labels add no lines of their own, because the symbol's record contains them, yet their write
// still has to report success.
QString RecordsOf(const std::vector<std::unique_ptr<CDrawObj>>& objects)
{
    KStringStringWrite writer;
    for (const auto& object : objects)
        EXPECT_TRUE(object->WriteToString(writer));
    return writer.GetString();
}

// The shape numbers in list order are enough to compare two lists whose objects are different
// instances.
std::vector<int> ShapesOf(const CSoucastky& list)
{
    std::vector<int> shapes;
    for (const CDrawObj* object : list)
        shapes.push_back(object->m_shape);
    return shapes;
}

// A box that shows a part or a picture of the repository, as symbols and pictures will.
class UsingRect : public CDrawRect, public IRepositoryUser {
public:
    // Either name may be empty, which means that the box uses no description of that sort. It is
    // still written as an ordinary rectangle, so it reads back as a plain CDrawRect.
    UsingRect(const QString& partGuid, const QString& imageName)
        : CDrawRect(Rect(0, 0, 10, 10), kShapeRectangle), m_partGuid(partGuid), m_imageName(imageName)
    {
    }
    QString GetUsedPartGuid() const override { return m_partGuid; }
    QString GetUsedImageName() const override { return m_imageName; }

private:
    QString m_partGuid;
    QString m_imageName;
};

// Measures only when asked; counts it.
class CountingText : public CDrawObj {
public:
    // The kind is free to choose because it decides whether AddReadObject measures the object.
    explicit CountingText(int kind) { m_kind = kind; }
    void RecalcExtent() override { ++m_recalcs; }
    int m_recalcs = 0;
};

TEST(SoucastkyTest, RecordsReadBackInOrderAndUnknownLinesAreLogged)
{
    CDrawDoc doc;
    const std::vector<std::unique_ptr<CDrawObj>> objects = OneOfEveryTag(AddPart(doc));
    const QString records = RecordsOf(objects);
    const QStringList unknown = {"<gizmo>", "12,13", "</gizmo>"};
    // The unknown record stands between two records, blank lines between others and at the end.
    const qsizetype middle = records.indexOf("<pie>");
    // indexOf gives -1 when the tag is absent and 0 when nothing stands before it; neither would
    // put the unknown lines between two records.
    ASSERT_GT(middle, 0);
    const QString text =
        "\n" + records.left(middle) + unknown.join('\n') + "\n\n\n" + records.mid(middle) + "\n\n";

    testsupport::ScopedLogCapture log;
    // The three unknown lines count as one unread record, although each of them gets a log entry
    // of its own below.
    EXPECT_EQ(doc.GetObjects().ReadObjects(*std::make_unique<KStringStringRead>(text), &doc), 1)
        << "the unknown record";

    // Labels are included: reading a symbol's record puts the symbol and its two labels into the
    // list, in the same order as here.
    std::vector<int> expected;
    for (const auto& object : objects)
        expected.push_back(object->m_shape);
    EXPECT_EQ(ShapesOf(doc.GetObjects()), expected);
    for (const CDrawObj* object : doc.GetObjects())
        EXPECT_EQ(object->m_pDocument, &doc);
    ASSERT_EQ(log.Entries().size(), unknown.size());
    for (qsizetype i = 0; i < unknown.size(); ++i) {
        EXPECT_EQ(log.Entries()[i].message, "spareToken=" + unknown[i]);
        EXPECT_EQ(log.Entries()[i].level, KLogger::kError);
    }
    // The unknown and blank lines leave no trace, so writing gives exactly the original records.
    EXPECT_EQ(doc.GetObjects().WriteObjectsToString(), records);
}

// A record that lost a line once made the next readers take the following records for its text, so one
// damaged shape swallowed everything up to the next "</text>". Every line of a record of every kind is
// lost in turn: the damaged record is dropped (or reads as another whole record), logged and counted, and
// nothing behind the record that follows it is lost.
TEST(SoucastkyTest, ARecordThatLostAnyLineCostsNoMoreThanTheNextRecord)
{
    CDrawDoc source;
    const QString guid = AddPart(source);
    const std::vector<std::unique_ptr<CDrawObj>> all = OneOfEveryTag(guid);
    // Two intact records follow the damaged one. The first may be lost with it, the second must
    // survive; their different shapes and places show which one was read.
    CDrawRect next(Rect(5000, 0, 5100, 80), kShapeEllipse);
    CDrawRect last(Rect(6000, 0, 6100, 80), kShapeRectangle);
    std::set<QString> tagsSeen;
    for (const auto& object : all) {
        KStringStringWrite writer;
        object->WriteToString(writer);
        // The text ends with a line break, so the last element is empty. A label writes nothing
        // and gives a single empty element.
        const QStringList lines = writer.GetString().split('\n');
        if (lines.size() < 2)
            continue;  // a label: its symbol writes it
        tagsSeen.insert(lines[0]);
        QString tail;
        {
            KStringStringWrite behind;
            next.WriteToString(behind);
            last.WriteToString(behind);
            tail = behind.GetString();
        }
        // Starts behind the opening tag and stops before the empty last element. A record of three
        // lines splits into four elements, so lost takes the values 1 and 2, the latter being the
        // end tag.
        for (qsizetype lost = 1; lost + 1 < lines.size(); ++lost) {
            SCOPED_TRACE(testing::Message() << lines[0].toStdString() << " without line " << lost);
            QStringList damaged = lines;
            damaged.removeAt(lost);
            const QString text = damaged.join('\n') + tail;

            // A new document for each lost line, so that no object or description is carried over
            // from the previous round.
            CDrawDoc doc;
            AddPart(doc);
            testsupport::ScopedLogCapture log;
            KStringStringRead reader(text);
            const int unread = doc.GetObjects().ReadObjects(reader, &doc);
            ASSERT_FALSE(doc.GetObjects().empty());
            const CDrawObj* read = doc.GetObjects().back();
            EXPECT_EQ(read->m_shape, kShapeRectangle);
            EXPECT_EQ(read->GetPosition(), last.GetPosition());
            // A "<" in a text would mean that a reader had taken the tag of a following record for
            // content.
            for (const CDrawObj* object : doc.GetObjects())
                EXPECT_FALSE(object->m_text.contains(QLatin1Char('<'))) << object->m_text.toStdString();
            // At most the damaged record and the one right behind it.
            EXPECT_LE(unread, 2);
            // Nothing was dropped, so what remained after the loss must itself be valid and has to
            // be written back as it was read.
            if (unread == 0) {
                QString expected = text;
                // An IC record without its path line is the older form: it is written with an empty one.
                if (lines[0] == KIObvod::kTag && lost == 1)
                    expected.insert(lines[0].size() + 1, QLatin1Char('\n'));
                EXPECT_EQ(doc.GetObjects().WriteObjectsToString(), expected) << "read as another whole record";
            } else {
                const auto dropped = std::count_if(log.Entries().begin(), log.Entries().end(), [](const auto& e) {
                    return e.level == KLogger::kWarning && e.message.contains("could not be read");
                });
                // At least one warning must say that a record was dropped; unread lines may add
                // other entries.
                EXPECT_GE(dropped, 1);
            }
        }
    }
    // The reader's own table of kinds is the measure. A kind added there without an object in
    // OneOfEveryTag makes this comparison fail, so the test above cannot silently miss it.
    std::set<QString> tags;
    for (const RecordKind& kind : RecordKinds())
        tags.insert(QString::fromLatin1(kind.tag));
    EXPECT_EQ(tagsSeen, tags) << "every record kind is covered";
}

TEST(SoucastkyTest, TextsWithoutRecordsGiveNothing)
{
    struct Row {
        const char* name;
        QString text;
        int logged;
    };
    // A line holding only a carriage return counts as empty and is not logged. Tags must match
    // exactly, including letter case and with nothing behind them, and each line that does not
    // match gives one entry.
    const Row rows[] = {
        {"empty", "", 0},
        {"only empty lines", "\n\n\r\n\n", 0},
        {"tags in another letter case", "<RECT>\n<Line>\n", 2},
        {"a tag with a blank behind it", "<rect> \n", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        testsupport::ScopedLogCapture log;
        doc.GetObjects().ReadObjectsFromString(row.text);
        EXPECT_TRUE(doc.GetObjects().empty());
        EXPECT_EQ(int(log.Entries().size()), row.logged);
    }
}

TEST(SoucastkyTest, AddedObjectsGetTheDocumentAndTextsAreMeasured)
{
    CDrawDoc doc;
    CSoucastky selection;
    selection.SetDocument(&doc);
    // These are local objects, and the list only points to them. It must not delete them.
    CountingText text(kKindText);
    CountingText box(kKindBox);
    selection.AddReadObject(&text);
    // A null is skipped without leaving a gap, so box lands at index 1.
    selection.AddReadObject(nullptr);
    selection.AddReadObject(&box);
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(selection[0], &text);
    EXPECT_EQ(selection[1], &box);
    EXPECT_EQ(text.m_pDocument, &doc);
    EXPECT_EQ(box.m_pDocument, &doc);
    // A text is measured once, after reading, while other kinds are left alone.
    EXPECT_EQ(text.m_recalcs, 1);
    EXPECT_EQ(box.m_recalcs, 0);

    // The list is now text, box, text. The first Remove takes out both entries of text, so the
    // second finds none and only box remains.
    selection.push_back(&text);
    EXPECT_EQ(selection.IndexOf(&box), 1);
    EXPECT_TRUE(selection.Remove(&text));
    EXPECT_FALSE(selection.Remove(&text));
    EXPECT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.IndexOf(&text), -1);
}

TEST(SoucastkyTest, AListWithoutADocumentIsAProgrammingError)
{
    // Records failed assertions so that the test can go on and inspect them.
    testsupport::ScopedAssertRecorder asserts;
    CSoucastky list;
    list.SetDocument(nullptr);
    ASSERT_EQ(asserts.Assertions().size(), 1u);
    EXPECT_EQ(asserts.Assertions()[0].condition, "pDoc");
    // The section is complete, so the refusal comes from the missing document and not from the
    // text.
    EXPECT_FALSE(list.ReadFromString("<repository>\n</repository>\n"));
    EXPECT_TRUE(list.empty());
}

// The clipboard payload of a selection: one description record per object that uses one, then the
// records; pasting keeps each description once.
TEST(SoucastkyTest, PayloadCarriesTheUsedDescriptionsOncePerObject)
{
    const KPartDescription relay("Relays\\k1.npd", "", "K", "24 V", "");
    const KPartDescription unused("unused.npd", "", "H", "", "");
    const QString picture = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    CDrawDoc source;
    {
        // Two parts and a picture go in; the second part is used by no object and must not turn up
        // in the payload.
        KStringStringRead section("<repository>\n<npd>\n" + relay.WriteToString(false) + "</npd>\n<npd>\n" +
                                  unused.WriteToString(false) + "</npd>\n<KImageDesc>\n" + picture +
                                  "\n4\nAAEC\n</KImageDesc>\n</repository>\n");
        ASSERT_TRUE(source.GetRepository().Read(section, true));
    }
    UsingRect firstSymbol(relay.GetLastGuid(), {});
    UsingRect secondSymbol(relay.GetLastGuid(), {});
    UsingRect firstPicture({}, picture);
    UsingRect secondPicture({}, picture);
    // Its GUID has no entry in the repository, as when a symbol's part has been lost.
    UsingRect lost("{00000000-0000-0000-0000-000000000001}", {});
    CDrawRect plain(Rect(5, 5, 50, 50), kShapeEllipse);
    CSoucastky selection;
    selection.SetDocument(&source);
    for (CDrawObj* object : std::initializer_list<CDrawObj*>{&firstSymbol, &plain, &firstPicture, &secondSymbol,
                                                             &lost, &secondPicture})
        selection.push_back(object);

    QString payload;
    {
        testsupport::ScopedLogCapture log;
        payload = selection.WriteToString();
        EXPECT_EQ(log.Count(lost.GetUsedPartGuid()), 1) << "a missing description is logged and skipped";
    }
    EXPECT_TRUE(payload.startsWith("<repository>\n<npd>\n"));
    // One record for each of the two symbols, as writing does not merge equal descriptions. The
    // lost part and the unused one add nothing.
    EXPECT_EQ(payload.count("<npd>\n"), 2);
    EXPECT_EQ(payload.count("<KImageDesc>\n"), 2);
    EXPECT_FALSE(payload.contains("unused.npd")) << "only what the objects use";
    // The first position behind the section's end tag; everything from there on must be the plain
    // object records.
    const qsizetype records = payload.indexOf("</repository>\n") + QStringLiteral("</repository>\n").size();
    EXPECT_EQ(payload.mid(records), selection.WriteObjectsToString());

    CDrawDoc target;
    CSoucastky pasted;
    pasted.SetDocument(&target);
    EXPECT_TRUE(pasted.ReadFromString(payload));
    // The order of the selection is kept: the ellipse stays second, and the five boxes around it
    // come back as rectangles, including the one whose part was lost.
    EXPECT_EQ(ShapesOf(pasted), (std::vector<int>{kShapeRectangle, kShapeEllipse, kShapeRectangle,
                                                  kShapeRectangle, kShapeRectangle, kShapeRectangle}));
    EXPECT_EQ(pasted.WriteObjectsToString(), selection.WriteObjectsToString());
    // Two part records went in under one GUID, and reading kept the first; the same holds for the
    // two picture records.
    ASSERT_EQ(target.GetRepository().GetParts().size(), 1u);
    EXPECT_EQ(target.GetRepository().GetParts()[0]->GetName(), "Relays\\k1.npd");
    ASSERT_EQ(target.GetRepository().GetImageDescriptions().size(), 1u);
    // The length must be given, because the first byte is zero and a plain C string would end
    // there and give an empty array.
    EXPECT_EQ(target.GetRepository().GetImageDescriptions()[0]->GetBytes(), QByteArray("\x00\x01\x02", 3));
    for (CDrawObj* object : pasted) {
        EXPECT_EQ(object->m_pDocument, &target);
        // Reading allocated these objects and the list does not free them, so the test has to. The
        // pointers left in pasted are not used again.
        delete object;
    }
}

TEST(SoucastkyTest, ClipboardTextWithoutASectionPastesNothing)
{
    // The third text has a record but no section before it, and the last one opens a section that
    // ends inside a part. Both are refused as a whole, so neither objects nor parts get into the
    // document.
    const QString texts[] = {"", "hello\n", "<rect>\n0,0,10,10\n", "<repository>\n<npd>\n<partdesc>\n"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        testsupport::ScopedLogCapture log;
        CDrawDoc doc;
        EXPECT_FALSE(doc.GetObjects().ReadFromString(text));
        EXPECT_TRUE(doc.GetObjects().empty());
        EXPECT_TRUE(doc.GetRepository().GetParts().empty());
    }
}

} // namespace
