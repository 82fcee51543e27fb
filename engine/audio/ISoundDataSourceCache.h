#pragma once

#include "audio/ISoundDataSource.h"

namespace Vantle
{

/// Decoded PCM handed out as locked frame ranges: all decoded at load, or a sliding window.
class ISoundDataSourceCache : public ISoundDataSource
{
public:
    /// Silent frames kept readable after every locked range.
    static constexpr u32 kGuardFrames = 4;

    /// The smallest window a streamed cache keeps.
    virtual void SetCacheMinFrameCount(u32 frames) = 0;
    /// The frames (from, to), clamped to the length, valid until UnlockRange.
    virtual i16 const* LockRange(u32 from, u32 to) = 0;
    virtual void UnlockRange(i16 const* data) = 0;
};

} // namespace Vantle
