/*
 * Turns effect definitions into named properties over one value buffer. Build counts the elements
 * per type, allocates the buffer, gives each property its first slot and then sorts by name.
 * GetProperty relies on that sorting for its binary search.
 */
#include "renderer/shaders/EffectPropertyList.h"

#include "renderer/shaders/EffectPropertyValues.h"

#include <algorithm>

namespace
{
namespace EffectPropertyListLocal
{
bool NameLess(const Vantle::EffectProperty& property, const char* name)
{
    return property.Name().compare(name) < 0;
}
} // namespace EffectPropertyListLocal
} // namespace

namespace Vantle
{

EffectPropertyList::EffectPropertyList() = default;

EffectPropertyList::~EffectPropertyList()
{
    // Properties go before the buffer they point into.
    m_properties.clear();
}

void EffectPropertyList::Build(const std::vector<EffectPropertyDefinition>& definitions)
{
    unsigned int counts[EffectDataTypes::kTypeCount] = {};
    for (const EffectPropertyDefinition& definition : definitions)
    {
        counts[definition.m_type] += definition.m_count > 0 ? static_cast<unsigned int>(definition.m_count) : 1u;
    }
    // The old properties point into the old buffer, so they go before it is replaced.
    m_properties.clear();
    m_values.reset(new EffectPropertyValues(counts));
    unsigned int nextIndex[EffectDataTypes::kTypeCount] = {};
    m_properties.reserve(definitions.size());
    for (const EffectPropertyDefinition& definition : definitions)
    {
        // Float properties with counts 1, 4 and 2 get first slots 0, 1 and 5, and seven float
        // slots in total.
        m_properties.emplace_back(definition, m_values.get(), nextIndex[definition.m_type]);
        nextIndex[definition.m_type] += definition.m_count > 0 ? static_cast<unsigned int>(definition.m_count) : 1u;
    }
    // Sorting reorders the properties but not their values, since each one carries its own
    // m_index.
    SortProperties();
}

void EffectPropertyList::SortProperties()
{
    std::stable_sort(m_properties.begin(), m_properties.end(),
                     [](const EffectProperty& left, const EffectProperty& right) { return left.Name() < right.Name(); });
}

EffectProperty* EffectPropertyList::GetProperty(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    const auto found =
        std::lower_bound(m_properties.begin(), m_properties.end(), name, EffectPropertyListLocal::NameLess);
    // lower_bound gives the first name not less than the one sought, which may be a different
    // name.
    if (found == m_properties.end() || found->Name() != name)
    {
        return nullptr;
    }
    return &*found;
}

bool EffectPropertyList::Contains(const EffectPropertyDefinition& definition)
{
    return GetProperty(definition.Name().c_str()) != nullptr;
}

} // namespace Vantle
