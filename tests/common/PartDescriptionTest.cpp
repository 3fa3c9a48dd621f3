/*
 * Checks that a part description survives writing and reading unchanged, both as a file with a
 * header and as text embedded in another document, and that damaged input gives no part. RichPart
 * builds a part with awkward contents; the tests write it, read it back through FromPath or
 * FromTokens and compare the two with ExpectSameParts. The damage tests start from the same valid
 * text and spoil one place in it. Further tests cover single element records, GUIDs, drawing order
 * and a stored fixture, and the last ones check how library names become file paths and item
 * types.
 */
#include "common/KPartDescription.h"

#include "common/LibraryPath.h"
#include "common/StringStorage.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows where a reader stopped: after a record has been read, this must give the first line that
// does not belong to it. At the end of the text a marker string comes back instead of a line.
QString NextLine(IStringDocRead& in)
{
    QString line;
    return in.ReadLine(line) ? line : QStringLiteral("(end of text)");
}

// Derives the fields from the seed so that neighbouring elements differ and a mix-up shows. Seed 7
// gives line off, pen style 2, pen widths 8 and 9, brush style 1 and hatch type 1. The values must
// stay inside the ranges that reading enforces, or a corrected value would not compare equal.
ObjProps Props(int seed)
{
    ObjProps p;
    p.m_lineOn = seed % 2 == 0;
    p.m_penStyle = seed % 5;
    p.m_penWidthX = 1 + seed;
    p.m_penWidthY = 2 + seed;
    p.m_penColor = 0x010203u * static_cast<ColorRef>(seed);
    p.m_fillOn = seed % 3 == 0;
    p.m_fillColor = 0xFFFFFFu - static_cast<ColorRef>(seed);
    p.m_brushStyle = seed % 3;
    p.m_brushHatch = seed % 6;
    p.m_hatchOn = seed % 4 == 0;
    p.m_hatchType = seed % 6;
    return p;
}

// One element of every kind (with the points the symbol editor gives new ones), texts with awkward
// contents, and texts of every kind of character in the part's own fields.
std::unique_ptr<KPartDescription> RichPart()
{
    // The arguments are name, memo, type, value and number. The memo has markup characters, a tab,
    // an empty line and a line end at its close, all of which must come back.
    auto part = std::make_unique<KPartDescription>(
        QStringLiteral("Elektro\\Relé\\cívka K1.npd"),
        QStringLiteral("Coil < 0.5 W & 24 V\n\tindented\n\nafter an empty line\n"), QStringLiteral("K"),
        QStringLiteral("24 V ±10 %"), QStringLiteral("ČSN 35 1234"));
    // An element has four points whatever its kind. A line uses two of them; the others stay at
    // (0,0) and are stored as well.
    const struct {
        int kind;
        KGraphElement::Points points;
    } shapes[] = {
        {KGEAncestor::kLine, {{{-20, -20}, {20, 20}, {0, 0}, {0, 0}}}},
        {KGEAncestor::kRectangle, {{{-20, -20}, {20, 20}, {0, 0}, {0, 0}}}},
        {KGEAncestor::kEllipse, {{{-20, -20}, {20, 20}, {0, 0}, {0, 0}}}},
        {KGEAncestor::kArc, {{{-20, -20}, {20, 20}, {-20, 10}, {-20, -10}}}},
        {KGEAncestor::kRoundRect, {{{-20, -20}, {20, 20}, {15, -15}, {0, 0}}}},
        {KGEAncestor::kBezier, {{{-20, 3}, {0, -40}, {0, 40}, {20, 3}}}},
        {KGEAncestor::kChord, {{{-20, -20}, {20, 20}, {-20, 10}, {-20, -10}}}},
        {KGEAncestor::kPie, {{{-20, -20}, {20, 20}, {-20, 10}, {-20, -10}}}},
        {KGEAncestor::kTriangle, {{{0, -27}, {-20, 8}, {20, 8}, {0, 0}}}},
        {KGEAncestor::kTetragon, {{{-20, 0}, {0, 20}, {20, 0}, {0, -20}}}},
        {KGEAncestor::kOutlet, {{{0, -60}, {0, -40}, {0, 0}, {0, 0}}}},
        {KGEAncestor::kOutlet, {{{0, 60}, {0, 40}, {0, 0}, {0, 0}}}},
    };
    // Seeds start at 1, so the element at index i has the properties of seed i + 1.
    int seed = 1;
    for (const auto& shape : shapes)
        part->AddGE(shape.kind, Props(seed++), shape.points);
    // Indexes 10 and 11 are the two outlets. Just the first gets a number, so both a set and an
    // unset number are read back. Tests below use these indexes, so a new shape put before the
    // outlets would shift them.
    static_cast<KGraphElement*>(part->GetGraphElements()[10].get())->SetOutletNumber(14);
    part->AddText(QStringLiteral("K1"), QStringLiteral("80,1,0,0,255,Arial"), Point(25, -10));
    // The text holds the format's own tags and an entity, and the face name holds a comma; none of
    // these may be taken for structure.
    part->AddText(QStringLiteral("</text>\n<pdtext>\n&amp; ü"), QStringLiteral("100,0,1,1,0,Times, New & Roman"),
                  Point(-30, 45));
    part->AddText(QString(), QStringLiteral("no font"), Point(0, 0));
    return part;
}

