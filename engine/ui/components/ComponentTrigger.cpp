#include "ui/components/ComponentTrigger.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kTriggerCategoryBits = 1;

UIComponentTypeInfo& ComponentTrigger::GetTypeInfoStatic()
{
    // Neither drawn nor updated.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTrigger"), QuoinUI::GenerateCustomTypeId(),
                                          kTriggerCategoryBits, UIComponentTypeInfo::TypeCapabilities{0, 0},
                                          &ComponentTrigger::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTriggerTypeRegistration = ComponentTrigger::GetTypeInfoStatic();

void ComponentTrigger::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_second.clear();
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Component"));
    sets.m_first.insert(UIComponentTypeInfo::ContractName("ComponentTrigger"));
}

GameCore::GameCoreEntity* ComponentTrigger::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTrigger>(ComponentTrigger::GetTypeInfoStatic());
}

ComponentTrigger::ComponentTrigger() : m_onTriggerEvent(this, AsciiString("OnTrigger"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterDerivedEvent(m_onTriggerEvent);
}

void ComponentTrigger::Fire(Component* instigator)
{
    m_onTriggerEvent.Invoke(instigator);
    m_listeners.Dispatch(this, instigator);
    OnTriggered(instigator);
}

} // namespace Vantle
