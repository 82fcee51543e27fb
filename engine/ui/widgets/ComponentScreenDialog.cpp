/*
 * Registers the dialog kind of screen with the UI type system. The type record names
 * ComponentScreen as parent and carries the Builder through which instances are made, while
 * contracts are passed straight on from the parent. No screen behaviour is overridden here.
 */
#include "ui/widgets/ComponentScreenDialog.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kDialogCategoryBits = 1;

UIComponentTypeInfo& ComponentScreenDialog::GetTypeInfoStatic()
{
    // Built on the first call, so the order in which source files initialise their statics does
    // not matter: evaluating the arguments builds the parent's record first.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentScreenDialog"), QuoinUI::GenerateCustomTypeId(),
                                          kDialogCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &ComponentScreenDialog::GetContracts, &ComponentScreen::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentScreenDialogTypeRegistration = ComponentScreenDialog::GetTypeInfoStatic();

void ComponentScreenDialog::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    ComponentScreen::GetContracts(sets);
}

GameCore::GameCoreEntity* ComponentScreenDialog::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentScreenDialog>(ComponentScreenDialog::GetTypeInfoStatic());
}

ComponentScreenDialog::ComponentScreenDialog()
{
    // Base constructors have already run, so this record is the one a dialog keeps.
    SetTypeInfo(&GetTypeInfoStatic());
}

} // namespace Vantle
