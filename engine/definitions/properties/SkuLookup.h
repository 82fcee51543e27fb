#pragma once

namespace Vantle
{

class SkuDefinition;

namespace QuoinUI
{

/// Answers which SKUs are in force. The UI manager, which owns the SKU definitions and sits above
/// this area, installs itself with `SetSkuProvider`.
class ISkuProvider
{
public:
    virtual ~ISkuProvider() {}

    virtual SkuDefinition* GetDefaultSkuDefinition() = 0;
    /// May be null before the UI is initialised.
    virtual SkuDefinition* GetCurrentSkuDefinition() = 0;
    /// Null when the project names none.
    virtual SkuDefinition* GetPrimarySkuDefinition() = 0;
};

/// Installs (or, with null, removes) the provider; safe while worker threads read SKUs.
void SetSkuProvider(ISkuProvider* provider);

/// The built-in default SKU ("~default"); null without a provider.
SkuDefinition* GetDefaultSku();
/// The SKU in force; null without a provider.
SkuDefinition* GetCurrentSku();
SkuDefinition* GetPrimarySku();
/// The SKU to consult after this one: null for a null SKU, for the default SKU and for a SKU
/// that names itself.
SkuDefinition* GetSkuFallback(SkuDefinition const* sku);

} // namespace QuoinUI
} // namespace Vantle
