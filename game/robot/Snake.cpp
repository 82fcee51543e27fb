/*
 * Runs the robot as a chain of linked segments, from its spawn through the landing to its death.
 * Update steps a state machine. In the idle state a movement mode chooses a target point and moves
 * the head position, which leaves nodes on a path, and UpdateSegments then sets the segments along
 * that path by their lengths. CalcLength refreshes the length, counts and average position that
 * trimming, the camera and the death test read. InsertSegment and CutSegment restart a timer, and
 * when it runs out ScanCombinations merges or mixes segments.
 */
#include "Snake.h"

#include "core/math/Random.h"
#include "game/base/DebugEnums.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Explosion.h"
#include "game/robot/FocusInput.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace SnakeLocal
{
constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 180.0f / kPi;
constexpr int kWanderItems = 5;
constexpr u32 kWanderCooldown = 4;
/// A target must lie within this share of the section's half-extents about its centre.
constexpr float kCentralBoxShare = 0.8f;
/// Trimming keeps this much path beyond the chain.
constexpr float kPathSpare = 128.0f;
/// The fly-in heads down and to the right.
_Vector2<float> const kFlyInDirection(0.70710677f, -0.70710677f);
// Negative because UpdateSpawning negates it again: the nodes are pushed by 300 units a second
// along the direction (-1, 0).
constexpr float kSpawningScroll = -300.0f;
constexpr float kSpawningWave = 20.0f;
constexpr float kSpawningWaveRate = 2.5f;
constexpr float kCameraGain = 1.2f;
constexpr float kMapTargetCameraGain = 1.75f;
// Seconds before the end of the death time at which the build-up cue and the head's roar begin.
constexpr float kDeathBuildLead = 2.2f;
constexpr float kDyingExplosionDistance = 50.0f;
/// The robot's slow-down while dying, per reference frame at 60 frames per second.
constexpr float kDyingDecayPerFrame = 0.95f;
constexpr float kReferenceFrameRate = 60.0f;
constexpr float kSegmentScaleExponent = 1.4f;
/// Shakes: fade mode, amplitude, rate and duration.
constexpr int kShakeConstant = 0;
constexpr int kShakeFading = 2;
constexpr float kDyingShakeAmplitude = 20.0f;
constexpr float kDyingShakeRate = 5.0f;
constexpr float kDyingShakeDuration = 1.0f;
constexpr float kDeadShakeAmplitude = 10.0f;
constexpr float kDeadShakeRate = 24.0f;
constexpr float kDeadShakeDuration = 4.0f;
constexpr float kLandingShakeAmplitude = 45.0f;
constexpr float kLandingShakeRate = 36.0f;
constexpr float kLandingShakeDuration = 3.0f;
/// The screen flash "deathExplosion".
constexpr int kDeathFlash = 2;
/// The slow motion of the death shockwave: start, recovery time and power.
constexpr float kDeathSlowStart = 0.2f;
constexpr float kDeathSlowDuration = 3.0f;
constexpr float kDeathSlowPower = 2.0f;
/// The head's flash while dying quickens and brightens toward the death.
constexpr float kDeathFlashPeak = 3.0f;
// Sixteen full turns in degrees. The angle grows with the square of the elapsed share, so at half
// time just four turns are done and the other twelve fall in the second half.
constexpr float kDeathFlashTurns = 5760.0f;
/// The landing's rubble: one big explosion beside the head every fifteenth of a second.
constexpr float kLandingRubbleInterval = 0.06666667f;
constexpr float kLandingRubbleHeadShare = 0.25f;
constexpr float kLandingRubbleSpread = 30.0f;
constexpr float kLandingSlowExponent = 1.5f;
/// The chain draws together by this share while a focus move charges, and springs out in the
/// leap.
constexpr float kStrikeCompression = 0.4f;
constexpr float kStrikeNudgeDuration = 0.5f;
constexpr float kStrikeNudgeAmplitude = 50.0f;
constexpr float kStrikeNudgeSwings = 2.0f;
/// The focus move's landing hits the first segments from the head, fading along the chain.
constexpr int kStrikeImpactSegments = 6;
constexpr float kStrikeImpactFade = 5.0f;
constexpr float kTravelAmbienceFade = 6.0f;
/// The walk's trail art points across the tail.
constexpr float kTrailTurn = 90.0f;
char const* const kRoarAnimation = "roar";
char const* const kDeadAnimation = "dead";
char const* const kOverrideColour = "OverrideColour";
char const* const kTravelAmbience = "ambChaosSTLP";
char const* const kPauseButtonIn = "@triggerPauseButtonIn";
char const* const kPauseButtonOut = "@triggerPauseButtonOut";

EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_SNAKE, "Snake", &MakeEntityBuilder<Snake::Builder>);

char const* const kResourcePremium = "resourcePremium";

/// The robot's own shockwave breaks its body apart: every segment it reaches explodes, the tail
/// through the robot, the head is spared, and a prism the scenario asks to collect only stops.
void SweepSegment(IEntity* entity, Explosion* shockwave)
{
    // The cast is unchecked, so the sweep must be given segments and no other kind of entity.
    SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
    if (segment->IsHead())
    {
        return;
    }
    Snake* robot = shockwave->GetOwner() != nullptr && shockwave->GetOwner()->GetType() == ENTITY_TYPE_SNAKE
                       ? static_cast<Snake*>(shockwave->GetOwner())
                       : nullptr;
    if (robot != nullptr && robot->GetTail() == segment)
    {
        // Goes through the robot so that it cuts the tail off and clears its own pointer.
        // Exploding the segment directly would leave m_tail naming a dead one.
        robot->ExplodeTail();
        return;
    }
    if (segment->IsTail())
    {
        // This tail is not the one held by the shockwave's owner, so its robot is looked up
        // through the segment itself.
        segment->GetSnake()->ExplodeTail();
        return;
    }
    SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
    if (properties != nullptr && properties->GetName() == Vantle::AsciiString(kResourcePremium) &&
        SnakeWorld::GetInstance().m_collectPowerupScenario)
    {
        segment->SetVelocity(_Vector2<float>());
        return;
    }
    segment->ForceImmediateExplosion();
}

_Vector2<float> Direction(float degrees)
{
    float const radians = degrees / kDegrees;
    return _Vector2<float>(std::cos(radians), std::sin(radians));
}

float HeadingOf(_Vector2<float> const& direction)
{
    // A zero vector gives heading 0, since atan2(0, 0) is 0. Callers that pass the result of
    // Normalised can meet that case.
    return Entity::WrapAngle(std::atan2(direction.y, direction.x) * kDegrees);
}

// Gives the signed turn in the range above -180 up to and including 180. From 350 to 10 the
// difference of -340 becomes +20, and an exact half turn comes out as +180.
float ShortestTurn(float from, float to)
{
    float turn = to - from;
    while (turn > 180.0f)
    {
        turn -= 360.0f;
    }
    while (turn <= -180.0f)
    {
        turn += 360.0f;
    }
    return turn;
}

_Vector2<float> Normalised(_Vector2<float> const& v)
{
    float const length = v.Length();
    // A vector without length has no direction, so it stays zero instead of dividing by zero. Walk
    // gets no sway from it, and FocusMoveJump no distance.
    return length > 0.0f ? v * (1.0f / length) : _Vector2<float>();
}

/// Releases the emitter held and starts the named one in its place, placed and turned.
void ReplaceEffect(SegmentPowerupBase::EmitterPtr& effect, char const* name, unsigned int layer,
                   _Vector2<float> const& position, float degrees)
{
    SegmentPowerupBase::ReleaseEmitter(effect);
    effect = SegmentPowerupBase::CreateEmitter(Vantle::AsciiString(name), layer);
    SegmentPowerupBase::PlaceEmitter(effect, position);
    SegmentPowerupBase::TurnEmitter(effect, degrees);
}

void PlaySprite(AnimatedSprite* sprite, char const* animation)
{
    if (sprite != nullptr)
    {
        sprite->PlayAnimation(Vantle::AsciiString(animation));
    }
}
} // namespace SnakeLocal
} // namespace

// ---------------------------------------------------------------------------------------------
// Builder

Snake::Builder::Builder()
    : TypedEntityBuilder<Snake>(ENTITY_TYPE_SNAKE, Vantle::AsciiString("SnakeProperties"), 1, 0), m_baseScale(nullptr)
{
    // Explosions sit below the robot: the robot lends them what its shockwave does to its body.
    Explosion::SetSegmentSweep(Explosion::SegmentSweep(&SnakeLocal::SweepSegment));
}

