/*
 * Turns parsed store JSON into items and item groups, and carries out the item's part of a
 * purchase. Parsing goes through small readers that replace missing or mistyped values with
 * defaults, so incomplete entries still produce objects. A purchase updates the owned count first,
 * then runs the completion, then reports the spend. Balances are not touched here; the inventory
 * calls in with affordability already decided and does the charging itself.
 */
#include "InventoryItem.h"

#include "GameAnalytics.h"
#include "IInventoryHost.h"
#include "Inventory.h"

#include <json/value.h>

namespace
{
namespace InventoryItemLocal
{
const char* const kFirstPrismSpendEvent = "firstPrismSpend";
const char* const kFirstCashSpendEvent = "firstCashSpend";
const char* const kPrismSpendEvent = "prismSpend";
const char* const kCashSpendEvent = "cashSpend";
const char* const kItemNameKey = "ITEM_NAME";
const char* const kPrismSpentKey = "PRISM_SPENT";
const char* const kCashSpentKey = "CASH_SPENT";

// Prices in this currency are premium; any other text, even in another case, is cash.
const char* const kPremiumCurrency = "Prisms";

Vantle::AsciiString Text(Json::Value const& object, char const* key)
{
    // Looking up a key is only valid on an object or null value in JsonCpp, so other kinds are
    // turned away first.
    if (!object.isObject())
    {
        return Vantle::AsciiString();
    }
    Json::Value const& value = object[key];
    return value.isString() ? Vantle::AsciiString(value.asCString()) : Vantle::AsciiString();
}

int Integer(Json::Value const& object, char const* key)
{
    if (!object.isObject())
    {
        return 0;
    }
    Json::Value const& value = object[key];
    // Text such as "5", a fraction or a number outside the int range reads as 0, just like a
    // missing key.
    return value.isInt() ? value.asInt() : 0;
}

// Returns a reference into the document, or to a static null that outlives the call, so nested
// lookups can be chained without checks; the result must not be kept longer than the document.
Json::Value const& Member(Json::Value const& object, char const* key)
{
    static Json::Value const s_null;
    return object.isObject() ? object[key] : s_null;
}
} // namespace InventoryItemLocal
} // namespace

InventoryItem::InventoryItem(Json::Value const& item)
    : m_cost(0),
      m_originalCost(0),
      m_maxQuantity(-1),
      m_numberOwned(0),
      m_isPremium(false),
      m_updateCurrencyDisplay(true),
      m_userData(nullptr)
{
    ParseAndPopulateItemFromJsonObject(item);
}

void InventoryItem::ParseAndPopulateItemFromJsonObject(Json::Value const& item)
{
    using namespace InventoryItemLocal;
    m_referenceId = Text(item, "referenceId");
    m_itemId = Text(item, "itemId");
    m_itemName = Text(item, "itemName");
    Json::Value const& metaData = Member(item, "itemMetaData");
    m_propertyId = Text(metaData, "propEdID");
    m_stringTable = Text(metaData, "stringTable");
    Json::Value const& pricing = Member(item, "itemPricing");
    if (pricing.isArray())
    {
        // Every method overwrites the price and currency: the last one decides both.
        for (Json::Value const& entry : pricing)
        {
            Json::Value const& methods = Member(entry, "methods");
            if (!methods.isArray())
            {
                continue;
            }
            for (Json::Value const& method : methods)
            {
                m_isPremium = Text(method, "currency") == Vantle::AsciiString(kPremiumCurrency);
                m_cost = Integer(method, "amount");
                // With 5 "Prisms" followed by 100 in another currency, the item ends up costing
                // 100 cash. Without any method, price and currency stay as they were.
                m_originalCost = m_cost;
            }
        }
    }
    Json::Value const& tags = Member(item, "itemTags");
    if (tags.isArray())
    {
        for (Json::Value const& tag : tags)
        {
            if (tag.isString())
            {
                // The last text tag wins: "a", "b", 3 leaves "b".
                m_tag = Vantle::AsciiString(tag.asCString());
            }
        }
    }
    // A missing maximum reads as 0, which replaces the constructor's -1 but still means a
    // consumable.
    m_maxQuantity = Integer(item, "itemMaxQty");
    m_numberOwned = 0;
}

void InventoryItem::Purchase(Vantle::Delegate2<void, InventoryItem*, bool> completion, bool affordable,
                             IInventoryHost* host)
{
    using namespace InventoryItemLocal;
    // Stored even when the purchase is refused, replacing the earlier completion, but run only on
    // success.
    m_onPurchased = completion;
    if (!affordable)
    {
        if (host != nullptr)
        {
            host->TopBarGank(!m_isPremium, m_isPremium);
        }
        return;
    }
    // Consumables (maximum 0 or less) end at their maximum, so they never count as owned.
    m_numberOwned = m_numberOwned < m_maxQuantity ? m_numberOwned + 1 : m_maxQuantity;
    // The completion already sees the new owned count, while the price is still uncharged.
    m_onPurchased(this, true);
    // Free items are owned and completed like others but send no spend events.
    if (m_cost < 1)
    {
        return;
    }
    int const firstType = m_isPremium ? Inventory::kFirstPrismSpend : Inventory::kFirstCashSpend;
    // The first-time event needs the host to remember it was sent; without a host only the
    // ordinary spend event goes out.
    if (host != nullptr && !host->IsAnalyticSent(firstType))
    {
        GameAnalytics::EventRecord(m_isPremium ? kFirstPrismSpendEvent : kFirstCashSpendEvent)
            .Set(kItemNameKey, m_referenceId._GetPtr())
            .Send();
        host->SetAnalyticSent(firstType);
    }
    GameAnalytics::EventRecord(m_isPremium ? kPrismSpendEvent : kCashSpendEvent)
        .Set(kItemNameKey, m_referenceId._GetPtr())
        .Set(m_isPremium ? kPrismSpentKey : kCashSpentKey, static_cast<long long>(m_cost))
        .Send();
}

int InventoryItem::GetNumberOwned() const
{
    // The count is a public field and may exceed the maximum: 5 owned with a maximum of 3 reports
    // 3. Without a positive maximum the raw count is returned, which is -1 after buying an item
    // whose maximum is -1.
    if (m_maxQuantity > 0 && m_numberOwned > m_maxQuantity)
    {
        return m_maxQuantity;
    }
    return m_numberOwned;
}

void InventoryItemGroup::ParseJson(Json::Value const& group)
{
    m_referenceId = InventoryItemLocal::Text(group, "referenceId");
    m_name = InventoryItemLocal::Text(group, "name");
    // Parsing again replaces the old list instead of extending it.
    m_items.clear();
    Json::Value const& items = InventoryItemLocal::Member(group, "items");
    if (!items.isArray())
    {
        return;
    }
    for (Json::Value const& entry : items)
    {
        // An entry without an id is kept as empty text, which the inventory's lookup treats as
        // unknown.
        m_items.push_back(InventoryItemLocal::Text(entry, "referenceId"));
    }
}
