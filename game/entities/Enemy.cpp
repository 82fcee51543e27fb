/*
 * Runs an enemy from its start in a pooled slot to its release. Init resets the slot and makes
 * sprites and guns; Update then runs the handler of the current state, applies pushes and
 * velocity, and sorts the enemy into one of the builder's two collision lists or out of both. Kill
 * leads through ToDying, UpdateDying and ToDead to the destroy mark, and Destroy gives back what
 * Init took. The builder's PreUpdate must come before the enemies' updates and its PostUpdate
 * after them, because the looping sound requests, view circle and targeting cursor are prepared in
 * the one and the requests are answered in the other.
 */
#include "Enemy.h"

#include "game/base/LinkCheck.h"

#include "AngleIndex.h"
#include "AnimatedSprite.h"
#include "Booster.h"
#include "CombatLinks.h"
#include "EnemyGroup.h"
#include "EnemyProperties.h"
#include "EnemyTurret.h"
#include "EntityBuilderSetup.h"
#include "EntityGameLinks.h"
#include "EntityManager.h"
#include "EntitySpawnInfo.h"
#include "EntityTypes.h"
#include "Explosion.h"
#include "Gun.h"
#include "GunProperties.h"
#include "Impulse.h"

#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundProperties.h"
#include "core/base/MissingNames.h"
#include "core/math/Random.h"
#include "game/base/DebugEnums.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"

#include <algorithm>
#include <cmath>

// Raised by Init before it can fail and lowered by Destroy, so an enemy that gives up while
// starting is balanced too.
int Enemy::s_enemyCount = 0;
// The next id to hand out. A reused pool slot gets a new one, so an id tells two enemies apart
// even if they share a slot.
int Enemy::s_currentEnemyId = 0;

namespace
{
namespace EnemyLocal
{
EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_ENEMY, "Enemy", &MakeEntityBuilder<Enemy::Builder>);

// Doubles as the mark of the contact list: an enemy on the quiet list has a collision target of 0,
// and LeaveCollisionList picks the list by comparing with this value.
const u32 kContactTargets = Collision::CF_PLAYER | Collision::CF_BUILDING;
/// Outside play the view circle leaves every enemy where it is.
const float kOutsidePlayRadius = 10000.0f;
/// The view circle's radius as a share of the camera's view width.
const float kViewWidthShare = 0.8f;
const float kPhaseRange = 1000.0f;
/// A hidden turret takes this share of every hit.
const float kHiddenDamageShare = 0.3f;
// Length of a hit's flash in seconds, and also the least pause after it. Under steady fire a new
// flash starts at most every 0.16 seconds.
const float kFlashTime = 0.08f;
const float kFlashColour = 1.5f;
// Written straight to the timer by UpdateDying, so these flashes skip the pause that TakeDamage
// keeps.
const float kSmallExplosionFlash = 0.04f;
/// The robot damages a unit at most this often.
const float kRobotHitInterval = 0.2f;
const float kPushRate = 60.0f;
// Degrees per second. The spin is drawn between 200 and 280 and reached only as the dying time
// runs out.
const float kHelicopterCrashSpinMin = 200.0f;
const float kHelicopterCrashSpinRange = 80.0f;
const float kCrashShrink = 0.1f;
const float kCrashPivotDrop = -32.0f;
// The wait between small explosions shrinks from 0.35 seconds at the start of dying to 0.05 at its
// end.
const float kSmallExplosionWaitScale = 0.3f;
const float kSmallExplosionWaitMin = 0.05f;
const float kSlowDownFactor = 0.2f;
const float kSlowDownDuration = 1.0f;
const float kSlowDownPower = 2.0f;
const float kScreenBoundsScale = 1.1f;
const float kBuildingContactDamage = 100.0f;
const u32 kMiniTargetAlpha = 180;
/// The sprite art points along +y.
const float kSpriteAngleOffset = 90.0f;
char const* const kShockSprite = "shock1";
char const* const kFireAnimation = "fire";
Vantle::AsciiString const kSoundTurretClose("turretClose");

_Vector2<float> Scaled(_Vector2<float> const& v, float k)
{
    return _Vector2<float>(v.x * k, v.y * k);
}
} // namespace EnemyLocal
} // namespace

// A fresh slot counts as dead until Init runs, so it cannot be attacked or damaged before that.
Enemy::Enemy()
    : m_properties(nullptr), m_pushTime(0.0f), m_bodySprite(nullptr), m_shadowSprite(nullptr), m_timeStamp(0.0f),
      m_jumpStandOff(0.0f), m_shockSprite(nullptr), m_phase(0.0f), m_state(STATE_DEAD), m_spawnPhaseKey(0), m_id(0),
      m_age(0.0f), m_stunTime(0.0f), m_stunReceived(0.0f), m_weaponsAngle(0.0f), m_flashTime(0.0f),
      m_lastRobotHit(0.0f), m_group(nullptr), m_inCollisionList(false), m_crashSpin(0.0f), m_stateTime(0.0f),
      m_previousStateTime(0.0f), m_smallExplosionTimer(0.0f)
{
    // The base sees the shape through this pointer, so the circle has to follow each change of
    // position; SetPos does both.
    m_collisionShape = &m_circle;
}

Enemy::~Enemy()
{
    // Enemies in play leave their groups as they go (Destroy). At the end of the game the pools
    // go without that, and the last member of each group still deletes it, without reaching for
    // a waypoint that may have gone first.
    if (m_group != nullptr && m_group->UnlinkEnemy(this))
    {
        m_group->ForgetWaypoint();
        delete m_group;
    }
    m_group = nullptr;
    // The circle is a member and is gone before the base destructor runs, so the base must not be
    // left pointing at it.
    m_collisionShape = nullptr;
}

// The vector has length 1, so scaling it by the shadow distance gives an offset of just that
// length. Shadows are placed at the position minus the offset: a distance of 80 puts the shadow
// about 56.6 to the left and 56.6 up the y axis.
_Vector2<float> Enemy::GetShadowDirection()
{
    // The light falls from the upper left, as on the robot.
    return _Vector2<float>(0.70710677f, -0.70710677f);
}

// Keeps a typed pointer beside the base's own hold on the template. It is null when the template
// is of another kind, and Init then marks the enemy for destruction.
void Enemy::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    m_properties = static_cast<EnemyProperties*>(GameProperty::TryCastTo(property.Get(), &EnemyProperties::TypeInfo));
}

float Enemy::GameTime() const
{
    return EntityGameLinks::GetGameTime();
}

// Answers false without a template, so callers such as ToIdle may ask before they have checked for
// one.
bool Enemy::IsBehaviour(int behaviour) const
{
    return m_properties != nullptr && m_properties->m_behaviour == behaviour;
}

// Null when there is no manager, when nothing was made or when the made entity is no
// AnimatedSprite. Callers must allow for that.
AnimatedSprite* Enemy::MakeSprite(Vantle::AsciiString const& name)
{
    EntityManager* manager = EntityManager::GetInstance();
    IEntity* made = manager != nullptr ? manager->Create(ENTITY_TYPE_SPRITE, nullptr, name) : nullptr;
    return dynamic_cast<AnimatedSprite*>(made);
}

