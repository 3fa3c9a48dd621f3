/*
 * Commands and update requests are dispatched here by linear search, through a chain of targets
 * and then through each target's map. The Add functions append entries that hold either a command
 * or an update handler, so the two kinds are found independently, and where ranges overlap the
 * entry added first wins. RouteUpdate also settles the enabled state when no update handler has
 * set it.
 */
#include "CommandTarget.h"

void CommandUpdate::SetCheck(int state)
{
    switch (state) {
    case 0: m_check = CheckState::Unchecked; break;
    case 1: m_check = CheckState::Checked; break;
    default: m_check = CheckState::Indeterminate; break;
    }
}

CommandTarget::~CommandTarget() = default;

bool CommandTarget::OnCommand(int id)
{
    for (const Entry& entry : m_map) {
        // Both bounds are inclusive. Entries made by AddUpdate have an empty command and must be
        // passed over, since calling an empty std::function throws.
        if (entry.command && id >= entry.first && id <= entry.last) {
            entry.command(id);
            return true;
        }
    }
    return false;
}

bool CommandTarget::OnUpdateCommand(CommandUpdate& update)
{
    const int id = update.GetId();
    for (const Entry& entry : m_map) {
        if (entry.update && id >= entry.first && id <= entry.last) {
            entry.update(update);
            return true;
        }
    }
    return false;
}

bool CommandTarget::HasCommandHandler(int id) const
{
    for (const Entry& entry : m_map) {
        if (entry.command && id >= entry.first && id <= entry.last)
            return true;
    }
    return false;
}

void CommandTarget::AddCommand(int id, std::function<void()> handler)
{
    m_map.push_back({id, id, [handler = std::move(handler)](int) { handler(); }, {}});
}

void CommandTarget::AddCommandRange(int first, int last, CommandHandler handler)
{
    m_map.push_back({first, last, std::move(handler), {}});
}

void CommandTarget::AddUpdate(int id, UpdateHandler handler)
{
    m_map.push_back({id, id, {}, std::move(handler)});
}

void CommandTarget::AddUpdateRange(int first, int last, UpdateHandler handler)
{
    m_map.push_back({first, last, {}, std::move(handler)});
}

bool RouteCommand(std::span<CommandTarget* const> chain, int id)
{
    for (CommandTarget* target : chain) {
        if (target && target->OnCommand(id))
            return true;
    }
    return false;
}

bool RouteUpdate(std::span<CommandTarget* const> chain, CommandUpdate& update)
{
    for (CommandTarget* target : chain) {
        if (target && target->OnUpdateCommand(update))
            break;
    }
    // This tests whether a handler decided at all, not whether the command is enabled: after
    // Enable(false) the optional holds a value, the search is skipped and the command stays
    // disabled.
    if (!update.GetEnabled()) {
        bool hasHandler = false;
        for (CommandTarget* target : chain) {
            if (target && target->HasCommandHandler(update.GetId())) {
                hasHandler = true;
                break;
            }
        }
        update.Enable(hasHandler);
    }
    return *update.GetEnabled();
}
