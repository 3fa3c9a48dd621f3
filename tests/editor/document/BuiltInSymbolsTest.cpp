/*
 * Tests the gate KHradlo and the transformer KTrafo by rendering them into a RecordingDc and
 * comparing the recorded calls, outlets and boxes with worked-out geometry. Bare symbols are built
 * around kCentre, get their fields set and then need RecalcBounds before they are measured or
 * drawn; others are inserted into a CDrawDoc or loaded from text put together by DrawingWith.
 * ExpectDrawnWithinExtent is the shared check that nothing is drawn outside the extent used for
 * clipping. Outlet numbering is static state shared by all symbols, so tests switch it through a
 * scope guard.
 */
#include "editor/document/KHradlo.h"
#include "editor/document/KTrafo.h"

#include "common/KGraphElement.h"
#include "common/KPivot.h"
#include "common/StringStorage.h"
#include "editor/document/CText.h"
#include "editor/document/IDrawView.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <array>
#include <string>
#include <vector>

namespace {

// Symbols start as an empty rectangle at this point and RecalcBounds gives them their size, so
// expected positions are offsets from it, such as 1934 = 2000 - 66.
constexpr Point kCentre{2000, 1000};

// Outlet numbers shown for the length of a test.
class ScopedOutletNumbers {
public:
    // Remembers the static flag before changing it, so nested guards unwind to the value each of
    // them found.
    explicit ScopedOutletNumbers(bool shown) : m_was(KGraphElement::m_bShowoutletnumbers)
    {
        KGraphElement::m_bShowoutletnumbers = shown;
    }
    // Runs also when a failed ASSERT leaves the test early, so the setting does not leak into the
    // next test.
    ~ScopedOutletNumbers() { KGraphElement::m_bShowoutletnumbers = m_was; }

private:
    bool m_was;
};

// The call must succeed even for a symbol without outlets; the rows that expect zero points rely
// on that.
std::vector<Point> Outlets(const CElem& symbol)
{
    std::vector<Point> points;
    EXPECT_TRUE(symbol.GetOutletPoints(&points));
    return points;
}

// Keeps the order of the points, so a comparison also checks which outlet comes first. With
// kCentre as centre, (2086, 1000) becomes (86, 0).
std::vector<Point> Offsets(const std::vector<Point>& points, Point centre)
{
    std::vector<Point> offsets;
    for (const Point p : points)
        offsets.push_back(p - centre);
    return offsets;
}

// Every point a recorded call reaches: the ends and control points of lines and curves, the corners of
// boxes and of texts as they were measured, aligned and turned.
std::vector<Point> ReachedPoints(const RecordingDc& dc)
{
    std::vector<Point> points;
    for (const RecordedCall& call : dc.Calls()) {
        switch (call.call) {
        case DcCall::TextAt: {
            // Measuring takes a device of its own, since dc is const and its record is being
            // walked.
            RecordingDc measure;
            Font upright = call.state.font;
            // The text is measured upright and its corners are turned afterwards; measuring with
            // the turned font could count the turn twice.
            upright.escapement = 0;
            measure.SelectFont(upright);
            const Size size = measure.MeasureText(call.text);
            const Point anchor = call.points.at(0);
            // Text that is not left-aligned ends at its anchor: with a width of 30 its corners lie
            // at -30 and 0. The vertical alignment works alike.
            const int left = call.state.textAlign.horizontal == HorizontalAlign::Left ? 0 : -size.cx;
            const int top = call.state.textAlign.vertical == VerticalAlign::Top ? 0 : -size.cy;
            // The escapement is in tenths of a degree and KPivot takes eighths of a circle, so 900
            // becomes 2, a quarter turn.
            const KPivot turn(anchor, call.state.font.escapement / 450, false, false);
            for (const Point corner : {Point(left, top), Point(left + size.cx, top), Point(left, top + size.cy),
                                       Point(left + size.cx, top + size.cy)})
                points.push_back(turn.PrevodBodu(anchor + corner));
            break;
        }
        // Two opposite corners are enough, because the caller compares x and y separately. An arc
        // counts with the box of its whole ellipse, even if a part of it is drawn.
        case DcCall::Rectangle:
        case DcCall::Ellipse:
        case DcCall::Arc:
            points.push_back(call.box.TopLeft());
            points.push_back(call.box.BottomRight());
            break;
        // A Bezier curve lies within the hull of its control points, so if those are inside the
        // extent the curve is too.
        default: points.insert(points.end(), call.points.begin(), call.points.end()); break;
        }
    }
    return points;
}

// Renders the symbol with its outlet numbers and checks that its drawn extent, centred on it, holds
// everything drawn and contains its box.
void ExpectDrawnWithinExtent(CElem& symbol, bool selected = false)
{
    // The numbers sit beside the outlets and so can reach further out than the symbol's own lines.
    const ScopedOutletNumbers numbers(true);
    RecordingDc dc;
    symbol.Render(&dc, selected);
    const Rect extent = symbol.GetDrawnExtent();
    // An extent centred on the symbol takes the reach of its longer side on both sides, as with a
    // gate whose output sticks out further than its inputs.
    EXPECT_EQ(extent.Center(), symbol.GetCenter());
    // Normalized orders the edges, without which the comparisons below would fail for a box with
    // left and right swapped.
    const Rect box = symbol.GetPosition().Normalized();
    EXPECT_TRUE(extent.left <= box.left && extent.top <= box.top && extent.right >= box.right &&
                extent.bottom >= box.bottom);
    for (const Point p : ReachedPoints(dc)) {
        EXPECT_TRUE(p.x >= extent.left && p.x <= extent.right && p.y >= extent.top && p.y <= extent.bottom)
            << "(" << p.x << ", " << p.y << ") outside [" << extent.left << ", " << extent.top << ", "
            << extent.right << ", " << extent.bottom << "]";
    }
}

// A position to test a symbol in. Turns are eighths of a circle: 2 swaps the width and height of a
// box, odd values set the symbol at a slant.
struct Placement {
    int turns;
    bool mirrorTopBottom;
    bool mirrorLeftRight;
};
// The four entries pair each combination of the two mirror flags with a different turn: none, a
// quarter and two slanted ones.
constexpr Placement kPlacements[] = {{0, false, false}, {2, false, true}, {3, true, false}, {5, true, true}};

// Turns first and mirrors afterwards; the other order would give a different position. Both mirror
// axes run through the symbol's centre, so it stays where it is.
void Place(CElem& symbol, const Placement& placement)
{
    symbol.SetTurns(placement.turns);
    if (placement.mirrorTopBottom)
        symbol.FlipAboutHorizontalAxis(symbol.GetCenter().y);
    if (placement.mirrorLeftRight)
        symbol.FlipAboutVerticalAxis(symbol.GetCenter().x);
}

// Builds a gate outside any document. The input count is stored less one, so 2 inputs are kept as
// 1, and RecalcBounds comes last because it has to see the finished fields.
std::unique_ptr<KHradlo> MakeGate(int type, int inputs, bool distinctive, bool serried)
{
    auto gate = std::make_unique<KHradlo>(Rect(kCentre, kCentre));
    gate->m_gateType = type;
    gate->m_inputCountMinusOne = inputs - 1;
    gate->m_style = distinctive ? 1 : 0;
    gate->m_serried = serried ? 1 : 0;
    gate->RecalcBounds();
    return gate;
}

// The outlets as the gate's description gives them: the output, then the inputs.
std::vector<Point> ExpectedGateOutlets(int type, int inputs, bool distinctive, bool serried)
{
    // The output's distance from the centre by gate type, for the distinctive style; the NAND
    // gate's 86 is the output of the default gate inserted below. The rectangle style has 51 for
    // all types.
    static constexpr int kOutputX[] = {71, 86, 79, 91, 25, 38, 89, 104};
    // Row n - 1 holds the y offsets for n inputs, in outlet order. Even counts leave out the
    // middle: four inputs lie at 60, 20, -20 and -60.
    static const std::vector<std::vector<int>> kNormal = {
        {0}, {20, -20}, {40, 0, -40}, {60, 20, -20, -60}, {40, 20, 0, -20, -40}, {60, 40, 20, -20, -40, -60},
        {60, 40, 20, 0, -20, -40, -60}, {80, 60, 40, 20, -20, -40, -60, -80}};
    // The closer layout: even eight inputs stay within 30 of the centre, inside the distinctive
    // body's half height of 36.
    static const std::vector<std::vector<int>> kSerried = {
        {0}, {20, -20}, {20, 0, -20}, {25, 13, -13, -25}, {25, 13, 0, -13, -25}, {23, 15, 8, -8, -15, -23},
        {23, 15, 8, 0, -8, -15, -23}, {30, 23, 15, 8, -8, -15, -23, -30}};
    std::vector<Point> outlets{{distinctive ? kOutputX[type] : 51, 0}};
    // The serried flag has an effect together with the distinctive style alone; a rectangle keeps
    // the normal spacing with the flag set.
    const bool serriedLayout = serried && distinctive;
    // A lone or middle serried input ends at its own x, nearer to the body than the -50 of the
    // others, and nearer still for types 4 and 5.
    const int middleX = type == 4 || type == 5 ? -36 : -46;
    if (serriedLayout && inputs == 1) {
        outlets.emplace_back(middleX, 0);
    } else if (serriedLayout && inputs == 3) {
        // The middle input comes last here, not between its neighbours, so the outlet numbers do
        // not run from one side to the other.
        outlets.insert(outlets.end(), {Point(-50, 20), Point(-50, -20), Point(middleX, 0)});
    } else {
        for (const int y : (serriedLayout ? kSerried : kNormal)[inputs - 1])
            outlets.emplace_back(-50, y);
    }
    return outlets;
}

// Saves the drawing text, as the document writes it.
QString Store(CDrawDoc& doc)
{
    KStringStringWrite writer;
    EXPECT_TRUE(doc.StoreToStorage(writer));
    return writer.GetString();
}

// The text of an empty document with records appended. This works because the objects are the last
// part of the stored text, which the tests that store it again confirm.
QString DrawingWith(const QString& records)
{
    CDrawDoc empty;
    return Store(empty) + records;
}

bool Load(CDrawDoc& doc, const QString& text)
{
    KStringStringRead reader(text);
    return doc.LoadFromStorage(reader, true);
}

// The record of a symbol of a built-in kind with its labels, as WriteToString writes it.
QString RecordOf(CElem& symbol)
{
    // Writes the symbol alone, without a document around it, so the result can be appended by
    // DrawingWith.
    KStringStringWrite writer;
    EXPECT_TRUE(symbol.WriteToString(writer));
    return writer.GetString();
}

// A gate centred on (500, 400) with the type label "U1" and an empty value label. The tail adds
// the last five lines: inversion mask, style, serried, input count less one, and type.
QString GateRecord(const QString& tail)
{
    return QStringLiteral("<gate>\n<elem>\n\n500\n400\n0\n0\n0\n0\nU1\n625\n380\n1\n\n625\n420\n1\n") + tail;
}

// A view whose client and document coordinates are the same, so a clip box reaches the drawing
// code without scaling; the notices a document sends it are ignored.
class ClipView : public IDrawView {
public:
    void SetDrawingSize(Size) override {}
    void RemoveFromSelection(CDrawObj*) override {}
    Point DocToClient(Point point) const override { return point; }
    Point ClientToDoc(Point point) const override { return point; }
};

} // namespace

