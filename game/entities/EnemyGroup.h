#pragma once

#include "core/math/Vector2.h"

#include <vector>

class Enemy;
class Entity;
class EnemyGroup;
class WaveManager;
class WayPointInstance;

/// What a group needs of the map's waypoints and of the wave logic. Both live in the world,
/// above the entities, so the world lends these operations when it starts; until then a group
/// holds its waypoint without linking to it and its points go nowhere.
struct EnemyGroupWorldLink
{
    void (*m_linkGroup)(WayPointInstance* waypoint, EnemyGroup* group);
    void (*m_unlinkGroup)(WayPointInstance* waypoint, EnemyGroup* group);
    _Vector2<float> (*m_waypointPosition)(WayPointInstance const* waypoint);
    int (*m_waypointSectionId)(WayPointInstance const* waypoint);
    void (*m_addEnemyPoints)(WaveManager* waveManager, int points);
};

/// A formation of enemies that move and attack together. The leader chooses where the group goes
/// and what it attacks; the others follow and read the group's targets. Not an entity: the member
/// that leaves last deletes it. Main thread only.
class EnemyGroup
{
public:
    /// The number of groups in existence.
    static int s_debugGroupCount;

    /// A group whose enemies' points go to `waveManager` (null for none).
    explicit EnemyGroup(WaveManager* waveManager = nullptr);
    virtual ~EnemyGroup();
    EnemyGroup(EnemyGroup const&) = delete;
    EnemyGroup& operator=(EnemyGroup const&) = delete;

    /// Credits an enemy's points to the wave that spawned the group.
    virtual void AddEnemyPoints(int points);

    void AddMember(Enemy* enemy);
    void SetLeader(Enemy* enemy) { m_leader = enemy; }
    bool IsLeader(Enemy const* enemy) const { return enemy == m_leader; }
    Enemy* GetLeader() const { return m_leader; }
    /// The attack target's position; false without an attack target.
    bool GetAttackPosition(_Vector2<float>& position) const;
    /// Where the followers go: the current waypoint's position, else the move target; false
    /// (and `position` untouched) without a leader or while the leader is not moving or dying.
    bool GetMoveTarget(_Vector2<float>& position) const;
    /// Removes a member (its entry becomes null). Leadership passes to the last remaining
    /// member; true when the group is left without a leader.
    bool UnlinkEnemy(Enemy* enemy);
    /// Drops the group's waypoint without telling it: for the end of the game, when the waypoints
    /// may have gone first.
    void ForgetWaypoint() { m_currentWaypoint = nullptr; }
    /// Unlinks the group from its current waypoint and makes `waypoint` current; ground and
    /// turret groups link to it, so the wave logic counts them there.
    void SetNextWaypoint(WayPointInstance* waypoint);
    void ReachedWaypoint() { m_reachedWaypoint = m_currentWaypoint; }
    /// The map section of the current waypoint; -1 without one.
    int GetSectionId() const;
    /// Forgets targets that are set to destroy; the leader calls it each frame.
    void PostUpdate();

    WayPointInstance* GetCurrentWaypoint() const { return m_currentWaypoint; }
    WayPointInstance* GetReachedWaypoint() const { return m_reachedWaypoint; }
    std::vector<Enemy*> const& GetMembers() const { return m_members; }

    /// The waypoint's position; the origin while the world lends no waypoints.
    static _Vector2<float> WaypointPosition(WayPointInstance const* waypoint);
    /// Lends the world's waypoint and wave operations to every group.
    static void SetWorldLink(EnemyGroupWorldLink const& link);
    static EnemyGroupWorldLink const& GetWorldLink() { return s_worldLink; }

    /// An attackable the group heads for while out of attack range; not owned.
    Entity* m_approachTarget;
    /// What the group attacks; not owned.
    Entity* m_attackTarget;
    /// Where the group goes without a current waypoint.
    _Vector2<float> m_moveTarget;
    /// Game time of the leader's last target search.
    float m_lastTargetSearch;

private:
    Enemy* m_leader;
    WayPointInstance* m_reachedWaypoint;
    WayPointInstance* m_currentWaypoint;
    /// In joining order; a member that left leaves a null entry.
    std::vector<Enemy*> m_members;
    WaveManager* m_waveManager;

    static EnemyGroupWorldLink s_worldLink;
};

/// The weapon screen's demonstration group: its enemies earn no wave points. Like any group it is
/// deleted by the member that leaves last, which may happen while the screen still points at it:
/// the screen's pointer (the holder) is cleared when the group goes.
class EnemyGroupDemo : public EnemyGroup
{
public:
    /// `holder` (may be null) points at the screen's pointer to this group.
    explicit EnemyGroupDemo(EnemyGroupDemo** holder = nullptr) : EnemyGroup(nullptr), m_holder(holder) {}
    ~EnemyGroupDemo() override
    {
        if (m_holder != nullptr && *m_holder == this)
        {
            *m_holder = nullptr;
        }
    }
    void AddEnemyPoints(int) override {}
    /// The holder goes before the group: the group no longer clears it.
    void ForgetHolder() { m_holder = nullptr; }

private:
    /// Not owned: the screen that holds it outlives it or calls ForgetHolder first.
    EnemyGroupDemo** m_holder;
};