// The full path is not compared, since a part read from embedded text does not come from a file of
// its own. The size checks are fatal because the loops index both lists by the size of the written
// one.
void ExpectSameParts(const KPartDescription& read, const KPartDescription& written)
{
    EXPECT_EQ(read.GetName(), written.GetName());
    EXPECT_EQ(read.GetType(), written.GetType());
    EXPECT_EQ(read.GetValue(), written.GetValue());
    EXPECT_EQ(read.GetNumber(), written.GetNumber());
    EXPECT_EQ(read.GetMemo(), written.GetMemo());
    EXPECT_EQ(read.GetFirstGuid(), written.GetFirstGuid());
    EXPECT_EQ(read.GetLastGuid(), written.GetLastGuid());
    ASSERT_EQ(read.GetGraphElements().size(), written.GetGraphElements().size());
    for (size_t i = 0; i < written.GetGraphElements().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(*read.GetGraphElements()[i] == *written.GetGraphElements()[i]);
    }
    ASSERT_EQ(read.GetTexts().size(), written.GetTexts().size());
    for (size_t i = 0; i < written.GetTexts().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(*read.GetTexts()[i] == *written.GetTexts()[i]);
    }
}

class PartDescriptionFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Returns the full path for use as an argument. The file is closed when the local object goes,
    // so the bytes are on disk before the caller reads them, and a second call with the same name
    // replaces the contents.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir m_dir;
};

TEST_F(PartDescriptionFileTest, FileReadsBackElementByElement)
{
    const auto written = RichPart();
    const QString path = PathOf("cívka.npd");
    ASSERT_TRUE(written->WriteToFile(path));

    const auto read = KPartDescription::FromPath(path);
    // Fatal, because the lines after it dereference the pointer.
    ASSERT_TRUE(read);
    ExpectSameParts(*read, *written);
    EXPECT_EQ(read->GetFullPath(), path);
    EXPECT_EQ(read->GetTexts()[2]->GetFont(), EFont()); // "no font" gave the default
    EXPECT_EQ(read->GetGraphElements()[10]->GetOutletNumber(), 14);
    EXPECT_EQ(read->GetGraphElements()[11]->GetOutletNumber(), 0);
    // The connection point of an outlet is the first of its points, here (0,-60), and not the
    // inner end at (0,-40).
    EXPECT_EQ(read->GetGraphElements()[10]->GetOutletPoint(), Point(0, -60));
    EXPECT_EQ(read->WriteToString(true), written->WriteToString(true));

    // The raw bytes are checked as well, since a fault shared by writer and reader would cancel
    // out in the round trip: the file is UTF-8 with the header as its first line.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray(KPartDescription::kFileHeader.data()) + "\n<partdesc>\n"));
    EXPECT_EQ(QString::fromUtf8(bytes), written->WriteToString(true));
}

