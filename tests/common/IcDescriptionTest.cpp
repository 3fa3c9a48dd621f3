/*
 * Follows an IC description from its stored text to its drawing. The first tests write it as a
 * file, a copy text and a bare record body, read it back and compare objects and text, then give
 * the reader damaged or unusual input. The later ones check the pin geometry and draw into an
 * image or a recording context, comparing the result with positions from Body, PinPoint and
 * MeasureLabel. Pins count from 1 down the left side, rightwards along the bottom, up the right
 * side and leftwards along the top.
 */
#include "common/IcDrawing.h"
#include "common/KFontCollection.h"
#include "common/KIcDescription.h"
#include "common/KLogger.h"
#include "common/StringStorage.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// vertical is the number of pins on the left and again on the right, horizontal the same for
// bottom and top: (7, 0) gives 14 pins and (2, 1) gives 6.
KIcDescription Described(int vertical, int horizontal)
{
    KIcDescription ic;
    ic.SetVertical(vertical);
    ic.SetHorizontal(horizontal);
    return ic;
}

// The values are such that a mix-up shows: blanks and empty items in the lists, a description with
// tags and an ampersand, separators that differ, and 5 against 2 pins.
KIcDescription FullDescription()
{
    KIcDescription ic;
    ic.SetOuterLabels(QStringLiteral("A, B ,,C"));
    ic.SetInvertedPins(QStringLiteral("3, 15"));
    ic.SetDescription(QStringLiteral("first <line> & more\nsecond\n</text>"));
    ic.SetInnerLabels(QStringLiteral("&CLK, 12"));
    ic.SetHorizontalSeparators(QStringLiteral("1,7"));
    ic.SetLeftSeparator(true);
    ic.SetRightSeparator(false);
    ic.SetNotch(true);
    ic.SetVertical(5);
    ic.SetHorizontal(2);
    return ic;
}

QString Written(const KIcDescription& ic, bool withHeader)
{
    KStringStringWrite writer;
    if (withHeader)
        ic.Write(writer);
    else
        ic.WriteBody(writer);
    return writer.GetString();
}

