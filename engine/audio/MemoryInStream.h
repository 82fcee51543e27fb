#pragma once

#include "audio/AudioDecoderStream.h"

namespace Vantle
{

/// A decoder input over a memory block that belongs to somebody else (the loaded file).
class MemoryInStream : public AudioDecoderStream::InStream
{
public:
    MemoryInStream(void const* data, u32 size);

    bool CanSeek() override { return true; }
    bool Seek(int64_t offset, int whence) override;
    int64_t Tell() override { return m_position; }
    int64_t Remaining() override { return static_cast<int64_t>(m_size) - m_position; }
    size_t Read(void* destination, size_t elementSize, size_t elementCount) override;

private:
    u8 const* m_data;
    u32 m_size;
    int64_t m_position;
};

} // namespace Vantle
