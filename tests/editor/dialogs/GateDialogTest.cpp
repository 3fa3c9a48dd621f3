/*
 * Drives the gate dialog by clicking its buttons and reading the choices back through Store, and
 * compares the preview's marks and shapes with fixed coordinates and its painting with single
 * pixels. Tables of rows carry the cases, and a dialog is built anew for each row, so clicks do
 * not add up from one row to the next. The fixture at the end works on a real document: it inserts
 * a gate, keeps the document's text, runs the gate dialog and the symbol dialog after it, and
 * compares the text again after Undo.
 */
#include "editor/dialogs/GatePreview.h"
#include "editor/dialogs/KDlgHr.h"
#include "editor/document/KHradlo.h"
#include "tests/editor/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QPainter>

namespace {

// The count is held as one less than the number of inputs, so the default 1 means a gate of two.
// Style 1 and serried 1 are the values that the first button of each pair stores.
GateDialogRequest Gate(int type, int countMinusOne = 1)
{
    GateDialogRequest request;
    request.gateType = type;
    request.style = 1;
    request.serried = 1;
    request.inputCountMinusOne = countMinusOne;
    return request;
}

// Whether the input counts other than 1 and the eight checks can be chosen.
bool InputsEnabled(const KDlgHr& dialog)
{
    // Both start true and are narrowed by each input: when every input agrees one of them
    // survives, and when they differ both end false and the expectation below fails.
    bool all = true;
    bool none = true;
    for (int i = 1; i < KHradlo::kMaxInputs; ++i) {
        const bool enabled = dialog.InputCountButton(i)->isEnabled() && dialog.InvertedCheck(i)->isEnabled();
        all = all && enabled;
        none = none && !enabled;
    }
    EXPECT_TRUE(all || none) << "enabled together";
    // The loop starts at 1, so the first inverted check is added here; the button for a single
    // input is not looked at.
    return all && dialog.InvertedCheck(0)->isEnabled();
}

// Marks without a circle that share one x and one end, in the order of the ys; the order counts
// because whole vectors are compared.
std::vector<InputMark> Lines(int x, std::initializer_list<int> ys, int endX)
{
    std::vector<InputMark> marks;
    for (const int y : ys)
        marks.push_back({Point(x, y), false, endX});
    return marks;
}

} // namespace