TEST_F(PartDescriptionFileTest, WriteToFileWithoutTheFolderFailsAndLeavesNothing)
{
    const auto part = RichPart();
    testsupport::ScopedLogCapture log;
    EXPECT_FALSE(part->WriteToFile(PathOf("missing/folder/x.npd")));
    // With an empty stored path, the form without an argument has nowhere to write and must fail
    // too.
    part->SetFullPath(QString());
    EXPECT_FALSE(part->WriteToFile());
    // Not even the first missing folder may have been created on the way.
    EXPECT_FALSE(QFileInfo::exists(PathOf("missing")));
}

TEST_F(PartDescriptionFileTest, FilesThatAreNoPartDescriptionsFail)
{
    const QString valid = RichPart()->WriteToString(true);
    // Changes the first occurrence in a fresh copy of the valid text. The check that the searched
    // text is there matters: without it, a change of the format would leave a row testing
    // undamaged text.
    const auto replaced = [&](const QString& from, const QString& to) {
        QString text = valid;
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        return text.replace(text.indexOf(from), from.size(), to).toUtf8();
    };
    const QStringList lines = valid.split('\n');
    const QString firstGuid = lines[6];
    // Each row spoils one thing. "damaged guid" swaps the character at index 20 for an X and keeps
    // the length of 38; "guid without braces" keeps the 36 characters between them. The first
    // element is the line, whose kind is stored as 2, which is why the unknown kind is put there.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"empty file", QByteArray()},
        {"body without header", valid.mid(valid.indexOf('\n') + 1).toUtf8()},
        {"newer major version", replaced("version 1.0", "version 2.0")},
        {"drawing header", replaced("Norvanta NPD version 1.0", "Norvanta SXE version 4.0")},
        {"missing tag", replaced("<partdesc>\n", QString())},
        {"damaged guid", replaced(firstGuid, firstGuid.left(20) + "X" + firstGuid.mid(21))},
        {"guid without braces", replaced(firstGuid, firstGuid.mid(1, 36))},
        {"nil guid", replaced(firstGuid, "{00000000-0000-0000-0000-000000000000}")},
        {"unknown element kind", replaced("<ge>\n2\n", "<ge>\n7\n")},
        {"points line short", replaced("-20,-20,20,20,0,0,0,0", "-20,-20,20,20")},
        {"foreign line among elements", replaced("<pdtext>\n", "<wire>\n")},
        {"text without a font", replaced("80,1,0,0,255,Arial", "80")},
        {"end tag missing", replaced("</partdesc>\n", QString())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScopedLogCapture log;
        EXPECT_FALSE(KPartDescription::FromPath(WriteFile("bad.npd", row.bytes)));
    }
    EXPECT_FALSE(KPartDescription::FromPath(PathOf("not-there.npd")));
    // A folder exists but cannot be read as a file.
    EXPECT_FALSE(KPartDescription::FromPath(m_dir.path()));
    {
        testsupport::ScopedLogCapture log;
        // One byte over the limit before the valid text is put in front. As the file begins with a
        // complete part, its start cannot be the reason for the refusal.
        QByteArray huge(KPartDescription::kMaxFileBytes + 1, 'a');
        huge.prepend(valid.toUtf8());
        EXPECT_FALSE(KPartDescription::FromPath(WriteFile("huge.npd", huge)));
    }
    // Readers take a BOM and "\r\n".
    QByteArray windows = "\xEF\xBB\xBF" + valid.toUtf8();
    windows.replace("\n", "\r\n");
    const auto read = KPartDescription::FromPath(WriteFile("windows.npd", windows));
    ASSERT_TRUE(read);
    // Writing gives plain "\n" and no BOM again, whatever form was read.
    EXPECT_EQ(read->WriteToString(true), valid);
}