// Starts an enemy in a slot that may still hold the last one's values. The plain state is reset
// before the first early return, so that Destroy meets sane values even if the start fails.
// SetProperty must have run before, since health, radius and shadow distance come from the
// template.
void Enemy::Init(EntitySpawnInfo* info)
{
    using namespace EnemyLocal;
    m_booster.reset();
    ++s_enemyCount;
    m_lastRobotHit = 0.0f;
    m_timeStamp = GameTime();
    m_stateTime = m_previousStateTime = m_smallExplosionTimer = 0.0f;
    m_position = info != nullptr ? info->m_position : _Vector2<float>();
    m_circle.SetPosition(m_position);
    m_circle.SetRadius(m_properties != nullptr ? m_properties->m_collisionRadius : 0.0f);
    m_collisionType = Collision::CF_ENEMY;
    m_collisionTarget = 0;
    m_velocity = _Vector2<float>();
    m_stunReceived = 0.0f;
    m_weaponsAngle = 0.0f;
    m_flashTime = 0.0f;
    m_inCollisionList = false;
    m_phase = Math::g_random.NextUnit() * kPhaseRange;
    m_shadowOffset = Scaled(GetShadowDirection(), m_properties != nullptr ? m_properties->m_shadowDistance : 0.0f);
    m_pushAcceleration = _Vector2<float>();
    m_pushTime = 0.0f;
    m_group = nullptr;
    m_formationOffset = _Vector2<float>();
    m_id = s_currentEnemyId++;
    // A wave that spawns this enemy tells it its phase afterwards; a pooled slot's last phase
    // must not carry over to an enemy no wave spawned.
    m_spawnPhaseKey = 0;
    m_stunTime = 0.0f;
    m_crashSpin = 0.0f;
    m_jumpStandOff = 0.0f;
    m_meleeWeapon = _GamePropertyPtr<GunProperties>();
    m_health = m_properties != nullptr ? m_properties->m_health : 0.0f;
    m_maxHealth = m_health;
    // Set directly, so that ToMoving at the end finds the state unchanged and leaves the "idle"
    // animation started below running.
    m_state = STATE_MOVING;
    m_shockSprite = nullptr;
    if (m_properties == nullptr)
    {
        SetToDestroy();
        return;
    }
    EnemyProperties const& props = *m_properties;

    // A game without sprites at all (a headless simulation) runs its enemies unseen; with
    // sprites, an enemy whose sprites cannot be made does not start.
    EntityManager* manager = EntityManager::GetInstance();
    bool const drawn = manager != nullptr && manager->GetBuilder(ENTITY_TYPE_SPRITE) != nullptr;
    m_bodySprite = drawn ? MakeSprite(props.m_sprite) : nullptr;
    m_shadowSprite = drawn && m_bodySprite != nullptr ? MakeSprite(props.m_sprite) : nullptr;
    if (drawn && (m_bodySprite == nullptr || m_shadowSprite == nullptr))
    {
        SetToDestroy();
        return;
    }
    if (drawn)
    {
        m_bodySprite->SetPos(m_position);
        m_bodySprite->SetDrawLayer(props.m_drawLayer);
        m_bodySprite->SetScale(props.m_scale);
        // Draw shows the body itself, just before the guns, so that they lie on top of it. The
        // shadow stays on automatic drawing.
        m_bodySprite->SetAutoDraw(false);
        m_shadowSprite->SetPos(m_position - m_shadowOffset);
        m_shadowSprite->SetColour(props.m_shadowColour);
        m_shadowSprite->SetDrawLayer(DRAWLAYER_SHADOWS);
        m_shadowSprite->SetScale(props.m_scale);
        PlayBoth("idle");
    }
    m_moveTarget = m_position;
    m_age = 0.0f;

    m_guns.clear();
    int const turrets = m_properties->GetTurretCount();
    // A missing turret is skipped, so an index into m_guns need not match the turret's index in
    // the template.
    for (int index = 0; index < turrets; ++index)
    {
        EnemyTurret* turret = m_properties->GetTurret(index);
        if (turret == nullptr)
        {
            continue;
        }
        auto gun = std::make_unique<Gun>();
        gun->Init(this, props.m_drawLayer);
        gun->SetProps(_GamePropertyPtr<GunProperties>(turret->FindGun()));
        gun->InitTurret(turret->m_controlsEnemyDirection, _Vector2<float>(turret->m_offset.x, turret->m_offset.y),
                        turret->m_isAutomatic, props.m_scale, static_cast<unsigned int>(props.m_drawLayer));
        // No time passes here; the call hands the gun its place and angle before the first real
        // update.
        gun->Update(0.0f, m_position, Gun::Angle(m_angle), Gun::Angle(m_angle), nullptr, false);
        m_guns.push_back(std::move(gun));
    }
    EntityGameLinks::PlayCue(props.m_soundSpawn);
    ToMoving();
}

// The shadow is made from the same sprite as the body, so both have to change animation together
// or the silhouette no longer fits. Either may be null in a game without sprites.
void Enemy::PlayBoth(char const* animation, Vantle::SourceLocation const& where)
{
    Vantle::AsciiString const name(animation);
    if (m_bodySprite != nullptr)
    {
        m_bodySprite->PlayAnimation(name, where);
    }
    if (m_shadowSprite != nullptr)
    {
        m_shadowSprite->PlayAnimation(name, where);
    }
}

// Plays the cue as well as answering. Being on a collision list stands in for being on screen,
// because CheckToAddRemoveCollision admits an enemy only there. A caller that also leaves the list
// must therefore play its cue first.
bool Enemy::IsOnScreenCue(Vantle::AsciiString const& cue)
{
    if (!m_inCollisionList)
    {
        return false;
    }
    EntityGameLinks::PlayCue(cue);
    return true;
}

// Returns null for an empty name, so templates can leave an explosion out and callers need not
// check. The tag may be null.
IEntity* Enemy::MakeExplosion(Vantle::AsciiString const& name, _Vector2<float> const& at,
                              Vantle::AsciiString const* tag, _Vector2<float> const& secondary, float angle,
                              IEntity* owner)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (name.IsEmpty() || manager == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo spawn;
    spawn.m_position = at;
    spawn.m_secondary = secondary;
    spawn.m_angle = angle;
    // The enemy owns its explosion unless the caller names someone else, as ToDead does for the
    // gadget's.
    spawn.m_owner = owner != nullptr ? owner : this;
    IEntity* made = manager->Create(ENTITY_TYPE_EXPLOSION, &spawn, name);
    if (auto* explosion = dynamic_cast<Explosion*>(made))
    {
        explosion->SetTag(tag);
    }
    return made;
}

