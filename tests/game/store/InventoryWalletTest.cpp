/*
 * Drives the store's wallet through purchases, conversion handlers and save documents, then checks
 * balances, owned counts, host calls and events. Catalogue entries go straight into the
 * inventory's item map; a test funds a balance, buys or presses, and reads the results from the
 * inventory, a RecordingHost and an EventLog. The refusal and conversion tables build a fresh
 * inventory, host and log for each row, since counters and first-time flags would otherwise carry
 * over. The save tests write the inventory into a TinyXML element, or parse one from a literal,
 * and load or validate it.
 */
#include "game/store/Inventory.h"

#include "StoreTestSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <tinyxml.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace InventoryWalletTestLocal
{
using StoreTestSupport::EventLog;
using StoreTestSupport::RecordingHost;

// All 64 bits set, 18446744073709551615: the ceiling at which a balance stops growing.
unsigned long long const kMax = ~0ULL;

class InventoryWalletTest : public ::testing::Test
{
protected:
    // Puts the entry directly into the fixture's map, so no catalogue file is needed. The map owns
    // the item: the returned pointer dies when the same id is added again. A maxQuantity of 0
    // makes a consumable, whose owned count stays 0 and which is left out of the save.
    InventoryItem* AddItem(char const* id, int cost, bool premium, int maxQuantity)
    {
        // Builds the nesting the item constructor gets: itemPricing[0].methods[0] holds the
        // currency and the amount.
        Json::Value method(Json::objectValue);
        method["currency"] = premium ? "Prisms" : "Cash";
        method["amount"] = cost;
        Json::Value pricing(Json::objectValue);
        pricing["methods"].append(method);
        Json::Value item(Json::objectValue);
        item["referenceId"] = id;
        item["itemPricing"].append(pricing);
        item["itemMaxQty"] = maxQuantity;
        // Indexing creates an empty slot for a new id and finds the old one for a known id, whose
        // item the reset then destroys.
        std::unique_ptr<InventoryItem>& slot = m_inventory.m_items[Vantle::AsciiString(id)];
        slot.reset(new InventoryItem(item));
        return slot.get();
    }

    /// A purchase whose completion counts its calls.
    bool Buy(InventoryItem* item, bool save = true)
    {
        return m_inventory.Purchase(item, [this](InventoryItem*, bool) { ++m_completions; }, save);
    }

    // Takes a member pointer so that one helper serves each conversion handler. The handler gets a
    // null component, so it has to work without the control that was pressed.
    void Press(void (Inventory::*handler)(Vantle::Component*, bool&))
    {
        bool handled = false;
        (m_inventory.*handler)(nullptr, handled);
    }

    Inventory m_inventory;
    // Must stay declared after m_inventory: its constructor registers with the inventory and its
    // destructor unregisters, so the inventory has to outlive it.
    RecordingHost m_host{m_inventory};
    // Listens on the shared event manager, so it also hears what inventories local to a test send.
    EventLog m_events;
    int m_completions = 0;
};

// Covers both ends of the range, first on the bare calculation and then through the adders.
TEST(InventoryBalanceTest, ChangesSaturateInsteadOfWrapping)
{
    struct Case
    {
        unsigned long long balance;
        long long change;
        unsigned long long expected;
    };
    // Wrapping would turn 20 - 50 into 18446744073709551586 instead of 0. LLONG_MIN is there
    // because its magnitude, 2^63, does not fit a long long, so simply negating it would overflow;
    // taken from kMax it leaves 2^63 - 1. The last row borrows nothing from the low 32 bits alone:
    // the balance is already larger than they can hold.
    Case const cases[] = {
        {20, -50, 0},
        {kMax, 1, kMax},
        {kMax - 5, 10, kMax},
        {5, 3, 8},
        {10, 0, 10},
        {0, LLONG_MIN, 0},
        {kMax, LLONG_MIN, kMax - (1ULL << 63)},
        {5000000000ULL, -1, 4999999999ULL},
    };
    for (Case const& c : cases)
    {
        // The change travels as an unsigned bit pattern: -50 arrives as 2^64 - 50 and has to be
        // read as signed again.
        EXPECT_EQ(c.expected, Inventory::ApplyChange(c.balance, static_cast<unsigned long long>(c.change)))
            << c.balance << " " << c.change;
    }
    // The adders follow the same rules, here on an inventory with no host set.
    Inventory inventory;
    inventory.AddMoney(20);
    inventory.AddMoney(static_cast<unsigned long long>(-50LL));
    EXPECT_EQ(0u, inventory.GetCurrentMoney());
    // An amount is signed: the largest unsigned one takes 1 away.
    inventory.AddPremium(3);
    inventory.AddPremium(kMax);
    EXPECT_EQ(2u, inventory.GetCurrentPremium());
    // From 2, the first addition gives 2^63 + 1. The second would give exactly 2^64, one past the
    // ceiling, so it saturates, and the third has to leave the balance there.
    for (int i = 0; i < 3; ++i)
    {
        inventory.AddPremium(LLONG_MAX);
    }
    EXPECT_EQ(kMax, inventory.GetCurrentPremium());
}

// The balance equals the price, so this is also the boundary case: holding exactly 3 for a price
// of 3 is enough.
TEST_F(InventoryWalletTest, AffordablePurchaseRaisesTheCountRunsTheCompletionAndCharges)
{
    InventoryItem* item = AddItem("Gadget", 3, true, 5);
    m_inventory.AddPremium(3);
    // Both are filled inside the completion, so they show the state at that moment and not after
    // Purchase returns.
    InventoryItem* seen = nullptr;
    unsigned long long balanceSeen = 0;
    ASSERT_TRUE(m_inventory.Purchase(
        item,
        [&](InventoryItem* bought, bool) {
            seen = bought;
            balanceSeen = m_inventory.GetCurrentPremium();
        },
        true));
    EXPECT_EQ(item, seen);
    // The completion runs before the price is taken.
    EXPECT_EQ(3u, balanceSeen);
    EXPECT_EQ(0u, m_inventory.GetCurrentPremium());
    EXPECT_EQ(1, item->GetNumberOwned());
    EXPECT_EQ(1, m_host.m_saves);
    EXPECT_EQ(1, m_host.m_displayUpdates);
    // The first-time event comes before the regular one, and only the regular one carries the
    // amount.
    EXPECT_EQ((std::vector<std::string>{"firstPrismSpend ITEM_NAME=Gadget", "prismSpend ITEM_NAME=Gadget PRISM_SPENT=3"}),
              m_events.m_lines);
}

TEST_F(InventoryWalletTest, RefusedPurchaseChangesNothingAndShowsTheMissingCurrency)
{
    struct Case
    {
        char const* id;
        int cost;
        bool premium;
        unsigned long long held;
        char const* gank;
    };
    // The first two rows are one unit short, 2 for a price of 3 and 999 for 1000, which pins the
    // comparison at its boundary.
    Case const cases[] = {
        {"PrismItem", 3, true, 2, "premium"},
        {"CashItem", 1000, false, 999, "cash"},
        // A negative price is never affordable, however much is held.
        {"Negative", -1, false, LLONG_MAX, "cash"},
    };
    for (Case const& c : cases)
    {
        Inventory inventory;
        RecordingHost host(inventory);
        EventLog events;
        InventoryItem* item = nullptr;
        {
            // AddItem writes to the fixture's map, so the maps are swapped around the call and the
            // new item ends up in the local inventory. The item itself lives on the heap, so the
            // pointer stays valid through the second swap.
            std::swap(inventory.m_items, m_inventory.m_items);
            item = AddItem(c.id, c.cost, c.premium, 3);
            std::swap(inventory.m_items, m_inventory.m_items);
        }
        (inventory.*(c.premium ? &Inventory::AddPremium : &Inventory::AddMoney))(c.held);
        int completions = 0;
        EXPECT_FALSE(inventory.Purchase(item, [&](InventoryItem*, bool) { ++completions; }, true)) << c.id;
        EXPECT_EQ(c.held, c.premium ? inventory.GetCurrentPremium() : inventory.GetCurrentMoney()) << c.id;
        EXPECT_EQ(0, item->GetNumberOwned()) << c.id;
        EXPECT_EQ(0, completions) << c.id;
        EXPECT_EQ(0, host.m_saves) << c.id;
        EXPECT_TRUE(events.m_lines.empty()) << c.id;
        // Comparing the whole list also proves that the shortage is shown once and that the other
        // currency is not named.
        EXPECT_EQ(std::vector<std::string>{c.gank}, host.m_ganks) << c.id;
    }
}

// A purchase at the maximum still succeeds and is charged; only the owned count stops.
TEST_F(InventoryWalletTest, OwnedCountsStopAtTheMaximumAndFreeItemsSendNothing)
{
    InventoryItem* limited = AddItem("Limited", 10, false, 2);
    InventoryItem* consumable = AddItem("Consumable", 10, false, 0);
    InventoryItem* free = AddItem("Free", 0, false, 1);
    m_inventory.AddMoney(100);
    // Six purchases at 10 each take 60 of the 100. The third purchase of the limited item is among
    // them, which is why 40 is left and not 50.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Buy(limited));
        EXPECT_TRUE(Buy(consumable));
    }
    EXPECT_EQ(2, limited->GetNumberOwned());
    EXPECT_EQ(0, consumable->GetNumberOwned());
    EXPECT_EQ(40u, m_inventory.GetCurrentMoney());
    // Drops the spend events of the six paid purchases, so that the check below sees the free item
    // alone.
    m_events.m_lines.clear();
    EXPECT_TRUE(Buy(free));
    EXPECT_EQ(1, free->GetNumberOwned());
    EXPECT_TRUE(m_events.m_lines.empty());
    // Six paid completions and the free one: a price of 0 skips the events but not the completion.
    EXPECT_EQ(7, m_completions);
}

