/*
 * Keeps the player's store state: items and groups read from JSON files, the cash and prism
 * balances, and the ids of delivered platform-store transactions. A purchase checks the price
 * against one balance, hands the outcome to the item with a completion, then charges and, if
 * asked, saves through the host. The conversion buttons run on that path: a press buys a convert
 * item with prisms, and its completion adds cash, plays a cue and reports analytics. The catalogue
 * has to be read before a save is loaded, because owned counts are stored in the items themselves.
 */
#include "Inventory.h"

#include "GameAnalytics.h"
#include "IInventoryHost.h"

#include "core/base/MissingNames.h"
#include "core/json/JsonParser.h"
#include "core/runtime/SystemManager.h"
#include "core/text/StringHash.h"

#include "game/base/GameTextUtilities.h"
#include "game/base/StateMachine.h"
#include "services/ServiceManager.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/text/StringSource.h"
#include "services/interfaces/IPushService.h"

#include <json/value.h>
#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
namespace InventoryLocal
{
// The save, load and validity functions share these element and attribute names. Changing one
// orphans the data in existing saves: a balance under an old name would load as 0, and the
// validity check would take its element for an item lacking an owned count.
const char* const kInventoryElement = "inventory";
const char* const kMoneyElement = "mny";
const char* const kPremiumElement = "psm";
const char* const kAmountAttribute = "amount";
const char* const kOwnedAttribute = "owned";
// Beside "inventory": the platform-store transactions delivered and not yet forgotten.
const char* const kDeliveredElement = "deliveredPurchases";
const char* const kTransactionElement = "transaction";
const char* const kIdAttribute = "id";
const char* const kPrismEarnedTag = "prism_earned";
const char* const kPrismSpendCashTag = "prism_spend_cash_convert";
const char* const kBuyPremiumCue = "uiBuyPremium";
const char* const kFirstPrismSpendCashEvent = "firstPrismSpendCash";
const char* const kPrismSpendCashEvent = "prismSpendCash";
const char* const kCashPurchaseEvent = "cashPurchase";
const char* const kCashPackKey = "CASH_PACK";
const char* const kCashPackCostKey = "CASH_PACK_COST";
const char* const kCashBoughtKey = "CASH_BOUGHT";
// How many times the conversion rate each pack pays out. The prisms charged are not derived from
// these; they come from the pack item's own cost.
const long long kConvertFiveCount = 5;
const long long kConvertTenCount = 10;
// Screen, component and event names resolved at run time, so they have to match the interface data
// exactly.
const char* const kPanelScreen = "purchases";
const char* const kTopBarScreen = "topBar";
const char* const kSlideMenu = "slideMenu";
const char* const kBackButton = "@toBack";
const char* const kButtonPressedEvent = "OnButtonPressed";
const char* const kCostText = "@cost";
const char* const kPrismText = "@premiumAmount";
const char* const kConvertAllButton = "@convertAll";

// The reference parameter is the handled flag that each press handler receives.
typedef Vantle::UIEvent<bool&> ButtonEvent;

Vantle::UserInterfaceManager* Interface()
{
    // The instance is asked for only once it is known to be valid; callers take null to mean that
    // there is no interface and skip their step.
    return Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
}

/// The panel's and the top bar's parts are the screens' to provide: one they lack makes its step
/// do nothing, so the miss is reported with the asking line.
Vantle::Component* Find(Vantle::Component* from, char const* path,
                        Vantle::SourceLocation const& where = Vantle::SourceLocation::Current())
{
    Vantle::UserInterfaceManager* ui = Interface();
    Vantle::Component* found = ui != nullptr && from != nullptr ? ui->FindComponent(from, Vantle::AsciiString(path)) : nullptr;
    // A null parent gives null without a report, so a chain of lookups reports a missing part once
    // and not again for each part below it.
    if (found == nullptr && from != nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, path, Vantle::MissingNames::Where(where));
    }
    return found;
}


