/*
 * Script callbacks that set a component's state, enable a component and accept one obsolete call.
 * The constructors bind a script name to a static Run, which keeps no state in the callback
 * object. What they share with the rest of the UI is the script depth counter of CRUDScript,
 * raised around a state change. A target that cannot be found gives Abort.
 */
#include "ui/callbacks/engine/EngineCallbacks.h"

#include "ui/callbacks/CRUDScript.h"
#include "ui/components/Component.h"

namespace Vantle
{

static char const* const kSetCurrentStateHelp =
    "@Function: SetCurrentState(string componentPath, string stateName)@Description:  Set the current state on the "
    "specified component.\n  All child components will also have their state set.\n\n@Param 1: componentPath : The path "
    "to the target component.@Param 2: stateName : The desired state name.";
static char const* const kEnableComponentHelp =
    "@Function: EnableComponent(Component target)@Description:  Enables the specified component.\n\n@Param 1: target: "
    "The target component.";
static char const* const kProfilerStartHelp = "@Function: ProfilerStart()@Description:  Obsolete.\n  Start the Profiler\n";

UICallback_SetCurrentState::UICallback_SetCurrentState()
    : UICallbackDelegate(AsciiString("SetCurrentState"), Target(&UICallback_SetCurrentState::Run),
                         AsciiString(kSetCurrentStateHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SetCurrentState::Run(Component* caller, AsciiString const& componentPath,
                                                                      AsciiString const& stateName)
{
    // The path arrives as text and is resolved here, whereas EnableComponent is handed a component
    // pointer.
    Component* target = UICallback::GetComponent(caller, componentPath);
    if (target == nullptr)
        return UIMessageResponse::Abort;
    // Counted as a script run: deletions the state change asks for wait until it is over.
    ++QuoinUI::CRUDScript::s_stackDepth;
    // No return may be added between the two counts: a missed decrement would leave the depth
    // raised after the change is over.
    target->SetCurrentState(stateName);
    // A count and not a flag, because runs can nest: an inner one takes the depth from 1 to 2 and
    // back to 1, and the outer one still counts as running.
    --QuoinUI::CRUDScript::s_stackDepth;
    return UIMessageResponse::Continue;
}

UICallback_EnableComponent::UICallback_EnableComponent()
    : UICallbackDelegate(AsciiString("EnableComponent"), Target(&UICallback_EnableComponent::Run),
                         AsciiString(kEnableComponentHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_EnableComponent::Run(Component*, Component* target)
{
    if (target == nullptr)
        return UIMessageResponse::Abort;
    target->SetEnabled(true);
    return UIMessageResponse::Continue;
}

UICallback_ProfilerStart::UICallback_ProfilerStart()
    : UICallbackDelegate(AsciiString("ProfilerStart"), Target(&UICallback_ProfilerStart::Run),
                         AsciiString(kProfilerStartHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_ProfilerStart::Run(Component*)
{
    // Continue and not Abort, so an old script that still makes this call is not stopped by it.
    return UIMessageResponse::Continue;
}

} // namespace Vantle