// Each form is checked twice: the object read must equal the one written, and writing it again
// must give the same text. The second check would also catch a field that the comparison of
// objects overlooks.
TEST(IcDescriptionTest, TheThreeFormsReadBackAsWrittenByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        KIcDescription ic;
    };
    KIcDescription empty;
    empty.SetVertical(0);
    KIcDescription threeLines;
    threeLines.SetDescription(QStringLiteral("first\n\nthird & last"));
    KIcDescription blanks;
    blanks.SetOuterLabels(QStringLiteral(" , ,A , "));
    blanks.SetInvertedPins(QStringLiteral(",,"));
    blanks.SetInnerLabels(QStringLiteral("  "));
    blanks.SetHorizontalSeparators(QStringLiteral(" 1 ,2,"));
    // Lists that begin like a tag or like the entities that stand for one.
    KIcDescription tagLike;
    tagLike.SetOuterLabels(QStringLiteral("<CLK,Q"));
    tagLike.SetInvertedPins(QStringLiteral("<"));
    tagLike.SetInnerLabels(QStringLiteral("&lt;x"));
    tagLike.SetHorizontalSeparators(QStringLiteral("&amp;&gt;"));
    const Row rows[] = {{"defaults", KIcDescription()}, {"every field", FullDescription()}, {"no pins", empty},
                        {"three-line description", threeLines}, {"blanks and commas", blanks},
                        {"lists beginning with < or an entity", tagLike}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The `.nicd` file.
        const QString path = dir.filePath(QString::fromLatin1(row.name) + QStringLiteral(".nicd"));
        ASSERT_TRUE(row.ic.SaveToFile(path));
        const QByteArray file = testsupport::ReadBytes(path);
        KCommonStorageUnicodeFileRead fileReader;
        ASSERT_TRUE(fileReader.Init(path));
        KIcDescription fromFile;
        EXPECT_TRUE(fromFile.Read(fileReader));
        EXPECT_EQ(fromFile, row.ic);
        // Compared with the raw bytes on disk, so the encoding and the line ends are checked too.
        EXPECT_EQ(Written(fromFile, true).toUtf8(), file);
        // The copy text has the header too; the record body has none.
        const QString copy = Written(row.ic, true);
        EXPECT_EQ(copy.toUtf8(), file);
        const QString body = Written(row.ic, false);
        EXPECT_EQ(QString(KIcDescription::kHeader) + QLatin1Char('\n') + body, copy);
        KStringStringRead bodyReader(body);
        KIcDescription fromBody;
        EXPECT_TRUE(fromBody.ReadBody(bodyReader));
        EXPECT_EQ(fromBody, row.ic);
        EXPECT_EQ(Written(fromBody, false), body);
        // A reader takes a line beginning with < as a tag and stops there, so in a body only the
        // description's end mark may begin that way.
        for (const QString& line : body.split(QLatin1Char('\n')))
            EXPECT_TRUE(!line.startsWith(QLatin1Char('<')) || line == QStringLiteral("</text>")) << line.toStdString();
        // The copy text is appended, and pasting it keeps where the description lives.
        QString text = QStringLiteral("kept");
        row.ic.CopyToString(text);
        EXPECT_EQ(text, QStringLiteral("kept") + copy);
        // Starts with other pin counts, which pasting must replace, and with a name and path,
        // which it must keep. Equality with row.ic still holds, so it leaves name and path out.
        KIcDescription pasted = Described(3, 3);
        pasted.SetName(QStringLiteral("G\\other.nicd"));
        pasted.SetPath(dir.filePath(QStringLiteral("other.nicd")));
        EXPECT_TRUE(pasted.PasteFromString(copy));
        EXPECT_EQ(pasted, row.ic);
        EXPECT_EQ(pasted.GetName(), "G\\other.nicd");
        EXPECT_EQ(pasted.GetPath(), dir.filePath(QStringLiteral("other.nicd")));
    }
}

// Entities such as &gt; and &#13; in a list come back letter by letter. The writer escapes a
// leading < as &lt;, and also the ampersand of a leading &amp;, because &amp;B would otherwise be
// read back as &B.
TEST(IcDescriptionTest, ListsStoredBeforeTagLikeLinesWereEscapedReadAsTheyStand)
{
    KStringStringRead reader(QStringLiteral("&CLK\n&gt;2\n\n</text>\n&#13;\n\n0\n0\n0\n0\n7\n"));
    KIcDescription old;
    ASSERT_TRUE(old.ReadBody(reader));
    EXPECT_EQ(old.GetOuterLabels(), "&CLK");
    EXPECT_EQ(old.GetInvertedPins(), "&gt;2");
    EXPECT_EQ(old.GetInnerLabels(), "&#13;");
    KIcDescription tagLike;
    tagLike.SetOuterLabels(QStringLiteral("<A"));
    tagLike.SetInnerLabels(QStringLiteral("&amp;B"));
    const QStringList escaped = Written(tagLike, false).split(QLatin1Char('\n'));
    EXPECT_EQ(escaped.at(0), "&lt;A");
    EXPECT_EQ(escaped.at(4), "&amp;amp;B");
}

