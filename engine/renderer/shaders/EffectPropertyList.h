#pragma once

#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyDefinition.h"

#include <memory>
#include <vector>

namespace Vantle
{

class EffectPropertyValues;

/// The properties built from a set of definitions, sorted by name, with their values in one
/// buffer.
class EffectPropertyList
{
public:
    EffectPropertyList();
    ~EffectPropertyList();

    EffectPropertyList(const EffectPropertyList&) = delete;
    EffectPropertyList& operator=(const EffectPropertyList&) = delete;

    /// Makes one property per definition over a new zero-filled buffer, replacing the previous
    /// properties and buffer. Properties of one type take consecutive slots in definition order.
    void Build(const std::vector<EffectPropertyDefinition>& definitions);
    void SortProperties();
    /// Binary search by name; null when absent.
    EffectProperty* GetProperty(const char* name);
    bool Contains(const EffectPropertyDefinition& definition);

    const std::vector<EffectProperty>& GetProperties() const { return m_properties; }
    EffectPropertyValues* GetValues() const { return m_values.get(); }

private:
    // Declared first so it is destroyed last: the properties point into it.
    std::unique_ptr<EffectPropertyValues> m_values;
    std::vector<EffectProperty> m_properties;
};

} // namespace Vantle