TEST(PartDescriptionTest, EmbeddedTextEndsWithItsLineEndAndLeavesTheNextLineUnread)
{
    const auto written = RichPart();
    const QString body = written->WriteToString(false);
    EXPECT_TRUE(body.startsWith("<partdesc>\n"));
    EXPECT_TRUE(body.endsWith("</partdesc>\n"));

    // Both format versions must stop at the same line. The contents are compared for 4.0 alone,
    // because the older version reads the font line without a colour field, while this text was
    // written with one.
    for (const bool is40 : {true, false}) {
        KStringStringRead in("<npd>\n" + body + "</npd>\n</repository>\n");
        ASSERT_EQ(NextLine(in), "<npd>");
        const auto read = KPartDescription::FromTokens(in, true, is40);
        ASSERT_TRUE(read);
        // The enclosing reader still needs its own closing tag, so the part may not consume it.
        EXPECT_EQ(NextLine(in), "</npd>");
        if (is40)
            ExpectSameParts(*read, *written);
    }
}

TEST(PartDescriptionTest, TextsOfVersion30HaveFontsWithoutColour)
{
    // The font line has the face name right after four numbers, with no colour between them, and
    // false as the last argument selects that form. The empty memo leaves just its end tag, and
    // the second GUID is in lower case to show that it is brought to upper case.
    const QString text = "<partdesc>\nn\nt\nv\n1\n{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\n"
                         "{3f2504e0-4f89-11d3-9a0c-0305e82c3302}\n</text>\n"
                         "<pdtext>\n120,1,0,0,Courier New\n5,6\nA\n</text>\n</pdtext>\n</partdesc>\n";
    KStringStringRead in(text);
    const auto read = KPartDescription::FromTokens(in, true, false);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetTexts().size(), 1u);
    EXPECT_EQ(read->GetTexts()[0]->GetFont().m_faceName, "Courier New");
    EXPECT_EQ(read->GetTexts()[0]->GetFont().m_size, 120);
    EXPECT_TRUE(read->GetTexts()[0]->GetFont().m_bold);
    EXPECT_EQ(read->GetTexts()[0]->GetPoint(), Point(5, 6));
    // GUIDs are kept in the form GenerateGuid gives them.
    EXPECT_EQ(read->GetLastGuid(), "{3F2504E0-4F89-11D3-9A0C-0305E82C3302}");
}

// Whatever the place of the cut, the reader gives up cleanly; only a text with its end tag loads.
// The bound on elements for outside input: exactly kMaxElements are read, one more refuses the part.
TEST(PartDescriptionTest, APartOfTheMostElementsIsReadAndOneMoreRefused)
{
    // Texts are the shortest element records.
    KPartDescription part("big.npd", "", "B", "", "");
    // The remainders keep the coordinates small, so no limit other than the number of elements
    // comes into play.
    for (int i = 0; i < KPartDescription::kMaxElements; ++i)
        part.AddText("t", "", {i % 100, i % 70});
    const QString most = part.WriteToString(false);
    {
        KStringStringRead in(most);
        const auto read = KPartDescription::FromTokens(in, true, true);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetTexts().size(), size_t(KPartDescription::kMaxElements));
    }
    KPartDescription one("one.npd", "", "B", "", "");
    one.AddText("t", "", {1, 1});
    // A part with one text gives exactly one element record, which is then spliced into the full
    // text.
    const QString record = one.WriteToStringChildren();
    // The first line of the record is its opening tag, so its first place in the large text is
    // where the first element begins. The check below guards against -1 for not found.
    const qsizetype firstRecord = most.indexOf(record.left(record.indexOf('\n') + 1));
    ASSERT_GT(firstRecord, 0);
    // The text before the elements, one extra record, then all the others: kMaxElements + 1
    // records in a text that is otherwise well formed.
    KStringStringRead in(most.left(firstRecord) + record + most.mid(firstRecord));
    EXPECT_EQ(KPartDescription::FromTokens(in, true, true), nullptr);
}

