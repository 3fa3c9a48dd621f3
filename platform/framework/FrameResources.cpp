/*
 * Builds the entries of menus, toolbars and accelerator tables, takes command strings apart and
 * collects translation keys from both menus and command strings. It holds no state; the key
 * collectors add to the caller's set.
 */
#include "FrameResources.h"

MenuEntry MenuEntry::Item(int id, const QString& textKey, const QList<QKeySequence>& shortcuts, bool checkable)
{
    MenuEntry entry;
    entry.id = id;
    entry.textKey = textKey;
    entry.shortcuts = shortcuts;
    entry.checkable = checkable;
    return entry;
}

MenuEntry MenuEntry::Popup(const QString& textKey, std::vector<MenuEntry> items)
{
    MenuEntry entry;
    entry.textKey = textKey;
    entry.submenu = std::move(items);
    return entry;
}

// A default entry has id 0 and no submenu, which is what marks a separator.
MenuEntry MenuEntry::Separator() { return {}; }

ToolBarEntry ToolBarEntry::Button(int id, const QString& iconName)
{
    // The values follow the order of the fields in ToolBarEntry, so reordering those fields
    // changes what is built here.
    return {Kind::Button, id, iconName, 0};
}

ToolBarEntry ToolBarEntry::Gap() { return {}; }

ToolBarEntry ToolBarEntry::Slot(int id, int width)
{
    return {Kind::WidgetSlot, id, QString(), width};
}

Accelerator Accelerator::Key(int id, const QKeySequence& key) { return {id, key, QChar()}; }

Accelerator Accelerator::Character(int id, QChar character) { return {id, QKeySequence(), character}; }

QString PromptKeyOf(const QString& commandString)
{
    return commandString.section(QLatin1Char('\n'), 0, 0);
}

QString TooltipKeyOf(const QString& commandString)
{
    const qsizetype newline = commandString.indexOf(QLatin1Char('\n'));
    // The text is cut at the first newline: "Opens a file\nOpen" gives the tooltip "Open". Without
    // a newline the whole string is the prompt and the tooltip is empty.
    return newline < 0 ? QString() : commandString.mid(newline + 1);
}

void AddMenuKeys(const std::vector<MenuEntry>& entries, QSet<QString>& keys)
{
    for (const MenuEntry& entry : entries) {
        if (!entry.textKey.isEmpty())
            keys.insert(entry.textKey);
        // Ends by itself, as an item's submenu is empty.
        AddMenuKeys(entry.submenu, keys);
    }
}

void AddCommandStringKeys(const std::map<int, QString>& commandStrings, QSet<QString>& keys)
{
    for (const auto& [id, commandString] : commandStrings) {
        keys.insert(PromptKeyOf(commandString));
        keys.insert(TooltipKeyOf(commandString));
    }
}
