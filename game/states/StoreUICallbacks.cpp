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

const Response kHandled = Vantle::UIMessageResponse::Continue;
const Response kRefused = Vantle::UIMessageResponse::Abort;
/// The second spawn position of the space screen sits this far left of where it would be.
const float kSecondSpawnShift = 300.0f;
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
const char* const kConfirmButtons[] = {"confirmButtonInitial", "confirmButtonRespec"};

using GameUICallbackShape::Text;

/// The leading decimal digits after optional blanks and a sign; 0 without digits.
long long LeadingInt(Parameters const& parameters, size_t index)
{
    return std::atoll(Text(parameters, index).c_str());
}

IGameHost* CallbackHost()
{
    return IGameHost::Get();
}

Inventory* Store()
{
    IGameHost* host = CallbackHost();
    return host != nullptr ? host->GetInventory() : nullptr;
}

StateMachine::State* CurrentState()
{
    IGameHost* host = CallbackHost();
    StateMachine* machine = host != nullptr ? host->GetStateMachine() : nullptr;
    return machine != nullptr ? machine->GetCurrentState() : nullptr;
}

bool IsRunning(Vantle::AsciiString const& name)
{
    StateMachine::State* state = CurrentState();
    return state != nullptr && state->GetName() == name;
}

/// The registered state object of that name and type, whether it runs or not.
template <typename T>
T* StateObject(Vantle::AsciiString const& name)
{
    IGameHost* host = CallbackHost();
    StateMachine* machine = host != nullptr ? host->GetStateMachine() : nullptr;
    return machine != nullptr ? dynamic_cast<T*>(machine->GetState(name)) : nullptr;
}

/// The space state while it runs; null in any other state.
IntroState* RunningIntro()
{
    return IsRunning(GAME_STATE_INTRO) ? dynamic_cast<IntroState*>(CurrentState()) : nullptr;
}

GameStateWeapons* Weapons()
{
    return StateObject<GameStateWeapons>(GAME_STATE_WEAPONS);
}

GadgetPicker* Picker()
{
    IGameHost* host = CallbackHost();
    return host != nullptr ? host->GetGadgetPicker() : nullptr;
}

/// The colour an enumerator name gives; red for a name outside the enumeration.
SegmentColour::Colour ColourNamed(std::string const& name)
{
    EnumDefinition const* colours = FindEnumDefinition(Vantle::AsciiString("SegmentColour"));
    bool found = false;
    int const value = colours != nullptr ? colours->GetValue(Vantle::AsciiString(name.c_str()), &found) : 0;
    return found ? static_cast<SegmentColour::Colour>(value) : SegmentColour::red;
}

