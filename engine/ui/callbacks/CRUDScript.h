#pragma once

#include "core/base/Types.h"
#include "ui/callbacks/UIEventCommand.h"

#include <cstddef>
#include <vector>

namespace Vantle
{

class Component;

namespace QuoinUI
{

/// The command script of an event: UI callbacks run in order for the owning component.
class CRUDScript
{
public:
    /// How deeply scripts are nested right now, over all threads' main-thread work; deferred
    /// deletions look at it.
    static i32 s_stackDepth;

    void AddCommand(UIEventCommand const& command) { m_commands.push_back(command); }
    u32 NumCommands() const { return static_cast<u32>(m_commands.size()); }
    std::vector<UIEventCommand> const& GetCommands() const { return m_commands; }
    void Clear() { m_commands.clear(); }

    /// Runs the commands for the owner. An Abort answer stops the script; Skip skips commands up
    /// to "else" or "endif"; "exit" turns a Continue into Abort. True when the listeners of the
    /// event may run (the script was not aborted).
    bool Call(Component* owner) const;

    std::size_t GetMemoryAllocationsSize() const { return m_commands.capacity() * sizeof(UIEventCommand); }

private:
    std::vector<UIEventCommand> m_commands;
};

} // namespace QuoinUI
} // namespace Vantle
