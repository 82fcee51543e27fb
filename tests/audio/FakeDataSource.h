/*
 * Provides sound data without files for the audio tests. One source computes its samples from the
 * frame number and logs the ranges asked of it, while the other hands out pointers into a vector
 * that the test filled. In both, the expected output can be worked out by hand from the position.
 */
#pragma once

#include "audio/ISoundDataSource.h"

#include <utility>
#include <vector>

namespace AudioTest
{

/// A source whose sample at (frame, channel) is a known function, recording every range read.
class FakeDataSource : public Vantle::ISoundDataSource
{
public:
    FakeDataSource(u32 rate, u32 channels, u32 length, u32 loop = kNoLoop)
        : m_rate(rate), m_channels(channels), m_length(length), m_loop(loop)
    {
    }

    // Frame 5 of channel 1 gives 501. The modulo keeps values at 29900 plus the channel, inside
    // i16, but the pattern repeats after 300 frames.
    static i16 Sample(u32 frame, u32 channel) { return static_cast<i16>((frame % 300) * 100 + channel); }

    u32 SampleRate() override { return m_rate; }
    u32 ChannelCount() override { return m_channels; }
    u32 LoopToFrame() override { return m_loop; }
    u32 LengthInFrames() override { return m_length; }
    bool IsStreamed() override { return true; }
    void ReadRange(i16* destination, u32 from, u32 to) override
    {
        // The range is cut at the length before it is logged. With 100 frames, a read of 90..120
        // logs (90, 100), writes ten frames and leaves the rest of the destination untouched.
        to = to < m_length ? to : m_length;
        if (from >= to)
            return;
        m_reads.emplace_back(from, to);
        for (u32 f = from; f < to; ++f)
            for (u32 c = 0; c < m_channels; ++c)
                *destination++ = Sample(f, c);
    }

    std::vector<std::pair<u32, u32>> m_reads;

private:
    u32 m_rate;
    u32 m_channels;
    u32 m_length;
    u32 m_loop;
};

} // namespace AudioTest

#include "audio/ISoundDataSourceCache.h"

namespace AudioTest
{

/// Frames held in memory, handed out as the cached sources do.
class VectorCache : public Vantle::ISoundDataSourceCache
{
public:
    VectorCache(std::vector<i16> samples, u32 channels, u32 rate = 44100, u32 loop = kNoLoop)
        : m_samples(std::move(samples)), m_channels(channels), m_rate(rate), m_loop(loop)
    {
    }

    u32 SampleRate() override { return m_rate; }
    u32 ChannelCount() override { return m_channels; }
    u32 LoopToFrame() override { return m_loop; }
    // The channel count must not be 0. An incomplete last frame is dropped: seven stereo samples
    // make three frames.
    u32 LengthInFrames() override { return static_cast<u32>(m_samples.size() / m_channels); }
    bool IsStreamed() override { return false; }
    void ReadRange(i16*, u32, u32) override {}
    void SetCacheMinFrameCount(u32) override {}
    // The pointer goes straight into the vector, which is not changed after construction, so
    // unlocking has nothing to do. The end of the range is not checked.
    i16 const* LockRange(u32 from, u32) override { return m_samples.data() + static_cast<size_t>(from) * m_channels; }
    void UnlockRange(i16 const*) override {}

private:
    std::vector<i16> m_samples;
    u32 m_channels;
    u32 m_rate;
    u32 m_loop;
};

/// Frame i holds i (mono): shows which source frame reached each output frame.
inline std::vector<i16> Ramp(u32 frames)
{
    std::vector<i16> samples(frames);
    for (u32 i = 0; i < frames; ++i)
        samples[i] = static_cast<i16>(i);
    return samples;
}

} // namespace AudioTest
