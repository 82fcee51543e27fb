/*
 * Places a waypoint in the world and works out where a new enemy group may appear near it without
 * being seen. The position is the property's local position plus the section's origin, fixed in
 * Init. Groups link and unlink themselves here, and their order matters: GetSpawnPos reads the
 * newest link to queue the next group behind it. Neighbours serve both as spawn directions and as
 * the source of the nearby group count.
 */
#include "WayPointInstance.h"

#include "MapSection.h"
#include "MapSectionProperties.h"
#include "WayPointProperty.h"

#include "game/base/GameCamera.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EntityGameLinks.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace WayPointInstanceLocal
{
/// The view itself, not enlarged: a spawn point must lie outside what the player sees.
const float kViewMargin = 1.0f;

// Left squared because callers only compare distances, which spares a square root.
float DistanceSquared(_Vector2<float> const& a, _Vector2<float> const& b)
{
    float const dx = a.x - b.x;
    float const dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace WayPointInstanceLocal
} // namespace

WayPointInstance::WayPointInstance() : m_numLinkedGroups(0), m_onScreen(false), m_sectionId(0)
{
}

// A null schema or section contributes a zero offset, and a null section also gives id 0. Linked
// groups are left alone here; Reset drops them.
void WayPointInstance::Init(WayPointProperty const* schema, MapSection const* section)
{
    m_onScreen = false;
    m_neighbours.clear();
    _Vector2<float> const local = schema != nullptr ? schema->GetPosition() : _Vector2<float>();
    _Vector2<float> const origin = section != nullptr ? section->GetPosition() : _Vector2<float>();
    m_position = _Vector2<float>(local.x + origin.x, local.y + origin.y);
    m_sectionId = section != nullptr ? section->GetSectionId() : 0;
}

void WayPointInstance::Reset()
{
    m_linkedGroups.clear();
    m_numLinkedGroups = 0;
    m_neighbours.clear();
    m_onScreen = false;
}

void WayPointInstance::LinkGroup(EnemyGroup* group)
{
    m_linkedGroups.push_back(group);
    ++m_numLinkedGroups;
}

// LinkGroup accepts duplicates, so this removes every occurrence and lowers the count once per
// removal, keeping it equal to the list size.
void WayPointInstance::UnLinkGroup(EnemyGroup* group)
{
    for (auto entry = m_linkedGroups.begin(); entry != m_linkedGroups.end();)
    {
        if (*entry == group)
        {
            entry = m_linkedGroups.erase(entry);
            --m_numLinkedGroups;
            continue;
        }
        ++entry;
    }
}

// The waypoint's own groups are not counted, and a group linked to two neighbours counts twice.
u32 WayPointInstance::GetNumLinkedGroupsNeighbouring() const
{
    u32 total = 0;
    for (WayPointInstance const* neighbour : m_neighbours)
    {
        total += neighbour->m_numLinkedGroups;
    }
    return total;
}

bool WayPointInstance::HasNeighbour(WayPointInstance const* neighbour) const
{
    return std::find(m_neighbours.begin(), m_neighbours.end(), neighbour) != m_neighbours.end();
}

void WayPointInstance::GetSpawnPos(_Vector2<float>& position, float distance) const
{
    using namespace WayPointInstanceLocal;
    // Fallback result when there is no camera or no neighbour yields an unseen point.
    position = m_position;
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    if (camera == nullptr)
    {
        return;
    }
    _Vector2<float> const lookAt(camera->GetTarget().x, camera->GetTarget().y);
    float const ownDistance = DistanceSquared(lookAt, m_position);
    for (WayPointInstance const* neighbour : m_neighbours)
    {
        // Only off-screen neighbours farther from the camera target than this waypoint qualify, so
        // the spawn shifts away from the view.
        if (neighbour->m_onScreen || DistanceSquared(lookAt, neighbour->m_position) <= ownDistance)
        {
            continue;
        }
        float const dx = neighbour->m_position.x - m_position.x;
        float const dy = neighbour->m_position.y - m_position.y;
        float const length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0.0f)
        {
            continue;
        }
        _Vector2<float> base = m_position;
        EnemyGroup* last = m_linkedGroups.empty() ? nullptr : m_linkedGroups.back();
        if (last != nullptr && last->GetLeader() != nullptr)
        {
            // The group that linked last is the one nearest to arriving: spawn behind it.
            base = last->GetLeader()->GetPos();
        }
        // From base (10, 0) towards a neighbour 20 units up in y, a distance of 5 gives (10, 5).
        // The first candidate outside the view wins, so neighbour order matters.
        _Vector2<float> const candidate(base.x + dx / length * distance, base.y + dy / length * distance);
        if (!camera->InBoundsRotatedOrtho(candidate, kViewMargin))
        {
            position = candidate;
            return;
        }
    }
}
