#pragma once

#include "core/base/Types.h"

#include <set>
#include <string>
#include <vector>

namespace Vantle
{

/// What the purchase service needs of the platform's store: products with localised prices, a
/// payment queue whose transactions stay until they are finished, and restoring completed
/// transactions. Answers reach the observer from Update, on the main thread.
class AppleStoreKit
{
public:
    enum TransactionState
    {
        TRANSACTIONSTATE_PURCHASING = 0,
        TRANSACTIONSTATE_PURCHASED = 1,
        TRANSACTIONSTATE_FAILED = 2,
        TRANSACTIONSTATE_RESTORED = 3,
        TRANSACTIONSTATE_DEFERRED = 4,
    };

    struct Product
    {
        std::string m_productId;
        /// The price formatted in the product's own currency and locale.
        std::string m_price;
    };

    struct Transaction
    {
        std::string m_id;
        std::string m_productId;
        i32 m_state = TRANSACTIONSTATE_PURCHASING;
    };

    /// Told of the store's answers.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void OnProductsResponse(const std::vector<Product>& products,
                                        const std::vector<std::string>& invalidProductIds) = 0;
        virtual void OnTransactionsUpdated(const std::vector<Transaction>& transactions) = 0;
        virtual void OnRestoreFinished(bool succeeded) = 0;
    };

    virtual ~AppleStoreKit() = default;

    /// The installed store, or null. Not owned.
    static AppleStoreKit* GetInstance();
    static void SetInstance(AppleStoreKit* storeKit);

    /// The observer (not owned; null: none). Unfinished transactions are told to a new observer.
    virtual void SetObserver(Observer* observer) = 0;
    virtual void RequestProducts(const std::set<std::string>& productIds) = 0;
    virtual void AddPayment(const std::string& productId) = 0;
    virtual std::vector<Transaction> GetTransactions() const = 0;
    virtual void FinishTransaction(const std::string& transactionId) = 0;
    virtual void RestoreCompletedTransactions() = 0;
    /// Delivers the answers that became due.
    virtual void Update() = 0;
};

} // namespace Vantle
