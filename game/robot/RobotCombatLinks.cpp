// The robot lends the enemies and drones below it what they ask of it: its segments as targets,
// its position, state and drag, and the loadout's gadgets through the robot's world.
#include "game/entities/CombatLinks.h"

#include "game/base/DebugProperties.h"
#include "game/robot/SegmentPowerupBase.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"

#include "game/entities/EntityTypes.h"
#include "game/entities/Trail.h"

#include <memory>

namespace
{
namespace RobotCombatLinksLocal
{
Snake* Robot()
{
    // Read anew at each call, so the links follow whichever robot the world holds at that moment.
    // It may be null, which is why the functions below test it before use.
    return SnakeWorld::GetInstance().m_snake;
}

SnakeSegment* AsSegment(Entity* entity)
{
    // The type tag is what makes the static_cast valid; null and entities of other types come back
    // as null, and the callers below treat that as "not a segment".
    return entity != nullptr && entity->GetType() == ENTITY_TYPE_SEGMENT ? static_cast<SnakeSegment*>(entity) : nullptr;
}

Entity* ClosestAttackable(_Vector2<float> const& point)
{
    return SnakeSegment::GetClosestAttackable(point);
}

Entity* Head()
{
    return Robot() != nullptr ? Robot()->GetHead() : nullptr;
}

bool RobotPosition(_Vector2<float>& position)
{
    if (Robot() == nullptr)
    {
        return false;
    }
    // A robot without a head answers with its own position. Without a robot the output stays
    // untouched and the result is false.
    position = Robot()->GetHead() != nullptr ? Robot()->GetHead()->GetPos() : Robot()->GetPos();
    return true;
}

bool RobotPlaying()
{
    // Not the opposite of RobotDead: with no robot, or in a state that is neither idle nor dead,
    // both answer false.
    return Robot() != nullptr && Robot()->GetState() == SNAKESTATE_IDLE;
}

bool RobotDead()
{
    return Robot() != nullptr && Robot()->GetState() == SNAKESTATE_DEAD;
}

void AddDrag(float drag)
{
    if (Robot() != nullptr)
    {
        Robot()->AddDrag(drag);
    }
}

void SetFireDelay(Entity* segment, float seconds)
{
    // Entities that are not segments are passed over silently.
    if (SnakeSegment* typed = AsSegment(segment))
    {
        typed->SetFireDelay(seconds);
    }
}

bool SegmentLost(Entity* segment)
{
    SnakeSegment* typed = AsSegment(segment);
    // Null or an entity of another type counts as not lost, so a false result does not prove that
    // there is a living segment.
    return typed != nullptr &&
           (typed->GetState() == SnakeSegment::STATE_EMERGENCY || typed->GetState() == SnakeSegment::STATE_DYING);
}

Entity* SegmentLowestHealth()
{
    return Robot() != nullptr ? Robot()->GetSegmentLowestHealth() : nullptr;
}

Entity* SegmentUnderHeaviestFire()
{
    return Robot() != nullptr ? Robot()->GetSegmentUnderHeaviestFire() : nullptr;
}

bool FocusFiring(_Vector2<float>& point)
{
    // The point is written only when the result is true; callers must not read it otherwise.
    if (Robot() == nullptr || !Robot()->IsFocusFiring())
    {
        return false;
    }
    point = Robot()->GetFocusTarget();
    return true;
}

IEntity* CameraTarget()
{
    return Robot() != nullptr ? Robot()->GetCameraTarget2() : nullptr;
}

void SetCameraTarget(IEntity* target)
{
    if (Robot() != nullptr)
    {
        Robot()->SetCameraTarget2(target);
    }
}

Gun* SegmentGun(Entity* segment)
{
    SnakeSegment* typed = AsSegment(segment);
    // The address of what the segment hands out by reference: the caller does not own it and must
    // be ready for null when the entity is no segment.
    return typed != nullptr ? &typed->GetGun() : nullptr;
}

float TurretTimeStep(Entity* segment, float dt)
{
    SnakeSegment* typed = AsSegment(segment);
    // Only a segment has a turret time step of its own; for anything else the caller's step comes
    // back unchanged.
    return typed != nullptr ? typed->GetTurretTimeStep() : dt;
}

float MoreDamageFactor()
{
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    bool const equipped = SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_MORE_DAMAGE);
    // 1 is the neutral factor, given when the gadget is not equipped and also when the powerup
    // properties are not loaded.
    return equipped && powerups != nullptr ? powerups->m_moreDamageFactor : 1.0f;
}

bool ExplosiveEnemies()
{
    return SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_EXPLOSIVE_ENEMIES);
}

