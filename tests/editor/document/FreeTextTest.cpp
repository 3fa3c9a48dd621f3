/*
 * Checks that free texts survive being written to a document's string record and read back, and
 * that their font, kind, turns and measured box stay consistent. Most tests put a text into a
 * CDrawDoc, either through AddReadObject or by parsing a record with ReadObjectsFromString, and
 * then ask the document or the text for the result. The record holds an anchor point but no box,
 * so checks of the position also check the measuring. The tests of the font setters and of the
 * missing font use a lone KFreeText without a document.
 */
#include "editor/document/KFreeText.h"

#include "common/StringStorage.h"
#include "editor/document/Soucastky.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/PainterDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Bold and underline start out true so that the setter test can switch them off and see a change;
// italic keeps its default.
EFont SampleFont()
{
    EFont font;
    font.m_faceName = QStringLiteral("Times New Roman");
    font.m_size = 140;
    font.m_bold = true;
    font.m_underline = true;
    font.m_color = Rgb(10, 20, 200);
    return font;
}

// Gives null both for a count other than one and for a single object of another type, so the tests
// assert on what they read back before using it.
KFreeText* OnlyFreeText(CDrawDoc& doc)
{
    if (doc.GetObjects().size() != 1)
        return nullptr;
    return dynamic_cast<KFreeText*>(doc.GetObjects().front());
}

TEST(FreeTextTest, RoundTripsTextTurnsKindAndFont)
{
    // The second text holds the record's own closing tag on a line by itself. It comes back whole
    // only if the writer escapes it, since otherwise the text would end there.
    const QString texts[] = {
        QStringLiteral("Pump <P1> & valve"),
        QStringLiteral("a < b && c\n\tindented\tby tabs\n\n</text>\nlast"),
    };
    const Point centres[] = {{1501, 733}, {-501, -300}};
    const EFont font = SampleFont();
    for (const QString& text : texts) {
        for (const Point centre : centres) {
            for (int kind : {kTextKindLettering, kTextKindText}) {
                for (int turns = 0; turns < 8; ++turns) {
                    SCOPED_TRACE(testing::Message() << text.toStdString() << " at " << centre.x << "," << centre.y
                                                    << " kind " << kind << " turns " << turns);
                    CDrawDoc source;
                    source.GetObjects().AddReadObject(
                        new KFreeText(Rect(centre.x, centre.y, centre.x, centre.y), text, kind, turns, &font));
                    const QString written = source.GetObjects().WriteObjectsToString();

                    CDrawDoc target;
                    target.GetObjects().ReadObjectsFromString(written);
                    KFreeText* read = OnlyFreeText(target);
                    ASSERT_NE(read, nullptr);
                    EXPECT_EQ(read->GetText(), text);
                    EXPECT_EQ(read->GetTurns(), turns);
                    EXPECT_EQ(read->GetTextKind(), kind);
                    EXPECT_EQ(*read->GetFont(), font);
                    EXPECT_EQ(read->GetAnchor(), centre);
                    // The box isn't in the record, so equal boxes mean that the text was measured
                    // again after reading, with the same font and turns.
                    EXPECT_EQ(read->GetPosition(), OnlyFreeText(source)->GetPosition());
                    // Writing what was read must give the same string, which also catches
                    // differences the getters above don't show.
                    EXPECT_EQ(target.GetObjects().WriteObjectsToString(), written);
                }
            }
        }
    }
}

TEST(FreeTextTest, RecordLayout)
{
    CDrawDoc doc;
    const EFont font = SampleFont();
    auto* text = new KFreeText(Rect(100, 200, 100, 200), QStringLiteral("x < y\n&"), kTextKindText, 3, &font);
    doc.GetObjects().AddReadObject(text);
    // After the escaped text come x, y, turns and kind, one a line, then the font: here 3 is the
    // turns and 1 the kind. A round trip alone would not notice if writer and reader both swapped
    // two of them.
    EXPECT_EQ(doc.GetObjects().WriteObjectsToString(),
              QStringLiteral("<text>\nx &lt; y\n&amp;\n</text>\n100\n200\n3\n1\n") + font.ToString() +
                  QStringLiteral("\n"));
}