void Snake::Builder::LoadContent()
{
    BaseEntityBuilder::LoadContent();
    // Without a default template the scale property is not made, and m_baseScale stays null as the
    // constructor set it.
    GamePropertyContainer* defaults = GetDefaultPropertyTemplate();
    if (defaults == nullptr)
    {
        return;
    }
    GamePropertyContainer::MakeOrUpdateProperty<float>(defaults, m_baseScale, Vantle::AsciiString("p_baseScale"), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Life

Snake::Snake()
    : m_properties(nullptr), m_state(SNAKESTATE_SPAWNING), m_stateTime(0.0f), m_previousStateTime(0.0f),
      m_landingEffectTimer(0.0f), m_waveTime(0.0f), m_zoomRules(nullptr), m_health(0.0f),
      m_wanderSelector(SnakeLocal::kWanderCooldown), m_movementMode(SNAKEMOVE_WANDER), m_desiredHeading(0.0f),
      m_length(0.0f), m_segmentCount(0), m_playableCount(0), m_segmentCost(0), m_combinationTimer(0.0f),
      m_head(nullptr), m_tail(nullptr), m_target(nullptr), m_targetRestTimer(0.0f), m_dyingExplosionTimer(0.0f),
      m_drag(0.0f), m_focusFiring(false), m_focusMoving(false), m_victory(false), m_landingPathLength(0.0f),
      m_spacingScale(1.0f), m_compression(1.0f), m_lastRoarTime(0.0f), m_cameraTarget2(nullptr), m_targetTime(0.0f),
      m_circle(_Vector2<float>(), 1.0f), m_lastInserted(nullptr), m_respawnedCount(0), m_spawnAttempts(0),
      m_respawnAbandoned(0), m_reclaimedCost(0), m_selfDestructCount(0), m_reclaimTimer(0.0f), m_prismRewardCount(0),
      m_prismTimer(0.0f), m_reclaiming(false), m_collapsing(false), m_sequenceFlash(false)
{
}

Snake::~Snake() = default;

void Snake::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    GamePropertyContainer* container = property.Get();
    m_properties = container != nullptr && container->GetInheritsFrom(&SnakeProperties::TypeInfo)
                       ? static_cast<SnakeProperties*>(container)
                       : nullptr;
}

// Puts the run state back to its starting values, so a second Init does not begin with the path,
// target or counters of the run before. InitSegments has to come last: it places the segments at
// m_position, and the combination timer it starts would be cleared by the resets above it.
void Snake::Init(EntitySpawnInfo* info)
{
    using namespace SnakeLocal;
    m_targetTime = 0.0f;
    m_path.SetTotalLength(0.0f);
    m_path.SetSegmentLength(kPathSegmentLength);
    m_path.Clear();
    m_spacingScale = m_compression = 1.0f;
    m_cameraTarget2 = nullptr;
    m_target = nullptr;
    m_waveTime = m_lastRoarTime = 0.0f;
    m_lastInserted = nullptr;
    m_respawnedCount = m_spawnAttempts = m_respawnAbandoned = m_reclaimedCost = m_selfDestructCount = 0;
    m_prismRewardCount = 0;
    m_reclaimTimer = m_prismTimer = 0.0f;
    m_reclaiming = m_collapsing = m_sequenceFlash = false;
    SegmentPowerupBase::ReleaseEmitter(m_headEffect);
    SegmentPowerupBase::ReleaseEmitter(m_respawnEffect);
    m_drag = 0.0f;
    m_focusFiring = m_focusMoving = m_victory = false;
    m_position = info != nullptr ? info->m_position : _Vector2<float>();
    m_targetPosition = m_averagePosition = m_position;
    m_velocity = info != nullptr ? info->m_velocity : _Vector2<float>();
    m_angle = 0.0f;
    m_playableCount = m_segmentCount = 0;
    m_state = SNAKESTATE_SPAWNING;
    m_stateTime = m_previousStateTime = 0.0f;
    m_movementMode = SNAKEMOVE_WANDER;
    m_desiredHeading = 0.0f;
    m_combinationTimer = 0.0f;
    m_ejectedSegments.clear();
    m_landingPathLength = 0.0f;
    m_targetRestTimer = 0.0f;
    float const radius = m_properties != nullptr ? m_properties->m_headRadius : 1.0f;
    m_circle.SetPosition(m_targetPosition);
    m_circle.SetRadius(radius);
    m_collisionShape = &m_circle;
    m_collisionType = Collision::CF_SNAKE_HEAD;
    m_collisionTarget = Collision::CF_ENEMY;
    SnakeWorld& world = SnakeWorld::GetInstance();
    // Points into the property block chosen for the device. It is null without properties, so
    // StartRampaging and UpdateCamera test it first.
    m_zoomRules = m_properties == nullptr ? nullptr
                  : world.m_tablet        ? &m_properties->m_tabletZoom
                                          : &m_properties->m_phoneZoom;
    m_health = m_properties != nullptr ? m_properties->m_health : 0.0f;
    m_wanderSelector = RandomSelectorRegrowth(kWanderCooldown);
    m_wanderSelector.Init();
    // Five items of equal chance with the ids 0 to 4. ChooseWanderPoint maps these ids to the
    // middle and the four corners, so a change in the count needs a matching case there.
    for (int item = 0; item < kWanderItems; ++item)
    {
        RandomSelectorRegrowth::ChanceItem chance;
        chance.m_maximumChance = chance.m_currentChance = chance.m_regrowth = 1.0f;
        chance.m_id = static_cast<u32>(item);
        chance.m_cooldown = 0;
        chance.m_masked = false;
        m_wanderSelector.AddItem(chance);
    }
    world.m_snake = this;
    InitSegments();
}

// Returns null when there is no entity manager, when nothing was created, or when the new entity
// is already marked for destruction. Callers have to test the result.
SnakeSegment* Snake::CreateSegment(Vantle::AsciiString const& templateName)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    info.m_position = m_position;
    IEntity* entity = manager->Create(ENTITY_TYPE_SEGMENT, &info, templateName);
    return entity != nullptr && !entity->IsSetToDestroy() ? static_cast<SnakeSegment*>(entity) : nullptr;
}

void Snake::InitSegments()
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    struct HeadChoice
    {
        GadgetType::GadgetType m_gadget;
        char const* m_template;
    };
    // The order is the priority, since the search stops at the first gadget equipped. With both
    // the flame and the healing head equipped the robot gets "headFlame".
    HeadChoice const heads[] = {{GadgetType::GADGET_FLAME_HEAD, "headFlame"},
                                {GadgetType::GADGET_HEALING_HEAD, "headHealing"},
                                {GadgetType::GADGET_RAPIDFIRE_HEAD, "headRapidFire"},
                                {GadgetType::GADGET_PERCUSSIVE_ROAR, "headRoar"}};
    char const* head = "headDefault";
    for (HeadChoice const& choice : heads)
    {
        if (world.IsGadgetEquipped(choice.m_gadget))
        {
            head = choice.m_template;
            break;
        }
    }
    m_head = CreateSegment(Vantle::AsciiString(head));
    m_tail = CreateTail();
    // Both ends must exist before either is linked, so a failed creation does not leave half a
    // chain.
    if (m_head == nullptr || m_tail == nullptr)
    {
        return;
    }
    // A bare chain is the head and the tail linked to each other. Later segments go in between,
    // which is why many walks start after the head and stop at m_tail.
    m_head->Insert(this, nullptr, m_tail, 0, true);
    m_tail->Insert(this, m_head, nullptr, 0, true);
    m_combinationTimer = m_properties != nullptr ? m_properties->m_transformDelay : 0.0f;
}

