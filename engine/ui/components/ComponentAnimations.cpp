// The component's animations: storing, starting, stopping and advancing them, the list of the
// running ones, reporting their end and chaining the next one.
#include "ui/components/Component.h"

#include "core/base/MissingNames.h"
#include "core/text/DebugPrint.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/animation/UIAnimation.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/UIDeferredEvent.h"
#include "ui/components/ComponentTrigger.h"

#include <algorithm>
#include <memory>

namespace Vantle
{

// Must equal the length of the mark below, 2 spaces + 9 characters + 1 space = 12, so that names
// of idle and running animations line up in the debug list.
static const unsigned int kRunningMarkWidth = 12;
static char const* const kRunningMark = "  <running> ";
/// Where a screen keeps the triggers that game code fires: the child and grandchild names.
static char const* const kCodeTriggersChild = "triggers";
static char const* const kCodeTriggersGrandchild = "code";

namespace
{

/// Raises "OnAnimationFinishedEvent" at the end of the scene update, with the component's local
/// variables holding the animation's name meanwhile. A component deleted first is skipped.
class AnimationFinishedEvent : public UIDeferredEvent
{
public:
    // Takes the name rather than the animation, since the animation may be gone by the time the
    // event is invoked.
    AnimationFinishedEvent(Component* component, AsciiString const& name)
        : UIDeferredEvent(component), m_target(component), m_name(name)
    {
    }

