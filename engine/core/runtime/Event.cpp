/*
 * Builds a named set of values and hands it to the EventManager. Setters and getters turn the key
 * into a hash first, so both sides meet in the same map slot without the key text being stored.
 * AsString builds on GetValue and formats by the stored type, while Trigger passes the event by
 * reference to the listeners.
 */
#include "core/runtime/Event.h"

#include "core/runtime/EventManager.h"
#include "core/text/StringHash.h"

#include <cstdio>
#include <cstring>

namespace Vantle
{

namespace
{
namespace EventLocal
{
const size_t kAsStringBufferSize = 32;
} // namespace EventLocal
} // namespace

Event::Event(char const* name) : m_name(name), m_values()
{
}

Event::~Event()
{
}

u32 Event::HashKey(char const* key)
{
    // A null key hashes like "", so both address the same value.
    if (key == nullptr)
        return StringHash("", 0);
    return StringHash(key, static_cast<int>(std::strlen(key)));
}

Event& Event::SetValue(char const* key, char const* value)
{
    // The setters return the event itself so that calls can be chained up to Trigger.
    m_values[HashKey(key)] = EventValue(value);
    return *this;
}

Event& Event::SetValue(char const* key, AsciiString const& value)
{
    return SetValue(key, value._GetPtr());
}

Event& Event::SetValue(char const* key, int value)
{
    m_values[HashKey(key)] = EventValue(value);
    return *this;
}

bool Event::GetValue(char const* key, EventValue const** value) const
{
    const auto found = m_values.find(HashKey(key));
    // The address points into the map: it stays valid while other keys are added, and setting this
    // key again changes the value behind it.
    EventValue const* result = found == m_values.end() ? nullptr : &found->second;
    // Callers that only ask whether the key is set may pass null.
    if (value != nullptr)
        *value = result;
    return result != nullptr;
}

AsciiString Event::AsString(char const* key) const
{
    EventValue const* value = nullptr;
    if (!GetValue(key, &value))
        return AsciiString();
    char buffer[EventLocal::kAsStringBufferSize];
    switch (value->GetType())
    {
    case EventValue::EVENTVALUE_TYPE_STRING:
        return value->GetString();
    case EventValue::EVENTVALUE_TYPE_INT:
        std::snprintf(buffer, sizeof(buffer), "%d", value->GetInt());
        return AsciiString(buffer);
    case EventValue::EVENTVALUE_TYPE_FLOAT:
        std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value->GetFloat()));
        return AsciiString(buffer);
    default:
        return AsciiString();
    }
}

void Event::Trigger()
{
    EventManager::GetInstance()->Trigger(*this);
}

} // namespace Vantle
