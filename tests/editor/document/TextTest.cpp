/*
 * Checks how texts and labels are measured, stored, hit, drawn and edited, and that TextMeasure's
 * quick way of finding a text's box agrees with a full layout. MakeLabel ties a label to a
 * CDrawDoc that supplies its fonts, so the document has to outlive it. Drawing goes to a
 * RecordingDc, whose calls are then examined, and the text dialog is replaced by a prepared
 * answer. The TextMeasure tests hold Extent against LaidOut, and use SumsAdvances to learn which
 * of the two ways was taken.
 */
#include "editor/document/CText.h"

#include "common/KPivot.h"
#include "common/StringStorage.h"
#include "editor/document/KFreeText.h"
#include "editor/document/SymbolDialogSeam.h"
#include "editor/document/TextMeasure.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/TextLayout.h"
#include "tests/support/TestSupport.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <utility>

namespace {

// A label as the document makes one: left-aligned on its anchor, measured with the document's fonts.
std::unique_ptr<CText> MakeLabel(CDrawDoc& doc, Point anchor, const QString& text, bool visible = true)
{
    // Starts as an empty box on the anchor and without a font, since a label takes its font from
    // the document.
    auto label = std::make_unique<CText>(Rect(anchor.x, anchor.y, anchor.x, anchor.y), text, kTextKindTypeLabel, 0,
                                         nullptr, 0);
    // Has to be set before RecalcExtent, which finds the label's font through it. Visibility comes
    // first too, because an invisible label is measured as an empty box.
    label->m_pDocument = &doc;
    label->SetVisible(visible);
    label->SetAlignment(CText::kAlignLeft);
    label->RecalcExtent();
    return label;
}

// The stored form is four lines: the text, the anchor's x and y, and 1 or 0 for visible.
QString LabelLines(const CText& label)
{
    KStringStringWrite writer;
    label.WriteLabel(writer);
    return writer.GetString();
}

// Follows a label from anchor to measured box, to stored lines, to a second label and back to a
// box. If any step rounded differently, labels would creep a little with each save and load.
TEST(TextTest, LabelAnchorsRoundTrip)
{
    struct Row {
        const char* name;
        Point anchor;
    };
    // Parity and sign matter because halving rounds: in whole numbers 801 / 2 is 400, while -151 /
    // 2 is -75 and not -76.
    const Row rows[] = {
        {"even", {1200, 800}},  {"odd", {1201, 801}},          {"negative odd", {-35, -151}},
        {"negative even", {-36, -150}}, {"zero", {0, 0}},
    };
    CDrawDoc doc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& text : {QStringLiteral("R12"), QStringLiteral("Ag|"), QStringLiteral("10 kΩ")}) {
            SCOPED_TRACE(text.toStdString());
            const auto label = MakeLabel(doc, row.anchor, text);
            const Rect box = label->GetPosition();
            // An empty box would pass the comparisons below without showing anything, so the test
            // stops here.
            ASSERT_GT(box.Width(), 0);
            ASSERT_GT(box.Height(), 0);
            // Left alignment puts the box's left edge on the anchor, whatever the width.
            EXPECT_EQ(box.left, row.anchor.x);
            EXPECT_EQ(label->GetAnchor(), row.anchor);
            // A negative odd y gives -1 here and not 1, so the comparison with 0 sorts negative
            // values correctly too.
            if (row.anchor.y % 2 == 0) {
                EXPECT_EQ(box.Height() % 2, 0);
            }

            const QString written = LabelLines(*label);
            // For "R12" at (1200, 800) this is "R12", "1200", "800" and "1", each on its own line.
            EXPECT_EQ(written, text + QStringLiteral("\n%1\n%2\n1\n").arg(row.anchor.x).arg(row.anchor.y));
            KStringStringRead reader(written);
            // The flag chooses the kind, true for a type label and false for a value label. The
            // caller owns the result.
            const std::unique_ptr<CText> read(CText::ReadLabel(reader, true));
            // A label just read has no document and only an empty box on its anchor, so both steps
            // are needed before its box can be compared.
            read->m_pDocument = &doc;
            read->RecalcExtent();
            EXPECT_EQ(read->GetPosition(), box);
            EXPECT_EQ(read->GetAlignment(), CText::kAlignLeft);
            EXPECT_EQ(read->GetTextKind(), kTextKindTypeLabel);
            EXPECT_EQ(LabelLines(*read), written);
            // Measuring again in place does not move it either.
            read->RecalcExtent();
            EXPECT_EQ(read->GetPosition(), box);
        }
    }
}

