/*
 * Runs purchases, prices and restores through the purchase service against a simulated store.
 * PurchaseItem puts a payment in the store, the test approves, fails or defers it, and the next
 * frame hands the outcome to the waiting request, or to the transaction delegate when no request
 * waits for it. An approved transaction stays in the store's queue until FinishTransaction names
 * it. The store keeps its queue in a file under the save folder, so destroying the manager and
 * making a new store plays a restart. In the recorded strings status 0 is a purchase, 1 a restored
 * product, 2 a failure and 3 a deferral.
 */
#include "services/apple/ApplePurchaseService.h"

#include "services/apple/AppleTestSupport.h"
#include "services/interfaces/IPaymentMethod.h"
#include "services/interfaces/IPurchaseRequest.h"
#include "services/interfaces/IStoreItem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{
using Vantle::ApplePurchaseService;
using Vantle::IPurchaseRequest;

// Has an id of its own beside the product id the store knows, so a mix-up of the two shows in the
// recorded text. The returned pointers lead into the item's strings and hold only while the item
// lives.
class StoreItem : public Vantle::IStoreItem
{
public:
    StoreItem(const char* id, const char* productId) : m_id(id), m_productId(productId) {}
    const char* GetId() const override { return m_id.c_str(); }
    const char* GetProductIdForStore(const char* store) const override
    {
        // Other store names get null, so the service has to ask under exactly "Apple". The name
        // must not be null, since it is turned into a string.
        return std::string(store) == "Apple" ? m_productId.c_str() : nullptr;
    }
    const char* GetName() const override { return m_id.c_str(); }

private:
    std::string m_id;
    std::string m_productId;
};

/// Records every result it is told.
class PurchaseRequest : public IPurchaseRequest
{
public:
    // Keeps a reference, so the item must outlive the request. The reference is also what lets the
    // const GetStoreItem return a pointer to a non-const item.
    explicit PurchaseRequest(StoreItem& item) : m_item(item) {}
    Vantle::IStoreItem* GetStoreItem() const override { return &m_item; }
    void OnPurchaseResult(i32 status, const char* store, const char* version, const char* transactionId,
                          const char* productId) override
    {
        // Null ids are written as "-", which tells a purchase refused before it reached the store,
        // "2 Apple 1.0 - -", from one that failed there, "2 Apple 1.0 T1 gems.small".
        m_results.push_back(std::to_string(status) + " " + store + " " + version + " " +
                            (transactionId != nullptr ? transactionId : "-") + " " +
                            (productId != nullptr ? productId : "-"));
    }
    std::vector<std::string> m_results;

private:
    StoreItem& m_item;
};

class PaymentMethod : public Vantle::IPaymentMethod
{
public:
    // The text is kept as a bare pointer, so it must outlive the object; the tests pass literals.
    PaymentMethod(i32 kind, const char* text) : m_kind(kind), m_text(text) {}
    i32 GetKind() const override { return m_kind; }
    const char* GetText(i32 index) const override { return index == 0 ? m_text : nullptr; }

private:
    i32 m_kind;
    const char* m_text;
};

class ApplePurchaseServiceTest : public AppleTestSupport::AppleTest
{
protected:
    // Only looks the service up and starts nothing, so it can be called again after a restart to
    // get the new service.
    ApplePurchaseService* Service()
    {
        Vantle::Provider_Apple* provider = Provider();
        return provider != nullptr ? provider->GetPurchaseService() : nullptr;
    }

    /// Starts the layer and records transactions that reach no request.
    ApplePurchaseService* StartRecording()
    {
        Start();
        ApplePurchaseService* service = Service();
        if (service != nullptr)
        {
            // The delegate belongs to one service object, so it is set again on every start, while
            // m_transactions is a fixture member and keeps its entries across restarts. The order
            // is status, product, transaction, as in "0 gems.small T1", unlike the request's text,
            // which puts the transaction first.
            service->SetTransactionDelegate([this](i32 status, const char* productId, const char* transactionId) {
                m_transactions.push_back(std::to_string(status) + " " + productId + " " + transactionId);
            });
        }
        return service;
    }

    // Writes a missing item or price as "null", so that an answer without a price can be told from
    // no answer. The vector is held by reference and must outlive the pending price requests.
    Vantle::IPurchaseService::PriceDelegate PriceRecorder(std::vector<std::string>& prices)
    {
        return [&prices](Vantle::IStoreItem* item, const char* price) {
            prices.push_back(std::string(item != nullptr ? item->GetId() : "null") + "=" + (price != nullptr ? price : "null"));
        };
    }