void Snake::Destroy()
{
    SegmentPowerupBase::ReleaseEmitter(m_trailEffect);
    SegmentPowerupBase::ReleaseEmitter(m_groundEffect);
    SegmentPowerupBase::ReleaseEmitter(m_headEffect);
    SegmentPowerupBase::SetEmitterState(m_respawnEffect, Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    SegmentPowerupBase::ReleaseEmitter(m_respawnEffect);
    SnakeWorld::GetInstance().StopCue(SnakeLocal::kTravelAmbience);
    for (SnakeSegment* end : {m_head, m_tail})
    {
        if (end != nullptr)
        {
            end->SetToDestroy();
        }
    }
    // Cleared at once, so that a later walk along the chain ends before its first step instead of
    // reading an end that is on its way out.
    m_head = m_tail = nullptr;
    SnakeWorld& world = SnakeWorld::GetInstance();
    // Another robot may have registered itself in Init by now, and its entry must stay.
    if (world.m_snake == this)
    {
        world.m_snake = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Frame

void Snake::Update(float dt)
{
    // The old and the new time together show that a moment was crossed in this frame. UpdateDying
    // uses the pair to start its build-up cue once.
    m_previousStateTime = m_stateTime;
    m_stateTime += dt;
    switch (m_state)
    {
    case SNAKESTATE_SPAWNING:
        UpdateSpawning(dt);
        break;
    case SNAKESTATE_IDLE:
        UpdateIdle(dt);
        break;
    case SNAKESTATE_DYING:
        UpdateDying(dt);
        break;
    case SNAKESTATE_SELF_DESTRUCT_FINISHED:
        CalcLength();
        UpdateSegments(dt);
        break;
    case SNAKESTATE_SELF_DESTRUCTING:
        UpdateSelfDestruct(dt);
        break;
    case SNAKESTATE_RESPAWNING:
        UpdateRespawing(dt);
        break;
    default:
        break;
    }
    // Runs after the state's own update, so the camera and the head's circle use this frame's
    // positions. It also runs for states that have no case above, such as SNAKESTATE_DEAD.
    UpdateCamera(dt);
    m_circle.SetPosition(m_position);
    // The song paused by the robot's death plays again once it is rebuilt, after the rebuild's
    // sting.
    SnakeWorld& world = SnakeWorld::GetInstance();
    if ((m_state == SNAKESTATE_RESPAWNING || m_state == SNAKESTATE_IDLE) && world.IsSongPaused() &&
        !world.IsCuePlaying("reconstructSting"))
    {
        world.ResumeSong();
    }
}

void Snake::PostUpdate(float)
{
    // Drops the pointers to segments marked for destruction, because Draw follows this list
    // without testing its entries.
    m_ejectedSegments.erase(std::remove_if(m_ejectedSegments.begin(), m_ejectedSegments.end(),
                                           [](SnakeSegment* segment) { return segment->IsSetToDestroy(); }),
                            m_ejectedSegments.end());
    if (m_target != nullptr && m_target->IsSetToDestroy())
    {
        // A destroyed building leaves the robot resting before it chases buildings again.
        if (m_target->GetType() == ENTITY_TYPE_BUILDING && m_properties != nullptr)
        {
            m_targetRestTimer = m_properties->m_buildingTargetRest;
        }
        m_target = nullptr;
    }
}

// A timer of 0 is switched off. On running out it is zeroed before the scan, and
// UpdateCombinations then starts it again, so scans repeat at the transform delay and a chain with
// several matches settles one step at a time.
void Snake::RunCombinationTimer(float dt)
{
    if (m_combinationTimer <= 0.0f)
    {
        return;
    }
    m_combinationTimer -= dt;
    if (m_combinationTimer <= 0.0f)
    {
        m_combinationTimer = 0.0f;
        UpdateCombinations();
    }
}

void Snake::UpdateSpawning(float dt)
{
    using namespace SnakeLocal;
    // The existing nodes slide away while the new one is added at x = 0. The robot seems to swim
    // forward although its front stays on the spot, and the sine on y becomes a wave running down
    // the body.
    m_path.PushNodesAway(-kSpawningScroll * dt, _Vector2<float>(-1.0f, 0.0f));
    m_path.AddPosition(_Vector2<float>(0.0f, kSpawningWave * std::sin(kSpawningWaveRate * m_stateTime)), m_stateTime);
    RunCombinationTimer(dt);
    UpdateSegments(dt);
    CalcLength();
    // The length has just been refreshed, so the trim fits a chain that gained or lost a segment
    // in this frame.
    m_path.TrimPath(m_length + kPathSpare);
}

void Snake::TrimPath()
{
    // Keeps the path the chain now covers plus the spare, but not less than the length stored at
    // landing. A chain of 1000 compressed to 0.6 needs 728, and with a landing length of 1000 the
    // full 1000 stays.
    m_path.TrimPath(std::max(m_length * m_compression * m_spacingScale + SnakeLocal::kPathSpare, m_landingPathLength));
}

void Snake::UpdateIdle(float dt)
{
    RunCombinationTimer(dt);
    if (m_target != nullptr)
    {
        m_targetTime += dt;
    }
    if (SnakeWorld::GetInstance().DisablesSnakeMovement())
    {
        // The head position does not move and no path node is added here, yet the chain is still
        // measured and placed below.
        m_velocity = _Vector2<float>();
    }
    else
    {
        CalcTargetPos();
        switch (m_movementMode)
        {
        case SNAKEMOVE_FLYING_IN:
            FlyingMovement(dt);
            break;
        case SNAKEMOVE_LANDING:
            LandingMovement(dt);
            break;
        default:
            GroundMovement(dt);
            break;
        }
    }
    // Runs on below zero, which does no harm, as FindTarget just asks whether it is zero or less.
    m_targetRestTimer -= dt;
    CalcLength();
    // Uses the compression left by the previous frame. The next call sets the new one, which
    // UpdateSegments needs in order to place the chain.
    TrimPath();
    UpdateSnakeCompression();
    bool const airborne = m_movementMode == SNAKEMOVE_FLYING_IN || m_movementMode == SNAKEMOVE_LANDING;
    // In the air the segments are still set on the path, but no time passes for them.
    UpdateSegments(airborne ? 0.0f : dt);
    if (m_sequenceFlash)
    {
        SetSegmentFlashBySequence();
    }
    // Uses the count CalcLength made above. A chain with nothing but its ends and transient
    // segments counts as empty, and the robot dies.
    if (m_playableCount == 0)
    {
        ToDying();
    }
}

void Snake::ToDying()
{
    // Restarted because both the flash and the end of the dying phase are measured from this
    // moment.
    m_stateTime = m_previousStateTime = 0.0f;
    m_state = SNAKESTATE_DYING;
    m_dyingExplosionTimer = 0.0f;
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    // UpdateCamera blends from this point to the robot over the death time, so it must be stored
    // before the camera moves again.
    m_dyingCameraPosition = world.m_camera.m_lookAt;
    world.RequestCameraShake(kShakeConstant, kDyingShakeAmplitude, kDyingShakeRate, kDyingShakeDuration);
    world.RequestScreenFlash(kDeathFlash);
    EntityManager* manager = EntityManager::GetInstance();
    for (IEntity* entity = manager != nullptr ? manager->GetFirst(ENTITY_TYPE_SEGMENT) : nullptr; entity != nullptr;
         entity = entity->GetNext())
    {
        SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
        // Loose segments go up with the robot. Those already marked for destruction are skipped,
        // so they do not explode a second time.
        if (segment->GetState() == SnakeSegment::STATE_LOOSE && !segment->IsSetToDestroy())
        {
            segment->ForceImmediateExplosion();
        }
    }
    if (m_head != nullptr)
    {
        m_head->GetGun().Destroy();
    }
    // Paused, not stopped: Update resumes the song once the robot is respawning or idle again and
    // the rebuild's sting is over.
    world.PauseSong();
    SegmentPowerupBase::SetEmitterState(m_trailEffect, Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    SegmentPowerupBase::ReleaseEmitter(m_trailEffect);
    world.RequestNamed(SnakeRequest::REQUEST_HUD_TRIGGER, kPauseButtonOut);
}

// Looks the property up by name on each call and does nothing if the head, its sprite, the
// property list or the property is missing.
void Snake::SetHeadOverrideColour(float value)
{
    AnimatedSprite* body = m_head != nullptr ? m_head->GetBodySprite() : nullptr;
    Vantle::EffectPropertyList* properties = body != nullptr ? body->GetCurrentEffect()->GetProperties() : nullptr;
    Vantle::EffectProperty* property = properties != nullptr ? properties->GetProperty(SnakeLocal::kOverrideColour) : nullptr;
    if (property != nullptr)
    {
        property->Value<float>() = value;
    }
}

void Snake::UpdateDying(float dt)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    // The slow-down is given per reference frame and applied by elapsed time.
    m_velocity = m_velocity * std::pow(kDyingDecayPerFrame, kReferenceFrameRate * dt);
    // The velocity was scaled first. A frame of 1/60 s keeps 0.95 of it and one of 1/30 s keeps
    // 0.95 squared, about 0.90, so the robot slides equally far at both rates.
    m_position = m_position + m_velocity * dt;
    if (m_head != nullptr)
    {
        m_head->SetPos(m_position);
    }
    m_path.AddPosition(m_position, world.m_sessionTime);
    m_dyingExplosionTimer -= dt;
    float const deathTime = m_properties != nullptr ? m_properties->m_deathTime : 0.0f;
    // Without properties the death time is 0 and this branch is not entered, which is why the code
    // inside may read m_properties untested.
    if (m_stateTime < deathTime)
    {
        if (m_dyingExplosionTimer <= 0.0f)
        {
            float const angle = 360.0f * Math::g_random.NextUnit();
            SnakeWorld::CreateExplosion(Vantle::AsciiString("segmentExplosionSmall"),
                                        m_position + Direction(angle) * kDyingExplosionDistance, this,
                                        &EXPLOSION_TAG_SNAKE_DYING);
            // The wait is between half the interval and the whole of it, so the small explosions
            // do not fall into a steady beat.
            m_dyingExplosionTimer = m_properties->m_dyingExplosionInterval * (1.0f - 0.5f * Math::g_random.NextUnit());
        }
        // With a death time shorter than the build-up the cue plays on the first dying frame
        // instead of never.
        float const buildUp = std::max(deathTime - kDeathBuildLead, 0.0f);
        // True in the one frame that crosses the mark. With a death time of 5 s the mark is at 2.8
        // s, and a frame going from 2.79 to 2.81 fires. The old time is compared with <=, so a
        // mark at 0 is crossed by the first frame.
        if (m_previousStateTime <= buildUp && m_stateTime > buildUp)
        {
            world.PlayCue("wyrmDeathBuild");
            if (m_head != nullptr)
            {
                PlaySprite(m_head->GetBodySprite(), kRoarAnimation);
            }
        }
        // A flash that quickens and brightens toward the death.
        float const f = m_stateTime / deathTime;
        float const f2 = f * f;
        // The sine term is brought into the range 0 to 1 and scaled by 3 times f squared. At half
        // time the brightest value is 0.75, and at the end it is close to 3.
        SetHeadOverrideColour(kDeathFlashPeak * f2 * (std::sin(f2 * kDeathFlashTurns / kDegrees) + 1.0f) * 0.5f);
        return;
    }
    // Clears the override, so the dead head does not keep the last flash value.
    SetHeadOverrideColour(0.0f);
    ToDead();
}

// Leaves m_stateTime running on. It has reached the death time by now, so the blend in
// UpdateCamera stays at 1 and the camera rests on the robot.
void Snake::ToDead()
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    // The robot is passed as the owner, which is how SweepSegment recognises its tail when the
    // wave reaches it.
    SnakeWorld::CreateExplosion(Vantle::AsciiString("wyrmcrusherDeathShockwave"), m_position, this,
                                &EXPLOSION_TAG_FINAL_DEATH);
    world.RequestTimeModifier(kDeathSlowStart, kDeathSlowDuration, kDeathSlowPower);
    world.RequestCameraShake(kShakeFading, kDeadShakeAmplitude, kDeadShakeRate, kDeadShakeDuration);
    if (m_head != nullptr)
    {
        PlaySprite(m_head->GetBodySprite(), kDeadAnimation);
        PlaySprite(m_head->GetShadowSprite(), kDeadAnimation);
    }
    SnakeWorld::CreateExplosion(Vantle::AsciiString("segmentExplosionFinal"), m_position, this,
                                &EXPLOSION_TAG_SNAKE_DYING);
    world.PlayCue("wyrmDeathShockwave");
    world.PlayCue("wyrmDeathStingST");
    world.m_deathPosition = m_position;
    m_state = SNAKESTATE_DEAD;
}

void Snake::Draw()
{
    // Shadows are drawn before the sprites, so the shadow of one segment does not darken the body
    // of another. The walks run from tail to head, which puts the front segments on top.
    for (SnakeSegment* segment : m_ejectedSegments)
    {
        segment->DrawShadows();
    }
    // After ExplodeTail there is no back end to start the walk from, so the head is drawn alone.
    if (m_tail == nullptr)
    {
        if (m_head != nullptr)
        {
            m_head->DrawShadows();
            m_head->DrawSprites();
        }
        return;
    }
    for (SnakeSegment* segment = m_tail; segment != nullptr; segment = segment->GetPrevSegment())
    {
        segment->DrawShadows();
    }
    for (SnakeSegment* segment : m_ejectedSegments)
    {
        segment->DrawSprites();
    }
    for (SnakeSegment* segment = m_tail; segment != nullptr; segment = segment->GetPrevSegment())
    {
        segment->DrawSprites();
    }
}

// ---------------------------------------------------------------------------------------------
// Chain

void Snake::CalcLength()
{
    m_length = kBaseLength;
    _Vector2<float> sum;
    int count = 0;
    int playable = 0;
    for (SnakeSegment* segment = m_head; segment != nullptr; segment = segment->GetNextSegment())
    {
        SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
        m_length += properties != nullptr ? properties->m_length : 0.0f;
        // Sums offsets from the head position, so the mean has to be added to m_position again
        // below.
        sum = sum + (segment->GetPos() - m_position);
        ++count;
        if (!segment->IsTransient())
        {
            ++playable;
        }
    }
    m_averagePosition = count > 0 ? m_position + sum * (1.0f / static_cast<float>(count)) : m_position;
    // The two ends are taken off, and max guards a chain that has lost one. Head, three segments
    // and tail with one of the three transient give a segment count of 3 and a playable count of
    // 2.
    m_segmentCount = std::max(count - 2, 0);
    m_playableCount = std::max(playable - 2, 0);
    m_segmentCost = CalculateTotalSegmentsCostInBaseSegments();
}

int Snake::CalculateTotalSegmentsCostInBaseSegments() const
{
    int cost = 0;
    // Starts behind the head and stops at the tail, so neither end adds to the cost.
    for (SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
         segment != nullptr && segment != m_tail; segment = segment->GetNextSegment())
    {
        cost += segment->GetSegmentCost();
    }
    return cost;
}

void Snake::UpdateSegments(float dt)
{
    float distance = 0.0f;
    for (SnakeSegment* segment = m_head; segment != nullptr; segment = segment->GetNextSegment())
    {
        SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
        float const length = properties != nullptr ? properties->m_length : 0.0f;
        // Half the length is added before placing a segment and half after it, so each sits in the
        // middle of its own stretch: two segments of length 40 are centred at 20 and 60. The first
        // half also follows the drawn scale, and at half scale it shrinks to 0.5 to the power 1.4,
        // about 0.38 of itself.
        distance += length * std::pow(segment->GetDrawScale(), SnakeLocal::kSegmentScaleExponent) * 0.5f;
        _Vector2<float> position;
        WrappingElement<float, 360> angle;
        // Both factors squeeze the distances without touching the lengths themselves. At a
        // compression of 0.6 the centres at 20 and 60 move to 12 and 36.
        m_path.GetPositionAtDistance(distance * m_compression * m_spacingScale, position, angle);
        segment->UpdateMovement(dt, position, static_cast<float>(angle));
        distance += length * 0.5f;
    }
}

// Ejects the segment in front of the tail again and again until just the head is left there. An
// idle robot then finds no playable segment in its next update and starts to die.
void Snake::ForceKill()
{
    // A tail that has exploded is never read again; a segment that stays linked after its eject
    // (already on its way out) is cut, so every pass shortens the chain and the walk ends.
    while (m_tail != nullptr && !m_tail->IsSetToDestroy())
    {
        SnakeSegment* front = m_tail->GetPrevSegment();
        if (front == nullptr || front == m_head)
        {
            return;
        }
        front->ForceEarlyEject();
        if (m_tail != nullptr && !m_tail->IsSetToDestroy() && m_tail->GetPrevSegment() == front)
        {
            front->CutSegment();
        }
    }
}

void Snake::OnGameEnd()
{
    for (SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
         segment != nullptr && segment != m_tail;)
    {
        // Paying a bonus explodes its segment and cuts it out: step on first.
        SnakeSegment* next = segment->GetNextSegment();
        segment->OnGameEnd();
        segment = next;
    }
}

// Lists the chain in order from the head. Health is cut to a whole number, 72.9 becoming 72, an
// emergency segment is stored with 100, and segments in other states are left out.
void Snake::RecordSegments(std::vector<SegmentRecord>& records)
{
    records.clear();
    for (SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
         segment != nullptr && segment != m_tail; segment = segment->GetNextSegment())
    {
        SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
        if (properties == nullptr)
        {
            continue;
        }
        if (segment->GetState() == SnakeSegment::STATE_EMERGENCY)
        {
            records.push_back(SegmentRecord{properties->GetName(), 100});
        }
        else if (segment->GetState() == SnakeSegment::STATE_ATTACHED)
        {
            records.push_back(SegmentRecord{properties->GetName(), static_cast<int>(segment->GetHealth())});
        }
    }
}

void Snake::CollisionResponse(IEntity* other, _Vector2<float> const* separation)
{
    if (other == nullptr || m_properties == nullptr || other->GetType().Hash() != ENTITY_TYPE_ENEMY.Hash())
    {
        return;
    }
    auto* enemy = static_cast<Enemy*>(other);
    EnemyProperties const* template_ = enemy->GetEnemyProperties();
    if (template_ == nullptr)
    {
        return;
    }
    EnemyBehaviour::EnemyBehaviour const behaviour = template_->m_behaviour;
    // A turret is pushed just during a focus move, while the ground enemies, bomb trucks and mechs
    // named here are pushed by the ordinary walk too.
    bool const pushes = behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_GROUND ||
                        behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_BOMB_TRUCK ||
                        behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH ||
                        (behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_TURRET && m_focusMoving);
    if (!pushes)
    {
        return;
    }
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    // SetFocusTarget raises m_focusMoving and Walk lowers it. A collision damage of 10 with a
    // multiplier of 3 does 30 in between, and 10 at other times.
    float const factor = m_focusMoving && powerups != nullptr ? powerups->m_focusMove.m_focusRateMultiplier : 1.0f;
    enemy->TakeSnakeCollision(m_position, separation, m_properties->m_collisionDamage * factor);
}

bool Snake::TestSnakeCollision(_Vector2<float> const& position, float radius, _Vector2<float>& push)
{
    for (SnakeSegment* segment = m_head; segment != nullptr; segment = segment->GetNextSegment())
    {
        _Vector2<float> const offset = segment->GetPos() - position;
        float const distanceSquared = offset.LengthSquared();
        if (distanceSquared < radius * radius)
        {
            // The push points from the tested position toward the segment and is as long as the
            // overlap: radius 50 with the segment 30 away gives 20. If both lie on the same point
            // the push is zero, though the hit is still reported. The search ends at the first hit
            // from the head.
            push = SnakeLocal::Normalised(offset) * (radius - std::sqrt(distanceSquared));
            return true;
        }
    }
    return false;
}

SnakeSegment* Snake::GetSegmentUnderHeaviestFire()
{
    SnakeSegment* best = nullptr;
    for (SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
         segment != nullptr && segment != m_tail; segment = segment->GetNextSegment())
    {
        // Strictly greater, so on a tie the segment nearer the head wins. The first one is taken
        // even with no damage, so null means there are no segments between the ends.
        if (best == nullptr || segment->GetRecentDamage() > best->GetRecentDamage())
        {
            best = segment;
        }
    }
    return best;
}

SnakeSegment* Snake::GetSegmentLowestHealth()
{
    SnakeSegment* best = nullptr;
    float bestFraction = 0.0f;
    for (SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
         segment != nullptr && segment != m_tail; segment = segment->GetNextSegment())
    {
        // A maximum of 0 would divide by zero below, and emergency segments are not candidates.
        if (segment->GetState() == SnakeSegment::STATE_EMERGENCY || segment->GetMaxHealth() == 0.0f)
        {
            continue;
        }
        float const fraction = segment->GetHealth() / segment->GetMaxHealth();
        // Compares shares, not points: 30 of 100 counts as lower than 20 of 25. Full segments are
        // passed over, so null also means that nobody is hurt.
        if (fraction != 1.0f && (best == nullptr || fraction < bestFraction))
        {
            best = segment;
            bestFraction = fraction;
        }
    }
    return best;
}

void Snake::ExplodeTail()
{
    if (m_tail == nullptr)
    {
        return;
    }
    // Nothing may link to the exploded tail once its pool takes it back: the segment in front of
    // it (the head, when the chain is bare) ends the chain now.
    m_tail->CutSegment();
    m_tail->ForceImmediateExplosion();
    m_tail = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Run start and movement

void Snake::StartRampaging()
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (m_zoomRules != nullptr)
    {
        // Sets the current and the target scale together, so the run starts at the near zoom
        // instead of gliding there from an older view.
        world.m_camera.m_viewScale = world.m_camera.m_targetViewScale = m_zoomRules->m_minZoom;
    }
    m_path.Clear();
    float const heading = HeadingOf(kFlyInDirection);
    // The corner with the smallest x and the largest y. Since kFlyInDirection leads toward larger
    // x and smaller y, the robot flies into the section from there.
    m_entryPosition = _Vector2<float>(world.m_sectionMin.x, world.m_sectionMax.y);
    m_position = m_entryPosition;
    // Lays a straight path behind the corner, so the whole chain has somewhere to be on the first
    // frame.
    PregeneratePath(heading);
    m_position = m_path.GetHeadPosition();
    m_angle = heading;
    float const landingSpeed = m_properties != nullptr ? m_properties->m_landingSpeed : 0.0f;
    m_velocity = kFlyInDirection * landingSpeed;
    m_targetPosition = m_position + m_velocity;
    world.m_camera.m_lookAt = m_position;
    world.PlayCue("wyrmImpactBuild");
    m_spacingScale = 1.0f;
    m_stateTime = m_previousStateTime = 0.0f;
    m_state = SNAKESTATE_IDLE;
    m_movementMode = SNAKEMOVE_FLYING_IN;
    // The clouds the robot falls through, lined up with the view.
    ReplaceEffect(m_groundEffect, "clouds", DRAWLAYER_EFFECTS, world.m_camera.m_lookAt, HeadingOf(world.m_camera.m_up));
    UpdateSegments(0.0f);
    for (SnakeSegment* segment = m_head; segment != nullptr; segment = segment->GetNextSegment())
    {
        // One update of zero length lets the segments settle at their new places before the first
        // visible frame.
        segment->Update(0.0f);
        segment->PostUpdate(0.0f);
        segment->SetFlying(true);
    }
    if (m_head != nullptr)
    {
        m_entryPosition = m_head->GetPos();
        // A forecast from the speed and the fly-in time. FlyingMovement replaces it with the
        // head's real position at touchdown.
        m_landingPosition =
            m_head->GetPos() + m_velocity * (m_properties != nullptr ? m_properties->m_flyInTime : 0.0f);
    }
}

void Snake::StartCreditsState()
{
    m_stateTime = m_previousStateTime = 0.0f;
    m_state = SNAKESTATE_IDLE;
    // The mode is neither flying in nor landing, so UpdateIdle moves the robot by GroundMovement,
    // and CalcTargetPos picks its points inside the camera's view.
    m_movementMode = SNAKEMOVE_CREDITS;
}

void Snake::PregeneratePath(float heading)
{
    using namespace SnakeLocal;
    // The number of nodes depends on m_length, so it is measured first.
    CalcLength();
    m_path.Clear();
    float const start = SnakeWorld::GetInstance().m_sessionTime;
    _Vector2<float> const back = Direction(heading + 180.0f);
    float const spacing = m_path.GetSegmentLength();
    int const count = spacing > 0.0f ? static_cast<int>(m_length / spacing) : 0;
    // Starts with the farthest node, so the head's node is added last and the times rise by 0.01 s
    // per node. A length of 500 with a spacing of 20 gives 26 nodes, and a spacing of 0 gives just
    // the one at the head.
    for (int k = count; k >= 0; --k)
    {
        m_path.AddPosition(m_position + back * (spacing * static_cast<float>(k)), start - 0.01f * static_cast<float>(k));
    }
    UpdateSegments(0.0f);
}

void Snake::FlyingMovement(float dt)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    m_position = m_position + m_velocity * dt;
    SegmentPowerupBase::PlaceEmitter(m_groundEffect, world.m_camera.m_lookAt);
    // The time is counted from StartRampaging, which set it to 0. The frame that passes the limit
    // does the whole touchdown once, because the mode changes with it.
    if (m_properties != nullptr && m_stateTime > m_properties->m_flyInTime)
    {
        _Vector2<float> const head = m_head != nullptr ? m_head->GetPos() : m_position;
        if (m_head != nullptr)
        {
            m_landingPosition = head;
            m_head->SetAngle(m_angle);
        }
        m_movementMode = SNAKEMOVE_LANDING;
        world.PlayCue("wyrmImpactLand");
        ReplaceEffect(m_groundEffect, "landingRubble", DRAWLAYER_SHADOWS, head, m_angle);
        ReplaceEffect(m_trailEffect, "landing", DRAWLAYER_AIR_UNITS, head, m_angle);
        // The slow-down in LandingMovement runs over this time and must begin at 0.
        m_stateTime = m_previousStateTime = 0.0f;
        m_landingEffectTimer = 0.0f;
        if (m_head != nullptr)
        {
            SnakeWorld::CreateExplosion(Vantle::AsciiString("explosionBig"), head, m_head);
        }
        world.RequestCameraShake(kShakeFading, kLandingShakeAmplitude, kLandingShakeRate, kLandingShakeDuration);
        world.PlayCue("ambChaosST");
        world.PlayCue("bossWarningSiren");
        // TrimPath keeps at least this much path from now on.
        m_landingPathLength = m_length;
    }
    m_path.AddPosition(m_position, world.m_sessionTime);
}

void Snake::LandingMovement(float dt)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    m_landingEffectTimer += dt;
    float const landingTime = m_properties != nullptr ? m_properties->m_landingTime : 0.0f;
    if (m_stateTime <= landingTime && m_properties != nullptr)
    {
        // Falls from 1 to 0 over the landing, faster at first. Halfway it is 0.5 to the power 1.5,
        // about 0.35, so a landing speed of 1000 and a walking speed of 200 give about 483.
        float const f = std::pow(1.0f - m_stateTime / landingTime, kLandingSlowExponent);
        float const speed = m_properties->m_speed + f * (m_properties->m_landingSpeed - m_properties->m_speed);
        m_velocity = Direction(m_angle) * speed;
        if (m_head != nullptr)
        {
            for (SegmentPowerupBase::EmitterPtr const* effect : {&m_groundEffect, &m_trailEffect})
            {
                // Keeps the rubble and the landing effect under the head as it slides, turned the
                // way it faces.
                SegmentPowerupBase::PlaceEmitter(*effect, m_head->GetPos());
                SegmentPowerupBase::TurnEmitter(*effect, m_head->GetAngle());
            }
        }
        LandingRubble();
    }
    else
    {
        // The slide is over and the walk begins. The step below still uses the last landing
        // velocity, so the head does not stop for a frame.
        m_movementMode = SNAKEMOVE_WANDER;
        world.PlayCue("wyrmVocalLand");
        DoRoar(SNAKEROAR_LAND);
        // Takes the place of the landing effect in the same emitter, and starts at the tail, where
        // GroundMovement then keeps it.
        ReplaceEffect(m_trailEffect, "snakeTrail", DRAWLAYER_SHADOWS, GetTailPos(), 0.0f);
        if (m_trailEffect.Get() != nullptr)
        {
            m_trailEffect->ForceLooping(Vantle::IVantleParticleEmitter::LOOPINGTYPE_LOOP);
        }
        world.RequestNamed(SnakeRequest::REQUEST_HUD_TRIGGER, kPauseButtonIn);
    }
    m_position = m_position + m_velocity * dt;
    m_path.AddPosition(m_position, world.m_sessionTime);
}

