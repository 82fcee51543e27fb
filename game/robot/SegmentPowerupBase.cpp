/*
 * Builds the powerup objects that segments and drones carry and gives the concrete kinds their
 * shared helpers. CreatePowerup maps a kind to its class and passes in the matching part of the
 * powerup properties. The helpers that set, place and turn an emitter accept an empty pointer, so
 * a powerup works the same when no effect could be created. The owner is held both as a plain
 * entity and, when it is one, as a segment; code that needs the chain or the buff goes through the
 * second pointer.
 */
#include "SegmentPowerupBase.h"

#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/SegmentPowerupBuffing.h"
#include "game/robot/SegmentPowerupButtonNuke.h"
#include "game/robot/SegmentPowerupDroneHeal.h"
#include "game/robot/SegmentPowerupHeal.h"
#include "game/robot/SegmentPowerupImmediate.h"
#include "game/robot/SegmentPowerupMagnet.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SegmentPowerupShield.h"
#include "game/robot/SnakeSegment.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <cmath>

namespace
{
namespace SegmentPowerupBaseLocal
{
// These must agree with the kinds listed at SegmentBuff, since the number itself is written into
// the segments.
constexpr int kBuffRapidFire = 1;
constexpr int kBuffInvulnerable = 3;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
} // namespace SegmentPowerupBaseLocal
} // namespace

// The type is asked once, here, so the owner must already report its final type when it creates
// the powerup. A null owner is accepted and leaves both pointers null.
SegmentPowerupBase::SegmentPowerupBase(Entity* owner)
    : m_owner(owner),
      m_owningSegment(owner != nullptr && owner->GetType() == ENTITY_TYPE_SEGMENT ? static_cast<SnakeSegment*>(owner)
                                                                                  : nullptr)
{
}

SegmentPowerupBase::~SegmentPowerupBase() = default;

SegmentPowerupBase* SegmentPowerupBase::CreatePowerup(Entity* owner, SegmentPowerup::SegmentPowerup kind,
                                                      SegmentUpgradeLevel::SegmentUpgradeLevel level)
{
    using namespace SegmentPowerupBaseLocal;
    SegmentPowerupProperties* props = SegmentPowerupProperties::GetInstance();
    // Without the properties every kind fails, even the magnet and the button nuke, which take
    // nothing from them.
    if (props == nullptr)
    {
        return nullptr;
    }
    switch (kind)
    {
    case SegmentPowerup::SEGMENTPOWERUP_SHIELD:
        return new SegmentPowerupShield(owner, props->m_shieldPowerup);
    case SegmentPowerup::SEGMENTPOWERUP_RAPIDFIRE:
        // The amount is read now and kept in the powerup's own buff; a later change of the
        // property does not reach a powerup that already exists.
        return new SegmentPowerupBuffing(owner, SegmentBuff{kBuffRapidFire, props->m_rapidFireAmount},
                                         Vantle::AsciiString("powerupRapidFire"));
    case SegmentPowerup::SEGMENTPOWERUP_HEAL_GADGET:
        return new SegmentPowerupHeal(owner, props->m_healingGadget);
    case SegmentPowerup::SEGMENTPOWERUP_SEGMENT_MAGNET:
        return new SegmentPowerupMagnet(owner);
    case SegmentPowerup::SEGMENTPOWERUP_MINI_SHIELD:
        // The same class as the full shield; only the property block differs.
        return new SegmentPowerupShield(owner, props->m_shieldMini);
    case SegmentPowerup::SEGMENTPOWERUP_INVINCIBLE:
        return new SegmentPowerupBuffing(owner, SegmentBuff{kBuffInvulnerable, 0.0f},
                                         Vantle::AsciiString("powerupInvincible"));
    case SegmentPowerup::SEGMENTPOWERUP_BUTTON_NUKE:
        return new SegmentPowerupButtonNuke(owner);
    case SegmentPowerup::SEGMENTPOWERUP_HEAL_DRONE:
    {
        // Level 2 takes block 1 and level 3 takes block 2; any other level falls back to block 0.
        int const block = level == SegmentUpgradeLevel::UPGRADE_LEVEL_2   ? 1
                          : level == SegmentUpgradeLevel::UPGRADE_LEVEL_3 ? 2
                                                                          : 0;
        return new SegmentPowerupDroneHeal(owner, props->m_healingDrone[block]);
    }
    case SegmentPowerup::SEGMENTPOWERUP_MONEY_GET:
        return new SegmentPowerupImmediate(owner, SEGMENTBONUS_MONEY, props->m_bonusProps.m_moneyEmitter);
    case SegmentPowerup::SEGMENTPOWERUP_PREMIUM_GET:
        return new SegmentPowerupImmediate(owner, SEGMENTBONUS_PREMIUM, props->m_bonusProps.m_premiumEmitter);
    default:
        // None, the plain heal and the button heal carry no object.
        return nullptr;
    }
}

SegmentPowerupBase::EmitterPtr SegmentPowerupBase::CreateEmitter(Vantle::AsciiString const& name, unsigned int layer)
{
    return EntityGameLinks::CreateEmitter(name, layer);
}

void SegmentPowerupBase::ReleaseEmitter(EmitterPtr& emitter)
{
    EntityGameLinks::ReleaseEmitter(emitter);
}

void SegmentPowerupBase::SetEmitterState(EmitterPtr const& emitter, int state)
{
    if (emitter.Get() != nullptr)
    {
        emitter->SetState(static_cast<Vantle::IVantleParticleEmitter::ParticleState>(state));
    }
}

void SegmentPowerupBase::PlaceEmitter(EmitterPtr const& emitter, _Vector2<float> const& position)
{
    if (emitter.Get() != nullptr)
    {
        emitter->SetPosition(_Vector3<float>(position.x, position.y, 0.0f));
    }
}

void SegmentPowerupBase::TurnEmitter(EmitterPtr const& emitter, float degrees)
{
    if (emitter.Get() == nullptr)
    {
        return;
    }
    // A quaternion holds the sine and cosine of half the angle: 90 degrees gives a half angle of
    // about 0.785 radians, so z and w are both about 0.707.
    float const half = degrees * 0.5f * SegmentPowerupBaseLocal::kDegreesToRadians;
    emitter->SetDirection(_Quaternion(0.0f, 0.0f, std::sin(half), std::cos(half)));
}

SegmentBuff SegmentPowerupBase::GetOwnerBuff() const
{
    // A default buff has kind 0, so a drone reads as carrying none.
    return m_owningSegment != nullptr ? m_owningSegment->GetBuff() : SegmentBuff();
}