TEST(TextTest, ReadLabelGivesTheKindAndVisibilityRead)
{
    // The last line, 0, makes the label invisible.
    KStringStringRead reader(QStringLiteral("10k\n50\n60\n0\n"));
    const std::unique_ptr<CText> label(CText::ReadLabel(reader, false));
    EXPECT_EQ(label->GetText(), QStringLiteral("10k"));
    EXPECT_EQ(label->GetTextKind(), kTextKindValueLabel);
    EXPECT_FALSE(label->IsVisible());
    // Nothing has measured it yet, so the box is still the bare anchor.
    EXPECT_EQ(label->GetPosition(), Rect(50, 60, 50, 60));
    EXPECT_EQ(label->m_shape, kShapeText);
    EXPECT_EQ(label->m_kind, kKindText);
}

TEST(TextTest, LabelTextStaysOnOneLine)
{
    struct Row {
        const char* name;
        QString text;
        QString line;
    };
    // A CR LF pair becomes one blank, and so does a lone CR or LF. In "LF CR" the two do not form
    // a pair, so two blanks come out.
    const Row rows[] = {
        {"CR LF", QStringLiteral("R\r\n1"), QStringLiteral("R 1")},
        {"CR", QStringLiteral("R\r1"), QStringLiteral("R 1")},
        {"LF", QStringLiteral("R\n1"), QStringLiteral("R 1")},
        {"LF CR", QStringLiteral("R\n\r1"), QStringLiteral("R  1")},
        {"two pairs", QStringLiteral("\r\nR\r\n\r\n1"), QStringLiteral(" R  1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The constructor and SetText are separate ways in, and both must join the lines.
        CText label(Rect(10, 20, 10, 20), row.text, kTextKindValueLabel, 0, nullptr, 0);
        EXPECT_EQ(label.GetText(), row.line);
        label.SetText(row.text);
        EXPECT_EQ(label.GetText(), row.line);
        // Written on one line also when the text was put in place behind SetText's back.
        label.m_text = row.text;
        // Here m_text still holds the breaks, so the writer itself must replace them; otherwise
        // the extra lines would be read back as coordinates.
        EXPECT_EQ(LabelLines(label), row.line + QStringLiteral("\n10\n20\n1\n"));
    }
    // Free texts keep their lines.
    CText text(Rect(), QStringLiteral("a\nb"), kTextKindText, 0, nullptr, 0);
    // The class is the same CText as above, so it is the text kind that decides whether breaks are
    // kept.
    EXPECT_EQ(text.GetText(), QStringLiteral("a\nb"));
}

TEST(TextTest, InvisibleAndEmptyLabelsAreNeverHit)
{
    CDrawDoc doc;
    const Point anchor(500, 300);
    // Covers the label many times over, so a miss can only come from the label's state and not
    // from its place.
    const Rect everything(-10000, -10000, 10000, 10000);

    const auto shown = MakeLabel(doc, anchor, QStringLiteral("R1"));
    // A point shown to hit the visible label first; only then does a miss on the others mean
    // anything.
    const Point inside = shown->GetPosition().Center();
    ASSERT_TRUE(shown->HitTestPoint(inside));
    ASSERT_EQ(shown->HitTest(inside, nullptr, false), 1);
    ASSERT_TRUE(shown->Intersects(everything));

    struct Row {
        const char* name;
        QString text;
        bool visible;
    };
    for (const Row& row : {Row{"invisible", QStringLiteral("R1"), false}, Row{"empty", QString(), true},
                           Row{"empty invisible", QString(), false}}) {
        SCOPED_TRACE(row.name);
        const auto label = MakeLabel(doc, anchor, row.text, row.visible);
        // With nothing to show, the measured box stays empty on the anchor.
        EXPECT_EQ(label->GetPosition(), Rect(anchor.x, anchor.y, anchor.x, anchor.y));
        EXPECT_FALSE(label->HitTestPoint(anchor));
        EXPECT_FALSE(label->HitTestPoint(inside));
        EXPECT_EQ(label->HitTest(anchor, nullptr, false), 0);
        EXPECT_FALSE(label->Intersects(everything));
        RecordingDc dc;
        // Drawn as selected, yet not even the selection frame may appear.
        label->Render(&dc, true);
        EXPECT_TRUE(dc.Calls().empty());
    }

    // Hidden after it was measured: the box is still there, but nothing hits it.
    shown->SetVisible(false);
    EXPECT_FALSE(shown->HitTestPoint(inside));
    EXPECT_EQ(shown->HitTest(inside, nullptr, false), 0);
    EXPECT_FALSE(shown->Intersects(everything));
}

// SetTurns on a label is ignored, and neither the stored turns nor the box changes.
TEST(TextTest, LabelsDoNotTurn)
{
    CDrawDoc doc;
    const auto label = MakeLabel(doc, {400, 400}, QStringLiteral("C3"));
    const Rect box = label->GetPosition();
    label->SetTurns(2);
    EXPECT_EQ(label->GetTurns(), 0);
    EXPECT_EQ(label->GetPosition(), box);
}

// One turn is an eighth of a circle, so an odd number leaves the text standing diagonally. Its box
// then no longer describes where it is, and hits must go by the slanted outline.
TEST(TextTest, OddTurnsHitByTheTurnedOutline)
{
    CDrawDoc doc;
    const EFont font;
    for (int turns = 0; turns < 8; ++turns) {
        SCOPED_TRACE(turns);
        KFreeText text(Rect(2000, 1000, 2000, 1000), QStringLiteral("A rather long free text"), kTextKindText, turns,
                       &font);
        text.m_pDocument = &doc;
        text.RecalcExtent();
        const Rect box = text.GetPosition();
        // Turning the box by the same turns gives the box in which the text lies flat.
        const Rect unturned = TurnRect(box, turns);
        // The text has to be much longer than it is high, or the slanted strip could reach into
        // the corner tested below.
        ASSERT_GT(unturned.Width(), 4 * unturned.Height());
        const Rect nearCorner(box.left, box.top, box.left + 4, box.top + 4);
        // The anchor is the centre of the text, which the strip covers at every turn.
        const Rect atCentre(1998, 998, 2002, 1002);
        EXPECT_TRUE(text.Intersects(atCentre));
        // With even turns the text fills its box up to the corners; with odd ones it runs
        // diagonally and leaves this corner free.
        EXPECT_EQ(text.Intersects(nearCorner), turns % 2 == 0);

        // A repaint reaches the ends of the turned text, which stand far above and below the box.
        const Rect bound = text.GetBoundRect();
        if (turns % 2 == 1) {
            // A strip of length L on a diagonal rises about 0.707 L, and 7 / 10 stays just below
            // that. For a length of 200 the true rise is about 141 and at least 140 is asked for.
            EXPECT_GE(bound.Height(), unturned.Width() * 7 / 10);
        }
        // The union equals the bound only if the box lies wholly inside it.
        EXPECT_TRUE(Rect::Union(bound, box) == bound);
    }
}

TEST(TextTest, RenderTurnsAboutTheTextCentre)
{
    CDrawDoc doc;
    EFont font;
    font.m_color = Rgb(0, 128, 255);
    for (int turns = 0; turns < 8; ++turns) {
        SCOPED_TRACE(turns);
        KFreeText text(Rect(700, 500, 700, 500), QStringLiteral("Turned"), kTextKindLettering, turns, &font);
        text.m_pDocument = &doc;
        text.RecalcExtent();
        RecordingDc dc;
        // Remembered so that the last check can show that Render puts the old font back.
        const Font before = dc.CurrentFont();
        text.Render(&dc, false);
        // An unselected text is a single call, with no frame around it.
        ASSERT_EQ(dc.Calls().size(), 1u);
        const RecordedCall& call = dc.Calls()[0];
        EXPECT_EQ(call.call, DcCall::TextBox);
        EXPECT_EQ(call.text, QStringLiteral("Turned"));
        EXPECT_EQ(call.state.font, font.GetLogFont());
        EXPECT_EQ(call.state.textColor, font.m_color);
        EXPECT_EQ(call.state.backgroundMode, BackgroundMode::Transparent);
        // Drawn unturned in the measured box, which the transform turns about its centre.
        EXPECT_EQ(call.box, TurnRect(text.GetPosition(), turns));
        const QTransform& world = call.state.mapping.WorldTransform();
        // 141.3716 / 180 is about 0.785398, an eighth of a circle in radians. It differs from the
        // exact value by some 4e-7, more than the tolerance of 1e-9, so replacing it with a
        // precise pi would make the test fail.
        const double a = -turns * 141.3716 / 180.0;
        // The four numbers of a plain rotation: the cosine twice, and the sine with opposite
        // signs, so there is no scaling or mirroring.
        EXPECT_NEAR(world.m11(), std::cos(a), 1e-9);
        EXPECT_NEAR(world.m12(), std::sin(a), 1e-9);
        EXPECT_NEAR(world.m21(), -std::sin(a), 1e-9);
        EXPECT_NEAR(world.m22(), std::cos(a), 1e-9);
        const QPointF centre = world.map(QPointF(700, 500));
        // One unit of slack, because the middle of a box with whole-number edges may lie off the
        // anchor by a fraction.
        EXPECT_NEAR(centre.x(), 700, 1.0);
        EXPECT_NEAR(centre.y(), 500, 1.0);
        // The transform is gone after Render; if it stayed, whatever is drawn next would be turned
        // as well.
        EXPECT_FALSE(dc.GetMapping().HasWorldTransform());
        EXPECT_EQ(dc.CurrentFont(), before);
    }
}

TEST(TextTest, LabelsDrawInTheDocumentFontInBlackWithAFrameWhenSelected)
{
    CDrawDoc doc;
    const auto label = MakeLabel(doc, {300, 200}, QStringLiteral("K4"));
    // A pen colour other than black, to show that it does not reach the label's text or its frame.
    label->m_props.m_penColor = Rgb(255, 0, 0);
    RecordingDc dc;
    label->Render(&dc, true);
    // One call for the text and four for the sides of the frame.
    ASSERT_EQ(dc.Calls().size(), 5u);
    EXPECT_EQ(dc.Calls()[0].call, DcCall::TextBox);
    EXPECT_EQ(dc.Calls()[0].state.font, doc.GetFont(kTextKindTypeLabel, 0));
    EXPECT_EQ(dc.Calls()[0].state.textColor, Rgb(0, 0, 0));
    EXPECT_FALSE(dc.Calls()[0].state.mapping.HasWorldTransform());

    Rect frame = label->GetPosition();
    // The frame stands off the text by a different amount on each side.
    frame.Inflate(5, 3, 6, 2);
    // Four sides need five points, the last repeating the first. Side i runs from corners[i - 1]
    // to corners[i].
    const Point corners[] = {{frame.left, frame.bottom}, {frame.right, frame.bottom}, {frame.right, frame.top},
                             {frame.left, frame.top}, {frame.left, frame.bottom}};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // Call 0 is the text, so side i is also call i.
        const RecordedCall& line = dc.Calls()[size_t(i)];
        EXPECT_EQ(line.call, DcCall::Line);
        EXPECT_EQ(line.points, (std::vector<Point>{corners[i - 1], corners[i]}));
        EXPECT_EQ(line.state.pen.width, 4);
        EXPECT_EQ(line.state.pen.color, Rgb(182, 182, 182));
    }
    EXPECT_EQ(dc.CurrentPen(), Pen());
}

TEST(TextTest, EditTextTakesTheDialogsText)
{
    CDrawDoc doc;
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // The document serves both passes, so the flag is cleared before each one.
        doc.SetModifiedFlag(false);
        const auto label = MakeLabel(doc, {300, 200}, QStringLiteral("R1"));
        const Rect before = label->GetPosition();
        // The text is changed whether or not the dialog is accepted, so the refused pass shows
        // that a changed request is thrown away.
        testsupport::ScopedSeamAnswer answer(seam::textDialog, [ok](TextDialogRequest& request) {
            request.text = QStringLiteral("R1000\r\n2");
            return ok;
        });
        label->OnEditProperties();
        ASSERT_EQ(answer.Calls().size(), 1u);
        EXPECT_TRUE(answer.Request(0).label);
        // The request is kept as the label made it, before the answer above wrote over its text.
        EXPECT_EQ(answer.Request(0).text, QStringLiteral("R1"));
        EXPECT_EQ(answer.Request(0).box, before);
        if (ok) {
            // The dialog's CR LF is joined to one blank, just as in SetText.
            EXPECT_EQ(label->GetText(), QStringLiteral("R1000 2"));
            EXPECT_GT(label->GetPosition().Width(), before.Width());
            // The label grows away from its anchor, which does not move.
            EXPECT_EQ(label->GetAnchor(), Point(300, 200));
            EXPECT_TRUE(doc.IsModified());
        } else {
            EXPECT_EQ(label->GetText(), QStringLiteral("R1"));
            EXPECT_EQ(label->GetPosition(), before);
            EXPECT_FALSE(doc.IsModified());
        }
    }
}