TEST(GateDialogTest, BufferAndInverterDisableTheInputsUntilAnotherChoice)
{
    // gateType is what the dialog opens with; enabled, type and countMinusOne are what must hold
    // after the clicks. Every row opens with count 3, that is four inputs.
    struct Row {
        const char* name;
        int gateType;
        std::function<void(KDlgHr&)> clicks;
        bool enabled;
        int type;
        int countMinusOne;
    };
    // Disabling comes from the click and not from the type: the first row opens an inverter and
    // keeps its count 3 with everything enabled, while clicking buffer on a NAND disables the
    // inputs and drops the count from 3 to 0.
    const Row rows[] = {
        {"an inverter opens with everything enabled", KHradlo::kInverter, [](KDlgHr&) {}, true, 5, 3},
        {"choosing buffer", KHradlo::kNand, [](KDlgHr& d) { d.FunctionButton(4)->click(); }, false, 4, 0},
        {"choosing inverter", KHradlo::kOr, [](KDlgHr& d) { d.FunctionButton(5)->click(); }, false, 5, 0},
        {"buffer, then style 2",
         KHradlo::kNand,
         [](KDlgHr& d) {
             d.FunctionButton(4)->click();
             // Choosing a style enables the inputs again but does not bring the old count back: it
             // stays 0 until a count button is clicked, as the next row shows with 2.
             d.StyleButton(1)->click();
         },
         true, 4, 0},
        {"buffer, then style 2, then three inputs",
         KHradlo::kNand,
         [](KDlgHr& d) {
             d.FunctionButton(4)->click();
             d.StyleButton(1)->click();
             d.InputCountButton(2)->click();
         },
         true, 4, 2},
        {"buffer, then a disabled count does nothing",
         KHradlo::kNand,
         [](KDlgHr& d) {
             d.FunctionButton(4)->click();
             // Qt ignores click() on a disabled button, so the count stays at 0 and does not
             // become 5.
             d.InputCountButton(5)->click();
         },
         false, 4, 0},
        {"inverter, then the layout", KHradlo::kAnd,
         [](KDlgHr& d) {
             d.FunctionButton(5)->click();
             d.LayoutButton(1)->click();
         },
         true, 5, 0},
        {"buffer, then AND", KHradlo::kOr,
         [](KDlgHr& d) {
             d.FunctionButton(4)->click();
             // Even a gate that takes several inputs keeps the 0 left by the buffer.
             d.FunctionButton(0)->click();
         },
         true, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KDlgHr dialog(Gate(row.gateType, 3));
        row.clicks(dialog);
        EXPECT_EQ(InputsEnabled(dialog), row.enabled);
        // Seeded with the opening values, so in the rows that change something a field that Store
        // left out would still show the old type or the count 3.
        GateDialogRequest stored = Gate(row.gateType, 3);
        dialog.Store(stored);
        EXPECT_EQ(stored.gateType, row.type);
        EXPECT_EQ(stored.inputCountMinusOne, row.countMinusOne);
    }
}

// Style and layout are two pairs of radios with opposite senses in the gate: each button is checked.
TEST(GateDialogTest, EachButtonSetsItsOwnFieldOfTheGate)
{
    // button finds what to click and field reads the one value it must set, so a single loop can
    // check radios and checks alike.
    struct Row {
        const char* name;
        std::function<QAbstractButton*(KDlgHr&)> button;
        std::function<int(const GateDialogRequest&)> field;
        int value;
    };
    // In both pairs the first button stores 1 and the second 0, so the button's index is the
    // reverse of the stored value. For functions and counts the index is the value itself.
    std::vector<Row> rows = {
        {"style 1: distinctive shapes", [](KDlgHr& d) { return d.StyleButton(0); },
         [](const GateDialogRequest& r) { return r.style; }, 1},
        {"style 2: rectangle", [](KDlgHr& d) { return d.StyleButton(1); },
         [](const GateDialogRequest& r) { return r.style; }, 0},
        {"serried", [](KDlgHr& d) { return d.LayoutButton(0); }, [](const GateDialogRequest& r) { return r.serried; },
         1},
        {"normal", [](KDlgHr& d) { return d.LayoutButton(1); }, [](const GateDialogRequest& r) { return r.serried; },
         0},
        {"inverted input 6", [](KDlgHr& d) { return d.InvertedCheck(5); },
         [](const GateDialogRequest& r) { return r.inverted[5]; }, 1},
    };
    // Types 4 and 5 are not in this list; the test above clicks them and checks what they do to
    // the inputs. The lambdas copy the loop variable because the rows are used after the loop has
    // ended.
    for (const int type : {0, 1, 2, 3, 6, 7})
        rows.push_back({"function", [type](KDlgHr& d) { return d.FunctionButton(type); },
                        [](const GateDialogRequest& r) { return r.gateType; }, type});
    for (int count = 0; count < KHradlo::kMaxInputs; ++count)
        rows.push_back({"input count", [count](KDlgHr& d) { return d.InputCountButton(count); },
                        [](const GateDialogRequest& r) { return r.inputCountMinusOne; }, count});
    // The two starts differ in type, count, style and layout, so a radio button that does nothing
    // cannot pass both: style 1 already stands in the first start, but has to be set in the
    // second, which opens with 0.
    for (const GateDialogRequest& start : {Gate(KHradlo::kExclusiveNor, 7), [] {
             GateDialogRequest r = Gate(KHradlo::kAnd, 0);
             r.style = 0;
             r.serried = 0;
             return r;
         }()}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " = " + std::to_string(row.value));
            KDlgHr dialog(start);
            row.button(dialog)->click();
            // Begins as a copy of the start, so a value that Store does not write keeps what the
            // dialog was opened with.
            GateDialogRequest stored = start;
            dialog.Store(stored);
            EXPECT_EQ(row.field(stored), row.value);
        }
    }
    // The other direction: a request decides which buttons are checked on opening. Style 0 must
    // check the second style button, and count 2 the third count button.
    KDlgHr dialog([] {
        GateDialogRequest r = Gate(KHradlo::kOr, 2);
        r.style = 0;
        r.inverted[2] = 1;
        return r;
    }());
    EXPECT_TRUE(dialog.StyleButton(1)->isChecked()) << "a rectangle opens on style 2";
    EXPECT_TRUE(dialog.LayoutButton(0)->isChecked());
    EXPECT_TRUE(dialog.InputCountButton(2)->isChecked());
    EXPECT_TRUE(dialog.FunctionButton(KHradlo::kOr)->isChecked());
    EXPECT_TRUE(dialog.InvertedCheck(2)->isChecked());
    EXPECT_FALSE(dialog.InvertedCheck(1)->isChecked());
}