// Advances one enemy. The state handler comes first because it may change the velocity, the
// position or the state; movement, list membership and sprites then follow from the result.
void Enemy::Update(float dt)
{
    using namespace EnemyLocal;
    if (m_properties == nullptr)
    {
        return;
    }
    EnemyProperties& props = *m_properties;
    m_previousStateTime = m_stateTime;
    // The flag lives in the template, so one enemy on screen is enough to keep the sound of its
    // whole kind going. The builder clears it before the updates and reads it afterwards.
    if (m_inCollisionList)
    {
        props.m_loopingSoundRequested = true;
    }
    m_age += dt;

    // A stun halts the state handler, the state's clock and the booster, while m_age and the
    // movement below go on. ToDying clears the stun, since a dying enemy would otherwise stay
    // frozen in place of finishing.
    if (m_stunTime > 0.0f)
    {
        UpdateStunned(dt);
    }
    else
    {
        m_stateTime += dt;
        // The shock sprite goes in the first update after the stun has run out.
        if (m_shockSprite != nullptr)
        {
            m_shockSprite->SetToDestroy();
            m_shockSprite = nullptr;
        }
        if (m_booster)
        {
            m_booster->Update(this, dt);
        }
        switch (m_state)
        {
        case STATE_MOVING:
            UpdateMoving(dt);
            break;
        case STATE_IDLE:
            UpdateIdle(dt);
            UpdateWeapons(dt);
            break;
        case STATE_HIDDEN:
            UpdateHidden(dt);
            break;
        case STATE_MELEEING:
            UpdateMeleeing(dt);
            break;
        case STATE_JUMPING:
            UpdateJumping(dt);
            break;
        case STATE_DYING:
            UpdateDying(dt);
            break;
        case STATE_BOSS_WAIT:
            UpdateBossWait(dt);
            break;
        default:
            break;
        }
    }
    // The dying handler may just have finished through ToDead. Such an enemy has left its group
    // and must not move or rejoin a list.
    if (IsSetToDestroy() && m_state == STATE_DEAD)
    {
        return;
    }
    // Stunned members still count. Dying ones normally do not, because ToDying has taken them out
    // of the group.
    if (m_group != nullptr)
    {
        m_group->AddEnemyPoints(props.m_enemyPointValue);
    }

    if (m_pushTime > 0.0f)
    {
        m_pushTime -= dt;
        // A push may have moved the enemy to the contact list so that it could ram buildings. Once
        // it is spent the enemy goes back to the quiet list, unless its kind belongs among the
        // contacts anyway.
        if (m_pushTime <= 0.0f && m_inCollisionList && m_collisionTarget == kContactTargets && !WantsContact())
        {
            JoinCollisionList(false);
        }
    }
    _Vector2<float> const push = m_pushTime > 0.0f ? m_pushAcceleration : _Vector2<float>();
    // The push changes the velocity first and the new velocity moves the enemy. From rest, a push
    // of 2 with a dt of 0.05 adds 2 * 60 * 0.05 = 6 to the speed and moves the enemy by 0.3.
    m_velocity += Scaled(push, kPushRate * dt);
    SetPos(m_position + Scaled(m_velocity, dt));
    // Has to follow the move, because it tests the new position against the screen.
    CheckToAddRemoveCollision();

    if (auto* builder = dynamic_cast<Builder*>(m_builder))
    {
        Vantle::ColCircle const& view = builder->GetViewCircle();
        _Vector2<float> const away = m_position - view.GetPosition();
        float const radius = view.GetRadius();
        // Enemies that stray out of the view circle are removed without a death. Objectives and
        // turrets are spared, as the robot may still have to come to them. Comparing squares saves
        // the root.
        if (away.LengthSquared() > radius * radius && props.m_objective != EnemyObjective::ENEMYOBJECTIVE_DESTROY &&
            props.m_behaviour != EnemyBehaviour::ENEMYBEHAVIOUR_TURRET)
        {
            SetToDestroy();
            return;
        }
    }
    _Vector2<float> const facing = AngleIndex::UnitVector(m_angle + kSpriteAngleOffset);
    if (m_bodySprite != nullptr)
    {
        m_bodySprite->SetPos(m_position);
        m_bodySprite->SetDirection(facing);
    }
    UpdateFlash(dt);
    if (m_shadowSprite != nullptr)
    {
        m_shadowSprite->SetPos(m_position - m_shadowOffset);
        m_shadowSprite->SetDirection(facing);
    }
}

// Lets the enemy slide to a halt and shows the shock effect on it. The state's own handler does
// not run meanwhile.
void Enemy::UpdateStunned(float dt)
{
    using namespace EnemyLocal;
    m_stunTime -= dt;
    m_velocity = Scaled(m_velocity, std::pow(m_properties->m_stopFactor, dt * kPushRate));
    // Made on the first stunned update and tried again on later ones if it could not be made.
    if (m_shockSprite == nullptr)
    {
        m_shockSprite = MakeSprite(Vantle::AsciiString(kShockSprite));
        if (m_shockSprite != nullptr)
        {
            m_shockSprite->SetPos(m_position);
            m_shockSprite->SetDrawLayer(DRAWLAYER_PROJECTILES);
            m_shockSprite->SetAngle(Math::g_random.NextUnit() * 360.0f);
        }
    }
    if (m_shockSprite != nullptr)
    {
        // Restarting the animation whenever it has ended keeps the effect going for as long as the
        // stun lasts.
        if (!m_shockSprite->IsPlaying())
        {
            m_shockSprite->PlayAnimation(Vantle::AsciiString("idle"));
        }
        m_shockSprite->SetPos(m_position);
    }
    // With no time the guns still follow the sliding body, and the group's leader does not look
    // for a new target.
    UpdateWeapons(0.0f);
}

// The timer is left to run below zero, because TakeDamage reads the pause since the last flash
// from it.
void Enemy::UpdateFlash(float dt)
{
    using namespace EnemyLocal;
    float const old = m_flashTime;
    m_flashTime -= dt;
    Vantle::EffectPropertyList* properties =
        m_bodySprite != nullptr ? m_bodySprite->GetCurrentEffect()->GetProperties() : nullptr;
    // The effect is touched only if the timer was above zero before this update. With 0.08 on it
    // and a dt of 0.05, the first update leaves 0.03 and shows the flash, the second reaches -0.02
    // and switches it off, and later ones return here.
    if (old <= 0.0f || properties == nullptr)
    {
        return;
    }
    bool const showing = m_flashTime > 0.0f;
    m_bodySprite->SetEffectActive(showing);
    if (Vantle::EffectProperty* property = properties->GetProperty("OverrideColour"))
    {
        property->Value<float>() = showing ? kFlashColour : 0.0f;
    }
    for (auto& gun : m_guns)
    {
        gun->SetTurretFlash(showing ? kFlashColour : 0.0f);
    }
}

// The group has no update of its own here: its leader runs it, so it happens once and not once per
// member.
void Enemy::PostUpdate(float dt)
{
    if (m_group != nullptr && m_group->IsLeader(this))
    {
        m_group->PostUpdate();
    }
    for (auto& gun : m_guns)
    {
        gun->PostUpdate(dt);
    }
}

