#include "editor/document/Soucastky.h"

#include "common/KPartDescription.h"
#include "common/StringStorage.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/Repository.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>

namespace {

// One object of every record tag the list reads, in a row of boxes.
std::vector<std::unique_ptr<CDrawObj>> OneOfEveryTag()
{
    std::vector<std::unique_ptr<CDrawObj>> objects;
    int x = 0;
    for (int shape : {kShapeRectangle, kShapeEllipse, kShapeRoundRect, kShapeChord, kShapePie, kShapeArc,
                      kShapeLine}) {
        auto box = std::make_unique<CDrawRect>(Rect(x, 0, x + 100, 80), shape);
        if (shape == kShapeRectangle)
            box->m_text = "inner\ntext";
        objects.push_back(std::move(box));
        x += 200;
    }
    for (int shape : {kShapePolygon, kShapePolyline, kShapeBezier}) {
        auto poly = std::make_unique<CDrawPoly>(Rect());
        poly->m_shape = shape;
        for (const Point p : {Point(x, 0), Point(x + 50, 90), Point(x + 100, 10), Point(x + 150, 60)})
            poly->AddPoint(p);
        objects.push_back(std::move(poly));
        x += 200;
    }
    return objects;
}

QString RecordsOf(const std::vector<std::unique_ptr<CDrawObj>>& objects)
{
    KStringStringWrite writer;
    for (const auto& object : objects)
        EXPECT_TRUE(object->WriteToString(writer));
    return writer.GetString();
}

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
    explicit CountingText(int kind) { m_kind = kind; }
    void RecalcExtent() override { ++m_recalcs; }
    int m_recalcs = 0;
};

TEST(SoucastkyTest, RecordsReadBackInOrderAndUnknownLinesAreLogged)
{
    const std::vector<std::unique_ptr<CDrawObj>> objects = OneOfEveryTag();
    const QString records = RecordsOf(objects);
    const QStringList unknown = {"<gizmo>", "12,13", "</gizmo>"};
    // The unknown record stands between two records, blank lines between others and at the end.
    const qsizetype middle = records.indexOf("<pie>");
    ASSERT_GT(middle, 0);
    const QString text =
        "\n" + records.left(middle) + unknown.join('\n') + "\n\n\n" + records.mid(middle) + "\n\n";

    CDrawDoc doc;
    testsupport::ScopedLogCapture log;
    doc.GetObjects().ReadObjectsFromString(text);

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
    EXPECT_EQ(doc.GetObjects().WriteObjectsToString(), records);
}

// A record that lost a line once made the next readers take the following records for its text, so one
// damaged shape swallowed everything up to the next "</text>".
TEST(SoucastkyTest, ARecordThatLostLinesCostsNoMoreThanTheNextRecord)
{
    std::vector<std::unique_ptr<CDrawObj>> objects;
    objects.push_back(std::make_unique<CDrawRect>(Rect(0, 0, 100, 80), kShapeRectangle));
    auto poly = std::make_unique<CDrawPoly>(Rect());
    poly->m_shape = kShapePolyline;
    poly->AddPoint({5, 6});
    poly->AddPoint({70, 8});
    objects.push_back(std::move(poly));
    auto withText = std::make_unique<CDrawRect>(Rect(200, 0, 300, 80), kShapeRectangle);
    withText->m_text = QStringLiteral("inner");
    objects.push_back(std::move(withText));
    objects.push_back(std::make_unique<CDrawRect>(Rect(400, 0, 500, 80), kShapeEllipse));
    QString records = RecordsOf(objects);
    // The first rectangle loses its text-block line.
    const qsizetype cut = records.indexOf("</objprops>\n0\n");
    ASSERT_GT(cut, 0);
    records.remove(cut + int(strlen("</objprops>\n")), 2);

    CDrawDoc doc;
    testsupport::ScopedLogCapture log;
    doc.GetObjects().ReadObjectsFromString(records);

    // The damaged rectangle and the polyline whose tag it took are the only losses.
    ASSERT_GE(doc.GetObjects().size(), 3);
    const CDrawObj* last = doc.GetObjects().back();
    EXPECT_EQ(last->m_shape, kShapeEllipse);
    for (const CDrawObj* object : doc.GetObjects())
        EXPECT_FALSE(object->m_text.contains(QLatin1Char('<'))) << object->m_text.toStdString();
    EXPECT_EQ(doc.GetObjects()[doc.GetObjects().size() - 2]->m_text, QStringLiteral("inner"));
}