// A null component is ignored, so the result of a child lookup can be passed in unchecked. An
// animation that is not found is reported but still requested. The default argument is evaluated
// at the call, which makes the report point to the caller.
void Play(Vantle::Component* component, char const* animation,
          Vantle::SourceLocation const& where = Vantle::SourceLocation::Current())
{
    if (component == nullptr)
    {
        return;
    }
    Vantle::AsciiString const name(animation);
    if (!component->HasAnimationBelow(name))
    {
        Vantle::MissingNames::Report("animation", animation, Vantle::MissingNames::Where(where));
    }
    component->PlayAnimation(name);
}

/// Makes the handler the one listener of the button's press event.
void BindPress(Vantle::Component* button, ButtonEvent::Listener const& handler)
{
    Vantle::UIEventBase* event = button != nullptr ? button->FindEvent(Vantle::AsciiString(kButtonPressedEvent)) : nullptr;
    if (event == nullptr)
    {
        return;
    }
    // The cast is unchecked: it relies on the event of this name being declared with the signature
    // of ButtonEvent.
    ButtonEvent* press = static_cast<ButtonEvent*>(event);
    // The buttons are bound again each time the panel is shown. Without this removal the listeners
    // would pile up, and one press would convert several times.
    press->RemoveAllListeners();
    press->AddListener(handler);
}

/// The button's cash text, as money; a button without it is left as it is.
void SetCashText(Vantle::Component* button, unsigned long long cash)
{
    Vantle::Component* text = Find(button, kCostText);
    // The string override exists on ComponentText, so the type is tested before the downcast.
    if (text != nullptr && text->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic()))
    {
        static_cast<Vantle::ComponentText*>(text)->SetStringOverride(Vantle::MakeStringSource(CreateMoneyString(cash, false)));
    }
}

/// The button's prism text: the count, written as every prism amount is.
void SetPrismText(Vantle::Component* button, long long prisms)
{
    Vantle::Component* text = Find(button, kPrismText);
    if (text != nullptr)
    {
        // An item's cost is a signed number; a negative one is shown as 0, since a plain cast to
        // unsigned would turn -1 into 18446744073709551615.
        std::string const shown = CreatePrismString(static_cast<u64>(std::max(prisms, 0LL)));
        Vantle::SetNamedProperty(text, "text", Vantle::AsciiString(shown.c_str()));
    }
}

/// The first push service registered; the aggregate that lists them is none itself.
Vantle::IPushService* PushService()
{
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    return services != nullptr ? services->GetService<Vantle::IPushService>(nullptr) : nullptr;
}

/// The child of that name, made and appended when missing.
TiXmlElement* TakeChild(TiXmlElement* parent, char const* name)
{
    TiXmlElement* child = parent->FirstChildElement(name);
    if (child != nullptr)
    {
        return child;
    }
    // TinyXML inserts a copy of the temporary and returns that copy, which the tree owns; the
    // returned element is the one to fill in.
    return parent->InsertEndChild(TiXmlElement(name))->ToElement();
}

/// An unsigned 64-bit decimal attribute; 0 when missing or not a whole number in range.
unsigned long long ReadUnsigned(TiXmlElement const* element, char const* attribute)
{
    char const* text = element != nullptr ? element->Attribute(attribute) : nullptr;
    // strtoull itself accepts leading spaces and signs and would wrap "-1" to the largest value,
    // so the text must start with a digit.
    if (text == nullptr || *text < '0' || *text > '9')
    {
        return 0;
    }
    // strtoull sets errno on overflow but never clears it, so a stale error would reject a good
    // number. The end pointer then rejects trailing text: "12x" stops at the x and gives 0.
    errno = 0;
    char* end = nullptr;
    unsigned long long const value = std::strtoull(text, &end, 10);
    return errno == 0 && end != nullptr && *end == '\0' ? value : 0;
}

/// Whether the attribute is a whole decimal number in [0, maximum], the whole text and nothing else.
bool IsWholeNumber(TiXmlElement const* element, char const* attribute, unsigned long long maximum)
{
    // Unlike ReadUnsigned, this tells a stored 0 from a broken value, which is what the validity
    // check needs. The element must not be null.
    char const* text = element->Attribute(attribute);
    if (text == nullptr || *text < '0' || *text > '9')
    {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    unsigned long long const value = std::strtoull(text, &end, 10);
    return errno == 0 && end != nullptr && *end == '\0' && value <= maximum;
}

// Written as text because TinyXML's integer setter takes an int, which cannot hold a 64-bit
// balance. The largest value has 20 digits, so the buffer has room to spare.
void WriteUnsigned(TiXmlElement* element, char const* attribute, unsigned long long value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%llu", value);
    element->SetAttribute(attribute, text);
}
} // namespace InventoryLocal
} // namespace