void Snake::LandingRubble()
{
    using namespace SnakeLocal;
    if (m_landingEffectTimer < kLandingRubbleInterval || m_head == nullptr)
    {
        return;
    }
    // Set to 0 instead of reduced by the interval, so a long frame makes one explosion and does
    // not owe more.
    m_landingEffectTimer = 0.0f;
    AnimatedSprite const* body = m_head->GetBodySprite();
    float const width = body != nullptr ? body->GetWidth() : 0.0f;
    // The distance from the head's middle line is a quarter of its width plus up to 30 units. For
    // a width of 80 that is 20 to 50 units, and the coin toss below chooses the side.
    float offset = width * kLandingRubbleHeadShare + kLandingRubbleSpread * Math::g_random.NextUnit();
    if (Math::g_random.NextUnit() < 0.5f)
    {
        offset = -offset;
    }
    float const radians = m_angle / kDegrees;
    EntitySpawnInfo info;
    // (-sin, cos) is the heading turned by a quarter turn, so the offset goes straight to the
    // side.
    info.m_position = m_head->GetPos() + _Vector2<float>(-std::sin(radians), std::cos(radians)) * offset;
    info.m_secondary = _Vector2<float>(0.0f, Math::g_random.NextUnit() - 0.5f);
    info.m_angle = 360.0f * Math::g_random.NextUnit();
    info.m_owner = m_head;
    SnakeWorld::CreateExplosion(Vantle::AsciiString("explosionBig"), info);
}

