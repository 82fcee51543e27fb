/*
 * Keeps a whole sound in memory as interleaved 16-bit frames, copied once from another source,
 * which is not used again after construction. Reads then copy from that buffer and locks point
 * straight into it.
 */
#pragma once

#include "audio/ISoundDataSourceCache.h"

#include <vector>

namespace Vantle
{

/// A sound decoded whole at construction.
class CachedSoundDataSource : public ISoundDataSourceCache
{
public:
    explicit CachedSoundDataSource(ISoundDataSource& source);

    u32 SampleRate() override { return m_sampleRate; }
    u32 ChannelCount() override { return m_channelCount; }
    u32 LoopToFrame() override { return m_loopFrame; }
    u32 LengthInFrames() override { return m_length; }
    bool IsStreamed() override { return false; }
    void ReadRange(i16* destination, u32 from, u32 to) override;

    void SetCacheMinFrameCount(u32) override {}
    i16 const* LockRange(u32 from, u32 to) override;
    // Nothing to release: a locked pointer stays valid as long as this object.
    void UnlockRange(i16 const*) override {}

private:
    std::vector<i16> m_buffer;
    u32 m_sampleRate;
    u32 m_channelCount;
    u32 m_loopFrame;
    u32 m_length;
};

} // namespace Vantle