// Each list has one line in the stored form, so a break inside it would shift the fields that
// follow. The setters turn a break into one blank and count \r\n as a single break.
TEST(IcDescriptionTest, ALineBreakInAListBecomesABlankSoTheRecordStaysWholeAndReadsBackAlike)
{
    KIcDescription pasted;
    pasted.SetOuterLabels(QStringLiteral("A\nB\r\nC"));
    pasted.SetInvertedPins(QStringLiteral("1\r2"));
    pasted.SetInnerLabels(QStringLiteral("X\n"));
    pasted.SetHorizontalSeparators(QStringLiteral("\n3"));
    pasted.SetVertical(6);
    EXPECT_EQ(pasted.GetOuterLabels(), "A B C");
    EXPECT_EQ(pasted.GetInvertedPins(), "1 2");
    EXPECT_EQ(pasted.GetInnerLabels(), "X ");
    EXPECT_EQ(pasted.GetHorizontalSeparators(), " 3");
    KStringStringRead reader(Written(pasted, true));
    KIcDescription read;
    ASSERT_TRUE(read.Read(reader));
    EXPECT_EQ(read, pasted);

    // A file may hold a carriage return alone inside a list line.
    KStringStringRead stray(QStringLiteral("A\rB\n1\r\n\n</text>\nC\r\r\n\n0\n0\n0\n0\n7\n"));
    KIcDescription fromFile;
    ASSERT_TRUE(fromFile.ReadBody(stray));
    EXPECT_EQ(fromFile.GetOuterLabels(), "A B");
    EXPECT_EQ(fromFile.GetInvertedPins(), "1");
    // In C\r\r\n the last two characters end the line and the first \r becomes the blank.
    EXPECT_EQ(fromFile.GetInnerLabels(), "C ");
    KStringStringRead again(Written(fromFile, true));
    KIcDescription reread;
    ASSERT_TRUE(reread.Read(again));
    EXPECT_EQ(reread, fromFile);
}

// The example is taken from the format document itself, so a change to either side alone fails
// here. It has to be the first block after the heading that opens with a bare fence.
TEST(IcDescriptionTest, TheFormatExampleReadsAndWritesBack)
{
    const QByteArray page = testsupport::ReadBytes(testsupport::FixturePath("../../docs/file-formats.md"));
    const qsizetype section = page.indexOf("## IC descriptions (`.nicd`)");
    ASSERT_GE(section, 0);
    // 4 is the length of the fence with its line break; the example ends where the next fence
    // begins.
    const qsizetype start = page.indexOf("```\n", section) + 4;
    const QString example = QString::fromUtf8(page.mid(start, page.indexOf("```\n", start) - start));
    KStringStringRead reader(example);
    KIcDescription ic;
    ASSERT_TRUE(ic.Read(reader));
    EXPECT_EQ(ic.GetOuterLabels(), "VCC, OUT ,,GND");
    EXPECT_EQ(ic.GetInvertedPins(), "2,3");
    EXPECT_EQ(ic.GetDescription(), "a timer\nwith <two> lines & more");
    EXPECT_EQ(ic.GetInnerLabels(), "THR,TRIG,OUT,RST");
    EXPECT_EQ(ic.GetHorizontalSeparators(), "1");
    EXPECT_FALSE(ic.HasLeftSeparator());
    EXPECT_FALSE(ic.HasRightSeparator());
    EXPECT_TRUE(ic.HasNotch());
    EXPECT_EQ(ic.GetHorizontal(), 1);
    EXPECT_EQ(ic.GetVertical(), 1);
    EXPECT_EQ(IcListItems(ic.GetOuterLabels()), (std::vector<QString>{"VCC", " OUT", "", "GND"}));
    EXPECT_EQ(Written(ic, true), example);
}

// Fixes the order of the lines: header, outer labels, inverted pins, description with its end
// mark, inner labels, horizontal separators, left separator, right separator, notch, horizontal
// count, vertical count. In the description < and & are escaped and > is not. An empty description
// still takes one line, and the last empty item comes from the final line break.
TEST(IcDescriptionTest, TheDescriptionIsEscapedAndTheCountsComeHorizontalFirst)
{
    const QStringList lines = Written(FullDescription(), true).split(QLatin1Char('\n'));
    EXPECT_EQ(lines, (QStringList{QString(KIcDescription::kHeader), "A, B ,,C", "3, 15", "first &lt;line> &amp; more",
                                  "second", "&lt;/text>", "</text>", "&CLK, 12", "1,7", "1", "0", "1", "2", "5", ""}));
    const QStringList empty = Written(KIcDescription(), false).split(QLatin1Char('\n'));
    EXPECT_EQ(empty, (QStringList{"", "", "", "</text>", "", "", "0", "0", "0", "0", "7", ""}));
}