// Goes through all combinations upright first, against the expected table, and then in each
// placement, where the drawn extent is checked.
TEST(GateTest, OutletsSizeAndDrawnExtentForEveryTypeInputCountStyleAndLayout)
{
    for (int type = 0; type < KHradlo::kGateTypes; ++type) {
        for (int inputs = 1; inputs <= KHradlo::kMaxInputs; ++inputs) {
            for (const bool distinctive : {true, false}) {
                for (const bool serried : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "type " << type << ", " << inputs << " inputs"
                                                    << (distinctive ? ", distinctive" : ", rectangle")
                                                    << (serried ? ", serried" : ""));
                    const std::unique_ptr<KHradlo> gate = MakeGate(type, inputs, distinctive, serried);
                    // Half the width and height. The size depends on the style alone, not on the
                    // type, the number of inputs or their layout.
                    const Size half = distinctive ? Size(66, 36) : Size(36, 72);
                    EXPECT_EQ(gate->GetSize(), half);
                    EXPECT_EQ(gate->GetPosition(),
                              Rect(kCentre.x - half.cx, kCentre.y - half.cy, kCentre.x + half.cx, kCentre.y + half.cy));
                    EXPECT_EQ(Offsets(Outlets(*gate), kCentre), ExpectedGateOutlets(type, inputs, distinctive, serried));
                    for (const Placement& placement : kPlacements) {
                        SCOPED_TRACE(testing::Message() << "turns " << placement.turns);
                        // A new gate for each placement, so that turns and mirrors do not add up
                        // from one pass to the next.
                        const std::unique_ptr<KHradlo> placed = MakeGate(type, inputs, distinctive, serried);
                        // Flags are also set beyond the input count: with 2 inputs, entries 2, 3,
                        // 6 and 7 belong to no input and must not lead to anything drawn outside.
                        placed->m_inverted = {1, 0, 1, 1, 0, 0, 1, 1};
                        Place(*placed, placement);
                        ExpectDrawnWithinExtent(*placed);
                    }
                }
            }
        }
    }
}