    StoreItem m_small{"small", "gems.small"};
    StoreItem m_large{"large", "gems.large"};
    // The one product here marked as not consumable, so the store goes on owning it after its
    // transaction is finished and can restore it.
    StoreItem m_doubler{"doubler", "doubler"};
    std::vector<std::string> m_transactions;
};

TEST_F(ApplePurchaseServiceTest, AnswersForRealMoneyOnly)
{
    ApplePurchaseService* service = StartRecording();
    ASSERT_NE(nullptr, service);
    for (const char* currency : {static_cast<const char*>(nullptr), "", "real"})
        EXPECT_TRUE(service->SupportsCurrency(currency)) << (currency != nullptr ? currency : "null");
    // The match is exact: a different case or a trailing space is refused, while null counts as
    // real money.
    for (const char* currency : {"gems", "REAL", "real "})
        EXPECT_FALSE(service->SupportsCurrency(currency)) << currency;
    // A method needs both kind 1 and the text "real". The other two each differ in one of these,
    // so each condition is tested alone.
    const PaymentMethod store(1, "real");
    const PaymentMethod other(1, "gems");
    const PaymentMethod kind(2, "real");
    EXPECT_TRUE(service->SupportsPaymentMethod(&store));
    EXPECT_FALSE(service->SupportsPaymentMethod(&other));
    EXPECT_FALSE(service->SupportsPaymentMethod(&kind));
    EXPECT_FALSE(service->SupportsPaymentMethod(nullptr));
    EXPECT_STREQ("Apple", service->GetStoreName());
    EXPECT_STREQ("1.0", service->GetStoreVersion());
    Vantle::IPurchaseServiceAggregate* aggregate = Manager()->GetServiceAggregate<Vantle::IPurchaseServiceAggregate>();
    ASSERT_NE(nullptr, aggregate);
    // The aggregate must lead to this very service for real money and to none for a currency it
    // refuses.
    EXPECT_EQ(service, aggregate->FindServiceForCurrency("real"));
    EXPECT_EQ(nullptr, aggregate->FindServiceForCurrency("gems"));
}

TEST_F(ApplePurchaseServiceTest, PricesOfOneFrameGoOutInOneRequestAndAreCached)
{
    ApplePurchaseService* service = StartRecording();
    ASSERT_NE(nullptr, service);
    std::vector<std::string> prices;
    // A product id the store does not list still goes out with the others; its null price comes
    // only with the store's answer.
    StoreItem unknown("unknown", "no.such.product");
    StoreItem unsold("unsold", "");
    service->RequestProductPrice(&m_small, PriceRecorder(prices));
    service->RequestProductPrice(&m_large, PriceRecorder(prices));
    service->RequestProductPrice(&unknown, PriceRecorder(prices));
    service->RequestProductPrice(&unsold, PriceRecorder(prices));
    service->RequestProductPrice(nullptr, PriceRecorder(prices));
    // These two are answered inside the call, before any frame, and their ids do not join the
    // request to the store.
    EXPECT_EQ(std::vector<std::string>({"unsold=null", "null=null"}), prices);
    Frame();
    Frame();
    // Three separate calls end in a single request holding three product ids. In the answers, 19.5
    // with the currency "EUR " becomes "EUR 19.50", and the product without a currency gets "$".
    ASSERT_EQ(1u, m_store->GetProductRequests().size());
    EXPECT_EQ(std::set<std::string>({"gems.small", "gems.large", "no.such.product"}), m_store->GetProductRequests()[0]);
    // Answered in the order of the store's response.
    EXPECT_EQ(std::vector<std::string>({"unsold=null", "null=null", "large=EUR 19.50", "small=$0.99", "unknown=null"}),
              prices);
    prices.clear();
    // The cached price is given inside the call, so no frame is needed before the check. The frame
    // after it shows that no second request follows.
    service->RequestProductPrice(&m_small, PriceRecorder(prices));
    EXPECT_EQ(std::vector<std::string>({"small=$0.99"}), prices);
    Frame();
    EXPECT_EQ(1u, m_store->GetProductRequests().size());
}

