/*
 * Checks the static tool list, its lookup by shape number, and the translation of Qt buttons and
 * modifiers into a flag word. The list lives for the whole process, so registration has to
 * tolerate being repeated.
 */
#include "editor/view/drawtool.h"
#include "editor/view/selecttool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ToolRegistryTest, FindToolGivesTheFirstToolOfAShapeAndNoneForShape12)
{
    RegisterTools();
    // This is a copy of the pointers, so the comparison notices added tools as well as replaced
    // ones.
    const std::vector<CDrawTool*> before = CDrawTool::c_tools;
    RegisterTools();
    EXPECT_EQ(CDrawTool::c_tools, before) << "a second registration makes no tools";

    ASSERT_FALSE(CDrawTool::c_tools.empty());
    CDrawTool* first = CDrawTool::c_tools.front();
    EXPECT_NE(dynamic_cast<CSelectTool*>(first), nullptr);
    EXPECT_EQ(CDrawTool::FindTool(drawshape::kSelect), first);
    EXPECT_EQ(CDrawTool::FindTool(12), nullptr);
    EXPECT_EQ(CDrawTool::FindTool(-1), nullptr);

    // The symbol tool's own select tool answers to shape 0 too, but FindTool never gives it.
    CSelectTool* elemSelect = GetElemSelectTool();
    ASSERT_NE(elemSelect, nullptr);
    EXPECT_NE(elemSelect, first);
    EXPECT_EQ(elemSelect->GetShape(), drawshape::kSelect);
    EXPECT_NE(std::find(CDrawTool::c_tools.begin(), CDrawTool::c_tools.end(), elemSelect), CDrawTool::c_tools.end());
}

TEST(ToolRegistryTest, MouseKeyFlagsFollowButtonsAndModifiers)
{
    struct Row {
        const char* name;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        unsigned flags;
    };
    // The flags combine as bits. The row with everything pressed uses plain numbers, 1 + 2 + 4 + 8
    // = 15, and so pins the values behind the names.
    const Row rows[] = {
        {"nothing", Qt::NoButton, Qt::NoModifier, 0},
        {"left", Qt::LeftButton, Qt::NoModifier, mk::kLButton},
        {"right", Qt::RightButton, Qt::NoModifier, mk::kRButton},
        {"left with Shift", Qt::LeftButton, Qt::ShiftModifier, mk::kLButton | mk::kShift},
        {"Ctrl alone", Qt::NoButton, Qt::ControlModifier, mk::kControl},
        {"both buttons, Shift and Ctrl", Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
         1u | 2u | 4u | 8u},
        {"Alt counts for nothing", Qt::MiddleButton, Qt::AltModifier, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MouseKeyFlags(row.buttons, row.modifiers), row.flags);
    }
}

} // namespace
