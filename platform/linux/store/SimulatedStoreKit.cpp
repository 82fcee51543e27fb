/*
 * Simulates a store's payment queue on the local disk: products come from a JSON catalogue,
 * payments change state on command, and the queue and the owned products are kept in a save file.
 * Calls that change the queue save it at once, and any news for the observer waits in pending
 * lists until Update delivers it. A transaction stays in the queue and the file until
 * FinishTransaction removes it, so one left unfinished is told again after a restart.
 */
#include "platform/linux/store/SimulatedStoreKit.h"

#include "core/io/AtomicFile.h"
#include "core/io/SaveFolderGuard.h"
#include "core/json/JsonParser.h"

#include <json/value.h>
#include <json/writer.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{
namespace SimulatedStoreKitLocal
{
const char* const kTransactionPrefix = "T";
const char* const kDefaultCurrency = "$";
// Upper bound for the saved next number: a file is accepted only with a value from 1 to one below
// this, or with none.
const unsigned long long kMaxTransactionNumber = 1000000000000ULL;
// Purchases are the player's business: only they may read the file.
const mode_t kPrivateFileMode = 0600;

bool ParseFile(const std::string& path, Json::Value& out)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return Vantle::JsonParser::Parse(text, out);
}

std::string FormatPrice(double price, const std::string& currency)
{
    // Two decimals with the currency in front, so 4.5 with the default currency reads $4.50.
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", price);
    return currency + text;
}

bool IsValidState(i32 state)
{
    // A single range test, so a new state must have a value between these two ends to be accepted
    // from a saved file.
    return state >= Vantle::AppleStoreKit::TRANSACTIONSTATE_PURCHASING &&
           state <= Vantle::AppleStoreKit::TRANSACTIONSTATE_DEFERRED;
}

// Whether every value of the saved queue is one the store can take back: a damaged value refuses
// the file whole, which then goes the way of any damaged file of the save folder.
bool IsStateValid(const Json::Value& root)
{
    if (!root.isObject())
        return false;
    // A missing key reads as null and passes, so an empty object is a valid state.
    const Json::Value& next = root["next"];
    if (!next.isNull() && !(next.isUInt64() && next.asUInt64() >= 1 && next.asUInt64() < kMaxTransactionNumber))
        return false;
    const Json::Value& transactions = root["transactions"];
    if (!transactions.isNull() && !transactions.isArray())
        return false;
    for (const Json::Value& entry : transactions)
    {
        // The isInt test has to come before asInt, which throws on a value that does not fit an
        // int.
        if (!entry.isObject() || !entry["id"].isString() || !entry["productId"].isString() || !entry["state"].isInt() ||
            !IsValidState(entry["state"].asInt()))
        {
            return false;
        }
    }
    const Json::Value& owned = root["owned"];
    if (!owned.isNull() && !owned.isArray())
        return false;
    for (const Json::Value& product : owned)
    {
        if (!product.isString())
            return false;
    }
    return true;
}
} // namespace SimulatedStoreKitLocal
} // namespace