TEST_F(ApplePurchaseServiceTest, ApprovedPurchaseReachesItsRequestAndIsFinishedByTheCaller)
{
    ApplePurchaseService* service = StartRecording();
    ASSERT_NE(nullptr, service);
    PurchaseRequest request(m_small);
    service->PurchaseItem(&request);
    Frame();
    EXPECT_TRUE(request.m_results.empty());
    // Only one purchase can be in flight. The second is refused inside the call with status 2 and
    // no ids, and the first goes on undisturbed.
    PurchaseRequest second(m_large);
    service->PurchaseItem(&second);
    EXPECT_EQ(std::vector<std::string>({"2 Apple 1.0 - -"}), second.m_results);
    ASSERT_TRUE(m_store->ApprovePayment());
    EXPECT_TRUE(request.m_results.empty()) << "completions wait for the next update";
    Frame();
    ASSERT_EQ(std::vector<std::string>({"0 Apple 1.0 T1 gems.small"}), request.m_results);
    // Reporting the result frees the slot for another purchase, although the transaction is still
    // in the queue.
    EXPECT_EQ(nullptr, service->GetPurchaseInFlight());
    // The unfinished transaction is still queued here; another frame must not report it a second
    // time.
    Frame();
    EXPECT_EQ(1u, request.m_results.size());
    service->FinishTransaction("T1");
    EXPECT_TRUE(m_store->GetTransactions().empty());
    // The request took the outcome, so the transaction delegate heard nothing. An outcome goes to
    // one or the other, not both.
    EXPECT_TRUE(m_transactions.empty());
    struct stat info = {};
    ASSERT_EQ(0, stat((m_save / Vantle::SimulatedStoreKit::kStateFile).c_str(), &info));
    // The mask drops the file type bits and leaves the permissions: the saved queue may be read
    // and written by its owner alone.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
}

TEST_F(ApplePurchaseServiceTest, FailedPurchaseIsReportedOnce)
{
    ApplePurchaseService* service = StartRecording();
    ASSERT_NE(nullptr, service);
    PurchaseRequest request(m_small);
    service->PurchaseItem(&request);
    ASSERT_TRUE(m_store->FailPayment());
    Frame();
    Frame();
    EXPECT_EQ(std::vector<std::string>({"2 Apple 1.0 T1 gems.small"}), request.m_results);
    // Unlike an approved purchase, a failed one leaves the queue without a call to
    // FinishTransaction.
    EXPECT_TRUE(m_store->GetTransactions().empty());
    // Not again after a restart either.
    Vantle::ServiceManager::Destroy();
    MakeStore();
    StartRecording();
    Frame();
    EXPECT_TRUE(m_transactions.empty());
}

TEST_F(ApplePurchaseServiceTest, DeferredPurchaseCompletesLater)
{
    ApplePurchaseService* service = StartRecording();
    ASSERT_NE(nullptr, service);
    PurchaseRequest request(m_small);
    service->PurchaseItem(&request);
    ASSERT_TRUE(m_store->DeferPayment());
    Frame();
    EXPECT_EQ(std::vector<std::string>({"3 Apple 1.0 T1 gems.small"}), request.m_results);
    // The wait is over for the request: another purchase may start.
    EXPECT_EQ(nullptr, service->GetPurchaseInFlight());
    ASSERT_TRUE(m_store->ApprovePayment());
    Frame();
    // The deferral already ended the request, so the later approval goes to the transaction
    // delegate under the same id T1, and the request keeps its single result.
    EXPECT_EQ(std::vector<std::string>({"0 gems.small T1"}), m_transactions);
    EXPECT_EQ(1u, request.m_results.size());
}

TEST_F(ApplePurchaseServiceTest, PurchaseInterruptedByARestartCompletesOnTheNextStart)
{
    const struct
    {
        const char* what;
        bool approveBeforeRestart;
    } cases[] = {{"charged, not yet told", true}, {"still waiting", false}};
    for (const auto& testCase : cases)
    {
        // Each pass needs a clean queue, because both expect the id T1. The file has to be removed
        // before MakeStore, which reads it; on the first pass there may be none, and the result of
        // the removal is ignored.
        Vantle::ServiceManager::Destroy();
        std::remove((m_save / Vantle::SimulatedStoreKit::kStateFile).c_str());
        MakeStore();
        m_transactions.clear();
        ApplePurchaseService* service = StartRecording();
        ASSERT_NE(nullptr, service);
        PurchaseRequest request(m_small);
        service->PurchaseItem(&request);
        if (testCase.approveBeforeRestart)
        {
            ASSERT_TRUE(m_store->ApprovePayment());
        }
        // The process ends before the next frame.
        Vantle::ServiceManager::Destroy();
        MakeStore();
        StartRecording();
        if (!testCase.approveBeforeRestart)
        {
            // This approves in the new store, which works only because the waiting payment was
            // read back from the file.
            ASSERT_TRUE(m_store->ApprovePayment());
        }
        Frame();
        EXPECT_EQ(std::vector<std::string>({"0 gems.small T1"}), m_transactions) << testCase.what;
        // The request object still exists, but the new service does not know it, so the outcome
        // goes to the transaction delegate.
        EXPECT_TRUE(request.m_results.empty()) << testCase.what;
        // The service is looked up again, since the local pointer refers to the one destroyed with
        // the old manager.
        Service()->FinishTransaction("T1");
        EXPECT_TRUE(m_store->GetTransactions().empty()) << testCase.what;
    }
}