// Read takes one line off before the body whatever it holds, so text without a header line would
// lose its outer labels. An unknown header costs a log entry but not the description.
TEST(IcDescriptionTest, AnyFirstLineIsTheHeaderAndAnUnknownOneIsLogged)
{
    const QString body = Written(FullDescription(), false);
    for (const QString& header : {QString(KIcDescription::kHeader), QStringLiteral("Norvanta IC Description version 9"),
                                  QString()}) {
        SCOPED_TRACE(header.toStdString());
        testsupport::ScopedLogCapture log;
        KStringStringRead reader(header + QLatin1Char('\n') + body);
        KIcDescription ic;
        EXPECT_TRUE(ic.Read(reader));
        EXPECT_EQ(ic, FullDescription());
        EXPECT_EQ(log.Entries().size(), header == KIcDescription::kHeader ? 0u : 1u);
    }
}

// Counts are held to 0 to 256 and each one outside is logged, so -5 and 300 give two entries.
// 99999999999 is too large for 32 bits and must give 256 instead of wrapping; x reads as 0, which
// is in range and logs nothing.
TEST(IcDescriptionTest, PinCountsFromOutsideAreClampedAndLogged)
{
    struct Row {
        const char* horizontal;
        const char* vertical;
        int h;
        int v;
        size_t logged;
    };
    const Row rows[] = {{"3", "0", 3, 0, 0},          {"256", "256", 256, 256, 0}, {"-5", "300", 0, 256, 2},
                        {"99999999999", "x", 256, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.horizontal) + " " + row.vertical);
        testsupport::ScopedLogCapture log;
        KStringStringRead reader(QStringLiteral("\n\n</text>\n\n\n0\n0\n0\n%1\n%2\n")
                                     .arg(QLatin1String(row.horizontal), QLatin1String(row.vertical)));
        KIcDescription ic;
        EXPECT_TRUE(ic.ReadBody(reader));
        EXPECT_EQ(ic.GetHorizontal(), row.h);
        EXPECT_EQ(ic.GetVertical(), row.v);
        EXPECT_EQ(ic.GetPitch(), KIcDescription::kPitch);
        EXPECT_EQ(log.Entries().size(), row.logged);
    }
}

