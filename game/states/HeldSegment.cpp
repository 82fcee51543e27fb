/*
 * Finds the loose segment nearest to a finger and keeps the hold on it. SetHold and ClearHold work
 * as a pair, so that the segment's held mark agrees with m_entity.
 */
#include "HeldSegment.h"

#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeSegment.h"

namespace
{
namespace HeldSegmentLocal
{
const float kDefaultPullDistance = 60.0f;
const float kDefaultPullTime = 0.5f;
} // namespace HeldSegmentLocal
} // namespace

float HeldSegment::s_grabRadius = HeldSegment::kDefaultGrabRadius;
float HeldSegment::s_attachedGrabRadius = HeldSegment::kDefaultAttachedGrabRadius;

SnakeSegment* HeldSegment::PickUnattachedSegment(_Vector2<float> const& position)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return nullptr;
    }
    SnakeSegment* best = nullptr;
    // Squared distances are compared, which spares a root per segment: a radius of 151 gives a
    // limit of 22801, so a segment 100 right and 100 up (20000) is in reach.
    float bestDistance = s_grabRadius * s_grabRadius;
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_SEGMENT); entity != manager->GetLast(ENTITY_TYPE_SEGMENT);
         entity = entity->GetNext())
    {
        SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
        if (!segment->IsGrabbable())
        {
            continue;
        }
        _Vector2<float> const offset = segment->GetPos() - position;
        float const distance = offset.x * offset.x + offset.y * offset.y;
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = segment;
        }
    }
    return best;
}

float HeldSegment::PullDistance()
{
    SegmentPowerupProperties* powerups = SegmentPowerupProperties::GetInstance();
    return powerups != nullptr ? powerups->m_rearrangePullDistance : HeldSegmentLocal::kDefaultPullDistance;
}

float HeldSegment::PullTime()
{
    SegmentPowerupProperties* powerups = SegmentPowerupProperties::GetInstance();
    return powerups != nullptr ? powerups->m_rearrangePullTime : HeldSegmentLocal::kDefaultPullTime;
}

// An earlier hold is not released here: call ClearHold first, or the previous segment keeps its
// held mark with no slot pointing at it.
void HeldSegment::SetHold(SnakeSegment* segment)
{
    if (segment == nullptr)
    {
        return;
    }
    m_entity = segment;
    m_entity->SetHeld(true);
    m_holdTime = 0.0f;
}

// Works on an empty slot too. The crosshair is hidden but stays with the slot for the next hold.
void HeldSegment::ClearHold()
{
    if (m_entity != nullptr)
    {
        m_entity->SetHeld(false);
    }
    m_entity = nullptr;
    m_holdTime = 0.0f;
    if (m_crosshair != nullptr)
    {
        m_crosshair->SetVisible(false);
    }
}
