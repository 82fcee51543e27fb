/*
 * Carries a screen name with named values and delegates for whoever opens that screen. Each
 * SetValue builds a tagged Value and copies it into the map through Store, replacing what the name
 * held, whatever its type. Each value getter finds the entry through Lookup and returns the
 * payload only if the tag matches exactly, with no conversion between types. Delegates live in a
 * map of their own, so a value and a delegate may share a name.
 */
#include "services/interfaces/DashboardLaunchContext.h"

namespace
{
namespace DashboardLaunchContextLocal
{
std::string KeyOf(const char* name)
{
    // A std::string must not be built from a null pointer, so null becomes the empty key.
    return name != nullptr ? std::string(name) : std::string();
}
} // namespace DashboardLaunchContextLocal
} // namespace

namespace Vantle
{

// The double is one of the union's widest members, so setting it to zero gives the payload a
// defined start.
DashboardLaunchContext::Value::Value() : m_type(TYPE_NONE), m_double(0.0), m_string() {}

// The default constructor runs first because the assignment resets m_string and needs a fully
// built object.
DashboardLaunchContext::Value::Value(const Value& other) : Value()
{
    *this = other;
}

DashboardLaunchContext::Value& DashboardLaunchContext::Value::operator=(const Value& other)
{
    // Without this check, assigning a value to itself would free its string before it was copied.
    if (this == &other)
    {
        return *this;
    }
    m_string.reset();
    m_type = other.m_type;
    // The tag says which union member is live, so only that one is copied. A new type needs its
    // own case here, or its payload is lost on the way into the map.
    switch (other.m_type)
    {
    case TYPE_INT:
        m_int = other.m_int;
        break;
    case TYPE_UINT:
        m_uint = other.m_uint;
        break;
    case TYPE_FLOAT:
        m_float = other.m_float;
        break;
    case TYPE_DOUBLE:
        m_double = other.m_double;
        break;
    case TYPE_BOOL:
        m_bool = other.m_bool;
        break;
    case TYPE_STRING:
        // The text is copied into a new string, so the two values never share one. A string tag
        // without a string becomes an empty text.
        m_string = std::make_unique<std::string>(other.m_string != nullptr ? *other.m_string : std::string());
        break;
    default:
        // Any other code carries no payload.
        break;
    }
    return *this;
}

DashboardLaunchContext::Value::~Value() = default;

DashboardLaunchContext::DashboardLaunchContext(const char* screenName)
    : m_screenName(DashboardLaunchContextLocal::KeyOf(screenName)), m_values(), m_delegates()
{
}

DashboardLaunchContext::~DashboardLaunchContext() = default;

const char* DashboardLaunchContext::GetScreenName() const
{
    return m_screenName.c_str();
}

DashboardLaunchContext::Value& DashboardLaunchContext::Lookup(const char* name)
{
    // The map's index operator adds a missing entry, so even reading an unknown name leaves one of
    // type none behind. This is why the value getters are not const.
    return m_values[DashboardLaunchContextLocal::KeyOf(name)];
}

void DashboardLaunchContext::Store(const char* name, const Value& value)
{
    // This is a deep copy, so the caller's temporary value may go out of scope afterwards.
    Lookup(name) = value;
}

i32 DashboardLaunchContext::GetIntValue(const char* name)
{
    const Value& value = Lookup(name);
    // After SetValue stores the i32 5 under a name, this returns 5 but GetUIntValue returns 0 for
    // the same name, as the tag is TYPE_INT. A result of 0 can therefore also mean a missing entry
    // or another type.
    return value.m_type == Value::TYPE_INT ? value.m_int : 0;
}

u32 DashboardLaunchContext::GetUIntValue(const char* name)
{
    const Value& value = Lookup(name);
    return value.m_type == Value::TYPE_UINT ? value.m_uint : 0u;
}

float DashboardLaunchContext::GetFloatValue(const char* name)
{
    const Value& value = Lookup(name);
    return value.m_type == Value::TYPE_FLOAT ? value.m_float : 0.0f;
}

double DashboardLaunchContext::GetDoubleValue(const char* name)
{
    const Value& value = Lookup(name);
    return value.m_type == Value::TYPE_DOUBLE ? value.m_double : 0.0;
}

bool DashboardLaunchContext::GetBoolValue(const char* name)
{
    const Value& value = Lookup(name);
    return value.m_type == Value::TYPE_BOOL && value.m_bool != 0;
}

const char* DashboardLaunchContext::GetStringValue(const char* name)
{
    const Value& value = Lookup(name);
    // Null means no string under this name, while a stored empty string gives a pointer to an
    // empty text.
    if (value.m_type != Value::TYPE_STRING || value.m_string == nullptr)
    {
        return nullptr;
    }
    // The pointer leads into the stored entry. It is valid until a SetValue with the same name
    // replaces the value or the context is destroyed.
    return value.m_string->c_str();
}

const DashboardLaunchContext::ContextDelegate& DashboardLaunchContext::GetDelegate(const char* name) const
{
    // The result is a reference, so a miss needs an object that outlives the call; all misses
    // share this one.
    static const ContextDelegate s_empty = ContextDelegate();
    if (name == nullptr)
    {
        return s_empty;
    }
    // Searching with find adds no entry on a miss, which lets this getter be const, unlike the
    // value getters.
    const std::map<std::string, ContextDelegate>::const_iterator found = m_delegates.find(name);
    return found != m_delegates.end() ? found->second : s_empty;
}

void DashboardLaunchContext::SetValue(const char* name, i32 value)
{
    Value stored;
    stored.m_type = Value::TYPE_INT;
    stored.m_int = value;
    Store(name, stored);
}

void DashboardLaunchContext::SetValue(const char* name, u32 value)
{
    Value stored;
    stored.m_type = Value::TYPE_UINT;
    stored.m_uint = value;
    Store(name, stored);
}

void DashboardLaunchContext::SetValue(const char* name, float value)
{
    Value stored;
    stored.m_type = Value::TYPE_FLOAT;
    stored.m_float = value;
    Store(name, stored);
}

void DashboardLaunchContext::SetValue(const char* name, double value)
{
    Value stored;
    stored.m_type = Value::TYPE_DOUBLE;
    stored.m_double = value;
    Store(name, stored);
}

void DashboardLaunchContext::SetValue(const char* name, bool value)
{
    Value stored;
    stored.m_type = Value::TYPE_BOOL;
    // The payload is a byte holding 1 or 0, and GetBoolValue turns it back by comparing with 0.
    stored.m_bool = value ? 1 : 0;
    Store(name, stored);
}

void DashboardLaunchContext::SetValue(const char* name, const char* value)
{
    Value stored;
    stored.m_type = Value::TYPE_STRING;
    // The text is copied, so the caller may free its own. Null is stored as an empty string and
    // reads back as empty, not as null.
    stored.m_string = std::make_unique<std::string>(value != nullptr ? value : "");
    Store(name, stored);
}

void DashboardLaunchContext::SetDelegate(const char* name, const ContextDelegate& delegate)
{
    // An earlier delegate under the same name is replaced.
    m_delegates[DashboardLaunchContextLocal::KeyOf(name)] = delegate;
}

} // namespace Vantle
