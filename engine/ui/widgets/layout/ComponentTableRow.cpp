/*
 * Implements a table row that differs from a plain visual component only in passing each layout
 * invalidation on to its parent. Its type info carries a Builder, and the Builder creates rows
 * with that same type info.
 */
#include "ui/widgets/layout/ComponentTableRow.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kTableRowCategoryBits = 1;

UIComponentTypeInfo& ComponentTableRow::GetTypeInfoStatic()
{
    // Built once, on the first call, so a caller running in another file's static initialisation
    // still gets a finished object.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTableRow"), QuoinUI::GenerateCustomTypeId(),
                                          kTableRowCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_tableRowTypeRegistration = ComponentTableRow::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTableRow::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTableRow>(ComponentTableRow::GetTypeInfoStatic());
}

ComponentTableRow::ComponentTableRow()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

void ComponentTableRow::InvalidateLayout()
{
    // The parent call has to follow as well, or the parent would keep a layout worked out from the
    // row's old state.
    ComponentVisual::InvalidateLayout();
    InvalidateParentLayout();
}

} // namespace Vantle
