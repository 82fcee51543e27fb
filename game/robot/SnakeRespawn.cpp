// The robot's roar, its self-destruct after a capital victory and its respawn after a paid
// reconstruction: episodes that run as the robot's own states.
#include "Snake.h"

#include "core/base/ConsoleLog.h"
#include "core/math/Random.h"
#include "game/base/GameStateMachine.h"
#include "game/base/LinkCheck.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <algorithm>
#include <string>
#include <cmath>

// Marks the opening blast, while the reclaim blasts and the final shockwave carry the other tag.
// Tags are handed over by address, which is why they are objects of static lifetime and not
// temporaries.
Vantle::AsciiString const EXPLOSION_TAG_SELF_DESTRUCT("snakeSelfDestruct");
Vantle::AsciiString const EXPLOSION_TAG_SEGMENT_RECLAIM("SnakeSegment");

namespace
{
namespace SnakeRespawnLocal
{
// One row per roar type, found by using the enum value as index, so the rows must stay in the
// order of `SnakeRoarType`.
struct RoarRow
{
    char const* m_cue;
    char const* m_animation;
};
// The self-destruct row needs its own animation name: `IsRoaring` looks for "roar" alone and so
// does not count that roar as one in progress.
constexpr RoarRow kRoars[] = {{"wyrmVocalLand", "roar"},
                              {"wyrmVocalRoar", "roar"},
                              {"wyrmVocalFlinch", "roar"},
                              {"wyrmVocalLand", "roarSelfDestruct"}};
char const* const kRoarAnimation = "roar";
constexpr float kPercussiveSlowStart = 0.6f;
constexpr float kPercussiveSlowDuration = 2.0f;
constexpr float kPercussiveSlowPower = 1.0f;
constexpr int kShakeFadeMode = 2;
constexpr float kShakeAmplitude = 45.0f;
constexpr float kShakeRate = 36.0f;
constexpr float kSelfDestructShakeDuration = 4.0f;
constexpr float kRespawnShakeDuration = 3.0f;
/// "quickFlash" and "bonusFlash".
constexpr int kSelfDestructFlash = 9;
constexpr int kRespawnFlash = 8;
// Least time between two prism requests, and also before a finished payout lets the next reclaim
// begin.
constexpr float kPrismInterval = 0.05f;
constexpr float kPrismTokenSpacing = 33.0f;
// Used to park the respawn emitter away from the view while it is still owned; it is released
// later, when the robot goes idle.
constexpr float kOutOfSight = 100000.0f;
constexpr int kEdgeDirections = 4;
/// A record whose segment could not be spawned this many frames running is given up, so a
/// respawn always ends.
constexpr int kMaxSpawnAttempts = 5;
constexpr unsigned int kBackgroundLayer = 0;

// Keep the returned pointer if the effect must later be moved, scaled or stopped; one-off effects
// just drop it. It can hold null, so test it before calling through it.
SegmentPowerupBase::EmitterPtr StartEffect(char const* name, unsigned int layer, _Vector2<float> const& position)
{
    SegmentPowerupBase::EmitterPtr emitter = SegmentPowerupBase::CreateEmitter(Vantle::AsciiString(name), layer);
    SegmentPowerupBase::PlaceEmitter(emitter, position);
    return emitter;
}

// Accepts an empty pointer, so callers can scale an effect each frame without checking that it was
// created.
void SetScale(SegmentPowerupBase::EmitterPtr const& emitter, float scale)
{
    if (emitter.Get() != nullptr)
    {
        emitter->SetScale(scale);
    }
}
} // namespace SnakeRespawnLocal
} // namespace

// ---------------------------------------------------------------------------------------------
// Roar

