/*
 * Checks the conversions between values and their text form: numbers, flags, colours, rectangles,
 * tokens, multi-line texts and GUIDs. The fixture switches Qt and, where possible, C to a decimal
 * comma, which must not leak into written text. The remaining tests feed readers with damaged
 * input, which has to yield a defined value, and pass encoded texts through the string storage
 * classes. The line writers are compared with the plain conversions, so both ways of producing a
 * value's text must stay equal.
 */
#include "common/ValueText.h"

#include "common/RecordLines.h"
#include "common/StringStorage.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Runs with a locale whose decimal separator is ",", in Qt and, where the system has it, in C.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousQtLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A null locale name queries without changing anything. The result is copied into a
        // std::string because the next setlocale call may overwrite the buffer it points to.
        m_previousCLocale = std::setlocale(LC_NUMERIC, nullptr);
        // Returns null and leaves the C locale as it was when the system lacks this one; the test
        // then still runs with Qt's locale alone.
        m_cLocaleSwitched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    void TearDown() override
    {
        // Both locales are process-wide, so leaving them switched would change the tests that run
        // afterwards.
        QLocale::setDefault(m_previousQtLocale);
        std::setlocale(LC_NUMERIC, m_previousCLocale.c_str());
    }

    QLocale m_previousQtLocale;
    std::string m_previousCLocale;
    bool m_cLocaleSwitched = false;
};

TEST_F(CommaLocaleTest, DoublesUseADotAndReadBackExactly)
{
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    if (!m_cLocaleSwitched)
        std::printf("note: de_DE.UTF-8 is not installed; only Qt's locale has a decimal comma\n");
    // Rows with a null text check just the way there and back, at the limits of the type.
    const struct {
        double value;
        const char* text;
    } rows[] = {
        {0.0, "0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {1e20, "1e+20"},
        {1e-5, "1e-05"},
        {std::numeric_limits<double>::max(), nullptr},
        {std::numeric_limits<double>::min(), nullptr},
        {std::numeric_limits<double>::denorm_min(), nullptr},
        {-0.0, nullptr},
    };
    for (const auto& row : rows) {
        const QString text = Double2String(row.value);
        SCOPED_TRACE(text.toStdString());
        if (row.text) {
            EXPECT_EQ(text, row.text);
        }
        EXPECT_FALSE(text.contains(QLatin1Char(',')));
        const double back = String2Double(text);
        EXPECT_EQ(back, row.value);
        // The comparison above treats 0.0 and -0.0 as equal, so a lost minus sign shows up here
        // alone.
        EXPECT_EQ(std::signbit(back), std::signbit(row.value));
    }
    EXPECT_EQ(String2Double(u"1,5"), 1.0) << "a comma ends the number in every locale";
}

TEST_F(CommaLocaleTest, IntegerAtomsReadBack)
{
    for (const int value : {0, -7, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(String2Int(Int2String(value)), value);
    EXPECT_EQ(Int2String(-1234567), "-1234567");

    EXPECT_EQ(Bool2String(true), "1");
    EXPECT_EQ(Bool2String(false), "0");
    EXPECT_TRUE(String2Bool(Bool2String(true)));
    EXPECT_FALSE(String2Bool(Bool2String(false)));

    EXPECT_EQ(Color2String(Rgb(255, 0, 0)), "255");
    // Red sits in the lowest byte: 255 + 128 * 256 + 1 * 65536 = 98559.
    EXPECT_EQ(Color2String(Rgb(255, 128, 1)), "98559");
    EXPECT_EQ(Color2String(Rgb(255, 255, 255)), "16777215");
    // The last value also uses the top byte, which Rgb values leave at zero, and must survive as
    // well.
    for (const ColorRef color : {ColorRef(0), Rgb(1, 2, 3), Rgb(255, 255, 255), ColorRef(0xFFFFFFFF)})
        EXPECT_EQ(String2Color(Color2String(color)), color);

    const Rect rect(-10, 20, 3000000, -4000);
    EXPECT_EQ(Quad2String(rect), "-10,20,3000000,-4000");
    EXPECT_EQ(String2Quad(Quad2String(rect)), rect);

    EXPECT_EQ(FormatPositionDecimal(12345), "1234.5");
}

// Reading skips leading blanks, takes an optional sign and the digits right after it, and stops at
// the first other character. Without digits the result is 0, so "- 3" gives 0 and "0x10" stops at
// the x. Values out of range are clamped to the nearest int; the 39-digit row does not even fit in
// 64 bits, so the sum must not wrap while it is built.
TEST(ValueTextTest, String2IntTakesTheLeadingNumber)
{
    const struct {
        const char* text;
        int value;
    } rows[] = {
        {"", 0},
        {"abc", 0},
        {" 42 ", 42},
        {"\t8", 8},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"4 2", 4},
        {"-", 0},
        {"- 3", 0},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"123456789012345678901234567890123456789", 2147483647},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(String2Int(QString::fromUtf8(row.text)), row.value);
    }
    EXPECT_EQ(String2Int(u"\u0664\u0662"), 0) << "only ASCII digits are digits";
}

TEST(ValueTextTest, ReadersOfOtherAtomsTolerateAnyText)
{
    EXPECT_FALSE(String2Bool(u""));
    EXPECT_FALSE(String2Bool(u"abc"));
    EXPECT_TRUE(String2Bool(u"-3"));
    EXPECT_TRUE(String2Bool(u"2"));
    // Too large for an int but still not zero, so it counts as true.
    EXPECT_TRUE(String2Bool(u"99999999999"));

    EXPECT_EQ(String2Color(u""), 0u);
    EXPECT_EQ(String2Color(u"-1"), 0xFFFFFFFFu);
    // Clamped, not wrapped: keeping the low 32 bits would give 1215752191.
    EXPECT_EQ(String2Color(u"99999999999"), 0xFFFFFFFFu);

    // A number is read as far as it goes, but nan, infinity and overflow give 0, so no non-finite
    // value comes out of these texts.
    const struct {
        const char* text;
        double value;
    } doubles[] = {
        {"", 0}, {"abc", 0}, {" 2.5 ", 2.5}, {"+3", 3}, {"-0.125", -0.125}, {".5", 0.5},
        {"1.5abc", 1.5}, {"1e-3", 0.001}, {"nan", 0}, {"-inf", 0}, {"1e999", 0},
    };
    for (const auto& row : doubles) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(String2Double(QString::fromUtf8(row.text)), row.value);
    }

    // Blanks around the numbers are accepted, numbers after the fourth are ignored and absent ones
    // count as 0.
    EXPECT_EQ(String2Quad(u"1,2,3,4"), Rect(1, 2, 3, 4));
    EXPECT_EQ(String2Quad(u" 5 , 6 ,7,8,9"), Rect(5, 6, 7, 8));
    EXPECT_EQ(String2Quad(u"1,2"), Rect(1, 2, 0, 0));
    EXPECT_EQ(String2Quad(u""), Rect());
}

