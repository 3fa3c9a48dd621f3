#pragma once

#include "platform/framework/CommandTarget.h"
#include "platform/framework/FrameResources.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <map>
#include <set>

class QAction;
class QMenu;
class QMenuBar;
class QShortcut;
class QToolBar;
class QWidget;

// The window side of commands: one QAction per command id, shared by every menu, toolbar and
// accelerator that sends it. Before a menu shows, and for toolbars on every UpdateToolBars, the
// update handlers (through the update function) enable, check and name the actions. A menu item,
// button or accelerator runs its command only when the update then finds it enabled. A mixed check
// state shows unchecked, and on a toolbar button's icon drawn over a half-tone ground.
class CommandActions : public QObject {
public:
    using UpdateFunction = std::function<void(CommandUpdate& update)>;
    using ExecuteFunction = std::function<void(int id)>;

    // The window owns the shortcuts; typed-character accelerators are taken while it is active, keypad
    // keys whenever they reach it.
    CommandActions(QWidget* window, UpdateFunction update, ExecuteFunction execute);
    ~CommandActions() override;

    // Texts, tooltips, prompts and icons; the actions made so far are translated again.
    void SetTexts(std::map<int, QString> commandStrings, Translator translate,
                  std::function<QIcon(const QString&)> icon);
    QString Translate(const QString& key) const;

    // The action of a command, made on first use.
    QAction* Action(int id);
    QAction* FindAction(int id) const;

    // The top-level menus of a menu description, each a popup whose items update before it shows.
    QList<QMenu*> BuildMenus(const std::vector<MenuEntry>& entries, QWidget* parent);
    void FillMenu(QMenu* menu, const std::vector<MenuEntry>& entries);
    void BuildToolBar(QToolBar* bar, const std::vector<ToolBarEntry>& entries);
    // The widget slot of a toolbar entry (its layout holds the program's widget), or nullptr.
    QWidget* GetSlot(int id) const;
    void SetAccelerators(const std::vector<Accelerator>& accelerators);

    // The update of one command applied to its action; true when it is enabled.
    bool UpdateAction(int id);
    void UpdateMenu(QMenu* menu);
    // Every command that sits on a toolbar.
    void UpdateToolBars();
    // Runs the command when its update finds it enabled; true when it ran.
    bool Trigger(int id);

    // The texts of the recent-file entries, in order; shown where a menu holds cmd::kRecentFileFirst.
    void SetRecentFileTexts(std::function<QStringList()> texts) { m_recentFileTexts = std::move(texts); }
    // The captions of the open windows, in order; listed at the end of a menu that holds cmd::kWindowCascade.
    void SetWindowListTexts(std::function<QStringList()> texts) { m_windowListTexts = std::move(texts); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ActionText {
        QString textKey;
        QString shortcutText;
    };

    void ApplyTexts(int id, QAction* action) const;
    void AddShortcut(int id, const QKeySequence& key);
    void FillRecentFiles(QMenu* menu);
    void FillWindowList(QMenu* menu);

    QWidget* m_window;
    UpdateFunction m_update;
    ExecuteFunction m_execute;
    std::map<int, QString> m_commandStrings;
    Translator m_translate;
    std::function<QIcon(const QString&)> m_icon;
    std::function<QStringList()> m_recentFileTexts;
    std::function<QStringList()> m_windowListTexts;
    QAction* m_windowListSeparator = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, ActionText> m_texts;
    std::set<int> m_toolBarIds;
    // The icons of the toolbar commands, as given and as a mixed check state shows them.
    struct Icons {
        QIcon plain;
        QIcon mixed;
    };
    std::map<int, Icons> m_icons;
    std::map<int, QPointer<QWidget>> m_slots;
    std::map<QKeySequence, QShortcut*> m_shortcuts;
    std::map<QChar, int> m_characters;
    // Keypad keys with their modifiers (QKeyCombination::toCombined) and their commands.
    std::map<int, int> m_keypadKeys;
};
