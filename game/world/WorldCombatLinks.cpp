// The play session's side of the enemies' links: what a kill is worth goes to the game's score,
// and the waypoints ground troops walk and queue along.
#include "game/entities/CombatLinks.h"

#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"
#include "game/world/WayPointInstance.h"

#include <iterator>

namespace
{
namespace WorldCombatLinksLocal
{
void AddScore(int points)
{
    if (IGameHost* host = IGameHost::Get())
    {
        host->GetScoring().AddToScore(points);
    }
}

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

/// Lends the session's part of the links when the program starts. Without the waypoint queries a
/// ground leader that has reached its waypoint could never choose the next one, and troops placed
/// beyond the view would wait there for ever.
struct Lender
{
    Lender()
    {
        CombatLinks& links = CombatLinks::Get();
        links.m_addScore = &AddScore;
        links.m_waypointNeighbourCount = &NeighbourCount;
        links.m_waypointNeighbour = &Neighbour;
        links.m_linkedGroupCount = &LinkedGroupCount;
        links.m_linkedGroup = &LinkedGroup;
    }
};

Lender s_lender;
} // namespace WorldCombatLinksLocal
} // namespace
