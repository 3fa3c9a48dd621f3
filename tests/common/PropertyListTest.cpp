/*
 * Drives a shown property list, filled from one drawing element at a time, and checks both ends of
 * an edit: the element's own fields and the number of changes reported. FillPropertyList ties the
 * rows to an element; a value then comes in through a row's editor, the colour dialog or
 * SetRowValue. An accepted value must reach the element, the row's text and the change handler,
 * while a refused or unchanged one must reach none of them. The tests own the elements, and the
 * fixture owns the list and the counter.
 */
#include "common/ElementProperties.h"
#include "common/PropertyList.h"

#include "common/KGraphElement.h"
#include "common/KPDText.h"
#include "common/KTranslator.h"
#include "platform/framework/ColorDialog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace {

// The cases below rely on these numbers: changing the second point's x to 30 must give (30, 20),
// and changing the third point's y to -12 must give (15, -12).
const KGraphElement::Points kBox{Point(-20, -20), Point(20, 20), Point(15, -15), Point()};

// Text has a class of its own, while the other kinds share KGraphElement and differ by the kind
// passed in. The text position (3, 4) is what the position case starts from when it expects (3,
// 15).
std::unique_ptr<KGEAncestor> MakeElement(int kind)
{
    if (kind == KGEAncestor::kText)
        return std::make_unique<KPDText>(QStringLiteral("A"), EFont(), Point(3, 4));
    return std::make_unique<KGraphElement>(kind, ObjProps(), kBox);
}

// The cast to a reference throws std::bad_cast for an element of the wrong class, so a mistaken
// case fails instead of reading foreign memory. The result refers into the element and must not
// outlive it.
const ObjProps& PropsOf(const KGEAncestor& element) { return dynamic_cast<const KGraphElement&>(element).GetProps(); }
const KPDText& TextOf(const KGEAncestor& element) { return dynamic_cast<const KPDText&>(element); }

// A shown list, with the English texts, counting the changes it reports.
class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts must be loaded before a list is filled, since the tests compare labels and
        // choices with English words. A failed assertion here skips the test body, but TearDown
        // still runs.
        ASSERT_TRUE(KTranslator::GetTranslator().Init(nullptr, KTranslator::kDefaultLanguage));
        m_list.resize(400, 900);
        m_list.SetChangeHandler([this] { ++m_changes; });
        ASSERT_TRUE(testsupport::ShowExposed(m_list));
    }
    void TearDown() override
    {
        // The elements are locals of the test body and are already gone here, so clearing the list
        // must not read them.
        m_list.Clear();
        KTranslator::GetTranslator().Init(nullptr, QString(), QString());
    }

    // Looks a row up by its identifier, not by its translated label. A negative result means that
    // the element has no such row, which some tests expect.
    int Row(const char* name) const { return m_list.FindRow(QString::fromLatin1(name)); }

    // The editor of the row's value, opened as a double click or F2 opens it.
    template <typename Editor>
    Editor* OpenEditor(int row)
    {
        // Column 1 holds the value. Item views make their editors children of the viewport, so the
        // search starts there; it gives null when the row opened another type of editor.
        m_list.editItem(m_list.GetRowItem(row), 1);
        return m_list.viewport()->findChild<Editor*>();
    }

    // Opens the row's editor, enters the value and takes the edit with Tab, as the user leaves the editor
    // for the next row.
    template <typename Editor, typename Enter>
    void EditInEditor(int row, Enter enter)
    {
        Editor* editor = OpenEditor<Editor>(row);
        ASSERT_TRUE(editor);
        enter(*editor);
        // Tab commits in every editor used here, whereas Qt's item delegates leave Return to a
        // multi-line editor as a line break.
        QTest::keyClick(editor, Qt::Key_Tab);
        // A closed editor is only scheduled for deletion. Without this flush it would still be a
        // child of the viewport, and the next OpenEditor could find it instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CPropertyList m_list;
    int m_changes = 0;
};

// How a test edits a row: through the editor its delegate opens, or the colour dialog.
enum class Edit { Spin, DoubleSpin, Choice, Line, Lines, Colour };

// One edit of one row: the kind of element to build, the row, the way to enter the value and the
// check. The check looks at the element itself, so a list that only changed its own text would not
// pass.
struct DelegateCase {
    const char* name;
    int kind;
    const char* row;
    Edit edit;
    // The number, the choice's index, the colour or the text to enter.
    double number;
    // Read only by the Line and Lines edits; the others take the number.
    QString text;
    std::function<bool(const KGEAncestor&)> reached;
};