_Vector2<float> Snake::GetTailPos() const
{
    return m_tail != nullptr ? m_tail->GetPos() : m_position;
}

void Snake::GroundMovement(float dt)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (m_properties == nullptr)
    {
        return;
    }
    FocusInput* focus = world.m_focusInput;
    bool const focusMove = focus != nullptr && focus->GetFocusFunction() == FocusInput::FOCUSFUNCTION_MOVE;
    _Vector2<float> point;
    float jump = 0.0f;
    // Fills jump with the progress of the leap. While the focus input is charging or cooling down
    // the robot still goes through Walk, which shortens its time step.
    if (focusMove && focus->IsFocusFiring(point, jump))
    {
        FocusMoveJump(jump);
    }
    else
    {
        Walk(dt, focusMove);
    }
    // Added after a leap as well as a step, so the body follows the head along the same line. The
    // node lies one unit behind the head position, as Direction gives a vector of length 1.
    m_path.AddPosition(m_position - Direction(m_angle), world.m_sessionTime);
    if (m_tail != nullptr)
    {
        SegmentPowerupBase::PlaceEmitter(m_trailEffect, m_tail->GetPos());
        SegmentPowerupBase::TurnEmitter(m_trailEffect, kTrailTurn - m_tail->GetAngle());
    }
}

void Snake::FocusMoveJump(float fraction)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    // Not null here, because GroundMovement calls this method just when the same pointer has
    // reported a leap.
    FocusInput* focus = world.m_focusInput;
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    // Exactly 0 marks the start of the leap, so the cue and the roar belong to that moment.
    if (fraction == 0.0f)
    {
        world.PlayCue("gadgetStrikeJump");
        if (m_head != nullptr)
        {
            PlaySprite(m_head->GetBodySprite(), kRoarAnimation);
        }
    }
    // UpdateSnakeCompression stored the start while charging, and SetFocusTarget stored the aim.
    // Both stay fixed during the leap, so it runs in a straight line.
    _Vector2<float> const direction = Normalised(m_focusTarget - m_strikeStart);
    SetAngle(HeadingOf(direction));
    float distance = m_length;
    if (powerups != nullptr)
    {
        // The upper limit is raised to the lower one if the settings have them crossed, since
        // std::clamp is undefined for a high bound below the low one. A length of 300 with a
        // multiplier of 2 and limits of 200 and 500 gives 500.
        distance = std::clamp(m_length * powerups->m_focusMove.m_focusRangeMultiplier, powerups->m_focusMoveMinDist,
                              std::max(powerups->m_focusMoveMinDist, powerups->m_focusMoveMaxDist));
    }
    _Vector2<float> const min = world.m_sectionMin - _Vector2<float>(world.m_sectionEdge, world.m_sectionEdge);
    _Vector2<float> const max = world.m_sectionMax + _Vector2<float>(world.m_sectionEdge, world.m_sectionEdge);
    bool const outside = m_position.x < min.x || m_position.x > max.x || m_position.y < min.y || m_position.y > max.y;
    if (outside)
    {
        // A leap that would leave the city ends where it is.
        focus->SkipCurrentState();
    }
    else
    {
        // Eases in and out: a fraction of 0.25 gives about 0.15 of the way, 0.5 gives half and 1
        // the whole.
        float const eased = (1.0f - std::cos(kPi * fraction)) * 0.5f;
        _Vector2<float> const before = m_position;
        // Worked out from the start point and not added up frame by frame, so the leap ends at the
        // same place at any frame rate.
        m_position = m_strikeStart + direction * (distance * eased);
        // This is the distance covered in the frame and not a speed per second. Walk sets the
        // velocity anew afterwards.
        m_velocity = m_position - before;
    }
    // Made when it is first needed and then kept, until FocusMoveTimeStep releases it at the
    // landing.
    if (m_headEffect.Get() == nullptr)
    {
        m_headEffect = SegmentPowerupBase::CreateEmitter(Vantle::AsciiString("headStrike"), DRAWLAYER_EFFECTS);
    }
    SegmentPowerupBase::PlaceEmitter(m_headEffect, m_position);
    SegmentPowerupBase::TurnEmitter(m_headEffect, -m_angle);
    // The sine in Walk starts from 0 again, so the robot leaves the leap without a sideways jerk.
    m_waveTime = 0.0f;
    if (focus->GetPreviousState() == FOCUSFIRESTATE_CHARGING)
    {
        // The nudge goes against the leap, like a recoil.
        world.RequestCameraNudge(direction * -1.0f, kStrikeNudgeDuration, kStrikeNudgeAmplitude, kStrikeNudgeSwings);
    }
}

float Snake::FocusMoveTimeStep(float te)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    FocusInput* focus = world.m_focusInput;
    float charge = 0.0f;
    if (focus->IsCharging(charge))
    {
        // The robot slows as the charge builds: at a charge of 0.25 it keeps three quarters of its
        // step, and at 1 it stands still.
        return te * (1.0f - charge);
    }
    if (focus->GetState() != FOCUSFIRESTATE_COOLDOWN)
    {
        return te;
    }
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    float const cooldown = focus->GetStateTime();
    // A state time of exactly 0 is the first frame of the cooldown, so the landing's effects
    // happen once per leap.
    if (cooldown == 0.0f)
    {
        // The leap lands: the strike's effect ends and the ground shakes under the head.
        SegmentPowerupBase::ReleaseEmitter(m_headEffect);
        world.PlayCue("gadgetStrikeLandST");
        world.RequestCameraShake(kShakeConstant, kDyingShakeAmplitude, kDyingShakeRate, kDyingShakeDuration);
        if (powerups != nullptr && !powerups->m_focusMoveImpactExplosion.IsEmpty())
        {
            int index = 0;
            for (SnakeSegment* segment = m_head; segment != nullptr && index < kStrikeImpactSegments;
                 segment = segment->GetNextSegment(), ++index)
            {
                // The strength falls by a fifth from segment to segment: 1, 0.8, 0.6, 0.4, 0.2 and
                // 0 for the sixth. It is handed over in the spawn info's secondary vector.
                float const fade = 1.0f - static_cast<float>(index) / kStrikeImpactFade;
                EntitySpawnInfo info;
                info.m_position = segment->GetPos();
                info.m_secondary = _Vector2<float>(fade, fade);
                info.m_owner = segment;
                SnakeWorld::CreateExplosion(powerups->m_focusMoveImpactExplosion, info);
            }
        }
    }
    float const pause = powerups != nullptr ? powerups->m_focusMoveCooldownPause : 0.0f;
    // Speeds the robot up again after the landing: 0.2 s into a pause of 0.5 s it gets 40 percent
    // of its step. A pause of 0 does not reach the division, because the state time is then not
    // below it.
    return cooldown < pause ? te * cooldown / pause : te;
}

void Snake::Walk(float dt, bool focusMove)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    // A walking frame means no leap is under way, so collisions go back to their normal damage.
    m_focusMoving = false;
    // The boosts and brakes below scale this time and not the speed. Sway, turning and movement
    // then change together, and a faster robot follows the same curves.
    float te = dt;
    if (m_movementMode == SNAKEMOVE_MAP_TARGET)
    {
        te *= m_properties->m_speedBoostTransition;
    }
    if (focusMove)
    {
        te = FocusMoveTimeStep(te);
    }
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    if (world.IsGadgetEquipped(GadgetType::GADGET_MORE_SPEED) && powerups != nullptr)
    {
        te *= powerups->m_moreSpeedFactor;
    }
    float drag = m_drag;
    m_waveTime += te * (1.0f - drag);
    _Vector2<float> const toward = m_targetPosition - m_position;
    // The direction to the target turned by a quarter turn. On the target itself it is zero, and
    // so is the sway.
    _Vector2<float> const side = Normalised(_Vector2<float>(-toward.y, toward.x));
    float const period = m_properties->m_snakeynessPeriod != 0.0f ? m_properties->m_snakeynessPeriod : 1.0f;
    // Shifts the aim point and not the robot. With the target 200 units ahead and a range of 50,
    // the aim swings up to about 14 degrees to either side, and more as the robot comes closer. A
    // period of 0 was replaced by 1 to keep the division valid.
    _Vector2<float> const wave = side * (m_properties->m_snakeynessRange * std::sin(m_waveTime / period));
    m_desiredHeading = HeadingOf(toward + wave);
    // The heading moves toward the wanted one by no more than this. A maximum of 90 with a step of
    // 0.1 s and no drag allows 9 degrees.
    float const limit = te * m_properties->m_maxTurnAngle * (1.0f - drag);
    float const turn = std::clamp(ShortestTurn(m_angle, m_desiredHeading), -limit, limit);
    SetAngle(m_angle + turn);
    float speed = m_properties->m_speed;
    if (drag > 0.0f)
    {
        // Drag wears off by the scaled time step and is held to 0.9. The speed loses the square of
        // it, so a drag of 0.5 leaves 75 percent.
        drag = std::min(drag - te, 0.9f);
        m_drag = drag;
        speed *= 1.0f - drag * drag;
    }
    m_velocity = Direction(m_angle) * speed;
    m_position = m_position + m_velocity * te;
}