const char* const Inventory::kItemsFile = "offlineitems.json";
const char* const Inventory::kGroupsFile = "offlineitemGroups.json";
const char* const Inventory::kSettingsFile = "offlinesettings.json";
const char* const Inventory::kFileSystemName = "OfflineFiles";
// Reference ids under which the convert items are looked up in the catalogue; an item file without
// them leaves the matching conversions without effect.
const char* const Inventory::kConvertCurrency = "ConvertCurrency";
const char* const Inventory::kConvertCurrencyFive = "ConvertCurrencyFive";
const char* const Inventory::kConvertCurrencyTen = "ConvertCurrencyTen";

// The default conversion rate holds until a settings file has been opened.
Inventory::Inventory()
    : m_loaded(false), m_money(0), m_premium(0), m_convertAllCount(0), m_conversionRate(kDefaultConversionRate),
      m_host(nullptr), m_stateMachine(nullptr), m_firstPurchaseAfterStorePurchase(false)
{
    m_files.m_fileSystemId = StringHash(kFileSystemName, static_cast<int>(std::strlen(kFileSystemName)));
}

Inventory::~Inventory()
{
    Destroy();
    m_groups.clear();
}

// The result says whether the file could be read, not whether its content made sense; callers
// check the shape of the parsed value themselves.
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

// Each file replaces its own part of the data only if it opens, so a missing one leaves the
// earlier content in place. The data counts as loaded once all three have opened; until then
// another call reads all of them again, and after that a call does nothing.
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
        // Frees the old items, so pointers obtained from GetItem earlier become invalid and the
        // owned counts held in them are gone.
        Destroy();
        Json::Value const& data = items.isObject() ? items["data"] : Json::Value::nullSingleton();
        if (data.isArray())
        {
            for (Json::Value const& element : data)
            {
                // A repeated reference id replaces the earlier item.
                std::unique_ptr<InventoryItem> item(new InventoryItem(element));
                // The key is copied out before the item is moved into the map. The same is done
                // for groups, where a repeated name also replaces the earlier group.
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
        // Once the settings file opens, the default no longer applies: a missing or non-integer
        // rate leaves 0, and conversions then pay no cash.
        m_conversionRate = 0;
        Json::Value const* node = &settings;
        for (char const* key : {"data", "PrismToMoney", "ConversionRate"})
        {
            // Walks data, PrismToMoney, ConversionRate one level at a time. A level that is not an
            // object yields the null value, so the walk ends on null instead of indexing into a
            // number or a string.
            node = node->isObject() ? &(*node)[key] : &Json::Value::nullSingleton();
        }
        if (node->isInt())
        {
            m_conversionRate = node->asInt();
        }
    }
    m_loaded = itemsOpened && groupsOpened && settingsOpened;
}

// The inventory keeps ownership; the pointer is good until the items are cleared or replaced.
InventoryItem* Inventory::GetItem(Vantle::AsciiString const& referenceId) const
{
    if (referenceId.IsEmpty())
    {
        return nullptr;
    }
    auto const found = m_items.find(referenceId);
    return found != m_items.end() ? found->second.get() : nullptr;
}

// On false the output is left untouched. Ids with no item in the catalogue are skipped, so true
// can come with fewer items than the group names, even with none.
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

// Follows the order in which the group lists its ids, so that order decides which item is offered
// first.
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

// Counts different items, not copies: owning three of one item and none of another gives 1.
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

// Reads SystemManager's clock and always succeeds, which is why GetInventoryRotationIndex does not
// look at the result.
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

// The index is the start time of the rotation that contains now. With a duration of 100 and a
// start offset of 30, 250 gives the boundary 230, which has passed and is returned; 210 also gives
// 230, still ahead, so the rotation began at 130.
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

