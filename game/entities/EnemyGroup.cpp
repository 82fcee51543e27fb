/*
 * Keeps a formation's members, leader, targets and current waypoint, and reaches the map and the
 * wave logic through one table of function pointers shared by all groups. Calls through the table
 * are guarded, so an operation that is not lent falls back to the origin, -1 or no action.
 * SetNextWaypoint and the destructor release the old waypoint before the group lets go of it.
 * UnlinkEnemy hands leadership on and tells its caller when no leader remains.
 */
#include "EnemyGroup.h"

#include "game/base/LinkCheck.h"

#include "Enemy.h"
#include "EnemyProperties.h"

int EnemyGroup::s_debugGroupCount = 0;
EnemyGroupWorldLink EnemyGroup::s_worldLink = {nullptr, nullptr, nullptr, nullptr, nullptr};

EnemyGroup::EnemyGroup(WaveManager* waveManager)
    : m_approachTarget(nullptr), m_attackTarget(nullptr), m_lastTargetSearch(0.0f), m_leader(nullptr),
      m_reachedWaypoint(nullptr), m_currentWaypoint(nullptr), m_waveManager(waveManager)
{
    ++s_debugGroupCount;
}

EnemyGroup::~EnemyGroup()
{
    // Without this the waypoint's list could keep a pointer to a deleted group. The request goes
    // out for every behaviour, although only ground and turret groups are linked, so the lent
    // function must accept a group it does not hold.
    if (m_currentWaypoint != nullptr &&
        LinkCheck::IsSet(s_worldLink.m_unlinkGroup, "EnemyGroupWorldLink.m_unlinkGroup"))
    {
        s_worldLink.m_unlinkGroup(m_currentWaypoint, this);
    }
    m_currentWaypoint = nullptr;
    --s_debugGroupCount;
}

void EnemyGroup::SetWorldLink(EnemyGroupWorldLink const& link)
{
    s_worldLink = link;
}

_Vector2<float> EnemyGroup::WaypointPosition(WayPointInstance const* waypoint)
{
    return waypoint != nullptr &&
                   LinkCheck::IsSet(s_worldLink.m_waypointPosition, "EnemyGroupWorldLink.m_waypointPosition")
               ? s_worldLink.m_waypointPosition(waypoint)
               : _Vector2<float>();
}

void EnemyGroup::AddEnemyPoints(int points)
{
    if (m_waveManager != nullptr &&
        LinkCheck::IsSet(s_worldLink.m_addEnemyPoints, "EnemyGroupWorldLink.m_addEnemyPoints"))
    {
        s_worldLink.m_addEnemyPoints(m_waveManager, points);
    }
}

void EnemyGroup::AddMember(Enemy* enemy)
{
    m_members.push_back(enemy);
}

bool EnemyGroup::GetAttackPosition(_Vector2<float>& position) const
{
    if (m_attackTarget == nullptr)
    {
        return false;
    }
    position = m_attackTarget->GetPos();
    return true;
}

bool EnemyGroup::GetMoveTarget(_Vector2<float>& position) const
{
    if (m_leader == nullptr)
    {
        return false;
    }
    int const state = m_leader->GetState();
    // A dying or dead leader still yields a target, so its followers drive on. In other states,
    // such as idle, ground followers get false and go idle too.
    if (state != Enemy::STATE_MOVING && state != Enemy::STATE_DYING && state != Enemy::STATE_DEAD)
    {
        return false;
    }
    if (m_currentWaypoint != nullptr &&
        LinkCheck::IsSet(s_worldLink.m_waypointPosition, "EnemyGroupWorldLink.m_waypointPosition"))
    {
        position = s_worldLink.m_waypointPosition(m_currentWaypoint);
    }
    else
    {
        position = m_moveTarget;
    }
    return true;
}

bool EnemyGroup::UnlinkEnemy(Enemy* enemy)
{
    Enemy* successor = nullptr;
    bool found = false;
    for (Enemy*& member : m_members)
    {
        if (!found && member == enemy && enemy != nullptr)
        {
            // The entry is nulled and not erased, so whoever walks GetMembers has to skip nulls.
            member = nullptr;
            found = true;
        }
    }
    if (found)
    {
        // Searches from the back: if leader A leaves A, B, C, the list becomes null, B, C and C
        // takes over.
        for (auto member = m_members.rbegin(); member != m_members.rend(); ++member)
        {
            if (*member != nullptr)
            {
                successor = *member;
                break;
            }
        }
    }
    if (found && enemy == m_leader)
    {
        m_leader = successor;
        return successor == nullptr;
    }
    return m_leader == nullptr;
}

void EnemyGroup::SetNextWaypoint(WayPointInstance* waypoint)
{
    if (m_currentWaypoint != nullptr &&
        LinkCheck::IsSet(s_worldLink.m_unlinkGroup, "EnemyGroupWorldLink.m_unlinkGroup"))
    {
        s_worldLink.m_unlinkGroup(m_currentWaypoint, this);
    }
    m_currentWaypoint = waypoint;
    // The behaviour is read from the leader, so SetLeader has to come first; otherwise the
    // waypoint becomes current without being linked.
    if (waypoint == nullptr || m_leader == nullptr || m_leader->GetEnemyProperties() == nullptr)
    {
        return;
    }
    EnemyBehaviour::EnemyBehaviour const behaviour = m_leader->GetEnemyProperties()->m_behaviour;
    bool const linked =
        behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_GROUND || behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_TURRET;
    if (linked && LinkCheck::IsSet(s_worldLink.m_linkGroup, "EnemyGroupWorldLink.m_linkGroup"))
    {
        s_worldLink.m_linkGroup(waypoint, this);
    }
}

int EnemyGroup::GetSectionId() const
{
    if (m_currentWaypoint == nullptr ||
        !LinkCheck::IsSet(s_worldLink.m_waypointSectionId, "EnemyGroupWorldLink.m_waypointSectionId"))
    {
        return -1;
    }
    return s_worldLink.m_waypointSectionId(m_currentWaypoint);
}

void EnemyGroup::PostUpdate()
{
    // The flag is read from the target itself, so this must run while a target set to destroy
    // still exists.
    if (m_attackTarget != nullptr && m_attackTarget->IsSetToDestroy())
    {
        m_attackTarget = nullptr;
    }
    if (m_approachTarget != nullptr && m_approachTarget->IsSetToDestroy())
    {
        m_approachTarget = nullptr;
    }
}
