/*
 * Keeps a healing link from the owning drone to one target segment, refreshed every frame. While
 * there is a target, Update holds a trail entity from EntityManager, redraws it as a straight line
 * between the two positions and counts a timer that triggers the heals. When the target or the
 * owner is null, the trail is given up and the emitter stops, but the timer keeps its value.
 */
#include "SegmentPowerupDroneHeal.h"

#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/Trail.h"
#include "game/robot/SnakeSegment.h"
#include "scene/particles/IVantleParticleEmitter.h"

namespace
{
namespace SegmentPowerupDroneHealLocal
{
constexpr int kEmitting = Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING;
/// No new particles; the live ones finish and then the emitter stops. An interrupted emitter
/// would hold its live particles still where they are while the owner moves on.
constexpr int kNotEmitting = Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPING;
constexpr float kEmitterTurn = -45.0f;
char const* const kBeamTemplate = "droneHeal";
} // namespace SegmentPowerupDroneHealLocal
} // namespace

// The block is held by reference and read at each heal, so it must outlive this object. The
// emitter is made here but kept quiet until the first heal.
SegmentPowerupDroneHeal::SegmentPowerupDroneHeal(Entity* owner, SegmentPowerupProperties::HealingProps& block)
    : SegmentPowerupBase(owner), m_properties(block), m_target(nullptr), m_beam(nullptr), m_healTimer(0.0f)
{
    using namespace SegmentPowerupDroneHealLocal;
    m_centreEmitter = CreateEmitter(m_properties.m_particleCenter, DRAWLAYER_EFFECTS);
    SetEmitterState(m_centreEmitter, kNotEmitting);
    TurnEmitter(m_centreEmitter, kEmitterTurn);
}

SegmentPowerupDroneHeal::~SegmentPowerupDroneHeal()
{
    DropBeam();
    ReleaseEmitter(m_centreEmitter);
}

void SegmentPowerupDroneHeal::DropBeam()
{
    if (m_beam != nullptr)
    {
        m_beam->SetToDestroy();
        m_beam = nullptr;
    }
}

void SegmentPowerupDroneHeal::Update(float dt)
{
    using namespace SegmentPowerupDroneHealLocal;
    // The timer is not reset here: with an interval of 1.6, a target lost at 1.0 means the next
    // one is healed after just over 0.6 more.
    if (m_target == nullptr || m_owner == nullptr)
    {
        DropBeam();
        SetEmitterState(m_centreEmitter, kNotEmitting);
        return;
    }
    // A beam the pool took back is no longer ours.
    if (m_beam != nullptr && m_beam->IsSetToDestroy())
    {
        m_beam = nullptr;
    }
    EntityManager* manager = EntityManager::GetInstance();
    if (m_beam == nullptr && manager != nullptr)
    {
        // A failed creation is tried again next frame.
        EntitySpawnInfo info;
        info.m_position = m_owner->GetPos();
        IEntity* created = manager->Create(Vantle::AsciiString(Trail::kTypeName), &info, Vantle::AsciiString(kBeamTemplate));
        if (created != nullptr && created->GetType() == Vantle::AsciiString(Trail::kTypeName))
        {
            m_beam = static_cast<Trail*>(created);
        }
    }
    if (m_beam != nullptr)
    {
        float const now = EntityGameLinks::GetGameTime();
        // Without clearing, the points of earlier frames would stay in the trail and it would no
        // longer be one straight line.
        m_beam->ClearPoints();
        m_beam->SetPos(m_owner->GetPos());
        m_beam->AddPos(m_owner->GetPos(), now);
        m_beam->AddPos(m_target->GetPos(), now);
    }
    m_healTimer += dt;
    // The overshoot is dropped: with an interval of 1.6 and frames of 0.5, heals come at 2.0 and
    // 4.0.
    if (m_healTimer > m_properties.m_healInterval)
    {
        m_healTimer = 0.0f;
        m_target->HealSegment(0, m_properties.m_healAmount);
        SetEmitterState(m_centreEmitter, kNotEmitting);
        SetEmitterState(m_centreEmitter, kEmitting);
    }
    // Done every frame, not only on a heal, so the effect follows a moving target.
    PlaceEmitter(m_centreEmitter, m_target->GetPos());
}
