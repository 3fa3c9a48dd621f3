/*
 * Builds the menus, toolbar, accelerators, status panes and command strings that the windows are
 * made from. The command table links each id to its text key; Find looks it up, and menu items,
 * buttons and command strings all derive their keys from that row, so a command has one wording
 * everywhere. The tables hold keys rather than translated text, and the frame receives a function
 * that translates them. TranslationKeys walks the same tables, so a key added to a menu or the
 * command table is collected without further work.
 */
#include "symbol_editor/resources/TovalisResources.h"

#include "common/KTranslator.h"
#include "common/ToolBarIcons.h"
#include "symbol_editor/document/TovalisCommands.h"

#include <QSet>

using namespace tovcmd;

namespace {

// Each row points to string literals, so promptKey is never null and an empty literal marks the
// default; CommandStringOf tests just its first character.
struct CommandText {
    int id;
    const char* key;
    // Empty: the text key with "_s". Tovalis has prompts of its own where Norvanta's speak of drawings.
    const char* promptKey;
};

// Every command with a menu item or a button: its text key (the tooltip key is the text key with "_t").
const CommandText kCommands[] = {
    {cmd::kFileSave, "ids_menu_file_save", "ids_tovalis_file_save_s"},
    {kFilePrint, "ids_menu_file_print", "ids_tovalis_file_print_s"},
    {kFilePrintPreview, "ids_menu_file_print_preview", "ids_tovalis_file_print_preview_s"},
    {kFilePrintSetup, "ids_menu_file_print_setup", ""},
    {cmd::kAppExit, "ids_menu_file_exit", "ids_tovalis_file_exit_s"},
    {kEditCopy, "ids_menu_edit_copy", ""},
    {kEditPaste, "ids_menu_edit_paste", ""},
    {kMoveMoreFront, "ids_menu_object_move_more_front", "ids_tovalis_move_more_front_s"},
    {kMoveMoreBack, "ids_menu_object_move_more_back", "ids_tovalis_move_more_back_s"},
    {kRotate, "ids_menu_object_rotate", ""},
    {kInsertGroup, "ids_menu_insert_group", ""},
    {kInsertSymbol, "ids_menu_insert_symbol", ""},
    {kInsertIc, "ids_menu_insert_ic", ""},
    {kDrawLine, "ids_menu_draw_line", ""},
    {kDrawRect, "ids_menu_draw_rect", ""},
    {kDrawRoundRect, "ids_menu_draw_rect_round", ""},
    {kDrawEllipse, "ids_menu_draw_ellipse", ""},
    {kDrawChord, "ids_menu_draw_chord", ""},
    {kDrawPie, "ids_menu_draw_pie", ""},
    {kDrawArc, "ids_menu_draw_arc", ""},
    {kDrawOutlet, "ids_menu_draw_outlet", ""},
    {kDrawBezier, "ids_menu_draw_bezier", ""},
    {kInsertText, "ids_menu_insert_text", "ids_tovalis_insert_text_s"},
    {kDrawTriangle, "ids_menu_draw_triangle", ""},
    {kDrawTetragon, "ids_menu_draw_tetragon", ""},
    {kRemoveGroup, "ids_menu_remove_group", ""},
    {kRemoveSymbol, "ids_menu_remove_symbol", ""},
    {kRemoveGraphics, "ids_menu_remove_graf", ""},
    {kRemoveActive, "ids_menu_remove_active", ""},
    {kZoomIn, "ids_menu_edit_view_zoom_in", "ids_tovalis_zoom_in_s"},
    {kZoomOut, "ids_menu_edit_view_zoom_out", "ids_tovalis_zoom_out_s"},
    {kViewCenter, "ids_menu_edit_view_center", ""},
    {kViewOutletNumbers, "ids_menu_edit_view_outlet_numbers", "ids_tovalis_outlet_numbers_s"},
    {kHelpIndex, "ids_menu_help_index", "ids_tovalis_help_index_s"},
    {kHelpGallery, "ids_menu_help_gallery", ""},
    {kAppAbout, "ids_menu_help_about", ""},
};

// A linear search that returns the first row with the id. Null is a normal answer for commands
// that have only a key, such as Cut, Undo, New and Open.
const CommandText* Find(int id)
{
    for (const CommandText& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

// An id without a row gives an empty key, so a command needs its row in the table before it can go
// into a menu or onto the toolbar with a text.
QString KeyOf(int id)
{
    const CommandText* command = Find(id);
    return command ? QString::fromLatin1(command->key) : QString();
}

// The outlet numbers item of the View menu is the one that passes checkable as true.
MenuEntry Item(int id, bool checkable = false)
{
    return MenuEntry::Item(id, KeyOf(id), {}, checkable);
}

MenuEntry Popup(const char* key, std::vector<MenuEntry> items)
{
    return MenuEntry::Popup(QString::fromLatin1(key), std::move(items));
}

// An initializer list copies its elements, so this single value can stand in several menus.
const MenuEntry kSeparator = MenuEntry::Separator();

// The array size of "ids_" counts the terminating zero, so 5 - 1 = 4 characters are cut off:
// "ids_menu_file_save" gives the icon name "menu_file_save".
ToolBarEntry Button(int id)
{
    // The icon is named after the command's text key.
    return ToolBarEntry::Button(id, KeyOf(id).mid(static_cast<qsizetype>(sizeof("ids_") - 1)));
}

// Only commands with a row get a string here; those reachable by key alone have none.
std::map<int, QString> CommandStrings()
{
    std::map<int, QString> strings;
    for (const CommandText& command : kCommands)
        strings[command.id] = tovres::CommandStringOf(command.id);
    return strings;
}

// An id may appear more than once: Copy, Paste, Cut and Undo each have two keys. New and Open are
// reachable here by key although neither menu lists them.
std::vector<Accelerator> Accelerators()
{
    using A = Accelerator;
    return {
        A::Key(kEditCopy, QKeySequence(Qt::CTRL | Qt::Key_C)),
        A::Key(kEditCopy, QKeySequence(Qt::CTRL | Qt::Key_Insert)),
        A::Key(kEditPaste, QKeySequence(Qt::CTRL | Qt::Key_V)),
        A::Key(kEditPaste, QKeySequence(Qt::SHIFT | Qt::Key_Insert)),
        A::Key(kEditCut, QKeySequence(Qt::CTRL | Qt::Key_X)),
        A::Key(kEditCut, QKeySequence(Qt::SHIFT | Qt::Key_Delete)),
        A::Key(kEditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)),
        A::Key(kEditUndo, QKeySequence(Qt::ALT | Qt::Key_Backspace)),
        A::Key(cmd::kFileNew, QKeySequence(Qt::CTRL | Qt::Key_N)),
        A::Key(cmd::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)),
        A::Key(kFilePrint, QKeySequence(Qt::CTRL | Qt::Key_P)),
        A::Key(cmd::kFileSave, QKeySequence(Qt::CTRL | Qt::Key_S)),
        A::Key(kHelpIndex, QKeySequence(Qt::Key_F1)),
        A::Key(kNextPane, QKeySequence(Qt::Key_F6)),
        A::Key(kPrevPane, QKeySequence(Qt::SHIFT | Qt::Key_F6)),
        A::Key(kMoveMoreFront, QKeySequence(Qt::CTRL | Qt::Key_PageDown)),
        A::Key(kMoveMoreBack, QKeySequence(Qt::CTRL | Qt::Key_PageUp)),
    };
}

// The index item takes its key from the caller and not from the table, because the two menus label
// it differently: the frame passes "ids_menu_help", the library menu "ids_menu_help_index". Its
// command id is the same in both.
MenuEntry HelpPopup(const char* indexKey)
{
    return Popup("ids_menu_help", {MenuEntry::Item(kHelpIndex, QString::fromLatin1(indexKey)), Item(kHelpGallery),
                                   Item(kAppAbout)});
}

} // namespace

