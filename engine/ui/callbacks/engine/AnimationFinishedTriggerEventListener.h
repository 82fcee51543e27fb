#pragma once

#include "core/base/Delegate.h"
#include "core/base/ReferenceCounter.h"
#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

namespace Vantle
{

class Component;
class ComponentTrigger;

namespace QuoinUI
{

/// Fires a trigger once an animation started on a component has finished everywhere it was
/// started: on the component and on every descendant that played it. Only the delegates made by
/// `MakeDelegate` hold it, so it goes with the last of their registrations.
class AnimationFinishedTriggerEventListener : public virtual ReferenceCounter
{
public:
    typedef Delegate<void(AsciiString const&)> FinishedDelegate;

    AnimationFinishedTriggerEventListener(Component* component, AsciiString const& animationName, ComponentTrigger* trigger);

    /// A delegate that holds a new listener and calls its `Callback`.
    static FinishedDelegate MakeDelegate(Component* component, AsciiString const& animationName, ComponentTrigger* trigger);

    /// Called by each component the delegate was registered on when its animation of that name
    /// finishes: fires the trigger when none of the component's tree still plays it.
    void Callback(AsciiString const& finishedName);

private:
    AsciiString m_animationName;
    GameCore::GameCoreEntityWeakPtr<Component> m_component;
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> m_trigger;
};

} // namespace QuoinUI
} // namespace Vantle
