/*
 * Sets up waypoints as a component type: one shared record describes the type and carries the
 * builder that creates waypoints, and the constructor attaches that record to the new waypoint.
 */
#include "ui/widgets/path/ComponentPathWaypoint.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kPathWaypointCategoryBits = 1;

// The function-local static is built once, on the first call, so a caller running in another
// file's static initialiser still gets a complete record.
UIComponentTypeInfo& ComponentPathWaypoint::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentPathWaypoint"), QuoinUI::GenerateCustomTypeId(),
                                          kPathWaypointCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentPathWaypointTypeRegistration = ComponentPathWaypoint::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentPathWaypoint::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentPathWaypoint>(ComponentPathWaypoint::GetTypeInfoStatic());
}

ComponentPathWaypoint::ComponentPathWaypoint()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentPathWaypoint::~ComponentPathWaypoint() = default;

} // namespace Vantle