// The balances cover exactly two purchases of each item, and a maximum of 0 keeps both items
// consumable. Four purchases give six lines because the first in each currency adds one; having
// spent prisms does not use up the first-time cash event.
TEST_F(InventoryWalletTest, FirstTimeSpendEventsGoOutOncePerCurrency)
{
    InventoryItem* prism = AddItem("P", 1, true, 0);
    InventoryItem* cash = AddItem("C", 5, false, 0);
    m_inventory.AddPremium(2);
    m_inventory.AddMoney(10);
    Buy(prism);
    Buy(prism);
    Buy(cash);
    Buy(cash);
    EXPECT_EQ((std::vector<std::string>{"firstPrismSpend ITEM_NAME=P", "prismSpend ITEM_NAME=P PRISM_SPENT=1",
                                        "prismSpend ITEM_NAME=P PRISM_SPENT=1", "firstCashSpend ITEM_NAME=C",
                                        "cashSpend ITEM_NAME=C CASH_SPENT=5", "cashSpend ITEM_NAME=C CASH_SPENT=5"}),
              m_events.m_lines);
}

TEST_F(InventoryWalletTest, ConversionsPayTheRateTimesTheirCount)
{
    struct Case
    {
        void (Inventory::*handler)(Vantle::Component*, bool&);
        unsigned long long prisms;
        unsigned long long cash;
        unsigned long long prismsLeft;
        char const* pack;
        long long cost;
    };
    // The expected values follow from the rate of 1000 and the prices 1, 4 and 7 set in the loop.
    // Five conversions cost 4, so 6 prisms leave 2 and pay 5 * 1000 = 5000; ten cost 7, so 8 leave
    // 1 and pay 10000. Converting all uses the single pack at 1 prism each, so 7 prisms pay 7000
    // and leave none.
    Case const cases[] = {
        {&Inventory::InAppConvertButtonCallback, 3, 1000, 2, "ConvertCurrency", 1},
        {&Inventory::InAppConvertFiveButtonCallback, 6, 5000, 2, "ConvertCurrencyFive", 4},
        {&Inventory::InAppConvertTenButtonCallback, 8, 10000, 1, "ConvertCurrencyTen", 7},
        {&Inventory::InAppConvertAllButtonCallback, 7, 7000, 0, "ConvertCurrency", 7},
        // The whole balance counts, not its low 32 bits: 2^32 + 7 prisms would convert only 7,
        // and three thousand million would read as a negative price. Beyond the largest price
        // the rest waits for the next press.
        {&Inventory::InAppConvertAllButtonCallback, (1ULL << 32) + 7, 1000ULL * INT_MAX, (1ULL << 32) + 7 - INT_MAX,
         "ConvertCurrency", INT_MAX},
        {&Inventory::InAppConvertAllButtonCallback, 3000000000ULL, 1000ULL * INT_MAX, 3000000000ULL - INT_MAX,
         "ConvertCurrency", INT_MAX},
    };
    for (Case const& c : cases)
    {
        Inventory inventory;
        RecordingHost host(inventory);
        EventLog events;
        // Same exchange as in the refusal test: the fixture's AddItem fills the map that belongs
        // to the local inventory.
        std::swap(inventory.m_items, m_inventory.m_items);
        AddItem("ConvertCurrency", 1, true, 0);
        AddItem("ConvertCurrencyFive", 4, true, 0);
        AddItem("ConvertCurrencyTen", 7, true, 0);
        std::swap(inventory.m_items, m_inventory.m_items);
        // Set directly, because no settings file is read here.
        inventory.m_conversionRate = 1000;
        inventory.AddPremium(c.prisms);
        bool handled = false;
        (inventory.*c.handler)(nullptr, handled);
        EXPECT_EQ(c.cash, inventory.GetCurrentMoney()) << c.prisms;
        // In the row with 3000000000 prisms a press takes 2147483647 and leaves 852516353.
        EXPECT_EQ(c.prismsLeft, inventory.GetCurrentPremium()) << c.prisms;
        std::string const costText = std::to_string(c.cost);
        // The order follows from the completion running before the charge: the conversion's own
        // events come first and the purchase's prismSpend last. The first-time event here is
        // firstPrismSpendCash, not firstPrismSpend. CASH_BOUGHT stays 1000 in each row, whatever
        // the payout.
        EXPECT_EQ((std::vector<std::string>{std::string("firstPrismSpendCash CASH_PACK=") + c.pack,
                                            std::string("prismSpendCash CASH_PACK=") + c.pack + " CASH_PACK_COST=" + costText,
                                            "cashPurchase CASH_BOUGHT=1000",
                                            std::string("prismSpend ITEM_NAME=") + c.pack + " PRISM_SPENT=" + costText}),
                  events.m_lines)
            << c.prisms;
        EXPECT_EQ(std::vector<std::string>{"uiBuyPremium"}, host.m_cues);
        // Converting all reports a cost of 7 or more for an item priced at 1, so the price differs
        // during the press. Left that way, the next single conversion would charge the raised
        // price.
        EXPECT_EQ(1, inventory.GetItem(Vantle::AsciiString("ConvertCurrency"))->GetCost()) << "the price comes back";
    }
}

