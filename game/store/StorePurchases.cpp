#include "StorePurchases.h"

#include "Inventory.h"

#include "core/json/JsonParser.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IPurchaseRequest.h"
#include "services/interfaces/IPurchaseService.h"
#include "services/interfaces/IStoreItem.h"

#include <json/value.h>

#include <vector>

namespace
{
namespace StorePurchasesLocal
{
const char* const kPacksKey = "StorePacks";
const char* const kDataKey = "data";
const char* const kProductIdKey = "productId";
const char* const kPrismsKey = "prisms";
const char* const kItemKey = "item";
} // namespace StorePurchasesLocal
} // namespace

const char* const StorePurchases::kCurrency = "real";

/// One purchase in flight: the store item it names and the road of its result.
class StorePurchases::Request : public Vantle::IPurchaseRequest, public Vantle::IStoreItem
{
public:
    Request(StorePurchases* owner, std::string const& productId) : m_owner(owner), m_productId(productId) {}

    Vantle::IStoreItem* GetStoreItem() const override { return const_cast<Request*>(this); }
    void OnPurchaseResult(i32 status, char const*, char const*, char const* transactionId, char const* productId) override
    {
        // The owner releases this request here; nothing of it is touched afterwards.
        m_owner->OnRequestResult(status, productId != nullptr ? productId : m_productId.c_str(), transactionId);
    }
    char const* GetId() const override { return m_productId.c_str(); }
    char const* GetProductIdForStore(char const*) const override { return m_productId.c_str(); }
    char const* GetName() const override { return m_productId.c_str(); }

private:
    /// Not owned: the owner owns this request.
    StorePurchases* m_owner;
    std::string m_productId;
};

StorePurchases::StorePurchases(Inventory* inventory) : m_inventory(inventory), m_service(nullptr) {}

StorePurchases::~StorePurchases() = default;

bool StorePurchases::LoadPacks(Vantle::IFileSystemReference const& files)
{
    using namespace StorePurchasesLocal;
    std::vector<u8> bytes;
    if (!files.ReadWholeFile(Inventory::kSettingsFile, bytes))
    {
        return false;
    }
    Json::Value settings;
    char const* begin = reinterpret_cast<char const*>(bytes.data());
    Vantle::JsonParser::Parse(begin, begin + bytes.size(), settings);
    m_packs.clear();
    Json::Value const& data = settings.isObject() ? settings[kDataKey] : Json::Value::nullSingleton();
    Json::Value const& packs = data.isObject() ? data[kPacksKey] : Json::Value::nullSingleton();
    if (!packs.isArray())
    {
        return true;
    }
    for (Json::Value const& entry : packs)
    {
        if (!entry.isObject() || !entry[kProductIdKey].isString())
        {
            continue;
        }
        Pack pack;
        if (entry[kPrismsKey].isInt64() && entry[kPrismsKey].asInt64() > 0)
        {
            pack.m_prisms = entry[kPrismsKey].asInt64();
        }
        if (entry[kItemKey].isString())
        {
            pack.m_itemId = entry[kItemKey].asString();
        }
        m_packs[entry[kProductIdKey].asString()] = pack;
    }
    return true;
}

StorePurchases::Pack const* StorePurchases::FindPack(std::string const& productId) const
{
    auto const found = m_packs.find(productId);
    return found != m_packs.end() ? &found->second : nullptr;
}

Vantle::IPurchaseService* StorePurchases::Service() const
{
    if (m_service != nullptr)
    {
        return m_service;
    }
    Vantle::IPurchaseServiceAggregate* aggregate =
        Vantle::ServiceManager::GetInstance()->GetServiceAggregate<Vantle::IPurchaseServiceAggregate>();
    return aggregate != nullptr ? aggregate->FindServiceForCurrency(kCurrency) : nullptr;
}

bool StorePurchases::Buy(std::string const& productId)
{
    Vantle::IPurchaseService* service = Service();
    if (m_request != nullptr || service == nullptr || FindPack(productId) == nullptr)
    {
        return false;
    }
    m_request.reset(new Request(this, productId));
    service->PurchaseItem(m_request.get());
    // A purchase that cannot start fails at once, which has already released the request.
    return m_request != nullptr;
}

bool StorePurchases::Restore(Vantle::Delegate1<void, bool> const& done)
{
    Vantle::IPurchaseService* service = Service();
    return service != nullptr && service->RestoreTransactions(done);
}

void StorePurchases::OnRequestResult(i32 status, char const* productId, char const* transactionId)
{
    // Every result ends the wait: a deferred payment comes back later as a transaction.
    std::unique_ptr<Request> const finished = std::move(m_request);
    OnTransaction(status, productId, transactionId);
}

void StorePurchases::OnTransaction(i32 status, char const* productId, char const* transactionId)
{
    if (productId == nullptr || transactionId == nullptr || *transactionId == '\0')
    {
        return;
    }
    if (status == Vantle::IPurchaseRequest::PURCHASESTATUS_PURCHASED ||
        status == Vantle::IPurchaseRequest::PURCHASESTATUS_RESTORED)
    {
        Deliver(status == Vantle::IPurchaseRequest::PURCHASESTATUS_RESTORED, productId, transactionId);
    }
}

void StorePurchases::Deliver(bool restored, std::string const& productId, std::string const& transactionId)
{
    Pack const* pack = FindPack(productId);
    Vantle::IPurchaseService* service = Service();
    // A product this game does not know stays unfinished: the store keeps it for a version that
    // can deliver it.
    if (pack == nullptr || m_inventory == nullptr)
    {
        return;
    }
    if (!m_inventory->IsTransactionDelivered(transactionId))
    {
        // A restore gives back what is owned for good, never currency bought to be spent.
        if (pack->m_prisms > 0 && !restored)
        {
            m_inventory->AddPremium(static_cast<unsigned long long>(pack->m_prisms));
        }
        InventoryItem* item = m_inventory->GetItem(Vantle::AsciiString(pack->m_itemId.c_str()));
        if (item != nullptr && item->m_maxQuantity > 0 && item->m_numberOwned < 1)
        {
            item->m_numberOwned = 1;
        }
        m_inventory->MarkTransactionDelivered(transactionId);
        if (!restored)
        {
            m_inventory->SetFirstPurchaseAfterStorePurchase(true);
        }
        m_inventory->RefreshCurrencyDisplay();
        if (pack->m_prisms > 0 && !restored)
        {
            m_inventory->SendPremiumTravellers(static_cast<unsigned long long>(pack->m_prisms));
        }
        // Unsaved, the delivery exists only in memory: the transaction stays open so that the
        // store tells it again at the next start, where the save no longer lists it.
        if (!m_inventory->SaveGame())
        {
            return;
        }
    }
    if (service != nullptr)
    {
        service->FinishTransaction(transactionId.c_str());
    }
}
