#pragma once

#include "MapDirection.h"

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

class WayPointProperty;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(BuildingGroup, GamePropertyTemplate)
/// One building placed in a section: its template, where it stands relative to the section's
/// centre (the upper-left corner of its first piece), its angle and whether the section may put a
/// powerup or mission building in its place.
class BuildingGroup : public BuildingGroupIntermediate
{
public:
    BuildingGroup();
    void SetupProperty() override;

    Vantle::AsciiString m_type;
    _Vector2<float> m_location;
    /// Degrees.
    float m_angle;
    bool m_canBeReplacedWithPowerup;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(MapSectionProperties, GamePropertyTemplate)
/// One piece of a city map: its background texture, the playable area about its centre, the
/// edges new sections may be laid against, and its buildings and waypoints. A child of its
/// continent's "MapSections".
class MapSectionProperties : public MapSectionPropertiesIntermediate
{
public:
    MapSectionProperties();
    void SetupProperty() override;

    /// Resolves every link of every waypoint of `waypoints` by name, in order.
    static void InitWayPointLinks(GamePropertyContainer* waypoints);

    int GetNumBuildings() const;
    /// Null for an index out of range or a child of another type.
    BuildingGroup* GetBuilding(int index) const;
    int GetNumWaypoints() const;
    WayPointProperty* GetWaypoint(int index) const;
    /// The index of the waypoint among "Waypoints"; -1 when it is not there.
    int FindWaypointIndex(WayPointProperty const* waypoint) const;

    Vantle::AsciiString m_texture;
    _Vector2<float> m_boundsTopLeft;
    _Vector2<float> m_boundsBottomRight;
    MapDirection::MapDirection m_mapOpenEdges;
    bool m_allowInRandomScenarios;
    _GamePropertyPtr<GamePropertyContainer> m_buildings;
    _GamePropertyPtr<GamePropertyContainer> m_waypoints;
};