    void Invoke() override
    {
        Component* component = m_target.Get();
        if (component == nullptr)
            return;
        component->SetLocalVariables(m_name);
        // The event needs somewhere to write its handled flag; the value is not looked at
        // afterwards.
        bool handled = false;
        component->GetOnAnimationFinishedEvent().Invoke(m_name, handled);
        // The event's script may have deleted the component; deletions then wait for the update's end.
        if (Component* still = m_target.Get())
            still->SetLocalVariables(AsciiString());
    }

private:
    GameCore::GameCoreEntityWeakPtr<Component> m_target;
    AsciiString m_name;
};

// Removes the first match and keeps the order of the rest. One match is enough for the playing
// list, because AnimationStartedCallback removes an animation before adding it again. Returns
// false when the animation was not in the list.
bool RemoveFrom(std::vector<UIAnimation*>& list, UIAnimation* animation)
{
    auto found = std::find(list.begin(), list.end(), animation);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

// Linear search that ignores case, so "Fade" and "fade" are the same animation and the first entry
// wins. The component keeps ownership of the result, which DeleteAnimations and SetAnimations
// invalidate.
UIAnimation* Component::GetAnimation(AsciiString const& name)
{
    for (auto const& entry : m_animations)
    {
        if (entry.first.GetValue().EqualsI(name))
            return entry.second;
    }
    return nullptr;
}

// Casting const away is acceptable here because the other overload only reads the list.
UIAnimation const* Component::GetAnimation(AsciiString const& name) const
{
    return const_cast<Component*>(this)->GetAnimation(name);
}

// Parameters not set here, such as the delay, the range and the loop override, keep the defaults
// of their struct. Returns the longest play time in seconds among the components that were
// started.
float Component::PlayAnimation(AsciiString const& name, bool recursive, AnimationFinishedDelegate const& onFinished)
{
    PlayAnimationInternalParams parameters;
    parameters.m_name = name;
    parameters.m_recursive = recursive;
    parameters.m_onFinished = onFinished;
    return PlayAnimation(parameters);
}

// The delay is given in milliseconds, while the returned time is in seconds and includes the delay
// still left.
float Component::PlayAnimationDelayed(AsciiString const& name, u32 delayMillis, bool recursive,
                                      AnimationFinishedDelegate const& onFinished)
{
    PlayAnimationInternalParams parameters;
    parameters.m_name = name;
    parameters.m_delay = delayMillis;
    parameters.m_recursive = recursive;
    parameters.m_onFinished = onFinished;
    return PlayAnimation(parameters);
}

// Starts the animation through PlayAnimationInternal, then deals with the case where no visited
// component had it. A disabled component returns 0 without a message and without calling the
// delegate.
float Component::PlayAnimation(PlayAnimationInternalParams const& parameters)
{
    u32 found = 0;
    float const result = PlayAnimationInternal(parameters, found);
    // A count of 0 also results from a disabled component, which is not a missing name, so the two
    // cases are told apart here.
    if (found != 0 || !IsEnabled())
        return result;
    // Nothing had the animation: its delegate would wait for an end that never comes.
    DebugPrint("Animation \"%s\" not found on \"%s\"\n", parameters.m_name._GetPtr(), GetId()._GetPtr());
    if (parameters.m_onFinished)
    {
        // Undo the registrations before calling the delegate. Left in place, they would fire at
        // the end of a later play of the same name; removed after the call, they would take with
        // them a registration the delegate had just made.
        ForgetAnimationFinishedListener(parameters.m_name, parameters.m_onFinished, parameters.m_recursive);
        parameters.m_onFinished(parameters.m_name);
    }
    return result;
}

// Walks the component and, if asked, its descendants, with one shared count of the animations
// found. A disabled component cuts off its whole subtree. The delegate is registered on each
// component visited, even one without the animation, and runs once for every component that
// reaches the end, so a recursive play can call it several times.
float Component::PlayAnimationInternal(PlayAnimationInternalParams const& parameters, u32& found)
{
    if (!IsEnabled())
        return 0.0f;
    if (parameters.m_onFinished)
    {
        // Registered before the animation is played, so that an end reported from within the play
        // call would already find the delegate.
        auto list = std::find_if(m_animationFinishedListeners.begin(), m_animationFinishedListeners.end(),
                                 [&](auto const& entry) { return entry.first.EqualsI(parameters.m_name); });
        if (list == m_animationFinishedListeners.end())
        {
            m_animationFinishedListeners.emplace_back(parameters.m_name, std::vector<AnimationFinishedDelegate>());
            // Adding an entry may reallocate the vector, so the iterator is taken anew.
            list = m_animationFinishedListeners.end() - 1;
        }
        auto& delegates = list->second;
        // Registering an equal delegate twice moves it to the end of the list instead of making it
        // run twice.
        delegates.erase(std::remove(delegates.begin(), delegates.end(), parameters.m_onFinished), delegates.end());
        delegates.push_back(parameters.m_onFinished);
    }
    float result = 0.0f;
    if (UIAnimation* animation = GetAnimation(parameters.m_name))
    {
        ++found;
        animation->SetLoopOverride(parameters.m_overrideLoop, parameters.m_loopCount);
        float const duration = animation->GetDurationSeconds();
        animation->PlayDelayedFromTo(parameters.m_delay, parameters.m_from, parameters.m_to);
        // For example, a duration of 2 s with 0.5 s of delay left gives 2.5 s.
        result = duration + animation->GetDelayLeft().Seconds();
    }
    if (!parameters.m_recursive)
        return result;
    for (Component* child = GetFirstChild(); child != nullptr;)
    {
        // A play may reshape the tree through property listeners: take the next sibling first.
        Component* next = child->GetNextSibling();
        // The components play side by side, so the longest time counts, not the sum: 1.5 s here
        // with children of 2 s and 0.8 s gives 2 s.
        result = std::max(result, child->PlayAnimationInternal(parameters, found));
        child = next;
    }
    return result;
}

// Takes back what PlayAnimationInternal registered. Disabled components are visited too, which
// does no harm as an absent delegate is simply not found. The entry for the name stays, possibly
// with an empty list, and is reused by the next registration.
void Component::ForgetAnimationFinishedListener(AsciiString const& name, AnimationFinishedDelegate const& delegate,
                                                bool recursive)
{
    for (auto& entry : m_animationFinishedListeners)
    {
        if (entry.first.EqualsI(name))
            entry.second.erase(std::remove(entry.second.begin(), entry.second.end(), delegate), entry.second.end());
    }
    if (!recursive)
        return;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->ForgetAnimationFinishedListener(name, delegate, true);
}

// Unlike playing and jumping, stopping also reaches disabled components. An unknown or idle
// animation is passed over silently. This method does not touch the playing list itself;
// UpdateAnimations drops entries that no longer run.
void Component::StopAnimation(AsciiString const& name, bool recursive)
{
    UIAnimation* animation = GetAnimation(name);
    if (animation != nullptr && animation->IsRunning())
        animation->Stop();
    if (!recursive)
        return;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->StopAnimation(name, true);
}

void Component::StopAllAnimations(bool recursive)
{
    // Goes through the stored animations rather than the playing list, so a stop that shortens the
    // playing list cannot disturb this loop.
    for (auto const& entry : m_animations)
    {
        if (entry.second->IsRunning())
            entry.second->Stop();
    }
    if (!recursive)
        return;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->StopAllAnimations(true);
}

// Returns true when at least one enabled component reached has the animation, whether or not it is
// running.
bool Component::AnimationJumpTo(AsciiString const& name, bool recursive, UIAnimationTime const& time, bool fireEvents)
{
    if (!IsEnabled())
        return false;
    bool found = false;
    if (UIAnimation* animation = GetAnimation(name))
    {
        found = true;
        animation->JumpTo(time, fireEvents);
        // Writes the values of the new time at once, since an animation that is not playing gets
        // no update to do it.
        animation->Apply();
    }
    if (!recursive)
        return found;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The jump is made whatever was found before, so one match does not keep later siblings
        // from jumping.
        if (child->IsEnabled() && child->AnimationJumpTo(name, true, time, fireEvents))
            found = true;
    }
    return found;
}

bool Component::AnimationJumpTo(AsciiString const& name, float seconds, bool recursive)
{
    // This short form jumps without firing the events.
    return AnimationJumpTo(name, recursive, UIAnimationTime::FromSeconds(seconds), false);
}

// An empty name asks whether there is a running animation of whatever name. A disabled component
// answers false for its whole subtree.
bool Component::IsAnimationPlaying(AsciiString const& name, bool recursive)
{
    if (!IsEnabled())
        return false;
    if (name.IsEmpty())
    {
        for (auto const& entry : m_animations)
        {
            if (entry.second->IsRunning())
                return true;
        }
    }
    else if (UIAnimation* animation = GetAnimation(name))
    {
        // An idle match settles the question only without recursion; otherwise a descendant may
        // still be playing the same name.
        if (animation->IsRunning() || !recursive)
            return animation->IsRunning();
    }
    if (!recursive)
        return false;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->IsAnimationPlaying(name, true))
            return true;
    }
    return false;
}