// The count does not drop to 0 with an empty balance. A conversion of nothing would cost nothing
// and pass, whereas one conversion at 1 prism is refused and shows the player the missing
// currency.
TEST_F(InventoryWalletTest, ConvertAllWithoutPrismsTriesOneConversionAndIsRefused)
{
    AddItem("ConvertCurrency", 1, true, 0);
    Press(&Inventory::InAppConvertAllButtonCallback);
    EXPECT_EQ(0u, m_inventory.GetCurrentMoney());
    EXPECT_EQ(std::vector<std::string>{"premium"}, m_host.m_ganks);
    EXPECT_TRUE(m_events.m_lines.empty());
}

// Adds a way to compare a saved element as text to the wallet fixture.
class InventorySaveTest : public InventoryWalletTest
{
protected:
    std::string Print(TiXmlElement const& root) const
    {
        TiXmlPrinter printer;
        // Leaves out line breaks and indentation, so an expectation can be one literal.
        printer.SetStreamPrinting();
        root.Accept(&printer);
        return printer.CStr();
    }
};

// "b" is added before "a", so the expected text shows that the order comes from the keys and not
// from insertion.
TEST_F(InventorySaveTest, SavesBalancesAndOwnedCountsInPlaceAndReadsThemBack)
{
    AddItem("b", 1, false, 3)->m_numberOwned = 2;
    AddItem("a", 1, false, 1)->m_numberOwned = 1;
    AddItem("consumable", 1, false, 0);
    m_inventory.AddMoney(5000000000ULL);
    // Two additions reach 2^64 - 2 and the third saturates, so the save has to carry the full
    // unsigned range.
    for (int i = 0; i < 3; ++i)
    {
        m_inventory.AddPremium(LLONG_MAX);
    }
    TiXmlElement root("save_file");
    m_inventory.SaveInventory(&root);
    // The second save into the same root has to replace the elements of the first.
    m_inventory.SaveInventory(&root);
    // Items in catalogue order (shorter keys first), consumables left out, nothing doubled.
    EXPECT_EQ("<save_file><inventory><mny amount=\"5000000000\" /><psm amount=\"18446744073709551615\" />"
              "<a owned=\"1\" /><b owned=\"2\" /></inventory><deliveredPurchases /></save_file>",
              Print(root));
    Inventory loaded;
    // Hands the catalogue over, since the owned counts are looked up in the loading inventory's
    // own items.
    std::swap(loaded.m_items, m_inventory.m_items);
    loaded.LoadInventory(&root);
    EXPECT_EQ(5000000000ULL, loaded.GetCurrentMoney());
    EXPECT_EQ(kMax, loaded.GetCurrentPremium());
    EXPECT_EQ(1, loaded.GetItem(Vantle::AsciiString("a"))->m_numberOwned);
    EXPECT_EQ(2, loaded.GetItem(Vantle::AsciiString("b"))->m_numberOwned);
}

