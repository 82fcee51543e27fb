#pragma once

#include "services/apple/AppleStoreKit.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vantle
{

/// The store on this platform: products from a JSON file of the bundle and a simulated payment
/// queue that tests (or a developer) drive: each payment waits until it is approved, failed or
/// deferred. The queue's transactions and the non-consumable products bought are kept in a file of
/// the save folder, replaced atomically on every change, so a purchase in flight survives a
/// restart and completes on the next start. Answers reach the observer at the next Update, on the
/// main thread.
///
/// Products file: an array of objects with "productId" (text), "price" (number), "currency"
/// (symbol text, default "$") and "consumable" (bool, default true).
class SimulatedStoreKit : public AppleStoreKit
{
public:
    /// The products file's path inside the bundle.
    static const char* const kProductsFile;
    /// The state file's name inside the save folder.
    static const char* const kStateFile;

    /// Reads the products from the bundle folder's file and the queue from the save folder's
    /// state file; a missing or damaged file gives no products or an empty queue.
    SimulatedStoreKit(const std::string& bundleFolder, const std::string& saveFolder);

    void SetObserver(Observer* observer) override;
    void RequestProducts(const std::set<std::string>& productIds) override;
    void AddPayment(const std::string& productId) override;
    std::vector<Transaction> GetTransactions() const override { return m_transactions; }
    void FinishTransaction(const std::string& transactionId) override;
    void RestoreCompletedTransactions() override;
    void Update() override;

    /// Test control: the oldest payment still waiting (or deferred) is charged; false when none.
    bool ApprovePayment();
    /// Test control: the oldest payment still waiting (or deferred) fails; false when none.
    bool FailPayment();
    /// Test control: the oldest waiting payment is deferred; false when none.
    bool DeferPayment();
    /// Test control: the next restore fails.
    void SetRestoreFails(bool fails) { m_restoreFails = fails; }
    /// Test control: product identifiers of every products request, oldest first.
    const std::vector<std::set<std::string>>& GetProductRequests() const { return m_productRequests; }
    /// Test control: non-consumable products bought and finished.
    const std::set<std::string>& GetOwnedProducts() const { return m_owned; }

private:
    struct Product
    {
        std::string m_price;
        bool m_consumable = true;
    };

    void LoadProducts(const std::string& path);
    void LoadState();
    void SaveState() const;
    /// The oldest transaction in one of the two states, or null.
    Transaction* FindOldest(i32 state, i32 otherState);
    bool Settle(i32 fromState, i32 otherFromState, i32 toState);
    /// Queues an update of the observer with the transactions.
    void Tell(const std::vector<Transaction>& transactions);

    std::string m_statePath;
    std::map<std::string, Product> m_products;
    std::vector<Transaction> m_transactions;
    std::set<std::string> m_owned;
    u64 m_nextTransactionNumber;
    Observer* m_observer;
    bool m_restoreFails;
    std::vector<std::set<std::string>> m_productRequests;
    /// Answers waiting for the next Update, in order.
    std::vector<std::set<std::string>> m_pendingProductRequests;
    std::vector<std::vector<Transaction>> m_pendingUpdates;
    std::vector<bool> m_pendingRestores;
};

} // namespace Vantle
