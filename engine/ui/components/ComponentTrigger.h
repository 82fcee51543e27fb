#pragma once

#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "ui/components/Component.h"

namespace Vantle
{

/// A component that neither draws nor updates and stands for an action: firing it runs its
/// "OnTrigger" event and then its listeners. Screens keep them so that scripts, callbacks and game
/// code can start the same actions by path.
class ComponentTrigger : public Component
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;
    /// Listeners take the trigger and the component that fired it (null when none did).
    typedef EventListenerList<ComponentTrigger*, Component*> Listeners;

    ComponentTrigger();

    /// Fires the trigger: the "OnTrigger" event, the listeners, then `OnTriggered`.
    void Fire(Component* instigator = nullptr);
    Listeners& GetListeners() { return m_listeners; }
    UIEvent<Component*>& GetOnTriggerEvent() { return m_onTriggerEvent; }

protected:
    /// What a derived trigger does itself, after the event and the listeners.
    virtual void OnTriggered(Component*) {}

private:
    UIEvent<Component*> m_onTriggerEvent;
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
