/*
 * Pins the tool bar, the menus and their text keys, so that a moved, lost or renamed command is
 * noticed. Menus are trees, so a helper flattens them into one list of numbers that can be
 * compared with a literal. The last test gathers the ids of the library menu and the tool bar,
 * looks up their command strings, and then checks the translation keys against the English
 * language file.
 */
#include "common/KTranslator.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/resources/TovalisResources.h"

#include <gtest/gtest.h>

using namespace tovcmd;

namespace {

// The ids of a menu's items in order, 0 for a separator, -1 opening and -2 closing a popup.
std::vector<int> Ids(const std::vector<MenuEntry>& entries)
{
    // Works by recursion: a popup holding 57603, a separator and 57607 becomes -1, 57603, 0,
    // 57607, -2. The markers are negative, so they cannot be mistaken for command ids.
    std::vector<int> ids;
    for (const MenuEntry& entry : entries) {
        // An entry counts as a popup only by having children. An empty popup would therefore show
        // up as its plain id, without the two markers.
        if (entry.submenu.empty()) {
            ids.push_back(entry.id);
            continue;
        }
        ids.push_back(-1);
        const std::vector<int> inner = Ids(entry.submenu);
        ids.insert(ids.end(), inner.begin(), inner.end());
        ids.push_back(-2);
    }
    return ids;
}

TEST(TovalisResourcesTest, TheToolBarHasItsThirtySixSlotsWithTheZoomBoxInSlot32)
{
    const ToolBarResource bar = tovres::ToolBar();
    const std::vector<int> expected = {
        57603, 0, 57609, 57607, 0, 57634, 57637, 0, 32803, 32804, 32777, 32799, 32800, 0, 32772, 32776, 32814, 0,
        32773, 32797, 32775, 32832, 32836, 32835, 32838, 0, 32780, 32826, 0, 32813, 0, 32870, kZoomBox, 32871, 0, 32771};
    // Asserted, because the loop below indexes the entries by the length of the expected list.
    ASSERT_EQ(bar.entries.size(), 36u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ToolBarEntry& entry = bar.entries[i];
        // Slots count from 0, so this is the thirty-third entry, between 32870 and 32871. It holds
        // a widget instead of a button and so has a width of its own.
        if (i == 32) {
            EXPECT_EQ(entry.kind, ToolBarEntry::Kind::WidgetSlot);
            EXPECT_EQ(entry.width, 70);
        } else {
            EXPECT_EQ(entry.kind, expected[i] == 0 ? ToolBarEntry::Kind::Separator : ToolBarEntry::Kind::Button);
        }
        EXPECT_EQ(entry.id, expected[i]);
    }
}

TEST(TovalisResourcesTest, TheMenusHoldTheirCommandsInOrder)
{
    // The frame's menu has two popups, the library's has six. The first and last popups share
    // commands with the frame's.
    EXPECT_EQ(Ids(tovres::FrameResourceTables().menu),
              std::vector<int>({-1, 57606, 0, 57665, -2, -1, 57667, 32911, 57664, -2}));
    EXPECT_EQ(Ids(tovres::LibraryMenu()),
              std::vector<int>({-1, 57603, 0, 57607, 57609, 57606, 0, 57665, -2,
                                -1, 57634, 57637, 0, 32830, 32829, 32779, -2,
                                -1, 32803, 32799, 32777, 0, 32772, 32773, 32797, 32775, 32832, 32836, 32776, 32780,
                                32814, 32826, 32835, 32838, -2,
                                -1, 32804, 32800, 32802, 32813, -2,
                                -1, 32870, 32871, 32771, 32778, -2,
                                -1, 57667, 32911, 57664, -2}));
    const std::vector<MenuEntry> menu = tovres::LibraryMenu();
    QStringList popups;
    // Walks the outer level only; the flattened lists do not show the popups' titles.
    for (const MenuEntry& popup : menu)
        popups.append(popup.textKey);
    EXPECT_EQ(popups, QStringList({"ids_menu_file", "ids_menu_edit", "ids_menu_insert", "ids_menu_remove",
                                   "ids_menu_edit_view", "ids_menu_help"}));
}

TEST(TovalisResourcesTest, EveryCommandHasAPromptAndATooltipAndEnglishHasEveryKey)
{
    const FrameResources frame = tovres::FrameResourceTables();
    std::vector<int> ids;
    // The test for ids above 0 drops separators and popup markers. Commands found in both the menu
    // and the tool bar are simply looked up twice.
    for (int id : Ids(tovres::LibraryMenu()))
        if (id > 0)
            ids.push_back(id);
    for (const ToolBarEntry& entry : tovres::ToolBar().entries)
        if (entry.kind == ToolBarEntry::Kind::Button)
            ids.push_back(entry.id);
    for (int id : ids) {
        SCOPED_TRACE(id);
        const auto it = frame.commandStrings.find(id);
        // Asserted, as the iterator is dereferenced next.
        ASSERT_NE(it, frame.commandStrings.end());
        // A command string holds two keys split by a line break, the prompt ending in _s and the
        // tooltip in _t, as the drawn rectangle's string below shows in full.
        EXPECT_TRUE(PromptKeyOf(it->second).endsWith(QLatin1String("_s")));
        EXPECT_TRUE(TooltipKeyOf(it->second).endsWith(QLatin1String("_t")));
    }
    EXPECT_EQ(tovres::CommandStringOf(kDrawRect), QStringLiteral("ids_menu_draw_rect_s\nids_menu_draw_rect_t"));

    // A local translator reading the source tree's language folder, so the shared one keeps its
    // state.
    KTranslator translator;
    ASSERT_TRUE(translator.Init(nullptr, QStringLiteral("english"), QStringLiteral(NORVANTA_SOURCE_DIR "/lang")));
    QStringList missing;
    for (const QString& key : tovres::TranslationKeys()) {
        // An untranslated key comes back unchanged. The missing ones are collected first, so one
        // failure names them together.
        if (translator.TranslateString(key) == key)
            missing.append(key);
    }
    EXPECT_TRUE(missing.isEmpty()) << "lang/english.ini lacks: " << missing.join(QStringLiteral(", ")).toStdString();
}

} // namespace