TEST(GateDialogTest, InputMarksFollowTheFunctionLayoutAndCount)
{
    // count is the real number of inputs here, not one less as in the dialog's request; inverted
    // lists inputs from 0.
    struct Row {
        const char* name;
        int function;
        bool rectangle;
        bool serried;
        int count;
        std::vector<int> inverted;
        std::vector<InputMark> marks;
    };
    // Marks run from the largest y to the smallest, so input 1 of the four-input NOR is the one at
    // y 5. Four serried inputs leave the middle free (10, 5, -5, -10), and five fill it with 0. A
    // circle has no line, so its end equals its own x, as in the inverter's -14 and -14.
    const Row rows[] = {
        {"serried OR, 3", KHradlo::kOr, false, true, 3, {},
         {{Point(-12, 7), false, -16}, {Point(-11, 0), false, -15}, {Point(-12, -7), false, -16}}},
        {"serried NOR, 4, input 2 inverted", KHradlo::kNor, false, true, 4, {1},
         {{Point(-12, 10), false, -16}, {Point(-11, 5), true, -11}, {Point(-11, -5), false, -15},
          {Point(-12, -10), false, -16}}},
        {"normal, 8", KHradlo::kAnd, false, false, 8, {}, Lines(-14, {21, 15, 9, 3, -3, -9, -15, -21}, -18)},
        {"serried AND, 2", KHradlo::kNand, false, true, 2, {}, Lines(-14, {7, -7}, -18)},
        {"serried AND, 6: plain lines whatever is inverted", KHradlo::kAnd, false, true, 6, {0, 1},
         Lines(-14, {9, 6, 3, -3, -6, -9}, -18)},
        {"serried EX-OR, 5",
         KHradlo::kExclusiveOr,
         false,
         true,
         5,
         {},
         {{Point(-12, 10), false, -18},
          {Point(-11, 5), false, -18},
          {Point(-11, 0), false, -18},
          {Point(-11, -5), false, -18},
          {Point(-12, -10), false, -18}}},
        {"serried buffer: none", KHradlo::kBuffer, false, true, 1, {}, {}},
        {"normal inverter", KHradlo::kInverter, false, false, 1, {0}, {{Point(-14, 0), true, -14}}},
        {"rectangle, serried: the normal layout", KHradlo::kOr, true, true, 3, {}, Lines(-14, {14, 0, -14}, -18)},
        {"a count out of range: none", KHradlo::kAnd, false, false, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GatePreviewState state;
        state.function = row.function;
        state.rectangle = row.rectangle;
        state.serried = row.serried;
        state.inputCount = row.count;
        for (const int i : row.inverted)
            state.inverted[i] = true;
        std::vector<InputMark> marks = inputMarks(state);
        std::vector<InputMark> expected = row.marks;
        // A plain short line ends four to the left.
        if (!(row.serried && !row.rectangle && row.count > 4)) {
            // The ends are worked out anew for each layout except the serried one with more than
            // four inputs: x -12 gives -16 and x -14 gives -18. In the excepted rows the table's
            // own end stands, such as -18 for marks at both -12 and -11 in the EX-OR with five
            // inputs.
            for (InputMark& mark : expected) {
                if (!mark.circle)
                    mark.endX = mark.at.x - 4;
            }
        }
        EXPECT_EQ(marks, expected);
    }
}

TEST(GateDialogTest, TheBodyFollowsStyleAndLayout)
{
    GatePreviewState state;
    state.function = KHradlo::kNand;
    state.rectangle = true;
    state.serried = false;
    state.inputCount = 1;
    const std::vector<PreviewShape> rectangle = GatePreviewShapes(state);
    // Shapes are looked up by position below, so their order is part of what is checked, and a
    // list that is too short has to stop the test before an index runs past its end.
    ASSERT_GE(rectangle.size(), 6u);
    EXPECT_EQ(rectangle[0], (PreviewShape{PreviewShape::Rectangle, {}, Rect(-14, -28, 14, 28), QString()}));
    EXPECT_EQ(rectangle[2], (PreviewShape{PreviewShape::Line, {Point(14, -4), Point(20, 0)}, Rect(), QString()}));
    EXPECT_EQ(rectangle[3].text, "&");
    EXPECT_EQ(rectangle[4], (PreviewShape{PreviewShape::Line, {Point(-14, -14), Point(-14, -24)}, Rect(), QString()}))
        << "the normal layout's extensions";

    // Only style and layout change; the function and the single input stay, so the differences in
    // the second list come from these two flags.
    state.rectangle = false;
    state.serried = true;
    const std::vector<PreviewShape> distinctive = GatePreviewShapes(state);
    ASSERT_EQ(distinctive.size(), 4u) << "polyline, arc, bubble, one input";
    // The first point lies below the box's centre and the second above it. Read counter-clockwise,
    // as gdiArc reads its rays, they enclose the right half, which closes the NAND's body.
    EXPECT_EQ(distinctive[1], (PreviewShape{PreviewShape::Arc, {Point(14, 14), Point(14, -13)}, Rect(0, -13, 28, 14),
                                            QString()}));
    // The bubble starts at x 28, where the arc's box ends, so the two touch.
    EXPECT_EQ(distinctive[2].box, Rect(28, -2, 33, 3));
}

// Quarter arcs of a circle of radius 20 about (20, 20): ink where the arc runs, none elsewhere.
TEST(GateDialogTest, GdiArcRunsCounterClockwiseFromTheFirstRayToTheSecond)
{
    // from and to only give directions from the centre; they need not lie on the circle, as (20,
    // -50) and (-50, 20) show for top and left.
    struct Row {
        const char* name;
        Point from;
        Point to;
        std::vector<QPoint> inked;
        std::vector<QPoint> blank;
    };
    const QPoint right(40, 20), top(20, 0), left(0, 20), bottom(20, 40);
    // The middle of each quarter: 14 across and 14 down from the centre is a distance of about
    // 19.8, which is within a pixel of the radius 20.
    const QPoint upperRight(34, 6), upperLeft(6, 6), lowerLeft(6, 34), lowerRight(34, 34);
    // The direction of travel is fixed, so swapping the two points gives the rest of the circle:
    // right to top is one quarter, top to right the other three. Equal rays give the full circle
    // and not an empty arc.
    const Row rows[] = {
        {"right to top", Point(40, 20), Point(20, 0), {right, upperRight, top}, {upperLeft, lowerLeft, lowerRight}},
        {"top to left", Point(20, -50), Point(-50, 20), {top, upperLeft, left}, {upperRight, lowerLeft, lowerRight}},
        {"top to right: three quarters", Point(20, 0), Point(40, 20), {upperLeft, lowerLeft, lowerRight},
         {upperRight}},
        {"one ray twice: the whole circle", Point(40, 20), Point(40, 20),
         {upperRight, upperLeft, lowerLeft, lowerRight}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 1));
            // A box from 0 to 41 covers the pixels 0 to 40, which puts the centre at 20.
            gdiArc(painter, Rect(0, 0, 41, 41), row.from, row.to);
        }
        // Looks at the point and its eight neighbours, so an arc that is rounded one pixel aside
        // still counts.
        const auto inkNear = [&image](QPoint p) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint q = p + QPoint(dx, dy);
                    // Points such as (20, 0) have neighbours outside the image, where pixelColor
                    // must not be asked.
                    if (image.rect().contains(q) && image.pixelColor(q) != Qt::white)
                        return true;
                }
            }
            return false;
        };
        for (const QPoint p : row.inked)
            EXPECT_TRUE(inkNear(p)) << p.x() << "," << p.y();
        for (const QPoint p : row.blank)
            EXPECT_FALSE(inkNear(p)) << p.x() << "," << p.y();
    }
}

