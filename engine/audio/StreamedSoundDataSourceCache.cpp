/*
 * Keeps one window of decoded frames, from m_windowStart up to but not including m_windowEnd, at
 * the front of m_buffer. LockRange answers from it when it can and otherwise slides it, reading
 * only the missing frames. Unlocking does nothing, so a later lock may move or reallocate the data
 * behind an earlier pointer.
 */
#include "audio/StreamedSoundDataSourceCache.h"

#include <cstring>

namespace Vantle
{

StreamedSoundDataSourceCache::StreamedSoundDataSourceCache(SmartPtr<ISoundDataSource> const& source)
    : m_source(source), m_buffer(), m_channels(source->ChannelCount()), m_capacity(0), m_windowStart(0),
      m_windowEnd(0)
{
}

void StreamedSoundDataSourceCache::SetCacheMinFrameCount(u32 frames)
{
    if (m_capacity >= frames)
        return;
    // Silent frames past the window absorb a kernel position rounded one step too far.
    m_buffer.assign((static_cast<size_t>(frames) + kGuardFrames) * m_channels, 0);
    m_capacity = frames;
    m_windowStart = 0;
    m_windowEnd = 0;
}

i16 const* StreamedSoundDataSourceCache::LockRange(u32 from, u32 to)
{
    u32 length = LengthInFrames();
    from = from < length ? from : length;
    to = to < length ? to : length;
    if (to < from)
        to = from;
    if (m_windowStart <= from && to <= m_windowEnd && m_windowStart < m_windowEnd)
        return FrameAt(from - m_windowStart);
    // Must run before the overlap tests: growing empties the window, both tests then fail, and the
    // full range is read.
    SetCacheMinFrameCount(to - from);
    size_t frameBytes = static_cast<size_t>(m_channels) * sizeof(i16);
    // Moving forward: with window 0 to 100 and range 60 to 160, 40 frames move to the front and
    // 100 to 160 are read in behind them.
    if (m_windowStart <= from && from < m_windowEnd)
    {
        if (from > m_windowStart)
            std::memmove(FrameAt(0), FrameAt(from - m_windowStart), (m_windowEnd - from) * frameBytes);
        m_source->ReadRange(FrameAt(m_windowEnd - from), m_windowEnd, to);
    }
    else if (m_windowStart < to && to <= m_windowEnd)
    {
        // Moving backward, the kept frames shift first, since the read overwrites the front.
        std::memmove(FrameAt(m_windowStart - from), FrameAt(0), (to - m_windowStart) * frameBytes);
        m_source->ReadRange(FrameAt(0), from, m_windowStart);
    }
    else
    {
        m_source->ReadRange(FrameAt(0), from, to);
    }
    m_windowStart = from;
    m_windowEnd = to;
    return FrameAt(0);
}

} // namespace Vantle
