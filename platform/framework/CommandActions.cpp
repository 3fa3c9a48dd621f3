/*
 * Turns menu, toolbar and accelerator tables into Qt actions and shortcuts, with one shared
 * QAction per command id. Two callbacks supply the behaviour: m_update reports a command's state
 * and m_execute runs it. Menu clicks, toolbar buttons, shortcuts, keypad keys and typed characters
 * meet in Trigger, which refreshes the state and executes only an enabled command. Menus refresh
 * just before they show, toolbars when UpdateToolBars is called. Menu titles are translated while
 * the menus are built, so SetTexts has to come before BuildMenus for them.
 */
#include "CommandActions.h"

#include "platform/framework/CommandIds.h"
#include "platform/framework/WindowSystem.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QToolBar>

namespace {

constexpr int kMaxTooltipLength = 80;
// A dynamic property that remembers the last check state on the action, since QAction itself knows
// only checked and unchecked.
const char* const kCheckStateProperty = "commandCheckState";

// Typed-character accelerators leave the keys of text entry alone.
bool TakesText(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    // Other widgets count as text entry when they accept input methods.
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

// A toolbar button has no third state: a command whose state is mixed shows its icon on a half-tone
// ground, halfway to the sunken look of a checked button.
QIcon MixedStateIcon(const QIcon& icon)
{
    QIcon mixed;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The ground is painted first so that the icon stays fully visible on top of it.
        painter.fillRect(pixmap.rect(), QBrush(QColor(128, 128, 128, 110), Qt::Dense4Pattern));
        painter.drawPixmap(0, 0, icon.pixmap(size, size));
        painter.end();
        mixed.addPixmap(pixmap);
    }
    return mixed;
}

} // namespace

CommandActions::CommandActions(QWidget* window, UpdateFunction update, ExecuteFunction execute)
    : QObject(window)
    , m_window(window)
    , m_update(std::move(update))
    , m_execute(std::move(execute))
{
    // A filter on the application sees key presses before the focused widget does; eventFilter
    // then narrows them to m_window.
    qApp->installEventFilter(this);
}

CommandActions::~CommandActions()
{
    qApp->removeEventFilter(this);
}

void CommandActions::SetTexts(std::map<int, QString> commandStrings, Translator translate,
                              std::function<QIcon(const QString&)> icon)
{
    m_commandStrings = std::move(commandStrings);
    m_translate = std::move(translate);
    m_icon = std::move(icon);
    // Actions that exist already take the new texts here; later ones get them when Action creates
    // them.
    for (const auto& [id, action] : m_actions)
        ApplyTexts(id, action);
}

QString CommandActions::Translate(const QString& key) const
{
    if (key.isEmpty())
        return key;
    // Without a translator the key itself is the text shown.
    return m_translate ? m_translate(key) : key;
}

// Creates the action on first use and returns the same one afterwards, so a command in a menu and
// on a toolbar shares its enabled, checked and text state.
QAction* CommandActions::Action(int id)
{
    if (QAction* action = FindAction(id))
        return action;
    auto* action = new QAction(this);
    action->setData(id);
    m_actions.emplace(id, action);
    ApplyTexts(id, action);
    connect(action, &QAction::triggered, this, [this, id] { Trigger(id); });
    return action;
}