// A foreign tag makes the read fail, but its line is used up, so the caller continues with the
// line after it: next after <rect>, and after once <wire> has stood in for a count.
TEST(IcDescriptionTest, ABodyStopsAtATagAndAtTheEnd)
{
    const struct {
        const char* name;
        const char* text;
        const char* rest;
    } rows[] = {
        {"description without its end", "a\nb\nline\n<rect>\nnext\n", "next"},
        {"a tag for a count", "a\nb\n\n</text>\nc\nd\n1\n<wire>\nafter\n", "after"},
        {"cut short", "a\nb\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KStringStringRead reader(QString::fromLatin1(row.text));
        KIcDescription ic;
        EXPECT_FALSE(ic.ReadBody(reader));
        EXPECT_EQ(reader.ReadRest(), row.rest[0] ? QString::fromLatin1(row.rest) + QLatin1Char('\n') : QString());
    }
}

// Blanks are dropped only before a comma, so the last item keeps its own. An empty list is one
// empty item, not none. In a number list an item that is no number gives 0 and keeps its place, as
// do the x and the empty item after the final comma here.
TEST(IcDescriptionTest, ListItemsKeepLeadingBlanksAndTrimTrailingOnes)
{
    EXPECT_EQ(IcListItems(QStringLiteral("A, B , C")), (std::vector<QString>{"A", " B", " C"}));
    EXPECT_EQ(IcListItems(QStringLiteral("x ,y ")), (std::vector<QString>{"x", "y "}));
    EXPECT_EQ(IcListItems(QString()), (std::vector<QString>{""}));
    EXPECT_EQ(IcNumberList(QStringLiteral("3, 15,x,")), (std::vector<int>{3, 15, 0, 0}));
}

// The pitch is 40. With 7 pins a side the body is 400 high and pin k on the left lies 40 * (k + 1)
// below the top, so the first and last are both 80 from the ends. The right side counts upwards,
// hence the subtraction from the bottom.
TEST(IcDescriptionTest, GeometryOfTheBodyAndThePins)
{
    const Point c(1000, 2000);
    const KIcDescription dip = Described(7, 0);
    EXPECT_EQ(dip.Body(c), Rect(880, 1800, 1120, 2200));
    ASSERT_EQ(dip.PinCount(), 14);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(dip.PinPoint(c, k), Point(880, 1800 + 40 * (k + 1)));
        EXPECT_EQ(dip.PinPoint(c, 7 + k), Point(1120, 2200 - 40 * (k + 1)));
    }
    const struct {
        int h;
        int width;
        int lastFromLeft;
    } sides[] = {{2, 240, 80}, {3, 240, 120}, {5, 240, 200}, {6, 280, 240}};
    // Bottom pins lie 40 apart, starting 40 from the left. The body stays 240 wide as long as 40
    // remains after the last pin: 5 pins end at 200 and fit, 6 end at 240 and widen it to 280.
    for (const auto& side : sides) {
        SCOPED_TRACE(side.h);
        const KIcDescription ic = Described(7, side.h);
        const Rect body = ic.Body(c);
        EXPECT_EQ(body.Width(), side.width);
        EXPECT_EQ(ic.PinPoint(c, 8), Point(body.left + 40, body.bottom));
        EXPECT_EQ(ic.PinPoint(c, 7 + side.h), Point(body.left + side.lastFromLeft, body.bottom));
        EXPECT_EQ(ic.PinPoint(c, ic.PinCount()), Point(body.left + 40, body.top));
    }
    const KIcDescription small = Described(2, 1);
    const Rect b = small.Body(c);
    EXPECT_EQ(small.PinPoints(c), (std::vector<Point>{{b.left, b.top + 80}, {b.left, b.top + 120}, {b.left + 40, b.bottom},
                                                       {b.right, b.top + 120}, {b.right, b.top + 80}, {b.left + 40, b.top}}));
}

// SaveToFile uses the path it is given and Save the one set in the object; both report failure by
// their result. In the last row the second save writes over the file of the first.
TEST(IcDescriptionTest, SavingWhereNoFileCanBeMadeFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::ScopedLogCapture log;
    const struct {
        const char* name;
        QString path;
        bool saved;
    } rows[] = {{"no path", QString(), false},
                {"unwritable", QStringLiteral("/proc/norvanta-no-such-folder/a.nicd"), false},
                {"a new file", dir.filePath(QStringLiteral("a.nicd")), true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KIcDescription().SaveToFile(row.path), row.saved);
        KIcDescription ic = Described(3, 1);
        ic.SetPath(row.path);
        EXPECT_EQ(ic.Save(), row.saved);
        EXPECT_EQ(QFile::exists(row.path), row.saved);
    }
}

// Checks pixels from a real painter. The body reaches 120 sideways and 200 up and down from the
// centre, so it fits into the 300 units on each side of the origin.
TEST(IcDescriptionTest, DrawnCentredInBlackWithTheNotchWhenSet)
{
    KIcDescription ic = Described(7, 0);
    ic.SetOuterLabels(QStringLiteral("VCC,B,C"));
    const Rect body = ic.Body(Point());
    for (const bool notch : {false, true}) {
        SCOPED_TRACE(notch);
        ic.SetNotch(notch);
        // One pixel a unit, the origin in the middle of the image.
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painting before the pixels are read.
            PainterDc dc(image, 96, 96);
            dc.SetViewportOrigin({300, 300});
            ic.Draw(dc, false);
        }
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Anti-aliased edges are grey, never coloured.
                EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
                if (c.red() < 128)
                    ++dark;
            }
        }
        EXPECT_GT(dark, 0);
        EXPECT_LT(image.pixelColor(300 + body.left, 300).red(), 128);
        EXPECT_LT(image.pixelColor(300 + body.right, 300).red(), 128);
        // The notch dips 12 units into the body below the middle of the top edge.
        const bool dipped = image.pixelColor(300, 300 + body.top + 9).red() < 128;
        // The probe sits at depth 9 because a curve whose inner control points lie 12 below its
        // ends comes down three quarters of that at its middle.
        EXPECT_EQ(dipped, notch);
    }
}

