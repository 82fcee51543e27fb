#pragma once

#include "MapSection.h"
#include "MemoryPool.h"
#include "WayPointInstance.h"

#include "core/math/RectangleOcclusion.h"
#include "core/math/VantleRectangleT.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

#include <list>
#include <vector>

class ContinentProperties;
class CityLinks;
class MapSectionProperties;

/// The play area of one session: a few sections of the continent's city map, laid one beside
/// the other as the scenarios move on and unloaded behind the robot. Sections and waypoints come
/// from fixed pools made with the map. Main thread only.
class Map
{
public:
    static constexpr int kSectionPoolSize = 3;
    static constexpr int kWaypointPoolSize = 128;

    /// `links` are those of the fight the map is laid for, whose scenario deals its sections'
    /// special buildings; null deals none.
    explicit Map(CityLinks* links);
    /// Unloads every section.
    ~Map();
    Map(Map const&) = delete;
    Map& operator=(Map const&) = delete;

    /// Prepares for a session on the continent's sections (null: a continent without sections).
    void Init(ContinentProperties* continent);
    /// Lays the named section of the continent (empty: one at random) beside the current one and
    /// makes it current.
    void SetNextMapSection(Vantle::AsciiString const& name);
    void GetSectionStartPos(_Vector2<float>& position) const;
    /// Unloads every active section but the current one.
    void ClearPreviousSection();
    void Destroy() { UnloadAllMapSections(); }
    void UnloadAllMapSections();
    /// `dt` is not used: the sections follow the camera.
    void Update(float dt);
    /// The ground of the active sections into batch layer 0: every section's background, then
    /// every ring of linking pieces over them, each quad cut to the part that nothing laid after
    /// it covers, so every point of the ground is shaded once; the ground is whole colour and
    /// drawn without blending.
    void Draw();

    MapSection* GetCurrentSection() const { return m_currentSection; }
    /// How the robot reaches the current section's start: 0 by decreasing y, 1 by decreasing x,
    /// 2 by increasing y, 3 by increasing x.
    int GetTravelDirection() const { return m_travelDirection; }
    std::list<MapSection*> const& GetActiveSections() const { return m_activeSections; }
    /// The current section's playable area; empty without one.
    Vantle::VantleRectangleT<float> GetSectionBounds() const;
    Vantle::VantleRectangleT<float> const& GetSectionVisualBounds() const { return m_visualBounds; }
    /// The visual bounds widened by half the current section's size on every side.
    void GetSectionVisualBoundsWithEdges(Vantle::VantleRectangleT<float>& bounds) const;
    /// The waypoints are not drawn: nothing to switch.
    void SetWaypointSpritesEnabled(bool enabled);

    GamePropertyContainer* GetMapSections() const { return m_mapSections.Get(); }
    std::vector<MapSectionProperties*> const& GetRandomSections() const { return m_randomSections; }
    MemoryPool<WayPointInstance>& GetWaypointPool() { return m_waypointPool; }
    MemoryPool<MapSection>& GetSectionPool() { return m_sectionPool; }

    /// Loads the named section (empty: one at random) into `section` beside the current one; an
    /// unknown name leaves it unloaded.
    void LoadMapSection(Vantle::AsciiString const& name, MapSection* section);

private:
    MapSectionProperties* ChooseSection(Vantle::AsciiString const& name) const;
    /// The direction index the map grows in from the current section.
    int ChooseGrowthDirection() const;
    void UpdateVisualBounds();

    /// Not owned: the links of the session that owns the map, or null.
    CityLinks* m_cityLinks;
    MemoryPool<MapSection> m_sectionPool;
    MemoryPool<WayPointInstance> m_waypointPool;
    /// Not owned: sections of `m_sectionPool`, in loading order.
    std::list<MapSection*> m_activeSections;
    /// Not owned: one of `m_activeSections`, or null.
    MapSection* m_currentSection;
    _GamePropertyPtr<GamePropertyContainer> m_mapSections;
    /// Not owned: children of `m_mapSections`.
    std::vector<MapSectionProperties*> m_randomSections;
    Vantle::VantleRectangleT<float> m_visualBounds;
    int m_travelDirection;
    /// The ground quads of a frame and their visible pieces, kept for their room.
    std::vector<MapSection::GroundQuad> m_groundQuads;
    std::vector<MapSection::GroundQuad> m_linkingPieces;
    std::vector<Vantle::VantleRectangleT<float> > m_groundAreas;
    std::vector<Vantle::RectangleOcclusion::Piece> m_visibleGround;
};