bool EnemyWeaponsDisabled()
{
    DebugProperties const* debug = SnakeWorld::GetInstance().m_debugProperties;
    return debug != nullptr && debug->m_disableEnemyWeapons;
}

bool GameOver()
{
    return SnakeWorld::GetInstance().m_sessionOver;
}

/// A shield drone's mini shield: the segments' own powerup, carried by the drone.
class MiniShield : public IDroneShield
{
public:
    // Takes ownership of the powerup. It must not be null, because the calls below forward to it
    // without a test.
    explicit MiniShield(SegmentPowerupBase* powerup) : m_powerup(powerup) {}

    void PreUpdate(float dt) override { m_powerup->PreUpdate(dt); }
    void Update(float dt) override { m_powerup->Update(dt); }
    void Draw() override { m_powerup->Draw(); }
    float TakeDamage(float damage, IEntity* source) override { return m_powerup->TakeDamage(damage, source); }

private:
    // Deleted with the shield, through the base's virtual destructor.
    std::unique_ptr<SegmentPowerupBase> m_powerup;
};

IDroneShield* CreateMiniShield(Entity* drone)
{
    // The level has no effect on this kind; CreatePowerup reads it only for healing drones. The
    // result is null until the powerup properties are loaded.
    SegmentPowerupBase* powerup = SegmentPowerupBase::CreatePowerup(drone, SegmentPowerup::SEGMENTPOWERUP_MINI_SHIELD,
                                                                    SegmentUpgradeLevel::UPGRADE_LEVEL_1);
    // Wrapping only a real powerup keeps MiniShield's pointer non-null; the caller gets null
    // instead of an empty shield.
    return powerup != nullptr ? new MiniShield(powerup) : nullptr;
}

/// A trail lets go of a segment a touch holds, or one a loose combination has just made.
bool SegmentHeld(IEntity* entity)
{
    return entity != nullptr && entity->GetType() == ENTITY_TYPE_SEGMENT && static_cast<SnakeSegment*>(entity)->IsHeld();
}

float SectionEdge()
{
    return SnakeWorld::GetInstance().m_sectionEdge;
}

/// Lends the robot's part of the links when the program starts.
struct Lender
{
    // Runs during static initialisation, before main. It stores only addresses, and the functions
    // look up the world when they are called, so neither world nor robot has to exist yet. A new
    // link needs its function above and its assignment here.
    Lender()
    {
        CombatLinks& links = CombatLinks::Get();
        links.m_closestAttackable = &ClosestAttackable;
        links.m_head = &Head;
        links.m_robotPosition = &RobotPosition;
        links.m_robotPlaying = &RobotPlaying;
        links.m_robotDead = &RobotDead;
        links.m_addDrag = &AddDrag;
        links.m_setFireDelay = &SetFireDelay;
        links.m_segmentLost = &SegmentLost;
        links.m_segmentLowestHealth = &SegmentLowestHealth;
        links.m_segmentUnderHeaviestFire = &SegmentUnderHeaviestFire;
        links.m_focusFiring = &FocusFiring;
        links.m_cameraTarget = &CameraTarget;
        links.m_setCameraTarget = &SetCameraTarget;
        links.m_segmentGun = &SegmentGun;
        links.m_turretTimeStep = &TurretTimeStep;
        links.m_moreDamageFactor = &MoreDamageFactor;
        links.m_explosiveEnemies = &ExplosiveEnemies;
        links.m_enemyWeaponsDisabled = &EnemyWeaponsDisabled;
        links.m_gameOver = &GameOver;
        links.m_sectionEdge = &SectionEdge;
        links.m_createMiniShield = &CreateMiniShield;
        // The trail takes its query through its own setter and not through the links.
        Trail::SetHeldQuery(Trail::HeldQuery(&SegmentHeld));
    }
};

// Nothing refers to this object by name; its construction is what fills the links, so removing it
// would leave them without the robot's functions.
Lender s_lender;
} // namespace RobotCombatLinksLocal
} // namespace