namespace Vantle
{

const char* const SimulatedStoreKit::kProductsFile = "Store/products.json";
const char* const SimulatedStoreKit::kStateFile = "SimulatedStoreKit.json";

SimulatedStoreKit::SimulatedStoreKit(const std::string& bundleFolder, const std::string& saveFolder)
    : m_statePath(saveFolder + "/" + kStateFile), m_products(), m_transactions(), m_owned(), m_nextTransactionNumber(1),
      m_observer(nullptr), m_restoreFails(false), m_productRequests(), m_pendingProductRequests(), m_pendingUpdates(),
      m_pendingRestores()
{
    // Neither load reports a failure: without a readable catalogue there are no products, and
    // without a usable state file the queue starts empty at number 1. No observer is set yet, so
    // loaded transactions wait for SetObserver.
    LoadProducts(bundleFolder + "/" + kProductsFile);
    LoadState();
}

void SimulatedStoreKit::LoadProducts(const std::string& path)
{
    using namespace SimulatedStoreKitLocal;
    Json::Value root;
    if (!ParseFile(path, root) || !root.isArray())
        return;
    for (const Json::Value& entry : root)
    {
        // A bad entry is skipped and the others still load, unlike the saved state, where one bad
        // value refuses the file.
        if (!entry.isObject() || !entry["productId"].isString() || !entry["price"].isNumeric())
            continue;
        Product product;
        const Json::Value& currency = entry["currency"];
        product.m_price = FormatPrice(entry["price"].asDouble(), currency.isString() ? currency.asString() : kDefaultCurrency);
        // Consumable unless the catalogue says false; only a product that is not consumable can
        // become owned in FinishTransaction.
        product.m_consumable = !entry["consumable"].isBool() || entry["consumable"].asBool();
        m_products[entry["productId"].asString()] = product;
    }
}

void SimulatedStoreKit::LoadState()
{
    using namespace SimulatedStoreKitLocal;
    // Given to the guard as its test of the text, so readable means both valid JSON and valid
    // values.
    const auto readable = [](const std::string& text) {
        Json::Value parsed;
        return Vantle::JsonParser::Parse(text, parsed) && IsStateValid(parsed);
    };
    std::string text;
    Json::Value root;
    const Vantle::SaveFolderGuard::LOAD_RESULT result = Vantle::SaveFolderGuard::GetInstance().Load(m_statePath, readable, text);
    // Any other outcome keeps the constructor's values: no transactions, nothing owned and number
    // 1.
    if ((result != Vantle::SaveFolderGuard::LOAD_RESULT_READ && result != Vantle::SaveFolderGuard::LOAD_RESULT_BACKUP) ||
        !Vantle::JsonParser::Parse(text, root))
        return;
    const Json::Value& next = root["next"];
    // Going on from the saved number keeps new ids apart from those of transactions still in the
    // queue.
    if (next.isUInt64() && next.asUInt64() < kMaxTransactionNumber)
        m_nextTransactionNumber = next.asUInt64();
    for (const Json::Value& entry : root["transactions"])
    {
        if (!entry.isObject() || !entry["id"].isString() || !entry["productId"].isString() || !entry["state"].isInt() ||
            !IsValidState(entry["state"].asInt()))
        {
            continue;
        }
        Transaction transaction;
        transaction.m_id = entry["id"].asString();
        transaction.m_productId = entry["productId"].asString();
        transaction.m_state = entry["state"].asInt();
        m_transactions.push_back(transaction);
    }
    for (const Json::Value& owned : root["owned"])
    {
        if (owned.isString())
            m_owned.insert(owned.asString());
    }
}

void SimulatedStoreKit::SaveState() const
{
    Json::Value root(Json::objectValue);
    // The number of the next transaction, not of the last: after T1 and T2 this is 3.
    root["next"] = Json::UInt64(m_nextTransactionNumber);
    Json::Value& transactions = root["transactions"] = Json::Value(Json::arrayValue);
    for (const Transaction& transaction : m_transactions)
    {
        Json::Value entry(Json::objectValue);
        entry["id"] = transaction.m_id;
        entry["productId"] = transaction.m_productId;
        entry["state"] = transaction.m_state;
        transactions.append(entry);
    }
    Json::Value& owned = root["owned"] = Json::Value(Json::arrayValue);
    for (const std::string& productId : m_owned)
        owned.append(productId);
    Json::StreamWriterBuilder builder;
    const std::string text = Json::writeString(builder, root);
    AtomicFile::Write(m_statePath, text.data(), text.size(), SimulatedStoreKitLocal::kPrivateFileMode);
}

void SimulatedStoreKit::SetObserver(Observer* observer)
{
    // The observer is not called from here; its news waits for Update. Null is allowed and stops
    // delivery.
    m_observer = observer;
    // Unfinished transactions of an earlier run are told to the new observer, as the platform's
    // queue tells them again on every start.
    if (observer != nullptr && !m_transactions.empty())
        Tell(m_transactions);
}

void SimulatedStoreKit::RequestProducts(const std::set<std::string>& productIds)
{
    // This list keeps every request made, while the pending one is emptied by Update.
    m_productRequests.push_back(productIds);
    m_pendingProductRequests.push_back(productIds);
}

void SimulatedStoreKit::AddPayment(const std::string& productId)
{
    Transaction transaction;
    // The number moves on before SaveState, so the file already holds the next free one and a
    // restart does not give this id again.
    transaction.m_id = SimulatedStoreKitLocal::kTransactionPrefix + std::to_string(m_nextTransactionNumber++);
    // The product is not looked up: an id missing from the catalogue still gets a transaction.
    transaction.m_productId = productId;
    transaction.m_state = TRANSACTIONSTATE_PURCHASING;
    m_transactions.push_back(transaction);
    SaveState();
    Tell({transaction});
}

void SimulatedStoreKit::FinishTransaction(const std::string& transactionId)
{
    for (std::vector<Transaction>::iterator transaction = m_transactions.begin(); transaction != m_transactions.end();
         ++transaction)
    {
        if (transaction->m_id != transactionId)
            continue;
        // Ownership is recorded at the finish, not at the approval. Finishing a failed or restored
        // transaction, a consumable or a product missing from the catalogue only removes it from
        // the queue.
        const std::map<std::string, Product>::const_iterator product = m_products.find(transaction->m_productId);
        if (transaction->m_state == TRANSACTIONSTATE_PURCHASED && product != m_products.end() &&
            !product->second.m_consumable)
        {
            m_owned.insert(transaction->m_productId);
        }
        // The erase invalidates the iterator, so the loop has to end here. An unknown id reaches
        // the end of the loop with nothing changed or saved.
        m_transactions.erase(transaction);
        SaveState();
        return;
    }
}

void SimulatedStoreKit::RestoreCompletedTransactions()
{
    // A failing restore adds no transactions and saves nothing; just the false result is queued.
    if (m_restoreFails)
    {
        m_pendingRestores.push_back(false);
        return;
    }
    std::vector<Transaction> restored;
    for (const std::string& productId : m_owned)
    {
        // Each owned product gets a new transaction with its own id, which stays in the queue
        // until it is finished like a purchase.
        Transaction transaction;
        transaction.m_id = SimulatedStoreKitLocal::kTransactionPrefix + std::to_string(m_nextTransactionNumber++);
        transaction.m_productId = productId;
        transaction.m_state = TRANSACTIONSTATE_RESTORED;
        m_transactions.push_back(transaction);
        restored.push_back(transaction);
    }
    SaveState();
    if (!restored.empty())
        Tell(restored);
    // Update delivers transactions before restore results, so the observer sees the restored
    // products before it hears of the success. With nothing owned only the result is queued.
    m_pendingRestores.push_back(true);
}

SimulatedStoreKit::Transaction* SimulatedStoreKit::FindOldest(i32 state, i32 otherState)
{
    // New transactions are appended, so the first match is the oldest. The pointer is good only
    // until m_transactions grows or shrinks.
    for (Transaction& transaction : m_transactions)
    {
        if (transaction.m_state == state || transaction.m_state == otherState)
            return &transaction;
    }
    return nullptr;
}

bool SimulatedStoreKit::Settle(i32 fromState, i32 otherFromState, i32 toState)
{
    Transaction* transaction = FindOldest(fromState, otherFromState);
    // With no transaction in a matching state, nothing is saved or told.
    if (transaction == nullptr)
        return false;
    transaction->m_state = toState;
    // Saved before anyone hears of it: a charge is never lost to a crash.
    SaveState();
    Tell({*transaction});
    return true;
}

bool SimulatedStoreKit::ApprovePayment()
{
    // A deferred payment can still be approved, and FailPayment takes the same two states; the
    // older one goes first whichever state it is in.
    return Settle(TRANSACTIONSTATE_PURCHASING, TRANSACTIONSTATE_DEFERRED, TRANSACTIONSTATE_PURCHASED);
}

bool SimulatedStoreKit::FailPayment()
{
    return Settle(TRANSACTIONSTATE_PURCHASING, TRANSACTIONSTATE_DEFERRED, TRANSACTIONSTATE_FAILED);
}

bool SimulatedStoreKit::DeferPayment()
{
    // Passing the same state twice limits this to purchasing, so a payment already deferred is not
    // picked again.
    return Settle(TRANSACTIONSTATE_PURCHASING, TRANSACTIONSTATE_PURCHASING, TRANSACTIONSTATE_DEFERRED);
}

void SimulatedStoreKit::Tell(const std::vector<Transaction>& transactions)
{
    // The batch is a copy, so later changes do not alter it: a payment added and approved before
    // the next Update arrives as two batches, first purchasing, then purchased.
    m_pendingUpdates.push_back(transactions);
}

void SimulatedStoreKit::Update()
{
    // Leaves before the lists are taken, so without an observer everything stays pending.
    if (m_observer == nullptr)
        return;
    // The lists are swapped out before any call, so the observer may call back into the store:
    // what it adds goes into the emptied members for the next Update and does not disturb the
    // loops below.
    std::vector<std::set<std::string>> productRequests;
    productRequests.swap(m_pendingProductRequests);
    std::vector<std::vector<Transaction>> updates;
    updates.swap(m_pendingUpdates);
    std::vector<bool> restores;
    restores.swap(m_pendingRestores);
    for (const std::set<std::string>& productIds : productRequests)
    {
        std::vector<AppleStoreKit::Product> products;
        std::vector<std::string> invalid;
        for (const std::string& productId : productIds)
        {
            // An unknown id is reported as invalid rather than dropped, and each request gets one
            // answer of its own.
            const std::map<std::string, Product>::const_iterator found = m_products.find(productId);
            if (found == m_products.end())
                invalid.push_back(productId);
            else
                products.push_back(AppleStoreKit::Product{productId, found->second.m_price});
        }
        m_observer->OnProductsResponse(products, invalid);
    }
    for (const std::vector<Transaction>& transactions : updates)
        m_observer->OnTransactionsUpdated(transactions);
    for (bool succeeded : restores)
        m_observer->OnRestoreFinished(succeeded);
}

} // namespace Vantle
