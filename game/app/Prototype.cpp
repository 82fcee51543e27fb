#include "game/app/Prototype.h"

#include "game/base/GameTextUtilities.h"
#include "game/base/GameTextureLoading.h"
#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "game/world/PlayerSaveData.h"
#include "game/states/GadgetPicker.h"
#include "properties/GamePropertyContainer.h"
#include "core/io/File.h"
#include "audio/cues/SoundProperties.h"
#include "renderer/Texture2DRenderTarget.h"
#include "core/text/StringHash.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/ui/HudParts.h"
#include "core/base/MissingNames.h"
#include "game/store/GameAnalytics.h"
#include "game/states/GameSession.h"
#include "services/ServiceManager.h"
#include "services/apple/ApplePurchaseService.h"
#include "services/apple/Provider_Apple.h"
#include "ui/UserInterfaceManager.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

namespace
{
namespace PrototypeLocal
{
const char* const kTopBarScreen = "topBar";
const char* const kCashCounter = "@currency";
const char* const kPrismCounter = "@tokenAmount";
const char* const kPrismGankCounter = "@premiumCurrency";
const char* const kNotEnough = "notEnough";
/// The tags under the counters that say which currency is short.
const char* const kCashShortTag = "@cashShortTag";
const char* const kCashShortText = "@cashShortText";
const char* const kPrismShortTag = "@prismShortTag";
const char* const kPrismShortText = "@prismShortText";

Prototype* s_instance = nullptr;

// Hands the factory to the engine when the program starts: the engine sits below the game and
// cannot name it.
struct FactoryRegistration
{
    FactoryRegistration() { Vantle::VantleGame::SetInstanceFactory(&ReturnsAnInstanceOfThisVantleGame); }
};
const FactoryRegistration s_factoryRegistration;

const char* const kSegmentBuilder = "SnakeSegment";

/// The part of the top bar at the path. A bar not loaded yet has nothing to show: it takes the
/// balances when the menu loads it. A loaded bar without the part is reported.
Vantle::Component* TopBarPart(char const* path)
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* bar = ui->FindComponent(Vantle::AsciiString(kTopBarScreen));
    return bar != nullptr ? HudParts::Find(bar, path) : nullptr;
}

/// One counter of the top bar brought towards its balance.
void RefreshCounter(char const* path, unsigned long long balance, char const* paid, char const* awarded,
                    unsigned int delayMs, bool setTarget, bool playAnimation)
{
    Vantle::Component* part = TopBarPart(path);
    if (part == nullptr)
    {
        return;
    }
    if (!part->IsInstanceOf(ComponentTextAnimated::GetTypeInfoStatic()))
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, std::string(path) + " (as ComponentTextAnimated)",
                                     Vantle::MissingNames::Where());
        return;
    }
    ComponentTextAnimated* counter = static_cast<ComponentTextAnimated*>(part);
    unsigned long long const shown = counter->GetCurrentValue();
    if (shown != balance && playAnimation)
    {
        counter->PlayAnimationDelayed(Vantle::AsciiString(balance < shown ? paid : awarded), delayMs);
    }
    if (setTarget)
    {
        counter->SetTargetValueWithCurrentAsStartValue(balance);
    }
}
} // namespace PrototypeLocal
} // namespace

Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame()
{
    return new Prototype();
}

Prototype::Prototype()
    : m_loadoutSaveData(GetGameSave().GetPlayerSaveData()), m_storePurchases(&m_inventory), m_currentSession(new GameSession(*this, *this, GetParts(), GetTouchTable())), m_premiumTravellersSent(0),
      m_premiumTravellersToSend(0), m_premiumTravellersStart{0.0f, 0.0f, 0.0f}, m_premiumTravellersTime(0.0f),
      m_premiumTravellersCounterSpeed(1.0f), m_gadgetPicker(new GadgetPicker(*this, GetParts()))
{
    PrototypeLocal::s_instance = this;
    SnakeWorld::SetInstance(&m_snakeWorld);
    m_inventory.SetHost(this);
    m_inventory.SetStateMachine(GetStateMachine());
    m_gadgetControl.SetInventory(&m_inventory);
    m_gadgetControl.SetSaveData(&m_loadoutSaveData);
    m_gadgetControl.SetLoanQuery(Vantle::Delegate1<bool, Vantle::AsciiString const&>(this, &Prototype::IsWeaponOnLoan));
    m_gadgetControl.SetWeaponChangedListener(Vantle::Delegate0<void>(this, &Prototype::OnWeaponChanged));
    m_analyticsState.m_inventory = &m_inventory;
    m_analyticsState.m_loadout = &m_gadgetControl;
    m_analyticsState.m_stateMachine = GetStateMachine();
    m_analyticsState.m_loanTags = GameAnalyticsState::TextQuery([this] { return GetLoanWeaponIdString(); });
    m_analyticsState.m_progress = GameAnalyticsState::ProgressQuery([this] { return GetProgress(); });
    m_analyticsState.m_refresh = GameAnalyticsState::Refresh([this] { RefreshAnalyticsState(); });
    GameAnalytics::SetState(&m_analyticsState);
}

