#pragma once

#include "game/robot/SegmentPowerupBase.h"
#include "game/robot/SegmentPowerupProperties.h"

class Trail;

/// A healing drone's beam: heals one target segment at a fixed interval through a visible
/// trail from the drone to the target. Without a target it shows nothing and heals nothing.
class SegmentPowerupDroneHeal : public SegmentPowerupBase
{
public:
    SegmentPowerupDroneHeal(Entity* owner, SegmentPowerupProperties::HealingProps& block);
    ~SegmentPowerupDroneHeal() override;

    void Update(float dt) override;

    /// The segment to heal; null for none. Not owned: the drone clears it when the segment goes.
    void SetTarget(SnakeSegment* target) { m_target = target; }
    SnakeSegment* GetTarget() const { return m_target; }
    Trail* GetBeam() const { return m_beam; }

private:
    void DropBeam();

    SegmentPowerupProperties::HealingProps& m_properties;
    EmitterPtr m_centreEmitter;
    SnakeSegment* m_target;
    /// Not owned: a pooled trail entity, set to destroy when no longer needed.
    Trail* m_beam;
    float m_healTimer;
};