// There are no labels, so any text recorded is an outlet number. Joining the texts in the order of
// the calls checks that they are drawn in pin order too.
TEST(IcDescriptionTest, OutletNumbersRunOverThePinsInOrder)
{
    const KIcDescription ic = Described(2, 1);
    for (const bool numbers : {false, true}) {
        RecordingDc dc;
        ic.Draw(dc, numbers);
        QStringList texts;
        for (const RecordedCall& call : dc.Calls()) {
            if (call.call == DcCall::TextAt || call.call == DcCall::TextBox)
                texts.append(call.text);
        }
        EXPECT_EQ(texts.join(' '), numbers ? "1 2 3 4 5 6" : "");
    }
}

// m_fonts is built from m_collection, so the collection has to stay declared before it.
class IcRendererTest : public ::testing::Test {
protected:
    KFontCollection m_collection;
    KFontCollectionIcFonts m_fonts{m_collection};
};

// The pointers lead into the calls kept by dc, so it has to outlive them and must not be drawn
// into while they are in use.
std::vector<const RecordedCall*> CallsOf(const RecordingDc& dc, DcCall kind)
{
    std::vector<const RecordedCall*> calls;
    for (const RecordedCall& call : dc.Calls()) {
        if (call.call == kind)
            calls.push_back(&call);
    }
    return calls;
}

// The body has 14 pins, so 15 and 0 name none and are passed over; only pin 3 gets a circle. It
// lies 160 below the top, and its circle of 10 units spans 155 to 165 and touches the edge from
// outside.
TEST_F(IcRendererTest, CirclesSeparatorsAndNotchFollowTheirLists)
{
    KIcDescription ic = Described(7, 0);
    ic.SetInvertedPins(QStringLiteral("3,15,0"));
    ic.SetHorizontalSeparators(QStringLiteral("1,7,8,9,15"));
    ic.SetNotch(true);
    const Point c(500, 500);
    RecordingDc dc;
    const DeviceState before = dc.State();
    KIcRenderer(ic, KPivot(c, 0, false, false), m_fonts).Draw(dc, Rgb(0, 0, 255));
    const Rect body = ic.Body(c);

    const auto circles = CallsOf(dc, DcCall::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->box, Rect(body.left - 10, body.top + 155, body.left, body.top + 165));
    const auto beziers = CallsOf(dc, DcCall::Bezier);
    ASSERT_EQ(beziers.size(), 1u);
    EXPECT_EQ(beziers[0]->points, (std::vector<Point>{{489, body.top}, {490, body.top + 12}, {510, body.top + 12},
                                                     {511, body.top}}));
    // Pin 1 on the left and pin 9 (second from the bottom on the right) have one each; the lowest pins
    // (7 and 8) and 15 beyond the pins none.
    std::vector<std::pair<Point, Point>> lines;
    for (const RecordedCall* call : CallsOf(dc, DcCall::Line))
        lines.emplace_back(call->points[0], call->points[1]);
    ASSERT_EQ(lines.size(), 6u);
    // A separator lies 20 below its pin, halfway to the next one down, and is 44 long: pin 1 at 80
    // gives 100, and pin 9 at 280 gives 300.
    EXPECT_EQ(lines[0], std::make_pair(Point(body.left, body.top + 100), Point(body.left + 44, body.top + 100)));
    EXPECT_EQ(lines[1], std::make_pair(Point(body.right - 44, body.top + 300), Point(body.right, body.top + 300)));
    for (const RecordedCall& call : dc.Calls()) {
        EXPECT_EQ(call.state.pen, Pen::Simple(PenStyle::Solid, 2, Rgb(0, 0, 255)));
        EXPECT_EQ(call.state.brush.style, BrushStyle::Hollow);
    }
    // The caller goes on with the same context, so Draw has to put back the pen, brush and font it
    // selected.
    EXPECT_EQ(dc.State(), before);
}

