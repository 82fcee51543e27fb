#pragma once

#include "core/base/Delegate.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

class Enemy;
class EnemyGroup;
class Gun;
class Entity;
class IEntity;
class WayPointInstance;

namespace Vantle
{
class ComponentVisual;
}

/// A mini shield that a shield drone carries: it is updated and drawn with the drone and asked
/// first about every hit the drone takes.
class IDroneShield
{
public:
    virtual ~IDroneShield() = default;
    virtual void PreUpdate(float dt) = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    /// 0 when the shield absorbed the hit; otherwise the damage passes on to the drone.
    virtual float TakeDamage(float damage, IEntity* source) = 0;
};

/// What enemies and drones need of the robot and of the play session, which sit above them. The
/// robot fills its part when its builders are made, the game its part when it starts; the play
/// session binds its part to itself while a fight runs and takes it back when the fight ends. Each
/// operation left empty reads as "no robot", "nothing equipped" or "nobody listening". Tests
/// fill it themselves. Main thread only.
struct CombatLinks
{
    // The robot.
    /// The robot's nearest attackable body segment to the point; null without one.
    Entity* (*m_closestAttackable)(_Vector2<float> const& point) = nullptr;
    /// The robot's head segment; null without a robot.
    Entity* (*m_head)() = nullptr;
    /// The robot's position (its head's); false without a robot.
    bool (*m_robotPosition)(_Vector2<float>& position) = nullptr;
    /// The robot exists and is in its normal play state.
    bool (*m_robotPlaying)() = nullptr;
    /// The robot exists and is dead.
    bool (*m_robotDead)() = nullptr;
    /// Slows the robot by that much more drag this frame.
    void (*m_addDrag)(float drag) = nullptr;
    /// Keeps a gripped segment from firing for so many seconds.
    void (*m_setFireDelay)(Entity* segment, float seconds) = nullptr;
    /// The segment is being lost (emergency or dying).
    bool (*m_segmentLost)(Entity* segment) = nullptr;
    /// The segment with the lowest health fraction, and the one under the heaviest fire.
    Entity* (*m_segmentLowestHealth)() = nullptr;
    Entity* (*m_segmentUnderHeaviestFire)() = nullptr;
    /// The player is focus firing at the point.
    bool (*m_focusFiring)(_Vector2<float>& point) = nullptr;
    IEntity* (*m_cameraTarget)() = nullptr;
    void (*m_setCameraTarget)(IEntity* target) = nullptr;
    /// A shield drone's mini shield; null when the robot offers none.
    IDroneShield* (*m_createMiniShield)(Entity* drone) = nullptr;
    /// The gun of a robot segment; null for anything else.
    Gun* (*m_segmentGun)(Entity* segment) = nullptr;
    /// The width of the current map section's edges, beyond its visual bounds.
    float (*m_sectionEdge)() = nullptr;
    /// The segment's turret time step this frame (its fire-rate factors applied); dt otherwise.
    float (*m_turretTimeStep)(Entity* segment, float dt) = nullptr;

    // The loadout.
    /// The enemies' damage factor of the extra-damage gadget; 1 when it is not equipped.
    float (*m_moreDamageFactor)() = nullptr;
    /// The explosive-enemies gadget is equipped.
    bool (*m_explosiveEnemies)() = nullptr;
    /// The debug switch that silences every enemy weapon is on.
    bool (*m_enemyWeaponsDisabled)() = nullptr;

    // The play session.
    /// The fight is over; outside a fight the robot's own answer stands in.
    Vantle::Delegate<bool()> m_gameOver;
    Vantle::Delegate<void(int points)> m_addScore;
    Vantle::Delegate<void(_Vector2<float> const& position, int points)> m_showScorePopup;
    Vantle::Delegate<void(Vantle::AsciiString const& name, _Vector2<float> const& position)> m_spawnSegment;
    /// An objective enemy was hit; the share of its full health it has left.
    Vantle::Delegate<void(float healthLeft)> m_targetEnemyDamaged;
    Vantle::Delegate<void(Enemy* enemy)> m_enemyKilled;
    Vantle::Delegate<void()> m_nukeDetonated;
    Vantle::Delegate<void(Enemy* enemy)> m_addHudTarget;
    /// Slows play to `factor`, recovering over `duration` seconds along a curve of that power.
    Vantle::Delegate<void(float factor, float duration, float power)> m_slowTime;
    Vantle::Delegate<void(_Vector2<float> const& direction, float duration, float amplitude, float frequency)>
        m_cameraNudge;
    /// The world point of the HUD target widget's "@target" slot and the slot's height; false
    /// when the visual has no such slot.
    Vantle::Delegate<bool(Vantle::ComponentVisual* visual, _Vector2<float>& worldPoint, float& height)> m_miniTargetSlot;
    /// The fight's current map section's dropship waypoint; null without one.
    Vantle::Delegate<WayPointInstance*()> m_dropshipWaypoint;
    /// The waypoint's neighbours (count, then each by index).
    int (*m_waypointNeighbourCount)(WayPointInstance const* waypoint) = nullptr;
    WayPointInstance* (*m_waypointNeighbour)(WayPointInstance const* waypoint, int index) = nullptr;
    /// The groups linked to the waypoint and its neighbours.
    int (*m_linkedGroupsNeighbouring)(WayPointInstance const* waypoint) = nullptr;
    /// The groups linked to the waypoint itself, in link order (count, then each by index).
    int (*m_linkedGroupCount)(WayPointInstance const* waypoint) = nullptr;
    EnemyGroup* (*m_linkedGroup)(WayPointInstance const* waypoint, int index) = nullptr;

    /// The links in use.
    static CombatLinks& Get();
    /// Forgets every link.
    static void Reset();

    // Null-safe forms of the queries above.
    static Entity* ClosestAttackable(_Vector2<float> const& point);
    static Entity* Head();
    static bool RobotPosition(_Vector2<float>& position);
    static float MoreDamageFactor();
    static bool EnemyWeaponsDisabled();
    static bool GameOver();
};
