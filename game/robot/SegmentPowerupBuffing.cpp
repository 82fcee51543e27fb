/*
 * Lends a buff to the segments on both sides of the owner and shows it with two emitters, one per
 * side. PreUpdate writes the buff into each neighbour in range, and does so every frame because a
 * buff lasts only one. Update then moves the emitters to the nearest neighbours and switches them
 * by whether those can show a buff. An owner that is not a segment has no neighbours, so both
 * steps do nothing for it.
 */
#include "SegmentPowerupBuffing.h"

#include "game/entities/AngleIndex.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeSegment.h"
#include "scene/particles/IVantleParticleEmitter.h"

namespace
{
namespace SegmentPowerupBuffingLocal
{
constexpr int kEmitting = Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING;
/// No new particles; the live ones finish and then the emitter stops. An interrupted emitter
/// would hold its live particles still where they are while the owner moves on.
constexpr int kNotEmitting = Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPING;
constexpr float kEmitterTurn = 90.0f;
} // namespace SegmentPowerupBuffingLocal
} // namespace

SegmentPowerupBuffing::SegmentPowerupBuffing(Entity* owner, SegmentBuff const& buff,
                                             Vantle::AsciiString const& emitterName)
    : SegmentPowerupBase(owner), m_buff(buff), m_emitterName(emitterName)
{
    using namespace SegmentPowerupBuffingLocal;
    m_tailSideEmitter = CreateEmitter(m_emitterName, DRAWLAYER_EFFECTS);
    m_headSideEmitter = CreateEmitter(m_emitterName, DRAWLAYER_EFFECTS);
    // Both stay quiet until Update finds a neighbour that can show the buff.
    SetEmitterState(m_tailSideEmitter, kNotEmitting);
    SetEmitterState(m_headSideEmitter, kNotEmitting);
}

SegmentPowerupBuffing::~SegmentPowerupBuffing()
{
    ReleaseEmitter(m_tailSideEmitter);
    ReleaseEmitter(m_headSideEmitter);
}

void SegmentPowerupBuffing::PreUpdate(float)
{
    SegmentPowerupProperties const* props = SegmentPowerupProperties::GetInstance();
    if (m_owningSegment == nullptr || props == nullptr)
    {
        return;
    }
    int const range = props->m_segmentBuffRange;
    SnakeSegment* segment = m_owningSegment->GetPrevSegment();
    // Stops at the range or at the end of the chain, whichever comes first: with a range of 2 and
    // one segment on this side, only that one is buffed. A range of 0 buffs nobody.
    for (int step = 0; step < range && segment != nullptr; ++step, segment = segment->GetPrevSegment())
    {
        segment->SetBuff(m_buff.m_kind, m_buff.m_amount);
    }
    segment = m_owningSegment->GetNextSegment();
    for (int step = 0; step < range && segment != nullptr; ++step, segment = segment->GetNextSegment())
    {
        segment->SetBuff(m_buff.m_kind, m_buff.m_amount);
    }
}

void SegmentPowerupBuffing::Update(float)
{
    if (m_owningSegment == nullptr)
    {
        return;
    }
    // Only the adjacent segments get an effect, even when the buff reaches farther.
    UpdateEmitter(m_tailSideEmitter, m_owningSegment->GetNextSegment());
    UpdateEmitter(m_headSideEmitter, m_owningSegment->GetPrevSegment());
}

void SegmentPowerupBuffing::UpdateEmitter(EmitterPtr const& emitter, SnakeSegment* neighbour)
{
    using namespace SegmentPowerupBuffingLocal;
    if (emitter.Get() == nullptr)
    {
        return;
    }
    if (neighbour == nullptr)
    {
        SetEmitterState(emitter, kNotEmitting);
        return;
    }
    SetEmitterState(emitter, neighbour->IsBuffable() ? kEmitting : kNotEmitting);
    // Placed and turned even while not emitting, so the effect is already in position when
    // emission starts.
    PlaceEmitter(emitter, neighbour->GetPos());
    float const toOwner = AngleIndex::Heading(m_owner->GetPos() - neighbour->GetPos());
    // The heading runs from the neighbour to the owner; a heading of 30 turns the emitter by -120
    // degrees.
    TurnEmitter(emitter, -(toOwner + kEmitterTurn));
}
