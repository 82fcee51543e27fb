#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

/// One keyed value of an Event, kept in text form whatever its type.
class EventValue
{
public:
    enum Type : u32
    {
        EVENTVALUE_TYPE_NONE = 0,
        EVENTVALUE_TYPE_STRING = 1,
        EVENTVALUE_TYPE_INT = 2,
        EVENTVALUE_TYPE_FLOAT = 3,
    };

    EventValue();
    /// A string value; null counts as "".
    explicit EventValue(char const* text);
    /// An integer value stored as its decimal text.
    explicit EventValue(int value);
    /// A value of the given type from its text form (null counts as ""): the only way to a
    /// floating-point value, whose text must read back with "%f".
    EventValue(Type type, char const* text);

    /// True unless the type is none.
    bool HasValue() const { return m_type != EVENTVALUE_TYPE_NONE; }
    u32 GetType() const { return m_type; }
    /// The text form.
    AsciiString const& GetString() const { return m_text; }
    /// Integer: the text read as decimal; floating point: read as such and truncated toward zero
    /// (clamped to the int range); other types and unreadable text: 0.
    int GetInt() const;
    /// Floating point: the text read as such; integer: read as decimal and converted; other types
    /// and unreadable text: 0.
    float GetFloat() const;

private:
    u32 m_type;
    AsciiString m_text;
};

} // namespace Vantle