void Snake::UpdateSnakeCompression()
{
    using namespace SnakeLocal;
    // Starts from no compression in each call, so a charge that is broken off does not leave the
    // chain squeezed.
    m_compression = 1.0f;
    FocusInput* focus = SnakeWorld::GetInstance().m_focusInput;
    if (focus == nullptr || focus->GetFocusFunction() != FocusInput::FOCUSFUNCTION_MOVE)
    {
        return;
    }
    float charge = 0.0f;
    _Vector2<float> point;
    float jump = 0.0f;
    if (focus->IsCharging(charge))
    {
        // The chain draws together behind the head, which waits where it stands.
        m_compression = 1.0f - kStrikeCompression * charge;
        // Follows the head while it charges. The last value stored before the leap is where
        // FocusMoveJump starts.
        m_strikeStart = m_position;
    }
    else if (focus->IsFocusFiring(point, jump))
    {
        // Takes over where a full charge ends: 0.6 at the start of the leap, 0.8 halfway and 1 at
        // its end, so the body does not jump between the two phases.
        m_compression = 1.0f - kStrikeCompression * (1.0f - jump);
    }
}

void Snake::FindTarget()
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    // A target that is still held is kept, and without a search function the robot simply goes on
    // wandering.
    if (m_target != nullptr || !world.m_findTarget)
    {
        return;
    }
    // The second argument says whether the rest is over. PostUpdate, ForceRetarget and an arrival
    // at a building start that rest.
    m_target = world.m_findTarget(m_position, m_targetRestTimer <= 0.0f);
    if (m_target != nullptr)
    {
        // ArrivedAtTarget measures how long this target has been followed, so a new one starts at
        // 0.
        m_targetTime = 0.0f;
    }
}

bool Snake::RestsAtTarget(IEntity* target)
{
    if (target->GetType() == ENTITY_TYPE_BUILDING)
    {
        return true;
    }
    // The type is tested before the cast, so other entities give null and no rest.
    EnemyProperties const* enemy =
        target->GetType() == ENTITY_TYPE_ENEMY ? static_cast<Enemy*>(target)->GetEnemyProperties() : nullptr;
    return enemy != nullptr && enemy->m_behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_TURRET;
}

bool Snake::InCentralBox(_Vector2<float> const& point)
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    return InCentralBox(point, world.m_sectionMin, world.m_sectionMax);
}

bool Snake::InCentralBox(_Vector2<float> const& point, _Vector2<float> const& min, _Vector2<float> const& max)
{
    // For a section from 0 to 1000 the centre is 500 and the half size 400, so points from 100 to
    // 900 are inside, the borders included.
    _Vector2<float> const centre = (min + max) * 0.5f;
    _Vector2<float> const half = (max - min) * (0.5f * SnakeLocal::kCentralBoxShare);
    return std::fabs(point.x - centre.x) <= half.x && std::fabs(point.y - centre.y) <= half.y;
}

bool Snake::ArrivedAtTarget() const
{
    float const radius = m_properties != nullptr ? m_properties->m_targetSuccessDistance : 0.0f;
    float const distanceSquared = (m_targetPosition - m_position).LengthSquared();
    if (distanceSquared < radius * radius)
    {
        return true;
    }
    float const trackTime = m_properties != nullptr ? m_properties->m_maxTargetTrackTime : 0.0f;
    // After the tracking time twice the distance is enough, which is four times the square. With a
    // success distance of 100 a robot that keeps circling its target is let off at 200.
    return m_targetTime > trackTime && distanceSquared < 4.0f * radius * radius;
}

void Snake::ChooseWanderPoint(_Vector2<float> const& min, _Vector2<float> const& max)
{
    // The chances are refreshed before the draw, so that it works with the current ones.
    m_wanderSelector.UpdateRegrowth();
    u32 const item = m_wanderSelector.SelectItem();
    switch (item)
    {
    case 1:
        m_targetPosition = min;
        break;
    case 2:
        m_targetPosition = max;
        break;
    case 3:
        m_targetPosition = _Vector2<float>(min.x, max.y);
        break;
    case 4:
        m_targetPosition = _Vector2<float>(max.x, min.y);
        break;
    // Item 0 leads to the middle, and so would an id that has no case of its own.
    default:
        m_targetPosition = (min + max) * 0.5f;
        break;
    }
}

void Snake::CalcTargetPos()
{
    SnakeWorld& world = SnakeWorld::GetInstance();
    switch (m_movementMode)
    {
    case SNAKEMOVE_FLYING_IN:
    case SNAKEMOVE_LANDING:
        m_targetPosition = m_position;
        break;
    case SNAKEMOVE_TARGET:
        if (m_target != nullptr && ArrivedAtTarget())
        {
            // The rest timer is set before FindTarget runs below, so that search is already told
            // to leave resting targets out.
            if (RestsAtTarget(m_target))
            {
                m_targetRestTimer = m_properties != nullptr ? m_properties->m_buildingTargetRest : 0.0f;
            }
            m_target = nullptr;
        }
        FindTarget();
        if (m_target == nullptr)
        {
            m_movementMode = SNAKEMOVE_WANDER;
            break;
        }
        m_targetPosition = m_target->GetPos();
        if (!InCentralBox(m_targetPosition))
        {
            // A target near the section's edge would lead the robot out of the city: it heads
            // for the middle instead.
            _Vector2<float> const centre = (world.m_sectionMin + world.m_sectionMax) * 0.5f;
            _Vector2<float> const half = (world.m_sectionMax - world.m_sectionMin) * (0.5f * SnakeLocal::kCentralBoxShare);
            // A random point inside the central box. The target is dropped and the mode set to
            // wander, so the robot heads there unless the next search finds something better.
            m_targetPosition = _Vector2<float>(centre.x - half.x + Math::g_random.NextFloat(2.0f * half.x),
                                               centre.y - half.y + Math::g_random.NextFloat(2.0f * half.y));
            m_target = nullptr;
            m_movementMode = SNAKEMOVE_WANDER;
        }
        break;
    case SNAKEMOVE_WANDER:
        FindTarget();
        if (m_target != nullptr)
        {
            m_movementMode = SNAKEMOVE_TARGET;
            break;
        }
        // The point is kept until the robot arrives, so it does not change its mind on the way.
        if (ArrivedAtTarget())
        {
            ChooseWanderPoint(world.m_sectionMin, world.m_sectionMax);
        }
        break;
    case SNAKEMOVE_MAP_TARGET:
    {
        bool arrived = false;
        // Arrival is judged along the travel axis alone. The robot counts as there once it has
        // crossed the target's line, however far to the side it is.
        switch (world.m_travelDirection)
        {
        case 0:
            arrived = m_position.y <= m_targetPosition.y;
            break;
        case 1:
            arrived = m_position.x <= m_targetPosition.x;
            break;
        case 2:
            arrived = m_position.y >= m_targetPosition.y;
            break;
        default:
            arrived = m_position.x >= m_targetPosition.x;
            break;
        }
        if (arrived)
        {
            m_movementMode = SNAKEMOVE_WANDER;
            m_targetRestTimer = m_properties != nullptr ? m_properties->m_buildingTargetRest : 0.0f;
        }
        UpdateTravelAmbience(arrived);
        break;
    }
    case SNAKEMOVE_CREDITS:
        FindTarget();
        if (m_target != nullptr)
        {
            m_movementMode = SNAKEMOVE_TARGET;
            break;
        }
        if (ArrivedAtTarget())
        {
            SnakeCameraState const& camera = world.m_camera;
            // Uses the view in place of the section, so the robot stays on screen. The corners
            // come from the view at the moment of choosing.
            ChooseWanderPoint(camera.m_lookAt - camera.m_halfView, camera.m_lookAt + camera.m_halfView);
        }
        break;
    }
}

void Snake::UpdateTravelAmbience(bool arrived)
{
    using namespace SnakeLocal;
    // Called in each frame of the travel, so the cue is started just when it is not playing yet.
    // The frame of arrival ends the travel mode and fades it out.
    SnakeWorld& world = SnakeWorld::GetInstance();
    bool const playing = world.IsCuePlaying(kTravelAmbience);
    if (arrived)
    {
        if (playing)
        {
            world.FadeOutCue(kTravelAmbience, kTravelAmbienceFade);
        }
        return;
    }
    if (!playing && !world.m_sessionOver)
    {
        world.PlayCue(kTravelAmbience);
    }
}

void Snake::SetMapTarget(_Vector2<float> const& point)
{
    m_target = nullptr;
    m_targetPosition = point;
    // A landing keeps its mode, so the slow-down and the rubble run to their end.
    if (m_movementMode != SNAKEMOVE_LANDING)
    {
        m_movementMode = SNAKEMOVE_MAP_TARGET;
    }
}

void Snake::SetFocusTarget(_Vector2<float> const& point)
{
    using namespace SnakeLocal;
    SnakeWorld const& world = SnakeWorld::GetInstance();
    m_focusTarget = point;
    if (world.m_focusFunction == SnakeWorld::FOCUS_FIRE)
    {
        // Focus fire needs no more than the point and this flag, and the dead zone below concerns
        // the leap alone.
        m_focusFiring = true;
        return;
    }
    if (world.m_focusFunction != SnakeWorld::FOCUS_MOVE)
    {
        return;
    }
    m_focusMoving = true;
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    float const deadzone = powerups != nullptr ? powerups->m_focusMoveDeadzoneAngle : 0.0f;
    _Vector2<float> const toward = point - m_position;
    float const length = toward.Length();
    // The dead zone lies around the direction straight behind the robot, so the angle is measured
    // from there.
    float const back = Entity::WrapAngle(m_angle + 180.0f);
    float difference = ShortestTurn(back, HeadingOf(toward));
    if (difference != 0.0f && std::fabs(difference) < deadzone)
    {
        // Moves a point inside the zone to its nearer edge. Facing 0 with a zone of 45, a point at
        // heading 170 is 10 degrees off the back and is turned to heading 135.
        difference = difference > 0.0f ? deadzone : -deadzone;
    }
    // The distance stays that of the chosen point, and just its direction changes.
    m_focusTarget = m_position + Direction(back + difference) * length;
}

