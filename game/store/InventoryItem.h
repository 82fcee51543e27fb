#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"

#include <vector>

class IInventoryHost;

namespace Json
{
class Value;
}

/// One thing the store sells, read from an element of the offline item file. The price is in
/// prisms when the item is premium and in cash otherwise.
class InventoryItem
{
public:
    explicit InventoryItem(Json::Value const& item);

    /// Reads the item's keys (missing text reads as empty, a missing number as 0); the owned
    /// count starts again at 0.
    void ParseAndPopulateItemFromJsonObject(Json::Value const& item);

    Vantle::AsciiString GetID() const { return m_referenceId; }
    Vantle::AsciiString const& GetPropertyID() const { return m_propertyId; }
    int GetCost() const { return m_cost; }
    int GetOriginalCost() const { return m_originalCost; }
    /// The owned count, limited to the maximum quantity when the item has one.
    int GetNumberOwned() const;
    void SetUserData(void* userData) { m_userData = userData; }

    /// The item's side of a purchase, called only by the inventory before any balance changes:
    /// keeps the completion; when affordable raises the owned count (never past the maximum),
    /// runs the completion and sends the spend analytics; otherwise shows the missing currency.
    /// The host (may be null) shows the top bar and keeps the first-time analytics.
    void Purchase(Vantle::Delegate2<void, InventoryItem*, bool> completion, bool affordable, IInventoryHost* host);
    void* GetUserData() const { return m_userData; }

    int m_cost;
    int m_originalCost;
    /// 0 or less: a consumable, whose purchases never raise the owned count.
    int m_maxQuantity;
    int m_numberOwned;
    bool m_isPremium;
    bool m_updateCurrencyDisplay;
    Vantle::Delegate2<void, InventoryItem*, bool> m_onPurchased;
    Vantle::AsciiString m_propertyId;
    Vantle::AsciiString m_referenceId;
    Vantle::AsciiString m_itemId;
    Vantle::AsciiString m_itemName;
    Vantle::AsciiString m_tag;
    Vantle::AsciiString m_stringTable;
    /// A caller's pointer; the store never reads it.
    void* m_userData;
};

/// A named, ordered list of item reference ids from the offline group file.
class InventoryItemGroup
{
public:
    /// Reads the name, the reference id and the item ids (duplicates kept, in file order).
    void ParseJson(Json::Value const& group);

    Vantle::AsciiString m_referenceId;
    Vantle::AsciiString m_name;
    std::vector<Vantle::AsciiString> m_items;
};