TEST(GateDialogTest, ThePreviewPaintsTheGate)
{
    KDlgHr dialog(Gate(KHradlo::kNor, 2));
    QWidget* preview = dialog.Preview();
    // grab renders the widget into a pixmap, so the dialog need not be shown first.
    const QImage image = preview->grab().toImage();
    // The preview draws the gate about its middle at one pixel for each unit, so gate coordinates
    // can be added to this point.
    const QPoint centre(preview->width() / 2, preview->height() / 2);
    // The NOR's top line runs from (-14, -14) to (8, -14).
    EXPECT_EQ(image.pixelColor(centre + QPoint(0, -14)), QColor(Qt::black));
    // Well above the body, so a preview filled with black throughout would fail here.
    EXPECT_NE(image.pixelColor(centre + QPoint(0, -30)), QColor(Qt::black));
}

// One document with one gate; every test edits that gate through both dialogs and compares the
// document's text with the text taken before.
class GatePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.OnNewDocument();
        const Point s(1000, 500);
        m_gate = dynamic_cast<KHradlo*>(m_doc.InsertSymbol(CDrawDoc::kInsertGate, Rect(s, s), CDrawDoc::kUpperLayer));
        ASSERT_NE(m_gate, nullptr);
        // Records the insertion as a step of its own. Without it, one Undo after an edit could not
        // be expected to return to the text kept on the next line, which already contains the
        // gate.
        m_doc.SetChanged(QStringLiteral("dropped"));
        m_before = DocumentText(m_doc);
    }

    // The action works on the gate's own dialog, and symbolOk answers the symbol dialog that
    // follows. m_shown then names the dialogs that appeared, in order.
    void Edit(std::function<void(KDlgHr&)> gate, bool symbolOk)
    {
        m_shown = EditWithSymbolDialog(*m_gate, std::move(gate), symbolOk);
    }

    CDrawDoc m_doc;
    // Points to the gate inside m_doc; the tests read it before Undo and not after.
    KHradlo* m_gate = nullptr;
    QString m_before;
    QStringList m_shown;
};

