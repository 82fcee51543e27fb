/*
 * Collects text in a std::string while m_capacity follows its own growth rule; an append asks
 * EnsureCapacity for room before it copies.
 */
#include "core/text/AsciiStringBuilder.h"

#include <cstring>

namespace
{
namespace AsciiStringBuilderLocal
{
// Characters the buffer holds in place before it first allocates.
const u32 kInPlaceCapacity = 22;
const char kNullText[] = "NULL";
} // namespace AsciiStringBuilderLocal
} // namespace

namespace Vantle
{
AsciiStringBuilder::AsciiStringBuilder(unsigned int capacity) : m_capacity(AsciiStringBuilderLocal::kInPlaceCapacity)
{
    EnsureCapacity(capacity);
}

void AsciiStringBuilder::EnsureCapacity(unsigned int capacity)
{
    if (m_capacity >= capacity)
        return;
    // From 22 the steps are 34, 52, 79 and 119, so a request for 60 ends at 79.
    while (m_capacity < capacity)
        m_capacity = m_capacity * 3 / 2 + 1;
    m_buffer.reserve(m_capacity);
}

void AsciiStringBuilder::Append(char const* text, unsigned int count)
{
    if (text == nullptr || count == 0)
        return;
    // Because of the extra one, a text of 22 characters asks for 23 and already grows the capacity
    // to 34.
    EnsureCapacity(GetLength() + count + 1);
    m_buffer.append(text, count);
}

void AsciiStringBuilder::Append(char const* text)
{
    if (text == nullptr)
        text = AsciiStringBuilderLocal::kNullText;
    Append(text, static_cast<unsigned int>(std::strlen(text)));
}
} // namespace Vantle