// The amount is a signed change carried in an unsigned type: values with the top bit set mean a
// subtraction. Results stop at the limits instead of wrapping. A balance of 120 with the amount 0
// - 50 gives 70; with 0 - 200 it gives 0.
unsigned long long Inventory::ApplyChange(unsigned long long balance, unsigned long long amount)
{
    long long const change = static_cast<long long>(amount);
    if (change > 0)
    {
        unsigned long long const room = ~0ULL - balance;
        return amount > room ? ~0ULL : balance + amount;
    }
    if (change < 0)
    {
        // The magnitude of the most negative number does not fit a signed 64-bit value.
        unsigned long long const magnitude = 0ULL - amount;
        return magnitude > balance ? 0ULL : balance - magnitude;
    }
    return balance;
}

void Inventory::AddMoney(unsigned long long amount)
{
    m_money = ApplyChange(m_money, amount);
}

// Spending does not come through here: Purchase charges the balance directly, so it does not set
// the earned tag.
void Inventory::AddPremium(unsigned long long amount)
{
    if (Vantle::IPushService* push = InventoryLocal::PushService())
    {
        push->AddTag(InventoryLocal::kPrismEarnedTag, InventoryLocal::kPrismEarnedTag);
    }
    m_premium = ApplyChange(m_premium, amount);
}

void Inventory::RefreshCurrencyDisplay()
{
    if (m_host != nullptr)
    {
        m_host->UpdateCurrencyDisplay(0, true, true);
    }
}

// Affects the display alone; the balance is changed separately through AddPremium.
void Inventory::SendPremiumTravellers(unsigned long long prisms)
{
    if (m_host != nullptr)
    {
        m_host->SendPremiumTravellers(prisms);
    }
}

bool Inventory::Purchase(InventoryItem* item, PurchaseDelegate completion, bool save)
{
    if (item == nullptr)
    {
        return false;
    }
    // A reference, not a copy, so cash or prisms added while the item handles the purchase are
    // still there when the price is taken off below.
    unsigned long long& balance = item->m_isPremium ? m_premium : m_money;
    // The price widened with its sign and read unsigned: a negative price is never affordable.
    unsigned long long const price = static_cast<unsigned long long>(static_cast<long long>(item->m_cost));
    bool const affordable = price <= balance;
    // The item is told the outcome in both cases, before anything is charged. The price was read
    // above, so a later change to the item's cost does not alter this charge.
    item->Purchase(completion, affordable, m_host);
    if (!affordable)
    {
        return false;
    }
    // The negated price is the subtraction form that ApplyChange expects: a price of 50 becomes
    // 2^64 - 50, read as -50.
    balance = ApplyChange(balance, 0ULL - price);
    if (item->m_updateCurrencyDisplay)
    {
        RefreshCurrencyDisplay();
    }
    if (save)
    {
        // Saved after the charge, so the file holds the reduced balance together with whatever the
        // purchase gave.
        SaveGame();
    }
    return true;
}

bool Inventory::SaveGame()
{
    return m_host != nullptr && m_host->SaveGame();
}

// An unknown id ends here without running the completion, so nothing is charged or saved.
void Inventory::Convert(char const* referenceId, PurchaseDelegate completion)
{
    InventoryItem* item = GetItem(Vantle::AsciiString(referenceId));
    if (item == nullptr)
    {
        return;
    }
    Purchase(item, completion, true);
}

void Inventory::DisplayPrismConversionScreen(InventoryItem*)
{
    using namespace InventoryLocal;
    Vantle::UserInterfaceManager* ui = Interface();
    if (ui == nullptr)
    {
        return;
    }
    Vantle::Component* panel = ui->DisplayScreen(Vantle::AsciiString(kPanelScreen));
    if (panel != nullptr)
    {
        panel->SetEnabled(true);
        BindPress(Find(panel, kBackButton), [this](Vantle::Component* component, bool& handled) {
            InAppExitButtonCallback(component, handled);
        });
    }
    Vantle::Component* topBar = ui->LoadScreen(Vantle::AsciiString(kTopBarScreen));
    if (topBar != nullptr)
    {
        Play(topBar, "showTopPanel");
        Play(topBar->FindChildComponent(Vantle::AsciiString(kSlideMenu)), "hide");
    }
    // Comes after the panel is displayed, because the button setup finds the panel by its screen
    // name and gives up without it.
    InitialiaseConvertButtons(nullptr);
}

