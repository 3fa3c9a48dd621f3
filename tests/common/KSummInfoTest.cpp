#include "common/KSummInfo.h"

#include "common/StringStorage.h"

#include <gtest/gtest.h>

namespace {

KSummInfo Awkward()
{
    KSummInfo s;
    s.m_author = "Jan Nový, Ing.";
    s.m_keywords = "<elem>";
    s.m_description = "first line\r\nsecond\t<b> & </text>\n\n&amp; &#10; stay as typed\n";
    s.m_title = "</objprops>";
    s.m_subject = " leading and trailing blanks ";
    s.m_model = "0";
    s.m_revision = "\r";
    s.m_index = "";
    s.m_date = "19.12.2024";
    s.m_sheet = "1/3";
    return s;
}

QString NextLine(IStringDocRead& in)
{
    QString line;
    return in.ReadLine(line) ? line : QStringLiteral("(end of text)");
}

TEST(KSummInfoTest, TenLinesReadBackExactlyAndNoFurther)
{
    for (const KSummInfo& written : {KSummInfo(), Awkward()}) {
        const QString text = written.ToString();
        EXPECT_EQ(text.count('\n'), 10);
        KStringStringRead in(text + "<next>\n");
        KSummInfo read;
        ASSERT_TRUE(read.FromTokens(in));
        EXPECT_EQ(read, written);
        EXPECT_EQ(NextLine(in), "<next>");
    }
}

TEST(KSummInfoTest, StoredForm)
{
    // Stored format, read by every drawing ever written: do not edit.
    KSummInfo s;
    s.m_author = "Jan Nový";
    s.m_keywords = "<elem> & more";
    s.m_description = "first line\r\nsecond line\n\nafter an empty one";
    s.m_title = "Power supply";
    s.m_revision = "A";
    s.m_date = "19.12.2024";
    s.m_sheet = "1/3";
    EXPECT_EQ(s.ToString(), "Jan Nový\n"
                            "&lt;elem> &amp; more\n"
                            "first line&#13;&#10;second line&#10;&#10;after an empty one\n"
                            "Power supply\n\n\nA\n\n19.12.2024\n1/3\n");
}

TEST(KSummInfoTest, NoValueLineLooksLikeATag)
{
    KStringStringRead in(Awkward().ToString());
    QString line;
    while (in.ReadLine(line))
        EXPECT_FALSE(line.startsWith('<')) << line.toStdString();
}

TEST(KSummInfoTest, TruncatedOrDamagedTextFails)
{
    // A prefix with part of the tenth line reads a shorter last value; any shorter one must fail.
    const QString text = Awkward().ToString();
    const qsizetype tenthLine = text.lastIndexOf('\n', -2) + 1;
    for (qsizetype n = 0; n <= tenthLine; ++n) {
        SCOPED_TRACE(n);
        KStringStringRead in(text.left(n));
        KSummInfo read;
        EXPECT_FALSE(read.FromTokens(in));
    }

    // No value line begins with "<": such a line is a record tag, and the reader stops on it.
    KStringStringRead in("author\nkeywords\n<elem>\nnext line\n");
    KSummInfo read;
    EXPECT_FALSE(read.FromTokens(in));
    EXPECT_EQ(read.m_keywords, "keywords");
    EXPECT_EQ(read.m_description, "");
    EXPECT_EQ(NextLine(in), "next line");
}

} // namespace