// GetToken removes the token and its separator from the front of line, and each character of
// separators counts on its own. An empty result may be a real token, as in "a,,b", so it cannot
// signal the end; the loop therefore runs by the expected count and then requires the line to be
// used up.
TEST(ValueTextTest, GetTokenSplitsAtAnySeparator)
{
    const struct {
        const char* line;
        const char* separators;
        QStringList tokens;
    } rows[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"a,", ",", {"a"}},
        {"a b;c", " ;", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"abc", "", {"abc"}},
        {"Ω,ž", ",", {"Ω", "ž"}},
        {"", ",", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        QString line = QString::fromUtf8(row.line);
        const QString separators = QString::fromUtf8(row.separators);
        QStringList tokens;
        for (qsizetype i = 0; i < row.tokens.size(); ++i)
            tokens.append(GetToken(line, separators));
        EXPECT_EQ(tokens, row.tokens);
        EXPECT_TRUE(line.isEmpty());
        EXPECT_EQ(GetToken(line, separators), "");
    }
}

// Writing must keep a text's own "</text>" line apart from the real end line, so "<" is escaped in
// every line. "&" is escaped too, or a text that contains "&lt;" would come back as "<".
TEST(ValueTextTest, MultiLineTextsRoundTripAndCannotLookLikeTags)
{
    const char* texts[] = {
        "",
        "a",
        "a\n",
        "\n",
        "\n\n",
        "a\n\nb",
        "trailing\n\n",
        "<tag>\nbody",
        "</text>",
        "x\n</text>\ny",
        "a & b < c > d",
        "&amp; &lt; &#13; are text",
        "&",
        "\ttab\t\n\t",
        "  leading blanks",
        "CR LF\r\nline\r\n",
        "lone\rCR\r",
        "Příliš žluťoučký kůň\nΩ≈ç√",
    };
    for (const char* utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        SCOPED_TRACE(utf8);
        const QStringList lines = EncodeHtml(text);
        for (const QString& line : lines) {
            EXPECT_NE(line, kTextEndLine);
            EXPECT_FALSE(line.startsWith(QLatin1Char('<'))) << line.toStdString();
            EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
        }

        KStringStringWrite out;
        WriteMultiLineString(out, text);
        // A following record shows that the reader consumes the end line and nothing beyond it.
        out.Write(QStringLiteral("next record\n"));
        KStringStringRead in(out.GetString());
        EXPECT_EQ(MultiLineStringFromTokens(in), text);
        QString next;
        ASSERT_TRUE(in.ReadLine(next)) << "the line after </text> is left for the caller";
        EXPECT_EQ(next, "next record");
    }
    // LF splits the text, so a final LF leaves an empty last entry. CR becomes "&#13;" because a
    // line reader would otherwise strip it as part of a CR LF line end.
    EXPECT_EQ(EncodeHtml(QStringLiteral("x<y & z\r\n")), (QStringList{"x&lt;y &amp; z&#13;", ""}));
}

