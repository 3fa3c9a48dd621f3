/*
 * Tests the property sheet of drawn shapes in two ways. The first tests fill a request, let the
 * sheet change it and read it back, either through Store or through RunObjectSheet, which reports
 * whether the sheet was accepted. The last test goes through each shape's own OnEditProperties in
 * a document and ends with Undo. Where a sheet runs modally, its ScopedDialogAction has to be set
 * up before the call, since the steps on the sheet are carried out while that call is waiting.
 */
#include "editor/dialogs/CDlgObjProp.h"
#include "editor/dialogs/CHatchTypesListBox.h"
#include "editor/dialogs/CRectDlg.h"
#include "editor/dialogs/CTypCaryListBox.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/dialogs/KDlgObjText.h"
#include "editor/dialogs/KObjectSheet.h"
#include "editor/document/ObjectTypes.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "platform/framework/ColorDialog.h"
#include "tests/editor/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// The codes in row order. A row and its code are not the same number in each mode, so tests of the
// list need both.
std::vector<int> ShownCodes(const CTypCaryListBox& list)
{
    std::vector<int> codes;
    for (int row = 0; row < list.count(); ++row)
        codes.push_back(list.CodeAt(row));
    return codes;
}

// A black border of width 2 and a fill that starts transparent and without hatching, so tests can
// see both flags change. The last two flags decide whether the fill and text pages exist.
ObjectPropertiesRequest Request(BorderListMode mode, int lineStyle, bool fill = true, bool text = true)
{
    ObjectPropertiesRequest request;
    request.border = {2, Rgb(0, 0, 0), lineStyle, mode};
    request.fill = {Rgb(255, 255, 128), true, 0, false, 20, 2, 0, 0};
    request.showFillPage = fill;
    request.showTextPage = text;
    return request;
}