TEST(PartDescriptionTest, EveryTruncatedTextLoadsOrFailsCleanly)
{
    const QString text = RichPart()->WriteToString(true);
    const qsizetype complete = text.size() - 1; // the last line needs no line end
    // Tries each length from nothing to the whole text. For a text of N characters, lengths N - 1
    // and N load and all shorter ones must give null, never a part with elements missing.
    for (qsizetype length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        KStringStringRead in(text.left(length));
        const auto read = KPartDescription::FromTokens(in, false, true);
        EXPECT_EQ(read != nullptr, length >= complete);
    }
}

TEST(PartDescriptionTest, ElementRecordsRoundTripOneByOneAndAsPaste)
{
    const auto source = RichPart();
    // These pointers are borrowed; the source part owns the elements and stays alive to the end of
    // the test.
    std::vector<const KGEAncestor*> elements;
    for (const auto& e : source->GetGraphElements())
        elements.push_back(e.get());
    for (const auto& e : source->GetTexts())
        elements.push_back(e.get());

    for (const KGEAncestor* element : elements) {
        SCOPED_TRACE(element->GetKind());
        // The extra line shows that reading one record stops right after its end tag.
        KStringStringRead in(element->WriteToString() + "<next>\n");
        const auto read = KGEAncestor::FromTokens(in, true);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetKind(), element->GetKind());
        EXPECT_EQ(read->WriteToString(), element->WriteToString());
        EXPECT_EQ(NextLine(in), "<next>");
    }

    // Copying the whole part and pasting it into another appends every element after those it had.
    KPartDescription target;
    // The target starts with an element of its own, so the first pasted one must be at index 1.
    target.AddGE(KGEAncestor::kLine, ObjProps(), {});
    KStringStringRead in(source->WriteToStringChildren());
    EXPECT_TRUE(target.FromTokensInner(in, true));
    ASSERT_EQ(target.GetGraphElements().size(), source->GetGraphElements().size() + 1);
    ASSERT_EQ(target.GetTexts().size(), source->GetTexts().size());
    EXPECT_TRUE(*target.GetGraphElements()[1] == *source->GetGraphElements()[0]);
    EXPECT_TRUE(*target.GetTexts().back() == *source->GetTexts().back());

    // A damaged buffer keeps what came before the damage.
    KPartDescription partial;
    const QString children = source->WriteToStringChildren();
    // Searching from position 10 passes over the tag of the first record and finds the second
    // "<ge>". Eight characters more take in that tag, its line end and three characters, so the
    // cut falls inside the second record and just the first is whole.
    KStringStringRead cut(children.left(children.indexOf("<ge>", 10) + 8));
    EXPECT_FALSE(partial.FromTokensInner(cut, true));
    EXPECT_EQ(partial.GetGraphElements().size(), 1u);
}

TEST(PartDescriptionTest, ElementRecordsClampOutsideValues)
{
    // Kind 20 is an outlet. Its first point lies far outside on both axes and is brought to the
    // limit with its sign kept; the outlet number -5 becomes 0, which stands for no number.
    KStringStringRead in("<ge>\n20\n99999999,-99999999,1,2,3,4,5,6\n" + ObjProps().WriteToString() +
                         "\n</objprops>\n-5\n</ge>\n");
    const auto read = KGEAncestor::FromTokens(in, true);
    ASSERT_TRUE(read);
    const auto& outlet = static_cast<const KGraphElement&>(*read);
    EXPECT_EQ(outlet.GetOutletPoint(), Point(KGEAncestor::kPartCoordinateLimit, -KGEAncestor::kPartCoordinateLimit));
    EXPECT_EQ(outlet.GetOutletNumber(), 0);
}