// The gate's change used to be lost to undo when the labels' dialog after it was cancelled.
TEST_F(GatePropertiesTest, AChangedGateIsRecordedEvenWhenTheSymbolDialogIsCancelled)
{
    Edit(
        [](KDlgHr& d) {
            d.FunctionButton(KHradlo::kOr)->click();
            d.StyleButton(1)->click();
            d.accept();
        },
        false);
    EXPECT_EQ(m_shown, QStringList({"own", "symbol"}));
    EXPECT_EQ(m_gate->m_gateType, KHradlo::kOr);
    // The second style button stores 0, the rectangle.
    EXPECT_EQ(m_gate->m_style, 0);
    EXPECT_EQ(m_gate->GetPosition().Height(), 144) << "the rectangle's box";
    ASSERT_TRUE(m_doc.CanUndo());
    // A single Undo has to take back the type, the style and the changed box together.
    m_doc.Undo();
    EXPECT_EQ(DocumentText(m_doc), m_before);
}

TEST_F(GatePropertiesTest, OneStepForBothDialogs)
{
    Edit(
        [](KDlgHr& d) {
            d.InputCountButton(4)->click();
            d.accept();
        },
        true);
    EXPECT_EQ(m_gate->m_inputCountMinusOne, 4);
    // Both dialogs were accepted, yet one Undo reaches the starting text, so they must share a
    // step.
    m_doc.Undo();
    EXPECT_EQ(DocumentText(m_doc), m_before);
}

TEST_F(GatePropertiesTest, NothingChangedRecordsNothing)
{
    // The true for the symbol dialog has no effect, since a rejected gate dialog keeps it from
    // opening.
    Edit([](KDlgHr& d) { d.reject(); }, true);
    EXPECT_EQ(m_shown, QStringList{"own"}) << "a cancelled gate dialog ends it";
    // The insertion in SetUp may already be undoable, so the state is compared with this value and
    // not simply expected to be false.
    const bool couldUndo = m_doc.CanUndo();
    // Cleared first because the insertion changed the document; a flag set afterwards can only
    // come from the edit below, which accepts an untouched gate dialog and cancels the symbol
    // dialog.
    m_doc.SetModifiedFlag(false);
    Edit([](KDlgHr& d) { d.accept(); }, false);
    EXPECT_EQ(m_shown, QStringList({"own", "symbol"}));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.CanUndo(), couldUndo);
    EXPECT_EQ(DocumentText(m_doc), m_before);
}