// Creates the animation or resets the one with that name in place, so its address and its entry in
// the list stay valid. The component owns the returned pointer.
UIAnimation* Component::AddAnimation(UIAnimationData::Name const& name, i32 loopCount, AsciiString const& nextAnimation)
{
    UIAnimation* animation = GetAnimation(name.GetValue());
    if (animation != nullptr)
    {
        // The reset animation is stopped; it must not linger in the playing list.
        AnimationStoppedCallback(animation);
        *animation = UIAnimation(this, name);
    }
    else
    {
        animation = new UIAnimation(this, name);
        m_animations.emplace_back(name, animation);
    }
    // Set after the reset, which would overwrite them. An empty next name means that nothing is
    // chained.
    animation->GetData()->SetLoop(loopCount);
    animation->GetData()->SetNextAnimation(UIAnimationData::Name(nextAnimation));
    return animation;
}

// The component owns its animations, and the playing list merely points at them, so it is emptied
// before they are deleted. Registered delegates are kept by name and apply to later animations of
// that name.
void Component::DeleteAnimations()
{
    m_playingAnimations.clear();
    for (auto const& entry : m_animations)
        delete entry.second;
    m_animations.clear();
}

// Replaces the animations with deep copies owned by this component; the given map keeps its own.
// Pointers obtained earlier from GetAnimation or AddAnimation become invalid.
void Component::SetAnimations(QuoinUI::AnimationPtrMap const& animations)
{
    // Copy first: the map may be this component's own.
    QuoinUI::AnimationPtrMap copies;
    for (auto const& entry : animations)
    {
        UIAnimation* copy = new UIAnimation(*entry.second);
        // The copy still refers to the component it came from, and has to belong to this one
        // instead.
        copy->SetParent(this);
        copies.emplace_back(entry.first, copy);
    }
    DeleteAnimations();
    m_animations = copies;
    for (auto const& entry : m_animations)
    {
        // A copy may carry over the running state of its source, yet it is not in the playing list
        // and would never be advanced.
        if (entry.second->IsRunning())
            entry.second->Stop();
    }
}

