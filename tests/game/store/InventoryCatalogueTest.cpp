/*
 * Checks how the store catalogue is read from its item, group and settings files and how it then
 * answers questions about items, groups, owned counts, prices and the daily rotation. Most tests
 * write small files to a temporary folder, attach a direct file system to an Inventory and call
 * InitInventoryDataFromJson. Groups refer to items by referenceId, so a group lookup depends on
 * both tables. Owned counts and costs are changed on the loaded items themselves. The last test
 * takes the same reading path over the bundled store folder.
 */
#include "game/store/Inventory.h"

#include "core/io/FileSystem_Direct.h"
#include "core/json/JsonParser.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace InventoryCatalogueTestLocal
{
using VantleTestSupport::TemporaryFolder;

class InventoryCatalogueTest : public ::testing::Test
{
protected:
    void Write(char const* name, std::string const& text)
    {
        // Truncates, so a second Write under the same name replaces the file; the test for
        // repeated loading depends on that. Binary mode keeps the text byte for byte.
        std::ofstream file(m_folder / name, std::ios::binary | std::ios::trunc);
        file << text;
    }

    /// Writes the files given (a null text leaves that file out) and reads the catalogue.
    void Load(char const* items, char const* groups, char const* settings)
    {
        // Paired by index with the texts below, so both arrays must keep the order items, groups,
        // settings.
        char const* const names[] = {Inventory::kItemsFile, Inventory::kGroupsFile, Inventory::kSettingsFile};
        char const* const texts[] = {items, groups, settings};
        for (int index = 0; index < 3; ++index)
        {
            if (texts[index] != nullptr)
            {
                Write(names[index], texts[index]);
            }
        }
        ReadFrom(m_folder.Path());
    }

    // The file system must be initialised on the folder and handed to the inventory before the
    // catalogue is read. The folder is passed without its final slash, which is added here.
    void ReadFrom(std::string const& folder)
    {
        m_fileSystem.Initialise((folder + "/").c_str(), true);
        Vantle::IFileSystemReference files;
        files.m_fileSystem = &m_fileSystem;
        m_inventory.SetFileSystem(files);
        m_inventory.InitInventoryDataFromJson();
    }

    // Wraps comma-separated JSON objects in the "data" array that the item file is expected to
    // have.
    static std::string Items(std::string const& elements) { return "{\"data\": [" + elements + "]}"; }

    static std::vector<std::string> Ids(std::vector<InventoryItem*> const& items)
    {
        std::vector<std::string> ids;
        for (InventoryItem* item : items)
        {
            ids.push_back(item->GetID()._GetPtr());
        }
        return ids;
    }

    // Members are destroyed in reverse order, so the inventory goes before the file system it was
    // pointed at, and the folder goes last.
    TemporaryFolder m_folder{"vantle-inventory"};
    Vantle::FileSystem_Direct m_fileSystem;
    Inventory m_inventory;
};

// Read together with kThreeItems, where "nobody" and "none" do not exist. "Repeats" appears twice,
// so five entries make four groups.
char const* const kGroups = R"({"data": [
  {"name": "RedUpgrades", "referenceId": "g1", "items": [{"referenceId": "a"}, {"referenceId": "b"}, {"referenceId": "c"}]},
  {"name": "Ghosts", "referenceId": "g2", "items": [{"referenceId": "nobody"}, {"referenceId": "none"}]},
  {"name": "Repeats", "referenceId": "g3", "items": [{"referenceId": "b"}, {"referenceId": "nobody"}, {"referenceId": "b"}]},
  {"name": "Empty", "referenceId": "g4", "items": []},
  {"name": "Repeats", "referenceId": "g5", "items": [{"referenceId": "c"}, {"referenceId": "a"}]}
]})";

char const* const kThreeItems = R"({"data": [
  {"referenceId": "a", "itemMaxQty": 5}, {"referenceId": "b", "itemMaxQty": 1}, {"referenceId": "c", "itemMaxQty": 2}
]})";

