#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "ui/callbacks/UIEventCommand.h"
#include "uimath/UIMessageResponse.h"

#include <cstddef>
#include <vector>

namespace Vantle
{

class Component;

namespace QuoinUI
{

/// The command script of an event: UI callbacks run in order for the owning component, with the
/// flow words "else", "endif" and "exit". The reference-count base is only used for its weak
/// record, through which a run learns that its script was freed under it.
class CRUDScript : public ReferenceCounter
{
public:
    /// "crds" read as one big-endian word, while the script is alive.
    static constexpr u32 kAliveMarker = 0x63726473u;
    static constexpr u32 kDeadMarker = 0xDDDDDDDDu;

    /// How deeply scripts are nested right now; deferred deletions look at it.
    static i32 s_stackDepth;
    /// 1 while a script run is in progress on the main thread.
    static i32 s_isCalling;

    CRUDScript() : m_marker(kAliveMarker) {}
    CRUDScript(CRUDScript const& other) : ReferenceCounter(other), m_marker(kAliveMarker), m_commands(other.m_commands) {}
    CRUDScript& operator=(CRUDScript const& other);
    ~CRUDScript() override;

    void AddCommand(UIEventCommand const& command) { m_commands.push_back(command); }
    void ClearCommands() { m_commands.clear(); }
    void Clear() { m_commands.clear(); }
    u32 NumCommands() const { return static_cast<u32>(m_commands.size()); }
    /// An index below `NumCommands`.
    UIEventCommand const& operator[](u32 index) const { return m_commands[index]; }
    std::vector<UIEventCommand> const& GetCommands() const { return m_commands; }
    bool IsAlive() const { return m_marker == kAliveMarker; }

    /// Runs the commands for the component. True when the script ran to its end; false when
    /// "exit" or a command answering Abort stopped it, or when the script is not alive (or was
    /// freed during the run).
    bool Call(Component* component);
    /// Applies a flow word to the run state; true when the command was fully handled by it.
    static bool CheckIsEventOperation(UIEventCommand const& command, i32& state);
    /// Hands the command to the UI manager; Abort without a UI manager.
    static UIMessageResponse::UIMessageResponse TriggerUICallback(Component* component, UIEventCommand const& command);

    std::size_t GetMemoryAllocationsSize() const;

private:
    bool CallInternal(Component* component);

    u32 m_marker;
    std::vector<UIEventCommand> m_commands;
};

} // namespace QuoinUI
} // namespace Vantle
