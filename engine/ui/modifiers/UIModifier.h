#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/Component.h"

namespace Vantle
{
namespace QuoinUI
{

/// An invisible component that acts on its parent, its target, every frame while it runs, through
/// the target's per-frame animated values. It starts at the first update after it is enabled and
/// stops when it is disabled.
class UIModifier : public Component
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    UIModifier();

    /// The parent, or the target of a parent group; null without a parent.
    virtual Component* GetTarget();
    /// This frame's effect on the target; nothing in the base.
    virtual void Apply(Component* target);
    /// Starts the modifier, restarting it when it runs.
    virtual void Trigger();
    virtual void Stop();
    /// Subclasses reset their state, then call the base, which fires the triggered event.
    virtual void OnTriggered();
    /// Fires the finished event.
    virtual void OnFinished();
    /// The step a frame of `dt` seconds gives: the parent modifier's when there is one.
    virtual float GetTimeDeltaOverride(float dt);

    void Update(float dt) override;
    void EnabledFirstUpdate() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void PrepareToSave() override;
    UIPropertyMapEntryGeneric* GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button) override;
    bool GetQuickButtonState(GameCore::Editor::QuickButton::Type button) override;

    bool IsRunning() const { return m_runningState == 1; }
    UIEvent<UIModifier*>& GetTriggeredEvent() { return m_triggeredEvent; }
    UIEvent<UIModifier*>& GetFinishedEvent() { return m_finishedEvent; }

    /// Whether the component is a modifier of any kind.
    static bool IsModifier(Component const* component);

private:
    i32 m_runningState;
    PropertyMember<bool> m_toggle;
    /// Not in the event map: only code listens.
    UIEvent<UIModifier*> m_triggeredEvent;
    UIEvent<UIModifier*> m_finishedEvent;
};

class UIModifier::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("UIModifier") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &UIModifier::GetTypeInfoStatic(); }
};

/// Runs its child modifiers on its own target with the step it received this frame.
class UIModifierGroup : public UIModifier
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    UIModifierGroup();

    void Update(float dt) override;
    float GetTimeDeltaOverride(float dt) override;
    /// Restarts every direct child modifier, then the group itself.
    void Trigger() override;

private:
    float m_timeDelta;
};

class UIModifierGroup::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("UIModifierGroup") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &UIModifierGroup::GetTypeInfoStatic(); }
};

} // namespace QuoinUI
} // namespace Vantle
