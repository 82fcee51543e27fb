/*
 * Defines the tab panel's type description, its builder and its one property, "CurrentState",
 * which starts as an empty string.
 */
#include "ComponentTabPanel.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kTabPanelCategoryBits = 1;

UIComponentTypeInfo& ComponentTabPanel::GetTypeInfoStatic()
{
    // Built on the first call and then shared by the registration below, the builder and the
    // constructor. The parent type given here is Component, although the class derives from
    // ComponentVisual, so the recorded type chain differs from the C++ one.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTabPanel"), QuoinUI::GenerateCustomTypeId(),
                                          kTabPanelCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, so screen files can name it.
static UIComponentTypeInfo& s_tabPanelTypeRegistration = ComponentTabPanel::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTabPanel::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTabPanel>(ComponentTabPanel::GetTypeInfoStatic());
}

ComponentTabPanel::ComponentTabPanel()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_currentState, "CurrentState", AsciiString());
}

} // namespace Vantle
