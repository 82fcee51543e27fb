/*
 * Lets the player pick one perk for a gadget slot, free or against a paid item, and puts it into
 * the loadout. Show notes the slot and the item and loads the screen when none is held;
 * SetHighlightedPerk and then PickerConfirm look the perk up for that slot. A free pick goes
 * straight on to ChangeGadget, while a paid one goes through the store and comes back in
 * GadgetRespecPurchased. A null m_respecItem marks the free pick throughout, and m_changedGadget
 * carries the outcome to OnScreenRemoved, which may then have a further gadget offered.
 */
#include "GadgetPicker.h"

#include "GameStateGadgets.h"
#include "GameStateMain.h"

#include "game/base/GameStateMachine.h"
#include "game/store/GadgetControl.h"
#include "game/store/GameAnalytics.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/ui/GameUIComponents.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>

namespace
{
namespace GadgetPickerLocal
{
using namespace GameUIComponents;

const char* const kScreenName = "gadgetSelect";
const char* const kRespecOut = "respecOut";
const char* const kConfirmButton = "@confirmButtonRespec";
const char* const kCost = "@changeGadgetCost";
const char* const kFirstSelectionEvent = "firstGadgetSelected";
const char* const kSelectionEvent = "gadgetSelection";
const char* const kFirstSwapEvent = "firstPrismSpendGadgetSwap";
const char* const kSwapEvent = "prismSpendGadgetSwap";
const char* const kSwapAfterStoreEvent = "firstPurchaseAfterIapGadget";
const char* const kSwapTag = "prism_spend_gadget_swap";
/// The name the gadget screen reports itself by, as the analytics have always received it.
const char* const kGadgetScreenName = "gadets";
const char* const kPopupName = "popup";
/// The last slot whose free pick may open the next one.
const int kLastOpeningSlot = 5;

// A missing machine or a machine without a current state counts as not running.
bool IsRunning(StateMachine* machine, Vantle::AsciiString const& name)
{
    StateMachine::State* state = machine != nullptr ? machine->GetCurrentState() : nullptr;
    return state != nullptr && state->GetName() == name;
}

// Looks the state up by its name, so the result does not tell whether that state is the current
// one; null when the machine or the state is missing.
GameStateGadgets* GadgetsState(StateMachine* machine)
{
    return machine != nullptr ? dynamic_cast<GameStateGadgets*>(machine->GetState(GAME_STATE_GADGETS)) : nullptr;
}

std::string PageNumber(GadgetItemProperties const* item)
{
    // Slots count from 0 and pages from 1: slot 0 gives "1", and a missing item gives "0".
    return std::to_string(item != nullptr ? item->m_gadgetSlot + 1 : 0);
}
} // namespace GadgetPickerLocal
} // namespace

GadgetPicker::GadgetPicker(IGameHost& host, GameParts const& parts)
    : m_host(host), m_parts(parts), m_pickerScreen(nullptr), m_highlightedPerk(-1), m_slot(kNoSlot), m_respecItem(nullptr)
{
}

GadgetPicker::~GadgetPicker() = default;

void GadgetPicker::Init()
{
    using namespace GadgetPickerLocal;
    // Without a UI the screen pointer stays null, which Show takes as the sign to give up.
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    m_pickerScreen = Vantle::UserInterfaceManager::GetInstance()->LoadScreen(Vantle::AsciiString(kScreenName));
    if (m_pickerScreen == nullptr)
    {
        return;
    }
    // Loading alone must not put the popup in the player's way; Show enables it once the slot is
    // known.
    m_pickerScreen->SetIsEnabled(false);
    // Clearing first keeps the listener single if the UI hands back a screen that was set up
    // before.
    m_pickerScreen->GetOnScreenRemovedEvent().RemoveAllListeners();
    m_pickerScreen->GetOnScreenRemovedEvent().AddListener(Vantle::UIEvent<>::Listener(this, &GadgetPicker::OnScreenRemoved));
}

void GadgetPicker::Show(GadgetSlotType slot, InventoryItem* respecItem)
{
    // What an earlier showing chose is dropped before anything can fail. A purchase that completes
    // after this point finds no chosen gadget and changes nothing.
    m_chosenGadget = _GamePropertyPtr<GadgetItemProperties>();
    m_changedGadget = false;
    m_respecItem = respecItem;
    m_slot = slot;
    if (m_pickerScreen == nullptr)
    {
        Init();
    }
    // Still null after Init means that the load failed. The slot and the item stay noted, and the
    // next Show tries the load again.
    if (m_pickerScreen == nullptr)
    {
        return;
    }
    m_pickerScreen->SetIsEnabled(true);
    SetUpPerkPage(m_slot, m_pickerScreen);
}

