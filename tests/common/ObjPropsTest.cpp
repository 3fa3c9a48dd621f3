#include "common/ObjProps.h"

#include "common/StringStorage.h"

#include <gtest/gtest.h>

namespace {

// Every field away from its default, so a field written or read in the wrong place shows.
ObjProps Unusual()
{
    ObjProps p;
    p.m_lineOn = false;
    p.m_hatchType = 3;
    p.m_hatchOn = true;
    p.m_hatchSpacing = 45;
    p.m_hatchLineWidth = 7;
    p.m_hatchOffsetX = -12;
    p.m_hatchOffsetY = 33;
    p.m_fillOn = true;
    p.m_penStyle = 9;
    p.m_penWidthX = 11;
    p.m_penWidthY = 13;
    p.m_penColor = 0x123456;
    p.m_brushStyle = ObjProps::kBrushHatched;
    p.m_fillColor = 0xFEDCBA;
    p.m_brushHatch = 4;
    return p;
}

// The common part of a shape record as the record writes it, then the next record's tag.
QString Record(const ObjProps& p)
{
    return p.WriteToString() + "\n" + ObjProps::kEndLine + "\n<next>\n";
}

QString NextLine(IStringDocRead& in)
{
    QString line;
    return in.ReadLine(line) ? line : QStringLiteral("(end of text)");
}

TEST(ObjPropsTest, DefaultsAreThoseOfNewObjects)
{
    const ObjProps p;
    EXPECT_TRUE(p.m_lineOn);
    EXPECT_EQ(p.m_penStyle, 0);
    EXPECT_EQ(p.m_penWidthX, 2);
    EXPECT_EQ(p.m_penWidthY, 2);
    EXPECT_EQ(p.m_penColor, 0u);
    EXPECT_FALSE(p.m_fillOn);
    EXPECT_EQ(p.m_fillColor, 0x80FFFFu);
    EXPECT_FALSE(p.m_hatchOn);
    EXPECT_EQ(p.m_hatchType, 0);
    EXPECT_EQ(p.m_hatchSpacing, 20);
    EXPECT_EQ(p.m_hatchLineWidth, 2);
    EXPECT_EQ(p.m_hatchOffsetX, 0);
    EXPECT_EQ(p.m_hatchOffsetY, 0);
    EXPECT_EQ(p.m_brushStyle, ObjProps::kBrushSolid);
    EXPECT_EQ(p.m_brushHatch, 0);
}

TEST(ObjPropsTest, PropertyTextReadsBackThroughTheEndLineAndNoFurther)
{
    for (const ObjProps& written : {ObjProps(), Unusual()}) {
        const QString text = Record(written);
        EXPECT_FALSE(written.WriteToString().endsWith('\n'));
        KStringStringRead in(text);
        ObjProps read;
        if (written == read)
            read = Unusual();
        ASSERT_TRUE(read.FromTokens(in));
        EXPECT_EQ(read, written);
        EXPECT_EQ(NextLine(in), "<next>");
        EXPECT_EQ(Record(read), text);
    }
}

TEST(ObjPropsTest, StoredFormOfTheDefaults)
{
    // Stored format, read by every drawing ever written: do not edit.
    const QString stored = "1\n0\n0\n20\n2\n0\n0\n0\n0\n2\n2\n0\n0\n8454143\n0\n</objprops>\n<next>\n";
    EXPECT_EQ(Record(ObjProps()), stored);
    EXPECT_EQ(ObjProps().WriteLinePropsToString(), "1,0,2,2,0");
}

TEST(ObjPropsTest, EveryTruncationOfTheRecordFailsWithoutReadingOn)
{
    // The last character is the end line's own "\n", without which the end line still reads.
    const QString text = Unusual().WriteToString() + "\n" + ObjProps::kEndLine + "\n";
    for (qsizetype n = 0; n < text.size() - 1; ++n) {
        SCOPED_TRACE(n);
        KStringStringRead in(text.left(n));
        ObjProps read;
        EXPECT_FALSE(read.FromTokens(in));
    }
}

TEST(ObjPropsTest, DamagedRecordsStopAtTheEndLineOrATag)
{
    const QString values = Unusual().WriteToString() + "\n";
    struct Row {
        const char* name;
        QString text;
        bool ok;
        QString next; // the line a reader of the next record sees
    };
    const Row rows[] = {
        {"end line lost before the next tag", values + "<rect>\n1,2,3,4\n", false, "1,2,3,4"},
        {"end line early", "1\n0\n</objprops>\n<next>\n", false, "<next>"},
        {"end line with blanks", values + " </objprops> \n<next>\n", true, "<next>"},
        {"values after the fifteenth", values + "7\n8\n</objprops>\n<next>\n", true, "<next>"},
        {"only a tag", "<text>\n<next>\n", false, "<next>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KStringStringRead in(row.text);
        ObjProps read;
        EXPECT_EQ(read.FromTokens(in), row.ok);
        EXPECT_EQ(NextLine(in), row.next);
    }
}

TEST(ObjPropsTest, ValuesOutsideTheirRangesAreBroughtIn)
{
    // hatch type, hatch spacing, hatch width, offset y, pen style, width y, pen colour, brush style and
    // brush hatch out of range; a hatch spacing of 0 would never end a hatching.
    const QString text = "1\n9\n1\n0\n-4\n0\n999999\n0\n12\n2\n5000\n4294967295\n7\n255\n-1\n</objprops>\n";
    KStringStringRead in(text);
    ObjProps read;
    ASSERT_TRUE(read.FromTokens(in));
    EXPECT_EQ(read.m_hatchType, 0);
    EXPECT_EQ(read.m_hatchSpacing, 1);
    EXPECT_EQ(read.m_hatchLineWidth, 0);
    EXPECT_EQ(read.m_hatchOffsetY, 10000);
    EXPECT_EQ(read.m_penStyle, 0);
    EXPECT_EQ(read.m_penWidthY, 1000);
    EXPECT_EQ(read.m_penColor, 0xFFFFFFu);
    EXPECT_EQ(read.m_brushStyle, ObjProps::kBrushSolid);
    EXPECT_EQ(read.m_brushHatch, 0);
}

TEST(ObjPropsTest, LinePropertiesAreOneLineAndLeaveTheOtherFields)
{
    const ObjProps written = Unusual();
    const QString line = written.WriteLinePropsToString();
    EXPECT_EQ(line, "0,9,11,13,1193046");

    KStringStringRead in(line + "\n<next>\n");
    ObjProps read;
    ASSERT_TRUE(read.LinePropsFromTokens(in));
    EXPECT_EQ(NextLine(in), "<next>");
    ObjProps expected;
    expected.m_lineOn = written.m_lineOn;
    expected.m_penStyle = written.m_penStyle;
    expected.m_penWidthX = written.m_penWidthX;
    expected.m_penWidthY = written.m_penWidthY;
    expected.m_penColor = written.m_penColor;
    EXPECT_EQ(read, expected);
}

TEST(ObjPropsTest, DamagedLinePropertiesFail)
{
    struct Row {
        const char* name;
        QString text;
    };
    const Row rows[] = {{"end of text", ""}, {"fields missing", "1,3\n"}, {"a tag", "<line>\n"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KStringStringRead in(row.text);
        ObjProps read;
        EXPECT_FALSE(read.LinePropsFromTokens(in));
    }
}

} // namespace
