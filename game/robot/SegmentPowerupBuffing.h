#pragma once

#include "game/robot/SegmentPowerupBase.h"

/// Rapid fire or invulnerability for the neighbours within "segmentBuffRange" on both sides,
/// shown by an effect flowing toward each neighbour that can show it.
class SegmentPowerupBuffing : public SegmentPowerupBase
{
public:
    SegmentPowerupBuffing(Entity* owner, SegmentBuff const& buff, Vantle::AsciiString const& emitterName);
    ~SegmentPowerupBuffing() override;

    /// Writes the buff into the neighbours in range, never into the owner.
    void PreUpdate(float dt) override;
    /// Points the emitters from the owner at its neighbours.
    void Update(float dt) override;

    SegmentBuff const& GetBuff() const { return m_buff; }

private:
    void UpdateEmitter(EmitterPtr const& emitter, SnakeSegment* neighbour);

    SegmentBuff m_buff;
    EmitterPtr m_tailSideEmitter;
    EmitterPtr m_headSideEmitter;
    Vantle::AsciiString m_emitterName;
};
