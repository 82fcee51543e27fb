#pragma once

namespace Json
{
class Value;
} // namespace Json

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
    /// The item's metadata from the store's catalogue (a "stringRef" names its display text in
    /// the game's string table); null when it has none.
    virtual const Json::Value* GetMetadata() const { return nullptr; }
};

} // namespace Vantle