void Snake::DoRoar(SnakeRoarType type)
{
    using namespace SnakeRespawnLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    float const now = world.m_gameTime;
    // Ordinary roars must pass three gates: the interval has fully passed, no roar is playing, and
    // the game is in its normal state. With an interval of 5 and a last roar at 12, time 17 is
    // still refused. A refusal is silent, so callers cannot count on sound or animation.
    // Self-destruct skips all three.
    if (type != SNAKEROAR_SELF_DESTRUCT)
    {
        float const interval = m_properties != nullptr ? m_properties->m_roarMinInterval : 0.0f;
        if (!(m_lastRoarTime + interval < now) || IsRoaring() || !world.IsGameState(GAME_STATE_GAME))
        {
            return;
        }
    }
    // Stamped for self-destruct too, so an ordinary roar that follows it has to wait out the
    // interval.
    m_lastRoarTime = now;
    // Keeps an out-of-range type inside the table; the upper bound is the last row, so a type
    // added after self-destruct would need both a row and a new bound.
    int const row = std::clamp(static_cast<int>(type), 0, static_cast<int>(SNAKEROAR_SELF_DESTRUCT));
    world.PlayCue(kRoars[row].m_cue);
    if (m_head != nullptr)
    {
        // Body and shadow are separate sprites and must get the same animation, or the shadow
        // would stop matching the body.
        for (AnimatedSprite* sprite : {m_head->GetBodySprite(), m_head->GetShadowSprite()})
        {
            if (sprite != nullptr)
            {
                sprite->PlayAnimation(Vantle::AsciiString(kRoars[row].m_animation));
            }
        }
    }
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    // Reached only by roars that were let through above, so the gadget's slow motion and blast
    // share the roar's cooldown. An empty explosion name switches both off.
    if (world.IsGadgetEquipped(GadgetType::GADGET_PERCUSSIVE_ROAR) && powerups != nullptr &&
        !powerups->m_percussiveRoarExplosion.IsEmpty())
    {
        world.RequestTimeModifier(kPercussiveSlowStart, kPercussiveSlowDuration, kPercussiveSlowPower);
        SnakeWorld::CreateExplosion(powerups->m_percussiveRoarExplosion, m_position, m_head, &EXPLOSION_TAG_SNAKE_DYING);
    }
}

// Makes up to two independent draws and roars at most once. The segment must not be null and must
// still have its properties when this is called.
void Snake::RoarAtLoss(SnakeSegment* segment)
{
    SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
    if (m_properties == nullptr || properties == nullptr)
    {
        return;
    }
    float const chances[] = {m_properties->m_roarChanceSegmentLoss1, m_properties->m_roarChanceSegmentLoss2,
                             m_properties->m_roarChanceSegmentLoss3};
    int const level = properties->m_upgradeLevel;
    // The range test comes first because the level is the array index; a level outside 0 to 2
    // makes no draw here.
    if (level >= 0 && level < 3 && Math::g_random.NextUnit() < chances[level])
    {
        DoRoar(SNAKEROAR_FLINCH);
        return;
    }
    // Losing a powerup segment is worth a second chance to flinch.
    SegmentColour::Colour const colour = properties->m_baseColour;
    bool const powerup = colour == SegmentColour::powerupNuke || colour == SegmentColour::powerupRapidFire ||
                         colour == SegmentColour::powerupShield;
    // With the default chances, a level 0 powerup flinches with 0.2 + 0.8 × 0.8 = 0.84 instead of
    // 0.2. Top-level segments are left out, as their first draw already used this chance. `DoRoar`
    // may still refuse.
    if (powerup && level != SegmentUpgradeLevel::UPGRADE_LEVEL_3 &&
        Math::g_random.NextUnit() < m_properties->m_roarChanceSegmentLoss3)
    {
        DoRoar(SNAKEROAR_FLINCH);
    }
}

// Picks one chance from the kind of combination and the resulting level, then draws once. Pairs
// without a chance of their own, such as a mixed segment of level 2, return before the random
// generator is used.
void Snake::RoarAtCombination(SnakeSegment* segment, bool mixed)
{
    SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
    if (m_properties == nullptr || properties == nullptr)
    {
        return;
    }
    int const level = properties->m_upgradeLevel;
    float chance = 0.0f;
    if (mixed && level == SegmentUpgradeLevel::UPGRADE_LEVEL_1)
    {
        chance = m_properties->m_roarChanceSegmentCombine1;
    }
    else if (!mixed && level == SegmentUpgradeLevel::UPGRADE_LEVEL_2)
    {
        chance = m_properties->m_roarChanceSegmentCombine2;
    }
    else if (!mixed && level == SegmentUpgradeLevel::UPGRADE_LEVEL_3)
    {
        chance = m_properties->m_roarChanceSegmentCombine3;
    }
    else
    {
        return;
    }
    if (Math::g_random.NextUnit() < chance)
    {
        DoRoar(SNAKEROAR_ROAR);
    }
}

