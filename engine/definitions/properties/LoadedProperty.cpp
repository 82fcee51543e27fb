/*
 * Holds one property's values per SKU and answers for them in two ways. The exact methods touch
 * only the SKU they are given, while the `HasValue` and `GetValueAsString` forms go through
 * `GetValueForSku` and accept a value inherited from a fallback SKU. Calls without a SKU use
 * whatever SKU is current at that moment, so their answer can change without the property
 * changing. The XML writer and `CollapseToSku` work on the same stored list.
 */
#include "definitions/properties/LoadedProperty.h"

#include "definitions/properties/SkuDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "definitions/textforms/Serialization.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
namespace LoadedPropertyLocal
{
const char kValueAttribute[] = "value";
const char kSkuValueElement[] = "skuval";
const char kSkuAttribute[] = "sku";
} // namespace LoadedPropertyLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{

template <typename T>
LoadedProperty<T>::LoadedProperty(Name const& name) : LoadedPropertyGeneric(name, UIPropertyType::GetPropertyTypeId<T>())
{
}

template <typename T>
bool LoadedProperty<T>::IsEmpty() const
{
    // Aliases count as content here, so a property without SKU values can still be non-empty.
    return m_skuValues.IsEmpty() && m_aliases.empty();
}

template <typename T>
bool LoadedProperty<T>::HasNoSkuValues() const
{
    return m_skuValues.IsEmpty();
}

template <typename T>
bool LoadedProperty<T>::HasSkuValue(SkuDefinition const* sku) const
{
    return m_skuValues.Find(sku) != nullptr;
}

template <typename T>
bool LoadedProperty<T>::RemoveSkuValue(SkuDefinition const* sku)
{
    return m_skuValues.Remove(sku);
}

template <typename T>
AsciiString LoadedProperty<T>::GetSkuValueAsString(SkuDefinition const* sku) const
{
    T const* value = m_skuValues.Find(sku);
    // The returned text cannot tell a missing value from a stored one that equals the type's
    // default; `HasSkuValue` can.
    return Serialize<T>(value != nullptr ? *value : UIPropertyType_DefaultValue<T>());
}

template <typename T>
void LoadedProperty<T>::SetSkuValueFromString(SkuDefinition* sku, char const* text)
{
    // Every stored value belongs to a SKU; the writers and the fallback walk rely on it.
    if (sku == nullptr)
    {
        return;
    }
    const T value = Deserialize<T>(text);
    // An existing value is overwritten in place, so a SKU keeps its position in the list and has
    // one entry.
    m_skuValues.FindOrAppend(sku) = value;
}

template <typename T>
bool LoadedProperty<T>::HasValue() const
{
    return HasValueForSku(GetCurrentSku());
}

template <typename T>
bool LoadedProperty<T>::HasValueForSku(SkuDefinition const* sku) const
{
    return GetValueForSku(sku) != nullptr;
}

template <typename T>
AsciiString LoadedProperty<T>::GetValueAsString() const
{
    return GetValueAsString(GetCurrentSku());
}

template <typename T>
AsciiString LoadedProperty<T>::GetValueAsString(SkuDefinition const* sku) const
{
    T const* value = GetValueForSku(sku);
    return Serialize<T>(value != nullptr ? *value : UIPropertyType_DefaultValue<T>());
}

template <typename T>
T const* LoadedProperty<T>::GetValueForSku(SkuDefinition const* sku) const
{
    SkuDefinition const* const defaultSku = GetDefaultSku();
    // The SKUs already consulted: a fallback chain that comes back to one of them ends the walk.
    std::vector<SkuDefinition const*> visited;
    // With fallbacks A to B to default and a value only under the default SKU, a lookup for A
    // tries A, then B, then returns the default SKU's value. The pointer returned refers into
    // `m_skuValues`, so it must not be used after that list is changed.
    for (SkuDefinition const* current = sku; current != nullptr; current = GetSkuFallback(current))
    {
        if (T const* value = m_skuValues.Find(current))
        {
            return value;
        }
        // The default SKU ends the walk even if it has a fallback of its own. With A and B falling
        // back to each other and neither holding a value, A is met a second time, found in
        // `visited`, and the result is null.
        if (current == defaultSku || std::find(visited.begin(), visited.end(), current) != visited.end())
        {
            return nullptr;
        }
        visited.push_back(current);
    }
    return nullptr;
}

template <typename T>
void LoadedProperty<T>::WriteToXml(TiXmlElement& element) const
{
    // Sorting a copy leaves the stored order untouched, which this const method must do.
    std::vector<std::pair<SkuDefinition*, T>> pairs(m_skuValues.Begin(), m_skuValues.End());
    // The stable sort keeps SKUs with equal sort indices in their stored order, so repeated writes
    // give the same output. The comparison dereferences each SKU, which is why a null SKU must
    // never be stored.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](std::pair<SkuDefinition*, T> const& left, std::pair<SkuDefinition*, T> const& right) {
                         return left.first->GetSortIndex() < right.first->GetSortIndex();
                     });
    SkuDefinition const* const primarySku = GetPrimarySku();
    SkuDefinition const* const defaultSku = GetDefaultSku();
    for (std::pair<SkuDefinition*, T> const& pair : pairs)
    {
        const AsciiString text = Serialize<T>(pair.second);
        if (pair.first == primarySku || pair.first == defaultSku)
        {
            element.SetAttribute(LoadedPropertyLocal::kValueAttribute, text._GetPtr());
            continue;
        }
        TiXmlElement child(LoadedPropertyLocal::kSkuValueElement);
        child.SetAttribute(LoadedPropertyLocal::kSkuAttribute, pair.first->GetName()._GetPtr());
        child.SetAttribute(LoadedPropertyLocal::kValueAttribute, text._GetPtr());
        // TinyXML inserts a copy of the node, so the local `child` may go out of scope afterwards.
        element.InsertEndChild(child);
    }
}

template <typename T>
LoadedPropertyGeneric* LoadedProperty<T>::Clone() const
{
    LoadedProperty<T>* clone = new LoadedProperty<T>(GetName());
    // The constructor sets only the name and type, so a new data member must be copied here too or
    // clones will lose it.
    clone->m_skuValues = m_skuValues;
    clone->m_aliases = m_aliases;
    return clone;
}

template <typename T>
void LoadedProperty<T>::CollapseToSku(SkuDefinition const* sku)
{
    T const* found = GetValueForSku(sku);
    const bool hasValue = found != nullptr;
    // The value is copied before the list is cleared, because `found` points into that list.
    const T value = hasValue ? *found : UIPropertyType_DefaultValue<T>();
    m_skuValues.Clear();
    SkuDefinition* const defaultSku = GetDefaultSku();
    // When no value was found, or there is no default SKU to store it under, the property ends up
    // without SKU values. Aliases are kept either way.
    if (hasValue && defaultSku != nullptr)
    {
        m_skuValues.FindOrAppend(defaultSku) = value;
    }
}

// The member bodies live in this source file, so a new value type needs its own line here or its
// users will not link.
template class LoadedProperty<bool>;
template class LoadedProperty<AsciiString>;
template class LoadedProperty<_Vector3<float>>;
template class LoadedProperty<_Vector2<float>>;
template class LoadedProperty<float>;
template class LoadedProperty<ComponentRotation>;
template class LoadedProperty<int>;
template class LoadedProperty<Colour>;
template class LoadedProperty<_Vector4<float>>;
template class LoadedProperty<unsigned int>;

} // namespace QuoinUI
} // namespace Vantle
