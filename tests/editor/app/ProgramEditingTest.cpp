/*
 * Walks one editing session through the real application with synthetic mouse events, then checks
 * the file it leaves behind. Clicks in the side bar choose the symbol and start its tool, a click
 * on the sheet places it, and a press-move-release draws the rectangle. The drawing is saved and
 * opened in a second document, so the checks see what went through the file. The chosen symbol and
 * the current tool are global state, put back at the end.
 */
#include "common/KPartDescription.h"
#include "editor/app/KElemsView.h"
#include "editor/app/KTreeCtrl.h"
#include "editor/app/drawapp.h"
#include "editor/app/mainfrm.h"
#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/drawtool.h"
#include "editor/view/drawvw.h"
#include "platform/framework/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first exact match at any depth is clicked. A fatal assertion here leaves only this helper,
// so the calling test carries on and fails at its own checks.
void Click(QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // The item has to be in view before its rectangle is asked for, since the click is placed in
    // viewport coordinates.
    tree.scrollToItem(found.first());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(found.first()).center());
}

// The whole program as the user meets it: a resistor picked in the side bar, dropped on the sheet, a
// rectangle drawn beside it, the drawing saved and read back.
TEST(ProgramEditingTest, AResistorFromTheSideBarAndARectangleAreSavedAndReadBack)
{
    testsupport::ClearSettings();
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both settings are stored ahead of InitInstance, so that start-up already finds them.
    SettingsStore().setValue(QStringLiteral("Paths/NpdLibrary"), QStringLiteral(NORVANTA_SOURCE_DIR "/library"));
    SettingsStore().setValue(QStringLiteral("Others/update_auto"), 0);
    testsupport::ScopedMessageBoxAnswers noMessages;
    CDrawApp app(*qApp);
    ASSERT_EQ(app.InitInstance({}), CDrawApp::StartResult::Running);
    CMainFrame& frame = *app.GetDrawFrame();
    const testsupport::ScopedActiveWindow active(&frame);
    auto* view = dynamic_cast<CDrawView*>(frame.GetActiveView());
    ASSERT_TRUE(view);
    auto* drawing = view->GetDocument();
    ASSERT_TRUE(drawing);
    ASSERT_TRUE(drawing->GetObjects().empty());

    KElemsView& library = *frame.GetElemsView();
    Click(library.GetFolderTree(), QStringLiteral("Passive"));
    QApplication::processEvents();
    Click(library.GetFileList(), QStringLiteral("Resistor"));
    EXPECT_EQ(GetSelectedSymbol(), QStringLiteral("Passive\\Resistor.npd"));
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kElem);

    // The symbol follows the pointer onto the sheet and stays where the button goes down.
    QWidget* sheet = view->viewport();
    // The symbol goes 100 pixels left of the centre and the rectangle starts 60 right of it. That
    // leaves 160 pixels across for the symbol's own width; the heights may overlap.
    const QPoint symbolAt = sheet->rect().center() - QPoint(100, 0);
    QTest::mouseMove(sheet, symbolAt - QPoint(20, 10));
    QTest::mouseMove(sheet, symbolAt);
    QTest::mouseClick(sheet, Qt::LeftButton, {}, symbolAt);
    ASSERT_TRUE(frame.ExecuteCommand(editorcmd::kDrawRect));
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kRect);
    const QPoint from = sheet->rect().center() + QPoint(60, -40);
    const QPoint to = from + QPoint(120, 80);
    QTest::mousePress(sheet, Qt::LeftButton, {}, from);
    QTest::mouseMove(sheet, from + QPoint(40, 30));
    QTest::mouseMove(sheet, to);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, to);

    const QString path = dir.filePath(QStringLiteral("resistor.sxe"));
    ASSERT_TRUE(drawing->DoSave(path));

    // A fresh document holds nothing from the session, so each object found below was read from
    // the file.
    CDrawDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    const CSoucastky& objects = saved.GetObjects();
    ASSERT_EQ(objects.size(), 4u) << "the symbol, its two labels and the rectangle";
    auto* symbol = dynamic_cast<CElem*>(objects[0]);
    ASSERT_TRUE(symbol);
    ASSERT_TRUE(symbol->GetTypeLabel() && symbol->GetValueLabel());
    EXPECT_EQ(symbol->GetTypeLabel(), objects[1]);
    EXPECT_EQ(symbol->GetValueLabel(), objects[2]);
    EXPECT_EQ(symbol->GetTypeLabel()->GetText(), QStringLiteral("R1"));
    const KPartDescription* part = saved.GetRepository().FindPart(symbol->GetUsedPartGuid());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetName(), QStringLiteral("Passive\\Resistor.npd"));
    const CDrawObj* rectangle = objects[3];
    EXPECT_EQ(rectangle->m_kind, kKindBox);
    EXPECT_EQ(rectangle->m_shape, kShapeRectangle);
    const Rect box = rectangle->GetPosition().Normalized();
    const Rect expected = view->ClientToDoc(Rect(from.x(), from.y(), to.x(), to.y()));
    // Each of the two opposite edges may snap to the raster, hence a tolerance of one step per
    // edge.
    EXPECT_NEAR(box.Width(), expected.Width(), 2 * view->GetRasterStep());
    EXPECT_NEAR(box.Height(), expected.Height(), 2 * view->GetRasterStep());
    EXPECT_FALSE(box.Intersects(symbol->GetPosition().Normalized())) << "the rectangle was drawn beside the symbol";

    // Both values outlive the application object and would otherwise carry over into the next
    // test.
    CDrawTool::c_drawShape = drawshape::kSelect;
    SetSelectedSymbol(QString());
}

} // namespace