TEST(TextTest, AFontGivenForALabelIsLogged)
{
    testsupport::ScopedLogCapture log;
    const EFont font;
    CText lettering(Rect(), QStringLiteral("a"), kTextKindLettering, 0, &font, 0);
    // Lettering may carry a font of its own, so nothing is logged for it.
    EXPECT_TRUE(log.Entries().empty());
    CText label(Rect(), QStringLiteral("a"), kTextKindValueLabel, 0, &font, 0);
    EXPECT_EQ(log.Count(QStringLiteral("3")), 1);
    // The font is refused, not merely reported, and the label goes on without one of its own.
    EXPECT_EQ(label.GetFont(), nullptr);
}

Font MakeFont(const QString& face, int32_t height, int32_t weight = 400, bool italic = false, bool underline = false)
{
    Font font;
    font.faceName = face;
    font.height = height;
    font.weight = weight;
    font.italic = italic;
    font.underline = underline;
    return font;
}

Size LaidOut(const QString& text, const Font& font)
{
    // The reference answer. It is asked of the class and not of a TextMeasure object, so nothing
    // such an object has kept can influence it.
    return TextMeasure::LaidOutExtent(text, Rect(), font, Mapping(), TextMeasure::kDisplayDpi);
}

// The fonts of the tables: the document's Arial at its sizes, a positive (cell) height, styles, a face
// with ligatures (DejaVu Sans: ff, fi, fl), one the system replaces, and the default height.
std::vector<Font> MeasureFonts()
{
    return {MakeFont(QStringLiteral("Arial"), -13),
            MakeFont(QStringLiteral("Arial"), 40, 700),
            MakeFont(QStringLiteral("Times New Roman"), -17, 700, true),
            MakeFont(QStringLiteral("Courier New"), -11, 400, false, true),
            MakeFont(QStringLiteral("DejaVu Sans"), -15),
            MakeFont(QStringLiteral("DejaVu Sans"), 9, 400, true),
            MakeFont(QStringLiteral("No Such Face"), -12),
            MakeFont(QString(), 0)};
}