TEST(PartDescriptionTest, FreshPartsHaveTheirOwnIdentity)
{
    KPartDescription a;
    KPartDescription b(QStringLiteral("n"), QString(), QString(), QString(), QString());
    for (const QString& guid : {a.GetFirstGuid(), a.GetLastGuid(), b.GetFirstGuid()}) {
        // 36 characters and two braces.
        EXPECT_EQ(guid.size(), 38);
        EXPECT_TRUE(guid.startsWith('{'));
    }
    EXPECT_NE(a.GetFirstGuid(), a.GetLastGuid());
    EXPECT_NE(a.GetFirstGuid(), b.GetFirstGuid());

    const QString first = a.GetFirstGuid();
    const QString last = a.GetLastGuid();
    // Renews the last GUID and leaves the first one, by which the part can still be recognised.
    a.SetupLastGuid();
    EXPECT_EQ(a.GetFirstGuid(), first);
    EXPECT_NE(a.GetLastGuid(), last);

    // Saving as a new item (the symbol dialog's Save) renews the last GUID, and the file has it.
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.npd");
    const QString before = a.GetLastGuid();
    EXPECT_EQ(a.GetFileExtension(), "npd");
    // Saving changes the object itself as well. The new GUID must be set before the text is
    // written, or file and object would differ.
    ASSERT_TRUE(static_cast<ISupportedType&>(a).SaveToFile(path));
    EXPECT_NE(a.GetLastGuid(), before);
    const auto saved = KPartDescription::FromPath(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetLastGuid(), a.GetLastGuid());
    EXPECT_EQ(saved->GetFirstGuid(), first);
}

TEST(PartDescriptionTest, ElementsMoveInDrawingOrderAndAreTakenOut)
{
    KPartDescription part;
    // AddGE and AddText return borrowed pointers; the part keeps ownership until TakeElement hands
    // it over.
    KGraphElement* a = part.AddGE(KGEAncestor::kLine, ObjProps(), {});
    KGraphElement* b = part.AddGE(KGEAncestor::kRectangle, ObjProps(), {});
    KPDText* text = part.AddText(QStringLiteral("T"), QString(), Point());
    {
        testsupport::ScopedAssertRecorder asserts;
        // A text needs its string and font and so goes through AddText. AddGE refuses the kind
        // with one assertion, which the recorder catches, and adds nothing.
        EXPECT_EQ(part.AddGE(KGEAncestor::kText, ObjProps(), {}), nullptr);
        EXPECT_EQ(asserts.Assertions().size(), 1u);
    }

    // Up means towards the front of the list. The first element cannot go up, the last cannot go
    // down, and a text is not in this list at all.
    EXPECT_FALSE(part.MoveGEUP(a));
    EXPECT_FALSE(part.MoveGEDOWN(b));
    EXPECT_FALSE(part.MoveGEUP(text));
    EXPECT_TRUE(part.MoveGEUP(b));
    EXPECT_EQ(part.GetGraphElements()[0].get(), b);
    EXPECT_TRUE(part.MoveGEDOWN(b));
    EXPECT_EQ(part.GetGraphElements()[1].get(), b);

    // Ownership passes to the caller. Keeping the result alive matters for the second attempt
    // below, which passes the same pointer and must get null because the part no longer has it.
    const std::unique_ptr<KGEAncestor> taken = part.TakeElement(text);
    EXPECT_EQ(taken.get(), text);
    EXPECT_TRUE(part.GetTexts().empty());
    EXPECT_EQ(part.TakeElement(text), nullptr);
    // The returned owner is a temporary, so the element is destroyed at the end of this statement
    // and "a" must not be dereferenced afterwards.
    EXPECT_EQ(part.TakeElement(a).get(), a);
    ASSERT_EQ(part.GetGraphElements().size(), 1u);
    EXPECT_EQ(part.GetGraphElements()[0].get(), b);
}

