#pragma once

#include "InventoryItem.h"

#include "core/base/Types.h"
#include "text/IFileSystemReference.h"

#include <map>
#include <memory>
#include <vector>

/// The game's store: the catalogue of items and item groups read from the offline store files,
/// the owned counts and the clock of the daily rotation.
class Inventory
{
public:
    static const char* const kItemsFile;
    static const char* const kGroupsFile;
    static const char* const kSettingsFile;
    /// The file system that holds the store files.
    static const char* const kFileSystemName;
    static constexpr u64 kRotationDuration = 86400;
    /// Rotation periods begin at 14:00 UTC.
    static constexpr u64 kRotationStartOfDay = 50400;
    static constexpr int kDefaultConversionRate = 10000000;

    Inventory();
    ~Inventory();
    Inventory(Inventory const&) = delete;
    Inventory& operator=(Inventory const&) = delete;

    /// Where the store files are read; by default the "OfflineFiles" file system.
    void SetFileSystem(Vantle::IFileSystemReference const& files) { m_files = files; }

    /// Reads the three store files once. A file that does not open leaves its table (or the
    /// conversion rate) as it was, and the catalogue counts as loaded only when all three opened.
    void InitInventoryDataFromJson();
    bool IsLoaded() const { return m_loaded; }

    /// Null for an empty or unknown id.
    InventoryItem* GetItem(Vantle::AsciiString const& referenceId) const;
    /// The group's items in its order, skipping unknown ids. False, with `out` untouched, for an
    /// empty name, an unknown group or a group without ids.
    bool GetItemGroup(Vantle::AsciiString const& name, std::vector<InventoryItem*>& out) const;
    InventoryItem* GetFirstUnownedItemInGroup(Vantle::AsciiString const& name) const;
    /// How many items of the group are owned at least once.
    unsigned int GetTotalItemsOwnedInGroup(Vantle::AsciiString const& name) const;
    /// Sets the current price; the price read from the file is kept beside it.
    bool ChangeItemCost(InventoryItem* item, int cost);

    bool GetCurrentServerTime(unsigned long long& seconds) const;
    bool GetInventoryRotationDuration(unsigned long long& seconds) const;
    /// The start of the current rotation period, in seconds since 1970.
    unsigned long long GetInventoryRotationIndex() const;
    bool GetInventoryRotationNextTime(unsigned long long& seconds) const;
    /// The start of the rotation period that holds `now` (seconds since 1970).
    static unsigned long long RotationIndexAt(unsigned long long now);

    /// Destroys every item.
    void Destroy();

    int GetConversionRate() const { return m_conversionRate; }

    /// Ordered as the save element lists the items.
    std::map<Vantle::AsciiString, std::unique_ptr<InventoryItem>> m_items;
    std::map<Vantle::AsciiString, std::unique_ptr<InventoryItemGroup>> m_groups;
    bool m_loaded;
    int m_conversionRate;

private:
    /// Reads and parses one store file; false when it does not open. A parse failure leaves
    /// `out` null, which yields no entries.
    bool ReadStoreFile(char const* name, Json::Value& out) const;

    Vantle::IFileSystemReference m_files;
};
