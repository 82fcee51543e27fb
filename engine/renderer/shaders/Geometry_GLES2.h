#pragma once

#include <utility>
#include <vector>

namespace Vantle
{

class Effect;
class EffectProperty;
class EffectPropertyList;
struct EffectPropertyDefinition;

/// The GLES2 side of drawing geometry with effects.
class Geometry_GLES2
{
public:
    /// Pairs the definitions of one effect with the properties of the same names in a list.
    struct PropertyBindings
    {
        typedef std::pair<const EffectPropertyDefinition*, EffectProperty*> Binding;

        /// For each definition of the effect, in its order, whose name the list holds: the
        /// definition and the property. Replaces the previous content.
        void Bind(Effect* boundEffect, EffectPropertyList* boundList);

        // Not owned: the container that holds the bindings holds the effect's group and the list.
        Effect* effect = nullptr;
        EffectPropertyList* list = nullptr;
        std::vector<Binding> bindings;
    };
};

} // namespace Vantle