// Sends real key strokes over the selected old value, so the spin box judges each digit as it does
// for a user; setValue would skip that.
void TypeInto(QSpinBox* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

TEST(ObjectSheetTest, TheLineTypeListShowsTheCodesOfItsModeAndSelectsTheShapesOwn)
{
    // selectedRow is a row of the list and not a code, with -1 for no selection.
    struct Row {
        const char* name;
        BorderListMode mode;
        int lineStyle;
        std::vector<int> shown;
        int selectedRow;
    };
    // Polylines leave out the codes 7, 8, 9 and 11, so code 10 stands in row 7. A code that the
    // list lacks selects nothing, and is not replaced by a neighbour.
    const Row rows[] = {
        {"pen styles", BorderListMode::PenStyles, 3, {0, 1, 2, 3, 4}, 3},
        {"pen styles: an arrow kind is none of them", BorderListMode::PenStyles, 7, {0, 1, 2, 3, 4}, -1},
        {"lines", BorderListMode::Lines, 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 7},
        {"polylines", BorderListMode::Polylines, 10, {0, 1, 2, 3, 4, 5, 6, 10}, 7},
        {"polylines: no kind 7", BorderListMode::Polylines, 7, {0, 1, 2, 3, 4, 5, 6, 10}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KObjectSheet sheet(Request(row.mode, row.lineStyle));
        const CTypCaryListBox& list = *sheet.BorderPage()->LineTypes();
        EXPECT_EQ(ShownCodes(list), row.shown);
        // Asks for the selected items because a list widget can have a current row without a
        // selection.
        EXPECT_EQ(list.selectedItems().isEmpty() ? -1 : list.row(list.selectedItems().front()), row.selectedRow);
        // None of the lists holds -5, so the expected style can only come from the sheet. A
        // polyline with style 7 selects no row and must still give back 7.
        ObjectPropertiesRequest stored = Request(row.mode, -5);
        sheet.Store(stored);
        EXPECT_EQ(stored.border.lineStyle, row.lineStyle) << "kept without a choice";
    }
}

TEST(ObjectSheetTest, PickingEntriesChoosesTheLineTypeAndTheHatching)
{
    // Opens on line style 0 with hatching off, so the 9, the 4 and the hatching flag below all
    // come from the two picks.
    KObjectSheet sheet(Request(BorderListMode::Lines, 0));
    sheet.BorderPage()->LineTypes()->setCurrentRow(9);
    sheet.FillPage()->HatchTypes()->setCurrentRow(4);
    ObjectPropertiesRequest stored;
    sheet.Store(stored);
    EXPECT_EQ(stored.border.lineStyle, 9);
    EXPECT_EQ(stored.fill.hatchType, 4);
    EXPECT_TRUE(stored.fill.hatching) << "a hatch type picked hatches the shape";
}

// A value that the spin box refuses to take stays out; one it holds as a part typed keeps the sheet open
// with the range message.
TEST(ObjectSheetTest, ValuesOutOfRangeAreRefused)
{
    {
        SCOPED_TRACE("width 101: the last digit is not taken");
        ObjectPropertiesRequest request = Request(BorderListMode::PenStyles, 0);
        // The box takes 1 and then 10; one more digit would make 101, so it is dropped and the
        // sheet is accepted with 10.
        ScopedDialogAction<KObjectSheet> action([](KObjectSheet& sheet) {
            TypeInto(sheet.BorderPage()->Width(), QStringLiteral("101"));
            sheet.accept();
        });
        ASSERT_TRUE(RunObjectSheet(request, nullptr));
        EXPECT_EQ(request.border.width, 10);
    }
    {
        SCOPED_TRACE("spacing 5");
        ObjectPropertiesRequest request = Request(BorderListMode::PenStyles, 0);
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        ScopedDialogAction<KObjectSheet> action([](KObjectSheet& sheet) {
            // Leaves the border page in front, so the check after accept shows that the sheet
            // itself turned to the fill page.
            sheet.Tabs()->setCurrentIndex(0);
            // A lone 5 is too small but could still become 50, so the box lets it stand and the
            // refusal has to come from accept.
            TypeInto(sheet.FillPage()->Spacing(), QStringLiteral("5"));
            sheet.accept();
            EXPECT_EQ(sheet.Tabs()->currentWidget(), sheet.FillPage()) << "the page of the refused value";
        });
        EXPECT_FALSE(RunObjectSheet(request, nullptr));
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, "ids_dlg_integer_range");
    }
}

TEST(ObjectSheetTest, AChosenFillColourClearsTransparent)
{
    ObjectPropertiesRequest request = Request(BorderListMode::PenStyles, 0);
    // Stands in for the colour dialog: the colour is handed back through the reference, and true
    // means that one was chosen.
    testsupport::ScopedSeamAnswer colour(seam::colorDialog, [](ColorRef& color) {
        color = Rgb(10, 20, 30);
        return true;
    });
    ScopedDialogAction<KObjectSheet> action([](KObjectSheet& sheet) {
        EXPECT_TRUE(sheet.FillPage()->Transparent()->isChecked());
        // The search starts at the fill page, so it finds that page's colour button and not one on
        // the border page.
        sheet.FillPage()->findChild<QPushButton*>(QStringLiteral("color"))->click();
        EXPECT_FALSE(sheet.FillPage()->Transparent()->isChecked());
        sheet.accept();
    });
    ASSERT_TRUE(RunObjectSheet(request, nullptr));
    EXPECT_EQ(request.fill.fillColor, Rgb(10, 20, 30));
    EXPECT_FALSE(request.fill.transparent);
    EXPECT_EQ(request.border.color, Rgb(0, 0, 0)) << "the border's colour is its own";
}

TEST(ObjectSheetTest, CancelLeavesTheRequestAlone)
{
    ObjectPropertiesRequest request = Request(BorderListMode::PenStyles, 2);
    ScopedDialogAction<KObjectSheet> action([](KObjectSheet& sheet) {
        // The width is really changed to 50 before the reject, so the old 2 at the end shows that
        // edits stay in the sheet until it is accepted.
        sheet.BorderPage()->Width()->setValue(50);
        sheet.reject();
    });
    EXPECT_FALSE(RunObjectSheet(request, nullptr));
    EXPECT_EQ(request.border.width, 2);
}

// Every shape kind through its own properties command and the installed sheet: the pages it gets, what
// OK writes back, and one undo step that takes it all back.
TEST(ObjectSheetTest, EveryShapeOpensItsPagesAndRecordsOneUndoStep)
{
    // poly decides how the object is built, from points or from a box; tabs are the page titles
    // expected, in order.
    struct Row {
        const char* name;
        int shape;
        bool poly;
        QStringList tabs;
    };
    const QStringList all{QStringLiteral("ids_border"), QStringLiteral("ids_filling"), QStringLiteral("Text")};
    const QStringList borderAndFill{QStringLiteral("ids_border"), QStringLiteral("ids_filling")};
    const QStringList border{QStringLiteral("ids_border")};
    const Row rows[] = {
        {"rectangle", kShapeRectangle, false, all},     {"rounded rectangle", kShapeRoundRect, false, all},
        {"ellipse", kShapeEllipse, false, all},         {"line", kShapeLine, false, border},
        {"chord", kShapeChord, false, borderAndFill},   {"pie", kShapePie, false, borderAndFill},
        {"arc", kShapeArc, false, border},              {"polygon", kShapePolygon, true, borderAndFill},
        {"polyline", kShapePolyline, true, border},     {"bezier", kShapeBezier, true, border},
    };
    // Has to live through the whole loop, as it provides the sheet that OnEditProperties opens.
    const KEditorDialogs dialogs([] { return nullptr; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        doc.OnNewDocument();
        CDrawObj* object = nullptr;
        if (row.poly) {
            auto* poly = new CDrawPoly;
            poly->m_shape = row.shape;
            for (const Point p : {Point(100, 100), Point(300, 100), Point(300, 200), Point(100, 300)})
                poly->AddPoint(p);
            doc.Add(poly, CDrawDoc::kUpperLayer);
            object = poly;
        } else {
            object = doc.AddRect(Point(100, 100), CDrawDoc::kUpperLayer, row.shape);
            // AddRect is given a single point, so the size is set separately.
            object->MoveTo(Rect(100, 100, 400, 300));
            object->m_text = QStringLiteral("a\nb");
        }
        // Closes the building of the shape as its own step; the text is taken after it, so one
        // Undo must lead back to a document that still holds the shape.
        doc.SetChanged(QStringLiteral("set up"));
        const QString before = DocumentText(doc);

        QStringList tabs;
        QString shownText;
        // The lists are filled while the sheet is open, since its widgets cannot be read after
        // OnEditProperties returns. Fill and text pages are null for shapes without them and are
        // tested first; every row has a border page.
        ScopedDialogAction<KObjectSheet> action([&](KObjectSheet& sheet) {
            for (int i = 0; i < sheet.Tabs()->count(); ++i)
                tabs << sheet.Tabs()->tabText(i);
            sheet.BorderPage()->Width()->setValue(7);
            if (KDlgObjText* text = sheet.TextPage())
                shownText = text->Edit()->toPlainText();
            if (CDlgObjProp* fill = sheet.FillPage())
                fill->Transparent()->setChecked(false);
            sheet.accept();
        });
        object->OnEditProperties();
        EXPECT_EQ(action.Count(), 1u);
        EXPECT_EQ(tabs, row.tabs);
        EXPECT_EQ(object->m_props.m_penWidthX, 7);
        // m_fillOn is the reverse of the Transparent check. More than one tab means that there is
        // a fill page, where the check was cleared; a line or an arc has none and stays unfilled.
        EXPECT_EQ(object->m_props.m_fillOn, row.tabs.size() > 1);
        if (row.tabs.size() == 3) {
            EXPECT_EQ(shownText, QStringLiteral("a\nb"));
            EXPECT_EQ(object->m_text, QStringLiteral("a\nb")) << "the text page gives back what it showed";
        }
        // Checked first, so a missing step is reported as such and not as a difference in the
        // text.
        ASSERT_TRUE(doc.CanUndo());
        doc.Undo();
        EXPECT_EQ(DocumentText(doc), before);
    }
}
