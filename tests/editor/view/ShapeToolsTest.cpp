#include "common/KTranslator.h"
#include "editor/document/SelectedSymbol.h"
#include "platform/framework/StatusTextSeam.h"
#include "editor/view/drawtool.h"
#include "editor/view/elemtool.h"
#include "editor/view/selecttool.h"
#include "editor/view/shapetools.h"
#include "tests/editor/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using viewtest::ScopedLibrary;
using viewtest::SheetViewTest;

TEST(ShapeToolRegistryTest, ToolsRegisterInTheirOrder)
{
    RegisterTools();
    struct Row {
        const std::type_info& type;
        DrawShape shape;
    };
    const Row rows[] = {
        {typeid(CSelectTool), 0}, {typeid(CRectTool), 3},  {typeid(CRectTool), 4},   {typeid(CRectTool), 5},
        {typeid(CRectTool), 6},   {typeid(CRectTool), 15}, {typeid(CRectTool), 16},  {typeid(CRectTool), 17},
        {typeid(KTextTool), 10},  {typeid(CPolyTool), 7},  {typeid(CPolyTool), 8},   {typeid(CPolyTool), 9},
        {typeid(CSelectTool), 0}, {typeid(KElemTool), 11}, {typeid(KElemTool), 13},
    };
    ASSERT_EQ(CDrawTool::c_tools.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        CDrawTool* tool = CDrawTool::c_tools[i];
        EXPECT_EQ(typeid(*tool), rows[i].type);
        EXPECT_EQ(tool->GetShape(), rows[i].shape);
    }
    EXPECT_EQ(CDrawTool::c_tools[12], GetElemSelectTool());
}

// Puts the program-wide tool state back as a fresh start has it.
class ToolStateTest : public SheetViewTest {
protected:
    void SetUp() override
    {
        RegisterTools();
        SheetViewTest::SetUp();
        ResetTools();
    }
    void TearDown() override
    {
        if (CDrawTool* tool = CDrawTool::GetCurrentTool())
            tool->OnCancel(&m_view);
        ResetTools();
        SetSelectedSymbol(QString());
        SheetViewTest::TearDown();
    }
    static void ResetTools()
    {
        CDrawTool::c_drawShape = drawshape::kSelect;
        CDrawTool::c_insertKind = 0;
        for (CDrawTool* tool : CDrawTool::c_tools) {
            if (auto* elemTool = dynamic_cast<KElemTool*>(tool))
                elemTool->m_elemTurns = 0;
        }
    }
    Point Client(Point docPoint) const { return m_view.DocToClient(docPoint); }
};

TEST_F(ToolStateTest, StartInsertSymbolCancelsAFloatingSymbolAndStartsTheSymbolTool)
{
    ScopedLibrary library;
    SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
    m_view.StartInsertSymbol();
    CDrawTool* tool = CDrawTool::GetCurrentTool();
    ASSERT_NE(dynamic_cast<KElemTool*>(tool), nullptr);
    tool->OnMouseMove(&m_view, 0, Client({400, 400}));
    ASSERT_NE(KElemTool::c_pElem, nullptr);
    ASSERT_EQ(m_doc.GetObjects().size(), 3u);

    CDrawTool::c_insertKind = 100;
    testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    m_view.StartInsertSymbol();
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kElem);
    EXPECT_EQ(CDrawTool::c_insertKind, 0);
    EXPECT_EQ(KElemTool::c_pElem, nullptr);
    EXPECT_TRUE(m_doc.GetObjects().empty()) << "the floating symbol goes with its labels";
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_view.HasCapture());
    ASSERT_EQ(status.Calls().size(), 1u);
    EXPECT_EQ(std::get<0>(status.Calls()[0]), Translated("ids_insert_elem_hint"));
}

} // namespace
