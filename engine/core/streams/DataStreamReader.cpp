/*
 * Serves sequential reads from either a borrowed memory block or a bound file, chosen by whether
 * m_file is null. The slow paths first compare the request with GetRemaining, then go through Take
 * to copy or Skip to pass over, and these two move m_position together with the file's own
 * position. A request that does not fit goes to Fail, which uses up the rest so that later
 * non-empty reads fail too. The string overloads read a u32 length and then a body.
 */
#include "core/streams/DataStreamReader.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"

#include <climits>
#include <cstring>

namespace Vantle
{

DataStreamReader::DataStreamReader(File& file, Endian::Endianness endianness)
    : m_base(nullptr)
    , m_position(0)
    , m_size(file.Size())
    , m_endianness(endianness)
    , m_error(false)
    , m_file(&file)
{
}

DataStreamReader DataStreamReader::MakeFailedReader() const
{
    // A null block with size 0 and no file: any non-empty read from it fails.
    DataStreamReader empty(nullptr, 0, m_endianness);
    empty.SetError();
    return empty;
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
        // The length is known not to fit, so this call ends in Fail and returns false with the
        // text untouched.
        return ReadTextBody(nullptr, length);
    }
    // Filled apart from the caller's string, so a file error halfway leaves that string as it was.
    std::string body(length, '\0');
    if (!ReadTextBody(body.data(), length))
    {
        return false;
    }
    text.swap(body);
    return true;
}

bool DataStreamReader::ReadBytesSlow(void* output, u32 count)
{
    if (count > GetRemaining())
    {
        if (count > 0)
        {
            std::memset(output, 0, count);
        }
        Fail();
        return false;
    }
    return Take(output, count);
}

u32 DataStreamReader::ReadUpTo(void* output, u32 count)
{
    // A short remainder is no error here, but a failing file read still is: Take then sets the
    // flag and 0 is returned.
    u32 remaining = GetRemaining();
    u32 length = count < remaining ? count : remaining;
    if (!Take(output, length))
    {
        return 0;
    }
    return length;
}

bool DataStreamReader::ReadTextBodySlow(char* output, u32 length)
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
    if (count == 0)
    {
        return true;
    }
    if (m_file == nullptr)
    {
        std::memcpy(output, m_base + m_position, count);
        m_position += count;
        return true;
    }
    if (!m_file->Read(output, count))
    {
        // The file is shorter than it claimed or could not be read: nothing after this is trusted.
        std::memset(output, 0, count);
        m_error = true;
        // Leaves GetRemaining at 0, so later code sees the end instead of retrying the file.
        m_position = m_size;
        return false;
    }
    m_position += count;
    return true;
}

bool DataStreamReader::Skip(u32 count)
{
    m_position += count;
    if (m_file == nullptr)
    {
        return true;
    }
    // Seek offsets are ints: pass over larger counts in steps.
    u32 left = count;
    while (left > 0)
    {
        // For example, 3,000,000,000 bytes are passed in two seeks, 2,147,483,647 and then
        // 852,516,353.
        u32 step = left < static_cast<u32>(INT_MAX) ? left : static_cast<u32>(INT_MAX);
        if (!m_file->Seek(FILESEEKMODE_CURRENT, static_cast<int>(step)))
        {
            m_error = true;
            m_position = m_size;
            return false;
        }
        left -= step;
    }
    return true;
}

bool Read(DataStreamReader& reader, std::string& text)
{
    return reader.Read(text);
}

bool Read(DataStreamReader& reader, AsciiString& text)
{
    u32 length = 0;
    if (!reader.Read(length))
    {
        text.Set(nullptr, 0);
        return false;
    }
    if (length > reader.GetRemaining())
    {
        return reader.ReadTextBody(nullptr, length);
    }
    if (reader.GetBase() != nullptr)
    {
        // A block in memory cannot fail once the length fits: copy straight into the string.
        text.Set(reinterpret_cast<char const*>(reader.GetBase() + reader.GetPosition()), length);
        // The null output only moves the position past the copied bytes, so it must follow the Set
        // call, which uses the old position.
        return reader.ReadTextBody(nullptr, length);
    }
    AsciiString body;
    body.Resize(length);
    if (!reader.ReadTextBody(body._GetPtr(), length))
    {
        return false;
    }
    text.Set(body);
    return true;
}

} // namespace Vantle