QAction* CommandActions::FindAction(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CommandActions::ApplyTexts(int id, QAction* action) const
{
    const auto text = m_texts.find(id);
    if (text != m_texts.end()) {
        QString shown = Translate(text->second.textKey);
        // Qt menus show what follows a tab in the shortcut column: "Open" with "Ctrl+O" becomes
        // "Open", a tab, "Ctrl+O". The actions have no shortcut of their own, so the text has to
        // carry it. A text that already contains a tab is left as it is.
        if (!text->second.shortcutText.isEmpty() && !shown.contains(QLatin1Char('\t')))
            shown += QLatin1Char('\t') + text->second.shortcutText;
        action->setText(shown);
    }
    const auto strings = m_commandStrings.find(id);
    if (strings != m_commandStrings.end()) {
        action->setStatusTip(Translate(PromptKeyOf(strings->second)));
        action->setToolTip(Translate(TooltipKeyOf(strings->second)).left(kMaxTooltipLength));
    }
}

QList<QMenu*> CommandActions::BuildMenus(const std::vector<MenuEntry>& entries, QWidget* parent)
{
    QList<QMenu*> menus;
    for (const MenuEntry& entry : entries) {
        auto* menu = new QMenu(Translate(entry.textKey), parent);
        FillMenu(menu, entry.submenu);
        menus.append(menu);
    }
    return menus;
}

void CommandActions::FillMenu(QMenu* menu, const std::vector<MenuEntry>& entries)
{
    // Each submenu passes through here as well, so it refreshes its own entries when it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    for (const MenuEntry& entry : entries) {
        // A submenu takes precedence over the id; an entry with neither is a separator.
        if (!entry.submenu.empty()) {
            QMenu* popup = menu->addMenu(Translate(entry.textKey));
            FillMenu(popup, entry.submenu);
        } else if (entry.id == 0) {
            menu->addSeparator();
        } else {
            ActionText& text = m_texts[entry.id];
            // When a command appears in several menus, the first text given for it is kept and its
            // shared action shows that one everywhere.
            if (text.textKey.isEmpty())
                text.textKey = entry.textKey;
            for (const QKeySequence& key : entry.shortcuts)
                AddShortcut(entry.id, key);
            QAction* action = Action(entry.id);
            if (entry.checkable)
                action->setCheckable(true);
            ApplyTexts(entry.id, action);
            menu->addAction(action);
        }
    }
}

void CommandActions::BuildToolBar(QToolBar* bar, const std::vector<ToolBarEntry>& entries)
{
    for (const ToolBarEntry& entry : entries) {
        switch (entry.kind) {
        case ToolBarEntry::Kind::Separator:
            bar->addSeparator();
            break;
        case ToolBarEntry::Kind::WidgetSlot: {
            // An empty widget of fixed width reserves the place; GetSlot finds it by id so that a
            // control can be put into its layout.
            auto* slot = new QWidget(bar);
            slot->setFixedWidth(entry.width);
            auto* layout = new QHBoxLayout(slot);
            layout->setContentsMargins(0, 0, 0, 0);
            bar->addWidget(slot);
            m_slots[entry.id] = slot;
            break;
        }
        case ToolBarEntry::Kind::Button: {
            QAction* action = Action(entry.id);
            if (!entry.iconName.isEmpty()) {
                action->setIcon(m_icon ? m_icon(entry.iconName) : QIcon(entry.iconName));
                // The plain icon is kept so that it can come back after a mixed state. The mixed
                // one stays null until UpdateAction first needs it.
                m_icons[entry.id] = {action->icon(), QIcon()};
            }
            bar->addAction(action);
            m_toolBarIds.insert(entry.id);
            break;
        }
        }
    }
}

QWidget* CommandActions::GetSlot(int id) const
{
    const auto it = m_slots.find(id);
    return it == m_slots.end() ? nullptr : it->second.data();
}

void CommandActions::SetAccelerators(const std::vector<Accelerator>& accelerators)
{
    for (const Accelerator& accelerator : accelerators) {
        // A key becomes a shortcut, while a character is matched against typed text in
        // eventFilter. The key wins if an entry has both, and the first command registered for a
        // character keeps it.
        if (!accelerator.key.isEmpty())
            AddShortcut(accelerator.id, accelerator.key);
        else if (!accelerator.character.isNull())
            m_characters.emplace(accelerator.character, accelerator.id);
    }
}