void Enemy::Draw()
{
    if (m_bodySprite != nullptr)
    {
        m_bodySprite->DrawNow(0);
    }
    for (auto& gun : m_guns)
    {
        gun->DrawNow();
    }
}

// Aims and updates the automatic guns at the target the group shares. Leaders choose that target;
// the other members just read it.
bool Enemy::UpdateWeapons(float dt)
{
    bool const objective = m_properties->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY;
    bool const groupWithoutApproach = m_group != nullptr && m_group->m_approachTarget == nullptr;
    // Guns work while the enemy is on screen, or off screen if its group has no approach target.
    // An objective passes in any case, even without guns.
    if (!((!m_guns.empty() && (m_inCollisionList || groupWithoutApproach)) || objective))
    {
        return false;
    }
    // After the game is over the guns keep their place on the body, but no time passes for them.
    if (EntityGameLinks::GetCurrentStateName() == GAME_STATE_GAME && CombatLinks::GameOver())
    {
        dt = 0.0f;
    }
    bool const leader = m_group != nullptr && m_group->IsLeader(this);
    if (!IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOMBER) && leader && dt != 0.0f)
    {
        LeaderUpdateAttackTarget();
    }
    bool fired = false;
    // An enemy without a group has no target, and its guns are told so with null.
    Entity* target = m_group != nullptr ? m_group->m_attackTarget : nullptr;
    for (auto& gun : m_guns)
    {
        if (!gun->IsAutomatic())
        {
            continue;
        }
        // Must come before SetTarget, which replaces the value saved here.
        gun->SetPreviousTarget(gun->GetTarget());
        gun->SetTarget(target);
        fired = gun->Update(dt, m_position, Gun::Angle(m_angle), Gun::Angle(m_weaponsAngle), nullptr, true);
        // Such a gun steers the whole enemy: the body takes on the turret's angle, and guns later
        // in the list are already updated with it.
        if (gun->ControlsDirection())
        {
            m_angle = m_weaponsAngle = gun->GetTurretAngle().Get();
        }
    }
    // Sprites without a "fire" animation keep playing what they were.
    if (fired && m_bodySprite != nullptr && m_bodySprite->FindAnimation(Vantle::AsciiString(EnemyLocal::kFireAnimation)))
    {
        PlayBoth(EnemyLocal::kFireAnimation);
    }
    return fired;
}

// Tells whether the enemy belongs on the contact list even without a push: bomb trucks, which
// explode on touch, and objectives on the ground, which ram buildings. Needs a template.
bool Enemy::WantsContact() const
{
    return IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOMB_TRUCK) ||
           (m_properties->m_drawLayer == DRAWLAYER_GROUND_UNITS &&
            m_properties->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY);
}

// Keeps list membership in step with the screen. A collision type of 0, as set on dying, takes the
// enemy off and keeps it off. Without a camera every position counts as on screen.
void Enemy::CheckToAddRemoveCollision()
{
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    bool const onScreen = camera == nullptr || camera->InBoundsRotatedOrtho(m_position, EnemyLocal::kScreenBoundsScale);
    if (m_collisionType != 0 && !m_inCollisionList && onScreen)
    {
        // An enemy pushed onto the screen starts among the contacts at once, so that it can hit
        // buildings while the push lasts.
        JoinCollisionList(WantsContact() || m_pushTime > 0.0f);
        return;
    }
    if (m_inCollisionList && (m_collisionType == 0 || !onScreen))
    {
        LeaveCollisionList();
    }
}

// Returns what the base reports as lost, or 0 for an enemy that is already dying or dead. The
// shares multiply: a hit of 100 on a hidden turret counts 30, and then the general damage factor
// is applied.
float Enemy::TakeDamage(float damage, IEntity* source)
{
    using namespace EnemyLocal;
    if (m_state == STATE_DYING || m_state == STATE_DEAD || m_properties == nullptr)
    {
        return 0.0f;
    }
    if (m_state == STATE_HIDDEN)
    {
        damage *= kHiddenDamageShare;
    }
    // A new flash starts only when the last has been over for as long as it lasted. Without the
    // pause, rapid hits would hold the enemy lit without a break.
    if (m_flashTime < -kFlashTime)
    {
        m_flashTime = kFlashTime;
    }
    damage *= CombatLinks::MoreDamageFactor();
    float const lost = Entity::TakeDamage(damage, source);
    if (m_properties->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY &&
        LinkCheck::IsSet(CombatLinks::Get().m_targetEnemyDamaged, "CombatLinks.m_targetEnemyDamaged"))
    {
        // The scenario's health-triggered dialogues fire as this falls from 1 through their
        // thresholds: the share of the target's health it has left, not the hit's size.
        CombatLinks::Get().m_targetEnemyDamaged(GetMaxHealth() > 0.0f ? GetHealth() / GetMaxHealth() : 0.0f);
    }
    return lost;
}

// Stuns add up until they exceed the template's resistance, and then the latest one takes hold at
// its own length. With a resistance of 3, hits of 1.5 seconds give 1.5, 3 and 4.5: the third stuns
// for 1.5 seconds and the sum starts again at 0. A stun no longer than the one still running is
// added to the sum but does not replace it.
void Enemy::Stun(float seconds)
{
    if (m_state == STATE_DYING || m_properties == nullptr)
    {
        return;
    }
    m_stunReceived += seconds;
    if (m_stunReceived <= m_properties->m_stunResistance || seconds <= m_stunTime)
    {
        return;
    }
    m_stunTime = seconds;
    m_stunReceived = 0.0f;
    // A melee attack is broken off, so the enemy is idle when the stun ends and does not resume
    // the blow.
    if (m_state == STATE_MELEEING)
    {
        ToIdle();
    }
    // Flying kinds are dealt their whole remaining health as damage.
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_HELICOPTER) || IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOMBER))
    {
        TakeDamage(m_health, nullptr);
    }
}

// A new impulse replaces the one still running. Mass and friction act as plain factors here: twice
// the mass doubles the push, and twice the friction doubles its duration.
void Enemy::ApplyImpulse(Impulse const& impulse)
{
    if (m_properties == nullptr)
    {
        return;
    }
    m_pushAcceleration = impulse.m_force * m_properties->m_mass;
    m_pushTime = impulse.m_duration * m_properties->m_friction;
    // A target of 0 means the quiet list. Ground units change to the contact list so that a shove
    // can drive them into buildings; Update moves them back when the push ends.
    if (m_inCollisionList && m_collisionTarget == 0 && m_properties->m_drawLayer == DRAWLAYER_GROUND_UNITS)
    {
        JoinCollisionList(true);
    }
    // Stops a moving enemy for an impulse that holds. ToMoving refuses while the push lasts, so
    // the enemy cannot set off again too early.
    if (impulse.m_holdTime > 0.0f && m_state == STATE_MOVING)
    {
        ToIdle();
    }
}

