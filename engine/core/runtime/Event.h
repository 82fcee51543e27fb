#pragma once

#include "core/base/Types.h"
#include "core/runtime/EventValue.h"
#include "core/text/AsciiString.h"

#include <map>

namespace Vantle
{

/// A named, fire-and-forget announcement with keyed values. Triggering calls every listener of
/// the name registered with the EventManager, at once, on the calling thread (the main thread).
/// Values are keyed by the StringHash of the key text; the key text itself is not kept.
class Event
{
public:
    /// An event with that name (null counts as "") and no values.
    explicit Event(char const* name);
    ~Event();

    char const* GetName() const { return m_name._GetPtr(); }

    /// Sets the key to a string value (null counts as ""), replacing any value of the same key hash.
    Event& SetValue(char const* key, char const* value);
    Event& SetValue(char const* key, AsciiString const& value);
    /// Sets the key to an integer value, replacing any value of the same key hash.
    Event& SetValue(char const* key, int value);

    /// True and the value's address when the key is set; false and null otherwise.
    bool GetValue(char const* key, EventValue const** value) const;
    /// The value as text: strings as they are, integers with "%d", floating point with "%f";
    /// "" for a missing value or one without a type.
    AsciiString AsString(char const* key) const;

    /// Hands the event to the EventManager, creating it when needed.
    void Trigger();

private:
    static u32 HashKey(char const* key);

    AsciiString m_name;
    std::map<u32, EventValue> m_values;
};

} // namespace Vantle
