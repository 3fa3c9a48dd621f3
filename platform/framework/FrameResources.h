#pragma once

#include <QChar>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <vector>

// The resource description a program gives its main frame: menus, toolbars, accelerators and the
// command strings, all keyed by command id. Texts are translation keys; the program's translator
// turns them into what is shown.
using Translator = std::function<QString(const QString& key)>;

struct MenuEntry {
    // 0 with no submenu: a separator. cmd::kRecentFileFirst: where the recent files are listed.
    int id = 0;
    QString textKey;
    // Active while the frame is, and the first one shown beside the text.
    QList<QKeySequence> shortcuts;
    bool checkable = false;
    // Not empty: a popup whose text is textKey.
    std::vector<MenuEntry> submenu;

    static MenuEntry Item(int id, const QString& textKey, const QList<QKeySequence>& shortcuts = {},
                          bool checkable = false);
    static MenuEntry Popup(const QString& textKey, std::vector<MenuEntry> items);
    static MenuEntry Separator();
};

struct ToolBarEntry {
    enum class Kind { Button, Separator, WidgetSlot };
    Kind kind = Kind::Separator;
    int id = 0;
    QString iconName;
    // The width in pixels of a widget slot: a separator the program puts a widget on.
    int width = 0;

    static ToolBarEntry Button(int id, const QString& iconName);
    static ToolBarEntry Gap();
    static ToolBarEntry Slot(int id, int width);
};

struct ToolBarResource {
    // The bar's id, also its object name's number, so the bar state finds it again.
    int id = 0;
    QString titleKey;
    std::vector<ToolBarEntry> entries;
};

// A key combination or, where key is empty, a typed character (case matters: "N" and "n" differ).
// Typed characters are not taken from text fields.
struct Accelerator {
    int id = 0;
    QKeySequence key;
    QChar character;

    static Accelerator Key(int id, const QKeySequence& key);
    static Accelerator Character(int id, QChar character);
};

struct FrameResources {
    // The frame's menu while no document window is open.
    std::vector<MenuEntry> menu;
    std::vector<Accelerator> accelerators;
    // Per command id: "prompt key\ntooltip key". The prompt goes to the status bar, the tooltip (at
    // most 80 characters) to buttons.
    std::map<int, QString> commandStrings;
    // Empty: keys are shown as they are.
    Translator translate;
    // Empty: the icon name is a file or Qt resource path.
    std::function<QIcon(const QString& name)> icon;
};

// The two halves of a command string; either may be empty.
QString PromptKeyOf(const QString& commandString);
QString TooltipKeyOf(const QString& commandString);

// The translation keys of a menu description (popups and items) and of command strings, added to keys.
void AddMenuKeys(const std::vector<MenuEntry>& entries, QSet<QString>& keys);
void AddCommandStringKeys(const std::map<int, QString>& commandStrings, QSet<QString>& keys);
