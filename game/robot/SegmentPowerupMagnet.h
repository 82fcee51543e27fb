#pragma once

#include "game/robot/SegmentPowerupBase.h"

/// Pulls grabbable loose segments between 120 and 600 units away toward its owner: 50 units per
/// second added to the speed per sixtieth of a second at 600 units, nothing at 120.
class SegmentPowerupMagnet : public SegmentPowerupBase
{
public:
    explicit SegmentPowerupMagnet(Entity* owner) : SegmentPowerupBase(owner) {}

    void Update(float dt) override;
};
