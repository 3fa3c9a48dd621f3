#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

enum class CheckState { Unchecked = 0, Checked = 1, Indeterminate = 2 };

// What an update handler says about one command before its menu item or button is shown: enabled,
// check state and text. A check state or text left unset keeps the action's current one; an enabled
// state left unset is decided by whether any target handles the command.
class CommandUpdate {
public:
    explicit CommandUpdate(int id) : m_id(id) {}

    int GetId() const { return m_id; }

    void Enable(bool enable = true) { m_enabled = enable; }
    void SetCheck(CheckState state) { m_check = state; }
    void SetCheck(bool checked) { m_check = checked ? CheckState::Checked : CheckState::Unchecked; }
    // 0 unchecked, 1 checked, 2 indeterminate; other values count as indeterminate.
    void SetCheck(int state);
    // A radio mark is shown as a check mark.
    void SetRadio(bool on = true) { SetCheck(on); }
    void SetText(const QString& text) { m_text = text; }

    std::optional<bool> GetEnabled() const { return m_enabled; }
    std::optional<CheckState> GetCheck() const { return m_check; }
    const std::optional<QString>& GetText() const { return m_text; }

private:
    int m_id;
    std::optional<bool> m_enabled;
    std::optional<CheckState> m_check;
    std::optional<QString> m_text;
};

// Something commands are routed to: the view, the document (as a mix-in of the program's document
// class), the child frame, the main frame and the application. A target either registers handlers in
// its command map (AddCommand, AddUpdate) or overrides the three virtuals.
class CommandTarget {
public:
    virtual ~CommandTarget();

    // Runs the handler of the command; false when this target has none.
    virtual bool OnCommand(int id);
    // Runs the update handler of the command; false when this target has none.
    virtual bool OnUpdateCommand(CommandUpdate& update);
    // Whether OnCommand would handle the command; a command without an update handler anywhere is
    // enabled exactly when some target answers true.
    virtual bool HasCommandHandler(int id) const;

protected:
    using CommandHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CommandUpdate& update)>;

    void AddCommand(int id, std::function<void()> handler);
    void AddCommandRange(int first, int last, CommandHandler handler);
    void AddUpdate(int id, UpdateHandler handler);
    void AddUpdateRange(int first, int last, UpdateHandler handler);

private:
    struct Entry {
        int first = 0;
        int last = 0;
        CommandHandler command;
        UpdateHandler update;
    };
    std::vector<Entry> m_map;
};

// The first target in the chain that handles the command wins; null entries are skipped. True when
// some target handled it.
bool RouteCommand(std::span<CommandTarget* const> chain, int id);
// The first update handler in the chain runs; when none set the enabled state, the command is enabled
// exactly when some target has a handler for it. True when the command ends up enabled.
bool RouteUpdate(std::span<CommandTarget* const> chain, CommandUpdate& update);