// Loading is forgiving value by value: an unusable or absent one becomes 0 and the others still
// count. Only a document with no inventory element leaves the wallet as it was.
TEST_F(InventorySaveTest, LoadingTakesOnlyWhatTheDocumentHolds)
{
    InventoryItem* capped = AddItem("capped", 1, false, 2);
    InventoryItem* missing = AddItem("missing", 1, false, 2);
    InventoryItem* consumable = AddItem("consumable", 1, false, 0);
    missing->m_numberOwned = 2;
    consumable->m_numberOwned = 4;
    m_inventory.AddMoney(77);
    TiXmlElement empty("save_file");
    m_inventory.LoadInventory(&empty);
    EXPECT_EQ(77u, m_inventory.GetCurrentMoney()) << "no inventory element: nothing changes";
    EXPECT_EQ(2, missing->m_numberOwned);

    struct Case
    {
        char const* document;
        unsigned long long money;
        unsigned long long premium;
    };
    // The first row has no mny, so the 77 held before falls to 0. An amount above 2^64 - 1 gives 0
    // and not the ceiling, and "7x" gives 0 and not 7. An owned count of 9 is cut to the item's
    // maximum of 2.
    Case const cases[] = {
        {"<save_file><inventory><psm amount=\"12\"/><capped owned=\"9\"/></inventory></save_file>", 0, 12},
        {"<save_file><inventory><mny amount=\"-5\"/><psm amount=\"99999999999999999999\"/>"
         "<capped owned=\"9\"/></inventory></save_file>",
         0, 0},
        {"<save_file><inventory><mny/><psm amount=\"7x\"/><capped owned=\"9\"/></inventory></save_file>", 0, 0},
    };
    // The same inventory is loaded again for each row, so the 12 prisms of the first have to be
    // gone after the second.
    for (Case const& c : cases)
    {
        TiXmlDocument document;
        document.Parse(c.document);
        ASSERT_NE(nullptr, document.RootElement());
        m_inventory.LoadInventory(document.RootElement());
        EXPECT_EQ(c.money, m_inventory.GetCurrentMoney()) << c.document;
        EXPECT_EQ(c.premium, m_inventory.GetCurrentPremium()) << c.document;
        EXPECT_EQ(2, capped->m_numberOwned) << c.document;
        EXPECT_EQ(0, missing->m_numberOwned) << c.document;
        EXPECT_EQ(0, consumable->m_numberOwned) << c.document;
    }
}

