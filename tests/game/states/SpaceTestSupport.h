#pragma once

#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"

#include <json/json.h>

#include <memory>

namespace SpaceTestSupport
{

/// Puts an item of that id into the wallet's catalogue, priced in cash, with no limit on how many
/// may be bought.
inline InventoryItem* AddCashItem(Inventory& inventory, char const* id, int cost)
{
    Json::Value method(Json::objectValue);
    method["currency"] = "Cash";
    method["amount"] = cost;
    Json::Value pricing(Json::objectValue);
    pricing["methods"].append(method);
    Json::Value item(Json::objectValue);
    item["referenceId"] = id;
    item["itemPricing"].append(pricing);
    item["itemMaxQty"] = 0;
    std::unique_ptr<InventoryItem>& slot = inventory.m_items[Vantle::AsciiString(id)];
    slot.reset(new InventoryItem(item));
    return slot.get();
}

} // namespace SpaceTestSupport