bool Snake::CanFocusMove() const
{
    return SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_FOCUS_MOVE) &&
           (m_movementMode == SNAKEMOVE_TARGET || m_movementMode == SNAKEMOVE_WANDER);
}

// Relies on the order of the movement modes: those declared after SNAKEMOVE_LANDING allow focus
// fire. A new mode has to be put on the right side of it.
bool Snake::CanFocusFire() const
{
    return SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_FOCUS_FIRE) &&
           m_movementMode > SNAKEMOVE_LANDING;
}

void Snake::ForceRetarget()
{
    // Starts the rest as well as dropping the target, so the next search does not go straight back
    // to a building.
    m_targetRestTimer = m_properties != nullptr ? m_properties->m_buildingTargetRest : 0.0f;
    m_target = nullptr;
}

void Snake::UpdateCamera(float dt)
{
    using namespace SnakeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (!world.IsGameState(GAME_STATE_GAME) || world.IsFreeCamera() || m_properties == nullptr)
    {
        return;
    }
    SnakeCameraState& camera = world.m_camera;
    bool const airborne = m_movementMode == SNAKEMOVE_FLYING_IN || m_movementMode == SNAKEMOVE_LANDING;
    bool const mapTarget = m_movementMode == SNAKEMOVE_MAP_TARGET;
    if (m_state == SNAKESTATE_DYING || m_state == SNAKESTATE_DEAD)
    {
        // The share of the death time that has passed, held at 1 afterwards. A death time of 0
        // goes directly to the robot.
        float const f = m_properties->m_deathTime > 0.0f ? std::min(m_stateTime / m_properties->m_deathTime, 1.0f) : 1.0f;
        camera.m_lookAt = m_dyingCameraPosition + (m_position - m_dyingCameraPosition) * f;
    }
    else if (airborne && m_state == SNAKESTATE_IDLE)
    {
        if (m_head != nullptr)
        {
            // Tied to the head without easing, because the follow code below would lag behind the
            // fall.
            camera.m_lookAt = m_head->GetPos();
        }
    }
    else
    {
        _Vector2<float> lead = m_cameraTarget2 != nullptr ? m_cameraTarget2->GetPos() - m_position : _Vector2<float>();
        // A rebuild shows each segment joining the chain.
        if (m_state == SNAKESTATE_RESPAWNING && m_lastInserted != nullptr)
        {
            lead = m_lastInserted->GetPos() - m_position;
        }
        float const weight = mapTarget ? 0.0f : m_properties->m_cameraWeightingToAveragePos;
        // Leans from the head toward the middle of the chain. With the average 200 units behind
        // and a weight of 0.5 the camera aims 100 units behind the head. During map travel the
        // weight is 0, so it keeps to the head.
        _Vector2<float> const goal = lead + m_position + (m_averagePosition - m_position) * weight;
        float gain = m_properties->m_cameraFollowSpeed * kCameraGain;
        float cap = m_properties->m_cameraFollowSpeed;
        if (mapTarget)
        {
            gain *= m_properties->m_speedBoostTransition * kMapTargetCameraGain;
            cap *= m_properties->m_speedBoostTransition;
        }
        SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
        if (world.IsGadgetEquipped(GadgetType::GADGET_MORE_SPEED) && powerups != nullptr)
        {
            gain *= powerups->m_moreSpeedFactor;
        }
        // A padding as large as the view would divide by zero or flip the step: keep one unit.
        float const spanX = std::max(camera.m_halfView.x - m_properties->m_cameraEdgePadding, 1.0f);
        float const spanY = std::max(camera.m_halfView.y - m_properties->m_cameraEdgePadding, 1.0f);
        _Vector2<float> step((goal.x - camera.m_lookAt.x) / spanX, (goal.y - camera.m_lookAt.y) / spanY);
        step = step * (gain * dt);
        float const length = step.Length();
        if (length > cap && length > 0.0f)
        {
            // Shortens the step to the limit without changing its direction.
            step = step * (cap / length);
        }
        camera.m_lookAt = camera.m_lookAt + step;
    }
    if (m_zoomRules != nullptr)
    {
        SnakeProperties::ZoomProps const& zoom = *m_zoomRules;
        int const range = zoom.m_maxSegments - zoom.m_minSegments;
        // The segment count is clamped to the span of the rules before it is used. With 4 to 12
        // segments and a zoom from 1 to 2, eight segments give 1.5. An empty span skips the
        // division and takes one of the two ends.
        int const n = std::clamp(m_segmentCount - zoom.m_minSegments, 0, std::max(range, 0));
        float value = range > 0 ? zoom.m_minZoom + (zoom.m_maxZoom - zoom.m_minZoom) * static_cast<float>(n) /
                                                       static_cast<float>(range)
                                : (m_segmentCount >= zoom.m_maxSegments ? zoom.m_maxZoom : zoom.m_minZoom);
        if (airborne || mapTarget)
        {
            // Fly-in, landing and map travel show at least this much, however short the chain is.
            value = std::max(value, zoom.m_cameraZoomMinTravelling);
        }
        camera.m_targetViewScale = value;
    }
    float const ux = camera.m_up.x;
    float const uy = camera.m_up.y;
    // Half the size of the view measured along the world's axes, as the camera can be turned. With
    // up at (0, 1) it is the half view itself, and with up at (1, 0) width and height change
    // places.
    float const extentX = std::fabs(uy * camera.m_halfView.x + ux * camera.m_halfView.y);
    float const extentY = std::fabs(ux * camera.m_halfView.x + uy * camera.m_halfView.y);
    _Vector2<float> const min = world.m_sectionMin - _Vector2<float>(world.m_sectionEdge, world.m_sectionEdge);
    _Vector2<float> const max = world.m_sectionMax + _Vector2<float>(world.m_sectionEdge, world.m_sectionEdge);
    _Vector2<float>& t = camera.m_lookAt;
    // The four values say how far the view reaches past each border, and just the positive ones
    // move the camera. With the border at -100 and the view's edge at -130 it shifts by 30 to the
    // right.
    float const left = min.x - (t.x - extentX);
    float const right = (t.x + extentX) - max.x;
    float const bottom = min.y - (t.y - extentY);
    float const top = (t.y + extentY) - max.y;
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    shiftX += left > 0.0f ? left : 0.0f;
    shiftX -= right > 0.0f ? right : 0.0f;
    shiftY += bottom > 0.0f ? bottom : 0.0f;
    shiftY -= top > 0.0f ? top : 0.0f;
    t = t + _Vector2<float>(shiftX, shiftY);
}

// ---------------------------------------------------------------------------------------------
// Insertion, cutting and combining

bool Snake::SnakeInsertionPoint::GetInsertionPosition(_Vector2<float>& out) const
{
    using namespace SnakeLocal;
    if (m_front != nullptr)
    {
        float const length = m_front->GetSegmentProperties() != nullptr ? m_front->GetSegmentProperties()->m_length : 0.0f;
        // The joint lies half a length behind the front segment's centre, so a length of 40 puts
        // it 20 units back. Without a front segment the same is done ahead of the back one.
        out = m_front->GetPos() - Direction(m_front->GetAngle()) * (length * 0.5f);
        return true;
    }
    if (m_back != nullptr)
    {
        float const length = m_back->GetSegmentProperties() != nullptr ? m_back->GetSegmentProperties()->m_length : 0.0f;
        out = m_back->GetPos() + Direction(m_back->GetAngle()) * (length * 0.5f);
        return true;
    }
    return false;
}

// Tests the held segment against one gap of the chain and notes in m_side which neighbour it came
// in on. A sweep along its move comes first, so a fast drag across the chain is not missed between
// two frames.
bool Snake::SnakeInsertionPoint::TestCollision(_Vector2<float> const& position, _Vector2<float> const& previous,
                                               float radius)
{
    _Vector2<float> insertion;
    if (!GetInsertionPosition(insertion))
    {
        return false;
    }
    // With one neighbour there is no line to cross, so the distance to the joint decides and
    // m_side stays as it was.
    if (m_front == nullptr || m_back == nullptr)
    {
        return (insertion - position).LengthSquared() < radius * radius;
    }
    // The held segment's move this frame against the line between the two neighbours.
    _Vector2<float> const a = previous;
    _Vector2<float> const b = position;
    _Vector2<float> const c = m_front->GetPos();
    _Vector2<float> const d = m_back->GetPos();
    _Vector2<float> const r = b - a;
    _Vector2<float> const s = d - c;
    // The cross product of the two lines. It is 0 when they are parallel or when the segment did
    // not move, and then the distance test below decides.
    float const denominator = r.x * s.y - r.y * s.x;
    bool crossed = false;
    if (denominator != 0.0f)
    {
        _Vector2<float> const ca = c - a;
        // t is the place along the held segment's move and u the place between the neighbours. A
        // move from (0, -10) to (0, 10) across a line from (-20, 0) to (20, 0) gives 0.5 for both,
        // which is a crossing.
        float const t = (ca.x * s.y - ca.y * s.x) / denominator;
        float const u = (ca.x * r.y - ca.y * r.x) / denominator;
        crossed = t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
    }
    if (crossed)
    {
        m_side = -1;
        return true;
    }
    if ((insertion - position).LengthSquared() >= radius * radius)
    {
        return false;
    }
    // 1 when the held segment is nearer the back neighbour, -1 when it is nearer the front one or
    // equally far from both.
    m_side = (position - d).LengthSquared() < (position - c).LengthSquared() ? 1 : -1;
    return true;
}

bool Snake::GetInsertionPoint(SnakeSegment* held, SnakeInsertionPoint& point)
{
    if (held == nullptr || m_properties == nullptr)
    {
        return false;
    }
    // Tries the gaps from the head on, and the first that matches wins even if a later one is
    // closer. The tail is not used as a front, so nothing is placed behind it.
    for (SnakeSegment* front = m_head; front != nullptr && front != m_tail; front = front->GetNextSegment())
    {
        SnakeInsertionPoint place;
        place.m_front = front;
        place.m_back = front->GetNextSegment();
        if (place.TestCollision(held->GetPos(), held->GetPrevPos(), m_properties->m_insertionRadius))
        {
            point = place;
            return true;
        }
    }
    return false;
}

bool Snake::TestInsertSegment(SnakeSegment* held)
{
    if (m_state == SNAKESTATE_DYING || m_state == SNAKESTATE_DEAD || held == nullptr ||
        held->GetState() == SnakeSegment::STATE_DYING)
    {
        return false;
    }
    // The point found is thrown away: this method answers whether an insertion would work and
    // leaves the chain as it is.
    SnakeInsertionPoint point;
    return GetInsertionPoint(held, point);
}

