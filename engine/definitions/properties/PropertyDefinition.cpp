#include "definitions/properties/PropertyDefinition.h"

#include "definitions/properties/LoadedProperty.h"
#include "definitions/textforms/Serialization.h"

namespace Vantle
{

template <typename T>
PropertyDefinition<T>::PropertyDefinition(AsciiString const& name)
    : PropertyDefinitionGeneric(name, UIPropertyType::GetPropertyTypeId<T>()),
      m_defaultValue(UIPropertyType_DefaultValue<T>())
{
}

template <typename T>
QuoinUI::LoadedPropertyGeneric* PropertyDefinition<T>::CreateLoadedProperty() const
{
    return new QuoinUI::LoadedProperty<T>(GetNameString());
}

template <typename T>
AsciiString PropertyDefinition<T>::GetDefaultValueAsString() const
{
    return Serialize<T>(m_defaultValue);
}

template <typename T>
void PropertyDefinition<T>::SetDefaultValueFromString(char const* text)
{
    SetDefaultValue(Deserialize<T>(text));
}

template <typename T>
void PropertyDefinition<T>::SetDefaultValue(T const& value)
{
    m_defaultValue = value;
    SetHasDefault(true);
}

template class PropertyDefinition<bool>;
template class PropertyDefinition<AsciiString>;
template class PropertyDefinition<_Vector3<float>>;
template class PropertyDefinition<_Vector2<float>>;
template class PropertyDefinition<float>;
template class PropertyDefinition<ComponentRotation>;
template class PropertyDefinition<int>;
template class PropertyDefinition<Colour>;
template class PropertyDefinition<_Vector4<float>>;
template class PropertyDefinition<unsigned int>;

} // namespace Vantle