// Each price method overwrites the cost and the premium flag left by the one before, across
// pricing objects as well: Prisms 5 followed by Cash 900 ends as 900 and not premium. Tags work
// the same way, so the second of two remains.
TEST_F(InventoryCatalogueTest, ItemKeysFollowTheLastPriceMethodAndTheLastTag)
{
    struct Case
    {
        char const* m_name;
        char const* m_json;
        int m_cost;
        bool m_premium;
        int m_maxQuantity;
        char const* m_tag;
    };
    // The currency is matched with case, so "prisms" counts as cash. A missing itemMaxQty reads as
    // 0, and pricing that is an object instead of an array leaves the cost at 0.
    Case const cases[] = {
        {"cash after prisms",
         R"({"referenceId": "x", "itemPricing": [{"methods": [{"currency": "Prisms", "amount": 5},
             {"currency": "Cash", "amount": 900}]}], "itemMaxQty": 1})",
         900, false, 1, ""},
        {"prisms in the last pricing object",
         R"({"referenceId": "x", "itemPricing": [{"methods": [{"currency": "Cash", "amount": 900}]},
             {"methods": [{"currency": "Prisms", "amount": 7}]}]})",
         7, true, 0, ""},
        {"lower-case prisms are cash",
         R"({"referenceId": "x", "itemPricing": [{"methods": [{"currency": "prisms", "amount": 3}]}]})", 3, false, 0,
         ""},
        {"two tags keep the second",
         R"({"referenceId": "x", "itemTags": ["first", "second"], "itemMaxQty": 4})", 0, false, 4, "second"},
        {"pricing that is not an array is ignored",
         R"({"referenceId": "x", "itemPricing": {"methods": [{"currency": "Prisms", "amount": 3}]}})", 0, false, 0,
         ""},
    };
    for (Case const& entry : cases)
    {
        Json::Value json;
        ASSERT_TRUE(Vantle::JsonParser::Parse(std::string(entry.m_json), json)) << entry.m_name;
        InventoryItem item(json);
        EXPECT_EQ(entry.m_cost, item.GetCost()) << entry.m_name;
        // The original cost starts out equal to the current one; the two part only when the cost
        // is changed later.
        EXPECT_EQ(entry.m_cost, item.GetOriginalCost()) << entry.m_name;
        EXPECT_EQ(entry.m_premium, item.m_isPremium) << entry.m_name;
        EXPECT_EQ(entry.m_maxQuantity, item.m_maxQuantity) << entry.m_name;
        EXPECT_STREQ(entry.m_tag, item.m_tag._GetPtr()) << entry.m_name;
        EXPECT_EQ(0, item.GetNumberOwned()) << entry.m_name;
        EXPECT_TRUE(item.m_updateCurrencyDisplay) << entry.m_name;
        EXPECT_EQ(nullptr, item.GetUserData()) << entry.m_name;
    }
}

TEST_F(InventoryCatalogueTest, ItemsAreKeyedByReferenceIdAndTheLaterDuplicateWins)
{
    Load(Items(R"({"referenceId": "Blaster", "itemId": "first", "itemPricing": [{"methods": [{"amount": 1}]}]},
                  {"referenceId": "Blaster", "itemId": "second", "itemName": "store_blaster",
                   "itemMetaData": {"propEdID": "RedBlaster", "stringTable": "Wyrmcrusher"}},
                  {"itemId": "anonymous"})")
             .c_str(),
         kGroups, R"({"data": {"PrismToMoney": {"ConversionRate": 1234}}})");
    EXPECT_TRUE(m_inventory.IsLoaded());
    EXPECT_EQ(1234, m_inventory.GetConversionRate());
    // The two Blaster entries share one slot, and the item without a referenceId takes the other.
    EXPECT_EQ(2u, m_inventory.m_items.size());
    InventoryItem* blaster = m_inventory.GetItem("Blaster");
    ASSERT_NE(nullptr, blaster);
    EXPECT_STREQ("second", blaster->m_itemId._GetPtr());
    EXPECT_STREQ("store_blaster", blaster->m_itemName._GetPtr());
    EXPECT_STREQ("RedBlaster", blaster->GetPropertyID()._GetPtr());
    EXPECT_STREQ("Wyrmcrusher", blaster->m_stringTable._GetPtr());
    // The first Blaster had a price of 1 and the second has none. A cost of 0 shows that the later
    // entry replaces the earlier one whole and is not merged into it.
    EXPECT_EQ(0, blaster->GetCost());
    // Lookup needs the exact id: another case or a longer name finds nothing.
    for (char const* missing : {"", "blaster", "Blaster2"})
    {
        EXPECT_EQ(nullptr, m_inventory.GetItem(missing)) << missing;
    }
}

