#pragma once

#include "game/robot/SegmentPowerupBase.h"
#include "game/robot/SegmentPowerupProperties.h"

#include <memory>
#include <vector>

/// Heals its own segment at a fixed interval and each time sends a pulse outward along the
/// chain both ways, one segment further each time its effect has played.
class SegmentPowerupHeal : public SegmentPowerupBase
{
public:
    /// A heal travelling outward from the powerup's segment.
    class HealingPulse
    {
    public:
        HealingPulse(int range, Vantle::AsciiString const& particleName, float amount);
        ~HealingPulse();

        HealingPulse(HealingPulse const&) = delete;
        HealingPulse& operator=(HealingPulse const&) = delete;

        /// Waits for the effects, then heals one step further; true once finished.
        bool Update(float dt, SnakeSegment* centre);
        /// Starts again from the centre.
        void Restart();
        bool IsFinished() const { return m_finished; }
        int GetStep() const { return m_step; }

    private:
        /// Heals the segment at `sign` × step; false when there is none.
        bool HealSide(SnakeSegment* centre, int sign, EmitterPtr& emitter);

        Vantle::AsciiString m_particleName;
        int m_range;
        float m_amount;
        int m_step;
        EmitterPtr m_tailSideEmitter;
        EmitterPtr m_headSideEmitter;
        bool m_finished;

        friend class SegmentPowerupHeal;
    };

    SegmentPowerupHeal(Entity* owner, SegmentPowerupProperties::HealingProps& block);
    ~SegmentPowerupHeal() override;

    void Update(float dt) override;
    bool IsBuffable() override { return true; }
    SegmentPowerup::SegmentPowerup GetPowerupType() override { return SegmentPowerup::SEGMENTPOWERUP_HEAL; }
    /// Restarts the first finished pulse, or adds a new one.
    void CreatePulse();

    float GetHealTimer() const { return m_healTimer; }
    std::vector<std::unique_ptr<HealingPulse>> const& GetPulses() const { return m_pulses; }

private:
    EmitterPtr m_centreEmitter;
    float m_healTimer;
    float m_healAmount;
    float m_healInterval;
    /// Below 1: a pulse walks until the chain ends.
    int m_healRange;
    /// Oldest first; finished pulses stay for reuse.
    std::vector<std::unique_ptr<HealingPulse>> m_pulses;
    SegmentPowerupProperties::HealingProps& m_properties;
};
