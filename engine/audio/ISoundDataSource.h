#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"

namespace Vantle
{

/// Decoded signed 16-bit PCM, interleaved by channel; frame ranges are half-open.
class ISoundDataSource : public virtual ReferenceCounter
{
public:
    static constexpr u32 kNoLoop = 0xFFFFFFFFu;

    ~ISoundDataSource() override {}

    virtual u32 SampleRate() = 0;
    virtual u32 ChannelCount() = 0;
    /// The frame playback jumps back to at the end, or kNoLoop.
    virtual u32 LoopToFrame() = 0;
    virtual u32 LengthInFrames() = 0;
    virtual bool IsStreamed() = 0;
    /// Writes the frames (from, to), clamped to the length, at destination.
    virtual void ReadRange(i16* destination, u32 from, u32 to) = 0;
};

} // namespace Vantle