bool Snake::InsertSegment(SnakeSegment* segment, bool silent)
{
    SnakeInsertionPoint point;
    if (!GetInsertionPoint(segment, point))
    {
        return false;
    }
    segment->Insert(this, point.m_front, point.m_back, point.m_side, silent);
    // Scans without changing anything, so the segments about to combine flash while the timer
    // restarted below runs.
    UpdateCombinationEffects();
    // m_properties is not null here, since GetInsertionPoint fails without it.
    m_combinationTimer = m_properties->m_transformDelay;
    SnakeWorld::GetInstance().PlayCue("segmentInsertion");
    SnakeWorld::GetInstance().SendFirstAnalytic(SnakeWorld::FIRST_ANALYTIC_CORE_ATTACH);
    CalcLength();
    return true;
}

bool Snake::InsertFirstSegment(SnakeSegment* segment, bool silent)
{
    if (m_segmentCount != 0 || segment == nullptr || m_head == nullptr || m_tail == nullptr)
    {
        return false;
    }
    segment->Insert(this, m_head, m_tail, 0, silent);
    // Counted by hand because CalcLength is not called here. A following InsertSegmentAtTail would
    // otherwise still see an empty chain.
    ++m_segmentCount;
    return true;
}

bool Snake::InsertSegmentAtTail(SnakeSegment* segment, bool silent)
{
    if (m_segmentCount == 0)
    {
        return InsertFirstSegment(segment, silent);
    }
    if (segment == nullptr || m_tail == nullptr)
    {
        return false;
    }
    // The new segment goes just in front of the tail, which remains the end of the chain.
    segment->Insert(this, m_tail->GetPrevSegment(), m_tail, 0, silent);
    ++m_segmentCount;
    return true;
}

SnakeSegment* Snake::PickAttachedSegment(_Vector2<float> const& point, float grabRadius)
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    // During play nothing can be picked while the robot flies or once the session is over. Outside
    // the game state this limit does not apply.
    if (world.IsGameState(GAME_STATE_GAME) && (IsFlying() || world.m_sessionOver))
    {
        return nullptr;
    }
    for (SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
         segment != nullptr && segment != m_tail; segment = segment->GetNextSegment())
    {
        // Takes the first segment in reach counted from the head, not the nearest to the point.
        if (segment->GetSnake() == this && (segment->GetPos() - point).LengthSquared() < grabRadius * grabRadius)
        {
            return segment;
        }
    }
    return nullptr;
}

void Snake::CutSegment(SnakeSegment* segment, bool eject)
{
    using namespace SnakeLocal;
    if (segment == nullptr)
    {
        return;
    }
    if (!eject)
    {
        // The plain cut takes the segment out of the chain without a roar or a push. The combining
        // methods use it.
        segment->CutSegment();
    }
    else
    {
        float const sign = Math::g_random.NextUnit() < 0.5f ? -1.0f : 1.0f;
        float const a = segment->GetAngle() + sign * 90.0f;
        _Vector2<float> direction = Direction(a + 90.0f);
        _Vector2<float> const toCamera = SnakeWorld::GetInstance().m_camera.m_lookAt - segment->GetPos();
        // A negative dot product means the direction leads away from the point the camera looks
        // at, so it is turned round and the segment flies toward the view.
        if (direction.x * toCamera.x + direction.y * toCamera.y < 0.0f)
        {
            direction = direction * -1.0f;
        }
        if (segment->GetState() == SnakeSegment::STATE_DYING)
        {
            // A dying segment is drawn by Draw from this list once it is out of the chain, until
            // PostUpdate drops it.
            m_ejectedSegments.push_back(segment);
        }
        RoarAtLoss(segment);
        segment->Eject(direction * (m_properties != nullptr ? m_properties->m_ejectionSpeed : 0.0f));
    }
    // Starts the wait anew, because the cut may have brought matching segments together.
    m_combinationTimer = m_properties != nullptr ? m_properties->m_transformDelay : 0.0f;
    CalcLength();
}

// Finds the first combination in the chain and either carries it out or, without `apply`, makes
// its segments flash. The first pass looks just at segments whose marker names a neighbour, so a
// fresh insertion gets its way before older matches. The second pass tests them all. It returns
// whether one was found.
bool Snake::ScanCombinations(bool apply)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        for (SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
             segment != nullptr && segment != m_tail; segment = segment->GetNextSegment())
        {
            int const side = segment->GetMarker();
            SnakeSegment* preferred =
                side > 0 ? segment->GetNextSegment() : (side < 0 ? segment->GetPrevSegment() : nullptr);
            if (pass == 0 && preferred == nullptr)
            {
                continue;
            }
            SnakeSegment* other = nullptr;
            Vantle::AsciiString name;
            bool quick = false;
            SnakeSegment* prev = segment->GetPrevSegment();
            SnakeSegment* next = segment->GetNextSegment();
            int const result = SnakeSegment::TestCombination(prev, segment, next, preferred, other, name, quick);
            if (apply)
            {
                // The preference counts for one scan that applies. Preview scans leave it in place
                // for the scan that follows.
                segment->SetMarker(0);
            }
            if (result == 0)
            {
                continue;
            }
            if (!apply)
            {
                segment->SetCombinationFlash();
                // Result 2 pairs the segment with `other`, while result 1 joins it with its
                // neighbours. A quick one needs just the segment in front, so the one behind does
                // not flash.
                if (result == 2)
                {
                    other->SetCombinationFlash();
                }
                else
                {
                    prev->SetCombinationFlash();
                    if (!quick)
                    {
                        next->SetCombinationFlash();
                    }
                }
                return true;
            }
            if (result == 1)
            {
                CombineSegmentsSameColour(segment, name, quick);
            }
            else
            {
                CombineSegmentsMix(segment, other, name);
            }
            // The walk has to stop here, because combining destroys and unlinks neighbours.
            // Further matches wait for the next scan.
            return true;
        }
    }
    return false;
}

void Snake::UpdateCombinations()
{
    ScanCombinations(true);
    m_combinationTimer = m_properties != nullptr ? m_properties->m_transformDelay : 0.0f;
}

void Snake::UpdateCombinationEffects()
{
    ScanCombinations(false);
}

bool Snake::CanBecome(SnakeSegment* mid, Vantle::AsciiString const& name)
{
    // The new type must exist before anything is consumed: a template naming a missing type is
    // reported and the chain stays as it is.
    IEntityBuilder* builder = mid->GetBuilder();
    if (builder != nullptr && builder->GetPropertyTemplate(name) != nullptr)
    {
        return true;
    }
    mid->ReInit(name);
    return false;
}

void Snake::BecomeInPlace(SnakeSegment* mid, Vantle::AsciiString const& name)
{
    // The neighbours are read first, since the segment is set up anew below and is then put back
    // between the same two.
    SnakeSegment* before = mid->GetPrevSegment();
    SnakeSegment* after = mid->GetNextSegment();
    mid->ReInit(name);
    mid->Insert(this, before, after, 0, false);
    if (mid->GetSegmentProperties() != nullptr)
    {
        SnakeWorld::GetInstance().PlayCue(mid->GetSegmentProperties()->m_soundCreated._GetPtr());
    }
}

void Snake::CombineSegmentsSameColour(SnakeSegment* mid, Vantle::AsciiString const& name, bool quick)
{
    if (!CanBecome(mid, name))
    {
        return;
    }
    // Both are read before the cuts, which change what mid is linked to.
    SnakeSegment* prev = mid->GetPrevSegment();
    SnakeSegment* next = mid->GetNextSegment();
    prev->SetToDestroy();
    if (!quick)
    {
        next->SetToDestroy();
        // With both neighbours cut, mid is linked to the segments beyond them, and BecomeInPlace
        // works between those. From A B C D E with C in the middle, A, the new C and E remain. A
        // quick merge removes B alone.
        CutSegment(prev, false);
        CutSegment(next, false);
    }
    else
    {
        CutSegment(prev, false);
    }
    // Comes before the change of type, so the explosion's level is that of the segment as it was.
    DoComboExplosion(mid);
    BecomeInPlace(mid, name);
    RoarAtCombination(mid, false);
    ShowCombination(mid, kCombinationMerge);
    SnakeWorld::GetInstance().m_score += m_properties->m_pointsForCombiningSegments;
    CalcLength();
    // The shorter chain may hold a new match, which starts to flash at once and is carried out
    // when the timer runs out.
    UpdateCombinationEffects();
    SnakeWorld::GetInstance().SendFirstAnalytic(SnakeWorld::FIRST_ANALYTIC_CORE_TIER_UPGRADE);
}

void Snake::CombineSegmentsMix(SnakeSegment* mid, SnakeSegment* other, Vantle::AsciiString const& name)
{
    if (!CanBecome(mid, name))
    {
        return;
    }
    other->SetToDestroy();
    // One partner goes, from either side of mid, so two segments become one.
    CutSegment(other, false);
    BecomeInPlace(mid, name);
    ShowCombination(mid, kCombinationMix);
    // Comes after the change of type here, so the explosion's level is that of the new segment.
    DoComboExplosion(mid);
    RoarAtCombination(mid, true);
    SnakeWorld::GetInstance().m_score += m_properties->m_pointsForMixingSegments;
    CalcLength();
    UpdateCombinationEffects();
    SnakeWorld::GetInstance().SendFirstAnalytic(SnakeWorld::FIRST_ANALYTIC_CORE_COLOUR_COMBINE);
}

void Snake::ShowCombination(SnakeSegment* segment, int kind)
{
    if (segment->GetSegmentProperties() != nullptr)
    {
        segment->SetComboIndicator(kind, segment->GetSegmentProperties()->m_baseColour);
    }
}

void Snake::DoComboExplosion(SnakeSegment* segment)
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    if (world.IsGadgetEquipped(GadgetType::GADGET_EXPLOSIVE_COMBOS) && world.IsGameState(GAME_STATE_GAME) &&
        powerups != nullptr && segment->GetSegmentProperties() != nullptr)
    {
        // The explosion table is read with indices 0 to 2, so a higher upgrade level uses the last
        // entry and a negative one the first.
        int const level = std::clamp(static_cast<int>(segment->GetSegmentProperties()->m_upgradeLevel), 0, 2);
        SnakeWorld::CreateExplosion(powerups->m_comboExplosion[level], segment->GetPos(), m_head, &EXPLOSION_TAG_COMBO);
    }
    // The visible effects of combining do not depend on the gadget, which just adds the explosion.
    segment->DoCombineEffects();
}

bool Snake::CanRearrange() const
{
    // With fewer than two playable segments there is no order to change.
    if (m_playableCount < 2)
    {
        return false;
    }
    SnakeWorld const& world = SnakeWorld::GetInstance();
    if (world.IsGadgetEquipped(GadgetType::GADGET_REARRANGE))
    {
        return true;
    }
    // Without the gadget rearranging is allowed in the intro alone, and just when a callback is
    // set and agrees. The callback is tested before the call, as it may be empty.
    return world.IsGameState(GAME_STATE_INTRO) && world.m_stateAllowsRearranging && world.m_stateAllowsRearranging();
}