// Derived from the head's body sprite instead of a stored flag, so it turns false by itself once
// the animation stops or is replaced. Without a head, a body sprite or a current animation the
// answer is false.
bool Snake::IsRoaring() const
{
    AnimatedSprite const* body = m_head != nullptr ? m_head->GetBodySprite() : nullptr;
    SpriteAnimationProperties const* animation = body != nullptr ? body->GetCurrentAnimation() : nullptr;
    return animation != nullptr && body->IsPlaying() &&
           animation->GetID() == Vantle::AsciiString(SnakeRespawnLocal::kRoarAnimation);
}

// ---------------------------------------------------------------------------------------------
// Self-destruct

_Vector2<float> Snake::GetFocusPoint() const
{
    if (m_head == nullptr)
    {
        return m_position;
    }
    // The angle is in degrees, while cos and sin take radians. The result lies ahead of the head
    // along its heading: at 90 degrees and an offset of 100 it is the head position plus (0, 100).
    float const radians = m_head->GetAngle() * 3.14159265f / 180.0f;
    float const offset = m_properties != nullptr ? m_properties->m_selfDestructParticleOffset : 0.0f;
    return m_head->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * offset;
}

// Turns named stages of a sequence into state changes; unknown names are ignored.
// "StartSelfDestruct" has to come before "StartCollapse", because `ToSelfDestructing` clears the
// collapse flag and an earlier collapse would be lost.
void Snake::SelfDestructSequence(Vantle::AsciiString const& stage)
{
    if (stage == Vantle::AsciiString("LeadupSelfDestruct"))
    {
        // Stays set until a respawn ends and `UpdateRespawing` clears it.
        m_sequenceFlash = true;
    }
    else if (stage == Vantle::AsciiString("StartSelfDestruct"))
    {
        ToSelfDestructing();
    }
    else if (stage == Vantle::AsciiString("StartCollapse"))
    {
        // Only flips the switch; from the next update on, `UpdateSelfDestruct` reclaims segments
        // instead of flashing them.
        m_collapsing = true;
    }
    else if (stage == Vantle::AsciiString("FinalShockwave"))
    {
        SnakeWorld::CreateExplosion(Vantle::AsciiString("selfDestructFinalShockwave"), GetFocusPoint(), this,
                                    &EXPLOSION_TAG_SEGMENT_RECLAIM);
    }
    else if (stage == Vantle::AsciiString("FinalExplosion"))
    {
        // The charge-up effect was forced to loop, so it is told to stop before the member that
        // refers to it is overwritten.
        SegmentPowerupBase::SetEmitterState(m_headEffect, Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPING);
        m_headEffect = SnakeRespawnLocal::StartEffect("capitalExplode", DRAWLAYER_EFFECTS, GetFocusPoint());
    }
}