void GadgetPicker::SetUpPerkPage(GadgetSlotType slot, Vantle::Component* screen)
{
    using namespace GadgetPickerLocal;
    GameStateGadgets::FillSlotNumbers(slot, screen);
    GameStateGadgets::FillPerks(m_host, m_parts, slot, screen, false);
    WorldManager* world = m_host.GetWorldManager();
    // The order decides the look of the page: a paid change wins over an available prestige, and
    // the plain first pick is what remains.
    if (m_respecItem != nullptr)
    {
        Fire(screen, "@triggerRespec");
    }
    else if (world != nullptr && world->IsPrestigeAvailable())
    {
        Fire(screen, "@triggerPrestige");
        world->SetUpPretigeMedalUI(screen);
    }
    else
    {
        Fire(screen, "@triggerInitial");
    }
    Vantle::Component* cost = Find(Find(screen, kConfirmButton), kCost);
    // The price is that of the slot's own respec item, looked up anew, so it is filled in for a
    // free pick as well; the text stays as it was when the slot has no such item.
    if (InventoryItem* item = cost != nullptr ? GameStateGadgets::RespecItem(m_host.GetInventory(), slot) : nullptr)
    {
        SetPlainText(cost, GameStateGadgets::RespecPriceText(item->GetCost()));
    }
}

// Notes the perk even when the slot has no gadget for it, since PickerConfirm repeats the lookup
// from m_highlightedPerk and stops there on an empty result.
bool GadgetPicker::SetHighlightedPerk(int perk)
{
    GadgetControl* loadout = m_host.GetGadgetControl();
    m_highlightedPerk = perk;
    m_chosenGadget = loadout != nullptr ? loadout->GetGadgetItemProp(m_slot, perk) : _GamePropertyPtr<GadgetItemProperties>();
    // A perk the slot has not cannot be confirmed.
    return m_chosenGadget && loadout != nullptr && !m_chosenGadget->GetID().Equals(loadout->GetGadgetEquipped(m_slot));
}

void GadgetPicker::PickerConfirm()
{
    using namespace GadgetPickerLocal;
    GadgetControl* loadout = m_host.GetGadgetControl();
    m_chosenGadget = loadout != nullptr ? loadout->GetGadgetItemProp(m_slot, m_highlightedPerk) : _GamePropertyPtr<GadgetItemProperties>();
    if (!m_chosenGadget)
    {
        return;
    }
    if (m_respecItem != nullptr)
    {
        Inventory* store = m_host.GetInventory();
        // The gadget already in the slot is not bought a second time. Nothing changes here yet:
        // the loadout is touched when the store reports back to GadgetRespecPurchased.
        if (store != nullptr && !m_chosenGadget->GetID().Equals(loadout->GetGadgetEquipped(m_slot)))
        {
            store->Purchase(m_respecItem, Inventory::PurchaseDelegate(this, &GadgetPicker::GadgetRespecPurchased), true);
        }
        return;
    }
    char const* id = m_chosenGadget->GetID()._GetPtr();
    PlayerSaveData* player = &m_parts.GetGameSave().GetPlayerSaveData();
    if (player != nullptr)
    {
        player->SendFirstAnalytic(PlayerSaveData::FIRST_GADGET_SELECTION,
                                  [id] { GameAnalytics::EventRecord(kFirstSelectionEvent).Set("GADGET_NAME", id).Send(); });
    }
    // The same popup serves two places, so the event tells the gadget screen from the others by
    // the state that runs now.
    GameAnalytics::EventRecord(kSelectionEvent)
        .Set("SELECTION_SCREEN", IsRunning(m_host.GetStateMachine(), GAME_STATE_GADGETS) ? kGadgetScreenName : kPopupName)
        .Set("GADGET_NAME", id)
        .Set("GADGET_PAGE_NUMBER", PageNumber(m_chosenGadget.Get()).c_str())
        .Send();
    ChangeGadget();
}

