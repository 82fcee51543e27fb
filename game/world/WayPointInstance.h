#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"

#include <list>
#include <vector>

class EnemyGroup;
class MapSection;
class WayPointProperty;

/// A live waypoint of a loaded section: its world position, its neighbours in the section's
/// graph, the enemy groups heading for it and whether it was on screen at the last update.
/// Pooled by the map; main thread only.
class WayPointInstance
{
public:
    WayPointInstance();

    /// Takes its position from the schema, offset by the section's position, and the section's id.
    void Init(WayPointProperty const* schema, MapSection const* section);
    /// Forgets the linked groups and neighbours; done when it goes back to the pool.
    void Reset();

    /// Appends the group (it may appear more than once).
    void LinkGroup(EnemyGroup* group);
    /// Removes every entry of the group.
    void UnLinkGroup(EnemyGroup* group);
    /// The linked groups of the neighbours together, not counting this waypoint's own.
    u32 GetNumLinkedGroupsNeighbouring() const;
    /// A point `distance` beyond this waypoint towards a neighbour further from the camera that is
    /// not in view; this waypoint's position when no neighbour gives one.
    void GetSpawnPos(_Vector2<float>& position, float distance) const;

    void AddNeighbour(WayPointInstance* neighbour) { m_neighbours.push_back(neighbour); }
    bool HasNeighbour(WayPointInstance const* neighbour) const;
    std::vector<WayPointInstance*> const& GetNeighbours() const { return m_neighbours; }
    std::list<EnemyGroup*> const& GetLinkedGroups() const { return m_linkedGroups; }
    u32 GetNumLinkedGroups() const { return m_numLinkedGroups; }
    _Vector2<float> const& GetPosition() const { return m_position; }
    void SetPosition(_Vector2<float> const& position) { m_position = position; }
    bool IsOnScreen() const { return m_onScreen; }
    void SetOnScreen(bool onScreen) { m_onScreen = onScreen; }
    u32 GetSectionId() const { return m_sectionId; }

private:
    /// Not owned: the groups delete themselves and unlink first.
    std::list<EnemyGroup*> m_linkedGroups;
    u32 m_numLinkedGroups;
    _Vector2<float> m_position;
    bool m_onScreen;
    u32 m_sectionId;
    /// Not owned: waypoints of the same section, from the same pool.
    std::vector<WayPointInstance*> m_neighbours;
};