TEST(FreeTextTest, FontLineZeroGivesTheDefaultFont)
{
    CDrawDoc doc;
    doc.GetObjects().ReadObjectsFromString(QStringLiteral("<text>\nplain\n</text>\n10\n20\n0\n0\n0\n"));
    KFreeText* text = OnlyFreeText(doc);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text->GetFont(), EFont());
    EXPECT_EQ(text->GetAnchor(), Point(10, 20));
}

TEST(FreeTextTest, KindAndTurnsFromOutsideInputAreBroughtIntoRange)
{
    struct Row {
        const char* name;
        int kind;
        int turns;
        int readKind;
        int readTurns;
        bool warned;
    };
    // Turns wrap into 0 to 7, also from below: 17 gives 1, -1 gives 7, and -9 gives -9 + 16 = 7.
    // Kinds don't wrap: 2, 3, 77 and -4 all become 1, and it is this replacement that warns.
    const Row rows[] = {
        {"lettering", 0, 7, 0, 7, false},     {"type label kind", 2, 8, 1, 0, true},
        {"value label kind", 3, -1, 1, 7, true}, {"no kind", 77, 17, 1, 1, true},
        {"negative kind", -4, -9, 1, 7, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScopedLogCapture log(KLogger::kWarning);
        CDrawDoc doc;
        doc.GetObjects().ReadObjectsFromString(
            QStringLiteral("<text>\nT\n</text>\n10\n20\n%1\n%2\n0\n").arg(row.turns).arg(row.kind));
        KFreeText* text = OnlyFreeText(doc);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTextKind(), row.readKind);
        EXPECT_EQ(text->GetTurns(), row.readTurns);
        int warnings = 0;
        // Counts just the warnings whose whole message is the kind's number, so other log entries
        // don't disturb the check.
        for (const KLogger::Entry& entry : log.Entries())
            warnings += entry.level == KLogger::kWarning && entry.message == QString::number(row.kind);
        EXPECT_EQ(warnings, row.warned ? 1 : 0);
        // Saved again, it stays a free text.
        EXPECT_TRUE(doc.GetObjects().WriteObjectsToString().startsWith(QStringLiteral("<text>\nT\n")));
    }
}

TEST(FreeTextTest, ARecordCutShortGivesNoText)
{
    testsupport::ScopedLogCapture log;
    CDrawDoc doc;
    // Ends after the anchor, without turns, kind and font line. The record is dropped as a whole,
    // not filled up with defaults.
    doc.GetObjects().ReadObjectsFromString(QStringLiteral("<text>\nT\n</text>\n10\n20\n"));
    EXPECT_TRUE(doc.GetObjects().empty());
    EXPECT_FALSE(log.Entries().empty());
}

TEST(FreeTextTest, Version30TextsTakeTheDocumentFontOfTheirKind)
{
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(testsupport::FixturePath(QStringLiteral("drawings/symbols30.sxe"))));
    std::vector<KFreeText*> texts;
    for (CDrawObj* object : doc.GetObjects()) {
        if (auto* text = dynamic_cast<KFreeText*>(object))
            texts.push_back(text);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetText(), QStringLiteral("Pump <P1> & valve"));
    EXPECT_EQ(texts[0]->GetTextKind(), kTextKindLettering);
    // Compared with the document's own font for the kind, because these texts bring no font
    // themselves.
    EXPECT_EQ(*texts[0]->GetFont(), doc.GetEfont(kTextKindLettering));
    EXPECT_EQ(texts[0]->GetAnchor(), Point(1500, 300));
    // Doubled line ends of the older program are single ones.
    EXPECT_EQ(texts[1]->GetText(), QStringLiteral("two\nlines"));
    EXPECT_EQ(texts[1]->GetTextKind(), kTextKindText);
    EXPECT_EQ(texts[1]->GetTurns(), 2);
    EXPECT_EQ(*texts[1]->GetFont(), doc.GetEfont(kTextKindText));
    EXPECT_EQ(texts[1]->GetFont()->m_faceName, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(texts[1]->GetFont()->m_bold);
    // Saved again, the font line is there.
    KStringStringWrite writer;
    texts[1]->WriteToString(writer);
    EXPECT_TRUE(writer.GetString().endsWith(doc.GetEfont(kTextKindText).ToString() + QStringLiteral("\n")));
}