void CommandActions::AddShortcut(int id, const QKeySequence& key)
{
    if (key.isEmpty())
        return;
    ActionText& text = m_texts[id];
    // Only the first key added for a command is shown in its text; further keys work without being
    // displayed.
    if (text.shortcutText.isEmpty()) {
        text.shortcutText = key.toString(QKeySequence::NativeText);
        if (QAction* action = FindAction(id))
            ApplyTexts(id, action);
    }
    // X11 reports the keypad keys with the keypad modifier, which shortcuts never match there: the
    // event filter matches them itself.
    const QKeyCombination combination = key[0];
    // Only single keys go this way; a sequence of several keys is left to QShortcut. The first
    // command to claim a keypad key keeps it.
    if (key.count() == 1 && (combination.keyboardModifiers() & Qt::KeypadModifier)) {
        m_keypadKeys.emplace(combination.toCombined(), id);
        return;
    }
    // The first command keeps the key. With two QShortcut objects on one key Qt reports an
    // ambiguous activation and does not emit activated, so neither command would run. A repeat for
    // the same command is ignored without a warning.
    if (m_shortcuts.count(key) != 0) {
        if (m_shortcuts[key]->property("commandId").toInt() != id)
            qWarning("CommandActions: %s is already the shortcut of another command",
                     qPrintable(key.toString(QKeySequence::PortableText)));
        return;
    }
    // Shortcuts of our own rather than the actions': a disabled action would swallow the key before
    // its update had a chance to enable it.
    auto* shortcut = new QShortcut(key, m_window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setProperty("commandId", id);
    connect(shortcut, &QShortcut::activated, this, [this, id] { Trigger(id); });
    m_shortcuts.emplace(key, shortcut);
}

// Asks m_update for the command's state, copies it to the action if there is one, and returns
// whether the command is enabled.
bool CommandActions::UpdateAction(int id)
{
    CommandUpdate update(id);
    m_update(update);
    // A command whose enabled state nobody set counts as disabled.
    const bool enabled = update.GetEnabled().value_or(false);
    QAction* action = FindAction(id);
    // A command known only from an accelerator has no action, yet Trigger still needs the answer.
    if (!action)
        return enabled;
    action->setEnabled(enabled);
    if (const std::optional<CheckState> check = update.GetCheck()) {
        action->setCheckable(true);
        // A mixed state leaves the action unchecked and is shown by the icon alone. setChecked
        // does not emit triggered, so an update cannot execute the command.
        action->setChecked(*check == CheckState::Checked);
        const bool wasMixed = action->property(kCheckStateProperty).toInt() == static_cast<int>(CheckState::Indeterminate);
        const bool mixed = *check == CheckState::Indeterminate;
        action->setProperty(kCheckStateProperty, static_cast<int>(*check));
        const auto icons = m_icons.find(id);
        // The icon is exchanged only on entering or leaving the mixed state, not at each update.
        if (icons != m_icons.end() && mixed != wasMixed) {
            if (mixed && icons->second.mixed.isNull())
                icons->second.mixed = MixedStateIcon(icons->second.plain);
            action->setIcon(mixed ? icons->second.mixed : icons->second.plain);
        }
    }
    if (const std::optional<QString>& text = update.GetText()) {
        const auto known = m_texts.find(id);
        QString shown = *text;
        // The update's text replaces the whole label, so the shortcut has to be appended again.
        if (known != m_texts.end() && !known->second.shortcutText.isEmpty() && !shown.contains(QLatin1Char('\t')))
            shown += QLatin1Char('\t') + known->second.shortcutText;
        action->setText(shown);
    }
    return enabled;
}

void CommandActions::UpdateMenu(QMenu* menu)
{
    // Both lists are refilled before the loop, so that their new entries are updated in the same
    // pass.
    FillRecentFiles(menu);
    FillWindowList(menu);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu())
            continue;
        bool isCommand = false;
        const int id = action->data().toInt(&isCommand);
        // Comparing with the registered action leaves out a foreign action whose data merely
        // happens to be a number.
        if (isCommand && FindAction(id) == action)
            UpdateAction(id);
    }
}

