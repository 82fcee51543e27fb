#include "ui/callbacks/CRUDScript.h"

#include "ui/callbacks/IUserInterfaceHost.h"

namespace Vantle
{
namespace QuoinUI
{

static char const* const kElseCommand = "else";
static char const* const kEndIfCommand = "endif";
static char const* const kExitCommand = "exit";

i32 CRUDScript::s_stackDepth = 0;

bool CRUDScript::Call(Component* owner) const
{
    IUserInterfaceHost* host = GetUserInterfaceHost();
    ++s_stackDepth;
    bool skipping = false;
    bool aborted = false;
    for (UIEventCommand const& command : m_commands)
    {
        AsciiString const& name = command.GetName().GetValue();
        bool isElse = name.EqualsI(AsciiString(kElseCommand));
        bool isEndIf = name.EqualsI(AsciiString(kEndIfCommand));
        if (skipping)
        {
            if (isElse || isEndIf)
                skipping = false;
            continue;
        }
        if (isEndIf)
            continue;
        // Reaching "else" without skipping means the branch before it ran: skip the other one.
        if (isElse)
        {
            skipping = true;
            continue;
        }
        UIMessageResponse::UIMessageResponse response =
            host != nullptr ? host->TriggerUICallback(owner, name, command.GetParameters()) : UIMessageResponse::Abort;
        if (response == UIMessageResponse::Continue && name.EqualsI(AsciiString(kExitCommand)))
            response = UIMessageResponse::Abort;
        if (response == UIMessageResponse::Abort)
        {
            aborted = true;
            break;
        }
        if (response == UIMessageResponse::Skip)
            skipping = true;
    }
    --s_stackDepth;
    return !aborted;
}

} // namespace QuoinUI
} // namespace Vantle
