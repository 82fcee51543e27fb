#include "Inventory.h"

#include "core/json/JsonParser.h"
#include "core/runtime/SystemManager.h"
#include "core/text/StringHash.h"

#include <json/value.h>

#include <cstring>
#include <string>

const char* const Inventory::kItemsFile = "offlineitems.json";
const char* const Inventory::kGroupsFile = "offlineitemGroups.json";
const char* const Inventory::kSettingsFile = "offlinesettings.json";
const char* const Inventory::kFileSystemName = "OfflineFiles";

Inventory::Inventory() : m_loaded(false), m_conversionRate(kDefaultConversionRate)
{
    m_files.m_fileSystemId = StringHash(kFileSystemName, static_cast<int>(std::strlen(kFileSystemName)));
}

Inventory::~Inventory()
{
    Destroy();
    m_groups.clear();
}

bool Inventory::ReadStoreFile(char const* name, Json::Value& out) const
{
    std::vector<u8> bytes;
    if (!m_files.ReadWholeFile(name, bytes))
    {
        return false;
    }
    char const* begin = reinterpret_cast<char const*>(bytes.data());
    Vantle::JsonParser::Parse(begin, begin + bytes.size(), out);
    return true;
}

void Inventory::InitInventoryDataFromJson()
{
    if (m_loaded)
    {
        return;
    }
    Json::Value items;
    bool const itemsOpened = ReadStoreFile(kItemsFile, items);
    if (itemsOpened)
    {
        Destroy();
        Json::Value const& data = items.isObject() ? items["data"] : Json::Value::nullSingleton();
        if (data.isArray())
        {
            for (Json::Value const& element : data)
            {
                // A repeated reference id replaces the earlier item.
                std::unique_ptr<InventoryItem> item(new InventoryItem(element));
                Vantle::AsciiString const key = item->m_referenceId;
                m_items[key] = std::move(item);
            }
        }
    }
    Json::Value groups;
    bool const groupsOpened = ReadStoreFile(kGroupsFile, groups);
    if (groupsOpened)
    {
        m_groups.clear();
        Json::Value const& data = groups.isObject() ? groups["data"] : Json::Value::nullSingleton();
        if (data.isArray())
        {
            for (Json::Value const& element : data)
            {
                std::unique_ptr<InventoryItemGroup> group(new InventoryItemGroup());
                group->ParseJson(element);
                Vantle::AsciiString const key = group->m_name;
                m_groups[key] = std::move(group);
            }
        }
    }
    Json::Value settings;
    bool const settingsOpened = ReadStoreFile(kSettingsFile, settings);
    if (settingsOpened)
    {
        m_conversionRate = 0;
        Json::Value const* node = &settings;
        for (char const* key : {"data", "PrismToMoney", "ConversionRate"})
        {
            node = node->isObject() ? &(*node)[key] : &Json::Value::nullSingleton();
        }
        if (node->isInt())
        {
            m_conversionRate = node->asInt();
        }
    }
    m_loaded = itemsOpened && groupsOpened && settingsOpened;
}

InventoryItem* Inventory::GetItem(Vantle::AsciiString const& referenceId) const
{
    if (referenceId.IsEmpty())
    {
        return nullptr;
    }
    auto const found = m_items.find(referenceId);
    return found != m_items.end() ? found->second.get() : nullptr;
}

bool Inventory::GetItemGroup(Vantle::AsciiString const& name, std::vector<InventoryItem*>& out) const
{
    if (name.IsEmpty())
    {
        return false;
    }
    auto const found = m_groups.find(name);
    if (found == m_groups.end() || found->second->m_items.empty())
    {
        return false;
    }
    out.clear();
    for (Vantle::AsciiString const& id : found->second->m_items)
    {
        if (InventoryItem* item = GetItem(id))
        {
            out.push_back(item);
        }
    }
    return true;
}

InventoryItem* Inventory::GetFirstUnownedItemInGroup(Vantle::AsciiString const& name) const
{
    std::vector<InventoryItem*> items;
    if (!GetItemGroup(name, items))
    {
        return nullptr;
    }
    for (InventoryItem* item : items)
    {
        if (item->GetNumberOwned() <= 0)
        {
            return item;
        }
    }
    return nullptr;
}

unsigned int Inventory::GetTotalItemsOwnedInGroup(Vantle::AsciiString const& name) const
{
    std::vector<InventoryItem*> items;
    if (!GetItemGroup(name, items))
    {
        return 0;
    }
    unsigned int owned = 0;
    for (InventoryItem* item : items)
    {
        if (item->GetNumberOwned() > 0)
        {
            ++owned;
        }
    }
    return owned;
}

bool Inventory::ChangeItemCost(InventoryItem* item, int cost)
{
    if (item != nullptr)
    {
        item->m_cost = cost;
    }
    return true;
}

bool Inventory::GetCurrentServerTime(unsigned long long& seconds) const
{
    seconds = SystemManager::GetSecondsSinceEpoch();
    return true;
}

bool Inventory::GetInventoryRotationDuration(unsigned long long& seconds) const
{
    seconds = kRotationDuration;
    return true;
}

unsigned long long Inventory::RotationIndexAt(unsigned long long now)
{
    unsigned long long const boundary = now / kRotationDuration * kRotationDuration + kRotationStartOfDay;
    return now >= boundary ? boundary : boundary - kRotationDuration;
}

unsigned long long Inventory::GetInventoryRotationIndex() const
{
    unsigned long long now = 0;
    GetCurrentServerTime(now);
    return RotationIndexAt(now);
}

bool Inventory::GetInventoryRotationNextTime(unsigned long long& seconds) const
{
    seconds = GetInventoryRotationIndex() + kRotationDuration;
    return true;
}

void Inventory::Destroy()
{
    m_items.clear();
}