TEST(GateTest, NonSerriedInputsReachBeyondTheBoxThatStaysTheSame)
{
    // The two inputs lie at 20 and -20, level with the body; what leaves the box are the extension
    // lines, which run to 80 on both sides.
    const std::unique_ptr<KHradlo> gate = MakeGate(KHradlo::kNand, 2, true, false);
    // The box is 2000 ± 66 by 1000 ± 36, the same as for a serried gate.
    EXPECT_EQ(gate->GetPosition(), Rect(1934, 964, 2066, 1036));
    const Rect extent = gate->GetDrawnExtent();
    EXPECT_LE(extent.top, kCentre.y - 80);
    EXPECT_GE(extent.bottom, kCentre.y + 80);
    // The clip test and the repaint area take the drawn extent.
    EXPECT_TRUE(gate->Intersects(Rect(kCentre.x - 40, kCentre.y + 70, kCentre.x - 30, kCentre.y + 75)));
    EXPECT_EQ(gate->GetBoundRect(), extent);

    gate->SetTurns(2);
    // A quarter turn exchanges the half sizes: now 2000 ± 36 by 1000 ± 66.
    EXPECT_EQ(gate->GetPosition(), Rect(1964, 934, 2036, 1066));
}

TEST(GateTest, TheDefaultGateDrawsANandBodyWithItsBubbleAndTwoInputs)
{
    const std::unique_ptr<KHradlo> gate = MakeGate(KHradlo::kNand, 2, true, true);
    // A colour set for this test shows that the pen comes from the gate's properties.
    gate->m_props.m_penColor = Rgb(0, 0, 128);
    RecordingDc dc;
    gate->Render(&dc, false);
    const Point c = kCentre;
    const auto line = [](Point from, Point to) { return std::vector<Point>{from, to}; };
    // Stops the test before the calls are read by index.
    ASSERT_GE(dc.Calls().size(), 7u);
    // Three straight sides; the fourth is left open for the arc.
    const std::vector<Point> outline[] = {line(c + Point(36, 36), c + Point(-36, 36)),
                                          line(c + Point(-36, 36), c + Point(-36, -36)),
                                          line(c + Point(-36, -36), c + Point(36, -36))};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dc.Calls()[i].call, DcCall::Line);
        EXPECT_EQ(dc.Calls()[i].points, outline[i]);
    }
    EXPECT_EQ(dc.Calls()[3].call, DcCall::Arc);
    // The ellipse's centre is at x + 36, where the two long sides end, and its radius of 36 takes
    // the body to x + 72.
    EXPECT_EQ(dc.Calls()[3].box, Rect(c.x, c.y - 36, c.x + 72, c.y + 36));
    EXPECT_EQ(dc.Calls()[4].call, DcCall::Ellipse);
    // The bubble is 16 wide and starts at 71, one unit inside the arc's furthest point, so the two
    // touch.
    EXPECT_EQ(dc.Calls()[4].box, Rect(c.x + 71, c.y - 8, c.x + 87, c.y + 8));
    for (size_t i = 5; i < 7; ++i) {
        const int y = i == 5 ? 20 : -20;
        EXPECT_EQ(dc.Calls()[i].call, DcCall::Line);
        // Each input runs from the body's side at -36 to -51, one unit past its outlet at -50.
        EXPECT_EQ(dc.Calls()[i].points, line(c + Point(-36, y), c + Point(-51, y)));
    }
    EXPECT_EQ(dc.Calls().size(), 7u) << "serried inputs have no extensions";
    for (const RecordedCall& call : dc.Calls())
        EXPECT_EQ(call.state.pen, Pen::Simple(PenStyle::Solid, 2, Rgb(0, 0, 128)));
}

