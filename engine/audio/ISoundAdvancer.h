#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace Audio
{

class AudioMixerBase;

/// One voice's cursor over its source. Frames are source frames in Advance and output frames of
/// the mixer being mixed into in Mix; volume and pitch are their values at the start frame and
/// the rates are per second.
class ISoundAdvancer
{
public:
    /// A direction at or above this means none.
    static constexpr float kNoDirectionThreshold = 1.0e38f;
    static constexpr float NO_DIRECTION = 1.001e38f;
    static constexpr u32 kNoPosition = 0xFFFFFFFFu;

    virtual ~ISoundAdvancer() {}

    /// Moves on by that many source frames; false when the sound has ended.
    virtual bool Advance(unsigned frames) = 0;
    /// Once per buffer, before the voice's requests are applied.
    virtual void UpdateState() = 0;
    virtual void Mix(AudioMixerBase* mixer, unsigned start, unsigned frames, float volume, float volumeRate,
                     float pitch, float pitchRate) = 0;
    virtual void MixDirectional(AudioMixerBase* mixer, unsigned start, unsigned frames, float volume,
                                float volumeRate, float pitch, float pitchRate, float direction) = 0;
    /// The current frame, or kNoPosition.
    virtual u32 GetPosition() = 0;
    /// The voice moved to this mixer (null when detached). Not owning.
    virtual void AttachToMixer(AudioMixerBase* mixer) = 0;

    /// Source frames that n output frames read at the pitch and pitch ramp, with one to spare.
    static u32 NumberOfInputFramesNeeded(u32 outputFrames, u32 sampleRate, float pitch, float pitchRate);
    /// Output frames that m source frames cover.
    static u32 NumberOfOutputFramesNeeded(u32 inputFrames, u32 sampleRate, float pitch, float pitchRate);
    /// Truncates toward zero into [0, 0xFFFFFFFF]; not-a-number becomes 0.
    static u32 ToFrames(double value);
};

} // namespace Audio
} // namespace Vantle