TEST_F(InventoryCatalogueTest, MissingFilesKeepTheirTablesAndTheRate)
{
    struct Case
    {
        char const* m_name;
        bool m_items;
        bool m_groups;
        char const* m_settings;
        bool m_loaded;
        int m_rate;
        size_t m_itemCount;
        size_t m_groupCount;
    };
    // The catalogue counts as loaded only when all three files are there. A settings file that is
    // present but unreadable, or lacks the rate, still counts and gives a rate of 0, whereas an
    // absent one keeps the default rate. The item and group tables are read independently, so
    // losing one leaves the other filled.
    Case const cases[] = {
        {"all present", true, true, R"({"data": {"PrismToMoney": {"ConversionRate": 42}}})", true, 42, 3, 4},
        {"settings without the rate", true, true, R"({"data": {"PrismToMoney": {}}})", true, 0, 3, 4},
        {"settings that do not parse", true, true, "{ not json", true, 0, 3, 4},
        {"no settings file", true, true, nullptr, false, Inventory::kDefaultConversionRate, 3, 4},
        {"no item file", false, true, "{}", false, 0, 0, 4},
        {"no group file", true, false, "{}", false, 0, 3, 0},
    };
    for (Case const& entry : cases)
    {
        // Every case gets its own folder and its own Inventory. Files left over from an earlier
        // case would hide a missing one, and an inventory that is already loaded would not read
        // again.
        TemporaryFolder folder("vantle-inventory-case");
        Inventory inventory;
        Vantle::FileSystem_Direct files;
        auto write = [&folder](char const* name, char const* text) {
            std::ofstream(folder / name, std::ios::binary) << text;
        };
        if (entry.m_items)
        {
            write(Inventory::kItemsFile, kThreeItems);
        }
        if (entry.m_groups)
        {
            write(Inventory::kGroupsFile, kGroups);
        }
        if (entry.m_settings != nullptr)
        {
            write(Inventory::kSettingsFile, entry.m_settings);
        }
        files.Initialise((folder.Path() + "/").c_str(), true);
        Vantle::IFileSystemReference reference;
        reference.m_fileSystem = &files;
        inventory.SetFileSystem(reference);
        inventory.InitInventoryDataFromJson();
        EXPECT_EQ(entry.m_loaded, inventory.IsLoaded()) << entry.m_name;
        EXPECT_EQ(entry.m_rate, inventory.GetConversionRate()) << entry.m_name;
        EXPECT_EQ(entry.m_itemCount, inventory.m_items.size()) << entry.m_name;
        EXPECT_EQ(entry.m_groupCount, inventory.m_groups.size()) << entry.m_name;
    }
}

TEST_F(InventoryCatalogueTest, ALoadedCatalogueIsNotReadAgain)
{
    Load(kThreeItems, kGroups, "{}");
    ASSERT_TRUE(m_inventory.IsLoaded());
    Write(Inventory::kItemsFile, Items(R"({"referenceId": "late"})"));
    // The item file on disk now lists just "late", so a second read would bring it in. The first
    // catalogue must stay as it was.
    m_inventory.InitInventoryDataFromJson();
    EXPECT_EQ(nullptr, m_inventory.GetItem("late"));
    EXPECT_NE(nullptr, m_inventory.GetItem("a"));
}

TEST_F(InventoryCatalogueTest, GroupsListTheirKnownItemsInOrder)
{
    Load(kThreeItems, kGroups, "{}");
    // Put into the output vector before each lookup to tell the outcomes apart: a group that is
    // found replaces the contents, and one that is not found leaves the vector untouched.
    InventoryItem sentinel{Json::Value()};
    struct Case
    {
        char const* m_group;
        bool m_found;
        std::vector<std::string> m_ids;
    };
    // Ghosts exists but none of its ids resolve, so it is found with no items. Empty lists no ids
    // at all and is treated as not found. Repeats gives "c", "a", the order of its second
    // definition, so the later group replaces the earlier one.
    Case const cases[] = {
        {"RedUpgrades", true, {"a", "b", "c"}},
        {"Ghosts", true, {}},
        {"Repeats", true, {"c", "a"}},
        {"Empty", false, {"sentinel"}},
        {"Unknown", false, {"sentinel"}},
        {"", false, {"sentinel"}},
    };
    sentinel.m_referenceId = "sentinel";
    for (Case const& entry : cases)
    {
        std::vector<InventoryItem*> out{&sentinel};
        EXPECT_EQ(entry.m_found, m_inventory.GetItemGroup(entry.m_group, out)) << entry.m_group;
        EXPECT_EQ(entry.m_ids, Ids(out)) << entry.m_group;
    }
}

