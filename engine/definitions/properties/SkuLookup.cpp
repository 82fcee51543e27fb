/*
 * Forwards questions about the SKUs in force to one installed provider, held in an atomic pointer
 * that is not owned.
 */
#include "definitions/properties/SkuLookup.h"

#include "definitions/properties/SkuDefinition.h"

#include <atomic>

namespace
{
namespace SkuLookupLocal
{
std::atomic<Vantle::QuoinUI::ISkuProvider*> s_provider(nullptr);
} // namespace SkuLookupLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{

void SetSkuProvider(ISkuProvider* provider)
{
    SkuLookupLocal::s_provider.store(provider);
}

SkuDefinition* GetDefaultSku()
{
    // Loaded once into a local, so the null test and the call use the same pointer even if
    // SetSkuProvider runs in between.
    ISkuProvider* provider = SkuLookupLocal::s_provider.load();
    return provider != nullptr ? provider->GetDefaultSkuDefinition() : nullptr;
}

SkuDefinition* GetCurrentSku()
{
    ISkuProvider* provider = SkuLookupLocal::s_provider.load();
    return provider != nullptr ? provider->GetCurrentSkuDefinition() : nullptr;
}

SkuDefinition* GetPrimarySku()
{
    ISkuProvider* provider = SkuLookupLocal::s_provider.load();
    return provider != nullptr ? provider->GetPrimarySkuDefinition() : nullptr;
}

SkuDefinition* GetSkuFallback(SkuDefinition const* sku)
{
    // The self test ends a fallback walk that would otherwise stay on one SKU.
    if (sku == nullptr || sku == GetDefaultSku() || sku->GetFallback() == sku)
    {
        return nullptr;
    }
    return sku->GetFallback();
}

} // namespace QuoinUI
} // namespace Vantle
