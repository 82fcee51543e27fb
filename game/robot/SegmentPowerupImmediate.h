#pragma once

#include "game/robot/SegmentPowerupBase.h"

/// A bonus paid once, a short delay after the segment joins the chain (or at once when the play
/// session ends): money or premium currency. Paying explodes the segment.
class SegmentPowerupImmediate : public SegmentPowerupBase
{
public:
    SegmentPowerupImmediate(Entity* owner, SegmentBonus bonus, Vantle::AsciiString const& emitterName);

    /// Pays once the delay has run out.
    void Update(float dt) override;
    /// Pays the bonus and explodes the owning segment; always true.
    bool Activate() override;
    bool IsTransient() override { return true; }

private:
    SegmentBonus m_bonus;
    /// Carried for the effect's data; the bonus shows no emitter of its own.
    Vantle::AsciiString m_emitterName;
    float m_activationDelay;
    bool m_paid;
};