// The line writers build their lines without strings of their own; each must give the atom's text.
TEST(ValueTextTest, LineWritersGiveTheAtomsTexts)
{
    KStringStringWrite lines;
    QString expected;
    // The range goes beyond int: 0xFFFFFFFF must stay positive, and INT64_MIN has no positive
    // counterpart, so a writer cannot simply negate it.
    for (const qint64 value : {qint64(0), qint64(7), qint64(-1), qint64(1234567890), qint64(INT32_MIN),
                               qint64(INT32_MAX), qint64(0xFFFFFFFFu), qint64(INT64_MIN), qint64(INT64_MAX)}) {
        WriteIntLine(lines, value);
        expected += QString::number(value) + "\n";
    }
    WriteIntLine(lines, ColorRef(0x00FF8000));
    expected += Color2String(0x00FF8000) + "\n";
    for (const bool value : {true, false}) {
        WriteBoolLine(lines, value);
        expected += Bool2String(value) + "\n";
    }
    for (const Rect& rect : {Rect(), Rect(-5, 10, -2147483647 - 1, 2147483647), Rect(1, 2, 3, 4)}) {
        WriteQuadLine(lines, rect);
        expected += Quad2String(rect) + "\n";
    }
    WriteTextLine(lines, QLatin1String("<elem>"));
    WriteTextLine(lines, QStringView(u"Ωmega"));
    // Far longer than the other lines here, so a length limit in the writer would show.
    const QString longTag = QString(200, QLatin1Char('t'));
    WriteTextLine(lines, QLatin1String(longTag.toLatin1()));
    expected += "<elem>\n" + QString::fromUtf8("Ωmega") + "\n" + longTag + "\n";
    EXPECT_EQ(lines.GetString(), expected);

    // Through a writer that keeps every piece as a string of its own, the same text.
    KCommonStorageWriteStringList pieces;
    WriteQuadLine(pieces, Rect(1, 2, 3, 4));
    WriteTextLine(pieces, QStringView(u"x"));
    // Joined with an empty separator, so the commas and line ends have to come from the pieces
    // themselves.
    EXPECT_EQ(pieces.GetStringList().join(QString()), "1,2,3,4\nx\n");
}

TEST(ValueTextTest, MultiLineReaderStopsAtTheEndOfTheText)
{
    // Only the entities of docs/file-formats.md are decoded: "&#10;" is no line break here.
    KStringStringRead in(QStringLiteral("one &lt;\ntwo &unknown; &amp &#10;&#13;&gt;"));
    EXPECT_EQ(MultiLineStringFromTokens(in), "one <\ntwo &unknown; &amp &#10;\r>");
    QString line;
    EXPECT_FALSE(in.ReadLine(line));

    // Braces are needed: with parentheses this would declare a function.
    KStringStringRead empty{QString()};
    EXPECT_EQ(MultiLineStringFromTokens(empty), "");
}

TEST(ValueTextTest, FormatPositionDecimalGivesMillimetres)
{
    // Units are tenths of a millimetre. For -5 the whole part is 0 and carries no sign, so "-0.5"
    // needs the sign written separately. The smallest int cannot be negated within int.
    const struct {
        int units;
        const char* text;
    } rows[] = {
        {125, "12.5"}, {-5, "-0.5"}, {0, "0.0"}, {10, "1.0"}, {-125, "-12.5"},
        {std::numeric_limits<int>::max(), "214748364.7"}, {std::numeric_limits<int>::min(), "-214748364.8"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FormatPositionDecimal(row.units), row.text) << row.units;
}

TEST(ValueTextTest, GenerateGuidGivesNewUpperCaseGuids)
{
    const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString first = GenerateGuid();
    const QString second = GenerateGuid();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    // Both have the right form, so this catches a generator that returns a constant.
    EXPECT_NE(first, second);
}

} // namespace