void Inventory::InitialiaseConvertButtons(InventoryItem*)
{
    using namespace InventoryLocal;
    Vantle::UserInterfaceManager* ui = Interface();
    Vantle::Component* panel = ui != nullptr ? ui->FindComponent(Vantle::AsciiString(kPanelScreen)) : nullptr;
    if (panel == nullptr)
    {
        return;
    }
    // Widened so that the products below are computed in 64 bits; a large rate times ten could
    // overflow an int.
    long long const rate = m_conversionRate;
    struct Button
    {
        char const* path;
        char const* item;
        long long count;
        void (Inventory::*handler)(Vantle::Component*, bool&);
        bool needsItem;
    };
    Button const buttons[] = {
        {"@convert", kConvertCurrency, 1, &Inventory::InAppConvertButtonCallback, false},
        {"@convertFive", kConvertCurrencyFive, kConvertFiveCount, &Inventory::InAppConvertFiveButtonCallback, true},
        {"@convertTen", kConvertCurrencyTen, kConvertTenCount, &Inventory::InAppConvertTenButtonCallback, true},
    };
    for (Button const& entry : buttons)
    {
        Vantle::Component* button = Find(panel, entry.path);
        InventoryItem* item = GetItem(Vantle::AsciiString(entry.item));
        // The single-conversion button gets its cash text and handler even when its item is
        // missing; the five and ten packs are then left as the screen made them.
        if (button == nullptr || (entry.needsItem && item == nullptr))
        {
            continue;
        }
        SetCashText(button, static_cast<unsigned long long>(rate * entry.count));
        if (item != nullptr)
        {
            SetPrismText(button, item->m_cost);
        }
        // Copied out of the local table, which no longer exists when a press arrives. The listener
        // also keeps a pointer to this inventory, which therefore has to outlive the bound
        // buttons.
        void (Inventory::*handler)(Vantle::Component*, bool&) = entry.handler;
        BindPress(button, [this, handler](Vantle::Component* component, bool& handled) { (this->*handler)(component, handled); });
    }
    Vantle::Component* all = Find(panel, kConvertAllButton);
    if (all != nullptr)
    {
        RefreshConvertAllTexts();
        BindPress(all, [this](Vantle::Component* component, bool& handled) { InAppConvertAllButtonCallback(component, handled); });
    }
    Play(panel, "loaded");
}

// Capped at INT_MAX because the count is written into the item's int cost. With 3,000,000,000
// prisms this gives 2,147,483,647, leaving 852,516,353 for another press.
long long Inventory::ConvertAllCount() const
{
    return m_premium > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<long long>(m_premium);
}

// Runs again after each convert press, since the amounts on this button depend on the prism
// balance.
void Inventory::RefreshConvertAllTexts()
{
    using namespace InventoryLocal;
    Vantle::UserInterfaceManager* ui = Interface();
    Vantle::Component* panel = ui != nullptr ? ui->FindComponent(Vantle::AsciiString(kPanelScreen)) : nullptr;
    Vantle::Component* all = Find(panel, kConvertAllButton);
    if (all == nullptr)
    {
        return;
    }
    // Both amounts from the whole balance in 64 bits, as the conversion itself counts it.
    long long const count = ConvertAllCount();
    SetCashText(all, static_cast<unsigned long long>(static_cast<long long>(m_conversionRate) * count));
    if (InventoryItem* item = GetItem(Vantle::AsciiString(kConvertCurrency)))
    {
        SetPrismText(all, count * item->m_cost);
    }
}

void Inventory::InAppExitButtonCallback(Vantle::Component*, bool&)
{
    using namespace InventoryLocal;
    StateMachine::State const* state = m_stateMachine != nullptr ? m_stateMachine->GetCurrentState() : nullptr;
    std::string const name = state != nullptr ? state->GetName()._GetPtr() : "";
    // In Intro and game only the slide menu is hidden; gadgets and weapons also get the mini panel
    // back. Any other state, or no state at all, leaves the top bar alone.
    bool const menu = name == "Intro" || name == "gadgets" || name == "weapons";
    if (!menu && name != "game")
    {
        return;
    }
    Vantle::UserInterfaceManager* ui = Interface();
    Vantle::Component* topBar = ui != nullptr ? ui->LoadScreen(Vantle::AsciiString(kTopBarScreen)) : nullptr;
    if (topBar == nullptr)
    {
        return;
    }
    Play(topBar->FindChildComponent(Vantle::AsciiString(kSlideMenu)), "hide");
    if (name == "gadgets" || name == "weapons")
    {
        Play(topBar, "showMiniPanel");
    }
}