// The strict counterpart to loading: what LoadInventory would turn into 0 is reported here as
// damage. The check is static and sees the document alone, so no catalogue is set up.
TEST_F(InventorySaveTest, OneDamagedValueMakesTheWholeInventoryInvalid)
{
    struct Case
    {
        char const* document;
        bool valid;
    };
    // A document with neither element is valid, as is the largest unsigned balance. The owned
    // count 2147483648 is one more than an int holds. Delivered purchases count too: each entry
    // needs the name transaction and an id.
    Case const cases[] = {
        {"<save_file/>", true},
        {"<save_file><inventory><mny amount=\"2600\"/><psm amount=\"18446744073709551615\"/><a owned=\"2\"/>"
         "</inventory><deliveredPurchases><transaction id=\"t1\"/></deliveredPurchases></save_file>",
         true},
        {"<save_file><inventory><mny amount=\"26a0\"/></inventory></save_file>", false},
        {"<save_file><inventory><mny amount=\"-5\"/></inventory></save_file>", false},
        {"<save_file><inventory><mny/></inventory></save_file>", false},
        {"<save_file><inventory><psm amount=\"99999999999999999999\"/></inventory></save_file>", false},
        {"<save_file><inventory><a owned=\"2147483648\"/></inventory></save_file>", false},
        {"<save_file><inventory><a owned=\"one\"/></inventory></save_file>", false},
        {"<save_file><deliveredPurchases><transaction/></deliveredPurchases></save_file>", false},
        {"<save_file><deliveredPurchases><other id=\"t1\"/></deliveredPurchases></save_file>", false},
    };
    for (Case const& c : cases)
    {
        TiXmlDocument document;
        document.Parse(c.document);
        ASSERT_NE(nullptr, document.RootElement()) << c.document;
        EXPECT_EQ(c.valid, Inventory::IsInventoryValid(document.RootElement())) << c.document;
    }
}

TEST_F(InventorySaveTest, DeliveredTransactionsTravelWithTheSaveAndStayBounded)
{
    // Marks two ids more than the limit, so the two oldest, t0 and t1, have to make room.
    for (size_t i = 0; i < Inventory::kDeliveredTransactionLimit + 2; ++i)
    {
        m_inventory.MarkTransactionDelivered("t" + std::to_string(i));
    }
    // A repeated id must not take a second place, or t2, the oldest one kept, would be pushed out.
    m_inventory.MarkTransactionDelivered("t5");
    TiXmlElement root("save_file");
    m_inventory.SaveInventory(&root);
    Inventory loaded;
    loaded.LoadInventory(&root);
    EXPECT_FALSE(loaded.IsTransactionDelivered("t0"));
    EXPECT_FALSE(loaded.IsTransactionDelivered("t1"));
    EXPECT_TRUE(loaded.IsTransactionDelivered("t2"));
    EXPECT_TRUE(loaded.IsTransactionDelivered("t" + std::to_string(Inventory::kDeliveredTransactionLimit + 1)));
}

} // namespace InventoryWalletTestLocal
} // namespace
