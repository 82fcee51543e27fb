#pragma once

#include "audio/ISoundDataSource.h"
#include "core/base/SmartPtr.h"

#include <vector>

namespace Vantle
{

/// Presents a source at the mixer's sample rate (and, on request, as one channel).
class VAMNormalizedSoundDataSource : public ISoundDataSource
{
public:
    /// Source frames read at most per pass; the scratch buffer holds one more for interpolation.
    static constexpr u32 kMaxSourceFramesPerRead = 4096;

    VAMNormalizedSoundDataSource(SmartPtr<ISoundDataSource> const& source, bool mono, u32 targetSampleRate);

    u32 SampleRate() override { return m_targetSampleRate; }
    u32 ChannelCount() override;
    u32 LoopToFrame() override { return m_loopFrame; }
    u32 LengthInFrames() override { return m_length; }
    bool IsStreamed() override { return m_source->IsStreamed(); }
    /// Frames at the target rate.
    void ReadRange(i16* destination, u32 from, u32 to) override;

    /// Area-weighted downsampling of frames from input (inputFrames of them, channels each) into
    /// outputFrames frames; startFrame sets the phase. Reads never go past the input given.
    static void Downsample(bool mono, u32 startFrame, i16* destination, u32 outputFrames, u32 targetRate,
                           i16 const* input, u32 inputFrames, u32 sourceRate, u32 channels);

private:
    u32 ToTarget(u32 frames) const;
    u32 ToSource(u32 frames) const;
    /// One part whose source frames fit the scratch buffer.
    void ReadPart(i16* destination, u32 from, u32 to);
    void Upsample(i16* destination, u32 from, u32 outputFrames, i16 const* input, u32 inputFrames) const;

    SmartPtr<ISoundDataSource> m_source;
    std::vector<i16> m_scratch;
    /// Rate-converted frames before a mono mix-down.
    std::vector<i16> m_converted;
    u32 m_sourceRate;
    u32 m_channels;
    u32 m_length;
    u32 m_loopFrame;
    u32 m_targetSampleRate;
    bool m_mono;
};

} // namespace Vantle