// The three fixed-size handlers differ in the item they buy and in the completion, which fixes how
// many times the rate is paid.
void Inventory::InAppConvertButtonCallback(Vantle::Component*, bool&)
{
    Convert(kConvertCurrency, PurchaseDelegate(this, &Inventory::InAppConvertCallback));
    RefreshConvertAllTexts();
}

void Inventory::InAppConvertFiveButtonCallback(Vantle::Component*, bool&)
{
    Convert(kConvertCurrencyFive, PurchaseDelegate(this, &Inventory::InAppConvertFiveCallback));
    RefreshConvertAllTexts();
}

void Inventory::InAppConvertTenButtonCallback(Vantle::Component*, bool&)
{
    Convert(kConvertCurrencyTen, PurchaseDelegate(this, &Inventory::InAppConvertTenCallback));
    RefreshConvertAllTexts();
}

void Inventory::InAppConvertAllButtonCallback(Vantle::Component*, bool&)
{
    InventoryItem* item = GetItem(Vantle::AsciiString(kConvertCurrency));
    if (item == nullptr)
    {
        return;
    }
    // One purchase of every prism held, priced at the prisms themselves; no prisms tries a
    // single conversion, which fails unless the item is free. The count is the whole balance,
    // never its low 32 bits (2^32 prisms would convert none); a balance beyond the largest price
    // an item carries converts that many now and the rest on the next press.
    long long const count = ConvertAllCount();
    if (count == 0)
    {
        Purchase(item, PurchaseDelegate(this, &Inventory::InAppConvertCallback), true);
        RefreshConvertAllTexts();
        return;
    }
    // The completion signature has no room for a count, so it is passed through this member. It
    // must be set before the purchase and is cleared afterwards, so the completion has to run
    // within the Purchase call.
    m_convertAllCount = count;
    int const price = item->m_cost;
    // Purchase takes the price from the item, so the cost is swapped for the call. With 250
    // prisms, a rate of 1000 and a cost of 1, the cost becomes 250, the payout is 250,000 cash,
    // and the cost returns to 1. It must be restored before the texts are refreshed, as they
    // multiply by it.
    item->m_cost = static_cast<int>(count);
    Purchase(item, PurchaseDelegate(this, &Inventory::InAppConvertAllCallback), true);
    item->m_cost = price;
    m_convertAllCount = 0;
    RefreshConvertAllTexts();
}

void Inventory::InAppConvertCallback(InventoryItem* item, bool)
{
    CompleteConversion(item, 1);
}

void Inventory::InAppConvertFiveCallback(InventoryItem* item, bool)
{
    CompleteConversion(item, InventoryLocal::kConvertFiveCount);
}

void Inventory::InAppConvertTenCallback(InventoryItem* item, bool)
{
    CompleteConversion(item, InventoryLocal::kConvertTenCount);
}

void Inventory::InAppConvertAllCallback(InventoryItem* item, bool)
{
    CompleteConversion(item, m_convertAllCount);
    m_convertAllCount = 0;
}

