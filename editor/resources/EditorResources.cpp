/*
 * Builds the menus, toolbars, accelerators, status panes and command strings as plain values made
 * of command ids and translation keys. Menu items and toolbar buttons name only an id; KeyOf finds
 * its row in kCommands, and the menu text, prompt, tooltip and icon name are all derived from that
 * row's key. The functions keep no state between calls and build their tables afresh, so they may
 * be called in any order. TranslationKeys goes through the same tables again to gather the keys
 * they use, so a new table with texts has to be added there as well.
 */
#include "editor/resources/EditorResources.h"

#include "common/KTranslator.h"
#include "editor/document/EditorCommands.h"
#include "common/ToolBarIcons.h"

#include <QSet>

using namespace editorcmd;

namespace {

// Both fields are plain constants and the key is a string literal, so a row owns nothing and
// copying it is cheap.
struct CommandText {
    // One row per id: KeyOf takes the first match, so a second row with the same id would have no
    // effect.
    int id;
    // Has to begin with "ids_", because Button cuts off that many characters to get the icon name,
    // and has to be Latin-1.
    const char* key;
};

// Every command with a menu item or a button: its text key. The prompt key is the text key with "_s",
// the tooltip key the text key with "_t".
const CommandText kCommands[] = {
    {cmd::kFileNew, "ids_menu_file_new"},
    {cmd::kFileOpen, "ids_menu_file_open"},
    {cmd::kFileClose, "ids_menu_file_close"},
    {cmd::kFileSave, "ids_menu_file_save"},
    {cmd::kFileSaveAs, "ids_menu_file_save_as"},
    {kFileExport, "ids_menu_file_export"},
    {kFileBill, "ids_menu_file_bill"},
    {kFileNetlist, "ids_menu_file_netlist"},
    {kFilePrint, "ids_menu_file_print"},
    {kFilePrintPreview, "ids_menu_file_print_preview"},
    {kFilePrintSetup, "ids_menu_file_print_setup"},
    {kFileSendMail, "ids_menu_file_send_mail"},
    {kFileAppSetup, "ids_menu_file_app_setup"},
    {cmd::kRecentFileFirst, "ids_menu_file_recent"},
    {cmd::kAppExit, "ids_menu_file_exit"},
    {kEditUndo, "ids_menu_edit_undo"},
    {kEditRedo, "ids_menu_edit_redo"},
    {kEditCut, "ids_menu_edit_cut"},
    {kEditCopy, "ids_menu_edit_copy"},
    {kEditPaste, "ids_menu_edit_paste"},
    {kEditCopyImage, "ids_menu_edit_copy_image"},
    {kEditDelete, "ids_menu_edit_delete"},
    {kEditSelectAll, "ids_menu_edit_sell_all"},
    {kEditProperties, "ids_menu_edit_properties"},
    {kZoomIn, "ids_menu_edit_view_zoom_in"},
    {kZoomOut, "ids_menu_edit_view_zoom_out"},
    {kViewGrid, "ids_menu_edit_view_grid"},
    {kViewOutletNumbers, "ids_menu_edit_view_outlet_numbers"},
    {kViewBackgroundLayer, "ids_menu_edit_view_layer_background"},
    {kViewBackColor, "ids_menu_edit_view_back_color"},
    {kViewRefreshItems, "ids_menu_edit_view_refresh_items"},
    {kViewToolbarMain, "ids_view_toolbar_main"},
    {kViewToolbarGraphics, "ids_view_toolbar_graphics"},
    {kViewToolbarFont, "ids_view_toolbar_font"},
    {kViewSidebar, "ids_view_sidebar"},
    {kObjectColorFill, "ids_menu_object_color_fill"},
    {kObjectColorBorder, "ids_menu_object_color_border"},
    {kObjectTurn0, "ids_menu_object_turn_0"},
    {kObjectTurn45, "ids_menu_object_turn_45"},
    {kObjectTurn90, "ids_menu_object_turn_90"},
    {kObjectTurn135, "ids_menu_object_turn_135"},
    {kObjectTurn180, "ids_menu_object_turn_180"},
    {kObjectTurnMinus135, "ids_menu_object_turn_-135"},
    {kObjectTurnMinus90, "ids_menu_object_turn_-90"},
    {kObjectTurnMinus45, "ids_menu_object_turn_-45"},
    {kObjectFlipHorizontal, "ids_menu_object_flip_hor"},
    {kObjectFlipVertical, "ids_menu_object_flip_ver"},
    {kMoveFront, "ids_menu_object_move_front"},
    {kMoveBack, "ids_menu_object_move_back"},
    {kMoveMoreFront, "ids_menu_object_move_more_front"},
    {kMoveMoreBack, "ids_menu_object_move_more_back"},
    {kLayerBack, "ids_menu_object_layer_back"},
    {kAlignLeft, "ids_menu_align_left"},
    {kAlignRight, "ids_menu_align_right"},
    {kAlignTop, "ids_menu_align_top"},
    {kAlignBottom, "ids_menu_align_bottom"},
    {kAlignVerticalCenter, "ids_menu_align_ver_center"},
    {kAlignHorizontalCenter, "ids_menu_align_hor_center"},
    {kFontBold, "ids_menu_font_bold"},
    {kFontItalic, "ids_menu_font_italic"},
    {kFontUnderline, "ids_menu_font_underline"},
    {kFontColor, "ids_menu_font_color"},
    {kInsertLettering, "ids_menu_insert_lettering"},
    {kInsertText, "ids_menu_insert_text"},
    {kInsertGate, "ids_menu_insert_gate"},
    {kInsertTrafo, "ids_menu_insert_trafo"},
    {kInsertWire, "ids_menu_insert_cond"},
    {kInsertJunction, "ids_menu_insert_junk"},
    {kInsertImage, "ids_menu_insert_image"},
    {kDrawSelect, "ids_menu_draw_select"},
    {kDrawLine, "ids_menu_draw_line"},
    {kDrawPolyline, "ids_menu_draw_polyline"},
    {kDrawArc, "ids_menu_draw_arc"},
    {kDrawBezier, "ids_menu_draw_bezier"},
    {kDrawRect, "ids_menu_draw_rect"},
    {kDrawRoundRect, "ids_menu_draw_rect_round"},
    {kDrawEllipse, "ids_menu_draw_ellipse"},
    {kDrawPolygon, "ids_menu_draw_polygon"},
    {kDrawChord, "ids_menu_draw_chord"},
    {kDrawPie, "ids_menu_draw_pie"},
    {cmd::kWindowNew, "ids_menu_window_new"},
    {cmd::kWindowCascade, "ids_menu_window_cascade"},
    {cmd::kWindowTileHorizontal, "ids_menu_window_tile_hor"},
    {cmd::kWindowTileVertical, "ids_menu_window_tile_ver"},
    {kHelpIndex, "ids_menu_help_index"},
    {kHelpGallery, "ids_menu_help_gallery"},
    {kAppAbout, "ids_menu_help_about"},
};

// Searches the table from the top. An id without a row, such as kNextPane, gives an empty string,
// which CommandStringOf relies on to recognise a command without texts.
QString KeyOf(int id)
{
    for (const CommandText& command : kCommands) {
        if (command.id == id)
            return QString::fromLatin1(command.key);
    }
    return QString();
}

// The text comes from kCommands, so a command needs its row there before it is put in a menu;
// otherwise the item gets an empty key. Pass checkable for commands that show a state, such as the
// grid toggle or the current drawing tool.
MenuEntry Item(int id, bool checkable = false)
{
    return MenuEntry::Item(id, KeyOf(id), {}, checkable);
}

// A submenu's title belongs to no command, so its key is given directly instead of being looked up
// by id.
MenuEntry Popup(const char* key, std::vector<MenuEntry> items)
{
    // The items were taken by value, so moving them on saves a second copy of the whole submenu.
    return MenuEntry::Popup(QString::fromLatin1(key), std::move(items));
}

// Made at run time during static initialisation, so the menu functions must not be called from the
// initialiser of a static object in another source file, which may run earlier.
const MenuEntry kSeparator = MenuEntry::Separator();

// Shared by the frame menu, the drawing menu and the bars' right-click menu, so a bar added here
// shows up in all three.
MenuEntry ToolbarsPopup()
{
    return Popup("ids_menu_view_toolbars", {Item(kViewToolbarMain, true), Item(kViewToolbarGraphics, true),
                                            Item(kViewToolbarFont, true), Item(kViewSidebar, true)});
}

// Used as the last popup of both the frame menu and the drawing menu, which keeps the two alike.
MenuEntry HelpPopup()
{
    return Popup("ids_menu_help", {Item(kHelpIndex), Item(kHelpGallery), kSeparator, Item(kAppAbout)});
}

// For example "ids_menu_file_new" loses its first four characters and gives the icon name
// "menu_file_new"; sizeof counts the closing zero of the literal, hence the minus one. Renaming a
// text key therefore also changes which icon is asked for.
ToolBarEntry Button(int id)
{
    // The icon is named after the command's text key.
    return ToolBarEntry::Button(id, KeyOf(id).mid(static_cast<qsizetype>(sizeof("ids_") - 1)));
}

// Covers each row of kCommands, whether or not a menu shows it, and then the remaining ids of the
// recent-file range, which have no rows of their own.
std::map<int, QString> CommandStrings()
{
    std::map<int, QString> strings;
    // The string is made by CommandStringOf rather than from command.key, so the map and a direct
    // call give the same result for an id.
    for (const CommandText& command : kCommands)
        strings[command.id] = editorres::CommandStringOf(command.id);
    // Every entry of the recent-file list has the first one's prompt.
    for (int id = cmd::kRecentFileFirst + 1; id <= cmd::kRecentFileLast; ++id)
        strings[id] = editorres::CommandStringOf(id);
    return strings;
}

// Joins two kinds of keys: fixed key sequences, which may carry modifiers, and typed characters,
// where upper and lower case can mean different commands.
std::vector<Accelerator> Accelerators()
{
    using A = Accelerator;
    // A command may appear more than once, as undo does with Ctrl+Z and Alt+Backspace. The keypad
    // modifier is part of the sequence: keypad plus alone zooms in, with Ctrl it runs kMoveFront,
    // and neither entry describes the plus of the main key block.
    std::vector<Accelerator> keys = {
        A::Key(cmd::kFileNew, QKeySequence(Qt::CTRL | Qt::Key_N)),
        A::Key(cmd::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)),
        A::Key(cmd::kFileSave, QKeySequence(Qt::CTRL | Qt::Key_S)),
        A::Key(kFilePrint, QKeySequence(Qt::CTRL | Qt::Key_P)),
        A::Key(kEditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)),
        A::Key(kEditUndo, QKeySequence(Qt::ALT | Qt::Key_Backspace)),
        A::Key(kEditCut, QKeySequence(Qt::CTRL | Qt::Key_X)),
        A::Key(kEditCopy, QKeySequence(Qt::CTRL | Qt::Key_C)),
        A::Key(kEditCopy, QKeySequence(Qt::CTRL | Qt::Key_Insert)),
        A::Key(kEditPaste, QKeySequence(Qt::CTRL | Qt::Key_V)),
        A::Key(kEditPaste, QKeySequence(Qt::SHIFT | Qt::Key_Insert)),
        A::Key(kEditSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)),
        A::Key(kEditCopyImage, QKeySequence(Qt::CTRL | Qt::Key_B)),
        A::Key(kHelpIndex, QKeySequence(Qt::Key_F1)),
        A::Key(kViewRefreshItems, QKeySequence(Qt::Key_F5)),
        A::Key(kNextPane, QKeySequence(Qt::Key_F6)),
        A::Key(kPrevPane, QKeySequence(Qt::SHIFT | Qt::Key_F6)),
        A::Key(kCancel, QKeySequence(Qt::Key_Escape)),
        A::Key(kEditProperties, QKeySequence(Qt::ALT | Qt::Key_Return)),
        A::Key(kZoomIn, QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus))),
        A::Key(kZoomOut, QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus))),
        A::Key(kMoveFront, QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))),
        A::Key(kMoveBack, QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))),
    };
    // Each character of a row becomes an accelerator of its own. "Bb" makes the key work with or
    // without Shift or Caps Lock, while "N" and "n" stand in separate rows because they start
    // different commands: the rounded rectangle and the lettering.
    const struct {
        const char* characters;
        int id;
    } typed[] = {
        {"-", kMoveMoreBack}, {"=", kMoveMoreFront}, {"_", kMoveBack}, {"Bb", kDrawBezier},
        {"Ee", kDrawEllipse}, {"Hh", kInsertGate}, {"Ii", kUnhandledI}, {"Ll", kDrawPolyline},
        {"Mm", kViewGrid}, {"N", kDrawRoundRect}, {"n", kInsertLettering}, {"Oo", kDrawRect},
        {"P", kUnhandledP}, {"p", kDrawPolygon}, {"Rr", kDrawRect}, {"Ss", kInsertWire},
        {"Tt", kInsertText}, {"Uu", kDrawLine}, {"Zz", kDrawRoundRect},
    };
    for (const auto& row : typed) {
        // Walks the literal up to its closing zero, so "Bb" adds two entries for kDrawBezier. Each
        // byte is read as one Latin-1 character; a multi-byte character in a row would be split
        // up.
        for (const char* c = row.characters; *c; ++c)
            keys.push_back(A::Character(row.id, QChar::fromLatin1(*c)));
    }
    return keys;
}

} // namespace