// Length alone does not decide: 12 stands upright, but A and 0 are turned like 123 although they
// are shorter. The list begins with a comma because its first item belongs to the pin on the left.
TEST_F(IcRendererTest, ShortLabelsStandUprightAndLongOnesOfTheBottomAndTopAreTurned)
{
    KIcDescription ic = Described(1, 4);
    // Pins: 1 left, 2..5 bottom, 6 right, 7..10 top; inner labels of the bottom.
    ic.SetInnerLabels(QStringLiteral(",12,123,A,0"));
    RecordingDc dc;
    const Point c(0, 0);
    KIcRenderer(ic, KPivot(c, 0, false, false), m_fonts).Draw(dc, 0);
    const auto upright = CallsOf(dc, DcCall::TextBox);
    const auto turned = CallsOf(dc, DcCall::TextAt);
    ASSERT_EQ(upright.size(), 1u);
    EXPECT_EQ(upright[0]->text, "12");
    const Size w12 = m_fonts.MeasureLabel(QStringLiteral("12"));
    const Point pin2 = ic.PinPoint(c, 2);
    EXPECT_EQ(upright[0]->box.left, pin2.x - w12.cx / 2);
    EXPECT_EQ(upright[0]->box.top, pin2.y - 8 - w12.cy);
    // "123", "A" and "0" at pins 3, 4 and 5: centred across the pin's line, running up from 8 inside.
    ASSERT_EQ(turned.size(), 3u);
    for (size_t i = 0; i < turned.size(); ++i) {
        const RecordedCall& call = *turned[i];
        SCOPED_TRACE(call.text.toStdString());
        EXPECT_EQ(call.state.font.escapement, 900);
        const Size size = m_fonts.MeasureLabel(call.text);
        // Escapement 900 is a quarter turn in tenths of a degree, so the text runs upwards and its
        // height lies across the pin's line. Half of cy to the left therefore centres it, and
        // pin2.y serves the three labels because bottom pins share one y.
        EXPECT_EQ(call.points[0], Point(ic.PinPoint(c, 3 + int(i)).x - size.cy / 2, pin2.y - 8));
        EXPECT_EQ(call.state.backgroundMode, BackgroundMode::Transparent);
    }
}