TEST(GateTest, InvertedInputsAreCirclesAndTheirMask)
{
    const std::unique_ptr<KHradlo> gate = MakeGate(KHradlo::kAnd, 3, true, false);
    gate->m_inverted[0] = 1;
    gate->m_inverted[2] = 1;
    // Bit i stands for input i: inputs 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(gate->GetInvertedMask(), 5);
    RecordingDc dc;
    gate->Render(&dc, false);
    std::vector<Rect> circles;
    std::vector<int> inputLines;
    for (const RecordedCall& call : dc.Calls()) {
        if (call.call == DcCall::Ellipse)
            circles.push_back(call.box);
        // An input line is known by its far end, 51 to the left of the centre. An inverted input
        // has a circle in place of that line.
        if (call.call == DcCall::Line && call.points[1].x == kCentre.x - 51)
            inputLines.push_back(call.points[0].y - kCentre.y);
    }
    // Circles of 10 units whose right edge touches the body at 1964. Their middles are at 1040 and
    // 960, the offsets 40 and -40 of inputs 0 and 2.
    const Rect expected[] = {Rect(1954, 1035, 1964, 1045), Rect(1954, 955, 1964, 965)};
    EXPECT_EQ(circles, std::vector<Rect>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(inputLines, std::vector<int>{0});

    // Three serried inputs: the middle one is inverted as input 2 and listed last as outlet 4.
    const std::unique_ptr<KHradlo> serried = MakeGate(KHradlo::kOr, 3, true, true);
    serried->SetInvertedMask(2);
    EXPECT_EQ(serried->m_inverted, (std::array<int, 8>{0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Outlets(*serried).back(), kCentre + Point(-46, 0));

    CDrawDoc doc;
    // Cuts off "<gate>" and its line end, seven characters, because this constructor reads what
    // follows the tag.
    KStringStringRead reader(GateRecord("300\n1\n0\n2\n0\n").mid(7));
    KHradlo read(reader, &doc);
    // The gate is not in the document's object list, so the test takes over the labels made while
    // reading and deletes them.
    const std::unique_ptr<CText> typeLabel(read.GetTypeLabel());
    const std::unique_ptr<CText> valueLabel(read.GetValueLabel());
    // 300 is 256 + 44, so 44 remains.
    EXPECT_EQ(read.GetInvertedMask(), 300 & 0xFF) << "the low eight bits";
}

TEST(GateTest, TheRectangleStyleDrawsItsFunctionTextAndTakesTheSelection)
{
    const std::unique_ptr<KHradlo> gate = MakeGate(KHradlo::kNor, 2, false, false);
    RecordingDc dc;
    gate->Render(&dc, true);
    // Finds the first text drawn, which is the function text inside the body.
    const auto text = std::find_if(dc.Calls().begin(), dc.Calls().end(),
                                   [](const RecordedCall& call) { return call.call == DcCall::TextAt; });
    ASSERT_NE(text, dc.Calls().end());
    EXPECT_EQ(text->text, ">1");
    EXPECT_EQ(text->points[0], kCentre + Point(-20, 51));
    EXPECT_EQ(text->state.font.height, -10);
    // A selected gate is drawn in red, text and lines alike.
    EXPECT_EQ(text->state.textColor, Rgb(255, 0, 0));
    // The output line and, negated, the stroke into it.
    int outputs = 0;
    for (const RecordedCall& call : dc.Calls()) {
        // Both lines end at the output's outlet, 51 to the right of the centre.
        if (call.call == DcCall::Line && call.points[1] == kCentre + Point(51, 0))
            ++outputs;
        if (call.call == DcCall::Line) {
            EXPECT_EQ(call.state.pen.color, Rgb(255, 0, 0));
        }
    }
    EXPECT_EQ(outputs, 2);
    EXPECT_EQ(KHradlo::FunctionText(KHradlo::kAnd), "&");
    EXPECT_EQ(KHradlo::FunctionText(KHradlo::kInverter), "1");
    EXPECT_EQ(KHradlo::FunctionText(KHradlo::kExclusiveNor), "=1");
    // One past the last type: the answer is an empty text and not a read beyond a table.
    EXPECT_EQ(KHradlo::FunctionText(8), "");
}

// Values out of range from a file are kept for the next save; nothing they would choose is drawn or read
// from a table.
TEST(GateTest, OutOfRangeTypeAndInputCountAreKeptAndDrawNothing)
{
    struct Row {
        const char* name;
        const char* tail;  // mask, style, serried, inputs - 1, type
        size_t outlets;
    };
    // In the row "nine inputs" the type is valid, so the output remains as the single outlet. The
    // last row holds the limits of an int, where adding one to the stored count would overflow.
    const Row rows[] = {
        {"type 9, count 12", "0\n1\n0\n12\n9\n", 0},
        {"type 9, count 12, rectangle", "255\n0\n1\n12\n9\n", 0},
        {"nine inputs", "0\n1\n0\n8\n1\n", 1},
        {"no inputs, negative type", "0\n1\n1\n-1\n-3\n", 0},
        {"saturated values", "0\n0\n0\n2147483647\n-2147483648\n", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = DrawingWith(GateRecord(QString::fromLatin1(row.tail)));
        CDrawDoc doc;
        ASSERT_TRUE(Load(doc, text));
        // A symbol brings two labels: the list holds the gate, its type label and its value label,
        // in that order.
        ASSERT_EQ(doc.GetObjects().size(), 3u);
        auto* gate = dynamic_cast<KHradlo*>(doc.GetObjects()[0]);
        ASSERT_NE(gate, nullptr);
        // The values must come out as they were read, not brought into range.
        EXPECT_EQ(Store(doc), text);
        EXPECT_EQ(Outlets(*gate).size(), row.outlets);
        const ScopedOutletNumbers numbers(true);
        RecordingDc dc;
        gate->Render(&dc, false);
        // An input line would end at x = 449, which is 51 to the left of the gate's centre at 500.
        if (row.outlets == 0) {
            EXPECT_TRUE(dc.Calls().empty()) << dc.Describe().join('\n').toStdString();
        } else {
            // The body and the output's number, no input.
            for (const RecordedCall& call : dc.Calls())
                EXPECT_FALSE(call.call == DcCall::Line && call.points[1].x == 449) << "an input line";
        }
        ExpectDrawnWithinExtent(*gate);
    }
}

TEST(GateTest, ARecordReadsBackAsWritten)
{
    const std::unique_ptr<KHradlo> gate = MakeGate(KHradlo::kExclusiveNor, 5, false, true);
    // 0x15 is 1 + 4 + 16, so inputs 0, 2 and 4 are inverted; the record shows it as 21.
    gate->SetInvertedMask(0x15);
    CText type(Rect(2100, 980, 2100, 980), "U7", kTextKindTypeLabel, 0, nullptr, 0);
    CText value(Rect(2100, 1020, 2100, 1020), "74HC86", kTextKindValueLabel, 0, nullptr, 0);
    type.SetAlignment(CText::kAlignLeft);
    value.SetAlignment(CText::kAlignLeft);
    gate->SetTypeLabel(&type);
    gate->SetValueLabel(&value);
    gate->SetTurns(3);
    const QString record = RecordOf(*gate);
    // After the centre come two zeros and then the 3 set as turns.
    EXPECT_TRUE(record.startsWith("<gate>\n<elem>\n\n2000\n1000\n0\n0\n3\n0\nU7\n")) << record.toStdString();
    // Mask 21, rectangle style 0, serried 1, five inputs stored as 4, and type 7.
    EXPECT_TRUE(record.endsWith("\n21\n0\n1\n4\n7\n")) << record.toStdString();

    CDrawDoc doc;
    ASSERT_TRUE(Load(doc, DrawingWith(record)));
    ASSERT_EQ(doc.GetObjects().size(), 3u);
    auto* read = dynamic_cast<KHradlo*>(doc.GetObjects()[0]);
    ASSERT_NE(read, nullptr);
    // The labels must be the very objects in the list, not copies.
    EXPECT_EQ(read->GetTypeLabel(), doc.GetObjects()[1]);
    EXPECT_EQ(read->GetValueLabel(), doc.GetObjects()[2]);
    EXPECT_EQ(read->GetPartGuid(), "");
    EXPECT_EQ(read->GetPosition(), gate->GetPosition());
    EXPECT_EQ(Outlets(*read), Outlets(*gate));
    // Writing the gate again must give the same text, which also covers fields not compared one by
    // one above.
    EXPECT_EQ(RecordOf(*read), record);
}

TEST(TrafoTest, TheDefaultTransformer)
{
    KTrafo trafo(Rect(kCentre, kCentre));
    trafo.RecalcBounds();
    // A loop is 20 units long: 5 loops make 100. The secondary has two sections of 3 with a gap of
    // one loop, 7 x 20 = 140.
    EXPECT_EQ(trafo.m_primary.length, 100);
    EXPECT_EQ(trafo.m_primary.offset, 10);
    EXPECT_EQ(trafo.m_secondary.length, 140);
    EXPECT_EQ(trafo.m_secondary.offset, 10);
    EXPECT_EQ(trafo.m_coreLength, 140);
    EXPECT_EQ(trafo.GetSize(), Size(25, 70));
    EXPECT_EQ(trafo.GetPosition(), Rect(1975, 930, 2025, 1070));
    // Each section has an outlet at both ends, the primary's on the left. The windings sit 10
    // units above the centre, so the primary runs from 50 - 10 = 40 to -50 - 10 = -60.
    EXPECT_EQ(Offsets(Outlets(trafo), kCentre),
              (std::vector<Point>{{-25, 40}, {-25, -60}, {25, 60}, {25, 0}, {25, -20}, {25, -80}}));
    EXPECT_EQ(trafo.GetPartFolder(), "Trafo");
    EXPECT_EQ(trafo.GetShortName(), "transf");

    // Five loops, then three, a gap and three: each loop one curve bulging towards the core.
    RecordingDc dc;
    trafo.Render(&dc, false);
    std::vector<RecordedCall> loops;
    for (const RecordedCall& call : dc.Calls()) {
        if (call.call == DcCall::Bezier)
            loops.push_back(call);
        EXPECT_EQ(call.state.pen, Pen::Simple(PenStyle::Solid, 2, 0));
        EXPECT_EQ(call.state.brush, Brush::HollowBrush());
    }
    // Five loops of the primary and six of the secondary; the gap draws none.
    ASSERT_EQ(loops.size(), 11u);
    const Point c = kCentre;
    // The loop starts and ends on the winding's line at -25, and its control points at -5 pull it
    // towards the core.
    EXPECT_EQ(loops[0].points,
              (std::vector<Point>{c + Point(-25, 20), c + Point(-5, 19), c + Point(-5, 41), c + Point(-25, 40)}));
    EXPECT_EQ(loops[5].points,
              (std::vector<Point>{c + Point(25, 40), c + Point(5, 39), c + Point(5, 61), c + Point(25, 60)}));
    // Loops 5 to 7 cover 60 down to 0, the gap goes to -20, and loop 8 begins there.
    EXPECT_EQ(loops[8].points[3], c + Point(25, -20)) << "the second section after a gap";
    // The core runs the longer winding's length, half a pitch above the centre.
    const RecordedCall& core = dc.Calls().back();
    EXPECT_EQ(core.call, DcCall::Line);
    EXPECT_EQ(core.points, (std::vector<Point>{c + Point(0, -80), c + Point(0, 60)}));
}

TEST(TrafoTest, ExtentsOfWindingsAndCoreTypes)
{
    // Expected size and outlet count for one pair of windings, whatever the core.
    struct Row {
        const char* name;
        std::array<int, 6> primary;
        std::array<int, 6> secondary;
        int halfHeight;  // GetSize().cy
        size_t outlets;
    };
    // The longer winding sets the height: 1, 2 and 3 loops with two gaps are 8 steps, 160 units,
    // half 80. A zero ends a winding, so the 9 in "5,0,9" does not count. Counts above 100 are
    // taken as 100: two such sections are 201 steps, half of 4020 is 2010.
    const Row rows[] = {
        {"default", {5}, {3, 3}, 70, 6},
        {"5,0 both", {5, 0, 9}, {5, 0, 9}, 50, 4},
        {"3,3 both", {3, 3}, {3, 3}, 70, 8},
        {"1,2,3 and 5", {1, 2, 3}, {5}, 80, 8},
        {"5 and 1,2,3", {5}, {1, 2, 3}, 80, 8},
        {"no loops", {0, 4}, {}, 0, 0},
        {"six full sections", {100, 100, 100, 100, 100, 100}, {1, 1, 1, 1, 1, 1}, 6050, 24},
        {"counts set beyond the range", {2000000000, 2000000000}, {1}, 2010, 6},
    };
    for (const Row& row : rows) {
        // The 7 names no core type; it must change neither the size nor the outlets.
        for (const int core : {int(KTrafo::kCoreNone), int(KTrafo::kCoreLine), int(KTrafo::kCoreDoubleLine),
                                int(KTrafo::kCoreDashed), 7}) {
            SCOPED_TRACE(testing::Message() << row.name << ", core " << core);
            KTrafo trafo(Rect(kCentre, kCentre));
            trafo.m_primary.counts = row.primary;
            trafo.m_secondary.counts = row.secondary;
            trafo.m_coreType = core;
            trafo.RecalcBounds();
            // The half width stays 25 even for a transformer with no loops.
            EXPECT_EQ(trafo.GetSize(), Size(25, row.halfHeight));
            EXPECT_EQ(Outlets(trafo).size(), row.outlets);
            for (const Placement& placement : kPlacements) {
                SCOPED_TRACE(testing::Message() << "turns " << placement.turns);
                KTrafo placed(Rect(kCentre, kCentre));
                placed.m_primary.counts = row.primary;
                placed.m_secondary.counts = row.secondary;
                placed.m_coreType = core;
                placed.RecalcBounds();
                Place(placed, placement);
                // Rendered as selected, so whatever the selection adds must lie within the extent
                // too.
                ExpectDrawnWithinExtent(placed, true);
            }
        }
    }
}

TEST(TrafoTest, CoreTypes)
{
    struct Row {
        int core;
        std::vector<int> lineXs;  // of the core's lines, from the centre
    };
    // The double line lies 3 units to each side of the centre. A core value of 0 must draw no
    // line.
    const Row rows[] = {{KTrafo::kCoreNone, {}}, {KTrafo::kCoreLine, {0}}, {KTrafo::kCoreDoubleLine, {-3, 3}}, {0, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.core);
        KTrafo trafo(Rect(kCentre, kCentre));
        trafo.m_coreType = row.core;
        trafo.RecalcBounds();
        RecordingDc dc;
        trafo.Render(&dc, false);
        std::vector<int> xs;
        for (const RecordedCall& call : dc.Calls()) {
            // Windings are drawn as curves, so the lines found here belong to the core.
            if (call.call == DcCall::Line)
                xs.push_back(call.points[0].x - kCentre.x);
        }
        EXPECT_EQ(xs, row.lineXs);
    }
    KTrafo dashed(Rect(kCentre, kCentre));
    dashed.m_coreType = KTrafo::kCoreDashed;
    dashed.RecalcBounds();
    // Dashes are drawn where the device shows them.
    RecordingDc dc(DeviceCaps::ForPixels(Size(4000, 2000)));
    dashed.Render(&dc, false);
    int dashes = 0;
    for (const RecordedCall& call : dc.Calls()) {
        // A dash may be recorded as a line or as a polyline, so both are counted.
        if (call.call == DcCall::Line || call.call == DcCall::Polyline) {
            ++dashes;
            for (const Point p : call.points) {
                EXPECT_EQ(p.x, kCentre.x);
                // The core is 140 long and, like the windings, 10 units above the centre: from -80
                // to 60.
                EXPECT_TRUE(p.y >= kCentre.y - 80 && p.y <= kCentre.y + 60);
            }
        }
    }
    // More than one piece tells a dashed core from a solid one.
    EXPECT_GT(dashes, 1);
}

TEST(TrafoTest, TheCountLineReadsBackAndHugeOrNegativeCountsAreBroughtIntoRange)
{
    // Everything up to the labels; each row adds its count line and the core type 3.
    const QString head = QStringLiteral("<trafo>\n<elem>\n\n500\n400\n0\n0\n0\n0\nTr1\n575\n380\n1\n\n650\n420\n1\n");
    struct Row {
        const char* name;
        const char* counts;
        const char* written;
        int primaryLoops;
    };
    // Six counts for the primary, then six for the secondary. A negative count is written as 0 and
    // ends the winding there, but the 7 after it is kept for saving. Missing counts become 0, and
    // those too large become 100.
    const Row rows[] = {
        {"as written", "2,2,0,0,0,0,4,0,0,0,0,0", "2,2,0,0,0,0,4,0,0,0,0,0", 4},
        {"after a zero", "5,0,3,0,0,0,3,3,0,0,0,0", "5,0,3,0,0,0,3,3,0,0,0,0", 5},
        {"two thousand million", "2000000000,2000000000,0,0,0,0,1,0,0,0,0,0", "100,100,0,0,0,0,1,0,0,0,0,0", 200},
        {"negative ends the sections", "3,-4,7,0,0,0,1,0,0,0,0,0", "3,0,7,0,0,0,1,0,0,0,0,0", 3},
        {"short line", "1,2", "1,2,0,0,0,0,0,0,0,0,0,0", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = DrawingWith(head + row.counts + "\n3\n");
        CDrawDoc doc;
        ASSERT_TRUE(Load(doc, text));
        ASSERT_EQ(doc.GetObjects().size(), 3u);
        auto* trafo = dynamic_cast<KTrafo*>(doc.GetObjects()[0]);
        ASSERT_NE(trafo, nullptr);
        EXPECT_EQ(trafo->m_coreType, 3);
        // Unlike a gate's values, the counts are saved as they were brought into range.
        EXPECT_EQ(Store(doc), DrawingWith(head + row.written + "\n3\n"));
        // Painting takes one curve a loop: a huge count cannot make it slow.
        RecordingDc dc;
        trafo->Render(&dc, false);
        int primaryLoops = 0;
        // The primary lies to the left of the transformer's centre at x = 500, which tells its
        // curves from those of the secondary.
        for (const RecordedCall& call : dc.Calls())
            primaryLoops += call.call == DcCall::Bezier && call.points[0].x < 500 ? 1 : 0;
        EXPECT_EQ(primaryLoops, row.primaryLoops);
        ExpectDrawnWithinExtent(*trafo);
    }
}

TEST(BuiltInSymbolTest, OutletNumbersRunFromOneForEachSymbol)
{
    const std::unique_ptr<KHradlo> gate = MakeGate(KHradlo::kAnd, 3, true, false);
    KTrafo trafo(Rect(kCentre, kCentre));
    trafo.RecalcBounds();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        const ScopedOutletNumbers numbers(shown);
        RecordingDc dc;
        // A leftover from some earlier drawing: each symbol has to begin at 1 again, whatever the
        // counter holds.
        CElem::c_outletNumber = 40;
        gate->Render(&dc, false);
        trafo.Render(&dc, false);
        QStringList texts;
        std::vector<Point> anchors;
        for (const RecordedCall& call : dc.Calls()) {
            if (call.call == DcCall::TextAt) {
                texts.append(call.text);
                // A number is anchored 3 right of and 3 above its outlet; taking that off gives
                // the outlet back.
                anchors.push_back(call.points[0] - Point(3, -3));
            }
        }
        if (!shown) {
            EXPECT_TRUE(texts.isEmpty());
            continue;
        }
        // The gate has one output and three inputs, the transformer two outlets for each of its
        // three sections.
        EXPECT_EQ(texts.join(' '), "1 2 3 4 1 2 3 4 5 6");
        std::vector<Point> outlets = Outlets(*gate);
        const std::vector<Point> trafoOutlets = Outlets(trafo);
        outlets.insert(outlets.end(), trafoOutlets.begin(), trafoOutlets.end());
        EXPECT_EQ(anchors, outlets);
        // The counter is left at the last number given, the transformer's sixth.
        EXPECT_EQ(CElem::c_outletNumber, 6);
    }
}

TEST(BuiltInSymbolTest, InsertedWithTheirLabelsAndRemovedWithThem)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    const Point s(1000, 500);
    auto* gate = dynamic_cast<KHradlo*>(doc.InsertSymbol(CDrawDoc::kInsertGate, Rect(s, s), CDrawDoc::kUpperLayer));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_style, 1);
    EXPECT_EQ(gate->m_serried, 1);
    EXPECT_EQ(gate->m_inputCountMinusOne, 1);
    EXPECT_EQ(gate->m_gateType, KHradlo::kNand);
    // An inserted symbol has its size at once: 1000 ± 66 by 500 ± 36 around the point given.
    EXPECT_EQ(gate->GetPosition(), Rect(934, 464, 1066, 536));
    EXPECT_EQ(Offsets(Outlets(*gate), s), (std::vector<Point>{{86, 0}, {-50, 20}, {-50, -20}}));
    // The gate prefix, untranslated here.
    EXPECT_EQ(gate->GetShortName(), "ids_gate_abbr");
    EXPECT_EQ(gate->GetTypeLabel()->GetText(), "ids_gate_abbr1");
    // The type label stands 20 above the gate's centre line and the value label 20 below it, both
    // 125 to the right.
    EXPECT_EQ(gate->GetTypeLabel()->GetAnchor(), Point(1125, 480));
    EXPECT_EQ(gate->GetValueLabel()->GetText(), "");
    EXPECT_EQ(gate->GetValueLabel()->GetAnchor(), Point(1125, 520));
    EXPECT_TRUE(gate->GetTypeLabel()->IsVisible());
    EXPECT_TRUE(gate->GetValueLabel()->IsVisible());
    EXPECT_GT(gate->GetTypeLabel()->GetPosition().Width(), 0) << "measured";

    auto* trafo = dynamic_cast<KTrafo*>(doc.InsertSymbol(CDrawDoc::kInsertTrafo, Rect(s, s), CDrawDoc::kLowerLayer));
    ASSERT_NE(trafo, nullptr);
    EXPECT_EQ(trafo->GetPosition(), Rect(975, 430, 1025, 570));
    EXPECT_EQ(trafo->GetTypeLabel()->GetText(), "Tr1");
    EXPECT_EQ(trafo->GetTypeLabel()->GetAnchor(), Point(1075, 480));
    EXPECT_EQ(trafo->GetValueLabel()->GetAnchor(), Point(1150, 520));
    // The transformer and its two labels; the gate went to the upper layer and is not counted.
    EXPECT_EQ(doc.m_lowerLayerCount, 3);

    auto* second = doc.InsertSymbol(CDrawDoc::kInsertGate, Rect(s, s), CDrawDoc::kUpperLayer);
    ASSERT_NE(second, nullptr);
    // Gates are numbered apart from transformers, so the "Tr1" in between does not use up a
    // number.
    EXPECT_EQ(second->GetTypeLabel()->GetText(), "ids_gate_abbr2");
    // The symbol tool records the change when it drops the symbol; a cancelled one leaves none.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());

    // Three symbols with two labels each.
    ASSERT_EQ(doc.GetObjects().size(), 9u);
    EXPECT_TRUE(doc.Remove(trafo));
    EXPECT_TRUE(doc.Remove(gate));
    // Removing a symbol takes its labels along: 9 - 3 - 3 leaves the second gate with its own two.
    EXPECT_EQ(doc.GetObjects().size(), 3u);
    EXPECT_EQ(doc.m_lowerLayerCount, 0);
}


// A view repaints a clip box that holds only a part of a gate that lies outside its box (the end of an
// input extension): the spatial index and the clip test find the gate, and the used area holds it all.
TEST(BuiltInSymbolTest, TheClipTestAndTheUsedAreaTakeTheDrawnExtent)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    // A grid of 20 by 20 rectangles, 300 apart, gives the index many objects to pass over. For i =
    // 41 the point is (400, 700).
    for (int i = 0; i < 400; ++i)
        doc.AddRect(Point(100 + (i % 20) * 300, 100 + (i / 20) * 300), CDrawDoc::kUpperLayer, kShapeRectangle);
    const Point s(3050, 3050);
    auto* gate = dynamic_cast<KHradlo*>(doc.InsertSymbol(CDrawDoc::kInsertGate, Rect(s, s), CDrawDoc::kUpperLayer));
    ASSERT_NE(gate, nullptr);
    // An inserted gate is serried and has no extensions; clearing the flag brings them in, and
    // RecalcBounds must follow for the extent to take them up.
    gate->m_serried = 0;
    gate->RecalcBounds();
    // A small box at y 3120 to 3129 around the extension line at x 3014. The gate's own box ends
    // at 3086.
    const Rect tip(s.x - 40, s.y + 70, s.x - 30, s.y + 79);
    // If the box touched the gate's position, the test would prove nothing about the extent.
    ASSERT_FALSE(gate->GetPosition().Normalized().Intersects(tip));

    ClipView view;
    RecordingDc dc(DeviceCaps::ForPixels(Size(8000, 8000)));
    doc.DrawObjects(&dc, &view, tip);
    // The extension is known by its end point, 36 to the left of the centre and 80 below it.
    const bool drawn = std::any_of(dc.Calls().begin(), dc.Calls().end(), [&](const RecordedCall& call) {
        return call.call == DcCall::Line && call.points[1] == s + Point(-36, 80);
    });
    EXPECT_TRUE(drawn) << "the extension's end is painted";

    const Rect used = doc.GetObjectsBounds();
    const Rect extent = gate->GetDrawnExtent();
    EXPECT_TRUE(used.left <= extent.left && used.top <= extent.top && used.right >= extent.right &&
                used.bottom >= extent.bottom);
}

// The stored drawing with gates of every type and style and transformers of every core type, turned and
// mirrored: read, written back byte for byte, and painted for a person to look at.
TEST(BuiltInSymbolTest, TheStoredDrawingReadsBackUnchangedAndPaints)
{
    const QString path = testsupport::FixturePath("drawings/gates-and-transformers.sxe");
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The counts show that the whole drawing was read, before its text is compared.
    int gates = 0;
    int trafos = 0;
    for (const CDrawObj* object : doc.GetObjects()) {
        gates += dynamic_cast<const KHradlo*>(object) ? 1 : 0;
        trafos += dynamic_cast<const KTrafo*>(object) ? 1 : 0;
    }
    EXPECT_EQ(gates, 20);
    EXPECT_EQ(trafos, 6);
    // Compared as raw bytes, so a change in line ends or encoding would show as well.
    EXPECT_EQ(Store(doc).toUtf8(), testsupport::ReadBytes(path));

    const ScopedOutletNumbers numbers(true);
    const Rect used = doc.GetObjectsBounds();
    // The picture has half the drawing's size; the extra pixel takes up the rest when an odd
    // length is halved, so 201 units get 101 pixels.
    const std::unique_ptr<PainterDc> dc = PainterDc::CreateMemory(Size(used.Width() / 2 + 1, used.Height() / 2 + 1));
    ASSERT_NE(dc, nullptr);
    // The mapping mode has to be set first: in the fixed modes the extents below would have no
    // effect.
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowExtent(Size(2, 2));
    dc->SetViewportExtent(Size(1, 1));
    // Puts the top left corner of the used area on the first pixel.
    dc->SetWindowOrigin(used.TopLeft());
    dc->FillRect(used, Brush::SolidBrush(Rgb(255, 255, 255)));
    doc.DrawObjects(dc.get(), nullptr, used);
    ASSERT_TRUE(dc->Pixels()->save(QDir(testsupport::ArtifactDir()).filePath("gates-and-transformers.png")));
    // Everything drawn lies within the used area.
    for (CDrawObj* object : doc.GetObjects()) {
        // Labels and plain shapes are no CElem and are passed over.
        if (auto* symbol = dynamic_cast<CElem*>(object))
            ExpectDrawnWithinExtent(*symbol);
    }
}