// Handles contact with the robot. Hidden and jumping enemies ignore it, and a boss mech leaps away
// instead of being hurt unless it is in a melee attack.
void Enemy::TakeSnakeCollision(_Vector2<float> const& robotPoint, _Vector2<float> const* separation, float damage)
{
    using namespace EnemyLocal;
    if (m_state == STATE_HIDDEN || m_state == STATE_JUMPING || m_properties == nullptr)
    {
        return;
    }
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH))
    {
        if (m_state != STATE_MELEEING)
        {
            JumpToSafety();
        }
        return;
    }
    if (separation != nullptr)
    {
        // Applied on each contact, even between two hits, so that the bodies do not overlap while
        // the damage is held back.
        SetPos(m_position - *separation);
    }
    float const now = GameTime();
    // Contact is reported again and again while the bodies touch. The interval of 0.2 seconds
    // limits it to about five hits a second, whatever the update rate.
    if (now - m_lastRobotHit <= kRobotHitInterval)
    {
        return;
    }
    TakeDamage(damage, this);
    m_lastRobotHit = now;
    // The explosion sits halfway between the enemy and the robot's point and faces the robot.
    _Vector2<float> const middle = Scaled(m_position + robotPoint, 0.5f);
    MakeExplosion(Vantle::AsciiString("snakeCollision"), middle, &EnemyProperties::EXPLOSION_TAG_SNAKE_COLLISION,
                  _Vector2<float>(), AngleIndex::Heading(robotPoint - m_position));
}

// Answers contacts found through the contact list. A bomb truck explodes on any of them; other
// enemies do something only if they ram, and then only to buildings.
void Enemy::CollisionResponse(IEntity* other, _Vector2<float> const*)
{
    if (m_properties == nullptr || other == nullptr)
    {
        return;
    }
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOMB_TRUCK))
    {
        MakeExplosion(Vantle::AsciiString("explosionBombTruck"), m_position, &m_property->GetID());
        Kill();
        return;
    }
    // Either a running push or being a ground objective makes the enemy ram. The damage is dealt
    // again on every response, so a lasting contact adds up.
    bool const rams = m_pushTime > 0.0f || (m_properties->m_drawLayer == DRAWLAYER_GROUND_UNITS &&
                                             m_properties->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY);
    if (rams && other->GetType() == ENTITY_TYPE_BUILDING)
    {
        other->TakeDamage(EnemyLocal::kBuildingContactDamage, this);
    }
}

// Awards the score and starts the dying. The check of the state at the top keeps a second call
// from paying out twice, and a boss mech cannot be killed in mid-jump.
void Enemy::Kill()
{
    if (m_properties == nullptr || m_state == STATE_DYING || m_state == STATE_DEAD)
    {
        return;
    }
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH) && m_state == STATE_JUMPING)
    {
        return;
    }
    CombatLinks& links = CombatLinks::Get();
    if (LinkCheck::IsSet(links.m_addScore, "CombatLinks.m_addScore"))
    {
        links.m_addScore(m_properties->m_scoreValue);
    }
    // The score counts in any game state, while the popup and the dropped segment belong to play
    // alone.
    if (EntityGameLinks::GetCurrentStateName() == GAME_STATE_GAME)
    {
        if (LinkCheck::IsSet(links.m_showScorePopup, "CombatLinks.m_showScorePopup"))
        {
            links.m_showScorePopup(m_position, m_properties->m_scoreValue);
        }
        // The random number is drawn only for templates that can drop a segment. A chance of 0.25
        // drops one in about a quarter of the kills.
        if (!m_properties->m_spawnsSegment.IsEmpty() && m_properties->m_chanceOfSegmentSpawn > 0.0f &&
            Math::g_random.NextUnit() < m_properties->m_chanceOfSegmentSpawn &&
            LinkCheck::IsSet(links.m_spawnSegment, "CombatLinks.m_spawnSegment"))
        {
            links.m_spawnSegment(m_properties->m_spawnsSegment, m_position);
        }
    }
    ToDying();
}

// Unlinking reports true for the last member, who then has to delete the group. Clearing the
// pointer makes a repeated call do nothing, which matters because dying, death and Destroy all
// come through here.
void Enemy::LeaveGroup()
{
    if (m_group != nullptr && m_group->UnlinkEnemy(this))
    {
        delete m_group;
    }
    m_group = nullptr;
}

// Takes the enemy out of the fight while its body stays to be seen. Needs a template.
void Enemy::ToDying()
{
    using namespace EnemyLocal;
    if (m_state != STATE_DYING)
    {
        PlayBoth("dying");
    }
    MakeExplosion(m_properties->m_deathExplosion, m_position, &EnemyProperties::EXPLOSION_TAG_ENEMY_DEATH);
    m_crashSpin = 0.0f;
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_HELICOPTER))
    {
        m_crashSpin = kHelicopterCrashSpinMin + Math::g_random.NextUnit() * kHelicopterCrashSpinRange;
    }
    // Has to come before LeaveCollisionList, as the cue is silent for an enemy on no list.
    IsOnScreenCue(m_properties->m_soundDeath);
    LeaveGroup();
    m_stunTime = 0.0f;
    // Without this, CheckToAddRemoveCollision would put the wreck back on a list in the next
    // update.
    m_collisionType = 0;
    LeaveCollisionList();
    m_state = STATE_DYING;
    m_stateTime = 0.0f;
}

