/*
 * Changes the velocity of grabbable segments each frame so that they drift toward the owner. The
 * pull grows in a straight line from the edge of a dead zone to the limit of the reach.
 */
#include "SegmentPowerupMagnet.h"

#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/SnakeSegment.h"

#include <cmath>

namespace
{
namespace SegmentPowerupMagnetLocal
{
// 600 squared, so that segments out of reach are dropped before a square root is taken.
constexpr float kReachSquared = 360000.0f;
constexpr float kDeadZone = 120.0f;
constexpr float kPullAtReach = 50.0f;
// The reach of 600 less the dead zone of 120.
constexpr float kPullSpan = 480.0f;
/// The pull is given per frame at this rate and applied by elapsed time, so every frame rate
/// pulls alike.
constexpr float kReferenceFrameRate = 60.0f;
} // namespace SegmentPowerupMagnetLocal
} // namespace

void SegmentPowerupMagnet::Update(float dt)
{
    using namespace SegmentPowerupMagnetLocal;
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr || m_owner == nullptr)
    {
        return;
    }
    IEntity* const last = manager->GetLast(ENTITY_TYPE_SEGMENT);
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_SEGMENT); entity != last; entity = entity->GetNext())
    {
        SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
        if (!segment->IsGrabbable() || segment->GetState() == SnakeSegment::STATE_DYING)
        {
            continue;
        }
        _Vector2<float> const offset = segment->GetPos() - m_owner->GetPos();
        float const squared = offset.LengthSquared();
        if (squared >= kReachSquared)
        {
            continue;
        }
        float const distance = std::sqrt(squared);
        // This also keeps a distance of 0 away from the division below.
        if (distance <= kDeadZone)
        {
            continue;
        }
        _Vector2<float> const unit = offset * (1.0f / distance);
        // At a distance of 360 the factor is 50 * 240 / 480 = 25, so a frame of 1/60 adds 25 to
        // the speed.
        float const pull = kPullAtReach * (distance - kDeadZone) / kPullSpan * kReferenceFrameRate * dt;
        // The offset runs from the owner to the segment, so subtracting it pulls inward.
        segment->SetVelocity(segment->GetVelocity() - unit * pull);
    }
}
