#pragma once

#include "core/text/AsciiString.h"
#include "definitions/IDString.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/UIPropertyType.h"

class TiXmlElement;

namespace Vantle
{

class SkuDefinition;

namespace QuoinUI
{

/// A property value as a definition states it, per SKU, before a component holds it. Only the ten
/// typed `LoadedProperty<T>` exist.
class LoadedPropertyGeneric
{
public:
    typedef Internal::IDString<Internal::PropertyNameTable> Name;

    LoadedPropertyGeneric(Name const& name, UIPropertyType::UIPropertyType type) : m_name(name), m_type(type) {}
    LoadedPropertyGeneric(LoadedPropertyGeneric const&) = delete;
    LoadedPropertyGeneric& operator=(LoadedPropertyGeneric const&) = delete;
    virtual ~LoadedPropertyGeneric() {}

    /// No SKU values and no aliases.
    virtual bool IsEmpty() const = 0;
    virtual bool HasNoSkuValues() const = 0;
    /// A value is stored for exactly this SKU.
    virtual bool HasSkuValue(SkuDefinition const* sku) const = 0;
    /// Removes the value of exactly this SKU; true when there was one.
    virtual bool RemoveSkuValue(SkuDefinition const* sku) = 0;
    /// The text of exactly this SKU's value, or of the type's default.
    virtual AsciiString GetSkuValueAsString(SkuDefinition const* sku) const = 0;
    /// Parses and stores the value for exactly this SKU (appended when new); a null SKU stores nothing.
    virtual void SetSkuValueFromString(SkuDefinition* sku, char const* text) = 0;
    /// A value is found for the current SKU along its fallback chain.
    virtual bool HasValue() const = 0;
    virtual bool HasValueForSku(SkuDefinition const* sku) const = 0;
    /// The text of the value found for the current SKU, or of the type's default.
    virtual AsciiString GetValueAsString() const = 0;
    virtual AsciiString GetValueAsString(SkuDefinition const* sku) const = 0;
    /// The primary or default SKU's value as the "value" attribute, the others as "skuval" children.
    virtual void WriteToXml(TiXmlElement& element) const = 0;
    /// A copy the caller owns.
    virtual LoadedPropertyGeneric* Clone() const = 0;
    /// Keeps only the value found for the SKU, stored under the default SKU.
    virtual void CollapseToSku(SkuDefinition const* sku) = 0;

    UIPropertyType::UIPropertyType GetType() const { return m_type; }
    Name const& GetName() const { return m_name; }

private:
    Name m_name;
    UIPropertyType::UIPropertyType m_type;
};

} // namespace QuoinUI
} // namespace Vantle
