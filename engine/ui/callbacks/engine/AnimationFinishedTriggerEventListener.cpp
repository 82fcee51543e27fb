/*
 * Turns several "animation finished" calls into one firing of a trigger. The delegate is called
 * with the name of a finished animation, and the listener behind it checks the name, then whether
 * the component's tree still plays it, and only then fires. With the animation on a component and
 * two children, the first two calls return early and the third one fires.
 */
#include "ui/callbacks/engine/AnimationFinishedTriggerEventListener.h"

#include "core/base/SmartPtr.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"

namespace Vantle
{
namespace QuoinUI
{

AnimationFinishedTriggerEventListener::AnimationFinishedTriggerEventListener(Component* component,
                                                                             AsciiString const& animationName,
                                                                             ComponentTrigger* trigger)
    : m_animationName(animationName)
{
    m_component = component;
    m_trigger = trigger;
}

AnimationFinishedTriggerEventListener::FinishedDelegate
AnimationFinishedTriggerEventListener::MakeDelegate(Component* component, AsciiString const& animationName,
                                                    ComponentTrigger* trigger)
{
    // The lambda copies this smart pointer, so the listener lives as long as some copy of the
    // delegate does.
    SmartPtr<AnimationFinishedTriggerEventListener> listener(
        new AnimationFinishedTriggerEventListener(component, animationName, trigger));
    return FinishedDelegate([listener](AsciiString const& finishedName) { listener->Callback(finishedName); });
}

void AnimationFinishedTriggerEventListener::Callback(AsciiString const& finishedName)
{
    // The name is compared without regard to case.
    if (!finishedName.EqualsI(m_animationName))
        return;
    // Other parts of the tree still play it: the last one to finish fires the trigger.
    Component* component = m_component.Get();
    // A component that no longer exists counts as finished, so the trigger can still fire.
    if (component != nullptr && component->IsAnimationPlaying(m_animationName, true))
        return;
    if (ComponentTrigger* trigger = m_trigger.Get())
        trigger->Fire();
}

} // namespace QuoinUI
} // namespace Vantle
