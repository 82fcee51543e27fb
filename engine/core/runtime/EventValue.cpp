/*
 * Keeps every value as text beside a type tag and converts it on demand. The numeric getters
 * choose their reader by the tag, so a string value gives 0 even when its text is "12".
 */
#include "core/runtime/EventValue.h"
#include "core/text/StringFunctions.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Vantle
{

namespace
{
namespace EventValueLocal
{
const size_t kFormatBufferSize = 32;
const int kDecimalBase = 10;

/// As scanf "%d": leading white space, a sign and digits; clamped instead of overflowing.
int ReadInt(char const* text)
{
    return Vantle::StringFunctions::ToIntSaturated(text, kDecimalBase);
}

/// As scanf "%f".
float ReadFloat(char const* text)
{
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // When nothing could be read, strtof leaves end at the start of the text. Trailing characters
    // are ignored: "1.5x" gives 1.5.
    return end == text ? 0.0f : value;
}

/// Truncation toward zero; values the int range cannot hold are clamped, NaN gives 0.
int TruncateToInt(float value)
{
    // NaN fails both range comparisons below, and casting it to int would be undefined behaviour.
    if (std::isnan(value))
        return 0;
    // INT_MAX has no exact float and rounds up to 2147483648, so the comparison must include
    // equality. The largest float below it, 2147483520, still converts exactly.
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace EventValueLocal
} // namespace

EventValue::EventValue() : m_type(EVENTVALUE_TYPE_NONE), m_text()
{
}

EventValue::EventValue(char const* text) : m_type(EVENTVALUE_TYPE_STRING), m_text(text)
{
}

EventValue::EventValue(int value) : m_type(EVENTVALUE_TYPE_INT), m_text()
{
    // The longest result, "-2147483648", needs 12 bytes with its terminator.
    char buffer[EventValueLocal::kFormatBufferSize];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    m_text = buffer;
}

EventValue::EventValue(Type type, char const* text) : m_type(type), m_text(text)
{
}

int EventValue::GetInt() const
{
    using namespace EventValueLocal;
    switch (m_type)
    {
    case EVENTVALUE_TYPE_INT:
        return ReadInt(m_text._GetPtr());
    case EVENTVALUE_TYPE_FLOAT:
        // A float text of "-2.7" gives -2.
        return TruncateToInt(ReadFloat(m_text._GetPtr()));
    default:
        return 0;
    }
}

float EventValue::GetFloat() const
{
    using namespace EventValueLocal;
    switch (m_type)
    {
    case EVENTVALUE_TYPE_FLOAT:
        return ReadFloat(m_text._GetPtr());
    case EVENTVALUE_TYPE_INT:
        // Integers beyond 24 bits may be rounded: 16777217 becomes 16777216.
        return static_cast<float>(ReadInt(m_text._GetPtr()));
    default:
        return 0.0f;
    }
}

} // namespace Vantle