std::string Capitalised(char const* name)
{
    std::string text(name);
    if (!text.empty())
    {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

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

#define P(name) Vantle::AsciiString(Vantle::UICallback::PARAM_TYPE_##name)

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
    size_t const upgrade = id.find('U');
    return upgrade == std::string::npos ? id : id.substr(0, upgrade);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_IntroBuySegment::Call(Vantle::Component*,
                                                                              std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    IntroState* intro = RunningIntro();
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
    IntroState* intro = RunningIntro();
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
    IntroState* intro = RunningIntro();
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
    IntroState* intro = RunningIntro();
    EntityManager* manager = EntityManager::GetInstance();
    if (intro == nullptr || manager == nullptr)
    {
        return kHandled;
    }
    int const index = static_cast<int>(LeadingInt(parameters, 1));
    EntitySpawnInfo info;
    info.m_position = intro->GetNextSpawnPos(index);
    if (index == kSecondSpawnIndex)
    {
        info.m_position.x -= kSecondSpawnShift;
    }
    IEntity* created = manager->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(Text(parameters, 0).c_str()));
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
    GameStateWeapons* weapons = IsRunning(GAME_STATE_WEAPONS) ? Weapons() : nullptr;
    Inventory* store = Store();
    if (weapons == nullptr || store == nullptr)
    {
        return kHandled;
    }
    SegmentColour::Colour const colour = weapons->GetCurrentColour();
    EnumDefinition const* colours = FindEnumDefinition(Vantle::AsciiString("SegmentColour"));
    Vantle::AsciiString const name = colours != nullptr ? colours->GetNameForValue(colour) : Vantle::AsciiString();
    std::string const group = Capitalised(name._GetPtr() != nullptr ? name._GetPtr() : "") + "Upgrades";
    InventoryItem* item = store->GetFirstUnownedItemInGroup(Vantle::AsciiString(group.c_str()));
    if (item == nullptr)
    {
        return kHandled;
    }
    item->SetUserData(caller);
    store->Purchase(item, Inventory::PurchaseDelegate(this, &UICallback_LevelUpColour::OnUpgradePurchased), true);
    return kHandled;
}

void UICallback_LevelUpColour::OnUpgradePurchased(InventoryItem* item, bool success)
{
    using namespace StoreUICallbacksLocal;
    if (!success || item == nullptr)
    {
        return;
    }
    EntityManager* manager = EntityManager::GetInstance();
    IEntityBuilder* builder = manager != nullptr ? manager->GetBuilder(Vantle::AsciiString(kSegmentBuilder)) : nullptr;
    if (SnakeSegment::Builder* segments = dynamic_cast<SnakeSegment::Builder*>(builder))
    {
        segments->SetAtlasRebuildRequired();
    }
    std::string const id = item->GetID()._GetPtr();
    std::string const colourText = StoreUICallbacks::UpgradeColourText(id);
    SegmentColour::Colour const colour = ColourNamed(LowerCase(colourText));
    Vantle::Component* caller = static_cast<Vantle::Component*>(item->GetUserData());
    Vantle::Component* bar = caller != nullptr && caller->GetParent() != nullptr
                                 ? caller->GetParent()->FindChildComponent(Vantle::AsciiString(kArmourBar))
                                 : nullptr;
    IGameHost* host = CallbackHost();
    if (bar != nullptr && host != nullptr)
    {
        std::string const level = std::to_string(host->GetColourLevel(colour) + 1);
        Play(bar->FindChildComponent(Vantle::AsciiString(level.c_str())), kGetLife);
    }
    if (SoundProperties* sounds = host != nullptr ? host->GetSoundProperties() : nullptr)
    {
        sounds->PlayCue(Vantle::AsciiString(kBuyCue));
    }
    if (GameStateWeapons* weapons = IsRunning(GAME_STATE_WEAPONS) ? Weapons() : nullptr)
    {
        weapons->RefreshCurrentTab();
    }
    PlayerSaveData* player = host != nullptr ? &host->GetGameSave().GetPlayerSaveData() : nullptr;
    if (player != nullptr)
    {
        player->SendFirstAnalytic(PlayerSaveData::FIRST_PRISM_SPEND, [&] {
            GameAnalytics::EventRecord(kFirstUpgradeEvent).Set("WEAPON_COLOUR", colourText.c_str()).Set("UPGRADE_NAME", id.c_str()).Send();
        });
    }
    GameAnalytics::EventRecord(kUpgradeEvent)
        .Set("WEAPON_COLOUR", colourText.c_str())
        .Set("UPGRADE_NAME", id.c_str())
        .Set("UPGRADE_COST", static_cast<long long>(item->GetCost()))
        .Send();
    Inventory::RequestPrismSpendTag(kUpgradeTag);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PurchaseScreenInit::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (Inventory* store = StoreUICallbacksLocal::Store())
    {
        store->DisplayPrismConversionScreen(nullptr);
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_MiniPurchasesExit::Call(Vantle::Component* caller,
                                                                               std::vector<Parameter> const&)
{
    if (Inventory* store = StoreUICallbacksLocal::Store())
    {
        bool handled = false;
        store->InAppExitButtonCallback(caller, handled);
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PremiumTallyStart::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (IGameHost* host = StoreUICallbacksLocal::CallbackHost())
    {
        host->TopBarStartPremiumTravellers();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_PremiumTallyEnd::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (IGameHost* host = StoreUICallbacksLocal::CallbackHost())
    {
        host->TopBarEndPremiumTravellers();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_TopBarUpdateValues::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace StoreUICallbacksLocal;
    Inventory* store = Store();
    if (store == nullptr || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return kHandled;
    }
    Vantle::ComponentScreen* bar = Vantle::UserInterfaceManager::GetInstance()->DisplayScreen(Vantle::AsciiString(kTopBar));
    if (ComponentTextAnimated* tokens = FindAs<ComponentTextAnimated>(bar, kTokenAmount))
    {
        tokens->SetStartValue(store->GetCurrentPremium());
        tokens->SetTargetValue(store->GetCurrentPremium());
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_GiveCash::Call(Vantle::Component*, std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    Inventory* store = Store();
    IGameHost* host = CallbackHost();
    if (store == nullptr || host == nullptr)
    {
        return kHandled;
    }
    // Taken with its sign: a negative amount takes cash away, never below nothing.
    store->AddMoney(static_cast<unsigned long long>(LeadingInt(parameters, 0)));
    host->UpdateCurrencyDisplay(0, true, true);
    host->GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS);
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SetWeaponTab::Call(Vantle::Component*, std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    GameStateWeapons* weapons = Weapons();
    if (parameters.size() != 1 || weapons == nullptr)
    {
        return kRefused;
    }
    weapons->ChangeCurrentTab(ColourNamed(Text(parameters, 0)), true);
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_WeaponPurchase::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons())
    {
        weapons->PurchaseButtonPressed();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_WeaponEquip::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons())
    {
        weapons->EquipButtonPressed();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_StartWeaponDemo::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons();
    if (weapons == nullptr)
    {
        return StoreUICallbacksLocal::kRefused;
    }
    weapons->StartWeaponDemo();
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_StopWeaponDemo::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    GameStateWeapons* weapons = StoreUICallbacksLocal::Weapons();
    if (weapons == nullptr)
    {
        return StoreUICallbacksLocal::kRefused;
    }
    weapons->StopWeaponDemo();
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_CheckWeaponChange::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    IGameHost* host = StoreUICallbacksLocal::CallbackHost();
    if (host != nullptr && host->ShouldDisplayWeaponNotification())
    {
        host->ShowWeaponNotification();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_UpdateWeaponScreen::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    using namespace StoreUICallbacksLocal;
    GameStateWeapons* weapons = IsRunning(GAME_STATE_WEAPONS) ? Weapons() : nullptr;
    if (weapons != nullptr)
    {
        weapons->UpdateTabIcons();
        weapons->ChangeCurrentTab(weapons->GetCurrentColour(), false);
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_CallTriggerIfNewWeapons::Call(Vantle::Component* caller,
                                                                                      std::vector<Parameter> const& parameters)
{
    using namespace StoreUICallbacksLocal;
    IGameHost* host = CallbackHost();
    GadgetControl* loadout = host != nullptr ? host->GetGadgetControl() : nullptr;
    std::list<_GamePropertyPtr<WeaponItemProperties>> fresh;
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
        fired = (root != nullptr && root->InvokeTriggerIfPresent(path)) || fired;
    }
    if (!fired)
    {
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
    GadgetPicker* picker = Picker();
    bool const allowed = picker != nullptr && picker->SetHighlightedPerk(Vantle::Deserialize<int>(Text(parameters, 0).c_str()));
    Vantle::Component* parent = caller != nullptr ? caller->GetParent() : nullptr;
    for (char const* name : kConfirmButtons)
    {
        Play(parent != nullptr ? parent->FindChildComponent(Vantle::AsciiString(name)) : nullptr, allowed ? "enabled" : "disabled");
    }
    return kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_ConfirmPerk::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (GadgetPicker* picker = StoreUICallbacksLocal::Picker())
    {
        picker->PickerConfirm();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_RespecGadget::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    if (GameStateGadgets* gadgets = StoreUICallbacksLocal::StateObject<GameStateGadgets>(GAME_STATE_GADGETS))
    {
        gadgets->RespecButtonPressed();
    }
    return StoreUICallbacksLocal::kHandled;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_GiveGadget::Call(Vantle::Component*, std::vector<Parameter> const&)
{
    IGameHost* host = StoreUICallbacksLocal::CallbackHost();
    WorldManager* world = host != nullptr ? host->GetWorldManager() : nullptr;
    GadgetPicker* picker = StoreUICallbacksLocal::Picker();
    if (world != nullptr && picker != nullptr)
    {
        picker->Show(world->GetProgress().m_capitalProgression - 1, nullptr);
    }
    return StoreUICallbacksLocal::kHandled;
}

void StoreUICallbacks::Register(Vantle::UserInterfaceManager& manager)
{
    manager.AddUICallback(new UICallback_IntroBuySegment());
    manager.AddUICallback(new UICallback_IntroEnableReconfigure());
    manager.AddUICallback(new UICallback_IntroRepairAll());
    manager.AddUICallback(new UICallback_LevelUpColour());
    manager.AddUICallback(new UICallback_PickAPerk());
    manager.AddUICallback(new UICallback_PurchaseScreenInit());
    manager.AddUICallback(new UICallback_ConfirmPerk());
    manager.AddUICallback(new UICallback_RespecGadget());
    manager.AddUICallback(new UICallback_GiveGadget());
    manager.AddUICallback(new UICallback_SetWeaponTab());
    manager.AddUICallback(new UICallback_WeaponPurchase());
    manager.AddUICallback(new UICallback_WeaponEquip());
    manager.AddUICallback(new UICallback_StartWeaponDemo());
    manager.AddUICallback(new UICallback_StopWeaponDemo());
    manager.AddUICallback(new UICallback_MiniPurchasesExit());
    manager.AddUICallback(new UICallback_PremiumTallyStart());
    manager.AddUICallback(new UICallback_PremiumTallyEnd());
    manager.AddUICallback(new UICallback_CheckWeaponChange());
    manager.AddUICallback(new UICallback_UpdateWeaponScreen());
    manager.AddUICallback(new UICallback_CallTriggerIfNewWeapons());
    manager.AddUICallback(new UICallback_TopBarUpdateValues());
    manager.AddUICallback(new UICallback_GiveCash());
    manager.AddUICallback(new UICallback_SpawnSpaceSegment());
}