TEST_F(PropertyListTest, EveryDelegatesEditReachesTheElementAndIsReportedOnce)
{
    const ColorRef blue = Rgb(0, 0, 255);
    // Each value must differ from what a new element holds, because an unchanged value is not
    // reported and the case expects one change. The line width starts at 2, for example, so 5 is
    // entered. The font size is entered in points and stored in tenths, so 12.5 becomes 125.
    const std::vector<DelegateCase> cases = {
        {"line width of a rectangle", KGEAncestor::kRectangle, "ids_prop_line_width", Edit::Spin, 5, {},
         [](const KGEAncestor& e) { return PropsOf(e).m_penWidthX == 5 && PropsOf(e).m_penWidthY == 5; }},
        {"hatch spacing", KGEAncestor::kEllipse, "ids_prop_hatch_spacing", Edit::Spin, 40, {},
         [](const KGEAncestor& e) { return PropsOf(e).m_hatchSpacing == 40; }},
        {"a line's second point alone", KGEAncestor::kLine, "ids_prop_end.x", Edit::Spin, 30, {},
         [](const KGEAncestor& e) {
             // The first point is compared as well, to show that editing one coordinate leaves the
             // other point alone.
             const auto& p = dynamic_cast<const KGraphElement&>(e).GetPoints();
             return p[1] == Point(30, 20) && p[0] == kBox[0];
         }},
        {"a Bezier control point", KGEAncestor::kBezier, "ids_prop_control_2.y", Edit::Spin, -12, {},
         [](const KGEAncestor& e) { return dynamic_cast<const KGraphElement&>(e).GetPoints()[2] == Point(15, -12); }},
        {"outlet number", KGEAncestor::kOutlet, "ids_prop_outlet_number", Edit::Spin, 7, {},
         [](const KGEAncestor& e) { return dynamic_cast<const KGraphElement&>(e).GetOutletNumber() == 7; }},
        {"text position", KGEAncestor::kText, "ids_prop_position.y", Edit::Spin, 15, {},
         [](const KGEAncestor& e) { return TextOf(e).GetPoint() == Point(3, 15); }},
        {"font size in points", KGEAncestor::kText, "ids_prop_font_size", Edit::DoubleSpin, 12.5, {},
         [](const KGEAncestor& e) { return TextOf(e).GetFont().m_size == 125; }},
        {"pen style of a rectangle", KGEAncestor::kRectangle, "ids_prop_line_style", Edit::Choice, 3, {},
         [](const KGEAncestor& e) { return PropsOf(e).m_penStyle == 3; }},
        {"arrow of a line", KGEAncestor::kLine, "ids_prop_line_style", Edit::Choice, 7, {},
         [](const KGEAncestor& e) { return PropsOf(e).m_penStyle == 7; }},
        {"fill switched on", KGEAncestor::kPie, "ids_prop_fill", Edit::Choice, 1, {},
         [](const KGEAncestor& e) { return PropsOf(e).m_fillOn; }},
        {"brush hatched", KGEAncestor::kTriangle, "ids_prop_brush", Edit::Choice, 2, {},
         [](const KGEAncestor& e) { return PropsOf(e).m_brushStyle == ObjProps::kBrushHatched; }},
        {"bold font", KGEAncestor::kText, "ids_prop_font_bold", Edit::Choice, 1, {},
         [](const KGEAncestor& e) { return TextOf(e).GetFont().m_bold; }},
        {"font face", KGEAncestor::kText, "ids_prop_font_face", Edit::Line, 0, QStringLiteral("Courier New"),
         [](const KGEAncestor& e) { return TextOf(e).GetFont().m_faceName == QStringLiteral("Courier New"); }},
        {"text of two lines", KGEAncestor::kText, "ids_prop_text", Edit::Lines, 0, QStringLiteral("R1\nR2"),
         [](const KGEAncestor& e) { return TextOf(e).GetText() == QStringLiteral("R1\nR2"); }},
        {"line colour", KGEAncestor::kArc, "ids_prop_line_colour", Edit::Colour, blue, {},
         [blue](const KGEAncestor& e) { return PropsOf(e).m_penColor == blue; }},
        {"fill colour", KGEAncestor::kTetragon, "ids_prop_fill_colour", Edit::Colour, blue, {},
         [blue](const KGEAncestor& e) { return PropsOf(e).m_fillColor == blue; }},
        {"font colour", KGEAncestor::kText, "ids_prop_font_colour", Edit::Colour, blue, {},
         [blue](const KGEAncestor& e) { return TextOf(e).GetFont().m_color == blue; }},
    };
    for (const DelegateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<KGEAncestor> element = MakeElement(c.kind);
        FillPropertyList(*element, m_list);
        // Drops the count of the case before; the counter belongs to the fixture and would
        // otherwise add up over the loop.
        m_changes = 0;
        const int row = Row(c.row);
        ASSERT_GE(row, 0);
        const QString before = m_list.GetRowText(row);
        switch (c.edit) {
        case Edit::Spin: EditInEditor<QSpinBox>(row, [&c](QSpinBox& box) { box.setValue(int(c.number)); }); break;
        case Edit::DoubleSpin:
            EditInEditor<QDoubleSpinBox>(row, [&c](QDoubleSpinBox& box) { box.setValue(c.number); });
            break;
        case Edit::Choice: {
            // The choice before, then one step down: a choice is taken as it is made.
            auto* box = OpenEditor<QComboBox>(row);
            ASSERT_TRUE(box);
            // Setting the index from code does not emit activated, but the Down key does. For
            // choice 3 the box goes silently to 2 and the key then makes it 3, so one change is
            // reported; a list listening to currentIndexChanged would take the step to 2 as well.
            // A case therefore needs an index of at least 1.
            box->setCurrentIndex(int(c.number) - 1);
            QTest::keyClick(box, Qt::Key_Down);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        }
        case Edit::Line: EditInEditor<QLineEdit>(row, [&c](QLineEdit& edit) { edit.setText(c.text); }); break;
        case Edit::Lines:
            EditInEditor<QPlainTextEdit>(row, [&c](QPlainTextEdit& edit) { edit.setPlainText(c.text); });
            break;
        case Edit::Colour: {
            // Stands in for the colour dialog within this block: it writes the chosen colour and
            // returns true, as if the user had accepted it.
            testsupport::ScopedSeamAnswer dialog(seam::colorDialog, [&c](ColorRef& color) {
                color = ColorRef(c.number);
                return true;
            });
            const QRect rect = m_list.visualItemRect(m_list.GetRowItem(row));
            // Aims 5 pixels inside the value column, at half the row's height. The row must be
            // visible for the click to land, which the tall list of the fixture provides.
            const QPoint valueCell(m_list.header()->sectionViewportPosition(1) + 5, rect.center().y());
            QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, valueCell);
            // A double click also delivers ordinary presses, so the count shows that these do not
            // open the dialog a second time.
            EXPECT_EQ(dialog.Calls().size(), 1u);
            break;
        }
        }
        EXPECT_TRUE(c.reached(*element));
        EXPECT_EQ(m_changes, 1);
        EXPECT_NE(m_list.GetRowText(row), before);
    }
}

