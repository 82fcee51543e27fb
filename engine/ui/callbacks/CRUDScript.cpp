/*
 * Runs an event's commands in order and steers them with one state value. Call checks the marker
 * and the empty case, then CallInternal walks the list: flow words change the state through
 * CheckIsEventOperation, and other commands go to the host through TriggerUICallback, whose answer
 * becomes the new state. The two static counters are shared by all scripts, so nested runs must
 * restore them on the way out.
 */
#include "ui/callbacks/CRUDScript.h"

#include "core/base/CriticalSection.h"
#include "core/base/WeakPtr.h"
#include "ui/callbacks/IUserInterfaceHost.h"

namespace Vantle
{
namespace QuoinUI
{

i32 CRUDScript::s_stackDepth = 0;
i32 CRUDScript::s_isCalling = 0;

// Only the commands are taken over; the marker and the reference-count base keep describing this
// object.
CRUDScript& CRUDScript::operator=(CRUDScript const& other)
{
    m_commands = other.m_commands;
    return *this;
}

CRUDScript::~CRUDScript()
{
    m_commands.clear();
    m_marker = kDeadMarker;
}

bool CRUDScript::Call(Component* component)
{
    if (m_marker != kAliveMarker)
        return false;
    if (m_commands.empty())
        return true;
    WeakPtr<CRUDScript> const self(this);
    bool const result = CallInternal(component);
    // The order matters: the marker is a member, so it may be read only after the weak reference
    // has confirmed that the object still exists.
    return result && self.IsAlive() && m_marker == kAliveMarker;
}

bool CRUDScript::CallInternal(Component* component)
{
    // Fetched once, so Enter and Leave act on the same host even if a callback installs another.
    IUserInterfaceHost* host = GetUserInterfaceHost();
    if (host != nullptr)
        host->GetUpdateSceneCriticalSection().Enter();
    // A callback can start another script, so the earlier value is kept and put back; the outer
    // run still counts as calling afterwards.
    i32 const wasCalling = s_isCalling;
    s_isCalling = 1;
    ++s_stackDepth;
    // A callback may free this script (its event or component); the weak reference tells, and
    // nothing of the script is read after that.
    WeakPtr<CRUDScript> const self(this);
    i32 state = UIMessageResponse::Continue;
    bool result = true;
    // Liveness is tested before the size, and the size is read again on each pass because a
    // callback may change the list.
    for (u32 index = 0; self.IsAlive() && index < m_commands.size(); ++index)
    {
        // A copy, because the callback may clear the list or free the script while the command is
        // still in use.
        UIEventCommand const command = m_commands[index];
        if (command.IsWhitespace())
            continue;
        if (CheckIsEventOperation(command, state))
            continue;
        // Under Skip the command is passed over, and after "exit" the state is already Abort, so
        // the word itself is never sent to the host.
        if (state == UIMessageResponse::Continue)
            state = TriggerUICallback(component, command);
        if (state == UIMessageResponse::Abort)
        {
            result = false;
            break;
        }
    }
    // Covers a script freed by a command that did not answer Abort: the loop then just ends with
    // result still true.
    if (!self.IsAlive())
        result = false;
    --s_stackDepth;
    s_isCalling = wasCalling == 1 ? 1 : 0;
    if (host != nullptr)
        host->GetUpdateSceneCriticalSection().Leave();
    return result;
}

bool CRUDScript::CheckIsEventOperation(UIEventCommand const& command, i32& state)
{
    switch (command.GetType())
    {
    case UIEventCommand::TYPE_ENDIF:
        if (state == UIMessageResponse::Skip)
            state = UIMessageResponse::Continue;
        return true;
    case UIEventCommand::TYPE_ELSE:
        // For "A, else, B, endif": if A answers Continue, this sets Skip and B is passed over
        // until "endif"; if A answers Skip, this sets Continue and B runs. There is no nesting
        // depth, so the next "else" or "endif" applies whichever branch it was written for.
        state = state == UIMessageResponse::Continue ? UIMessageResponse::Skip : UIMessageResponse::Continue;
        return true;
    case UIEventCommand::TYPE_EXIT:
        // Inside a skipped branch "exit" changes nothing; otherwise the run sees Abort and stops.
        if (state == UIMessageResponse::Continue)
            state = UIMessageResponse::Abort;
        return false;
    default:
        return false;
    }
}

UIMessageResponse::UIMessageResponse CRUDScript::TriggerUICallback(Component* component, UIEventCommand const& command)
{
    IUserInterfaceHost* host = GetUserInterfaceHost();
    if (host == nullptr)
        return UIMessageResponse::Abort;
    return host->TriggerUICallback(component, command.GetName().GetValue(), command.GetParameters());
}

std::size_t CRUDScript::GetMemoryAllocationsSize() const
{
    // Uses capacity, not size, so reserved but unused slots count too.
    std::size_t size = m_commands.capacity() * sizeof(UIEventCommand);
    for (UIEventCommand const& command : m_commands)
        size += command.GetMemoryAllocationsSize();
    return size;
}

} // namespace QuoinUI
} // namespace Vantle