void Component::AnimationStartedCallback(UIAnimation* animation)
{
    if (animation == nullptr)
        return;
    // A restarted animation moves to the end instead of being listed twice, which would advance it
    // twice per update.
    RemoveFrom(m_playingAnimations, animation);
    m_playingAnimations.push_back(animation);
    OnAnimationStarted(animation);
}

// Only takes the animation off the playing list: a stop raises no finished event, runs no
// delegates and chains nothing. An animation that is not listed is ignored.
void Component::AnimationStoppedCallback(UIAnimation* animation)
{
    if (animation == nullptr)
        return;
    RemoveFrom(m_playingAnimations, animation);
}

// Handles a natural end: queues the deferred event, calls the hook, then the delegates, and starts
// the chained animation last.
void Component::AnimationFinishedCallback(UIAnimation* animation)
{
    if (animation == nullptr)
        return;
    // Comes first so that a restart from the hook or a delegate adds the animation again and is
    // not undone afterwards.
    AnimationStoppedCallback(animation);
    // Copied, because the animation may be deleted by the hook or a delegate while the name is
    // still needed.
    AsciiString const name = animation->GetName().GetValue();
    // Read before any delegate runs: a delegate may replace this component's animations.
    AsciiString const next = animation->GetData()->GetNextAnimation().GetValue();
    // Without a host the deferred event is dropped, but the hook, the delegates and the chaining
    // still take place.
    if (QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost())
        host->AddTemporaryEventToQueue(std::unique_ptr<UIDeferredEvent>(new AnimationFinishedEvent(this, name)));
    OnAnimationFinished(animation);
    std::vector<AnimationFinishedDelegate> delegates;
    for (auto& entry : m_animationFinishedListeners)
    {
        if (entry.first.EqualsI(name))
        {
            // Taken whole: a delegate registered while these run waits for the next end.
            delegates.swap(entry.second);
            // PlayAnimationInternal adds an entry only when no name matches, so there is no second
            // one to look for.
            break;
        }
    }
    for (AnimationFinishedDelegate const& delegate : delegates)
        delegate(name);
    if (!next.IsEmpty())
        PlayAnimation(next, true);
}

// Works in two passes: the first advances the running animations, the second handles those that
// ended. An animation chained in the second pass therefore does not receive this update's step.
void Component::UpdateAnimations(float seconds)
{
    if (!IsEnabled() || m_playingAnimations.empty())
        return;
    // Both factors multiply: 0.02 s at a scale of 0.5 and an inherited speed of 0.5 advances by
    // 0.005 s.
    float const step = seconds * m_animationSpeedScale * m_inheritedAnimationSpeed;
    // Walked over a copy: writing a property may start or stop animations of this component.
    std::vector<UIAnimation*> const playing = m_playingAnimations;
    bool ended = false;
    for (UIAnimation* animation : playing)
    {
        // An earlier animation in this loop may have caused this one to be stopped or deleted. The
        // pointer is only compared here, not followed, until it is known to be still listed.
        if (std::find(m_playingAnimations.begin(), m_playingAnimations.end(), animation) == m_playingAnimations.end())
            continue;
        if (animation->IsRunning())
        {
            animation->Update(step);
            animation->Apply();
        }
        if (!animation->IsRunning() || animation->IsFinished())
            ended = true;
    }
    if (!ended)
        return;
    // Copied anew, since the first pass may have changed the list and the callbacks below change
    // it again.
    std::vector<UIAnimation*> const copy = m_playingAnimations;
    for (UIAnimation* animation : copy)
    {
        if (std::find(m_playingAnimations.begin(), m_playingAnimations.end(), animation) == m_playingAnimations.end())
            continue;
        // Finished is tested first: an animation that has ended may also no longer be running, and
        // would otherwise be dropped without its event, delegates and chaining.
        if (animation->IsFinished())
            AnimationFinishedCallback(animation);
        else if (!animation->IsRunning())
            AnimationStoppedCallback(animation);
    }
}