// Shared end of the conversions: pays the rate times the count in cash, then handles display,
// sound and reporting. The prisms are not touched here; Purchase takes them.
void Inventory::CompleteConversion(InventoryItem* item, long long count)
{
    using namespace InventoryLocal;
    if (item == nullptr)
    {
        return;
    }
    // The whole product in 64 bits: a convert-all of many prisms must not wrap in 32.
    long long const rate = m_conversionRate;
    unsigned long long const cash = static_cast<unsigned long long>(rate * count);
    AddMoney(cash);
    RefreshCurrencyDisplay();
    if (m_host != nullptr)
    {
        m_host->PlayCue(kBuyPremiumCue);
        // The first-conversion event is sent once per player, as the host remembers it. Without a
        // host it is skipped, while the regular events below still go out.
        if (!m_host->IsAnalyticSent(kFirstPrismSpend))
        {
            GameAnalytics::EventRecord(kFirstPrismSpendCashEvent).Set(kCashPackKey, item->m_referenceId._GetPtr()).Send();
            m_host->SetAnalyticSent(kFirstPrismSpend);
        }
    }
    // The cost is read as it stands now, so during a convert-all it is the temporary price, the
    // full number of prisms spent.
    GameAnalytics::EventRecord(kPrismSpendCashEvent)
        .Set(kCashPackKey, item->m_referenceId._GetPtr())
        .Set(kCashPackCostKey, static_cast<long long>(item->m_cost))
        .Send();
    GameAnalytics::EventRecord(kCashPurchaseEvent)
        .Set(kCashBoughtKey, rate)
        .Send();
    RequestPrismSpendTag(kPrismSpendCashTag);
}

// The push service holds the spend counter, so raising it takes two steps: ask for the current
// value here, then write back one more in OnPrismSpendTagGet.
void Inventory::RequestPrismSpendTag(char const* tag)
{
    if (Vantle::IPushService* push = InventoryLocal::PushService())
    {
        // The callback is static and bound without an object, so a late answer does not depend on
        // this inventory still existing.
        push->GetTag(tag, Vantle::Delegate2<void, char const*, char const*>(&Inventory::OnPrismSpendTagGet));
    }
}

void Inventory::OnPrismSpendTagGet(char const* tag, char const* value)
{
    Vantle::IPushService* push = InventoryLocal::PushService();
    if (tag == nullptr || *tag == '\0' || push == nullptr)
    {
        return;
    }
    std::string next = "1";
    if (value != nullptr && *value != '\0')
    {
        // A stored "7" becomes "8". Text that does not start with a number parses as 0 and so
        // restarts the count at "1", the same as a missing value.
        next = std::to_string(std::strtoull(value, nullptr, 10) + 1);
    }
    push->SetTag(tag, next.c_str(), "numeric");
}

void Inventory::SaveInventory(TiXmlElement* root) const
{
    using namespace InventoryLocal;
    if (root == nullptr)
    {
        return;
    }
    // Existing elements are updated in place, so entries for items the current catalogue lacks
    // stay in the save untouched.
    TiXmlElement* inventory = TakeChild(root, kInventoryElement);
    WriteUnsigned(TakeChild(inventory, kMoneyElement), kAmountAttribute, m_money);
    WriteUnsigned(TakeChild(inventory, kPremiumElement), kAmountAttribute, m_premium);
    for (auto const& entry : m_items)
    {
        InventoryItem const& item = *entry.second;
        // Items with no maximum quantity have no count worth keeping. The reference id serves as
        // the element name, so an empty one cannot be written.
        if (item.m_maxQuantity > 0 && !item.m_referenceId.IsEmpty())
        {
            TakeChild(inventory, item.m_referenceId._GetPtr())->SetAttribute(kOwnedAttribute, item.m_numberOwned);
        }
    }
    // Rewritten whole: the list is short and only its latest content matters.
    TiXmlElement* delivered = TakeChild(root, kDeliveredElement);
    // Without clearing, each save would append the whole list again after the old one.
    delivered->Clear();
    for (std::string const& id : m_deliveredTransactions)
    {
        TiXmlElement transaction(kTransactionElement);
        transaction.SetAttribute(kIdAttribute, id.c_str());
        delivered->InsertEndChild(transaction);
    }
}

