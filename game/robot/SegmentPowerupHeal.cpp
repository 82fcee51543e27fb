/*
 * Heals the owning segment on a timer and spreads each heal along the chain through reusable
 * pulses. SegmentPowerupHeal::Update advances the timer, heals its own segment, starts a pulse and
 * then updates all the pulses. A pulse heals one segment on each side per step, and its two
 * emitters act as its clock: it steps on only when neither is still playing beside an existing
 * segment. Finished pulses stay in the list until CreatePulse restarts them.
 */
#include "SegmentPowerupHeal.h"

#include "game/entities/AngleIndex.h"
#include "game/robot/SnakeSegment.h"
#include "scene/particles/IVantleParticleEmitter.h"

namespace
{
namespace SegmentPowerupHealLocal
{
constexpr int kBuffRapidFire = 1;
constexpr int kEmitting = Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING;
constexpr float kEmitterTurn = 90.0f;
constexpr float kPowerupFactor = 0.25f;
constexpr float kLevelFactors[SegmentUpgradeLevel::UPGRADE_LEVEL_TOTAL] = {1.0f, 0.5f, 0.25f};

/// How much of the pulse a segment takes: little for powerup and high-tier segments.
float HealFactor(SnakeSegment const* target)
{
    // The powerup test comes before the level, so a powerup segment takes 0.25 whatever its level.
    // Otherwise level 1 takes 0.5, and a level outside the table takes the full 1.0.
    SnakeSegmentProperties const* properties = target->GetSegmentProperties();
    if (properties == nullptr)
    {
        return 1.0f;
    }
    if (properties->m_powerupEffect != SegmentPowerup::SEGMENTPOWERUP_NONE)
    {
        return kPowerupFactor;
    }
    int const level = properties->m_upgradeLevel;
    return level >= 0 && level < SegmentUpgradeLevel::UPGRADE_LEVEL_TOTAL ? kLevelFactors[level] : 1.0f;
}

bool IsPlaying(SegmentPowerupBase::EmitterPtr const& emitter)
{
    // An emitter that is stopping but not yet stopped still counts as playing, so it holds the
    // pulse back until it is done.
    return emitter.Get() != nullptr && emitter->GetState() != Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED;
}
} // namespace SegmentPowerupHealLocal
} // namespace

// Step 0 stands for the centre, which the pulse itself does not heal; the first advance goes to
// step 1.
SegmentPowerupHeal::HealingPulse::HealingPulse(int range, Vantle::AsciiString const& particleName, float amount)
    : m_particleName(particleName), m_range(range), m_amount(amount), m_step(0), m_finished(false)
{
}

SegmentPowerupHeal::HealingPulse::~HealingPulse()
{
    ReleaseEmitter(m_tailSideEmitter);
    ReleaseEmitter(m_headSideEmitter);
}

void SegmentPowerupHeal::HealingPulse::Restart()
{
    m_step = 0;
    m_finished = false;
}

bool SegmentPowerupHeal::HealingPulse::Update(float, SnakeSegment* centre)
{
    using namespace SegmentPowerupHealLocal;
    if (m_finished)
    {
        return true;
    }
    if (centre == nullptr)
    {
        m_finished = true;
        return true;
    }
    bool waiting = false;
    SnakeSegment* tailSide = centre->GetNeighbourAtDistance(m_step);
    // If the segment at this step has gone, its emitter no longer holds the pulse back.
    if (IsPlaying(m_tailSideEmitter) && tailSide != nullptr)
    {
        PlaceEmitter(m_tailSideEmitter, tailSide->GetPos());
        waiting = true;
    }
    SnakeSegment* headSide = centre->GetNeighbourAtDistance(-m_step);
    if (IsPlaying(m_headSideEmitter) && headSide != nullptr)
    {
        PlaceEmitter(m_headSideEmitter, headSide->GetPos());
        return false;
    }
    // The tail side's wait is tested only here so that the head side's emitter is also moved along
    // with its segment in the same frame.
    if (waiting)
    {
        return false;
    }
    int const reached = m_step;
    m_step = reached + 1;
    // With a range of 2, the steps reached are 0, 1 and 2: the first two advance to heal steps 1
    // and 2, the third ends the pulse. A range below 1 skips this test, so only the ends of the
    // chain stop it.
    if (m_range >= 1 && reached >= m_range)
    {
        m_finished = true;
        return true;
    }
    // Both sides are healed before either result is tested. If the chain ends on one side, the
    // pulse goes on along the other.
    bool const tail = HealSide(centre, 1, m_tailSideEmitter);
    bool const head = HealSide(centre, -1, m_headSideEmitter);
    if (!tail && !head)
    {
        m_finished = true;
        return true;
    }
    return false;
}

