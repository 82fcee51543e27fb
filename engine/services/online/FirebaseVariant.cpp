/*
 * Builds tagged values for the backend's functions and looks up members of map values. Each
 * factory sets m_kind and the one field that goes with it, leaving the others at their defaults,
 * so readers must check m_kind before they read a field.
 */
#include "services/online/FirebaseVariant.h"

namespace Vantle
{

FirebaseVariant FirebaseVariant::Integer(i64 value)
{
    FirebaseVariant variant;
    variant.m_kind = KIND_INT64;
    variant.m_integer = value;
    return variant;
}

FirebaseVariant FirebaseVariant::Double(double value)
{
    FirebaseVariant variant;
    variant.m_kind = KIND_DOUBLE;
    variant.m_double = value;
    return variant;
}

FirebaseVariant FirebaseVariant::Bool(bool value)
{
    FirebaseVariant variant;
    variant.m_kind = KIND_BOOL;
    variant.m_bool = value;
    return variant;
}

FirebaseVariant FirebaseVariant::Text(const std::string& value)
{
    FirebaseVariant variant;
    variant.m_kind = KIND_STRING;
    variant.m_string = value;
    return variant;
}

// Starts empty; the caller fills m_map directly.
FirebaseVariant FirebaseVariant::Map()
{
    FirebaseVariant variant;
    variant.m_kind = KIND_MAP;
    return variant;
}

const FirebaseVariant* FirebaseVariant::Find(const std::string& key) const
{
    if (m_kind != KIND_MAP)
    {
        return nullptr;
    }
    const std::map<std::string, FirebaseVariant>::const_iterator found = m_map.find(key);
    // Points into m_map, so it is valid only while this variant lives and the entry stays in
    // place.
    return found != m_map.end() ? &found->second : nullptr;
}

} // namespace Vantle
