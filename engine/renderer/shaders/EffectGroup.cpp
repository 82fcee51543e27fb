/*
 * Keeps effects and their merged property definitions in two vectors sorted by name, so that both
 * can be searched by bisection. AddEffect merges the definitions first and inserts the effect
 * last, so an effect with a conflicting definition never becomes selectable. GetEffectIndex relies
 * on the same ordering.
 */
#include "renderer/shaders/EffectGroup.h"

#include <algorithm>

namespace
{
namespace EffectGroupLocal
{
bool EffectNameLess(const Vantle::SmartPtr<Vantle::Effect>& effect, const std::string& name)
{
    return effect->Name() < name;
}

bool DefinitionNameLess(const Vantle::EffectPropertyDefinition& definition, const std::string& name)
{
    return definition.Name() < name;
}
} // namespace EffectGroupLocal
} // namespace

namespace Vantle
{

void EffectGroup::AddEffect(const SmartPtr<Effect>& effect)
{
    if (!effect)
    {
        return;
    }
    const std::string& name = effect->Name();
    const auto insertionPoint =
        std::lower_bound(m_effects.begin(), m_effects.end(), name, EffectGroupLocal::EffectNameLess);
    if (insertionPoint != m_effects.end() && (*insertionPoint)->Name() == name)
    {
        return;
    }
    const size_t effectPosition = static_cast<size_t>(insertionPoint - m_effects.begin());
    for (const EffectPropertyDefinition& definition : effect->Properties())
    {
        // The search runs afresh for each definition because an insertion invalidates earlier
        // iterators. Inserting at the place found keeps the list sorted.
        const auto place = std::lower_bound(m_definitions.begin(), m_definitions.end(), definition.Name(),
                                            EffectGroupLocal::DefinitionNameLess);
        if (place != m_definitions.end() && place->Name() == definition.Name())
        {
            if (place->m_type != definition.m_type || place->m_count != definition.m_count)
            {
                return;
            }
            continue;
        }
        m_definitions.insert(place, definition);
    }
    m_effects.insert(m_effects.begin() + static_cast<std::ptrdiff_t>(effectPosition), effect);
}

int EffectGroup::GetEffectIndex(const char* name) const
{
    if (name == nullptr)
    {
        return -1;
    }
    const std::string wanted(name);
    const auto found = std::lower_bound(m_effects.begin(), m_effects.end(), wanted, EffectGroupLocal::EffectNameLess);
    // The search yields the first name not less than the wanted one, so equality must still be
    // checked: among "blur" and "glow", "fade" lands on "glow" and gives -1. A returned index can
    // shift when a later AddEffect inserts before it.
    if (found == m_effects.end() || (*found)->Name() != wanted)
    {
        return -1;
    }
    return static_cast<int>(found - m_effects.begin());
}

} // namespace Vantle
