#pragma once

#include "definitions/ComponentIdTable.h"
#include "definitions/properties/LoadedPropertyGeneric.h"
#include "definitions/properties/SkuValueList.h"

#include <utility>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{

/// The per-SKU values of one property of value type T.
template <typename T>
class LoadedProperty : public LoadedPropertyGeneric
{
public:
    typedef std::pair<Internal::IDString<Internal::ComponentIdTable>, Name> AliasTarget;

    explicit LoadedProperty(Name const& name);

    bool IsEmpty() const override;
    bool HasNoSkuValues() const override;
    bool HasSkuValue(SkuDefinition const* sku) const override;
    bool RemoveSkuValue(SkuDefinition const* sku) override;
    AsciiString GetSkuValueAsString(SkuDefinition const* sku) const override;
    void SetSkuValueFromString(SkuDefinition* sku, char const* text) override;
    bool HasValue() const override;
    bool HasValueForSku(SkuDefinition const* sku) const override;
    AsciiString GetValueAsString() const override;
    AsciiString GetValueAsString(SkuDefinition const* sku) const override;
    void WriteToXml(TiXmlElement& element) const override;
    LoadedPropertyGeneric* Clone() const override;
    void CollapseToSku(SkuDefinition const* sku) override;

    /// The value found for the SKU: its own, else its fallback's, and so on down to the default
    /// SKU; null when none is found. A fallback chain that loops or ends early finds nothing more.
    T const* GetValueForSku(SkuDefinition const* sku) const;
    SkuValueList<T>& GetSkuValues() { return m_skuValues; }
    SkuValueList<T> const& GetSkuValues() const { return m_skuValues; }
    std::vector<AliasTarget> const& GetAliases() const { return m_aliases; }

private:
    SkuValueList<T> m_skuValues;
    std::vector<AliasTarget> m_aliases;
};

} // namespace QuoinUI
} // namespace Vantle
