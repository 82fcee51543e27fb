#include "audio/CachedSoundDataSource.h"

#include <cstring>

namespace Vantle
{

CachedSoundDataSource::CachedSoundDataSource(ISoundDataSource& source)
    : m_buffer(), m_sampleRate(source.SampleRate()), m_channelCount(source.ChannelCount()),
      m_loopFrame(source.LoopToFrame()), m_length(source.LengthInFrames())
{
    // Zeroed first: whatever the source cannot deliver stays silent. The silent frames past the
    // end absorb a kernel position rounded one step too far.
    m_buffer.assign((static_cast<size_t>(m_length) + kGuardFrames) * m_channelCount, 0);
    source.ReadRange(m_buffer.data(), 0, kNoLoop);
}

void CachedSoundDataSource::ReadRange(i16* destination, u32 from, u32 to)
{
    from = from < m_length ? from : m_length;
    to = to < m_length ? to : m_length;
    if (from >= to || destination == nullptr)
        return;
    std::memcpy(destination, m_buffer.data() + static_cast<size_t>(from) * m_channelCount,
                static_cast<size_t>(to - from) * m_channelCount * sizeof(i16));
}

i16 const* CachedSoundDataSource::LockRange(u32 from, u32)
{
    from = from < m_length ? from : m_length;
    return m_buffer.data() + static_cast<size_t>(from) * m_channelCount;
}

} // namespace Vantle
