#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"
#include "ui/components/ComponentTrigger.h"

namespace Vantle
{

/// A trigger that plays a named animation on a target component after a delay that may be
/// random, and when that animation has finished can chain a second animation on the same target
/// and fire a further trigger: screen files script animated sequences with it.
class ComponentTriggerAnimation : public ComponentTrigger
{
public:
    /// The type record "ComponentTriggerAnimation" (neither updates nor draws; parent
    /// ComponentTrigger).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentTriggerAnimation();
    ~ComponentTriggerAnimation() override;

    /// Then "delayMax" becomes at least "delayMin".
    void OnFinishedLoading() override;
    /// Once loaded, a new "delayMin" is kept at most "delayMax" and a new "delayMax" at least
    /// "delayMin".
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;

    /// Called for each component that finishes an animation this trigger started: once none of
    /// that name plays on the target or below it any more, "OnTargetAnimationFinished" fires and
    /// the chain follows.
    void AnimationFinishedCallback(AsciiString const& name);
    using Component::AnimationFinishedCallback;
    UIEvent<>& GetOnTargetAnimationFinishedEvent() { return m_onTargetAnimationFinishedEvent; }

protected:
    /// Starts "animationName" on the target and its descendants after the delay.
    void OnTriggered() override;

private:
    /// The component a path names, resolved from this trigger as a callback parameter is.
    Component* Resolve(AsciiString const& path);

    PropertyMember<AsciiString> m_targetComponent;
    PropertyMember<AsciiString> m_animationName;
    PropertyMember<unsigned int> m_delayMin;
    PropertyMember<unsigned int> m_delayMax;
    PropertyMember<AsciiString> m_nextAnimationName;
    PropertyMember<AsciiString> m_onFinishedTrigger;
    UIEvent<> m_onTargetAnimationFinishedEvent;
    /// Handed to every animation the trigger starts. It holds the trigger weakly, so a completion
    /// that arrives after the trigger has gone reaches nothing.
    Delegate<void(AsciiString const&)> m_animationFinished;
};

class ComponentTriggerAnimation::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTriggerAnimation") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTriggerAnimation::GetTypeInfoStatic(); }
};

} // namespace Vantle
