/*
 * Serves the script commands of the shop-like screens: the space screen, the weapon and upgrade
 * screens, the perk picker and the currency bar. A command finds its target through the host at
 * the moment it is called. Some need their state to be the running one, while others accept the
 * registered state object even when it is not current. Buying an armour upgrade takes two steps,
 * LevelUpColour starting the purchase and OnUpgradePurchased finishing it, with the store item
 * carrying the calling component between them. Register binds the callbacks to the host, which
 * must outlive them.
 */
#include "StoreUICallbacks.h"

#include "GadgetPicker.h"
#include "GameStateGadgets.h"
#include "GameStateWeapons.h"
#include "IntroState.h"

#include "audio/cues/SoundProperties.h"
#include "core/base/MissingNames.h"
#include "definitions/textforms/Serialization.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/SnakeSegment.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/store/GadgetControl.h"
#include "game/store/GameAnalytics.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/ui/GameUIComponents.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "properties/EnumDefinition.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace
{
namespace StoreUICallbacksLocal
{
using namespace GameUIComponents;

typedef Vantle::UIMessageResponse::UIMessageResponse Response;
typedef std::vector<Vantle::UICallback::Parameter> Parameters;

// Continue is also the answer of most commands that found nothing to act on. Abort is kept for the
// three intro purchases, SetWeaponTab, the two weapon demo commands and PickAPerk, when their
// state is missing or the parameter count is wrong.
const Response kHandled = Vantle::UIMessageResponse::Continue;
const Response kRefused = Vantle::UIMessageResponse::Abort;
/// The second spawn position of the space screen sits this far left of where it would be.
const float kSecondSpawnShift = 300.0f;
// Compared with the script's own number as it stands, so the shifted position is the one the
// script calls 2.
const int kSecondSpawnIndex = 2;
const char* const kTopBar = "topBar";
const char* const kTokenAmount = "@tokenAmount";
const char* const kSegmentBuilder = "SnakeSegment";
const char* const kArmourBar = "armourBar";
const char* const kGetLife = "getLife";
const char* const kBuyCue = "uiBuyPremium";
const char* const kFirstUpgradeEvent = "firstPrismSpendArmourUpgrade";
const char* const kUpgradeEvent = "prismSpendArmourUpgrade";
const char* const kUpgradeTag = "prism_spend_armour_upgrade";
// The picker's two confirm buttons. PickAPerk switches both together, so it need not know which
// one is on show.
const char* const kConfirmButtons[] = {"confirmButtonInitial", "confirmButtonRespec"};

using GameUICallbackShape::Text;

/// The leading decimal digits after optional blanks and a sign; 0 without digits.
long long LeadingInt(Parameters const& parameters, size_t index)
{
    // More lenient than Deserialize: "250x" gives 250 and "-40" gives -40.
    return std::atoll(Text(parameters, index).c_str());
}

StateMachine::State* CurrentState(IGameHost& host)
{
    StateMachine* machine = host.GetStateMachine();
    return machine != nullptr ? machine->GetCurrentState() : nullptr;
}

// False as well when there is no state machine or no current state, so callers need no test of
// their own before asking.
bool IsRunning(IGameHost& host, Vantle::AsciiString const& name)
{
    StateMachine::State* state = CurrentState(host);
    return state != nullptr && state->GetName() == name;
}

/// The registered state object of that name and type, whether it runs or not.
template <typename T>
T* StateObject(IGameHost& host, Vantle::AsciiString const& name)
{
    StateMachine* machine = host.GetStateMachine();
    // An object registered under that name but of another type gives null, as does a host without
    // a state machine.
    return machine != nullptr ? dynamic_cast<T*>(machine->GetState(name)) : nullptr;
}

/// The space state while it runs; null in any other state.
IntroState* RunningIntro(IGameHost& host)
{
    // Both the name and the type must fit. The cast guards against a state that carries the
    // intro's name without being an IntroState.
    return IsRunning(host, GAME_STATE_INTRO) ? dynamic_cast<IntroState*>(CurrentState(host)) : nullptr;
}

// Gives the weapons state even while another state runs. Commands that must act only on the open
// weapon screen combine it with IsRunning.
GameStateWeapons* Weapons(IGameHost& host)
{
    return StateObject<GameStateWeapons>(host, GAME_STATE_WEAPONS);
}

/// The colour an enumerator name gives; red for a name outside the enumeration.
SegmentColour::Colour ColourNamed(std::string const& name)
{
    EnumDefinition const* colours = FindEnumDefinition(Vantle::AsciiString("SegmentColour"));
    // Needed because 0 may be a real colour's value; only this flag tells it from a failed lookup.
    // Names are looked up as given, so callers put them into the enumeration's spelling first.
    bool found = false;
    int const value = colours != nullptr ? colours->GetValue(Vantle::AsciiString(name.c_str()), &found) : 0;
    return found ? static_cast<SegmentColour::Colour>(value) : SegmentColour::red;
}

// The name must not be null, as std::string cannot be built from a null pointer; an empty one
// comes back empty. LevelUpColour uses this to turn a colour's name into the start of a store
// group's name.
std::string Capitalised(char const* name)
{
    std::string text(name);
    if (!text.empty())
    {
        // toupper is defined only for values an unsigned char can hold and for EOF, so a plain
        // char that is negative has to be converted first.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// Takes its text by value and changes that copy, so the caller's string keeps its capitals.
// OnUpgradePurchased relies on this: it reports the colour as spelt in the item's ID but looks it
// up in lower case.
std::string LowerCase(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}
} // namespace StoreUICallbacksLocal
} // namespace

#define VANTLE_CALLBACK_SHAPE VANTLE_GAME_UI_CALLBACK_SHAPE

// Shortens the engine's parameter type constants for the list below, so P(NUMBER) names
// PARAM_TYPE_NUMBER, and is undefined again straight after it.
#define P(name) Vantle::AsciiString(Vantle::UICallback::PARAM_TYPE_##name)

// Each entry gives the callback's name, its least and greatest parameter count, then one type per
// parameter. SpawnSpaceSegment, for instance, takes exactly two: the builder's name as a string,
// then a number for the position. The types must follow the order in which Call indexes its
// parameters.
VANTLE_CALLBACK_SHAPE(IntroBuySegment, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(IntroEnableReconfigure, 0, 0)
VANTLE_CALLBACK_SHAPE(IntroRepairAll, 0, 0)
VANTLE_CALLBACK_SHAPE(SpawnSpaceSegment, 2, 2, P(STRING), P(NUMBER))
VANTLE_CALLBACK_SHAPE(LevelUpColour, 0, 0)
VANTLE_CALLBACK_SHAPE(PurchaseScreenInit, 0, 0)
VANTLE_CALLBACK_SHAPE(MiniPurchasesExit, 0, 0)
VANTLE_CALLBACK_SHAPE(PremiumTallyStart, 0, 0)
VANTLE_CALLBACK_SHAPE(PremiumTallyEnd, 0, 0)
VANTLE_CALLBACK_SHAPE(TopBarUpdateValues, 0, 0)
VANTLE_CALLBACK_SHAPE(GiveCash, 1, 1, P(NUMBER))
VANTLE_CALLBACK_SHAPE(SetWeaponTab, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(WeaponPurchase, 0, 0)
VANTLE_CALLBACK_SHAPE(WeaponEquip, 0, 0)
VANTLE_CALLBACK_SHAPE(StartWeaponDemo, 0, 0)
VANTLE_CALLBACK_SHAPE(StopWeaponDemo, 0, 0)
VANTLE_CALLBACK_SHAPE(CheckWeaponChange, 0, 0)
VANTLE_CALLBACK_SHAPE(UpdateWeaponScreen, 0, 0)
VANTLE_CALLBACK_SHAPE(CallTriggerIfNewWeapons, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(PickAPerk, 1, 1, P(NUMBER))
VANTLE_CALLBACK_SHAPE(ConfirmPerk, 0, 0)
VANTLE_CALLBACK_SHAPE(RespecGadget, 0, 0)
VANTLE_CALLBACK_SHAPE(GiveGadget, 0, 0)

#undef P
#undef VANTLE_CALLBACK_SHAPE

std::string StoreUICallbacks::UpgradeColourText(std::string const& id)
{
    // Cuts at the first capital U, so "RedUpgrade2" gives "Red" and "BlueUpgrade1" gives "Blue",
    // its small u being passed over. An ID that starts with U gives an empty text, and one without
    // any comes back whole.
    size_t const upgrade = id.find('U');
    return upgrade == std::string::npos ? id : id.substr(0, upgrade);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_IntroBuySegment::Call(Vantle::Component*,
                                                                              std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    // The three intro purchases share this pattern: without the running space state they answer
    // Abort, so a script learns that nothing could be bought.
    IntroState* intro = RunningIntro(m_host);
    if (intro == nullptr)
    {
        return kRefused;
    }
    intro->BuySegment(Vantle::AsciiString(Text(parameters, 0).c_str()));
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_IntroEnableReconfigure::Call(Vantle::Component*,
                                                                                     std::vector<Parameter> const&)
{
    using namespace StoreUICallbacksLocal;
    IntroState* intro = RunningIntro(m_host);
    if (intro == nullptr)
    {
        return kRefused;
    }
    intro->BuyReconfigure();
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_IntroRepairAll::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace StoreUICallbacksLocal;
    IntroState* intro = RunningIntro(m_host);
    if (intro == nullptr)
    {
        return kRefused;
    }
    intro->BuyRepairAll();
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SpawnSpaceSegment::Call(Vantle::Component*,
                                                                                std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    IntroState* intro = RunningIntro(m_host);
    EntityManager* manager = EntityManager::GetInstance();
    // Unlike the intro purchases, a spawn that cannot happen is passed over with Continue, so the
    // rest of the script still runs.
    if (intro == nullptr || manager == nullptr)
    {
        return kHandled;
    }
    int const index = static_cast<int>(LeadingInt(parameters, 1));
    EntitySpawnInfo info;
    info.m_position = intro->GetNextSpawnPos(index);
    // Only index 2 is moved: a position of x = 500 becomes 200, with the other coordinates as they
    // were.
    if (index == kSecondSpawnIndex)
    {
        info.m_position.x -= kSecondSpawnShift;
    }
    IEntity* created = manager->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(Text(parameters, 0).c_str()));
    // The static cast is unchecked and rests on Create being asked for ENTITY_TYPE_SEGMENT; a
    // different type above would make it invalid. A null result stays null through the cast and is
    // skipped.
    if (SnakeSegment* segment = static_cast<SnakeSegment*>(created))
    {
        segment->SpawnInIntro(false);
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_LevelUpColour::Call(Vantle::Component* caller,
                                                                            std::vector<Parameter> const&)
{
    using namespace StoreUICallbacksLocal;
    // The colour to upgrade is the one on the open weapon tab, so the state has to be running and
    // not merely registered.
    GameStateWeapons* weapons = IsRunning(m_host, GAME_STATE_WEAPONS) ? Weapons(m_host) : nullptr;
    Inventory* store = m_host.GetInventory();
    if (weapons == nullptr || store == nullptr)
    {
        return kHandled;
    }
    SegmentColour::Colour const colour = weapons->GetCurrentColour();
    EnumDefinition const* colours = FindEnumDefinition(Vantle::AsciiString("SegmentColour"));
    Vantle::AsciiString const name = colours != nullptr ? colours->GetNameForValue(colour) : Vantle::AsciiString();
    // Builds the name of the colour's store group: "red" gives "RedUpgrades". A name without text
    // has a null pointer, which is replaced by "" because Capitalised cannot take null; the group
    // is then plain "Upgrades".
    std::string const group = Capitalised(name._GetPtr() != nullptr ? name._GetPtr() : "") + "Upgrades";
    InventoryItem* item = store->GetFirstUnownedItemInGroup(Vantle::AsciiString(group.c_str()));
    // No item left to buy in the group, for instance because the colour is fully upgraded, ends
    // the command quietly.
    if (item == nullptr)
    {
        return kHandled;
    }
    // The delegate receives only the item and the result, so the button that asked travels along
    // as the item's user data. It has to be set before Purchase, which may report back before it
    // returns.
    item->SetUserData(caller);
    store->Purchase(item, Inventory::PurchaseDelegate(this, &UICallback_LevelUpColour::OnUpgradePurchased), true);
    return kHandled;
}

// Runs when the store reports on the purchase. It marks the segment atlas for rebuilding, plays
// the armour bar and sound feedback, refreshes the open tab and sends the analytics. A failed
// purchase leaves at the top, so none of this happens for it.
void UICallback_LevelUpColour::OnUpgradePurchased(InventoryItem* item, bool success)
{
    using namespace StoreUICallbacksLocal;
    if (!success || item == nullptr)
    {
        return;
    }
    EntityManager* manager = EntityManager::GetInstance();
    IEntityBuilder* builder = manager != nullptr ? manager->GetBuilder(Vantle::AsciiString(kSegmentBuilder)) : nullptr;
    // The builder is found by name and then checked by type; if either fails, the rebuild is left
    // out and the rest of the feedback still follows.
    if (SnakeSegment::Builder* segments = dynamic_cast<SnakeSegment::Builder*>(builder))
    {
        segments->SetAtlasRebuildRequired();
    }
    std::string const id = item->GetID()._GetPtr();
    std::string const colourText = StoreUICallbacks::UpgradeColourText(id);
    // For the ID "RedUpgrade2" the colour text is "Red", which is put into lower case to match the
    // enumerator "red". A text that matches no enumerator would give red as well.
    SegmentColour::Colour const colour = ColourNamed(LowerCase(colourText));
    // Must be cast back to the very type LevelUpColour stored, a Vantle::Component pointer, since
    // the user data carries no type of its own.
    Vantle::Component* caller = static_cast<Vantle::Component*>(item->GetUserData());
    // The armour bar is looked for beside the calling button, under their common parent. A button
    // without a parent gets no animation, but the purchase still counts.
    Vantle::Component* bar = caller != nullptr && caller->GetParent() != nullptr
                                 ? caller->GetParent()->FindChildComponent(Vantle::AsciiString(kArmourBar))
                                 : nullptr;
    if (bar != nullptr)
    {
        // The bar's children are named by number. When the host gives level 2 for the colour,
        // "getLife" is played on the child called "3".
        std::string const level = std::to_string(m_host.GetColourLevel(colour) + 1);
        Play(bar->FindChildComponent(Vantle::AsciiString(level.c_str())), kGetLife);
    }
    if (SoundProperties* sounds = m_host.GetSoundProperties())
    {
        sounds->PlayCue(Vantle::AsciiString(kBuyCue));
    }
    // Asked again here because the player may have left the weapon screen between the order and
    // its completion.
    if (GameStateWeapons* weapons = IsRunning(m_host, GAME_STATE_WEAPONS) ? Weapons(m_host) : nullptr)
    {
        weapons->RefreshCurrentTab();
    }
    // The lambda captures the local texts by reference, so it must be run before this method
    // returns and must not be stored. Whether it runs at all is left to the player's save data.
    m_parts.GetGameSave().GetPlayerSaveData().SendFirstAnalytic(PlayerSaveData::FIRST_PRISM_SPEND, [&] {
        GameAnalytics::EventRecord(kFirstUpgradeEvent).Set("WEAPON_COLOUR", colourText.c_str()).Set("UPGRADE_NAME", id.c_str()).Send();
    });
    // Sent for each successful upgrade, the first included, and it alone carries the cost.
    GameAnalytics::EventRecord(kUpgradeEvent)
        .Set("WEAPON_COLOUR", colourText.c_str())
        .Set("UPGRADE_NAME", id.c_str())
        .Set("UPGRADE_COST", static_cast<long long>(item->GetCost()))
        .Send();
    Inventory::RequestPrismSpendTag(kUpgradeTag);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PurchaseScreenInit::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (Inventory* store = m_host.GetInventory())
    {
        store->DisplayPrismConversionScreen(nullptr);
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_MiniPurchasesExit::Call(Vantle::Component* caller,
                                                                               std::vector<Parameter> const&)
{
    if (Inventory* store = m_host.GetInventory())
    {
        // Only there to receive the store's answer, which is not used: the script goes on either
        // way.
        bool handled = false;
        store->InAppExitButtonCallback(caller, handled);
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PremiumTallyStart::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    // The host does the work of both halves of the tally. No state is kept here between the start
    // and PremiumTallyEnd, so pairing the two calls is up to the script.
    m_host.TopBarStartPremiumTravellers();
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PremiumTallyEnd::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    m_host.TopBarEndPremiumTravellers();
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_TopBarUpdateValues::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace StoreUICallbacksLocal;
    Inventory* store = m_host.GetInventory();
    // The interface manager is tested before GetInstance is called on it, as it may not exist at
    // this point.
    if (store == nullptr || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return kHandled;
    }
    // The bar is obtained by displaying it, so this command also brings up a top bar that was not
    // on show.
    Vantle::ComponentScreen* bar = Vantle::UserInterfaceManager::GetInstance()->DisplayScreen(Vantle::AsciiString(kTopBar));
    if (ComponentTextAnimated* tokens = FindAs<ComponentTextAnimated>(bar, kTokenAmount))
    {
        // Start and target are given the same amount, so the text jumps straight to the current
        // premium with nothing left to count up.
        tokens->SetStartValue(store->GetCurrentPremium());
        tokens->SetTargetValue(store->GetCurrentPremium());
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_GiveCash::Call(Vantle::Component*, std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    Inventory* store = m_host.GetInventory();
    if (store == nullptr)
    {
        return kHandled;
    }
    // Taken with its sign: a negative amount takes cash away, never below nothing.
    store->AddMoney(static_cast<unsigned long long>(LeadingInt(parameters, 0)));
    // The display and the save both come after the money has changed, so the progress written to
    // disk already contains the new amount. Saving first would lose the change if the game closed
    // before the next save.
    m_host.UpdateCurrencyDisplay(0, true, true);
    m_parts.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS);
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SetWeaponTab::Call(Vantle::Component*, std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    GameStateWeapons* weapons = Weapons(m_host);
    // Checks the count itself before reading the colour name. It asks only for the registered
    // weapons state, so a tab can be chosen before the screen is the running one.
    if (parameters.size() != 1 || weapons == nullptr)
    {
        return kRefused;
    }
    // The name goes to the lookup without being put into lower case, so the script must spell it
    // as the enumeration does. A name that is not found selects the red tab.
    weapons->ChangeCurrentTab(ColourNamed(Text(parameters, 0)), true);
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_WeaponPurchase::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    // The press is passed on whenever the weapons state is registered, whether or not it is
    // running. WeaponEquip works in the same way.
    if (GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons(m_host))
    {
        weapons->PurchaseButtonPressed();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_WeaponEquip::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons(m_host))
    {
        weapons->EquipButtonPressed();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_StartWeaponDemo::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons(m_host);
    // A demo that cannot be started answers Abort, and StopWeaponDemo does likewise, so both ends
    // of a demo script react alike to a missing weapons state.
    if (weapons == nullptr)
    {
        return StoreUICallbacksLocal::kRefused;
    }
    weapons->StartWeaponDemo();
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_StopWeaponDemo::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons(m_host);
    if (weapons == nullptr)
    {
        return StoreUICallbacksLocal::kRefused;
    }
    weapons->StopWeaponDemo();
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_CheckWeaponChange::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (m_host.ShouldDisplayWeaponNotification())
    {
        m_host.ShowWeaponNotification();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_UpdateWeaponScreen::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace StoreUICallbacksLocal;
    GameStateWeapons* weapons = IsRunning(m_host, GAME_STATE_WEAPONS) ? Weapons(m_host) : nullptr;
    if (weapons != nullptr)
    {
        weapons->UpdateTabIcons();
        // Passes the current colour back in, so the tab's contents are brought up to date while
        // the player's choice stays the same.
        weapons->ChangeCurrentTab(weapons->GetCurrentColour(), false);
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_CallTriggerIfNewWeapons::Call(Vantle::Component* caller,
                                                                                      std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    GadgetControl* loadout = m_host.GetGadgetControl();
    std::list<_GamePropertyPtr<WeaponItemProperties>> fresh;
    // The list is filled only because GetNewWeapons needs somewhere to write; just its yes or no
    // is used. The null test on loadout has to come first, as the call goes through it.
    if (loadout == nullptr || !loadout->GetNewWeapons(fresh) || caller == nullptr)
    {
        return kHandled;
    }
    Vantle::AsciiString const path(Text(parameters, 0).c_str());
    // The trigger may sit below the caller or anywhere under the UI root: both are tried, and only
    // a name neither has is missing.
    bool fired = caller->InvokeTriggerIfPresent(path);
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::Component* root = Vantle::UserInterfaceManager::GetInstance()->GetRootComponent();
        // The call on the root stands to the left of the || on purpose: with the operands swapped,
        // a trigger already fired on the caller would keep the root from being tried. Both may
        // fire in the same call.
        fired = (root != nullptr && root->InvokeTriggerIfPresent(path)) || fired;
    }
    if (!fired)
    {
        // Reported only after both places have failed, so a trigger found in just one of them does
        // not count as missing. The path's pointer may be null for an empty text and is replaced
        // by "".
        Vantle::MissingNames::Report(Vantle::MissingNames::kTrigger, path._GetPtr() != nullptr ? path._GetPtr() : "",
                                     Vantle::MissingNames::Where());
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PickAPerk::Call(Vantle::Component* caller, std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    if (parameters.size() != 1)
    {
        return kRefused;
    }
    GadgetPicker* picker = m_host.GetGadgetPicker();
    // Highlights the chosen perk as well as asking whether it may be taken. Without a picker the
    // answer is no, so the buttons end up disabled.
    bool const allowed = picker != nullptr && picker->SetHighlightedPerk(Vantle::Deserialize<int>(Text(parameters, 0).c_str()));
    Vantle::Component* parent = caller != nullptr ? caller->GetParent() : nullptr;
    for (char const* name : kConfirmButtons)
    {
        // Plays "enabled" or "disabled" on both confirm buttons beside the caller. A missing
        // parent is passed on as a null component, so Play has to accept null.
        Play(parent != nullptr ? parent->FindChildComponent(Vantle::AsciiString(name)) : nullptr, allowed ? "enabled" : "disabled");
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ConfirmPerk::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (GadgetPicker* picker = m_host.GetGadgetPicker())
    {
        picker->PickerConfirm();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_RespecGadget::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    // Uses the registered gadgets state even when it is not the running one, so the press is
    // judged by that state itself.
    if (GameStateGadgets* gadgets = StoreUICallbacksLocal::StateObject<GameStateGadgets>(m_host, GAME_STATE_GADGETS))
    {
        gadgets->RespecButtonPressed();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_GiveGadget::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    WorldManager* world = m_host.GetWorldManager();
    GadgetPicker* picker = m_host.GetGadgetPicker();
    if (world != nullptr && picker != nullptr)
    {
        // The picker gets one less than the capital progression: at progression 4 it is shown for
        // 3.
        picker->Show(world->GetProgress().m_capitalProgression - 1, nullptr);
    }
    return StoreUICallbacksLocal::kHandled;
}

// Creates one instance of each callback shaped above and hands its ownership to `bound`.
// LevelUpColour and GiveCash also receive the parts, through which they reach the game's save, so
// the parts must outlive them too. A callback that has a class and a shape but no Add here stays
// unknown to the manager.
void StoreUICallbacks::Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& manager, IGameHost& host,
                                GameParts const& parts)
{
    bound.Add(manager, std::make_unique<UICallback_IntroBuySegment>(host));
    bound.Add(manager, std::make_unique<UICallback_IntroEnableReconfigure>(host));
    bound.Add(manager, std::make_unique<UICallback_IntroRepairAll>(host));
    bound.Add(manager, std::make_unique<UICallback_LevelUpColour>(host, parts));
    bound.Add(manager, std::make_unique<UICallback_PickAPerk>(host));
    bound.Add(manager, std::make_unique<UICallback_PurchaseScreenInit>(host));
    bound.Add(manager, std::make_unique<UICallback_ConfirmPerk>(host));
    bound.Add(manager, std::make_unique<UICallback_RespecGadget>(host));
    bound.Add(manager, std::make_unique<UICallback_GiveGadget>(host));
    bound.Add(manager, std::make_unique<UICallback_SetWeaponTab>(host));
    bound.Add(manager, std::make_unique<UICallback_WeaponPurchase>(host));
    bound.Add(manager, std::make_unique<UICallback_WeaponEquip>(host));
    bound.Add(manager, std::make_unique<UICallback_StartWeaponDemo>(host));
    bound.Add(manager, std::make_unique<UICallback_StopWeaponDemo>(host));
    bound.Add(manager, std::make_unique<UICallback_MiniPurchasesExit>(host));
    bound.Add(manager, std::make_unique<UICallback_PremiumTallyStart>(host));
    bound.Add(manager, std::make_unique<UICallback_PremiumTallyEnd>(host));
    bound.Add(manager, std::make_unique<UICallback_CheckWeaponChange>(host));
    bound.Add(manager, std::make_unique<UICallback_UpdateWeaponScreen>(host));
    bound.Add(manager, std::make_unique<UICallback_CallTriggerIfNewWeapons>(host));
    bound.Add(manager, std::make_unique<UICallback_TopBarUpdateValues>(host));
    bound.Add(manager, std::make_unique<UICallback_GiveCash>(host, parts));
    bound.Add(manager, std::make_unique<UICallback_SpawnSpaceSegment>(host));
}