// A value the element cannot take is not written: the row shows what the element holds, and no change
// is reported.
TEST_F(PropertyListTest, RefusedAndUnchangedValuesChangeNothingAndReportNothing)
{
    const std::unique_ptr<KGEAncestor> text = MakeElement(KGEAncestor::kText);
    FillPropertyList(*text, m_list);
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_text"), QString()));
    EXPECT_EQ(m_list.GetRowText(Row("ids_prop_text")), QStringLiteral("A"));
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_font_face"), QStringLiteral("  ")));
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_font_size"), 0));
    // The choices are 0 and 1, so 2 is the first index out of range.
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_font_bold"), 2));
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_position.x"), KGEAncestor::kPartCoordinateLimit + 1));
    // Comparing with a whole new text also catches a refused value that landed in some other
    // field.
    EXPECT_EQ(TextOf(*text), KPDText(QStringLiteral("A"), EFont(), Point(3, 4)));

    const std::unique_ptr<KGEAncestor> rect = MakeElement(KGEAncestor::kRectangle);
    FillPropertyList(*rect, m_list);
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_line_width"), ObjProps::kMaxWidth + 1));
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_hatch_spacing"), 0));
    // This value is within range but equals the width the element already has, so SetRowValue
    // returns false for it too.
    EXPECT_FALSE(m_list.SetRowValue(Row("ids_prop_line_width"), 2));
    EXPECT_EQ(PropsOf(*rect), ObjProps());
    // The counter was never reset, so this covers both elements and also shows that filling the
    // list reports nothing.
    EXPECT_EQ(m_changes, 0);
}

