/*
 * Ties a city map section and its buildings to named properties and gives index access to the
 * section's children. SetupProperty links the plain members, makes the two containers, fills an
 * empty waypoint container with corner waypoints and then has InitWayPointLinks resolve the links.
 * The getters read those same containers, so they have something to return only after
 * SetupProperty has run.
 */
#include "MapSectionProperties.h"

#include "WayPointProperty.h"
#include "WorldPropertyDeclare.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/TemplateNamePickerDelegate.h"

VANTLE_PROPERTY_CLASS_REGISTER(BuildingGroup, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(MapSectionProperties, GamePropertyTemplate)

namespace
{
namespace MapSectionPropertiesLocal
{
// The default area is 1440 wide and 960 high, centred on the section's origin. The constructor and
// SetupProperty both use this pair.
const _Vector2<float> kDefaultBoundsTopLeft(-720.0f, -480.0f);
const _Vector2<float> kDefaultBoundsBottomRight(720.0f, 480.0f);
/// A section file without waypoints gets one in each corner, this far from the centre before
/// the map's scale.
const float kCornerWaypointDistance = 512.0f;

// A corner is kept as a name and a direction: m_x and m_y are only signs, to be multiplied by the
// distance and the map's scale.
struct CornerWaypoint
{
    char const* m_name;
    float m_x;
    float m_y;
};

const CornerWaypoint kCornerWaypoints[] = {
    {"TopLeft", -1.0f, 1.0f}, {"TopRight", 1.0f, 1.0f}, {"BottomLeft", -1.0f, -1.0f}, {"BottomRight", 1.0f, -1.0f}};
} // namespace MapSectionPropertiesLocal
} // namespace

BuildingGroup::BuildingGroup() : m_angle(0.0f), m_canBeReplacedWithPowerup(false)
{
}

void BuildingGroup::SetupProperty()
{
    // The editor offers the building builder's templates.
    if (GameProperty* type = DeclareLinkedProperty(this, m_type, "type", Vantle::AsciiString()))
    {
        type->StringValues() = MakeTemplateNamePickerDelegate(ENTITY_TYPE_BUILDING, false);
    }
    DeclareLinkedProperty(this, m_location, "location", _Vector2<float>(0.0f, 0.0f));
    // Degrees from 0 to 360 in the editor; a file's value is used as read.
    DeclareLinkedProperty(this, m_angle, "angle", 0.0f);
    DeclareLinkedProperty(this, m_canBeReplacedWithPowerup, "canBeReplacedWithPowerup", false);
}

MapSectionProperties::MapSectionProperties()
    : m_boundsTopLeft(MapSectionPropertiesLocal::kDefaultBoundsTopLeft),
      m_boundsBottomRight(MapSectionPropertiesLocal::kDefaultBoundsBottomRight),
      m_mapOpenEdges(MapDirection::MAP_DIRECTION_ALL),
      m_allowInRandomScenarios(true)
{
}

void MapSectionProperties::SetupProperty()
{
    using namespace MapSectionPropertiesLocal;
    DeclareLinkedProperty(this, m_texture, "texture", Vantle::AsciiString());
    DeclareLinkedProperty(this, m_boundsTopLeft, "boundsTopLeft", kDefaultBoundsTopLeft);
    DeclareLinkedProperty(this, m_boundsBottomRight, "boundsBottomRight", kDefaultBoundsBottomRight);
    DeclareLinkedProperty(this, m_mapOpenEdges, "mapOpenEdges", MapDirection::MAP_DIRECTION_ALL);
    DeclareLinkedProperty(this, m_allowInRandomScenarios, "Allow in random scenarios", true);
    m_buildings = DeclareTypedContainer(this, "Buildings", "BuildingGroup");
    m_waypoints = DeclareTypedContainer(this, "Waypoints", "WayPointProperty");
    // A single waypoint of the section's own is enough to leave all four corners out.
    if (m_waypoints && m_waypoints->GetSize() == 0)
    {
        for (CornerWaypoint const& corner : kCornerWaypoints)
        {
            WayPointProperty* waypoint = new WayPointProperty();
            waypoint->SetID(Vantle::AsciiString(corner.m_name));
            _GamePropertyPtr<GameProperty> added = m_waypoints->AddProperty(_GamePropertyPtr<GameProperty>(waypoint), false, -1);
            // From here on the code works with the handle AddProperty returned. If that is not a
            // WayPointProperty, the corner is left without defaults and position.
            WayPointProperty* placed = static_cast<WayPointProperty*>(GameProperty::TryCastTo(added.Get(), &WayPointProperty::TypeInfo));
            if (placed != nullptr)
            {
                // The position is set after SetupDefaults so that it has the last word. TopLeft,
                // for example, lands at -512 * MAP_SCALE, 512 * MAP_SCALE.
                placed->SetupDefaults();
                placed->SetPosition(_Vector2<float>(corner.m_x * kCornerWaypointDistance * MAP_SCALE,
                                                     corner.m_y * kCornerWaypointDistance * MAP_SCALE));
            }
        }
    }
    // Links are resolved by name, so this waits until every waypoint, corners included, is in the
    // container.
    InitWayPointLinks(m_waypoints.Get());
}

void MapSectionProperties::InitWayPointLinks(GamePropertyContainer* waypoints)
{
    // The method is static, so it reaches the section through the container's parent. A parent of
    // another type gives a null section, which LoadLink is then handed as it is.
    MapSectionProperties* section =
        waypoints != nullptr
            ? static_cast<MapSectionProperties*>(GameProperty::TryCastTo(waypoints->GetParent(), &MapSectionProperties::TypeInfo))
            : nullptr;
    for (int index = 0; waypoints != nullptr && index < waypoints->GetSize(); ++index)
    {
        WayPointProperty* waypoint = ChildAtOfClass<WayPointProperty>(waypoints, index);
        GamePropertyContainer* links = waypoint != nullptr ? waypoint->GetLinks() : nullptr;
        for (int link = 0; links != nullptr && link < links->GetSize(); ++link)
        {
            WayPointProperty::LoadLink(section, waypoint, links->GetChild(link).Get(), false);
        }
    }
}

int MapSectionProperties::GetNumBuildings() const
{
    // Counts every child, even one for which GetBuilding returns null, so a loop up to this count
    // must check each result.
    return m_buildings ? m_buildings->GetSize() : 0;
}

BuildingGroup* MapSectionProperties::GetBuilding(int index) const
{
    return ChildAtOfClass<BuildingGroup>(m_buildings.Get(), index);
}

int MapSectionProperties::GetNumWaypoints() const
{
    return m_waypoints ? m_waypoints->GetSize() : 0;
}

WayPointProperty* MapSectionProperties::GetWaypoint(int index) const
{
    return ChildAtOfClass<WayPointProperty>(m_waypoints.Get(), index);
}

int MapSectionProperties::FindWaypointIndex(WayPointProperty const* waypoint) const
{
    // The null test matters: GetWaypoint returns null for a child of another type, and a null
    // argument would match it.
    for (int index = 0; waypoint != nullptr && index < GetNumWaypoints(); ++index)
    {
        // Compares the objects themselves, not their IDs, so another waypoint of the same name is
        // not taken for this one.
        if (GetWaypoint(index) == waypoint)
        {
            return index;
        }
    }
    return -1;
}
