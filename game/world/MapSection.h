#pragma once

#include "MemoryPool.h"
#include "WayPointInstance.h"

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/math/VantleRectangleT.h"
#include "properties/GamePropertyTemplate.h"

#include <memory>
#include <vector>

class Building;
class BuildingGroup;
class CityLinks;
class MapSectionProperties;

class GameTextureReference;

/// One loaded piece of the city: its background and linking-piece textures, playable and drawn
/// bounds, buildings and live waypoints. Pooled by the map; main thread only.
class MapSection
{
public:
    /// What a building stands in for (see `CreateBuilding`).
    enum BuildingReplacement : int
    {
        BUILDINGREPLACEMENT_NONE = 0,
        BUILDINGREPLACEMENT_POWERUP = 1,
        BUILDINGREPLACEMENT_MISSION = 2,
    };

    /// The index a section holds while its entry edge is unset.
    static constexpr int kNoEntryEdge = 4;
    /// The id the next section taken from the pool gets; never reset.
    static u32 s_sectionId;

    MapSection();
    ~MapSection();
    MapSection(MapSection const&) = delete;
    MapSection& operator=(MapSection const&) = delete;

    /// Made ready for loading when taken from the pool: no waypoints, no schema, not loaded, the
    /// next section id, no entry edge and the waypoint cursor at 0.
    void Reset();
    /// The background and linking-piece textures of the schema; a failed load leaves one empty.
    void LoadTexture(MapSectionProperties* properties);
    /// Places the section at `position`: bounds, special slots (dealt from the scenario of `links`;
    /// none without one), buildings and waypoints.
    void Load(MapSectionProperties* properties, _Vector2<float> const& position, MemoryPool<WayPointInstance>& waypointPool,
              CityLinks const* links);
    /// Destroys its buildings, re-attaches its ground enemies to `keep`'s waypoints (or destroys
    /// them without one) and gives its waypoints back to the pool.
    void Unload(MemoryPool<WayPointInstance>& waypointPool, MapSection* keep);
    /// A building of the group at the group's location plus `offset`; null when the pool has none.
    Building* CreateBuilding(BuildingGroup* group, _Vector2<float> const& offset, BuildingReplacement replacement);
    /// The size in world units from the background texture; (0, 0) without one.
    void GetMapSize(_Vector2<float>& size) const;
    /// Marks the waypoints in the camera's slightly enlarged view as on screen.
    void Update();
    /// A quad of the ground: a texture stretched over a rectangle of the world.
    struct GroundQuad
    {
        /// Not owned: the section's container, which lives as long as the section.
        GameTextureReference const* m_texture = nullptr;
        /// left and right the smallest and largest x, top and bottom the smallest and largest y.
        Vantle::VantleRectangleT<float> m_area;
    };
    /// The background's quad into `backgrounds` and its ring of linking pieces into `pieces`;
    /// nothing without a background texture.
    void GetGroundQuads(std::vector<GroundQuad>& backgrounds, std::vector<GroundQuad>& pieces) const;

    /// Live-edit listeners of the schema's "Buildings" and of the properties under each group.
    void BuildingAdded(GameProperty* property);
    void BuildingChanged(GameProperty* property);
    void BuildingRemoved(GameProperty* property);

    /// Waypoint queries: each walks the waypoints circularly from the section's cursor and
    /// leaves the cursor just past the one returned; null when none passes.
    WayPointInstance* GetOnScreenWaypoint();
    WayPointInstance* GetWaypointClosestToPos(_Vector2<float> const& position);
    WayPointInstance* GetDropshipWaypoint();
    WayPointInstance* GetOffScreenWaypoint();
    WayPointInstance* GetOffScreenTurretPoint();

    Vantle::VantleRectangleT<float> const& GetBounds() const { return m_bounds; }
    Vantle::VantleRectangleT<float> const& GetVisualBounds() const { return m_visualBounds; }
    std::vector<WayPointInstance*> const& GetWaypoints() const { return m_waypoints; }
    MapSectionProperties* GetProperties() const { return m_properties.Get(); }
    /// The texture containers; each holds no texture while its load failed.
    GameTextureReference* GetTexture() const { return m_texture.get(); }
    GameTextureReference* GetLinkingPieceTexture() const { return m_linkingPieceTexture.get(); }
    bool IsLoaded() const { return m_loaded; }
    int GetObjectiveBuildingCount() const { return m_objectiveBuildingCount; }
    u32 GetSectionId() const { return m_sectionId; }
    _Vector2<float> const& GetPosition() const { return m_position; }
    int GetEntryEdge() const { return m_entryEdge; }
    void SetEntryEdge(int edge) { m_entryEdge = edge; }
    u32 GetWaypointIndex() const { return m_waypointIndex; }

private:
    /// The first waypoint from the cursor that passes `test`, as the queries describe.
    template <typename TTest>
    WayPointInstance* FindWaypoint(TTest const& test);
    /// Whether the group stands where the robot walks to its targets.
    bool InRobotReach(BuildingGroup const* group) const;
    /// Swaps each slot of `kind` on a house out of reach with the lowest slot in reach (a mission
    /// may displace a powerup); with none left, the house stays a plain one.
    static void MoveIntoReach(std::vector<u32>& slots, std::vector<bool> const& reachable, u32 kind);
    /// The special slots of the replaceable groups, dealt from the current scenario and shuffled.
    std::vector<BuildingReplacement> DealSpecialSlots(MapSectionProperties* properties, CityLinks const* links) const;
    void CreateWaypoints(MapSectionProperties* properties, MemoryPool<WayPointInstance>& waypointPool);
    void LinkWaypoints(MapSectionProperties* properties);
    void ListenToGroup(GameProperty* group, bool listen);
    void ListenToSchema(bool listen);

    Vantle::VantleRectangleT<float> m_bounds;
    Vantle::VantleRectangleT<float> m_visualBounds;
    std::unique_ptr<GameTextureReference> m_texture;
    std::unique_ptr<GameTextureReference> m_linkingPieceTexture;
    /// Not owned: taken from and given back to the map's waypoint pool.
    std::vector<WayPointInstance*> m_waypoints;
    _GamePropertyPtr<MapSectionProperties> m_properties;
    bool m_loaded;
    int m_objectiveBuildingCount;
    u32 m_sectionId;
    _Vector2<float> m_position;
    int m_entryEdge;
    u32 m_waypointIndex;
};