void GadgetPicker::GadgetRespecPurchased(InventoryItem* item, bool success)
{
    using namespace GadgetPickerLocal;
    // The report has to be a success for the item of this very showing. A Show in between clears
    // the chosen gadget and may bring another item, and the report is then ignored.
    if (!success || item == nullptr || item != m_respecItem || !m_chosenGadget)
    {
        return;
    }
    ChangeGadget();
    // The panel fades out and the picker then closes whole: a faded picker left up kept its
    // shade over the screens beneath and its unseen buttons under the player's taps.
    if (m_pickerScreen != nullptr)
    {
        m_pickerScreen->PlayAnimation(Vantle::AsciiString(kRespecOut), true,
                                      Vantle::Component::AnimationFinishedDelegate(this, &GadgetPicker::OnRespecFadedOut));
    }
    char const* id = m_chosenGadget->GetID()._GetPtr();
    std::string const page = PageNumber(m_chosenGadget.Get());
    PlayerSaveData* player = &m_parts.GetGameSave().GetPlayerSaveData();
    if (player != nullptr)
    {
        player->SendFirstAnalytic(PlayerSaveData::FIRST_PRISM_SPEND, [&] {
            GameAnalytics::EventRecord(kFirstSwapEvent).Set("GADGET_PAGE_NUMBER", page.c_str()).Set("GADGET_NAME", id).Send();
        });
    }
    GameAnalytics::EventRecord(kSwapEvent)
        .Set("GADGET_PAGE_NUMBER", page.c_str())
        .Set("GADGET_NAME", id)
        .Set("GADGET_COST", static_cast<long long>(item->GetCost()))
        .Send();
    Inventory* store = m_host.GetInventory();
    // The flag is cleared after the event, so one store purchase is followed by one such event at
    // most.
    if (store != nullptr && store->IsFirstPurchaseAfterStorePurchase())
    {
        GameAnalytics::EventRecord(kSwapAfterStoreEvent)
            .Set("GADGET_PAGE_NUMBER", page.c_str())
            .Set("GADGET_NAME", id)
            .Set("GADGET_COST", static_cast<long long>(item->GetCost()))
            .Send();
        store->SetFirstPurchaseAfterStorePurchase(false);
    }
    GameAnalytics::EventRecord(kSelectionEvent).Set("GADGET_NAME", id).Set("GADGET_PAGE_NUMBER", page.c_str()).Send();
    Inventory::RequestPrismSpendTag(kSwapTag);
}

// The common end of both kinds of pick. The loadout changes first, since the refreshed pages and
// the save are to show the new gadget.
void GadgetPicker::ChangeGadget()
{
    using namespace GadgetPickerLocal;
    m_changedGadget = true;
    if (GadgetControl* loadout = m_host.GetGadgetControl())
    {
        loadout->SetGadgetEquipped(static_cast<unsigned int>(m_slot), m_chosenGadget);
    }
    if (GameStateGadgets* gadgets = GadgetsState(m_host.GetStateMachine()))
    {
        gadgets->RefreshPage(m_slot);
        // A free pick may open the next slot's lock.
        if (m_respecItem == nullptr && m_slot <= kLastOpeningSlot)
        {
            // With slot 5 the page of slot 6 is refreshed too; slot 6 has no page after it. A paid
            // change replaces a gadget in a slot that is open already, so it skips this.
            gadgets->RefreshPage(m_slot + 1);
        }
    }
    m_parts.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS);
}

void GadgetPicker::OnRespecFadedOut(Vantle::AsciiString const&)
{
    Close();
}

void GadgetPicker::Close()
{
    if (m_pickerScreen == nullptr || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    // Has to come before the removal: OnScreenRemoved reads the flag and would otherwise offer
    // another gadget to a player who is leaving.
    m_changedGadget = false;
    Vantle::UserInterfaceManager::GetInstance()->RemoveActiveScreen(Vantle::AsciiString(GadgetPickerLocal::kScreenName));
}

void GadgetPicker::OnScreenRemoved(Vantle::Component*)
{
    m_pickerScreen = nullptr;
    // Copied and cleared before the call below, as offering the next gadget can open this picker
    // again and must find it in its starting state.
    bool const changed = m_changedGadget;
    m_changedGadget = false;
    StateMachine* machine = m_host.GetStateMachine();
    // A true answer also proves that the machine and its current state are not null, which the
    // cast below relies on.
    if (changed && GadgetPickerLocal::IsRunning(m_host.GetStateMachine(), GAME_STATE_MAIN))
    {
        if (GameStateMain* main = dynamic_cast<GameStateMain*>(machine->GetCurrentState()))
        {
            main->CheckForLeftoverGadgetToAward();
        }
    }
}
