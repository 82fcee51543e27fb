#pragma once

#include "audio/ISoundDataSourceCache.h"
#include "core/base/SmartPtr.h"

#include <vector>

namespace Vantle
{

/// A sliding window of decoded frames, refilled on demand (on the audio thread) as a voice
/// moves through the sound; the overlap with the previous window is kept.
class StreamedSoundDataSourceCache : public ISoundDataSourceCache
{
public:
    explicit StreamedSoundDataSourceCache(SmartPtr<ISoundDataSource> const& source);

    u32 SampleRate() override { return m_source->SampleRate(); }
    u32 ChannelCount() override { return m_source->ChannelCount(); }
    u32 LoopToFrame() override { return m_source->LoopToFrame(); }
    u32 LengthInFrames() override { return m_source->LengthInFrames(); }
    bool IsStreamed() override { return true; }
    void ReadRange(i16* destination, u32 from, u32 to) override { m_source->ReadRange(destination, from, to); }

    /// Grows the window buffer to hold at least frames (emptying the window when it grows).
    void SetCacheMinFrameCount(u32 frames) override;
    i16 const* LockRange(u32 from, u32 to) override;
    void UnlockRange(i16 const*) override {}

private:
    i16* FrameAt(u32 index) { return m_buffer.data() + static_cast<size_t>(index) * m_channels; }

    SmartPtr<ISoundDataSource> m_source;
    std::vector<i16> m_buffer;
    u32 m_channels;
    u32 m_capacity;
    u32 m_windowStart;
    u32 m_windowEnd;
};

} // namespace Vantle
