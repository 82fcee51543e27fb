/*
 * Reads values from a block of memory through a cursor. ReadBytes, ReadUpTo and ReadTextBody
 * compare the count with the bytes left; Take and Skip do not, so their callers must have checked
 * first. A failure sets the error flag and moves the cursor to the end, which makes later
 * non-empty reads fail too.
 */
#include "core/DataStreamReader.h"

#include <cstring>

namespace Vantle
{

// The data is not copied and must outlive this reader and its sub-readers. Null data counts as
// size 0, whatever size is passed.
DataStreamReader::DataStreamReader(void const* data, u32 size, Endian::Endianness endianness)
    : m_base(static_cast<u8 const*>(data))
    , m_position(0)
    , m_size(data != nullptr ? size : 0)
    , m_endianness(endianness)
    , m_error(false)
    , m_file(nullptr)
{
}

DataStreamReader DataStreamReader::MakeSubReader(u32 count) const
{
    if (m_base == nullptr)
    {
        DataStreamReader empty(nullptr, 0, m_endianness);
        empty.SetError();
        return empty;
    }
    u32 remaining = GetRemaining();
    // Asking for 16 bytes with 10 left gives a sub-reader of 10 and no error. This reader's cursor
    // stays put.
    u32 length = count < remaining ? count : remaining;
    return DataStreamReader(m_base + m_position, length, m_endianness);
}

bool DataStreamReader::Read(std::string& text)
{
    u32 length = 0;
    if (!Read(length))
    {
        text.clear();
        return false;
    }
    // Check before allocating: a declared length is only trusted once the bytes are there.
    if (length > GetRemaining())
    {
        return ReadTextBody(nullptr, length);
    }
    std::string body(length, '\0');
    if (!ReadTextBody(body.data(), length))
    {
        return false;
    }
    text.swap(body);
    return true;
}

bool DataStreamReader::ReadBytes(void* output, u32 count)
{
    if (count > GetRemaining())
    {
        if (count > 0)
        {
            // The output is zeroed so that a caller ignoring the result does not read
            // uninitialised memory.
            std::memset(output, 0, count);
        }
        Fail();
        return false;
    }
    return Take(output, count);
}

u32 DataStreamReader::ReadUpTo(void* output, u32 count)
{
    u32 remaining = GetRemaining();
    u32 length = count < remaining ? count : remaining;
    if (!Take(output, length))
    {
        return 0;
    }
    return length;
}

bool DataStreamReader::ReadTextBody(char* output, u32 length)
{
    if (length > GetRemaining())
    {
        Fail();
        return false;
    }
    if (output == nullptr)
    {
        return Skip(length);
    }
    return Take(output, length);
}

void DataStreamReader::Fail()
{
    m_error = true;
    Skip(GetRemaining());
}

bool DataStreamReader::Take(void* output, u32 count)
{
    // Returning early keeps null pointers away from memcpy, which does not allow them even for
    // zero bytes.
    if (count == 0)
    {
        return true;
    }
    std::memcpy(output, m_base + m_position, count);
    m_position += count;
    return true;
}

bool DataStreamReader::Skip(u32 count)
{
    m_position += count;
    return true;
}

bool Read(DataStreamReader& reader, std::string& text)
{
    return reader.Read(text);
}

} // namespace Vantle