// Which rows each kind shows: the line for all, fill and hatching for the closed shapes, the points the
// kind uses, and the number for an outlet; every label in the English texts.
TEST_F(PropertyListTest, EachKindShowsTheRowsOfItsFields)
{
    // The expected rows of one kind: points is the number of points shown, with an x and a y row
    // each, and closed tells whether fill and hatching appear.
    struct KindCase {
        int kind;
        int points;
        bool closed;
    };
    const KindCase kinds[] = {
        {KGEAncestor::kLine, 2, false},      {KGEAncestor::kRectangle, 2, true}, {KGEAncestor::kEllipse, 2, true},
        {KGEAncestor::kArc, 4, false},       {KGEAncestor::kRoundRect, 3, true}, {KGEAncestor::kBezier, 4, false},
        {KGEAncestor::kChord, 4, true},      {KGEAncestor::kPie, 4, true},       {KGEAncestor::kTriangle, 3, true},
        {KGEAncestor::kTetragon, 4, true},   {KGEAncestor::kOutlet, 2, false},
    };
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::unique_ptr<KGEAncestor> element = MakeElement(k.kind);
        FillPropertyList(*element, m_list);
        int pointRows = 0;
        for (int row = 0; row < m_list.GetRowCount(); ++row) {
            const QString name = m_list.GetRowName(row);
            // Each comparison adds 0 or 1, so an arc with 4 points must come to 8 rows.
            pointRows += name.endsWith(QStringLiteral(".x")) || name.endsWith(QStringLiteral(".y"));
            // A label still starting with the identifier's prefix has no translation.
            EXPECT_FALSE(m_list.GetRowItem(row)->text(0).startsWith(QStringLiteral("ids_"))) << name.toStdString();
        }
        EXPECT_EQ(pointRows, 2 * k.points);
        EXPECT_GE(Row("ids_prop_line_width"), 0);
        // Comparing presence with the flag catches a surplus row on an open shape as well as a
        // missing one on a closed shape.
        EXPECT_EQ(Row("ids_prop_fill") >= 0, k.closed);
        EXPECT_EQ(Row("ids_prop_hatch_type") >= 0, k.closed);
        EXPECT_EQ(Row("ids_prop_outlet_number") >= 0, k.kind == KGEAncestor::kOutlet);
        EXPECT_EQ(m_list.GetRowText(Row("ids_prop_line_style")), QStringLiteral("Solid"));
    }

    const std::unique_ptr<KGEAncestor> text = MakeElement(KGEAncestor::kText);
    FillPropertyList(*text, m_list);
    for (const char* name : {"ids_prop_text", "ids_prop_position.x", "ids_prop_font_face", "ids_prop_font_size",
                             "ids_prop_font_italic", "ids_prop_font_underline", "ids_prop_font_colour"})
        EXPECT_GE(Row(name), 0) << name;
    EXPECT_LT(Row("ids_prop_line_width"), 0);
    // The decimal sign depends on the locale, so the expected text is formatted the same way
    // instead of being written out.
    EXPECT_EQ(m_list.GetRowText(Row("ids_prop_font_size")), QLocale().toString(10.0, 'f', 1));
}

// An editor open while the list is emptied writes nothing anywhere when it goes.
TEST_F(PropertyListTest, ClearingWithAnOpenEditorWritesNothing)
{
    const std::unique_ptr<KGEAncestor> element = MakeElement(KGEAncestor::kRectangle);
    FillPropertyList(*element, m_list);
    auto* box = OpenEditor<QSpinBox>(Row("ids_prop_line_width"));
    ASSERT_TRUE(box);
    // This changes only the editor; nothing has been committed to the element yet.
    box->setValue(9);
    m_list.Clear();
    // Destroys the editor now, so that a write made while it closes would happen before the checks
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_list.GetRowCount(), 0);
    EXPECT_EQ(m_list.topLevelItemCount(), 0);
    // The width is still the initial 2, not the 9 left in the editor.
    EXPECT_EQ(PropsOf(*element).m_penWidthX, 2);
    EXPECT_EQ(m_changes, 0);
}

} // namespace