// Resets all counters and timers of the episode, then starts the effects. The robot does not
// shrink yet: that waits for the collapse flag, which is cleared here.
void Snake::ToSelfDestructing()
{
    using namespace SnakeRespawnLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    m_prismTimer = m_reclaimTimer = m_stateTime = m_previousStateTime = 0.0f;
    m_state = SNAKESTATE_SELF_DESTRUCTING;
    m_collapsing = m_reclaiming = false;
    m_respawnedCount = m_reclaimedCost = 0;
    m_prismRewardCount = 0;
    // A snapshot of the starting length. The live count falls with each reclaim, while the pacing
    // and the effect's growth are measured against this fixed number.
    m_selfDestructCount = m_segmentCount;
    SegmentPowerupBase::ReleaseEmitter(m_headEffect);
    m_headEffect = StartEffect("capitalChargeUp", DRAWLAYER_EFFECTS, GetFocusPoint());
    if (m_headEffect.Get() != nullptr)
    {
        // Looped because the collapse lasts longer the more segments there are, so no fixed effect
        // length would fit.
        m_headEffect->ForceLooping(Vantle::IVantleParticleEmitter::LOOPINGTYPE_LOOP);
    }
    SetScale(m_headEffect, m_properties != nullptr ? m_properties->m_selfDestructParticleScaleMin : 1.0f);
    world.RequestCameraShake(kShakeFadeMode, kShakeAmplitude, kShakeRate, kSelfDestructShakeDuration);
    world.RequestScreenFlash(kSelfDestructFlash);
    SnakeWorld::CreateExplosion(Vantle::AsciiString("selfDestructInitiate"), GetFocusPoint(), m_head,
                                &EXPLOSION_TAG_SELF_DESTRUCT);
    EntityManager* manager = EntityManager::GetInstance();
    for (IEntity* entity = manager != nullptr ? manager->GetFirst(ENTITY_TYPE_SEGMENT) : nullptr; entity != nullptr;
         entity = entity->GetNext())
    {
        SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
        // Only loose segments blow up now; attached ones are left for the collapse to reclaim one
        // by one. The loop reads the next entity after this call, so the explosion must not unlink
        // the segment at once.
        if (segment->GetState() == SnakeSegment::STATE_LOOSE && !segment->IsSetToDestroy())
        {
            segment->ForceImmediateExplosion();
        }
    }
    DoRoar(SNAKEROAR_SELF_DESTRUCT);
}

// Runs in two phases. Before the collapse it only flashes the segments and no timer advances.
// Afterwards it alternates between reclaiming one segment and paying that segment's prisms one at
// a time, until no segment is left and nothing is owed.
void Snake::UpdateSelfDestruct(float dt)
{
    using namespace SnakeRespawnLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (!m_collapsing)
    {
        SetSegmentFlashBySequence();
        return;
    }
    m_reclaimTimer += dt;
    m_prismTimer += dt;
    CalcLength();
    UpdateSegments(dt);
    // The last reclaim's prisms are paid before the victory sequence starts.
    if (m_segmentCount == 0 && !m_reclaiming)
    {
        m_collapsing = false;
        world.RequestNamed(SnakeRequest::REQUEST_HUD_SEQUENCE, "capitalVictory");
        m_state = SNAKESTATE_SELF_DESTRUCT_FINISHED;
        return;
    }
    SnakeProperties const* p = m_properties;
    if (p == nullptr)
    {
        return;
    }
    int const n = m_segmentCount;
    int const start = m_selfDestructCount;
    int const accelerateFrom = static_cast<int>(static_cast<float>(start) - p->m_selfDestructNumSegsBeforeAccel);
    // With 20 segments at the start and a lead of 3, the pause shrinks from 17 downwards. At 8
    // left, b is 8/17, or 0.47, and 0.35 after the exponent 1.4, so the pause is 0.6 + 0.35 × 0.6,
    // about 0.81 seconds. A robot that starts with three or fewer keeps the full 1.2. The first
    // case also avoids dividing by zero while segments remain.
    float b = accelerateFrom < n ? 1.0f : static_cast<float>(n) / static_cast<float>(accelerateFrom);
    b = std::pow(b, p->m_selfDestructTimePerSegExponent);
    float const interval = p->m_selfDestructTimePerSegMin + b * (p->m_selfDestructTimePerSegMax - p->m_selfDestructTimePerSegMin);
    // Share already reclaimed: 5 left of 20 gives 0.75, and with scales from 1 to 3 the effect has
    // size 2.5.
    float const done = start > 0 ? static_cast<float>(start - n) / static_cast<float>(start) : 1.0f;
    SetScale(m_headEffect, p->m_selfDestructParticleScaleMin +
                               done * (p->m_selfDestructParticleScaleMax - p->m_selfDestructParticleScaleMin));
    if (!m_reclaiming)
    {
        if (!(m_reclaimTimer > interval) || n == 0)
        {
            return;
        }
        SelfDestructReclaimSegment();
        // The timer restarts at the reclaim and keeps running during the payout, so paying prisms
        // overlaps the pause instead of lengthening it, unless the payout takes longer.
        m_reclaimTimer = 0.0f;
        m_reclaiming = true;
    }
    // Control also gets here in the frame of a reclaim. The prism timer has usually run past its
    // short interval by then, so the first prism goes out at once.
    if (!(m_prismTimer > kPrismInterval))
    {
        return;
    }
    // Nothing is owed any more, which lets the next reclaim, or the end of the episode, go ahead.
    if (m_prismRewardCount <= 0)
    {
        m_reclaiming = false;
        return;
    }
    SnakeRequest request;
    request.m_kind = SnakeRequest::REQUEST_ADD_PREMIUM;
    request.m_values[0] = 1.0f;
    request.m_values[1] = 1.0f;
    request.m_position =
        m_prismRewardPosition + _Vector2<float>(0.0f, static_cast<float>(m_prismRewardCount) * kPrismTokenSpacing);
    world.Request(request);
    --m_prismRewardCount;
    m_prismTimer = 0.0f;
}