// A label of the left side starts 8 inside its pin and runs inwards. A half turn or a left-right
// mirror brings the pin to the right, where inwards is leftwards, so the text must end at its
// point to stay in the body. Both together cancel out.
TEST_F(IcRendererTest, TurningHalfwayOrMirroringMakesTheLeftInnerLabelsEndAtTheirPoints)
{
    KIcDescription ic = Described(2, 0);
    ic.SetInnerLabels(QStringLiteral("LONG"));
    const Size size = m_fonts.MeasureLabel(QStringLiteral("LONG"));
    const Point c(100, 100);
    const struct {
        const char* name;
        int turns;
        bool mirrorLeftRight;
        bool endsAtPoint;
    } rows[] = {{"plain", 0, false, false}, {"turned by 4", 4, false, true}, {"mirrored", 0, true, true},
                {"both", 4, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const KPivot pivot(c, row.turns, false, row.mirrorLeftRight);
        RecordingDc dc;
        KIcRenderer(ic, pivot, m_fonts).Draw(dc, 0);
        const auto texts = CallsOf(dc, DcCall::TextBox);
        ASSERT_EQ(texts.size(), 1u);
        const Point at = pivot.PrevodBodu(ic.PinPoint(c, 1) + Point(8, 0));
        EXPECT_EQ(texts[0]->box.left, row.endsAtPoint ? at.x - size.cx : at.x);
        EXPECT_EQ(texts[0]->box.top, at.y - size.cy / 2);
    }
}

// Long labels, circles and separators on the sides test the bounds at each of the 8 turns. The
// bounds stay centred on the pivot, so a long label on one side makes room on the opposite side as
// well.
TEST_F(IcRendererTest, TheDrawnBoundsHoldEverythingDrawnAtEveryTurnAndMirror)
{
    KIcDescription ic = Described(3, 2);
    ic.SetOuterLabels(QStringLiteral("a very long outer label,B,CLOCK,7,x,y,z,w,ENABLE,Q"));
    ic.SetInnerLabels(QStringLiteral("IN,2,OUTPUT,4,5,6,7,8,9,10"));
    ic.SetInvertedPins(QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    ic.SetNotch(true);
    ic.SetLeftSeparator(true);
    ic.SetRightSeparator(true);
    const Point c(3000, 4000);
    for (int turns = 0; turns < 8; ++turns) {
        for (const bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << "turns " << turns << " mirror " << mirror);
            const KIcRenderer renderer(ic, KPivot(c, turns, mirror, false), m_fonts);
            const Rect bounds = renderer.DrawnBounds();
            EXPECT_EQ(bounds.Center(), c);
            RecordingDc dc;
            renderer.Draw(dc, 0);
            for (const RecordedCall& call : dc.Calls()) {
                Rect drawn = call.box;
                if (call.call == DcCall::TextAt) {
                    const Size size = m_fonts.MeasureLabel(call.text);
                    const Point p = call.points[0];
                    // A turned text starts at p and runs upwards, so its length cx is taken from y
                    // and its height cy extends to the right.
                    drawn = Rect(p.x, p.y - size.cx, p.x + size.cy, p.y);
                } else if (!call.points.empty()) {
                    // Calls with points are measured by the box around them. For a Bezier curve
                    // that is enough, because it never leaves the box of its control points.
                    drawn = Rect(call.points[0], call.points[0]);
                    for (const Point& p : call.points)
                        drawn = Rect::BoundsUnion(drawn, Rect(p, p));
                }
                EXPECT_TRUE(drawn.left >= bounds.left && drawn.top >= bounds.top && drawn.right <= bounds.right &&
                            drawn.bottom <= bounds.bottom)
                    << call.ToString().toStdString();
            }
        }
    }
}

// The size is measured from the centre, so the longer label of two facing sides counts for both:
// RIGHT SIDE for the width, BOTTOM LABEL for the height. The height also adds cx, the label's
// length, as if the text ran up and down. Without labels the 8 is still added: 120 + 8 and 200 + 8
// give (128, 208).
TEST_F(IcRendererTest, TheLabelledSizeCountsTheOuterLabelsOfEachPair)
{
    KIcDescription ic = Described(1, 1);
    // Pins: 1 left, 2 bottom, 3 right, 4 top.
    ic.SetOuterLabels(QStringLiteral("L,BOTTOM LABEL,RIGHT SIDE,T"));
    ic.SetInnerLabels(QStringLiteral("an inner label that does not count"));
    const Size size = KIcRenderer(ic, KPivot(), m_fonts).LabelledHalfSize();
    const Size body = ic.HalfBody();
    EXPECT_EQ(size.cx, body.cx + m_fonts.MeasureLabel(QStringLiteral("RIGHT SIDE")).cx + 8);
    EXPECT_EQ(size.cy, body.cy + m_fonts.MeasureLabel(QStringLiteral("BOTTOM LABEL")).cx + 8);
    EXPECT_EQ(KIcRenderer(Described(7, 0), KPivot(), m_fonts).LabelledHalfSize(), Size(128, 208));
}

} // namespace
