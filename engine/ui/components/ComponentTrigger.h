#pragma once

#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "ui/components/Component.h"

namespace Vantle
{

/// A named, invisible logic node: firing it announces that something happened. Screen files bind
/// commands to its "OnTrigger" event, code listens on its own list or on the UI manager's two
/// global lists, and derived triggers react in `OnTriggered`. It keeps itself disabled, invisible
/// and input-disabled whatever its data says, and never draws or updates.
class ComponentTrigger : public Component
{
public:
    /// The type record "ComponentTrigger" (neither updates nor draws; parent Component).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "Component" and "ComponentTrigger"; requires nothing of children.
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;
    /// Listeners take the trigger and the component that fired it (null when none did).
    typedef EventListenerList<ComponentTrigger*, Component*> Listeners;
    /// The UI manager's global lists: every trigger of the system fires them.
    typedef EventListenerList<ComponentTrigger*> GlobalListeners;
    typedef EventListenerList<ComponentTrigger*, Component*> GlobalInstigatorListeners;

    /// The UI manager lends its two global lists (null when it goes); it lives above the triggers.
    static void SetGlobalListeners(GlobalListeners* listeners, GlobalInstigatorListeners* instigatorListeners);

    ComponentTrigger();
    ~ComponentTrigger() override;

    /// Then inert: disabled, invisible, input-disabled.
    void OnFinishedLoading() override;
    /// Answers "enabled", "visible" and "inputEnabled" by setting them back to false; once
    /// loaded, "trigger" set to true fires once and goes back to false.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// A pending "trigger" is never saved.
    void PrepareToSave() override;
    /// Kind 4 answers "trigger"; no other kind answers anything.
    UIPropertyMapEntryGeneric* GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button) override;
    /// A trigger is never enabled, so it finishes loading here and keeps its bindings current.
    void UpdateDataSourcesWhileDisabled() override;

    /// Fires: "OnTrigger", the own listeners, the global lists, then `OnTriggered`. The
    /// instigator is whoever caused the firing and may be null.
    void Fire(Component* instigator = nullptr);
    Listeners& GetListeners() { return m_listeners; }
    UIEvent<>& GetOnTriggerEvent() { return m_onTriggerEvent; }
    /// The text payload carried for whoever reads it.
    AsciiString const& GetTriggerPacket() const { return m_triggerPacket.first->GetCachedValue(); }

    // What every logic-only component (triggers, trigger groups) shares.

    /// Sets "enabled", "visible" or "inputEnabled" back to false when the entry set it true.
    static void StayInert(Component* component, UIPropertyMapEntryGeneric* entry);
    /// The base's disabled data-source step, the loading the component never gets while
    /// disabled, then the data-source update.
    static void UpdateInertDataSources(Component* component);

protected:
    /// What a derived trigger does itself, last in every firing.
    virtual void OnTriggered() {}

private:
    PropertyMember<AsciiString> m_triggerPacket;
    PropertyMember<bool> m_trigger;
    UIEvent<> m_onTriggerEvent;
    Listeners m_listeners;
};

class ComponentTrigger::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTrigger") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTrigger::GetTypeInfoStatic(); }
};

} // namespace Vantle