bool SegmentPowerupHeal::HealingPulse::HealSide(SnakeSegment* centre, int sign, EmitterPtr& emitter)
{
    using namespace SegmentPowerupHealLocal;
    SnakeSegment* target = centre->GetNeighbourAtDistance(sign * m_step);
    if (target == nullptr)
    {
        return false;
    }
    // The neighbour one step nearer the centre; it gives the direction in which the effect is
    // turned.
    SnakeSegment* previous = m_step == 1 ? centre : centre->GetNeighbourAtDistance(sign * (m_step - 1));
    target->HealSegment(static_cast<unsigned>(m_step), HealFactor(target) * m_amount * target->GetMaxHealth());
    // One emitter per side serves the whole walk: it is created at the first heal, then played
    // again at each later segment.
    if (emitter.Get() != nullptr)
    {
        SetEmitterState(emitter, kEmitting);
    }
    else
    {
        emitter = CreateEmitter(m_particleName, DRAWLAYER_EFFECTS);
    }
    PlaceEmitter(emitter, target->GetPos());
    if (previous != nullptr)
    {
        // The angle points away from the centre along the chain: a heading of 0 gives a turn of
        // 90, and a heading of 90 gives 0.
        TurnEmitter(emitter, -(AngleIndex::Heading(target->GetPos() - previous->GetPos()) - kEmitterTurn));
    }
    return true;
}

// Amount, interval and range are copied, so later changes to the block do not reach them. The
// particle names are still read through the reference, so the block must outlive this object.
SegmentPowerupHeal::SegmentPowerupHeal(Entity* owner, SegmentPowerupProperties::HealingProps& block)
    : SegmentPowerupBase(owner), m_healTimer(0.0f), m_healAmount(block.m_healAmount),
      m_healInterval(block.m_healInterval), m_healRange(block.m_healRange), m_properties(block)
{
}

SegmentPowerupHeal::~SegmentPowerupHeal()
{
    ReleaseEmitter(m_centreEmitter);
}

void SegmentPowerupHeal::Update(float dt)
{
    using namespace SegmentPowerupHealLocal;
    SegmentBuff const buff = GetOwnerBuff();
    // The buff speeds up the clock, not the heal: with an amount of 3, an interval of 1.6 passes
    // in a little over 0.53.
    m_healTimer += buff.m_kind == kBuffRapidFire ? dt * buff.m_amount : dt;
    // While the turret may not fire the timer keeps growing: the heal comes on the first frame
    // it may again.
    if (m_healTimer > m_healInterval && m_owningSegment != nullptr && m_owningSegment->FiringAllowed())
    {
        m_healTimer = 0.0f;
        m_owningSegment->HealSegment(0, m_healAmount);
        // Started before the loop below, so a new pulse gets its first update in this same frame.
        CreatePulse();
        if (m_centreEmitter.Get() != nullptr)
        {
            SetEmitterState(m_centreEmitter, kEmitting);
        }
        else
        {
            m_centreEmitter = CreateEmitter(m_properties.m_particleCenter, DRAWLAYER_EFFECTS);
        }
    }
    for (std::unique_ptr<HealingPulse>& pulse : m_pulses)
    {
        pulse->Update(dt, m_owningSegment);
    }
    if (m_owner != nullptr)
    {
        PlaceEmitter(m_centreEmitter, m_owner->GetPos());
        TurnEmitter(m_centreEmitter, -(m_owner->GetAngle() + kEmitterTurn));
    }
}

// Pulses overlap when one is still travelling as the next heal comes, so the list grows only when
// every pulse in it is unfinished.
void SegmentPowerupHeal::CreatePulse()
{
    for (std::unique_ptr<HealingPulse>& pulse : m_pulses)
    {
        if (pulse->IsFinished())
        {
            pulse->Restart();
            return;
        }
    }
    // Pulses can be neither copied nor moved, so the list holds pointers to them.
    m_pulses.push_back(std::make_unique<HealingPulse>(m_healRange, m_properties.m_particleSpread, m_healAmount));
}