namespace editorres {

// The menu is the one for a frame without a drawing; DrawingMenu is separate. The accelerators and
// command strings, however, cover the drawing commands too.
FrameResources FrameResourceTables()
{
    FrameResources resources;
    // The recent files are represented by their first id alone; the other ids of that range occur
    // only in the command strings.
    resources.menu = {
        Popup("ids_menu_file", {Item(cmd::kFileNew), Item(cmd::kFileOpen), kSeparator, Item(kFileAppSetup), kSeparator,
                                Item(cmd::kRecentFileFirst), kSeparator, Item(cmd::kAppExit)}),
        Popup("ids_menu_edit_view", {ToolbarsPopup()}),
        HelpPopup(),
    };
    resources.accelerators = Accelerators();
    resources.commandStrings = CommandStrings();
    // The lookup happens when the callback is called, not when the tables are built, so the tables
    // themselves hold keys and no translated text.
    resources.translate = [](const QString& key) { return Translated(key); };
    // Receives the names that Button derives from the text keys.
    resources.icon = [](const QString& name) { return ToolBarIcon(name); };
    return resources;
}

// Repeats the File commands of the frame menu with the same ids and adds those that need a
// drawing. Items marked true can show a check mark: view toggles, turns and flips, the background
// layer and the drawing tools.
std::vector<MenuEntry> DrawingMenu()
{
    return {
        Popup("ids_menu_file",
              {Item(cmd::kFileNew), Item(cmd::kFileOpen), Item(cmd::kFileClose), Item(cmd::kFileSave),
               Item(cmd::kFileSaveAs), kSeparator, Item(kFileExport), Item(kFileBill), Item(kFileNetlist), kSeparator,
               Item(kFilePrint), Item(kFilePrintPreview), Item(kFilePrintSetup), kSeparator, Item(kFileSendMail),
               kSeparator, Item(kFileAppSetup), kSeparator, Item(cmd::kRecentFileFirst), kSeparator,
               Item(cmd::kAppExit)}),
        Popup("ids_menu_edit",
              {Item(kEditUndo), Item(kEditRedo), kSeparator, Item(kEditCut), Item(kEditCopy), Item(kEditPaste),
               Item(kEditCopyImage), Item(kEditDelete), kSeparator, Item(kEditSelectAll), kSeparator,
               Item(kEditProperties)}),
        Popup("ids_menu_edit_view",
              {Item(kZoomIn), Item(kZoomOut), kSeparator, Item(kViewGrid, true), Item(kViewOutletNumbers, true),
               Item(kViewBackgroundLayer, true), kSeparator, Item(kViewBackColor), Item(kViewRefreshItems),
               kSeparator, ToolbarsPopup()}),
        Popup("ids_menu_object",
              {Item(kObjectColorFill), Item(kObjectColorBorder), kSeparator,
               Popup("ids_menu_object_rotate",
                     {Item(kObjectTurn0, true), Item(kObjectTurn45, true), Item(kObjectTurn90, true),
                      Item(kObjectTurn135, true), Item(kObjectTurn180, true), Item(kObjectTurnMinus135, true),
                      Item(kObjectTurnMinus90, true), Item(kObjectTurnMinus45, true)}),
               Item(kObjectFlipHorizontal, true), Item(kObjectFlipVertical, true)}),
        Popup("ids_menu_arrange",
              {Item(kMoveFront), Item(kMoveBack), Item(kMoveMoreFront), Item(kMoveMoreBack), kSeparator,
               Item(kLayerBack, true), kSeparator,
               Popup("ids_menu_arrange_align",
                     {Item(kAlignLeft), Item(kAlignRight), Item(kAlignTop), Item(kAlignBottom),
                      Item(kAlignVerticalCenter), Item(kAlignHorizontalCenter)})}),
        Popup("ids_menu_insert",
              {Item(kInsertLettering), Item(kInsertText), kSeparator, Item(kInsertGate), Item(kInsertTrafo),
               kSeparator, Item(kInsertWire), Item(kInsertJunction), kSeparator, Item(kInsertImage)}),
        Popup("ids_menu_draw",
              {Item(kDrawSelect, true), kSeparator, Item(kDrawLine, true), Item(kDrawPolyline, true),
               Item(kDrawArc, true), Item(kDrawBezier, true), kSeparator, Item(kDrawRect, true),
               Item(kDrawRoundRect, true), Item(kDrawEllipse, true), Item(kDrawPolygon, true),
               Item(kDrawChord, true), Item(kDrawPie, true)}),
        Popup("ids_menu_window",
              {Item(cmd::kWindowNew), kSeparator, Item(cmd::kWindowCascade), Item(cmd::kWindowTileHorizontal),
               Item(cmd::kWindowTileVertical)}),
        HelpPopup(),
    };
}

// Buttons are named by id only, so a button and the menu item of the same command share one row of
// kCommands. The zoom box is a slot with an id and a width instead of an icon, and stands between
// the two zoom buttons.
ToolBarResource MainToolBar()
{
    // One gap value is copied into the list wherever a space between groups is wanted.
    const ToolBarEntry gap = ToolBarEntry::Gap();
    return {kMainToolBar,
            QStringLiteral("ids_bar_main"),
            {Button(cmd::kFileNew), Button(cmd::kFileOpen), Button(cmd::kFileSave), gap, Button(kEditUndo),
             Button(kEditRedo), gap, Button(kFilePrintPreview), Button(kFilePrint), gap, Button(kEditCut),
             Button(kEditCopy), Button(kEditPaste), gap, Button(kFileExport), Button(kEditCopyImage), gap,
             Button(kObjectTurn90), Button(kObjectTurn0), Button(kObjectTurnMinus90), Button(kObjectTurn180),
             Button(kObjectFlipVertical), Button(kObjectFlipHorizontal), Button(kViewBackgroundLayer), gap,
             Button(kZoomIn), ToolBarEntry::Slot(kZoomBox, kZoomBoxWidth), Button(kZoomOut), gap,
             Button(cmd::kWindowTileHorizontal), Button(cmd::kWindowTileVertical), gap, Button(kFileAppSetup)}};
}

ToolBarResource GraphicsToolBar()
{
    const ToolBarEntry gap = ToolBarEntry::Gap();
    return {kGraphicsToolBar,
            QStringLiteral("ids_bar_graphics"),
            {Button(kDrawLine), Button(kDrawPolyline), Button(kDrawArc), Button(kDrawBezier), Button(kDrawRect),
             Button(kDrawRoundRect), Button(kDrawEllipse), Button(kDrawPolygon), Button(kDrawChord),
             Button(kDrawPie), gap, Button(kInsertLettering), Button(kInsertText), gap, Button(kInsertWire),
             Button(kInsertJunction), Button(kInsertGate), Button(kInsertTrafo), gap, Button(kDrawSelect)}};
}

// The first two entries reserve places by id and width for the face and size boxes; the buttons
// after them are ordinary commands.
ToolBarResource FontToolBar()
{
    const ToolBarEntry gap = ToolBarEntry::Gap();
    return {kFontToolBar,
            QStringLiteral("ids_bar_font"),
            {ToolBarEntry::Slot(kFontFaceBox, kFontFaceBoxWidth), ToolBarEntry::Slot(kFontSizeBox, kFontSizeBoxWidth),
             gap, Button(kFontBold), gap, Button(kFontItalic), gap, Button(kFontUnderline), gap, Button(kFontColor)}};
}

std::vector<MenuEntry> BarMenu()
{
    return {ToolbarsPopup()};
}

// The order of the list is the order of the panes.
std::vector<StatusPane> StatusPanes()
{
    using Kind = StatusPane::Kind;
    // Only the three lock indicators have a text key. The message and position panes leave it
    // empty, and TranslationKeys has to skip them for that reason.
    return {
        {kPaneMessage, Kind::Message, 0, QString()},
        {kPanePosition, Kind::Text, kPanePositionWidth, QString()},
        {kPaneCapsLock, Kind::CapsLock, 0, QStringLiteral("ids_indicator_caps")},
        {kPaneNumLock, Kind::NumLock, 0, QStringLiteral("ids_indicator_num")},
        {kPaneScrollLock, Kind::ScrollLock, 0, QStringLiteral("ids_indicator_scrl")},
    };
}

QString SideBarTitleKey()
{
    return QStringLiteral("ids_bar_sidebar");
}

// The order of the keys is the order of the tabs.
QStringList SideBarTabKeys()
{
    return {QStringLiteral("ids_all"), QStringLiteral("ids_favourites")};
}

// For kFileNew the result is "ids_menu_file_new_s", a line break and "ids_menu_file_new_t". These
// are keys, still to be translated by whoever shows them.
QString CommandStringOf(int id)
{
    // Any id in the recent-file range is replaced by the first one, the only one with a row in
    // kCommands; both ends of the range are included.
    const QString key = KeyOf(id >= cmd::kRecentFileFirst && id <= cmd::kRecentFileLast ? cmd::kRecentFileFirst : id);
    // Without the test an unknown id would give the suffixes alone, "_s" and "_t", which would
    // then be looked up as if they were keys.
    return key.isEmpty() ? QString() : key + QStringLiteral("_s\n") + key + QStringLiteral("_t");
}

// Useful for checking a language file against the tables. Keys used directly elsewhere, such as
// those of the image export's messages, are not gathered here.
QStringList TranslationKeys()
{
    // A set, because the tables overlap: the help popup, for instance, is in both menus and the
    // toolbars popup in all three.
    QSet<QString> keys;
    const FrameResources frame = FrameResourceTables();
    AddMenuKeys(frame.menu, keys);
    AddMenuKeys(DrawingMenu(), keys);
    AddMenuKeys(BarMenu(), keys);
    AddCommandStringKeys(frame.commandStrings, keys);
    // Only the titles are taken from the toolbars. A button carries an id and an icon name but no
    // text; its prompt and tooltip keys came in with the command strings above.
    for (const ToolBarResource& bar : {MainToolBar(), GraphicsToolBar(), FontToolBar()})
        keys.insert(bar.titleKey);
    for (const StatusPane& pane : StatusPanes()) {
        if (!pane.textKey.isEmpty())
            keys.insert(pane.textKey);
    }
    keys.insert(SideBarTitleKey());
    for (const QString& key : SideBarTabKeys())
        keys.insert(key);
    QStringList sorted(keys.begin(), keys.end());
    // A QSet has no fixed iteration order and it may differ from run to run; sorting makes the
    // result repeatable.
    sorted.sort();
    return sorted;
}

} // namespace editorres
