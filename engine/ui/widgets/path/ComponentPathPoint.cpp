/*
 * Gives path points their type record and their way of being created: the record is built on first
 * use, its builder creates the entity, and the constructor ties the new point to that record.
 */
#include "ui/widgets/path/ComponentPathPoint.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kPathPointCategoryBits = 1;

// The parent's record is fetched as an argument of this one's constructor, so it exists first
// whichever file happens to initialise earlier.
UIComponentTypeInfo& ComponentPathPoint::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentPathPoint"), QuoinUI::GenerateCustomTypeId(),
                                          kPathPointCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentPathPointTypeRegistration = ComponentPathPoint::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentPathPoint::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentPathPoint>(ComponentPathPoint::GetTypeInfoStatic());
}

ComponentPathPoint::ComponentPathPoint()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentPathPoint::~ComponentPathPoint() = default;

} // namespace Vantle