namespace tovres {

// The menu here is the short one, without the commands that work on a library item.
FrameResources FrameResourceTables()
{
    FrameResources resources;
    resources.menu = {
        Popup("ids_menu_file", {Item(kFilePrintSetup), kSeparator, Item(cmd::kAppExit)}),
        HelpPopup("ids_menu_help"),
    };
    resources.accelerators = Accelerators();
    resources.commandStrings = CommandStrings();
    // Both functions capture nothing, so they stay valid after this call returns. Each key is
    // looked up when the function is called, not while the tables are built, so a language loaded
    // later takes effect on the next translation.
    resources.translate = [](const QString& key) { return Translated(key); };
    resources.icon = [](const QString& name) { return ToolBarIcon(name); };
    return resources;
}

// Cut and Undo have accelerators but no item here. The items take their texts through Item, except
// the help index, whose key is passed to HelpPopup.
std::vector<MenuEntry> LibraryMenu()
{
    return {
        Popup("ids_menu_file", {Item(cmd::kFileSave), kSeparator, Item(kFilePrint), Item(kFilePrintPreview),
                                Item(kFilePrintSetup), kSeparator, Item(cmd::kAppExit)}),
        Popup("ids_menu_edit", {Item(kEditCopy), Item(kEditPaste), kSeparator, Item(kMoveMoreFront),
                                Item(kMoveMoreBack), Item(kRotate)}),
        Popup("ids_menu_insert",
              {Item(kInsertGroup), Item(kInsertSymbol), Item(kInsertIc), kSeparator, Item(kDrawLine),
               Item(kDrawRect), Item(kDrawRoundRect), Item(kDrawEllipse), Item(kDrawChord), Item(kDrawPie),
               Item(kDrawArc), Item(kDrawOutlet), Item(kDrawBezier), Item(kInsertText), Item(kDrawTriangle),
               Item(kDrawTetragon)}),
        Popup("ids_menu_remove",
              {Item(kRemoveGroup), Item(kRemoveSymbol), Item(kRemoveGraphics), Item(kRemoveActive)}),
        Popup("ids_menu_edit_view",
              {Item(kZoomIn), Item(kZoomOut), Item(kViewCenter), Item(kViewOutletNumbers, true)}),
        HelpPopup("ids_menu_help_index"),
    };
}

// Each button here has a row in the command table, which supplies its icon name. Rotate, the two
// move commands and Remove Graphics are in the library menu but have no button.
ToolBarResource ToolBar()
{
    const ToolBarEntry gap = ToolBarEntry::Gap();
    return {kToolBar,
            QStringLiteral("ids_bar_tovalis"),
            {Button(cmd::kFileSave), gap, Button(kFilePrintPreview), Button(kFilePrint), gap, Button(kEditCopy),
             Button(kEditPaste), gap, Button(kInsertGroup), Button(kRemoveGroup), Button(kInsertIc),
             Button(kInsertSymbol), Button(kRemoveSymbol), gap, Button(kDrawLine), Button(kDrawArc),
             Button(kDrawBezier), gap, Button(kDrawRect), Button(kDrawRoundRect), Button(kDrawEllipse),
             Button(kDrawChord), Button(kDrawPie), Button(kDrawTriangle), Button(kDrawTetragon), gap,
             Button(kDrawOutlet), Button(kInsertText), gap, Button(kRemoveActive), gap, Button(kZoomIn),
             ToolBarEntry::Slot(kZoomBox, kZoomBoxWidth), Button(kZoomOut), gap, Button(kViewCenter)}};
}

// The message pane has no text key, which is why TranslationKeys tests for an empty one; the three
// lock panes name their indicator texts.
std::vector<StatusPane> StatusPanes()
{
    using Kind = StatusPane::Kind;
    return {
        {kPaneMessage, Kind::Message, 0, QString()},
        {kPaneCapsLock, Kind::CapsLock, 0, QStringLiteral("ids_indicator_caps")},
        {kPaneNumLock, Kind::NumLock, 0, QStringLiteral("ids_indicator_num")},
        {kPaneScrollLock, Kind::ScrollLock, 0, QStringLiteral("ids_indicator_scrl")},
    };
}

QString PropsBarTitleKey()
{
    return QStringLiteral("ids_bar_props");
}

QString IcPropsBarTitleKey()
{
    return QStringLiteral("ids_bar_ic_props");
}

QString ElemsBarTitleKey()
{
    return QStringLiteral("ids_bar_library");
}

// Joins the prompt key and the tooltip key with a newline. Rotate has no prompt of its own, so it
// gives "ids_menu_object_rotate_s" and "ids_menu_object_rotate_t"; Save has one and gives
// "ids_tovalis_file_save_s" and "ids_menu_file_save_t". An unknown id gives an empty string.
QString CommandStringOf(int id)
{
    const CommandText* command = Find(id);
    if (!command)
        return QString();
    const QString key = QString::fromLatin1(command->key);
    const QString prompt = *command->promptKey ? QString::fromLatin1(command->promptKey) : key + QStringLiteral("_s");
    return prompt + QLatin1Char('\n') + key + QStringLiteral("_t");
}

// Collecting into a set removes repeats, such as "ids_menu_file", which heads a popup in both
// menus.
QStringList TranslationKeys()
{
    QSet<QString> keys;
    const FrameResources frame = FrameResourceTables();
    AddMenuKeys(frame.menu, keys);
    AddMenuKeys(LibraryMenu(), keys);
    AddCommandStringKeys(frame.commandStrings, keys);
    // Only the toolbar's title is added, since the prompt and tooltip keys of its buttons come
    // from the command strings.
    keys.insert(ToolBar().titleKey);
    for (const StatusPane& pane : StatusPanes()) {
        if (!pane.textKey.isEmpty())
            keys.insert(pane.textKey);
    }
    for (const QString& key : {PropsBarTitleKey(), IcPropsBarTitleKey(), ElemsBarTitleKey()})
        keys.insert(key);
    // A QSet has no defined order, so sorting makes the result the same from run to run.
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted;
}

} // namespace tovres
