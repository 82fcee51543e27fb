/*
 * Turns price, purchase, finish and restore calls into requests to the installed AppleStoreKit,
 * and routes its answers back to the callers. The service registers itself as the store's observer
 * on first use, and Update sends the collected product identifiers before it lets the store
 * deliver. Answers come back through the observer methods, which match them to callers through the
 * pending prices, the purchase in flight or the restore callback. The handlers clear that
 * bookkeeping before they call out, because a callback may call straight back into the service.
 */
#include "services/apple/ApplePurchaseService.h"

#include "services/apple/Provider_Apple.h"
#include "services/interfaces/IPaymentMethod.h"
#include "services/interfaces/IPurchaseRequest.h"
#include "services/interfaces/IStoreItem.h"

#include <cstring>
#include <vector>

namespace
{
namespace ApplePurchaseServiceLocal
{
const char kTransactionSeparator = '|';

bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

/// The text split at the separator when it has exactly two parts.
bool SplitPair(const std::string& text, std::string& first, std::string& second)
{
    // Exactly one separator is required: "a|b" gives "a" and "b", while "a" and "a|b|c" are
    // refused and leave both outputs untouched.
    const std::string::size_type separator = text.find(kTransactionSeparator);
    if (separator == std::string::npos || text.find(kTransactionSeparator, separator + 1) != std::string::npos)
        return false;
    first = text.substr(0, separator);
    second = text.substr(separator + 1);
    return true;
}
} // namespace ApplePurchaseServiceLocal
} // namespace