void Prototype::OnWeaponChanged()
{
    EntityManager* manager = GetEntityManager();
    IEntityBuilder* builder = manager != nullptr ? manager->GetBuilder(Vantle::AsciiString(PrototypeLocal::kSegmentBuilder)) : nullptr;
    if (SnakeSegment::Builder* segments = dynamic_cast<SnakeSegment::Builder*>(builder))
    {
        segments->SetAtlasRebuildRequired();
    }
}

Prototype::~Prototype()
{
    // The robot's window goes with the game that owns the tables it points at; a robot built
    // after this game (the next game of a process that starts more than one) sees the empty one.
    if (&SnakeWorld::GetInstance() == &m_snakeWorld)
    {
        SnakeWorld::SetInstance(nullptr);
    }
    StopListeningToNotifications();
    GameAnalytics::SetState(nullptr);
    m_inventory.SetHost(nullptr);
    m_inventory.SetStateMachine(nullptr);
    GetGameSave().SetInventory(nullptr);
    GetGameSave().SetLoadedListener(GameSave::LoadedListener());
    if (PrototypeLocal::s_instance == this)
    {
        PrototypeLocal::s_instance = nullptr;
    }
}

Prototype* Prototype::GetInstance()
{
    return PrototypeLocal::s_instance;
}

bool Prototype::SaveGame()
{
    return GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS);
}

bool Prototype::LoadGame()
{
    LinkSave();
    return GetGameSave().Load(GameSave::SAVE_TYPE_PROGRESS);
}

void Prototype::LinkSave()
{
    GetGameSave().SetInventory(&m_inventory);
    GetGameSave().SetLoadedListener(GameSave::LoadedListener(this, &Prototype::OnSaveLoaded));
}

void Prototype::OnSaveLoaded()
{
    // A copy: applying each switch hands the save the switches again, over the loaded ones.
    SoundSettings const loaded = GetGameSave().GetSoundSettings();
    ApplySoundSwitches(loaded);
    EquipLoadout();
}

void Prototype::UpdateCurrencyDisplay(unsigned int delayMs, bool setTarget, bool playAnimation)
{
    PrototypeLocal::RefreshCounter(PrototypeLocal::kCashCounter, m_inventory.GetCurrentMoney(), "payMoney",
                                   "awardedMoney", delayMs, setTarget, playAnimation);
    PrototypeLocal::RefreshCounter(PrototypeLocal::kPrismCounter, m_inventory.GetCurrentPremium(), "payPremium",
                                   "awardedPremium", delayMs, setTarget, playAnimation);
}

void Prototype::TopBarGank(bool cash, bool premium)
{
    using namespace PrototypeLocal;
    // The counter flashes, and the tag under it says what is short: a flash alone was missed.
    for (char const* part : {kCashCounter, kCashShortTag, kCashShortText})
    {
        if (Vantle::Component* shown = cash ? TopBarPart(part) : nullptr)
        {
            HudParts::Play(shown, kNotEnough);
        }
    }
    for (char const* part : {kPrismGankCounter, kPrismShortTag, kPrismShortText})
    {
        if (Vantle::Component* shown = premium ? TopBarPart(part) : nullptr)
        {
            HudParts::Play(shown, kNotEnough);
        }
    }
}

void Prototype::PlayCue(char const* name)
{
    if (SoundProperties* sounds = GetSoundProperties())
    {
        sounds->PlayCue(Vantle::AsciiString(name));
    }
}

// The store's first-time marks are the player's: kept in the save, so each is sent once in a
// player's lifetime and shared with the screens' own first-time events of the same kind.
bool Prototype::IsAnalyticSent(int type) const
{
    return GetGameSave().GetPlayerSaveData().IsAnalyticSent(type);
}

void Prototype::SetAnalyticSent(int type)
{
    GetGameSave().GetPlayerSaveData().SetAnalyticSent(type);
}

char const* Prototype::GetCurrentStateName() const
{
    StateMachine::State const* state = GetCurrentGameState();
    return state != nullptr ? state->GetName()._GetPtr() : nullptr;
}