// Plays out the death until the dying time has passed or, without one, until the animation ends.
// Helicopters also spin, shrink and sink towards their shadow.
void Enemy::UpdateDying(float dt)
{
    using namespace EnemyLocal;
    EnemyProperties const& props = *m_properties;
    // Progress squared, so that the crash starts gently: after 1 of 2 seconds f is 0.25. Without a
    // dying time it stays 0, and the effects that depend on it do not build up.
    float const f = props.m_dyingTime != 0.0f ? (m_stateTime / props.m_dyingTime) * (m_stateTime / props.m_dyingTime)
                                               : 0.0f;
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_HELICOPTER))
    {
        m_angle = WrapAngle(m_angle + m_crashSpin * f * dt);
        // The forward flight comes on top of the move by velocity that Update makes afterwards.
        SetPos(m_position + Scaled(AngleIndex::UnitVector(m_angle), props.m_speed * dt));
        float const scale = (1.0f - kCrashShrink * f) * props.m_scale;
        // The pivot slides away from the centre over the first second and then stays, so the spin
        // widens into a swing.
        _Vector2<float> const pivot(0.0f, kCrashPivotDrop * std::min(m_stateTime, 1.0f));
        _Vector2<float> const facing = AngleIndex::UnitVector(m_angle + kSpriteAngleOffset);
        for (AnimatedSprite* sprite : {m_bodySprite, m_shadowSprite})
        {
            if (sprite != nullptr)
            {
                sprite->SetScale(scale);
                sprite->SetRotationPivot(pivot);
                sprite->SetDirection(facing);
            }
        }
        if (m_shadowSprite != nullptr)
        {
            m_shadowSprite->SetPos(m_position - m_shadowOffset);
        }
        // Draws the shadow in towards the body as it loses height: a distance of 80 has shrunk to
        // 60 when f is 0.25.
        m_shadowOffset = Scaled(GetShadowDirection(), (1.0f - f) * props.m_shadowDistance);
    }
    if (!props.m_deathSmallExplosions.IsEmpty())
    {
        // The timer starts at 0 from Init, so the first small explosion comes with the first dying
        // update.
        m_smallExplosionTimer -= dt;
        if (m_smallExplosionTimer < 0.0f)
        {
            float const r = Math::g_random.NextUnit();
            _Vector2<float> const around = AngleIndex::UnitVector(Math::g_random.NextUnit() * 360.0f);
            MakeExplosion(props.m_deathSmallExplosions,
                          m_position + Scaled(around, (1.0f - r * r) * props.m_collisionRadius),
                          &EnemyProperties::EXPLOSION_TAG_ENEMY_DEATH);
            m_flashTime = kSmallExplosionFlash;
            // At an f of 0.25 the wait is 0.3 * 0.75 + 0.05 = 0.275 seconds.
            m_smallExplosionTimer = kSmallExplosionWaitScale * (1.0f - f) + kSmallExplosionWaitMin;
        }
    }
    m_velocity = Scaled(m_velocity, std::pow(props.m_stopFactor, dt * kPushRate));
    // Without a body sprite there is no animation to wait for, so the dying ends at once.
    bool const over = props.m_dyingTime != 0.0f ? m_stateTime > props.m_dyingTime
                                                 : (m_bodySprite == nullptr || !m_bodySprite->IsPlaying());
    if (over)
    {
        ToDead();
    }
}

// Ends the dying with the final explosion and marks the enemy for destruction. Update checks the
// state set here to stop working on it.
void Enemy::ToDead()
{
    using namespace EnemyLocal;
    CombatLinks& links = CombatLinks::Get();
    if (LinkCheck::IsSet(links.m_explosiveEnemies, "CombatLinks.m_explosiveEnemies") && links.m_explosiveEnemies())
    {
        // The gadget's explosion replaces the template's and is owned by the robot's head, not by
        // the enemy.
        MakeExplosion(Vantle::AsciiString("gadgetEnemyExplosion"), m_position, nullptr, _Vector2<float>(), 0.0f,
                      CombatLinks::Head());
    }
    else
    {
        MakeExplosion(m_properties->m_finalDeathExplosion, m_position, nullptr);
    }
    if (m_properties->m_slowDownOnDeath && LinkCheck::IsSet(links.m_slowTime, "CombatLinks.m_slowTime"))
    {
        links.m_slowTime(kSlowDownFactor, kSlowDownDuration, kSlowDownPower);
    }
    IsOnScreenCue(m_properties->m_soundFinalDeath);
    // Needed after a silent credits death, which does not go through ToDying and so still has its
    // group.
    LeaveGroup();
    m_state = STATE_DEAD;
    SetToDestroy();
}

// Releases what the enemy holds, however it ended. It also runs for enemies that failed to start
// or strayed out of view, so sprites, group and guns may be absent.
void Enemy::Destroy()
{
    CombatLinks& links = CombatLinks::Get();
    // The camera must let go of the enemy before the slot is used again.
    if (LinkCheck::IsSet(links.m_cameraTarget, "CombatLinks.m_cameraTarget") &&
        LinkCheck::IsSet(links.m_setCameraTarget, "CombatLinks.m_setCameraTarget") && links.m_cameraTarget() == this)
    {
        links.m_setCameraTarget(nullptr);
    }
    // The sprites are pooled entities: they are marked for destruction and not deleted, and the
    // pointers are cleared for the slot's next use.
    for (AnimatedSprite** sprite : {&m_bodySprite, &m_shadowSprite, &m_shockSprite})
    {
        if (*sprite != nullptr)
        {
            (*sprite)->SetToDestroy();
            *sprite = nullptr;
        }
    }
    m_booster.reset();
    LeaveCollisionList();
    LeaveGroup();
    for (auto& gun : m_guns)
    {
        gun->Destroy();
    }
    m_guns.clear();
    // Reports the end of any enemy, not just of killed ones. By now it has no sprites, guns or
    // group, so the receiver cannot ask for its section or waypoint.
    if (LinkCheck::IsSet(links.m_enemyKilled, "CombatLinks.m_enemyKilled"))
    {
        links.m_enemyKilled(this);
    }
    --s_enemyCount;
    m_state = STATE_DEAD;
}

// Keeps a waiting boss turning towards the robot with its guns in line with the body. Without a
// robot it stands still.
void Enemy::UpdateBossWait(float dt)
{
    _Vector2<float> robot;
    if (!CombatLinks::RobotPosition(robot))
    {
        return;
    }
    m_weaponsAngle = AngleIndex::Heading(robot - m_position);
    TurnTowards(m_weaponsAngle, m_properties->m_turnSpeed, dt);
    for (auto& gun : m_guns)
    {
        gun->Update(dt, m_position, Gun::Angle(m_angle), Gun::Angle(m_angle), nullptr, false);
    }
}

// Draws the enemy into its slot on the interface by borrowing its own sprites: they are moved,
// scaled and faded, drawn at once and then put back. Each change made here needs its counterpart
// below, or the enemy in the field would show it.
void Enemy::DrawInMiniTarget(Vantle::ComponentVisual* visual)
{
    using namespace EnemyLocal;
    _Vector2<float> p;
    float height = 0.0f;
    CombatLinks const& links = CombatLinks::Get();
    if (m_bodySprite == nullptr || m_bodySprite->GetCurrentAnimation() == nullptr ||
        !LinkCheck::IsSet(links.m_miniTargetSlot, "CombatLinks.m_miniTargetSlot") ||
        !links.m_miniTargetSlot(visual, p, height))
    {
        return;
    }
    float const size = std::max(m_bodySprite->GetWidth(), m_bodySprite->GetHeight());
    // A sprite without size cannot be fitted to the slot.
    if (size <= 0.0f)
    {
        return;
    }
    // Fits the longer side to the slot's height: a sprite 200 across in a slot of 50 gets a factor
    // of 0.25.
    float const k = height / size;
    int const layer = m_bodySprite->GetDrawLayer();
    _Vector2<float> const position = m_bodySprite->GetPos();
    Colour const colour = m_bodySprite->GetColour();
    // Keeps the lower 24 bits, the colour, and replaces the top 8, the alpha, with 180 of 255.
    Colour const faded((colour.GetARGB() & 0x00FFFFFFu) | (kMiniTargetAlpha << 24));
    m_bodySprite->SetScale(m_properties->m_scale * k);
    m_bodySprite->SetPos(p);
    m_bodySprite->SetDrawLayer(DRAWLAYER_UI);
    m_bodySprite->SetColour(faded);
    m_bodySprite->DrawNow(0);
    m_bodySprite->SetScale(m_properties->m_scale);
    m_bodySprite->SetPos(position);
    m_bodySprite->SetDrawLayer(layer);
    m_bodySprite->SetColour(colour);
    for (auto& gun : m_guns)
    {
        // Brings the turret sprite to its current place without any time passing, because that
        // place is saved and shifted below.
        gun->Update(0.0f, m_position, Gun::Angle(m_angle), Gun::Angle(m_weaponsAngle), nullptr, false);
        AnimatedSprite* turret = gun->GetTurretSprite();
        if (turret == nullptr)
        {
            continue;
        }
        _Vector2<float> const turretAt = turret->GetPos();
        Colour const turretColour = turret->GetColour();
        Colour const turretFaded((turretColour.GetARGB() & 0x00FFFFFFu) | (kMiniTargetAlpha << 24));
        turret->SetPos(turretAt + (p - m_position));
        turret->SetScale(m_properties->m_scale * k);
        turret->SetDrawLayer(DRAWLAYER_UI);
        turret->SetColour(turretFaded);
        gun->DrawNow();
        turret->SetScale(m_properties->m_scale);
        turret->SetPos(turretAt);
        turret->SetDrawLayer(layer);
        turret->SetColour(turretColour);
    }
}