// Takes the segment directly behind the head, so the robot is consumed from the front. The tail is
// never reclaimed; reaching it means nothing is left to take.
void Snake::SelfDestructReclaimSegment()
{
    SnakeSegment* segment = m_head != nullptr ? m_head->GetNextSegment() : nullptr;
    if (segment == nullptr || segment == m_tail)
    {
        return;
    }
    EntitySpawnInfo reclaim;
    reclaim.m_position = segment->GetPos();
    reclaim.m_angle = segment->GetAngle();
    reclaim.m_owner = this;
    SnakeWorld::CreateExplosion(Vantle::AsciiString("selfDestructSegmentReclaim"), reclaim, &EXPLOSION_TAG_SEGMENT_RECLAIM);
    // Zero, or missing properties, means no prisms are paid and also keeps the divisions below
    // from dividing by zero.
    int const perPrism = m_properties != nullptr ? m_properties->m_selfDestructSegmentsPerPrism : 0;
    int const maximum = m_properties != nullptr ? m_properties->m_selfDestructMaxPrisms : 0;
    int const before = perPrism > 0 ? m_reclaimedCost / perPrism : 0;
    m_reclaimedCost += segment->GetSegmentCost();
    // The reward is the number of whole prisms crossed by adding this segment. At 20 per prism,
    // going from a total of 15 to 45 moves from 0 to 2 and pays 2. Only the new total is capped,
    // so past the cap the difference can be negative; the later max turns that into zero.
    int const after = std::min(perPrism > 0 ? m_reclaimedCost / perPrism : 0, maximum);
    SnakeWorld::GetInstance().PlayCue("capitalCompleteAddST");
    m_prismRewardCount = std::max(after - before, 0);
    // Stored because the prisms are paid over later frames, when this segment is already marked
    // for destruction.
    m_prismRewardPosition = segment->GetPos();
    segment->CutSegment();
    segment->SetToDestroy();
    m_segmentCount = std::max(m_segmentCount - 1, 0);
}

