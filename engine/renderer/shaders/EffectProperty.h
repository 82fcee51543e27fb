#pragma once

#include "core/base/SmartPtr.h"
#include "renderer/shaders/EffectPropertyDefinition.h"

namespace Vantle
{

class EffectPropertyValues;

/// One property of a property list: its definition's fields and its place in the list's value
/// buffer. Its elements run from m_index to m_index + m_count - 1 in the array of its type.
class EffectProperty
{
public:
    EffectProperty(const EffectPropertyDefinition& definition, EffectPropertyValues* values, u32 index);

    const std::string& Name() const { return m_name->Get(); }

    /// One element of the property's values (element 0 by default); past the property's array,
    /// the type's dummy. T must match the property's type.
    template <typename T>
    T& Value(u32 element = 0) const;

    SmartPtr<SharedName> m_name;
    EffectDataTypes::Type m_type;
    i32 m_count;
    /// A draw may resolve it later and set m_locationKnown.
    i32 m_location;
    i32 m_vertexIndex;
    bool m_locationKnown;
    /// The buffer of the list that holds the property; owned by that list.
    EffectPropertyValues* m_values;
    u32 m_index;
};

} // namespace Vantle