// Wakes this enemy and the other bosses still waiting. It is already idle when the loop meets it,
// so it is not started twice.
void Enemy::ReturnToNormalAfterPanWait()
{
    ToIdle();
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_ENEMY); entity != nullptr; entity = entity->GetNext())
    {
        auto* enemy = static_cast<Enemy*>(entity);
        if (enemy->m_state == STATE_BOSS_WAIT)
        {
            enemy->ToIdle();
        }
    }
}

// Turns the enemy to the point at once, without a turning speed, and sets it moving there.
void Enemy::SetSpawnTargetPos(_Vector2<float> const& point)
{
    m_moveTarget = point;
    SetAngle(AngleIndex::Heading(point - m_position));
    ToMoving();
}

int Enemy::GetSectionId() const
{
    return m_group != nullptr ? m_group->GetSectionId() : -1;
}

WayPointInstance* Enemy::GetWaypoint() const
{
    return m_group != nullptr ? m_group->GetCurrentWaypoint() : nullptr;
}

// Sets the turrets alone; m_weaponsAngle keeps its value and is used again by the next
// UpdateWeapons.
void Enemy::SetWeaponsAngle(float degrees)
{
    for (auto& gun : m_guns)
    {
        gun->SetTurretAngle(Gun::Angle(WrapAngle(degrees)));
    }
}

// Brings an enemy back for the credits. If dying has cost it its group, it gets one of its own
// with itself as leader, which LeaveGroup later deletes. The collision type cleared by dying is
// restored so that it can join a list again.
void Enemy::CreditsResurrect()
{
    if (m_group == nullptr)
    {
        auto* group = new EnemyGroup(nullptr);
        group->AddMember(this);
        group->SetLeader(this);
        m_group = group;
        m_formationOffset = _Vector2<float>();
    }
    m_collisionType = Collision::CF_ENEMY;
    ToIdle();
}

// The silent way skips the explosion, the sound and the "dying" animation. It leaves the group to
// ToDead and the collision list to the check in the next update.
void Enemy::CreditsToDying(bool silent)
{
    if (!silent)
    {
        ToDying();
        return;
    }
    m_collisionType = 0;
    m_state = STATE_DYING;
    m_stateTime = 0.0f;
}

// Refused while a push lasts: the state stays as it was and the caller is not told. A call while
// already moving restarts the state's clock but not the animation.
void Enemy::ToMoving()
{
    if (m_pushTime > 0.0f)
    {
        return;
    }
    if (m_state != STATE_MOVING)
    {
        PlayBoth("moving");
    }
    m_state = STATE_MOVING;
    m_stateTime = 0.0f;
}

// Melee crawlers do not stand idle and are sent moving instead, so callers cannot count on the
// idle state afterwards.
void Enemy::ToIdle()
{
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_MELEE_CRAWLER))
    {
        ToMoving();
        return;
    }
    if (m_state != STATE_IDLE)
    {
        PlayBoth("idle");
        for (auto& gun : m_guns)
        {
            gun->SetTurretAngle(Gun::Angle(m_angle));
            if (gun->GetTurretSprite() != nullptr)
            {
                gun->GetTurretSprite()->PlayAnimation(Vantle::AsciiString("idle"));
            }
        }
        // Puts back the size in case it was changed, as a helicopter's is by its crash before the
        // credits revive it.
        if (m_bodySprite != nullptr && m_properties != nullptr)
        {
            m_bodySprite->SetScale(m_properties->m_scale);
        }
    }
    m_state = STATE_IDLE;
    m_stateTime = 0.0f;
}

// Closes the turret. While hidden it takes a reduced share of damage and ignores contact with the
// robot, but it can still be attacked.
void Enemy::ToHidden()
{
    PlayBoth("close");
    m_state = STATE_HIDDEN;
    m_stateTime = 0.0f;
    IsOnScreenCue(EnemyLocal::kSoundTurretClose);
    for (auto& gun : m_guns)
    {
        if (gun->GetTurretSprite() != nullptr)
        {
            gun->GetTurretSprite()->PlayAnimation(Vantle::AsciiString("close"));
        }
    }
}

bool Enemy::IsAttackable()
{
    return m_state != STATE_DYING && m_state != STATE_DEAD;
}

// Moves the position and the collision circle together. The sprites follow in the next Update.
void Enemy::SetPos(_Vector2<float> const& position)
{
    m_position = position;
    m_circle.SetPosition(position);
}

// Records where the enemy stands relative to the leader as its place in the formation: at (130,
// 20) with a leader at (100, 50) it is (30, -30). Without a leader the old offset stays. Adding
// the enemy to the group's members is up to the caller.
void Enemy::SetGroup(EnemyGroup* group)
{
    m_group = group;
    if (group != nullptr && group->GetLeader() != nullptr)
    {
        _Vector2<float> const& leader = group->GetLeader()->GetPos();
        m_formationOffset = _Vector2<float>(m_position.x - leader.x, m_position.y - leader.y);
    }
}

void Enemy::JoinCollisionList(bool contact)
{
    // Must happen before the target changes, because the target tells which list the enemy is on.
    // It also makes a switch from one list to the other a single call.
    LeaveCollisionList();
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (builder == nullptr)
    {
        return;
    }
    m_collisionTarget = contact ? EnemyLocal::kContactTargets : 0;
    (contact ? builder->GetContactList() : builder->GetQuietList()).Add(this);
    m_inCollisionList = true;
}

// Does nothing for an enemy on no list, so the ways out of play may all call it.
void Enemy::LeaveCollisionList()
{
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (!m_inCollisionList || builder == nullptr)
    {
        return;
    }
    (m_collisionTarget == EnemyLocal::kContactTargets ? builder->GetContactList() : builder->GetQuietList())
        .Remove(this);
    m_inCollisionList = false;
}

