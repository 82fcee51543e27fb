/*
 * Six script commands start, stop and query component animations. The three play commands take
 * their target as text and look it up themselves, resolve the optional trigger into a finish
 * delegate, and then start the animation. Stopping everything receives an already converted
 * component, while stopping or querying one named animation works on the raw parameter texts and
 * so checks the count and the host itself. The answer steers the script: a missing target lets a
 * play command's script go on, while a trigger that cannot be resolved aborts it before anything
 * plays.
 */
#include "ui/callbacks/engine/AnimationCallbacks.h"

#include "definitions/textforms/Serialization.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/engine/AnimationFinishedTriggerEventListener.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"

namespace Vantle
{

// The help texts reach GetDescription() through the constructors. The subChildren default they
// state is applied by IncludeChildren(), not read from the text.
static char const* const kPlayAnimationHelp =
    "@Function: PlayAnimation(Component target, string animName, bool subChildren=true)@Description:  Play an animation on "
    "the specified component.\n  Component has to be Enabled.\n\n@Param 1: target: The target Component.@Param 2: animName "
    ": The animationName.@Param 3: subChildren : Play the animation on all descendants.@Param 4: onFinished : Invoke the "
    "specified Trigger on animation finished.";
static char const* const kPlayAnimationDelayedHelp =
    "Plays the specified animation after the specified delay.@Function: PlayAnimationDelayed(Component target, string "
    "animationName, int delayMillis, bool subChildren=true)@Description:  Play an animation, after the specified "
    "delay.\n\n@Param 1: target: The target component.@Param 2: animationName : The specified animation.@Param 3: "
    "delayMillis : How long to delay, in milliseconds.@Param 4: subChildren : When TRUE, play the same animation on all "
    "descendants also.@Param 5: onFinishedTrigger : Call this trigger when animation finishes.";
static char const* const kPlayAnimationLoopHelp =
    "@Function: PlayAnimationLoop(Component target, string animName, int loopCount, bool subChildren=true, "
    "ComponentTrigger onFinished=null)@Description:  Play an animation on the specified component.\n  Override the "
    "animation's loop count.\n  Component has to be Enabled.\n\n@Param 1: target: The target Component.@Param 2: "
    "animName : The animationName.@Param 3: loopCount : The new loop count.@Param 4: subChildren : Play the animation on "
    "all descendants.@Param 5: onFinished : Invoke the specified Trigger on animation finished.";
static char const* const kStopAllAnimationsHelp =
    "@Function: StopAllAnimations(Component target, bool includeChildren=true)@Description:  Stop all animations on the "
    "target component.\n\n@Param 1: target : The target component.@Param 2: includeChildren : Also stop all animations on "
    "all descending components as well.";
static char const* const kStopAnimationHelp =
    "@Function: StopAnimation(Component target, string animName, bool inclueChildren=true)@Description:  Stop the "
    "specified animation on the target component.\n\n@Param 1: target : The target component.@Param 2: includeChildren : "
    "Stop the animation on all descending components also.";
static char const* const kIsAnimFinishedHelp =
    "@Function: IsAnimFinished(Component target, string animName)@Description:  Continues execution if specified "
    "animation has finished.\n  Aborts execution otherwise.\n\n@Param 1: target: The target component.@Param 2: animName "
    ": The name of the specified animation.";
/// The target that plays an animation on every top-level screen; matched byte for byte.
static char const* const kRootTarget = "root";

namespace AnimationCallbacksLocal
{

/// Reads an onFinished parameter: true when it is absent (no delegate) or names a trigger, whose
/// firing `onFinishedDelegate` then waits for; false, and nothing to play, otherwise.
bool MakeFinishedDelegate(Component* caller, Component* target, AsciiString const& animationName,
                          OptionalParam<AsciiString> const& onFinished, Component::AnimationFinishedDelegate& onFinishedDelegate)
{
    if (!onFinished.IsPresent())
        return true;
    // The trigger's path is resolved from the caller, as the target's is, not from the component
    // that plays the animation.
    Component* found = UICallback::GetComponent(caller, onFinished.GetValue());
    // The type test has to come before the static_cast below, since a script can name a component
    // of another type here.
    if (found == nullptr || !found->IsInstanceOf(ComponentTrigger::GetTypeInfoStatic()))
        return false;
    onFinishedDelegate = QuoinUI::AnimationFinishedTriggerEventListener::MakeDelegate(target, animationName,
                                                                                     static_cast<ComponentTrigger*>(found));
    return true;
}

// Absent means true, matching the default in the help texts; only a parameter that is present and
// false limits a command to the target itself.
bool IncludeChildren(OptionalParam<bool> const& subChildren)
{
    return !subChildren.IsPresent() || subChildren.GetValue();
}

} // namespace AnimationCallbacksLocal

// Two required and two optional types give bounds of 2 and 4, so NumParams() yields (4 << 16) | 2,
// and Call() skips a command with one or five parameters.
UICallback_PlayAnimation::UICallback_PlayAnimation()
    : UICallbackDelegate(AsciiString("PlayAnimation"), Target(this, &UICallback_PlayAnimation::Run), AsciiString(kPlayAnimationHelp))
{
}

// The target stays text instead of a converted Component* so that the root word can be told apart
// from a component path before any lookup.
UIMessageResponse::UIMessageResponse UICallback_PlayAnimation::Run(Component* caller, AsciiString const& target,
                                                                   AsciiString const& animName, OptionalParam<bool> subChildren,
                                                                   OptionalParam<AsciiString> onFinished)
{
    // For the root word, subChildren and onFinished have no effect: descendants are included
    // regardless, and no finish trigger is bound.
    if (target.Equals(AsciiString(kRootTarget)))
    {
        QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
        Component* root = host != nullptr ? host->GetRootComponent() : nullptr;
        if (root == nullptr)
            return UIMessageResponse::Continue;
        // Only the root's direct children are visited; the true argument extends the animation to
        // their descendants. The sibling link is read after the call, so the screen must still
        // exist then.
        for (Component* screen = root->GetFirstChild(); screen != nullptr; screen = screen->GetNextSibling())
            screen->PlayAnimation(animName, true);
        return UIMessageResponse::Continue;
    }
    Component* component = UICallback::GetComponent(caller, target);
    // An unresolved target does not stop the script: nothing plays and the following commands
    // still get their turn.
    if (component == nullptr)
        return UIMessageResponse::Continue;
    Component::AnimationFinishedDelegate finished;
    // The delegate must be complete here because it is handed over with the start call. A bad
    // trigger therefore aborts with nothing playing, even though the target was found.
    if (!AnimationCallbacksLocal::MakeFinishedDelegate(caller, component, animName, onFinished, finished))
        return UIMessageResponse::Abort;
    component->PlayAnimation(animName, AnimationCallbacksLocal::IncludeChildren(subChildren), finished);
    return UIMessageResponse::Continue;
}

UICallback_PlayAnimationDelayed::UICallback_PlayAnimationDelayed()
    : UICallbackDelegate(AsciiString("PlayAnimationDelayed"), Target(this, &UICallback_PlayAnimationDelayed::Run),
                         AsciiString(kPlayAnimationDelayedHelp))
{
}

// Reached only when the delay reads as a number: for a delay of "soon" the conversion fails and
// Call() returns Continue without coming here. The delay is required, so the count bounds are 3
// and 5.
UIMessageResponse::UIMessageResponse UICallback_PlayAnimationDelayed::Run(Component* caller, AsciiString const& target,
                                                                          AsciiString const& animationName, int delayMillis,
                                                                          OptionalParam<bool> subChildren,
                                                                          OptionalParam<AsciiString> onFinishedTrigger)
{
    Component* component = UICallback::GetComponent(caller, target);
    if (component == nullptr)
        return UIMessageResponse::Continue;
    Component::AnimationFinishedDelegate finished;
    if (!AnimationCallbacksLocal::MakeFinishedDelegate(caller, component, animationName, onFinishedTrigger, finished))
        return UIMessageResponse::Abort;
    component->PlayAnimationDelayed(animationName, static_cast<u32>(delayMillis),
                                    AnimationCallbacksLocal::IncludeChildren(subChildren), finished);
    return UIMessageResponse::Continue;
}

UICallback_PlayAnimationLoop::UICallback_PlayAnimationLoop()
    : UICallbackDelegate(AsciiString("PlayAnimationLoop"), Target(this, &UICallback_PlayAnimationLoop::Run),
                         AsciiString(kPlayAnimationLoopHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_PlayAnimationLoop::Run(Component* caller, AsciiString const& target,
                                                                       AsciiString const& animName, int loopCount,
                                                                       OptionalParam<bool> subChildren,
                                                                       OptionalParam<AsciiString> onFinished)
{
    Component* component = UICallback::GetComponent(caller, target);
    if (component == nullptr)
        return UIMessageResponse::Continue;
    // The call that takes a name, a children flag and a delegate carries no loop count, so this
    // command fills the parameter record instead.
    Component::PlayAnimationInternalParams parameters;
    parameters.m_name = animName;
    parameters.m_recursive = AnimationCallbacksLocal::IncludeChildren(subChildren);
    // Writes straight into the record; when onFinished is absent, m_onFinished keeps the value the
    // record was built with.
    if (!AnimationCallbacksLocal::MakeFinishedDelegate(caller, component, animName, onFinished, parameters.m_onFinished))
        return UIMessageResponse::Abort;
    // Flag and count belong together: the flag marks loopCount as replacing the animation's own
    // loop count.
    parameters.m_overrideLoop = true;
    parameters.m_loopCount = loopCount;
    component->PlayAnimation(parameters);
    return UIMessageResponse::Continue;
}

// Run needs no object here, so the target is bound to the function alone, where the play commands
// also bind this.
UICallback_StopAllAnimations::UICallback_StopAllAnimations()
    : UICallbackDelegate(AsciiString("StopAllAnimations"), Target(&UICallback_StopAllAnimations::Run),
                         AsciiString(kStopAllAnimationsHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_StopAllAnimations::Run(Component*, Component* target,
                                                                       OptionalParam<bool> includeChildren)
{
    // The base class has already converted the path, so null stands for a target that was not
    // resolved. It aborts the script, whereas the play commands continue in that case.
    if (target == nullptr)
        return UIMessageResponse::Abort;
    target->StopAllAnimations(AnimationCallbacksLocal::IncludeChildren(includeChildren));
    return UIMessageResponse::Continue;
}

// The leading 1 counts optional types from the end: of three names it leaves a minimum of 2 and a
// maximum of 3. The names are spelled out because the mapping from C++ types to type names yields
// no PARAM_TYPE_ANIMATION.
UICallback_StopAnimation::UICallback_StopAnimation()
    : UICallbackGeneric(AsciiString("StopAnimation"),
                        UICallbackParamTypes(1, AsciiString(UICallback::PARAM_TYPE_COMPONENT),
                                             AsciiString(UICallback::PARAM_TYPE_ANIMATION), AsciiString(UICallback::PARAM_TYPE_BOOL)),
                        AsciiString(kStopAnimationHelp))
{
}

// Overriding Call directly means that neither CheckParameters() nor the typed conversion runs. The
// guard on the count must stay ahead of the indexed reads, and parameters after the third are
// ignored.
UIMessageResponse::UIMessageResponse UICallback_StopAnimation::Call(Component* caller, std::vector<Parameter> const& parameters)
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (caller == nullptr || host == nullptr || parameters.size() < 2)
        return UIMessageResponse::Continue;
    Component* target = host->FindComponent(caller, parameters[0].GetValue());
    if (target == nullptr)
        return UIMessageResponse::Continue;
    // The size test comes first so that parameters[2] is read only when it exists: two parameters
    // give true, three give what the third text deserializes to.
    bool const includeChildren = parameters.size() < 3 || Deserialize<bool>(parameters[2].GetValue()._GetPtr());
    target->StopAnimation(parameters[1].GetValue(), includeChildren);
    return UIMessageResponse::Continue;
}

// With no optional types both declared bounds are 2, the same number that Call tests as its
// minimum.
UICallback_IsAnimFinished::UICallback_IsAnimFinished()
    : UICallbackGeneric(AsciiString("IsAnimFinished"),
                        UICallbackParamTypes(0, AsciiString(UICallback::PARAM_TYPE_COMPONENT), AsciiString(UICallback::PARAM_TYPE_ANIMATION)),
                        AsciiString(kIsAnimFinishedHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_IsAnimFinished::Call(Component* caller, std::vector<Parameter> const& parameters)
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    // This command is a gate, so a failed precondition aborts where StopAnimation continues: going
    // on would tell the script that the animation has finished.
    if (caller == nullptr || host == nullptr || parameters.size() < 2)
        return UIMessageResponse::Abort;
    Component* target = host->FindComponent(caller, parameters[0].GetValue());
    if (target == nullptr)
        return UIMessageResponse::Abort;
    // While the target dispatches "OnAnimationFinishedEvent", its local variables hold the name.
    return target->GetLocalVariables().Equals(parameters[1].GetValue()) ? UIMessageResponse::Continue : UIMessageResponse::Abort;
}

} // namespace Vantle