namespace Vantle
{

const char* const ApplePurchaseService::kStoreName = "Apple";
const char* const ApplePurchaseService::kStoreVersion = "1.0";
const char* const ApplePurchaseService::kCurrency = "real";

ApplePurchaseService::ApplePurchaseService()
    : m_productIdsToRequest(), m_priceCache(), m_pendingPriceRequests(), m_purchaseInFlight(nullptr),
      m_productInFlight(), m_observerUnlinked(true), m_restoreCallback(), m_transactionDelegate(),
      m_reportedStates()
{
}

ApplePurchaseService::~ApplePurchaseService()
{
    // The store does not own its observer, so a linked service has to withdraw before it dies or
    // the store would keep a dangling pointer. A service that never linked leaves the store's
    // observer alone.
    AppleStoreKit* storeKit = AppleStoreKit::GetInstance();
    if (storeKit != nullptr && !m_observerUnlinked)
        storeKit->SetObserver(nullptr);
}

bool ApplePurchaseService::Initialise()
{
    return true;
}

AsciiString ApplePurchaseService::GetProviderName() const
{
    return AsciiString(Provider_Apple::kProviderName);
}

// Registers with the store once, as soon as one is installed; before that it does nothing and the
// next caller tries again. The entry points that need answers call it first, so they do not depend
// on Update having run.
void ApplePurchaseService::LinkObserver()
{
    AppleStoreKit* storeKit = AppleStoreKit::GetInstance();
    if (!m_observerUnlinked || storeKit == nullptr)
        return;
    // Cleared before the call because a new observer is told of unfinished transactions; a nested
    // LinkObserver then returns at once instead of registering again.
    m_observerUnlinked = false;
    storeKit->SetObserver(this);
}

bool ApplePurchaseService::IsUsable() const
{
    return IsEnabled() && IsAvailable();
}

void ApplePurchaseService::Update()
{
    LinkObserver();
    AppleStoreKit* storeKit = AppleStoreKit::GetInstance();
    if (storeKit == nullptr)
        return;
    if (!m_productIdsToRequest.empty())
    {
        std::set<std::string> productIds;
        // The swap empties the member before the store is called, so a price asked for during the
        // call is collected for the next batch and not lost. Being a set, it also sends a product
        // asked for twice only once.
        productIds.swap(m_productIdsToRequest);
        storeKit->RequestProducts(productIds);
    }
    storeKit->Update();
}

bool ApplePurchaseService::SupportsCurrency(const char* currency) const
{
    // A null or empty currency counts as supported; otherwise the match with "real" is exact and
    // case-sensitive.
    return ApplePurchaseServiceLocal::IsEmpty(currency) || std::strcmp(currency, kCurrency) == 0;
}

bool ApplePurchaseService::SupportsPaymentMethod(const IPaymentMethod* method) const
{
    if (method == nullptr || method->GetKind() != IPaymentMethod::kKindStore)
        return false;
    const char* text = method->GetText(0);
    return text != nullptr && std::strcmp(text, kCurrency) == 0;
}

// Answers at once, with a null price, when the item is null, the service is unusable or the item
// has no product for this store, and with the stored price when it is cached. Otherwise the
// callback waits in m_pendingPriceRequests until OnProductsResponse names its product.
void ApplePurchaseService::RequestProductPrice(IStoreItem* item, const PriceDelegate& callback)
{
    if (item == nullptr || !IsUsable())
    {
        callback(item, nullptr);
        return;
    }
    LinkObserver();
    const char* id = item->GetId();
    const std::string itemId = id != nullptr ? id : "";
    // The cache is keyed by the item's own identifier, whereas pending requests are keyed by the
    // store's product identifier.
    const std::map<std::string, std::string>::const_iterator cached = m_priceCache.find(itemId);
    if (cached != m_priceCache.end())
    {
        callback(item, cached->second.c_str());
        return;
    }
    const char* productId = item->GetProductIdForStore(kStoreName);
    if (ApplePurchaseServiceLocal::IsEmpty(productId))
    {
        callback(item, nullptr);
        return;
    }
    // Indexing creates a null entry for a new product, so the null test below tells a first
    // request from a repeated one.
    std::unique_ptr<PendingPriceRequest>& pending = m_pendingPriceRequests[productId];
    if (pending != nullptr)
    {
        // A second request for the same product: the first caller still hears, without a price,
        // rather than never.
        PendingPriceRequest earlier = *pending;
        // The earlier request was copied because reset destroys it. The new one is in place before
        // the earlier callback runs, so that callback already sees the current state.
        pending.reset(new PendingPriceRequest{item, callback});
        earlier.m_callback(earlier.m_item, nullptr);
    }
    else
    {
        pending.reset(new PendingPriceRequest{item, callback});
    }
    m_productIdsToRequest.insert(productId);
}

void ApplePurchaseService::OnProductsResponse(const std::vector<AppleStoreKit::Product>& products,
                                              const std::vector<std::string>& invalidProductIds)
{
    // Entries without a pending request are skipped: the rest of the answer still counts.
    for (const AppleStoreKit::Product& product : products)
    {
        const auto found = m_pendingPriceRequests.find(product.m_productId);
        if (found == m_pendingPriceRequests.end())
            continue;
        // Taken out of the map before the callback, so a request for the same product made inside
        // it starts afresh instead of being erased.
        std::unique_ptr<PendingPriceRequest> pending = std::move(found->second);
        m_pendingPriceRequests.erase(found);
        const char* id = pending->m_item->GetId();
        std::string& price = m_priceCache[id != nullptr ? id : ""];
        price = product.m_price;
        pending->m_callback(pending->m_item, price.c_str());
    }
    for (const std::string& productId : invalidProductIds)
    {
        // Nothing is cached for an invalid product, so a later request asks the store again.
        const auto found = m_pendingPriceRequests.find(productId);
        if (found == m_pendingPriceRequests.end())
            continue;
        std::unique_ptr<PendingPriceRequest> pending = std::move(found->second);
        m_pendingPriceRequests.erase(found);
        pending->m_callback(pending->m_item, nullptr);
    }
}

// Success here only means the payment was queued; the outcome arrives through
// OnTransactionsUpdated. A purchase already in flight, an unusable service, a missing store or an
// item without a product identifier falls through to an immediate FAILED result. A null request is
// ignored.
void ApplePurchaseService::PurchaseItem(IPurchaseRequest* request)
{
    if (request == nullptr)
        return;
    AppleStoreKit* storeKit = AppleStoreKit::GetInstance();
    if (m_purchaseInFlight == nullptr && IsUsable() && storeKit != nullptr)
    {
        LinkObserver();
        IStoreItem* item = request->GetStoreItem();
        const char* productId = item != nullptr ? item->GetProductIdForStore(kStoreName) : nullptr;
        if (!ApplePurchaseServiceLocal::IsEmpty(productId))
        {
            // Recorded before the payment is queued, so Report can match a transaction even if it
            // is told during AddPayment.
            m_purchaseInFlight = request;
            m_productInFlight = productId;
            storeKit->AddPayment(productId);
            return;
        }
    }
    request->OnPurchaseResult(IPurchaseRequest::PURCHASESTATUS_FAILED, kStoreName, kStoreVersion, nullptr, nullptr);
}

void ApplePurchaseService::OnTransactionsUpdated(const std::vector<AppleStoreKit::Transaction>& transactions)
{
    for (const AppleStoreKit::Transaction& transaction : transactions)
    {
        i32 status = -1;
        switch (transaction.m_state)
        {
        case AppleStoreKit::TRANSACTIONSTATE_PURCHASED:
            status = IPurchaseRequest::PURCHASESTATUS_PURCHASED;
            break;
        case AppleStoreKit::TRANSACTIONSTATE_RESTORED:
            status = IPurchaseRequest::PURCHASESTATUS_RESTORED;
            break;
        case AppleStoreKit::TRANSACTIONSTATE_FAILED:
            status = IPurchaseRequest::PURCHASESTATUS_FAILED;
            break;
        case AppleStoreKit::TRANSACTIONSTATE_DEFERRED:
            status = IPurchaseRequest::PURCHASESTATUS_DEFERRED;
            break;
        default:
            // Purchasing and unknown states are no outcome, so they are neither recorded nor
            // reported, and -1 never reaches a caller.
            continue;
        }
        // Only a repeat of the same status is dropped. A transaction told as deferred, deferred,
        // purchased is reported twice: once as deferred and once as purchased.
        const auto reported = m_reportedStates.find(transaction.m_id);
        if (reported != m_reportedStates.end() && reported->second == status)
            continue;
        // Recorded before Report because the receiver may call FinishTransaction, which erases the
        // entry; recording afterwards would bring back the entry of a finished transaction.
        m_reportedStates[transaction.m_id] = status;
        Report(transaction, status);
        // A failed payment charged nothing; it is finished here so it is reported only once.
        if (status == IPurchaseRequest::PURCHASESTATUS_FAILED && AppleStoreKit::GetInstance() != nullptr)
        {
            AppleStoreKit::GetInstance()->FinishTransaction(transaction.m_id);
            m_reportedStates.erase(transaction.m_id);
        }
    }
}

void ApplePurchaseService::Report(const AppleStoreKit::Transaction& transaction, i32 status)
{
    // Restored transactions go to the delegate even when their product matches the purchase in
    // flight, so a restore cannot end a waiting purchase.
    const bool forRequest = m_purchaseInFlight != nullptr && status != IPurchaseRequest::PURCHASESTATUS_RESTORED &&
                            transaction.m_productId == m_productInFlight;
    if (!forRequest)
    {
        m_transactionDelegate(status, transaction.m_productId.c_str(), transaction.m_id.c_str());
        return;
    }
    // Every outcome ends the request's wait: a deferred payment completes later through the
    // transaction delegate, and a new purchase may start meanwhile.
    IPurchaseRequest* request = m_purchaseInFlight;
    // Cleared before the result is delivered: PurchaseItem called from inside the callback is then
    // accepted, and its new state is not wiped afterwards.
    m_purchaseInFlight = nullptr;
    m_productInFlight.clear();
    request->OnPurchaseResult(status, kStoreName, kStoreVersion, transaction.m_id.c_str(),
                              transaction.m_productId.c_str());
}

// Accepts one transaction identifier or two joined by the separator, and finishes the first match
// in the store's queue. With "12|34" and both queued, only the one listed earlier is finished. An
// identifier that matches nothing has no effect.
void ApplePurchaseService::FinishTransaction(const char* transactionId)
{
    using namespace ApplePurchaseServiceLocal;
    AppleStoreKit* storeKit = AppleStoreKit::GetInstance();
    if (transactionId == nullptr || storeKit == nullptr)
        return;
    LinkObserver();
    const std::string text(transactionId);
    std::string first;
    std::string second;
    const bool pair = SplitPair(text, first, second);
    for (const AppleStoreKit::Transaction& transaction : storeKit->GetTransactions())
    {
        // A purchasing transaction has no outcome to finish yet, and failed ones are finished by
        // OnTransactionsUpdated.
        if (transaction.m_state == AppleStoreKit::TRANSACTIONSTATE_PURCHASING ||
            transaction.m_state == AppleStoreKit::TRANSACTIONSTATE_FAILED)
        {
            continue;
        }
        if (transaction.m_id == text || (pair && (transaction.m_id == first || transaction.m_id == second)))
        {
            m_reportedStates.erase(transaction.m_id);
            storeKit->FinishTransaction(transaction.m_id);
            return;
        }
    }
}

// False means no restore was started and the callback will not be called: either an earlier
// restore still waits for its answer or no store is installed.
bool ApplePurchaseService::RestoreTransactions(const Delegate1<void, bool>& callback)
{
    AppleStoreKit* storeKit = AppleStoreKit::GetInstance();
    if (m_restoreCallback || storeKit == nullptr)
        return false;
    LinkObserver();
    // Stored before the store is asked, so an answer given during the call still finds it.
    m_restoreCallback = callback;
    storeKit->RestoreCompletedTransactions();
    return true;
}

void ApplePurchaseService::OnRestoreFinished(bool succeeded)
{
    // Copied and reset first, because a callback that is still set makes RestoreTransactions
    // refuse; this way the receiver can start another restore.
    const Delegate1<void, bool> callback = m_restoreCallback;
    m_restoreCallback.Reset();
    callback(succeeded);
}

} // namespace Vantle