TEST_F(InventoryCatalogueTest, OwnedCountsCountItemsNotPurchases)
{
    Load(kThreeItems, kGroups, "{}");
    struct Case
    {
        int m_a;
        int m_b;
        int m_c;
        unsigned int m_owned;
        char const* m_firstUnowned;
    };
    // With 3 of a, none of b and 1 of c, two items are owned although four were bought, and b is
    // the first one missing. The order is that of the group's list.
    Case const cases[] = {
        {0, 0, 0, 0, "a"},
        {3, 0, 1, 2, "b"},
        {1, 1, 0, 2, "c"},
        {9, 4, 2, 3, nullptr},
    };
    for (Case const& entry : cases)
    {
        m_inventory.GetItem("a")->m_numberOwned = entry.m_a;
        m_inventory.GetItem("b")->m_numberOwned = entry.m_b;
        m_inventory.GetItem("c")->m_numberOwned = entry.m_c;
        EXPECT_EQ(entry.m_owned, m_inventory.GetTotalItemsOwnedInGroup("RedUpgrades")) << entry.m_a;
        InventoryItem* first = m_inventory.GetFirstUnownedItemInGroup("RedUpgrades");
        // EXPECT_STREQ accepts null on both sides as equal, which covers the row where everything
        // is owned.
        EXPECT_STREQ(entry.m_firstUnowned, first != nullptr ? first->GetID()._GetPtr() : nullptr) << entry.m_a;
    }
    // An unknown group counts as nothing owned, and it has no first unowned item either.
    EXPECT_EQ(0u, m_inventory.GetTotalItemsOwnedInGroup("Unknown"));
    EXPECT_EQ(nullptr, m_inventory.GetFirstUnownedItemInGroup("Unknown"));
    // Counts above the maximum read as the maximum; a consumable reports what it holds.
    EXPECT_EQ(5, m_inventory.GetItem("a")->GetNumberOwned());
    // The counts are still those of the last case: a holds 9 with a maximum of 5, and b holds 4
    // with a maximum of 1.
    EXPECT_EQ(1, m_inventory.GetItem("b")->GetNumberOwned());
    InventoryItem consumable{Json::Value()};
    consumable.m_numberOwned = 7;
    // A maximum of 0 means that the count is not clamped, so the 7 set above is reported in full.
    EXPECT_EQ(0, consumable.m_maxQuantity);
    EXPECT_EQ(7, consumable.GetNumberOwned());
}

TEST_F(InventoryCatalogueTest, ChangingTheCostKeepsTheFilePrice)
{
    Load(Items(R"({"referenceId": "p", "itemPricing": [{"methods": [{"currency": "Cash", "amount": 300}]}]})").c_str(),
         kGroups, "{}");
    InventoryItem* item = m_inventory.GetItem("p");
    ASSERT_NE(nullptr, item);
    EXPECT_TRUE(m_inventory.ChangeItemCost(item, 120));
    // The change touches the current cost alone; the price from the file stays available as the
    // original cost.
    EXPECT_EQ(120, item->GetCost());
    EXPECT_EQ(300, item->GetOriginalCost());
}

