/*
 * Moves a Boolean through a data stream as one u32; the free functions forward to the static ones.
 */
#include "core/streams/Boolean.h"

#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"

namespace Vantle
{

bool Boolean::Read(DataStreamReader& reader, Boolean& value)
{
    return reader.Read(value.m_value);
}

void Boolean::Write(DataStreamWriter& writer, Boolean const& value)
{
    // A word read as 7 stays 7 in memory but goes out as 1.
    writer.Write(value.m_value != 0 ? 1u : 0u);
}

bool Read(DataStreamReader& reader, Boolean& value)
{
    return Boolean::Read(reader, value);
}

void Write(DataStreamWriter& writer, Boolean const& value)
{
    Boolean::Write(writer, value);
}

} // namespace Vantle