// Stricter than loading, which turns a bad number into 0: here one malformed value rejects the
// whole record. Missing sections are accepted, so a save without an inventory is valid.
bool Inventory::IsInventoryValid(TiXmlElement const* root)
{
    using namespace InventoryLocal;
    TiXmlElement const* inventory = root != nullptr ? root->FirstChildElement(kInventoryElement) : nullptr;
    for (TiXmlElement const* child = inventory != nullptr ? inventory->FirstChildElement() : nullptr; child != nullptr;
         child = child->NextSiblingElement())
    {
        bool const isBalance = std::strcmp(child->Value(), kMoneyElement) == 0 || std::strcmp(child->Value(), kPremiumElement) == 0;
        // Balances may use the full 64 bits, while owned counts are limited to what the int they
        // are loaded into can hold. Any child other than the two balances is taken for an item and
        // needs an owned count.
        bool const valid = isBalance ? IsWholeNumber(child, kAmountAttribute, ULLONG_MAX)
                                     : IsWholeNumber(child, kOwnedAttribute, static_cast<unsigned long long>(INT_MAX));
        if (!valid)
        {
            return false;
        }
    }
    TiXmlElement const* delivered = root != nullptr ? root->FirstChildElement(kDeliveredElement) : nullptr;
    for (TiXmlElement const* transaction = delivered != nullptr ? delivered->FirstChildElement() : nullptr;
         transaction != nullptr; transaction = transaction->NextSiblingElement())
    {
        char const* id = transaction->Attribute(kIdAttribute);
        if (std::strcmp(transaction->Value(), kTransactionElement) != 0 || id == nullptr || *id == '\0')
        {
            return false;
        }
    }
    return true;
}

// Requires the catalogue to be in place, because counts go only to items that exist; reading the
// item file afterwards would replace those items and lose the counts. Without an inventory element
// nothing changes, the delivered list included.
void Inventory::LoadInventory(TiXmlElement* root)
{
    using namespace InventoryLocal;
    TiXmlElement* inventory = root != nullptr ? root->FirstChildElement(kInventoryElement) : nullptr;
    if (inventory == nullptr)
    {
        return;
    }
    m_money = ReadUnsigned(inventory->FirstChildElement(kMoneyElement), kAmountAttribute);
    m_premium = ReadUnsigned(inventory->FirstChildElement(kPremiumElement), kAmountAttribute);
    for (auto& entry : m_items)
    {
        InventoryItem& item = *entry.second;
        int owned = 0;
        TiXmlElement const* element =
            item.m_referenceId.IsEmpty() ? nullptr : inventory->FirstChildElement(item.m_referenceId._GetPtr());
        // An item missing from the save is set to 0 rather than skipped, so counts from an earlier
        // load do not survive.
        if (element == nullptr || element->QueryIntAttribute(kOwnedAttribute, &owned) != TIXML_SUCCESS)
        {
            owned = 0;
        }
        // Capped to the catalogue's current maximum: 5 saved with a maximum of 3 loads as 3.
        item.m_numberOwned = owned < item.m_maxQuantity ? owned : item.m_maxQuantity;
    }
    m_deliveredTransactions.clear();
    TiXmlElement const* delivered = root->FirstChildElement(kDeliveredElement);
    for (TiXmlElement const* transaction = delivered != nullptr ? delivered->FirstChildElement(kTransactionElement) : nullptr;
         transaction != nullptr; transaction = transaction->NextSiblingElement(kTransactionElement))
    {
        char const* id = transaction->Attribute(kIdAttribute);
        if (id != nullptr && *id != '\0')
        {
            // Goes through the normal entry point so that duplicates and the size limit are
            // handled on loading too. The save lists the oldest id first, so the order is kept and
            // an overlong list loses its oldest entries.
            MarkTransactionDelivered(id);
        }
    }
}

// A linear search is enough because MarkTransactionDelivered keeps the list bounded.
bool Inventory::IsTransactionDelivered(std::string const& transactionId) const
{
    for (std::string const& id : m_deliveredTransactions)
    {
        if (id == transactionId)
        {
            return true;
        }
    }
    return false;
}

// Marking the same id twice has no further effect and does not move it to the back, so its age
// counts from the first delivery.
void Inventory::MarkTransactionDelivered(std::string const& transactionId)
{
    if (transactionId.empty() || IsTransactionDelivered(transactionId))
    {
        return;
    }
    m_deliveredTransactions.push_back(transactionId);
    // New ids enter at the back and the oldest leave at the front. With a limit of 3, adding D to
    // A, B, C leaves B, C, D, and A is no longer recognised as delivered.
    while (m_deliveredTransactions.size() > kDeliveredTransactionLimit)
    {
        m_deliveredTransactions.pop_front();
    }
}