// Stored format: the fixture is a file as the library keeps it.
TEST(PartDescriptionTest, StoredFormatFixtureReads)
{
    const QString path = testsupport::FixturePath("parts/relay.npd");
    const auto part = KPartDescription::FromPath(path);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetName(), "Elektro\\Relé\\relé K1.npd");
    EXPECT_EQ(part->GetType(), "K");
    EXPECT_EQ(part->GetValue(), "24 V");
    EXPECT_EQ(part->GetNumber(), "ČSN 35 1234");
    EXPECT_EQ(part->GetMemo(), "Relay with one change-over contact.\nCoil < 0.5 W & 24 V");
    EXPECT_EQ(part->GetFirstGuid(), "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
    EXPECT_EQ(part->GetLastGuid(), "{9B1DEB4D-3B7D-4BAD-9BDD-2B0D7B3DCB6D}");
    ASSERT_EQ(part->GetGraphElements().size(), 3u);
    EXPECT_EQ(part->GetGraphElements()[0]->GetKind(), KGEAncestor::kRectangle);
    EXPECT_EQ(part->GetGraphElements()[0]->GetPoints()[1], Point(20, 40));
    EXPECT_EQ(part->GetGraphElements()[0]->GetProps().m_penWidthX, 3);
    const KGraphElement& outlet = *part->GetGraphElements()[2];
    EXPECT_EQ(outlet.GetKind(), KGEAncestor::kOutlet);
    EXPECT_EQ(outlet.GetOutletPoint(), Point(0, 60));
    EXPECT_EQ(outlet.GetOutletNumber(), 2);
    ASSERT_EQ(part->GetTexts().size(), 1u);
    EXPECT_EQ(part->GetTexts()[0]->GetText(), "K1");
    EXPECT_EQ(part->GetTexts()[0]->GetFont().m_size, 80);
    EXPECT_EQ(part->GetTexts()[0]->GetPoint(), Point(25, -10));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Writing the part again must give the file's exact text, so a change in the writer shows even
    // where the reader would accept both forms.
    EXPECT_EQ(part->WriteToString(true), QString::fromUtf8(file.readAll()));
}

TEST(LibraryPathTest, NamesBecomePathsBelowTheLibraryOnly)
{
    const QString lib = QStringLiteral("/home/u/Norvanta Library");
    // An empty result means refusal. Both "\" and "/" separate, and empty or "." parts inside a
    // name are dropped. At the start the number counts: one "\" is an empty group and is accepted,
    // two are a network path and are refused. Dots are refused as the whole part "..", not within
    // a name such as "a..b".
    const struct {
        const char* name;
        QString relative;
        QString expected;
    } rows[] = {
        {"group and file", "Electro\\Relays\\relay.npd", lib + "/Electro/Relays/relay.npd"},
        {"empty group", "\\relay.npd", lib + "/relay.npd"},
        {"slashes too", "Electro/relay.npd", lib + "/Electro/relay.npd"},
        {"doubled and dot", "Electro\\\\.\\relay.npd", lib + "/Electro/relay.npd"},
        {"non-ASCII", "Elektro\\Relé\\cívka.npd", lib + "/Elektro/Relé/cívka.npd"},
        {"dots inside names", "a..b\\...npd", lib + "/a..b/...npd"},
        {"parent", "..\\secret.npd", QString()},
        {"parent inside", "Electro\\..\\..\\x.npd", QString()},
        {"parent with slash", "Electro/../../x.npd", QString()},
        {"absolute", "/etc/passwd", QString()},
        {"network", "\\\\server\\share\\x.npd", QString()},
        {"drive", "C:\\x.npd", QString()},
        {"drive relative", "C:x.npd", QString()},
        {"empty", "", QString()},
        {"only separators", "\\\\.\\", QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LibraryPathToFilePath(lib, row.relative), row.expected);
    }
    // Without a library folder there is nothing to be below, so even a good name is refused.
    EXPECT_EQ(LibraryPathToFilePath(QString(), "x.npd"), QString());
    EXPECT_EQ(LibraryPathToFilePath(lib + "/", "x.npd"), lib + "/x.npd");
}

TEST(LibraryPathTest, ItemTypesByExtension)
{
    // The last extension decides, without regard to case, and it needs its dot: "x.npd.txt" and a
    // bare "npd" are no items.
    const struct {
        const char* name;
        SupItemType type;
    } rows[] = {
        {"relay.npd", kItemPart}, {"Relay.NPD", kItemPart}, {"Electro\\a.b.npd", kItemPart},
        {"ic.nicd", kItemIc},     {"x.npd.txt", kItemNone}, {"npd", kItemNone},
        {"x.nic", kItemNone},     {"", kItemNone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetItemType(row.name), row.type);
        EXPECT_EQ(IsSupportedFile(row.name), row.type != kItemNone);
    }
}

} // namespace