TEST_F(ApplePurchaseServiceTest, RestoreBringsBackOwnedProductsOneRestoreAtATime)
{
    ApplePurchaseService* service = StartRecording();
    ASSERT_NE(nullptr, service);
    PurchaseRequest request(m_doubler);
    service->PurchaseItem(&request);
    ASSERT_TRUE(m_store->ApprovePayment());
    Frame();
    service->FinishTransaction(request.m_results.empty() ? "" : "T1");
    ASSERT_EQ(std::set<std::string>({"doubler"}), m_store->GetOwnedProducts());

    std::vector<bool> restores;
    auto recordRestore = [&restores](bool succeeded) { restores.push_back(succeeded); };
    EXPECT_TRUE(service->RestoreTransactions(recordRestore));
    // A second restore is refused while the first runs, and its delegate is not called: only one
    // true is recorded after the frame.
    EXPECT_FALSE(service->RestoreTransactions(recordRestore));
    Frame();
    EXPECT_EQ(std::vector<bool>({true}), restores);
    // A restored product comes as a new transaction, T2 after the purchase's T1, with status 1 in
    // place of 0.
    EXPECT_EQ(std::vector<std::string>({"1 doubler T2"}), m_transactions);
    // Restored and deferred transactions are finished like purchased ones; "|" joins two ids.
    service->FinishTransaction("X|T2");
    EXPECT_TRUE(m_store->GetTransactions().empty());

    m_store->SetRestoreFails(true);
    // The return value says only that the restore was started. Its failure arrives through the
    // delegate on the next frame, as false.
    EXPECT_TRUE(service->RestoreTransactions(recordRestore));
    Frame();
    EXPECT_EQ(std::vector<bool>({true, false}), restores);
}

TEST_F(ApplePurchaseServiceTest, FinishTransactionMatchesWholeIdentifiersOrExactlyTwoParts)
{
    ApplePurchaseService* service = StartRecording();
    ASSERT_NE(nullptr, service);
    PurchaseRequest first(m_small);
    service->PurchaseItem(&first);
    ASSERT_TRUE(m_store->ApprovePayment());
    Frame();
    // None of these three calls may finish T1: three joined parts match nothing even with T1 among
    // them, "T" is only the beginning of the id, and null is ignored.
    service->FinishTransaction("T1|T9|T8");
    service->FinishTransaction("T");
    service->FinishTransaction(nullptr);
    EXPECT_EQ(1u, m_store->GetTransactions().size());
    // With exactly two parts, one match is enough, and it may be the second.
    service->FinishTransaction("T7|T1");
    EXPECT_TRUE(m_store->GetTransactions().empty());
}

// The later texts put one bad value next to a valid transaction T1: a state of 99, a number among
// the owned names, or "next" given as a string. T1 and the owned "p" must then be missing too.
TEST_F(ApplePurchaseServiceTest, DamagedQueueFileGivesAnEmptyQueue)
{
    // One damaged value beside good ones refuses the whole file: nothing of it is taken in part.
    for (const char* text : {"", "{", "[]", R"({"transactions":[{"id":5}],"next":-3})",
                             R"({"transactions":[{"id":"a","productId":"b","state":99}]})",
                             R"({"transactions":[{"id":"T1","productId":"p","state":1},{"id":"T2","productId":"p","state":99}],"owned":["p"]})",
                             R"({"transactions":[{"id":"T1","productId":"p","state":1}],"owned":["p",3]})",
                             R"({"transactions":[{"id":"T1","productId":"p","state":1}],"owned":["p"],"next":"7"})"})
    {
        VantleTestSupport::WriteFile(m_save / Vantle::SimulatedStoreKit::kStateFile, text);
        // The file is read when the store is made, so it is written first. No service layer is
        // started, and the lists show just what loading gave.
        MakeStore();
        EXPECT_TRUE(m_store->GetTransactions().empty()) << text;
        EXPECT_TRUE(m_store->GetOwnedProducts().empty()) << text;
    }
}

} // namespace