TEST(TextMeasureTest, SummedBoxesAreTheLayoutsBoxes)
{
    // Extent must be right in every row; sums and ligated only say which way it should be found.
    struct Row {
        const char* name;
        QString text;
        bool sums; // in a face without ligatures
        bool ligated = false;
    };
    // The rows marked false hold texts that single character widths cannot be relied on for, such
    // as marks that sit on the letter before, scripts that join or run right to left, and control
    // characters. The last is one character over the length limit.
    const std::vector<Row> rows = {
        {"label", QStringLiteral("R12"), true},
        {"note", QStringLiteral("note 17"), true},
        {"one blank", QStringLiteral(" "), true},
        {"blanks around", QStringLiteral("  x  "), true},
        {"tab inside", QStringLiteral("10k\t5%"), true},
        {"tab first", QStringLiteral("\tlead"), true},
        {"tabs in a row", QStringLiteral("a\t\tb\t"), true},
        {"lines", QStringLiteral("two\nlines of text"), true},
        {"all line ends", QStringLiteral("cr\rlf\ncrlf\r\nend"), true},
        {"empty lines", QStringLiteral("\n\n"), true},
        {"tabs on lines", QStringLiteral("a\tb\nlonger line\tc"), true},
        {"Latin-1", QStringLiteral("Größe: 4,7 µF ±5 % ÀÉÎÕÜ ¿¡ ©®°"), true},
        {"Greek and Cyrillic", QStringLiteral("4,7 kΩ Ωμπ Привет мир"), true},
        {"symbols", QStringLiteral("→ ≤ ≥ ∞ √ € ‰ • …"), true},
        {"ligatures", QStringLiteral("office fluffy affix"), true, true},
        {"soft hyphen", QStringLiteral("soft\u00ADhyphen"), false},
        {"combining mark", QStringLiteral("e\u0301te\u0308"), false},
        {"zero width", QStringLiteral("zero\u200Bwidth\u200Djoin"), false},
        {"string terminator", QStringLiteral("before\u009Cafter"), false},
        {"control", QStringLiteral("bell\u0007"), false},
        {"Arabic", QStringLiteral("مقاومة R1"), false},
        {"Hebrew", QStringLiteral("נגד 10k"), false},
        {"Devanagari", QStringLiteral("प्रतिरोध"), false},
        {"CJK", QStringLiteral("電阻 R1"), false},
        {"surrogates", QStringLiteral("R1 \U0001F600"), false},
        {"line separator", QStringLiteral("a\u2028b"), false},
        {"long", QString(TextMeasure::kMaxSummedLength + 1, u'x'), false},
    };
    for (const Font& font : MeasureFonts()) {
        SCOPED_TRACE(font.faceName.toStdString() + " " + std::to_string(font.height));
        // Faces the system does not have are replaced by DejaVu Sans.
        const bool faceLigates =
            QFontInfo(DeviceFont(font, Mapping(), TextMeasure::kDisplayDpi)).family().startsWith(QStringLiteral("DejaVu"));
        // A new object for each font, so nothing kept for one face can answer for another.
        TextMeasure measure;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(measure.Extent(row.text, font), LaidOut(row.text, font));
            // Asked twice: what was kept answers the same.
            EXPECT_EQ(measure.Extent(row.text, font), LaidOut(row.text, font));
            // In a DejaVu face the ligature row must not be summed, since ff drawn as one sign
            // need not be as wide as two. In other faces the same row is summed.
            EXPECT_EQ(measure.SumsAdvances(row.text, font), row.sums && !(row.ligated && faceLigates));
        }
    }
}