TEST(SoucastkyTest, TextsWithoutRecordsGiveNothing)
{
    struct Row {
        const char* name;
        QString text;
        int logged;
    };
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
    CountingText text(kKindText);
    CountingText box(kKindBox);
    selection.AddReadObject(&text);
    selection.AddReadObject(nullptr);
    selection.AddReadObject(&box);
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(selection[0], &text);
    EXPECT_EQ(selection[1], &box);
    EXPECT_EQ(text.m_pDocument, &doc);
    EXPECT_EQ(box.m_pDocument, &doc);
    EXPECT_EQ(text.m_recalcs, 1);
    EXPECT_EQ(box.m_recalcs, 0);

    selection.push_back(&text);
    EXPECT_EQ(selection.IndexOf(&box), 1);
    EXPECT_TRUE(selection.Remove(&text));
    EXPECT_FALSE(selection.Remove(&text));
    EXPECT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.IndexOf(&text), -1);
}

TEST(SoucastkyTest, AListWithoutADocumentIsAProgrammingError)
{
    testsupport::ScopedAssertRecorder asserts;
    CSoucastky list;
    list.SetDocument(nullptr);
    ASSERT_EQ(asserts.Assertions().size(), 1u);
    EXPECT_EQ(asserts.Assertions()[0].condition, "pDoc");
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
        KStringStringRead section("<repository>\n<npd>\n" + relay.WriteToString(false) + "</npd>\n<npd>\n" +
                                  unused.WriteToString(false) + "</npd>\n<KImageDesc>\n" + picture +
                                  "\n4\nAAEC\n</KImageDesc>\n</repository>\n");
        ASSERT_TRUE(source.GetRepository().Read(section, true));
    }
    UsingRect firstSymbol(relay.GetLastGuid(), {});
    UsingRect secondSymbol(relay.GetLastGuid(), {});
    UsingRect firstPicture({}, picture);
    UsingRect secondPicture({}, picture);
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
    EXPECT_EQ(payload.count("<npd>\n"), 2);
    EXPECT_EQ(payload.count("<KImageDesc>\n"), 2);
    EXPECT_FALSE(payload.contains("unused.npd")) << "only what the objects use";
    const qsizetype records = payload.indexOf("</repository>\n") + QStringLiteral("</repository>\n").size();
    EXPECT_EQ(payload.mid(records), selection.WriteObjectsToString());

    CDrawDoc target;
    CSoucastky pasted;
    pasted.SetDocument(&target);
    EXPECT_TRUE(pasted.ReadFromString(payload));
    EXPECT_EQ(ShapesOf(pasted), (std::vector<int>{kShapeRectangle, kShapeEllipse, kShapeRectangle,
                                                  kShapeRectangle, kShapeRectangle, kShapeRectangle}));
    EXPECT_EQ(pasted.WriteObjectsToString(), selection.WriteObjectsToString());
    ASSERT_EQ(target.GetRepository().GetParts().size(), 1u);
    EXPECT_EQ(target.GetRepository().GetParts()[0]->GetName(), "Relays\\k1.npd");
    ASSERT_EQ(target.GetRepository().GetImageDescriptions().size(), 1u);
    EXPECT_EQ(target.GetRepository().GetImageDescriptions()[0]->GetBytes(), QByteArray("\x00\x01\x02", 3));
    for (CDrawObj* object : pasted) {
        EXPECT_EQ(object->m_pDocument, &target);
        delete object;
    }
}

TEST(SoucastkyTest, ClipboardTextWithoutASectionPastesNothing)
{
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