TEST(FreeTextTest, FontSettersRefuseSizeZeroAndAnEmptyFace)
{
    const EFont font = SampleFont();
    KFreeText text(Rect(), QStringLiteral("T"), kTextKindText, 0, &font);
    EXPECT_FALSE(text.SetFontSize(0));
    EXPECT_FALSE(text.SetFontSize(-1));
    EXPECT_FALSE(text.SetFontFaceName(QString()));
    // A refused value must leave the whole font as it was, besides returning false.
    EXPECT_EQ(*text.GetFont(), font);

    EXPECT_TRUE(text.SetFontSize(90));
    EXPECT_TRUE(text.SetFontFaceName(QStringLiteral("Arial")));
    EXPECT_TRUE(text.SetFontBold(false));
    EXPECT_TRUE(text.SetFontItalic(true));
    EXPECT_TRUE(text.SetFontUnderline(false));
    EXPECT_TRUE(text.SetFontColor(Rgb(1, 2, 3)));
    const EFont changed = *text.GetFont();
    EXPECT_EQ(changed.m_size, 90);
    EXPECT_EQ(changed.m_faceName, QStringLiteral("Arial"));
    EXPECT_FALSE(changed.m_bold);
    EXPECT_TRUE(changed.m_italic);
    EXPECT_FALSE(changed.m_underline);
    EXPECT_EQ(changed.m_color, Rgb(1, 2, 3));
}

// A text of line breaks alone measures to a box without width; painting it without a view (image export)
// once measured it again and moved it up by half its height every time.
TEST(FreeTextTest, PaintingNeverMovesAMeasuredText)
{
    CDrawDoc doc;
    const EFont font;
    auto* text = new KFreeText(Rect(900, 1000, 900, 1000), QStringLiteral("\n\n"), kTextKindText, 0, &font);
    doc.GetObjects().AddReadObject(text);
    const Rect measured = text->GetPosition();
    auto dc = PainterDc::CreateMemory({200, 200});
    ASSERT_TRUE(dc);
    // Several passes, because a drift would add up with each one.
    for (int i = 0; i < 3; ++i)
        doc.DrawObjects(dc.get(), nullptr, Rect(0, 0, 2000, 2000));
    EXPECT_EQ(text->GetPosition(), measured);
    EXPECT_EQ(text->GetAnchor(), Point(900, 1000));
}

TEST(FreeTextTest, TurningMeasuresAgainAboutTheSameCentre)
{
    CDrawDoc doc;
    const EFont font;
    auto* text = new KFreeText(Rect(900, 700, 900, 700), QStringLiteral("Turn me"), kTextKindText, 0, &font);
    doc.GetObjects().AddReadObject(text);
    const Rect unturned = text->GetPosition();
    // A turn is 45 degrees, so 2 and 6 lay the text on its side and exchange width and height; 10
    // wraps to 2. Going back to 0 after each one shows that no error builds up.
    for (int turns : {2, 6, 10}) {
        SCOPED_TRACE(turns);
        text->SetTurns(turns);
        EXPECT_EQ(text->GetTurns(), turns % 8);
        EXPECT_EQ(text->GetPosition().Width(), unturned.Height());
        EXPECT_EQ(text->GetPosition().Height(), unturned.Width());
        EXPECT_EQ(text->GetAnchor(), Point(900, 700));
        text->SetTurns(0);
        EXPECT_EQ(text->GetPosition(), unturned);
    }
    // -3 wraps to 5, a diagonal turn, for which the box is expected to equal the unturned one.
    text->SetTurns(-3);
    EXPECT_EQ(text->GetTurns(), 5);
    EXPECT_EQ(text->GetPosition(), unturned);
}

TEST(FreeTextTest, WithoutAFontTheDefaultIsKeptAndLogged)
{
    testsupport::ScopedLogCapture log;
    KFreeText text(Rect(), QStringLiteral("T"), kTextKindText, 0, nullptr);
    EXPECT_EQ(*text.GetFont(), EFont());
    EXPECT_EQ(log.Count(QString()), 1);
}

} // namespace
