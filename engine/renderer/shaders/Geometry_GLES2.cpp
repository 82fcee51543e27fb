/*
 * Matches an effect's property definitions by name with the properties of a list, so that later
 * users can walk ready pairs instead of looking names up again.
 */
#include "renderer/shaders/Geometry_GLES2.h"

#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectPropertyList.h"

namespace Vantle
{

void Geometry_GLES2::PropertyBindings::Bind(Effect* boundEffect, EffectPropertyList* boundList)
{
    // Built aside and swapped in at the end; with a null effect or list it stays empty, which
    // clears the old pairs.
    std::vector<Binding> paired;
    if (boundEffect != nullptr && boundList != nullptr)
    {
        paired.reserve(boundEffect->Properties().size());
        for (const EffectPropertyDefinition& definition : boundEffect->Properties())
        {
            if (EffectProperty* property = boundList->GetProperty(definition.Name().c_str()))
            {
                paired.emplace_back(&definition, property);
            }
        }
    }
    effect = boundEffect;
    list = boundList;
    bindings.swap(paired);
}

} // namespace Vantle
