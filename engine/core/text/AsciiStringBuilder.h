#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{
// An append buffer for building long text. Unlike AsciiString it grows
// geometrically (by half plus one), so piecewise building stays linear.
class AsciiStringBuilder
{
public:
    // An empty buffer made ready for the given number of characters.
    explicit AsciiStringBuilder(unsigned int capacity = 0);

    // Grows the capacity by half plus one until it reaches the request.
    void EnsureCapacity(unsigned int capacity);
    // Appends count bytes; nothing for a null pointer.
    void Append(char const* text, unsigned int count);
    // Appends a C string, or "NULL" for a null pointer.
    void Append(char const* text);

    char const* c_str() const { return m_buffer.c_str(); }
    u32 GetLength() const { return static_cast<u32>(m_buffer.size()); }
    // The capacity this builder has asked for (22 while the text is held in place).
    u32 GetCapacity() const { return m_capacity; }
    // Length 0; the capacity is kept.
    void Clear() { m_buffer.clear(); }

private:
    std::string m_buffer;
    u32 m_capacity;
};
} // namespace Vantle
