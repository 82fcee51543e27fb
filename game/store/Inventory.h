#pragma once

#include "InventoryItem.h"

#include "core/base/Types.h"
#include "text/IFileSystemReference.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IInventoryHost;
class StateMachine;
class TiXmlElement;

namespace Vantle
{
class Component;
}

/// The game's store: the catalogue of items and item groups read from the offline store files,
/// the owned counts and the clock of the daily rotation; and the wallet: the cash and prism
/// balances, purchases with them, the prism-to-cash conversions and the "inventory" element of
/// the save file.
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

    /// Numbers of the player's first-time analytics that purchases send.
    static constexpr int kFirstPrismSpend = 23;
    static constexpr int kFirstCashSpend = 24;
    static const char* const kConvertCurrency;
    static const char* const kConvertCurrencyFive;
    static const char* const kConvertCurrencyTen;
    /// Transactions of the platform store remembered as delivered; older ones were finished long
    /// before, since a delivery finishes its transaction as soon as the save is written.
    static constexpr size_t kDeliveredTransactionLimit = 64;

    typedef Vantle::Delegate2<void, InventoryItem*, bool> PurchaseDelegate;

    Inventory();
    ~Inventory();
    Inventory(Inventory const&) = delete;
    Inventory& operator=(Inventory const&) = delete;

    /// Where the store files are read; by default the "OfflineFiles" file system.
    void SetFileSystem(Vantle::IFileSystemReference const& files) { m_files = files; }
    Vantle::IFileSystemReference const& GetFileSystem() const { return m_files; }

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

    /// The game object's side of purchases; null skips the display, the save and the first-time
    /// analytics. Not owned: the game object owns both.
    void SetHost(IInventoryHost* host) { m_host = host; }
    /// The game's state machine, whose running state decides where the in-app screen's exit
    /// leads; null leads nowhere. Not owned: the game object owns both.
    void SetStateMachine(StateMachine const* machine) { m_stateMachine = machine; }

    unsigned long long GetCurrentMoney() const { return m_money; }
    unsigned long long GetCurrentPremium() const { return m_premium; }
    /// The amount is read as a signed 64-bit number: the balance never goes below 0 nor wraps
    /// past the largest value.
    void AddMoney(unsigned long long amount);
    void AddPremium(unsigned long long amount);
    /// The balance after a signed change, saturating at 0 and 2^64 - 1.
    static unsigned long long ApplyChange(unsigned long long balance, unsigned long long amount);

    /// Buys the item with the currency of its price. Not affordable: the top bar shows the
    /// missing currency and nothing else changes. Affordable: the owned count rises (up to the
    /// maximum), the completion runs, the spend analytics go out, the price is charged and,
    /// when `save`, the save file is written. True when bought.
    bool Purchase(InventoryItem* item, PurchaseDelegate completion, bool save);

    /// Shows the prism-to-cash conversion panel "purchases" with the top bar; the item is not
    /// used.
    void DisplayPrismConversionScreen(InventoryItem* item);
    /// Writes the amounts of the panel's four conversion buttons and binds their handlers; the
    /// item is not used.
    void InitialiaseConvertButtons(InventoryItem* item);

    /// Leaving the panel: the top bar goes back to what the running game state shows.
    void InAppExitButtonCallback(Vantle::Component* component, bool& handled);
    /// Handlers of the conversion panel's buttons; each buys its conversion item with prisms.
    void InAppConvertButtonCallback(Vantle::Component* component, bool& handled);
    void InAppConvertFiveButtonCallback(Vantle::Component* component, bool& handled);
    void InAppConvertTenButtonCallback(Vantle::Component* component, bool& handled);
    /// Converts every prism held in one purchase.
    void InAppConvertAllButtonCallback(Vantle::Component* component, bool& handled);
    /// Completions of the conversions: the rate times 1, 5, 10 or the prisms converted, in cash.
    void InAppConvertCallback(InventoryItem* item, bool purchased);
    void InAppConvertFiveCallback(InventoryItem* item, bool purchased);
    void InAppConvertTenCallback(InventoryItem* item, bool purchased);
    void InAppConvertAllCallback(InventoryItem* item, bool purchased);
    /// Counts one more prism spend of a kind on the push service's tag; nothing without one.
    static void RequestPrismSpendTag(char const* tag);
    /// The completion of the push-tag read of a conversion: the tag counts one more.
    static void OnPrismSpendTagGet(char const* tag, char const* value);

    /// Writes the "inventory" element under `root` (elements already there are updated in
    /// place), and beside it the platform-store transactions already delivered.
    void SaveInventory(TiXmlElement* root) const;
    /// Reads them back; without an "inventory" element nothing changes.
    void LoadInventory(TiXmlElement* root);
    /// Whether every value those elements hold under `root` is whole and in range (a balance, a
    /// count owned, a transaction id): a save with one damaged value is refused whole.
    static bool IsInventoryValid(TiXmlElement const* root);

    /// Writes the save file through the host; false without a host or when it failed.
    bool SaveGame();
    /// Brings the top bar's counters towards the balances.
    void RefreshCurrencyDisplay();
    /// Shows the prisms just earned flying to the top bar's counter.
    void SendPremiumTravellers(unsigned long long prisms);

    /// Whether a platform-store transaction was already delivered into this wallet.
    bool IsTransactionDelivered(std::string const& transactionId) const;
    /// Remembers a delivered transaction; it is kept with the next save.
    void MarkTransactionDelivered(std::string const& transactionId);
    /// Set when a platform-store purchase has been delivered, until the next purchase with
    /// prisms reports itself as the first after it; kept for the run only.
    void SetFirstPurchaseAfterStorePurchase(bool set) { m_firstPurchaseAfterStorePurchase = set; }
    bool IsFirstPurchaseAfterStorePurchase() const { return m_firstPurchaseAfterStorePurchase; }

    /// Ordered as the save element lists the items.
    std::map<Vantle::AsciiString, std::unique_ptr<InventoryItem>> m_items;
    std::map<Vantle::AsciiString, std::unique_ptr<InventoryItemGroup>> m_groups;
    bool m_loaded;
    unsigned long long m_money;
    unsigned long long m_premium;
    /// The prisms of the convert-all purchase in progress; 0 otherwise.
    long long m_convertAllCount;
    int m_conversionRate;

private:
    /// Reads and parses one store file; false when it does not open. A parse failure leaves
    /// `out` null, which yields no entries.
    bool ReadStoreFile(char const* name, Json::Value& out) const;

    /// Buys a conversion item by its reference id; nothing when the catalogue lacks it.
    void Convert(char const* referenceId, PurchaseDelegate completion);
    /// The prisms a convert-all takes now: the whole balance, up to the largest price.
    long long ConvertAllCount() const;
    /// Writes the "@convertAll" button's cash and prism texts of the panel.
    void RefreshConvertAllTexts();
    /// Adds the rate times `count` in cash and sends the conversion's analytics.
    void CompleteConversion(InventoryItem* item, long long count);

    Vantle::IFileSystemReference m_files;
    IInventoryHost* m_host;
    StateMachine const* m_stateMachine;
    /// Oldest first.
    std::deque<std::string> m_deliveredTransactions;
    bool m_firstPurchaseAfterStorePurchase;
};