// Random texts over the characters drawings use, many neighbours of ligatures among them.
TEST(TextMeasureTest, SummedBoxesAreTheLayoutsBoxesForRandomTexts)
{
    // The letters f, i and l and the tab appear several times, which makes them more likely to be
    // drawn and to stand side by side.
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                            "fffiflfl  .,:;-+/()[]%&#\"'_=*<>?!@~^|\\$"
                                            "äöüßéèçñøåÆÖ×÷µ°±²³½¼\u00A0"
                                            "ΩαβγδΔΣπμПривет→≤≥€…\t\t\n\r");
    // A fixed seed, so a failing text comes up again on the next run.
    std::mt19937 random(20240611);
    // Both ends can be drawn, so the upper one is the last index and not the size.
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (const Font& font : {MakeFont(QStringLiteral("Arial"), -13), MakeFont(QStringLiteral("DejaVu Sans"), -12),
                             MakeFont(QStringLiteral("Times New Roman"), 20, 700)}) {
        SCOPED_TRACE(font.faceName.toStdString());
        TextMeasure measure;
        int summed = 0;
        for (int i = 0; i < 1500; ++i) {
            QString text;
            // The length is drawn once, when the loop begins, and then counted down.
            for (int n = length(random); n > 0; --n)
                text += alphabet[pick(random)];
            SCOPED_TRACE(text.toStdString());
            // Ends the test at the first wrong text, which the trace above names.
            ASSERT_EQ(measure.Extent(text, font), LaidOut(text, font));
            summed += measure.SumsAdvances(text, font) ? 1 : 0;
        }
        // Without this the comparison could pass while proving little: if hardly any text were
        // summed, a layout would just be compared with another layout.
        EXPECT_GT(summed, 300);
    }
}

