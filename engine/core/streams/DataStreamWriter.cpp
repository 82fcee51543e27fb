/*
 * Appends values to one contiguous heap block. The Write overloads end in WriteBytes, which asks
 * Reserve for room before it copies, so a failed growth leaves the existing bytes intact and only
 * raises m_error. Strings go out as a length followed by their characters.
 */
#include "core/streams/DataStreamWriter.h"

#include <cstring>
#include <new>
#include <utility>

namespace Vantle
{
namespace
{
namespace DataStreamWriterLocal
{

// The block's size is a u32: growth stops here and later writes are dropped.
const u64 kMaxCapacity = 0xFFFFFFFFull;

} // namespace DataStreamWriterLocal
} // namespace

DataStreamWriter::DataStreamWriter(u32 initialCapacity, Endian::Endianness endianness)
    : m_size(0)
    , m_capacity(0)
    , m_endianness(endianness)
    , m_error(false)
{
    if (initialCapacity == 0)
    {
        return;
    }
    m_base.reset(new (std::nothrow) u8[initialCapacity]);
    if (m_base == nullptr)
    {
        m_error = true;
        return;
    }
    m_capacity = initialCapacity;
}

DataStreamWriter::~DataStreamWriter() = default;

void DataStreamWriter::Write(std::string const& text)
{
    if (text.size() > DataStreamWriterLocal::kMaxCapacity)
    {
        m_error = true;
        return;
    }
    u32 length = static_cast<u32>(text.size());
    Write(length);
    WriteBytes(text.data(), length);
}

void DataStreamWriter::Write(AsciiString const& text)
{
    u32 length = text.GetLength();
    Write(length);
    WriteBytes(text._GetPtr(), length);
}

void DataStreamWriter::WriteBytes(void const* data, u32 count)
{
    // Leaves early so that null data with a zero count never reaches memcpy.
    if (count == 0)
    {
        return;
    }
    if (!Reserve(count))
    {
        m_error = true;
        return;
    }
    std::memcpy(m_base.get() + m_size, data, count);
    m_size += count;
}

std::unique_ptr<u8[]> DataStreamWriter::TakeData()
{
    // Size and capacity must drop to zero along with the block; otherwise the next write would
    // take the old capacity as room and copy through a null pointer.
    m_size = 0;
    m_capacity = 0;
    return std::move(m_base);
}

bool DataStreamWriter::Reserve(u32 count)
{
    // Summed in 64 bits, as two u32 values could wrap and look as if they fit.
    u64 needed = static_cast<u64>(m_size) + count;
    if (needed <= m_capacity)
    {
        return true;
    }
    if (needed > DataStreamWriterLocal::kMaxCapacity)
    {
        return false;
    }
    // Starts at 1 because doubling 0 would never end. With capacity 16, 10 bytes used and 30 more
    // wanted, needed is 40 and capacity goes 16, 32, 64.
    u64 capacity = m_capacity > 0 ? m_capacity : 1;
    while (capacity < needed)
    {
        capacity *= 2;
    }
    // Doubling can pass the u32 limit although needed does not: 0x80000000 becomes 0x100000000 and
    // is cut to 0xFFFFFFFF.
    if (capacity > DataStreamWriterLocal::kMaxCapacity)
    {
        capacity = DataStreamWriterLocal::kMaxCapacity;
    }
    std::unique_ptr<u8[]> grown(new (std::nothrow) u8[capacity]);
    if (grown == nullptr)
    {
        return false;
    }
    if (m_size > 0)
    {
        std::memcpy(grown.get(), m_base.get(), m_size);
    }
    m_base = std::move(grown);
    m_capacity = static_cast<u32>(capacity);
    return true;
}

void Write(DataStreamWriter& writer, std::string const& text)
{
    writer.Write(text);
}

void Write(DataStreamWriter& writer, AsciiString const& text)
{
    writer.Write(text);
}

} // namespace Vantle