void CommandActions::FillRecentFiles(QMenu* menu)
{
    QAction* first = FindAction(cmd::kRecentFileFirst);
    // The first recent-file action marks the menu that holds the list; other menus are left alone.
    if (!first || !menu->actions().contains(first))
        return;
    // The actions leave the menu but are not deleted, so the next fill reuses them. The first
    // stays, as it marks the place of the list.
    for (int id = cmd::kRecentFileFirst + 1; id <= cmd::kRecentFileLast; ++id) {
        if (QAction* action = FindAction(id))
            menu->removeAction(action);
    }
    const QStringList texts = m_recentFileTexts ? m_recentFileTexts() : QStringList();
    if (texts.isEmpty()) {
        // With no recent files the first entry goes back to the text from the menu table.
        ApplyTexts(cmd::kRecentFileFirst, first);
        return;
    }
    first->setText(texts.first());
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(first);
    // Each further entry is inserted before the item that follows the first, which keeps the
    // order: for A, B, C the first action shows A, then B and C are placed after it. If nothing
    // follows, before is null and insertAction appends.
    QAction* before = at + 1 < actions.size() ? actions.at(at + 1) : nullptr;
    for (qsizetype i = 1; i < texts.size() && cmd::kRecentFileFirst + i <= cmd::kRecentFileLast; ++i) {
        QAction* action = Action(cmd::kRecentFileFirst + static_cast<int>(i));
        action->setText(texts.at(i));
        menu->insertAction(before, action);
    }
}

void CommandActions::UpdateToolBars()
{
    for (int id : m_toolBarIds)
        UpdateAction(id);
}

bool CommandActions::Trigger(int id)
{
    // The state is refreshed at this moment because a key can arrive without any menu having been
    // opened, when the action's last state may be stale.
    if (!UpdateAction(id))
        return false;
    m_execute(id);
    return true;
}

bool CommandActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Keys for other windows, such as dialogs, pass through untouched.
    if (widget->window() != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool commandModifier = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool typing = TakesText(QApplication::focusWidget());
    if (key->modifiers() & Qt::KeypadModifier) {
        // The lookup uses the key together with all its modifiers, so the keypad key with Ctrl and
        // the one without are separate entries.
        const auto it = m_keypadKeys.find(key->keyCombination().toCombined());
        // In a text field a plain keypad key stays input, while one with Ctrl, Alt or Meta still
        // runs its command.
        if (it != m_keypadKeys.end() && (commandModifier || !typing)) {
            Trigger(it->second);
            // The key is consumed even when Trigger found the command disabled, so it does not
            // reach the widget as well.
            return true;
        }
    }
    if (m_characters.empty() || commandModifier || !windowsystem::IsActiveWindow(*m_window))
        return false;
    const QString text = key->text();
    // Keys that produce no text, such as the arrows, or more than one character cannot match an
    // entry.
    if (text.size() != 1 || typing)
        return false;
    const auto it = m_characters.find(text.at(0));
    if (it == m_characters.end())
        return false;
    Trigger(it->second);
    return true;
}

void CommandActions::FillWindowList(QMenu* menu)
{
    QAction* cascade = FindAction(cmd::kWindowCascade);
    // The cascade command marks the menu that carries the window list.
    if (!cascade || !menu->actions().contains(cascade))
        return;
    // The separator and the old entries are taken out and appended anew, which keeps the list at
    // the end of the menu.
    if (m_windowListSeparator)
        menu->removeAction(m_windowListSeparator);
    for (int id = cmd::kWindowListFirst; id <= cmd::kWindowListLast; ++id) {
        if (QAction* action = FindAction(id))
            menu->removeAction(action);
    }
    const QStringList captions = m_windowListTexts ? m_windowListTexts() : QStringList();
    if (captions.isEmpty())
        return;
    if (!m_windowListSeparator) {
        m_windowListSeparator = new QAction(this);
        m_windowListSeparator->setSeparator(true);
    }
    menu->addAction(m_windowListSeparator);
    for (qsizetype i = 0; i < captions.size() && cmd::kWindowListFirst + i <= cmd::kWindowListLast; ++i) {
        QAction* action = Action(cmd::kWindowListFirst + static_cast<int>(i));
        QString caption = captions.at(i);
        // A single & would be taken as a mnemonic mark. As third window, "R&D" becomes "&3 R&&D"
        // and is displayed as "3 R&D".
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine carry their digit as the mnemonic.
        const QString number = QString::number(i + 1);
        action->setText((i < 9 ? QLatin1Char('&') + number : number) + QLatin1Char(' ') + caption);
        action->setCheckable(true);
        menu->addAction(action);
    }
}
