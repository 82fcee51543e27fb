/*
 * Copies a definition into a property and resolves its elements to slots in the shared value
 * buffer of the owning list.
 */
#include "renderer/shaders/EffectProperty.h"

#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/EffectPropertyValues.h"

namespace Vantle
{

EffectProperty::EffectProperty(const EffectPropertyDefinition& definition, EffectPropertyValues* values, u32 index)
    : m_name(definition.m_name), m_type(definition.m_type), m_count(definition.m_count),
      m_location(definition.m_location), m_vertexIndex(definition.m_vertexIndex),
      m_locationKnown(definition.m_locationKnown), m_values(values), m_index(index)
{
}

template <typename T>
T& EffectProperty::Value(u32 element) const
{
    // A property with m_index 4 finds its element 2 in slot 6. Keep element below m_count: the
    // bound checked further down is that of the type's whole array.
    return m_values->GetArray(m_type).Value<T>(m_index + element);
}

// The template body is visible only here, so a further T needs a line here.
template float& EffectProperty::Value<float>(u32) const;
template _Vector3<float>& EffectProperty::Value<_Vector3<float>>(u32) const;
template _Vector4<float>& EffectProperty::Value<_Vector4<float>>(u32) const;
template SmartPtr<Texture2D>& EffectProperty::Value<SmartPtr<Texture2D>>(u32) const;

} // namespace Vantle
