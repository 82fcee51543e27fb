/*
 * Looks an animation up by name and, only when it is missing, adds it to the live component and to
 * the definition the component was loaded from; an existing one is returned with the definition
 * left alone.
 */
#include "ui/components/QuoinUIUtilAnimations.h"

#include "definitions/properties/SkuDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "ui/animation/UIAnimation.h"
#include "ui/components/Component.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

namespace Vantle
{
namespace QuoinUIUtil
{

static char const* const kDefaultSkuName = "~default";

UIAnimation* GetOrCreateAnimation(Component* component, AsciiString const& name)
{
    if (component == nullptr)
        return nullptr;
    if (UIAnimation* existing = component->GetAnimation(name))
        return existing;
    UIAnimation* animation = component->AddAnimation(UIAnimationData::Name(name), 0, AsciiString());
    if (ComponentInstantiationDefinition* definition = component->GetLoadedData())
    {
        // Without a default SKU the definition's entry goes under "~default".
        SkuDefinition const* sku = QuoinUI::GetDefaultSku();
        definition->AddAnimation(name, sku != nullptr ? sku->GetName() : AsciiString(kDefaultSkuName));
    }
    return animation;
}

} // namespace QuoinUIUtil
} // namespace Vantle
