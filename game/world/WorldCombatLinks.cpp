// The map's side of the enemies' links: the waypoints ground troops walk and queue along, and
// how crowded a dropship's ground is. Where a dropship lands is the fight's map section: the play
// session lends that link while it runs.
#include "game/entities/CombatLinks.h"

#include "game/world/WayPointInstance.h"

#include <iterator>

namespace
{
namespace WorldCombatLinksLocal
{
int NeighbourCount(WayPointInstance const* waypoint)
{
    return static_cast<int>(waypoint->GetNeighbours().size());
}

WayPointInstance* Neighbour(WayPointInstance const* waypoint, int index)
{
    std::vector<WayPointInstance*> const& neighbours = waypoint->GetNeighbours();
    return index >= 0 && static_cast<size_t>(index) < neighbours.size() ? neighbours[static_cast<size_t>(index)] : nullptr;
}

int LinkedGroupCount(WayPointInstance const* waypoint)
{
    return static_cast<int>(waypoint->GetLinkedGroups().size());
}

EnemyGroup* LinkedGroup(WayPointInstance const* waypoint, int index)
{
    std::list<EnemyGroup*> const& groups = waypoint->GetLinkedGroups();
    if (index < 0 || static_cast<size_t>(index) >= groups.size())
    {
        return nullptr;
    }
    return *std::next(groups.begin(), index);
}

int LinkedGroupsNeighbouring(WayPointInstance const* waypoint)
{
    return static_cast<int>(waypoint->GetNumLinkedGroupsNeighbouring());
}

/// Lends the map's part of the links when the program starts. Without the waypoint queries a
/// ground leader that has reached its waypoint could never choose the next one, and troops placed
/// beyond the view would wait there for ever; without the crowding query a dropship would never
/// leave a crowded or threatened spot.
struct Lender
{
    Lender()
    {
        CombatLinks& links = CombatLinks::Get();
        links.m_waypointNeighbourCount = &NeighbourCount;
        links.m_waypointNeighbour = &Neighbour;
        links.m_linkedGroupCount = &LinkedGroupCount;
        links.m_linkedGroup = &LinkedGroup;
        links.m_linkedGroupsNeighbouring = &LinkedGroupsNeighbouring;
    }
};

Lender s_lender;
} // namespace WorldCombatLinksLocal
} // namespace
