#pragma once

#include "core/base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace Vantle
{

/// A value as the backend's functions speak it: null, a 64-bit integer, a double, a boolean, a
/// text, a map from text keys (ordered by key) or a vector.
struct FirebaseVariant
{
    enum Kind : i32
    {
        KIND_NULL = 0,
        KIND_INT64,
        KIND_DOUBLE,
        KIND_BOOL,
        KIND_STRING,
        KIND_MAP,
        KIND_VECTOR,
    };

    Kind m_kind = KIND_NULL;
    i64 m_integer = 0;
    double m_double = 0.0;
    bool m_bool = false;
    std::string m_string;
    std::map<std::string, FirebaseVariant> m_map;
    std::vector<FirebaseVariant> m_vector;

    static FirebaseVariant Integer(i64 value);
    static FirebaseVariant Double(double value);
    static FirebaseVariant Bool(bool value);
    static FirebaseVariant Text(const std::string& value);
    static FirebaseVariant Map();

    /// The member of a map under the key, or null when there is none (or this is no map).
    const FirebaseVariant* Find(const std::string& key) const;
};

} // namespace Vantle
