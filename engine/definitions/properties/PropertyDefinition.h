#pragma once

#include "definitions/properties/PropertyDefinitionGeneric.h"

#include <vector>

class TiXmlElement;

namespace Vantle
{

/// The schema of one property of value type T: the typed default and drop-down items.
template <typename T>
class PropertyDefinition : public PropertyDefinitionGeneric
{
public:
    explicit PropertyDefinition(AsciiString const& name);

    QuoinUI::LoadedPropertyGeneric* CreateLoadedProperty() const override;
    AsciiString GetDefaultValueAsString() const override;
    void SetDefaultValueFromString(char const* text) override;

    T const& GetDefaultValue() const { return m_defaultValue; }
    /// Replaces the default and marks the definition as having one.
    void SetDefaultValue(T const& value);
    /// Fills the definition from a "propertyDefinition" element whose name and type the caller has
    /// already checked: attributes, drop-down source, items and labels, aliases, affects flags.
    void LoadFromXml(TiXmlElement const& element);
    std::vector<T> const& GetItems() const { return m_items; }

    T m_defaultValue;
    std::vector<T> m_items;
};

} // namespace Vantle
