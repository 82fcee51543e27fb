#include "audio/MemoryInStream.h"

#include <cstring>

namespace Vantle
{

MemoryInStream::MemoryInStream(void const* data, u32 size)
    : m_data(static_cast<u8 const*>(data)), m_size(data != nullptr ? size : 0), m_position(0)
{
}

bool MemoryInStream::Seek(int64_t offset, int whence)
{
    int64_t base = 0;
    if (whence == 1)
        base = m_position;
    else if (whence == 2)
        base = m_size;
    else if (whence != 0)
        return false;
    // Offsets come from the decoder, which takes them from the file: keep the sum from overflowing.
    if ((offset > 0 && offset > static_cast<int64_t>(m_size)) || (offset < 0 && offset < -static_cast<int64_t>(m_size)))
        return false;
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(m_size))
        return false;
    m_position = target;
    return true;
}

size_t MemoryInStream::Read(void* destination, size_t elementSize, size_t elementCount)
{
    if (elementSize == 0 || elementCount == 0 || destination == nullptr)
        return 0;
    size_t remaining = static_cast<size_t>(Remaining());
    size_t count = elementCount;
    if (count > remaining / elementSize)
        count = remaining / elementSize;
    // An empty block may have no pointer at all: memcpy must not see it.
    if (count == 0)
        return 0;
    std::memcpy(destination, m_data + m_position, count * elementSize);
    m_position += static_cast<int64_t>(count * elementSize);
    return count;
}

} // namespace Vantle