// Copies one value from the HUD sequence to each attached segment, so the whole body flashes in
// unison; loose segments keep their own flash.
void Snake::SetSegmentFlashBySequence()
{
    float const value = SnakeWorld::GetInstance().m_hudSequenceValue;
    EntityManager* manager = EntityManager::GetInstance();
    for (IEntity* entity = manager != nullptr ? manager->GetFirst(ENTITY_TYPE_SEGMENT) : nullptr; entity != nullptr;
         entity = entity->GetNext())
    {
        SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
        if (segment->GetState() == SnakeSegment::STATE_ATTACHED)
        {
            segment->OverrideFlashAmount(value);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Respawn

SnakeSegment* Snake::CreateTail()
{
    // The gadget is looked up when the tail is made, so a tail that already exists does not change
    // its template.
    bool const magnet = SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_MAGNET_TAIL);
    return CreateSegment(Vantle::AsciiString(magnet ? "tailMagnet" : "tailDefault"));
}

void Snake::RespawnSnake()
{
    ToRespawning();
}

// Rebuilds the robot as head plus fresh tail and enters the respawn state; the body arrives later
// through `SpawnRespawnRecords`. Without a head nothing changes. If no tail can be made, the old
// chain is already detached but the state is left as it was.
void Snake::ToRespawning()
{
    using namespace SnakeRespawnLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (m_head == nullptr)
    {
        Vantle::ConsoleLog::WriteDebugLine("Snake: no head to respawn from");
        return;
    }
    // Doubles as a signal: `UpdateRespawing` celebrates the arrival only after some segment has
    // been inserted since this reset.
    m_lastInserted = nullptr;
    // A tail left from before the loss goes; the chain starts again from the head.
    if (m_tail != nullptr && !m_tail->IsSetToDestroy())
    {
        m_tail->CutSegment();
        m_tail->SetToDestroy();
    }
    // Must precede the insertion of the new tail, so that the head does not still point into the
    // old chain.
    m_head->SetNextSegment(nullptr);
    m_tail = CreateTail();
    if (m_tail == nullptr)
    {
        Vantle::ConsoleLog::WriteDebugLine("Snake: no tail could be made for the respawn");
        return;
    }
    m_tail->Insert(this, m_head, nullptr, 0, false);
    m_stateTime = m_previousStateTime = 0.0f;
    m_state = SNAKESTATE_RESPAWNING;
    // The first counts records dealt with, spawned or not; the second counts failed tries for the
    // current record; the third counts records given up.
    m_respawnedCount = m_spawnAttempts = m_respawnAbandoned = 0;
    world.RequestScreenFlash(kRespawnFlash);
    m_head->InitGun(true);
    m_head->ToIdle();
    DoRoar(SNAKEROAR_LAND);
    world.RequestCameraShake(kShakeFadeMode, kShakeAmplitude, kShakeRate, kRespawnShakeDuration);
    SegmentPowerupBase::ReleaseEmitter(m_respawnEffect);
    m_respawnEffect = StartEffect("respawn", kBackgroundLayer, world.m_camera.m_lookAt);
    world.PlayCue("reconstructStart");
    world.PlayCue("reconstructSting");
    // This cue is stopped by name in `FinishRespawnArrival`; keep the two names alike.
    world.PlayCue("reconstructLP");
    StartEffect("respawnHeadExplosion", DRAWLAYER_EFFECTS, m_position);
    world.RequestNamed(SnakeRequest::REQUEST_HUD_TRIGGER, "@triggerPauseButtonIn");
    CalcLength();
}

// Spawns each record that has fallen due, in list order. The caller must have checked that the
// properties exist. Progress is held in `m_respawnedCount`, so each call resumes where the last
// one stopped.
void Snake::SpawnRespawnRecords(std::vector<SegmentRecord> const& records)
{
    using namespace SnakeRespawnLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    SnakeProperties const* p = m_properties;
    int const n = static_cast<int>(records.size());
    float const step = p->m_respawnTimePerSeg - p->m_respawnSegmentTimeOverlap;
    float const spread = step * static_cast<float>(n);
    // Without a spread (no overlap left) every record is due at once.
    int due = n;
    if (spread > 0.0f && step > 0.0f)
    {
        // Clamped at zero because a negative base with a fractional exponent would give NaN.
        float const progress = std::max(m_stateTime - p->m_respawnChargeTime, 0.0f) / spread;
        // Ten records at 0.2 seconds each spread over 2 seconds. One second after the charge,
        // progress is 0.5, raised to 1.6 it is 0.33, and 2 × 0.33 / 0.2 gives 3.
        due = static_cast<int>(spread * std::pow(progress, p->m_respawnTimeExponent) / step);
    }
    // The comparison includes the due number, so the first record goes out as soon as charging
    // ends, and a due number of 3 means four records. A long frame catches up on several at once.
    while (m_respawnedCount < n && m_respawnedCount <= due)
    {
        SegmentRecord const& record = records[static_cast<size_t>(m_respawnedCount)];
        // One bit per screen edge, cycling 1, 2, 4, 8 so that neighbouring records come from
        // different sides.
        int const direction = 1 << (m_respawnedCount % kEdgeDirections);
        SnakeSegment* segment = nullptr;
        if (world.m_spawnSegmentEdge)
        {
            segment = world.m_spawnSegmentEdge(record.m_name, direction);
        }
        else
        {
            LinkCheck::Skipped("SnakeWorld.m_spawnSegmentEdge");
        }
        if (segment == nullptr)
        {
            // Tried again next frame, a bounded number of times; then the record is given up
            // and reported, so the respawn still ends.
            if (++m_spawnAttempts < kMaxSpawnAttempts)
            {
                // Leaves the record counter alone, so the same record is tried next frame. Four
                // failures return here; the fifth gives up.
                return;
            }
            Vantle::ConsoleLog::WriteDebugLine(std::string("Snake: respawn gave up on a segment of template \"") +
                                               record.m_name._GetPtr() + "\"");
            world.RequestNamed(SnakeRequest::REQUEST_RESPAWN_FAILED, record.m_name._GetPtr());
            ++m_respawnAbandoned;
            // A lost record still counts as dealt with, or the loop would stay on it. Counting it
            // as abandoned too lowers the number of segments the robot waits for.
            ++m_respawnedCount;
            m_spawnAttempts = 0;
            continue;
        }
        m_spawnAttempts = 0;
        ++m_respawnedCount;
        segment->SetReconstructing(segment->GetPos());
        // The segment starts out unattached; arrival is noticed later, when the robot's segment
        // count reaches the expected number.
        segment->ToUnattached(true, false);
    }
}

// Plays the closing effects once the robot is complete. Clearing the last inserted segment makes
// the caller's test fail on the next frame, so this does not repeat every frame.
void Snake::FinishRespawnArrival()
{
    SnakeWorld& world = SnakeWorld::GetInstance();
    m_lastInserted = nullptr;
    SegmentPowerupBase::PlaceEmitter(m_respawnEffect,
                                     _Vector2<float>(SnakeRespawnLocal::kOutOfSight, SnakeRespawnLocal::kOutOfSight));
    world.StopCue("reconstructLP");
    world.PlayCue("reconstructEnd");
    for (SnakeSegment* segment = m_head; segment != nullptr; segment = segment->GetNextSegment())
    {
        SnakeRespawnLocal::StartEffect("premiumCombo", DRAWLAYER_EFFECTS, segment->GetPos());
    }
}

// Advances the respawn by state time: charge, spawn the records, celebrate when all have joined,
// then discharge and go idle. Segments are updated on each call, whatever the phase.
void Snake::UpdateRespawing(float dt)
{
    SnakeWorld& world = SnakeWorld::GetInstance();
    // Gives the reference something lasting to bind to when no record list is set; the respawn
    // then only runs through its charge and discharge times.
    static std::vector<SegmentRecord> const s_none;
    std::vector<SegmentRecord> const& records = world.m_respawnRecords != nullptr ? *world.m_respawnRecords : s_none;
    int const n = static_cast<int>(records.size());
    int const expected = n - m_respawnAbandoned;
    CalcLength();
    if (expected != m_segmentCount)
    {
        // Keeps the effect centred on the view while segments are still missing; once all have
        // joined it stays where `FinishRespawnArrival` parked it.
        SegmentPowerupBase::PlaceEmitter(m_respawnEffect, world.m_camera.m_lookAt);
    }
    SnakeProperties const* p = m_properties;
    if (p != nullptr && m_stateTime >= p->m_respawnChargeTime)
    {
        if (m_respawnedCount < n)
        {
            SpawnRespawnRecords(records);
        }
        else
        {
            if (n - m_respawnAbandoned == m_segmentCount && m_lastInserted != nullptr)
            {
                FinishRespawnArrival();
            }
            float const spread = (p->m_respawnTimePerSeg - p->m_respawnSegmentTimeOverlap) * static_cast<float>(n);
            // With ten records and the default times this is after 2 + 2 + 1.6 = 5.6 seconds. The
            // test is reached only when each record has been spawned or given up.
            if (m_stateTime > spread + p->m_respawnChargeTime + p->m_respawnDischargeTime)
            {
                m_stateTime = m_previousStateTime = 0.0f;
                m_state = SNAKESTATE_IDLE;
                m_sequenceFlash = false;
                world.RequestNamed(SnakeRequest::REQUEST_HUD_UNHIDE, "");
                SegmentPowerupBase::ReleaseEmitter(m_respawnEffect);
                DoRoar(SNAKEROAR_LAND);
            }
        }
    }
    UpdateSegments(dt);
}