TEST(TextMeasureTest, WhatIsKeptIsBounded)
{
    TextMeasure measure;
    // Texts that are summed keep nothing of their own.
    for (int i = 0; i < 1000; ++i)
        measure.Extent(QStringLiteral("note %1").arg(i), MakeFont(QStringLiteral("Arial"), -13));
    // A thousand different texts leave only the font's own data behind.
    EXPECT_EQ(measure.KeptTextCount(), 0);
    EXPECT_EQ(measure.KeptFontCount(), 1);

    // With the font already kept, this asks for six more than fit, each at a height of its own, so
    // older ones have to give way.
    for (int i = 0; i < TextMeasure::kMaxFonts + 5; ++i)
        measure.Extent(QStringLiteral("R1"), MakeFont(QStringLiteral("Arial"), -100 - i));
    EXPECT_EQ(measure.KeptFontCount(), TextMeasure::kMaxFonts);
    // The font that made room first is measured again from scratch.
    const Font first = MakeFont(QStringLiteral("Arial"), -13);
    // The answer must not depend on whether the font is still kept.
    EXPECT_EQ(measure.Extent(QStringLiteral("note 7"), first), LaidOut(QStringLiteral("note 7"), first));

    const Font font = MakeFont(QStringLiteral("Arial"), -12);
    // Each text begins with a Hebrew letter, so it is laid out and not summed, and its box is
    // worth keeping. The loop runs to one text more than the limit.
    for (qsizetype i = 0; i <= TextMeasure::kMaxKeptTexts; ++i)
        measure.Extent(QStringLiteral("\u05D0%1").arg(i), font);
    // An upper bound and not an exact number, so making room may drop more than one text at a
    // time.
    EXPECT_LE(measure.KeptTextCount(), TextMeasure::kMaxKeptTexts);
    EXPECT_GT(measure.KeptTextCount(), 0);
    // The blank makes this a text the loop never asked for, measured after the limit was passed.
    EXPECT_EQ(measure.Extent(QStringLiteral("\u05D0 7"), font), LaidOut(QStringLiteral("\u05D0 7"), font));
}

} // namespace
