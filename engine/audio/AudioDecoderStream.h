#pragma once

#include "core/base/Types.h"

#include <cstddef>
#include <cstdint>

namespace Vantle
{

/// A decoder turning compressed bytes into interleaved signed 16-bit PCM.
class AudioDecoderStream
{
public:
    /// The decoder's byte input.
    class InStream
    {
    public:
        virtual bool CanSeek() = 0;
        /// whence 0 from the start, 1 from the current position, 2 from the end; false leaves the
        /// position as it was.
        virtual bool Seek(int64_t offset, int whence) = 0;
        virtual int64_t Tell() = 0;
        /// Bytes left after the position.
        virtual int64_t Remaining() = 0;
        /// Reads whole elements; returns how many were read.
        virtual size_t Read(void* destination, size_t elementSize, size_t elementCount) = 0;
        virtual ~InStream() {}
    };

    virtual ~AudioDecoderStream() {}

    /// Total frames.
    virtual int64_t LengthPCM() = 0;
    /// Total length in milliseconds.
    virtual int64_t LengthTime() = 0;
    virtual bool SeekPCM(int64_t frame) = 0;
    virtual bool SeekPCMPage(int64_t frame) = 0;
    virtual bool SeekTime(int64_t time) = 0;
    virtual bool SeekTimePage(int64_t time) = 0;
    virtual int64_t TellPCM() = 0;
    virtual int64_t TellTime() = 0;
    virtual u32 SampleRate() = 0;
    virtual u32 Channels() = 0;
    virtual int GetCommentCount() = 0;
    /// The comment's text, or null past the count.
    virtual char const* GetComment(int index) = 0;
    /// Bytes produced: 0 at the end, negative on a decoding error.
    virtual long Read(void* buffer, int byteCount) = 0;
};

} // namespace Vantle