// An empty name lists the component's animations and marks the running ones; otherwise the named
// animation is described.
AsciiString Component::GetAnimationDebugStr(AsciiString const& name) const
{
    if (name.IsEmpty())
    {
        AsciiString text("Animation List\n");
        for (auto const& entry : m_animations)
        {
            // The padding string is a temporary that lives until the end of this statement, long
            // enough for Append to read its pointer.
            text.Append(entry.second->IsRunning() ? kRunningMark
                                                  : AsciiString().Justify(kRunningMarkWidth, AsciiString::JUSTIFYSTYLE_LEFT)._GetPtr());
            text.Append(entry.first.GetValue());
            text.Append("\n");
        }
        return text;
    }
    AsciiString text("Animation \"");
    text.Append(name);
    text.Append("\"\n");
    UIAnimation const* animation = GetAnimation(name);
    if (animation == nullptr)
        text.Append("Not found.");
    else
        text.Append(animation->GetDebugStr());
    return text;
}

namespace
{

/// The trigger at the path below the component, or null when there is none or it is another type.
ComponentTrigger* FindTriggerBelow(Component* start, AsciiString const& path)
{
    // Accepts a null start, so InvokeCodeTrigger can pass on a failed lookup unchecked.
    Component* found = start != nullptr ? start->GetComponent(path) : nullptr;
    if (found == nullptr || !found->IsInstanceOf(ComponentTrigger::GetTypeInfoStatic()))
        return nullptr;
    return static_cast<ComponentTrigger*>(found);
}

/// The text, empty for a null one.
std::string ComponentTriggerNameText(AsciiString const& text)
{
    // Constructing a std::string from a null pointer is undefined, hence the test.
    return text._GetPtr() != nullptr ? std::string(text._GetPtr()) : std::string();
}

} // namespace

// For triggers that are expected to exist: a missing one is reported with the calling place and
// this component's id. Use InvokeTriggerIfPresent where absence is normal.
bool Component::InvokeTrigger(AsciiString const& path, Vantle::SourceLocation const& where)
{
    if (InvokeTriggerIfPresent(path))
        return true;
    std::string const asker = MissingNames::Where(where) + " on \"" + ComponentTriggerNameText(GetIdString().GetValue()) + "\"";
    MissingNames::Report(MissingNames::kTrigger, ComponentTriggerNameText(path), asker);
    return false;
}

// Returns false silently when the path leads to nothing or to a component that is not a trigger.
bool Component::InvokeTriggerIfPresent(AsciiString const& path)
{
    ComponentTrigger* trigger = FindTriggerBelow(this, path);
    if (trigger == nullptr)
        return false;
    trigger->Fire();
    return true;
}

// Looks up "triggers", then "code" below it, then the given id below that. A gap at one of these
// steps gives false without a report.
bool Component::InvokeCodeTrigger(AsciiString const& triggerId, Component* source)
{
    Component* triggers = GetComponent(AsciiString(kCodeTriggersChild));
    Component* code = triggers != nullptr ? triggers->GetComponent(AsciiString(kCodeTriggersGrandchild)) : nullptr;
    ComponentTrigger* trigger = FindTriggerBelow(code, triggerId);
    if (trigger == nullptr)
        return false;
    // Unlike the path-based calls, this hands the source component on to the trigger.
    trigger->Fire(source);
    return true;
}

} // namespace Vantle
