/*
 * Counts down a delay and then pays a bonus once. Update calls Activate when the delay is over,
 * and Activate may also be called directly to pay early. The payment goes to SnakeWorld as a
 * request, followed by a screen flash and the explosion of the owning segment.
 */
#include "SegmentPowerupImmediate.h"

#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"

namespace
{
namespace SegmentPowerupImmediateLocal
{
/// The screen flash "bonusFlash".
constexpr int kBonusFlash = 7;
} // namespace SegmentPowerupImmediateLocal
} // namespace

SegmentPowerupImmediate::SegmentPowerupImmediate(Entity* owner, SegmentBonus bonus,
                                                 Vantle::AsciiString const& emitterName)
    : SegmentPowerupBase(owner), m_bonus(bonus), m_emitterName(emitterName), m_activationDelay(0.0f), m_paid(false)
{
    SegmentPowerupProperties const* props = SegmentPowerupProperties::GetInstance();
    // Without a properties block the delay is 0, so the first Update with a positive dt pays.
    m_activationDelay = props != nullptr ? props->m_bonusProps.m_activateDelay : 0.0f;
}

void SegmentPowerupImmediate::Update(float dt)
{
    m_activationDelay -= dt;
    if (m_activationDelay < 0.0f)
    {
        Activate();
    }
}

bool SegmentPowerupImmediate::Activate()
{
    // Paying explodes the segment; a second call in the same frame (the session ending) must
    // not pay again.
    if (m_paid)
    {
        return true;
    }
    m_paid = true;
    SnakeWorld& world = SnakeWorld::GetInstance();
    SegmentPowerupProperties const* props = SegmentPowerupProperties::GetInstance();
    SnakeRequest request;
    request.m_position = m_owner != nullptr ? m_owner->GetPos() : _Vector2<float>();
    // A bonus of another kind sends no request, but the flash and the explosion still follow.
    if (m_bonus == SEGMENTBONUS_MONEY)
    {
        request.m_kind = SnakeRequest::REQUEST_ADD_SCORE;
        // The cast keeps whole amounts exact up to 16777216, well above the default of 1000000.
        request.m_values[0] = props != nullptr ? static_cast<float>(props->m_bonusProps.m_moneyBonus) : 0.0f;
        world.Request(request);
    }
    else if (m_bonus == SEGMENTBONUS_PREMIUM)
    {
        request.m_kind = SnakeRequest::REQUEST_ADD_PREMIUM;
        request.m_values[0] = props != nullptr ? static_cast<float>(props->m_bonusProps.m_premiumBonus) : 0.0f;
        world.Request(request);
    }
    world.RequestScreenFlash(SegmentPowerupImmediateLocal::kBonusFlash);
    if (m_owningSegment != nullptr)
    {
        m_owningSegment->ForceImmediateExplosion();
    }
    return true;
}
