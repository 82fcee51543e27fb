#include "ui/widgets/ComponentScreen.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kVisualCategoryBits = 2;

UIComponentTypeInfo& ComponentScreen::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentScreen"), QuoinUI::GenerateCustomTypeId(),
                                          kVisualCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityFromParent,
                                                                                UIComponentTypeInfo::kCapabilityFromParent},
                                          &ComponentScreen::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentScreenTypeRegistration = ComponentScreen::GetTypeInfoStatic();

void ComponentScreen::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("ComponentScreen"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("ComponentScreen"));
}

GameCore::GameCoreEntity* ComponentScreen::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentScreen>(ComponentScreen::GetTypeInfoStatic());
}

ComponentScreen::ComponentScreen()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

} // namespace Vantle
