#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class DataStreamReader;
class DataStreamWriter;

/// A boolean held as one 32-bit word, the form it has in binary streams:
/// 1 for true, 0 for false; any non-zero word read from a stream is true.
class Boolean
{
public:
    Boolean()
        : m_value(0)
    {
    }
    Boolean(bool value)
        : m_value(value ? 1u : 0u)
    {
    }

    operator bool() const { return m_value != 0; }

    /// Reads the word by the rule of any u32: a short stream gives false and
    /// sets the reader's error flag. Returns whether the read succeeded.
    static bool Read(DataStreamReader& reader, Boolean& value);
    /// Writes 1 or 0 as a 32-bit word.
    static void Write(DataStreamWriter& writer, Boolean const& value);

private:
    u32 m_value;
};

/// Same as Boolean::Read.
bool Read(DataStreamReader& reader, Boolean& value);
/// Same as Boolean::Write.
void Write(DataStreamWriter& writer, Boolean const& value);

} // namespace Vantle
