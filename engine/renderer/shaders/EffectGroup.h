#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectPropertyDefinition.h"

#include <vector>

namespace Vantle
{

/// Effects that may replace each other on one drawable, sorted by name, with their property
/// definitions merged into one list sorted by name. A group only grows.
class EffectGroup : public virtual ReferenceCounter
{
public:
    EffectGroup() = default;
    ~EffectGroup() override = default;

    /// Adds the effect unless one of its name is there or one of its definitions conflicts in
    /// type or count with a merged one; definitions merged before a conflict stay.
    void AddEffect(const SmartPtr<Effect>& effect);
    /// The position of the effect of that name, or -1.
    int GetEffectIndex(const char* name) const;

    const std::vector<EffectPropertyDefinition>& GetDefinitions() const { return m_definitions; }
    const std::vector<SmartPtr<Effect>>& GetEffects() const { return m_effects; }

    /// Set by the group's users once they have added the effects.
    bool m_ready = false;

private:
    std::vector<EffectPropertyDefinition> m_definitions;
    std::vector<SmartPtr<Effect>> m_effects;
};

} // namespace Vantle