// Presents the two lists to the collision code: the contact list, whose enemies look for players
// and buildings, and the quiet list, whose enemies have no targets of their own.
Enemy::Builder::Builder()
    : TypedEntityBuilder<Enemy>(ENTITY_TYPE_ENEMY, Vantle::AsciiString("EnemyProperties"), kPoolSize, 0),
      m_targetingCursor(nullptr)
{
    m_collisionLists.clear();
    m_collisionLists.push_back(&m_contactList);
    m_collisionLists.push_back(&m_quietList);
    m_targetingCursor = GetFirst();
}

// Collects the templates with a looping sound once they are loaded, so that the passes before and
// after each update need not search all of them.
void Enemy::Builder::LoadContent()
{
    TypedEntityBuilder<Enemy>::LoadContent();
    m_loopingTemplates.clear();
    int const count = GetPropertyTemplateCount();
    for (int index = 0; index < count; ++index)
    {
        GameProperty* typed = GameProperty::TryCastTo(GetPropertyTemplate(index), &EnemyProperties::TypeInfo);
        EnemyProperties* enemy = static_cast<EnemyProperties*>(typed);
        if (enemy != nullptr && !enemy->m_soundLooping.IsEmpty())
        {
            m_loopingTemplates.push_back(enemy);
        }
    }
}

// Prepares the shared state the enemies' updates rely on: cleared sound requests, a targeting
// cursor and the view circle.
void Enemy::Builder::PreUpdate(float)
{
    using namespace EnemyLocal;
    for (EnemyProperties* enemy : m_loopingTemplates)
    {
        enemy->m_loopingSoundRequested = false;
    }
    m_targetingCursor = GetFirst();
    int const count = GetCount();
    // The walk starts at a random enemy, so the first in the list is not favoured as a target.
    // With 5 enemies the cursor moves on by 0 to 4 places. An empty pool leaves it null.
    if (count >= 1)
    {
        u32 const skip = Math::g_random.NextBelow(static_cast<u32>(count));
        for (u32 step = 0; step < skip && m_targetingCursor != nullptr; ++step)
        {
            m_targetingCursor = GetNext(m_targetingCursor);
        }
    }
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    if (EntityGameLinks::GetCurrentStateName() == GAME_STATE_GAME && camera != nullptr)
    {
        _Vector3<float> const& at = camera->GetPosition();
        m_viewCircle.SetPosition(_Vector2<float>(at.x, at.y));
        // The bounds must be worked out before they are read. A view 1000 wide gives a radius of
        // 800.
        camera->CalcBounds();
        m_viewCircle.SetRadius(kViewWidthShare * (camera->GetBounds().m_maxX - camera->GetBounds().m_minX));
    }
    else
    {
        m_viewCircle.SetPosition(_Vector2<float>());
        m_viewCircle.SetRadius(kOutsidePlayRadius);
    }
}

// Starts or stops each kind's looping sound by what its enemies requested in this update. A sound
// already playing is left alone, so it does not restart while enemies come and go.
void Enemy::Builder::PostUpdate(float)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    for (EnemyProperties* enemy : m_loopingTemplates)
    {
        if (enemy->m_loopingSoundRequested)
        {
            if (enemy->m_loopingSoundInstance != nullptr && enemy->m_loopingSoundInstance->IsPlaying())
            {
                continue;
            }
            SoundCue* cue = sounds != nullptr ? sounds->GetCue(enemy->m_soundLooping) : nullptr;
            if (cue != nullptr)
            {
                // Takes over an instance that is already playing, so that the cue is not heard
                // twice.
                enemy->m_loopingSoundInstance = cue->IsPlaying() ? cue->GetPlayingInstance() : cue->Play(-1);
            }
            else if (sounds != nullptr)
            {
                Vantle::MissingNames::Report(Vantle::MissingNames::kSoundCue, enemy->m_soundLooping._GetPtr(),
                                             Vantle::MissingNames::Where());
            }
            continue;
        }
        // No enemy of this kind asked for the sound, so it ends and the pointer to the instance is
        // dropped.
        if (enemy->m_loopingSoundInstance != nullptr && enemy->m_loopingSoundInstance->IsPlaying())
        {
            enemy->m_loopingSoundInstance->Stop(0.0f);
        }
        enemy->m_loopingSoundInstance = nullptr;
    }
}

// Hands out the enemies in turn and starts over after the last, so null means there are none. The
// cursor is shared by all callers, and each search goes on where the previous one stopped, which
// spreads targets over the enemies.
IEntity* Enemy::Builder::TargetingGetNextEnemy()
{
    if (m_targetingCursor == nullptr)
    {
        IEntity* first = GetFirst();
        m_targetingCursor = first != nullptr ? GetNext(first) : nullptr;
        return first;
    }
    IEntity* current = m_targetingCursor;
    if (!current->IsActive())
    {
        // The enemy under the cursor has left the list since the frame began: its links no
        // longer lead through the enemies, so the walk starts again at the first.
        m_targetingCursor = nullptr;
        return TargetingGetNextEnemy();
    }
    // Moved on before returning, so the next call does not depend on the links of the enemy handed
    // out now.
    m_targetingCursor = GetNext(current);
    return current;
}

// Returns the first enemy in turn whose distance lies within the two limits, which need not be the
// closest. On null, nearest holds the closest of those outside the limits, too near or too far, or
// null if none qualified. It can also be set beside a returned target.
Entity* Enemy::Builder::GetTargetEnemy(_Vector2<float> const& point, float minimum, float maximum, Entity*& nearest)
{
    nearest = nullptr;
    IEntity* const first = TargetingGetNextEnemy();
    if (first == nullptr)
    {
        return nullptr;
    }
    // Distances are compared as squares: limits of 50 and 300 become 2500 and 90000, so an enemy
    // 400 away, at 160000, can only become the nearest.
    float const minimumSquared = minimum * minimum;
    float const maximumSquared = maximum * maximum;
    float best = 0.0f;
    IEntity* candidate = first;
    // Each enemy is looked at once at most, even if the list changed under the cursor.
    int remaining = GetCount();
    do
    {
        Enemy* enemy = static_cast<Enemy*>(candidate);
        // Being on a collision list limits the choice to enemies on screen.
        if (enemy->IsAttackable() && enemy->IsInCollisionList())
        {
            _Vector2<float> const& at = enemy->GetPos();
            float const distance = (at.x - point.x) * (at.x - point.x) + (at.y - point.y) * (at.y - point.y);
            if (distance >= minimumSquared && distance <= maximumSquared)
            {
                return enemy;
            }
            if (nearest == nullptr || distance < best)
            {
                nearest = enemy;
                best = distance;
            }
        }
        candidate = TargetingGetNextEnemy();
    } while (candidate != nullptr && candidate != first && --remaining > 0);
    return nullptr;
}
