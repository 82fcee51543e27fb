#pragma once

#include "services/apple/AppleStoreKit.h"
#include "services/interfaces/IPurchaseService.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Vantle
{

class IPurchaseRequest;

/// The platform provider's purchase service: real money under the currency "real", prices fetched
/// in one batch per frame and cached, one payment in flight at a time, transactions finished by
/// the caller, and restores. Every charged transaction reaches the caller: the request in flight
/// when it is for that request's product, otherwise the transaction delegate (a purchase
/// interrupted by a restart completes on the next start that way). Main thread only.
class ApplePurchaseService : public IPurchaseService, private AppleStoreKit::Observer
{
public:
    /// Told of transactions no request in flight receives: status (as OnPurchaseResult), product
    /// identifier and transaction identifier.
    typedef Delegate<void(i32, const char*, const char*)> TransactionDelegate;

    static const char* const kStoreName;
    static const char* const kStoreVersion;
    static const char* const kCurrency;

    ApplePurchaseService();
    ~ApplePurchaseService() override;

    bool Initialise() override;
    void Update() override;
    AsciiString GetProviderName() const override;

    bool SupportsCurrency(const char* currency) const override;
    bool SupportsPaymentMethod(const IPaymentMethod* method) const override;
    const char* GetStoreName() const override { return kStoreName; }
    const char* GetStoreVersion() const override { return kStoreVersion; }
    void RequestProductPrice(IStoreItem* item, const PriceDelegate& callback) override;
    void PurchaseItem(IPurchaseRequest* request) override;
    void FinishTransaction(const char* transactionId) override;
    bool RestoreTransactions(const Delegate1<void, bool>& callback) override;

    void SetTransactionDelegate(const TransactionDelegate& transactionDelegate)
    {
        m_transactionDelegate = transactionDelegate;
    }
    /// The request whose payment is queued; null when none.
    IPurchaseRequest* GetPurchaseInFlight() const { return m_purchaseInFlight; }

private:
    struct PendingPriceRequest
    {
        IStoreItem* m_item;
        PriceDelegate m_callback;
    };

    void LinkObserver();
    bool IsUsable() const;
    void OnProductsResponse(const std::vector<AppleStoreKit::Product>& products,
                            const std::vector<std::string>& invalidProductIds) override;
    void OnTransactionsUpdated(const std::vector<AppleStoreKit::Transaction>& transactions) override;
    void OnRestoreFinished(bool succeeded) override;
    void Report(const AppleStoreKit::Transaction& transaction, i32 status);

    std::set<std::string> m_productIdsToRequest;
    std::map<std::string, std::string> m_priceCache;
    std::map<std::string, std::unique_ptr<PendingPriceRequest>> m_pendingPriceRequests;
    /// Not owned: the caller keeps a request alive until its result.
    IPurchaseRequest* m_purchaseInFlight;
    std::string m_productInFlight;
    bool m_observerUnlinked;
    Delegate1<void, bool> m_restoreCallback;
    TransactionDelegate m_transactionDelegate;
    /// Transactions already reported, so a repeated update reports each state once.
    std::map<std::string, i32> m_reportedStates;
};

} // namespace Vantle
