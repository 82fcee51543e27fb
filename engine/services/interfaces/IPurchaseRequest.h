#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class IStoreItem;

/// One purchase the game asks a purchase service for; told the outcome once.
class IPurchaseRequest
{
public:
    /// Outcome codes of OnPurchaseResult.
    enum PurchaseStatus
    {
        PURCHASESTATUS_PURCHASED = 0,
        PURCHASESTATUS_RESTORED = 1,
        /// The purchase could not start or the payment failed.
        PURCHASESTATUS_FAILED = 2,
        /// The payment waits for approval; a later result follows.
        PURCHASESTATUS_DEFERRED = 3,
    };

    virtual ~IPurchaseRequest() = default;

    virtual IStoreItem* GetStoreItem() const = 0;
    /// The outcome with the store's name and version, the transaction identifier (to finish the
    /// transaction with) and the product identifier; the last two are null when there is none.
    virtual void OnPurchaseResult(i32 status, const char* storeName, const char* storeVersion,
                                  const char* transactionId, const char* productId) = 0;
};

} // namespace Vantle
