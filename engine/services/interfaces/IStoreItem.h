#pragma once

namespace Vantle
{

/// An item the game sells: its own identifier and the product identifier each store knows it by.
class IStoreItem
{
public:
    virtual ~IStoreItem() = default;

    virtual const char* GetId() const = 0;
    /// The product identifier in the named store; null or empty when the store does not sell it.
    virtual const char* GetProductIdForStore(const char* storeName) const = 0;
    virtual const char* GetName() const = 0;
};

} // namespace Vantle
