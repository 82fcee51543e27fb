#pragma once

#include "game/robot/SegmentPowerupBase.h"

/// A nuke the player presses: a short fuse, then a shockwave and an explosion with slow motion,
/// a camera shake and a flash; the segment goes with it. Armed (fuse 0), lit (fuse above 0),
/// spent (fuse below 0).
class SegmentPowerupButtonNuke : public SegmentPowerupBase
{
public:
    explicit SegmentPowerupButtonNuke(Entity* owner);

    /// Burns the fuse while lit and detonates when it runs out.
    void Update(float dt) override;
    /// Lights an armed fuse; false for a lit or spent one.
    bool Activate() override;
    bool IsBusy() override { return m_fuse > 0.0f; }
    bool IsPressable() override { return true; }

    float GetFuse() const { return m_fuse; }

private:
    void Detonate();

    float m_fuse;
};