// The index is the start of the period in seconds since the epoch. A day has 86400 seconds and
// 14:00 is 50400 seconds after midnight, so one second earlier, at 50399, still belongs to the
// period that began the day before.
TEST(InventoryRotationTest, PeriodsBeginAtTwoInTheAfternoonUtc)
{
    // A whole multiple of 86400, so this is midnight UTC and the offsets below are times of day.
    unsigned long long const day = 20000ull * 86400ull;
    struct Case
    {
        unsigned long long m_now;
        unsigned long long m_index;
    };
    // The last row lies before the first 14:00 of the epoch. Its period starts at -36000, which
    // wraps round in unsigned arithmetic, and the expected value is computed so that it wraps in
    // the same way.
    Case const cases[] = {
        {day + 50399, day - 86400 + 50400},
        {day + 50400, day + 50400},
        {day, day - 86400 + 50400},
        {day + 86399, day + 50400},
        {50399, 0ull - 86400 + 50400},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_index, Inventory::RotationIndexAt(entry.m_now)) << entry.m_now;
    }
    // No file system is attached and nothing is loaded: the rotation comes from the clock and the
    // fixed period, not from the catalogue.
    Inventory inventory;
    unsigned long long duration = 0;
    unsigned long long now = 0;
    unsigned long long next = 0;
    EXPECT_TRUE(inventory.GetInventoryRotationDuration(duration));
    EXPECT_EQ(86400ull, duration);
    EXPECT_TRUE(inventory.GetCurrentServerTime(now));
    unsigned long long const index = inventory.GetInventoryRotationIndex();
    EXPECT_LE(index, now);
    EXPECT_LT(now - index, 86400ull + 5);
    EXPECT_TRUE(inventory.GetInventoryRotationNextTime(next));
    // The next period starts exactly one duration after the current index.
    EXPECT_EQ(index + 86400, next);
}

// Group and item names are fixed strings that must match the store files, so renaming an entry
// there fails here.
TEST_F(InventoryCatalogueTest, BundleStoreFilesProvideEveryNameTheGameLooksUp)
{
    ReadFrom(VANTLE_OFFLINE_STORE_DIR);
    ASSERT_TRUE(m_inventory.IsLoaded());
    EXPECT_GT(m_inventory.GetConversionRate(), 0);
    for (char const* colour : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"})
    {
        std::vector<InventoryItem*> items;
        // Group names are put together from the colour, for example "RedUpgrades" and
        // "AvailableRedWeapons".
        std::string const upgrades = std::string(colour) + "Upgrades";
        ASSERT_TRUE(m_inventory.GetItemGroup(upgrades.c_str(), items)) << upgrades;
        EXPECT_EQ(4u, items.size()) << upgrades;
        std::string const weapons = std::string("Available") + colour + "Weapons";
        // Reuses the vector. A found group replaces its contents, so the four upgrades do not mix
        // with the weapons.
        ASSERT_TRUE(m_inventory.GetItemGroup(weapons.c_str(), items)) << weapons;
        EXPECT_FALSE(items.empty()) << weapons;
        for (InventoryItem* item : items)
        {
            // A maximum above 0 makes the owned count clamp, and the property id has to be filled
            // in for each weapon.
            EXPECT_GT(item->m_maxQuantity, 0) << item->GetID()._GetPtr();
            EXPECT_FALSE(item->GetPropertyID().IsEmpty()) << item->GetID()._GetPtr();
        }
    }
    std::vector<InventoryItem*> space;
    ASSERT_TRUE(m_inventory.GetItemGroup("SpacePurchases", space));
    EXPECT_EQ(4u, space.size());
    // The opposite of the weapons: the maximum is 0 or less, so the count is not capped. The cost
    // is checked because an item whose pricing is missing would read as 0.
    for (char const* name : {"RepairAll", "Reconfigure", "PowerCore", "Powerup", "Reconstruction", "GadgetRespec",
                             "ConvertCurrency", "ConvertCurrencyFive", "ConvertCurrencyTen"})
    {
        InventoryItem* item = m_inventory.GetItem(name);
        ASSERT_NE(nullptr, item) << name;
        EXPECT_GT(item->GetCost(), 0) << name;
        EXPECT_LE(item->m_maxQuantity, 0) << name;
    }
    for (char const* conversion : {"ConvertCurrency", "ConvertCurrencyFive", "ConvertCurrencyTen"})
    {
        // Used without a null check because the loop above has already asserted that these three
        // names exist. Premium means that the last price method was in Prisms.
        EXPECT_TRUE(m_inventory.GetItem(conversion)->m_isPremium) << conversion;
    }
}
} // namespace InventoryCatalogueTestLocal
} // namespace
