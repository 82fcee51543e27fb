#include "game/states/GameStateMain.h"

#include "core/base/MissingNames.h"
#include "core/device/DeviceProperties.h"
#include "core/device/Reachability.h"
#include "core/device/Web.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "game/base/GameCamera.h"
#include "game/base/GameCoordinates.h"
#include "game/base/GameScreen.h"
#include "game/base/GameStateMachine.h"
#include "game/states/RewardTraveller.h"
#include "game/base/GameTextUtilities.h"
#include "game/states/GadgetPicker.h"
#include "game/ui/ComponentHazelandModel.h"
#include "game/ui/GameUIComponents.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/store/GadgetControl.h"
#include "game/store/GadgetProperties.h"
#include "game/store/WeaponItemProperties.h"
#include "game/ui/GameUIComponents.h"
#include "game/store/Inventory.h"
#include "game/ui/TopBarMenu.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "game/world/ContinentProperties.h"
#include "game/world/WorldProperties.h"
#include "game/world/WorldPropertyDeclare.h"
#include "renderer/DisplayManager.h"
#include "renderer/FragmentCounter.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/world/GameScene_Hazeland.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IBankService.h"
#include "services/interfaces/ILoginService.h"
#include "services/interfaces/IPushService.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "ui/widgets/text/StringSource.h"
#include "text/fonts/FontInterface.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/texture/ComponentTexture.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"
#include "ui/visual/ComponentVisual.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace
{
namespace GameStateMainLocal
{
/// The continent names' string keys start so.
const char* const kContinentKeyPrefix = "CONTINENT_";
const char* const kTopBarScreen = "topBar";
const char* const kSyncPointEvent = "syncpoint";
const char* const kPurchaseDeferredEvent = "OnPurchaseDeferredSuccessful";
const char* const kPrivacyPolicyUrl = "https://wyrmcrusher.example/privacy";
const char* const kFirstEverHint = "triggerMenuStartFirstEver";
const char* const kSaveNotice = "saveNotice";
/// The news ticker under the result banner, with the last attack's picture.
const char* const kBreakingNews = "breakingNews";
const char* const kBreakingNewsImage = "image";
/// The notice's message for each load notice of the save, by its value.
const char* const kSaveNoticeMessages[] = {"", "SAVE_NOTICE_BACKUP_LOADED", "SAVE_NOTICE_MISSING_BACKUP_LOADED",
                                           "SAVE_NOTICE_NEW_CAMPAIGN"};
/// The colour-usage graph of the result banner, and the suffix of its weapon icons ("redWeapon").
const char* const kGraph = "news.stats.graph";
const char* const kGraphWeaponSuffix = "Weapon";
const char* const kColourNames[GameStateMain::kGraphBarCount] = {"red", "orange", "yellow", "green", "blue", "purple"};
// The menu entry reasons the openings tell apart.
const u32 kEntryAfterGame = 1;
const u32 kEntryReloaded = 5;
const int kResultWon = 1;
const int kResultLost = 2;
const int kGadgetSlotsOpenedAtMost = 6;
const int kMiniMapMarkers = 4;
/// The mini map's city labels, "cityLabel1" to "cityLabel4", and the string keys of a numbered step.
const char* const kMiniMapCityLabel = "cityLabel";
const char* const kMiniMapCityKeyPrefix = "MINIMAP_CITY_";
const std::string kMiniMapBaseModel = "UI/mapBase";
const std::string kMiniMapCitiesModel = "UI/mapCities";
const char* const kStaticModelSuffix = ".binmodel";
const char* const kSkinnedModelSuffix = ".skinmodel";
const char* const kAnimationSuffix = ".animdata";
/// The push service's attribute types, and room for a number's text.
const char* const kPushNumeric = "numeric";
const char* const kPushString = "string";
const int kPushNumberLength = 16;
/// The account's provider, whose default user the bank and the game services are asked for, the
/// game services' provider and the bank's two balances.
const char* const kAccountProvider = "Provider_Quoinnet";
const char* const kGameServicesProvider = "Provider_GameCenter";
const char* const kPrismsBalance = "Prisms";
const char* const kMoneyBalance = "Money";
/// The particle layers drawn through the globe's camera, among the menu's layers: the effects over
/// the globe's cities (a capital's ruins, a continent unlocked) are in the top one.
const int kGlobeParticleLayerCount = 9;
const char* const kGlobeLightingMap = "Lightmaps/lightingMap.tex";
const char* const kGlobeReflectionMap = "Lightmaps/reflectionMap.tex";
const float kGlobeLightingFactor = 0.4f;
/// The globe's sea in model units: a sphere about the model's origin.
const float kGlobeSeaRadius = 100.0f;
/// The share of the sea's radius its faceted outline never falls inside, whichever way the
/// globe turns, and a pixel more for the rasteriser's edges.
const float kGlobeOutlineShare = 0.96f;
const float kGlobeOutlineMargin = 1.0f;
/// Rectangles that together fill most of a disc, as steps of a staircase in each quarter.
const int kDiscSteps = 3;
/// The software driver shades blocks of 4 x 4 pixels: cuts along their edges (at the UI's
/// own size) leave no block shaded by the pieces on both sides.
const float kShadedBlock = 4.0f;
const float kQuarterTurn = 1.5707963f;

/// The clip-space point of a world point through the matrix (row vectors), divided through.
_Vector2<float> ToNormalised(_Vector3<float> const& p, _Matrix44<float> const& toClip)
{
    float const* m = toClip.m;
    float const x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    float const y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    float const w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    return w > 0.0f ? _Vector2<float>(x / w, y / w) : _Vector2<float>(0.0f, 0.0f);
}

/// The UI's point at a normalised screen point: the UI's matrices only scale and move.
_Vector2<float> NormalisedToUI(_Vector2<float> const& p, _Matrix44<float> const& uiToClip)
{
    float const* m = uiToClip.m;
    return _Vector2<float>((p.x - m[12]) / m[0], (p.y - m[13]) / m[5]);
}

/// Rectangles inside the disc, in steps, their sides on the shaded blocks' edges: the union
/// fills most of it.
std::vector<Vantle::VantleRectangleT<float> > DiscSteps(_Vector2<float> const& centre, float radius)
{
    std::vector<Vantle::VantleRectangleT<float> > steps;
    for (int step = 0; step < kDiscSteps; ++step)
    {
        float const angle = (static_cast<float>(step) + 0.5f) * kQuarterTurn / static_cast<float>(kDiscSteps);
        float const across = radius * std::cos(angle);
        float const down = radius * std::sin(angle);
        steps.emplace_back(std::ceil((centre.x - across) / kShadedBlock) * kShadedBlock,
                           std::ceil((centre.y - down) / kShadedBlock) * kShadedBlock,
                           std::floor((centre.x + across) / kShadedBlock) * kShadedBlock,
                           std::floor((centre.y + down) / kShadedBlock) * kShadedBlock);
    }
    return steps;
}

Vantle::UserInterfaceManager* UI()
{
    return Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
}

template <typename T>
T* As(Vantle::Component* component)
{
    if (component == nullptr || !component->IsInstanceOf(T::GetTypeInfoStatic()))
    {
        return nullptr;
    }
    return static_cast<T*>(component);
}

Vantle::Component* FindIn(Vantle::Component* root, char const* path)
{
    Vantle::UserInterfaceManager* ui = UI();
    return ui != nullptr && root != nullptr ? ui->FindComponent(root, Vantle::AsciiString(path)) : nullptr;
}

Vantle::Component* TopBarPart(char const* path)
{
    Vantle::UserInterfaceManager* ui = UI();
    return ui != nullptr ? FindIn(ui->GetLoadedScreen(Vantle::AsciiString(kTopBarScreen)), path) : nullptr;
}

void SetText(Vantle::Component* text, std::string const& value)
{
    if (Vantle::ComponentText* shown = As<Vantle::ComponentText>(text))
    {
        shown->SetDataNameValue(Vantle::AsciiString(value.c_str()));
    }
}

/// The texture component `image` of the component `holder` below `root` shows the game's render
/// target: the last frame of the last attack. A screen without them is reported, since the
/// picture would never show.
void ShowCapturedFrame(IGameHost& host, Vantle::Component* root, char const* holder, char const* image,
                       Vantle::SourceLocation const& where = Vantle::SourceLocation::Current())
{
    Vantle::Component* frame = FindIn(root, holder);
    Vantle::ComponentTexture* picture = As<Vantle::ComponentTexture>(FindIn(frame, image));
    if (picture == nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, std::string(holder) + " " + image,
                                     Vantle::MissingNames::Where(where));
        return;
    }
    Vantle::Texture2DRenderTarget* target = host.GetWorldRenderTarget();
    picture->SetTexturePtr(Vantle::SmartPtr<Vantle::Texture2D>(target));
    // The frame is the whole window's; the screens keep the workspace's shape, scaled from the
    // window's top-left corner, so the picture shows that part of it, undistorted.
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    Vantle::UserInterfaceManager* ui = UI();
    _Vector2<float> shown(1.0f, 1.0f);
    if (display != nullptr && ui != nullptr && display->GetWindowWidth() > 0 && display->GetWindowHeight() > 0)
    {
        _Vector2<float> const window(static_cast<float>(display->GetWindowWidth()), static_cast<float>(display->GetWindowHeight()));
        _Vector2<float> const workspace = ui->GetWorkspaceSize();
        float const scale = std::min(window.x / workspace.x, window.y / workspace.y);
        shown = _Vector2<float>(std::min(workspace.x * scale / window.x, 1.0f), std::min(workspace.y * scale / window.y, 1.0f));
    }
    Vantle::SetNamedProperty(picture, "texCoordRange", _Vector2<float>(1.0f, 1.0f));
    Vantle::SetNamedProperty(picture, "texCoordPos", _Vector2<float>(0.0f, 0.0f));
    Vantle::SetNamedProperty(picture, "texCoordSize", shown);
}

/// An animated counter that shows the value at once.
void ShowCounter(Vantle::Component* component, unsigned long long value)
{
    if (ComponentTextAnimated* counter = As<ComponentTextAnimated>(component))
    {
        counter->SetStartValue(value);
        counter->SetTargetValue(value);
    }
}

void RollCounter(Vantle::Component* component, unsigned long long from, unsigned long long to)
{
    if (ComponentTextAnimated* counter = As<ComponentTextAnimated>(component))
    {
        counter->SetStartValue(from);
        counter->SetTargetValue(to);
    }
}

/// The component's property entry of that name and value type; null when it has none.
template <typename T>
Vantle::UIPropertyMapEntry<T>* Entry(Vantle::Component* component, char const* name)
{
    Vantle::UIPropertyMapEntryGeneric* entry = component != nullptr ? component->GetPropertyPtr(Vantle::AsciiString(name)) : nullptr;
    return dynamic_cast<Vantle::UIPropertyMapEntry<T>*>(entry);
}

/// Names the model component's files: the model first, then its animation (empty: none).
void SetModelNames(Vantle::Component* component, std::string const& model, std::string const& animation)
{
    ComponentHazelandModel* shown = As<ComponentHazelandModel>(component);
    if (shown == nullptr)
    {
        return;
    }
    Vantle::SetNamedProperty(shown, "modelName", Vantle::AsciiString(model.c_str()));
    if (!animation.empty())
    {
        Vantle::SetNamedProperty(shown, "animationName", Vantle::AsciiString(animation.c_str()));
    }
}

bool IsState(StateMachine::State const* state, Vantle::AsciiString const& name)
{
    return state != nullptr && state->GetName().Equals(name);
}
} // namespace GameStateMainLocal
} // namespace

GameStateMain::GameStateMain(IGameHost& host, GameParts const& parts)
    : State(GAME_STATE_MAIN), m_host(host), m_parts(parts), m_redAlert(nullptr), m_newItemsGadgets(nullptr), m_newHint(nullptr),
      m_toGameHolder(nullptr), m_threatLevelValue(nullptr), m_healthValue(nullptr), m_healthTime(nullptr),
      m_locationText(nullptr), m_miniMap(nullptr), m_privacyButton(nullptr), m_toGameButton(nullptr), m_graphBars{},
      m_graphHeight(kDefaultGraphHeight), m_drawParticles(false), m_syncReceived(SYNC_RECIEVED_NONE),
      m_globeLayer(kGlobeLayer), m_syncPointSent(false), m_greetedPrestigeLevel(0),
      m_globeScene(new Vantle::GameScene_Hazeland(Vantle::AsciiString(GameStateMainLocal::kGlobeLightingMap),
                                                  Vantle::AsciiString(GameStateMainLocal::kGlobeReflectionMap),
                                                  GameStateMainLocal::kGlobeLightingFactor)),
      m_worldMapScreen(this, m_globeScene.Get(), host.GetWorldManager())
{
    m_globeScene->LoadAssets();
}

GameStateMain::~GameStateMain()
{
    // The globe's models leave the scene before the scene goes.
    m_worldMapScreen.Destroy();
    m_host.RemoveWorldMapTapListener(IGameHost::TapListener(this, &GameStateMain::OnTapped));
    Vantle::EventManager::GetInstance()->RemoveListener(
        GameStateMainLocal::kPurchaseDeferredEvent,
        Vantle::EventManager::ListenerDelegate(this, &GameStateMain::OnPurchaseDeferredSuccessful));
    m_travellers.clear();
}

Vantle::Component* GameStateMain::Find(char const* path) const
{
    return GameStateMainLocal::FindIn(m_screen, path);
}

void GameStateMain::SetUpTopBar()
{
    using namespace GameStateMainLocal;
    Vantle::UserInterfaceManager* ui = UI();
    Vantle::ComponentScreen* bar = ui != nullptr ? ui->DisplayScreen(Vantle::AsciiString(kTopBarScreen)) : nullptr;
    if (bar == nullptr)
    {
        return;
    }
    bar->FinalLoad();
    bar->SetEnabled(true);
    TopBarMenu::Show();
    if (Vantle::Component* achievements = FindIn(bar, "@achievementsButton"))
    {
        achievements->SetEnabled(true);
    }
}

void GameStateMain::SetUpCallbacks()
{
    using namespace GameStateMainLocal;
    m_redAlert = Find("@redAlert");
    m_newItemsGadgets = As<Vantle::ComponentButton>(Find("@newItemsGadgets"));
    m_newHint = As<Vantle::ComponentVisual>(Find("@newHint"));
    m_toGameHolder = Find("@toGameHolder");
    // The open globe shows a threat text of its own: the menu's is the side panel's.
    m_threatLevelValue = As<Vantle::ComponentText>(FindIn(Find("@sidePanel"), "@threatLevelValue"));
    m_healthValue = As<Vantle::ComponentText>(Find("@healthValue"));
    m_healthTime = As<Vantle::ComponentText>(Find("@healthTime"));
    m_locationText = As<Vantle::ComponentText>(FindIn(Find("@location"), "@text"));
    m_miniMap = As<Vantle::ComponentVisual>(Find("@miniMap"));
    m_privacyButton = As<Vantle::ComponentButton>(TopBarPart("@privacyButton"));
    m_toGameButton = As<Vantle::ComponentButton>(FindIn(m_toGameHolder, "@toGame"));
    Vantle::Component* graph = Find("@graph");
    for (int i = 0; i < kGraphBarCount; ++i)
    {
        m_graphBars[static_cast<size_t>(i)] =
            As<Vantle::ComponentVisual>(graph != nullptr ? graph->FindChildComponent(Vantle::AsciiString(kColourNames[i])) : nullptr);
    }
    Vantle::UIPropertyMapEntry<float>* redHeight = Entry<float>(m_graphBars[0], "height");
    m_graphHeight = redHeight != nullptr ? redHeight->GetCachedValue() : kDefaultGraphHeight;

    Vantle::DeviceProperties* device = Vantle::DeviceProperties::m_instance;
    char const* version =
        device != nullptr ? device->GetProperty(Vantle::DeviceProperties::PACKAGE_VERSION_SHORT) : nullptr;
    if (version != nullptr && *version != '\0')
    {
        int const build = m_host.GetBuildNumber();
        SetText(TopBarPart("@version"), std::string(version) + " (" + std::to_string(build) + ")");
    }
    // The version belongs to the menu: the top bar stays up in the shops and fights without it.
    if (Vantle::Component* shown = TopBarPart("@version"))
    {
        shown->SetEnabled(true);
    }
    if (m_privacyButton != nullptr)
    {
        // Entered again and again, the button keeps one binding.
        Vantle::UIEvent<bool&>::Listener const press(this, &GameStateMain::PrivacyButtonCallback);
        m_privacyButton->GetOnButtonPressedEvent().RemoveListener(press);
        m_privacyButton->GetOnButtonPressedEvent().AddListener(press);
    }
    if (m_toGameButton != nullptr)
    {
        Vantle::UIEvent<bool&>::Listener const press(this, &GameStateMain::ToGameButtonCallback);
        m_toGameButton->GetOnButtonPressedEvent().RemoveListener(press);
        m_toGameButton->GetOnButtonPressedEvent().AddListener(press);
    }
    Vantle::EventManager::ListenerDelegate const deferred(this, &GameStateMain::OnPurchaseDeferredSuccessful);
    Vantle::EventManager::GetInstance()->RemoveListener(kPurchaseDeferredEvent, deferred);
    Vantle::EventManager::GetInstance()->AddListener(kPurchaseDeferredEvent, deferred);
}

void GameStateMain::Enter()
{
    using namespace GameStateMainLocal;
    if (!m_syncPointSent)
    {
        Vantle::Event(kSyncPointEvent).Trigger();
        m_syncPointSent = true;
    }
    if (Vantle::FontInterface* fonts = Vantle::FontInterface::GetInstance())
    {
        fonts->Release();
        fonts->Refresh(Vantle::FontInterface::kKeepAtlasSize, -1.0f);
    }
    StateMachine* machine = m_host.GetStateMachine();
    if (machine != nullptr)
    {
        machine->StopAllBackgroundStates();
    }
    LoadScreen();
    if (m_screen != nullptr)
    {
        m_screen->SetEnabled(true);
    }
    // The callbacks reach into the top bar (the version, the privacy button): loaded first, so the
    // very first start has them too.
    if (Vantle::UserInterfaceManager* ui = UI())
    {
        ui->LoadScreen(Vantle::AsciiString(kTopBarScreen));
    }
    SetUpCallbacks();
    m_drawParticles = true;
    SetUpTopBar();
    if (m_syncReceived != SYNC_RECIEVED_NONE)
    {
        m_parts.GetGameSave().Load(GameSave::SAVE_TYPE_PROGRESS);
        m_syncReceived = SYNC_RECIEVED_NONE;
    }
    ShowSaveNotice();
    Vantle::Component* toggles = TopBarPart("@audioToggles");
    m_host.SetMusicEnabled(toggles, m_host.IsMusicEnabled(), false);
    m_host.SetSFXEnabled(toggles, m_host.IsSFXEnabled(), false);
    m_host.SetVOEnabled(toggles, m_host.IsVOEnabled(), false);
    m_worldMapScreen.Init(Find("@worldMap"));
    m_host.AddWorldMapTapListener(IGameHost::TapListener(this, &GameStateMain::OnTapped));
    if (StateMachine::State* intro = machine != nullptr ? machine->GetState(GAME_STATE_INTRO) : nullptr)
    {
        // The intro's screen is ready before the intro is asked for, so it starts without loading.
        intro->LoadScreen();
        if (intro->GetScreen() != nullptr)
        {
            intro->GetScreen()->FinalLoad();
        }
    }
    SetUpCurrency();
    if (m_newItemsGadgets != nullptr)
    {
        m_newItemsGadgets->SetEnabled(false);
    }
    if (m_newHint != nullptr)
    {
        m_newHint->SetEnabled(false);
    }
    WorldManager* world = m_host.GetWorldManager();
    StateMachine::State const* previous = machine != nullptr ? machine->GetClosingState() : nullptr;
    if (GameCamera* camera = m_host.GetMenuCamera())
    {
        // Set up before the first frame, so the globe is placed through the camera it is drawn by.
        camera->SetupCameraUI(true);
        m_globeScene->SetCamera(camera);
    }
    if (world != nullptr)
    {
        WorldManager::ProgressInfo const& progress = world->GetProgress();
        SetText(m_threatLevelValue, std::to_string(progress.m_threatLevel));
        if (m_miniMap != nullptr && static_cast<int>(m_parts.GetScoring().m_result) != kResultLost)
        {
            bool const fromGame = IsState(previous, GAME_STATE_GAME);
            SetUpMiniMap(fromGame ? progress.m_previousCapitalProgression : progress.m_capitalProgression,
                         fromGame ? progress.m_previousThreatLevel : progress.m_threatLevel, false);
        }
    }
    if (IsState(previous, GAME_STATE_GADGETS) || IsState(previous, GAME_STATE_WEAPONS) ||
        IsState(previous, GAME_STATE_CREDITS))
    {
        FromShops();
    }
    else
    {
        TellPushServiceOfProgress();
        u32 const reason = m_host.GetMenuEntryReason();
        if (reason == kEntryReloaded)
        {
            m_parts.GetGameSave().GetPlayerSaveData().SetHintDisplayed(kFirstEverHint);
            ToGameStart();
        }
        else if (reason == kEntryAfterGame)
        {
            FromGame();
        }
        else
        {
            ToGameStart();
        }
    }
    ShowCapturedFrame(m_host, m_screen, kBreakingNews, kBreakingNewsImage);
}

void GameStateMain::TellPushServiceOfProgress()
{
    using namespace GameStateMainLocal;
    WorldManager* world = m_host.GetWorldManager();
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    Vantle::IPushService* push = services != nullptr ? services->GetService<Vantle::IPushService>(nullptr) : nullptr;
    // A capital replayed for its leaderboard is no step of the campaign.
    if (world == nullptr || world->GetSelectedCapital() != nullptr || push == nullptr)
    {
        return;
    }
    WorldManager::ProgressInfo const& progress = world->GetProgress();
    auto const number = [push](char const* key, int value) {
        char text[kPushNumberLength];
        std::snprintf(text, sizeof(text), "%i", value);
        push->SetTag(key, text, kPushNumeric);
    };
    number("current_continent_number", progress.m_capitalProgression);
    ContinentProperties* continent = world->GetCurrentContinent();
    Vantle::StringTable* strings = m_host.GetStringTable();
    if (continent != nullptr && strings != nullptr)
    {
        std::string key = kContinentKeyPrefix;
        for (char letter : std::string(continent->GetID()._GetPtr()))
        {
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        Vantle::TranslatedString name = strings->GetString(key.c_str());
        Vantle::StringTableData::StringEntry const* entry = name.GetValue();
        if (entry != nullptr && entry->m_text != nullptr && entry->m_byteLength > 0)
        {
            push->SetTag("current_continent_name", std::string(entry->m_text, entry->m_byteLength).c_str(), kPushString);
        }
    }
    number("current_city_number", progress.m_threatLevel);
    if (progress.GetPrestigeLevel() > 0)
    {
        number("current_prestige_level", progress.GetPrestigeLevel());
    }
    if (Vantle::IBankService* bank = services->GetService<Vantle::IBankService>(nullptr))
    {
        Vantle::IUser* user = Vantle::ServiceManager::GetDefaultUser(kAccountProvider);
        number("prism_amount", bank->GetBalance(user, kPrismsBalance));
        number("cash_amount", bank->GetBalance(user, kMoneyBalance));
    }
}

void GameStateMain::ShowSaveNotice()
{
    using namespace GameStateMainLocal;
    std::string keptAs;
    GameSave::LOAD_NOTICE const notice = m_parts.GetGameSave().TakeLoadNotice(keptAs);
    if (notice == GameSave::LOAD_NOTICE_NONE)
    {
        return;
    }
    Vantle::Component* panel = Find(kSaveNotice);
    if (panel == nullptr)
    {
        return;
    }
    SetText(FindIn(panel, "message"), kSaveNoticeMessages[notice]);
    // A missing save has no damaged copy to point to.
    for (char const* part : {"keptCaption", "keptAs"})
    {
        if (Vantle::Component* line = FindIn(panel, part))
        {
            line->SetEnabled(!keptAs.empty());
        }
    }
    SetText(FindIn(panel, "keptAs"), keptAs);
    panel->SetEnabled(true);
    panel->PlayAnimation(Vantle::AsciiString("show"));
}

void GameStateMain::SetUpCurrency()
{
    using namespace GameStateMainLocal;
    Inventory* inventory = m_host.GetInventory();
    if (inventory == nullptr)
    {
        return;
    }
    StateMachine* machine = m_host.GetStateMachine();
    StateMachine::State const* previous = machine != nullptr ? machine->GetClosingState() : nullptr;
    // Back from the shops the balance is shown as it stands: the shops counted it already.
    if (previous == nullptr || IsState(previous, GAME_STATE_GADGETS) || IsState(previous, GAME_STATE_WEAPONS))
    {
        ShowCounter(TopBarPart("@currency"), inventory->GetCurrentMoney());
    }
    else
    {
        m_host.UpdateCurrencyDisplay(0, true, true);
    }
    ShowCounter(TopBarPart("@tokenAmount"), inventory->GetCurrentPremium());
}

void GameStateMain::PlayOpening(char const* trigger)
{
    m_lastOpening = Vantle::AsciiString(trigger);
    if (m_screen != nullptr)
    {
        m_screen->InvokeTrigger(m_lastOpening);
    }
}

void GameStateMain::FromShops()
{
    WorldManager* world = m_host.GetWorldManager();
    bool const capital = world != nullptr && world->GetSelectedCapital() != nullptr;
    PlayOpening(capital ? "triggerFromShopsLeaderboard" : "triggerFromShops");
    // A player who left for the shops while a capital fell has not seen its fall: it plays again
    // from its start, as it would on a fresh start, and ends on the offer it leads to.
    WorldManager::ProgressInfo const* progress = world != nullptr ? &world->GetProgress() : nullptr;
    if (progress != nullptr && progress->m_previousCapitalProgression != progress->m_capitalProgression)
    {
        PlayCapitalFall(*world);
    }
}

void GameStateMain::PlayCapitalFall(WorldManager const& world)
{
    // The fallen capital blows up on the globe; with a continent left, the globe then turns to it,
    // unlocks it and offers the gadget the capital earned. After the last capital there is none to
    // turn to: the fall ends on the prestige offer.
    if (m_screen != nullptr)
    {
        m_screen->InvokeTrigger(Vantle::AsciiString(world.IsPrestigeAvailable() ? "worldMap.triggerLastCapitalFalls"
                                                                                : "worldMap.triggerCapitalFalls"));
    }
}

void GameStateMain::ToGameStart()
{
    using namespace GameStateMainLocal;
    WorldManager* world = m_host.GetWorldManager();
    int const prestige = world != nullptr ? world->GetProgress().GetPrestigeLevel() : 0;
    bool const greeted = m_parts.GetGameSave().GetPlayerSaveData().IsHintDisplayed(kFirstEverHint);
    if (prestige != m_greetedPrestigeLevel)
    {
        m_greetedPrestigeLevel = prestige;
        PlayOpening(kFirstEverHint);
    }
    else if (!greeted)
    {
        PlayOpening(kFirstEverHint);
    }
    else if (world != nullptr && world->IsPrestigeAvailable())
    {
        PlayOpening("triggerMenuStartLeaderboard");
    }
    else
    {
        PlayOpening("triggerMenuStart");
        // The game services sign the player in quietly, as the account's default user.
        Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
        if (Vantle::ILoginService* login = services != nullptr ? services->GetService<Vantle::ILoginService>(kGameServicesProvider) : nullptr)
        {
            login->Login(Vantle::ServiceManager::GetDefaultUser(kAccountProvider), false);
        }
    }
    CheckForLeftoverGadgetToAward();
}

void GameStateMain::FromGame()
{
    using namespace GameStateMainLocal;
    WorldManager* world = m_host.GetWorldManager();
    Scoring const& scoring = m_parts.GetScoring();
    bool const won = static_cast<int>(scoring.m_result) == kResultWon;
    WorldManager::CityBase const* city = nullptr;
    if (world != nullptr)
    {
        city = world->GetSelectedCapital() != nullptr ? static_cast<WorldManager::CityBase const*>(world->GetSelectedCapital())
                                                      : world->GetPreviousCity();
    }
    if (city != nullptr)
    {
        // The banner names the city: its key, which the text translates.
        SetText(Find("news.cityName"), city->GetName()._GetPtr());
        bool const leaderboard = world->GetSelectedCapital() != nullptr;
        if (!city->IsCapital())
        {
            PlayOpening(won ? "triggerMissionVictory" : "triggerCampaignDefeat");
        }
        else if (won)
        {
            PlayOpening("triggerCapitalVictory");
            PlayCapitalFall(*world);
        }
        else
        {
            PlayOpening(leaderboard ? "triggerLeaderboardDefeat" : "triggerCampaignDefeat");
        }
        ShowCapturedFrame(m_host, m_screen, "@screenshot", "@image");
    }
    unsigned long long const score = static_cast<unsigned long long>(scoring.m_score);
    RollCounter(Find("news.stats.premiumHolder.premiumAmount"), 0, 0);
    RollCounter(Find("news.stats.currency"), 0, 0);
    RollCounter(Find("news.scoreBonus"), 0, score / 10);
    Vantle::Component* news = Find("@news");
    if (news != nullptr && world != nullptr && world->GetSelectedCapital() != nullptr && scoring.m_survivalBestScore < score)
    {
        news->InvokeTrigger(Vantle::AsciiString("triggerNewHighScore"));
    }
    RollCounter(FindIn(news, "@score"), 0, score);
    SetUpGraph();
    if (Vantle::UserInterfaceManager* ui = UI())
    {
        // Twice, so that the values just set lay out before the first frame shows them.
        ui->Update(0.0f);
        ui->Update(0.0f);
    }
}

void GameStateMain::SetUpGraph()
{
    PlayerSaveData const& player = m_parts.GetGameSave().GetPlayerSaveData();
    float usage[kGraphBarCount];
    float largest = 0.0f;
    for (int i = 0; i < kGraphBarCount; ++i)
    {
        float const value = player.GetCampaignColourUsage(i);
        usage[i] = value < 1.0f ? 0.0f : value;
        largest = std::max(largest, usage[i]);
    }
    // Bars of a fight where no colour was used have nothing to compare: the graph and its
    // caption stay hidden rather than show six flat bars.
    for (char const* name : {"news.stats.graph", "news.stats.graphCaption"})
    {
        if (Vantle::Component* part = Find(name))
        {
            part->SetEnabled(largest > 0.0f);
        }
    }
    ShowGraphWeapons();
    for (int i = 0; i < kGraphBarCount; ++i)
    {
        Vantle::ComponentVisual* bar = m_graphBars[static_cast<size_t>(i)];
        if (bar == nullptr)
        {
            continue;
        }
        bar->StopAllAnimations(true);
        float const height = largest > 0.0f ? m_graphHeight * usage[i] / largest : 0.0f;
        if (Vantle::UIPropertyMapEntry<float>* entry = GameStateMainLocal::Entry<float>(bar, "height"))
        {
            entry->SetValue(height);
        }
        // The bars measure their origin from their centre: half the height down puts it on the
        // bar's foot, so a bar grows upwards from the graph's base line.
        if (Vantle::UIPropertyMapEntry<_Vector3<float>>* entry = GameStateMainLocal::Entry<_Vector3<float>>(bar, "origin"))
        {
            entry->SetValue(_Vector3<float>(0.0f, height / 2.0f, 0.0f));
        }
    }
}

void GameStateMain::DebugReload()
{
    m_worldMapScreen.Destroy();
    m_worldMapScreen.Init(Find("worldMap"));
    WorldManager* world = m_host.GetWorldManager();
    if (world == nullptr || m_miniMap == nullptr)
    {
        return;
    }
    WorldManager::ProgressInfo const& progress = world->GetProgress();
    SetUpMiniMap(progress.m_capitalProgression, progress.m_threatLevel, progress.m_threatLevel != progress.m_previousThreatLevel);
}

void GameStateMain::ShowGraphWeapons()
{
    using namespace GameStateMainLocal;
    GadgetControl* loadout = m_host.GetGadgetControl();
    GadgetProperties* properties = loadout != nullptr ? loadout->GetProperties() : nullptr;
    Vantle::Component* graph = Find(kGraph);
    for (int i = 0; i < kGraphBarCount; ++i)
    {
        std::string const name = std::string(kColourNames[i]) + kGraphWeaponSuffix;
        Vantle::Component* icon = FindIn(graph, name.c_str());
        if (icon == nullptr)
        {
            Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, name, Vantle::MissingNames::Where());
            continue;
        }
        WeaponItemProperties const* weapon =
            properties != nullptr && properties->m_weapons
                ? FindChildOfClass<WeaponItemProperties>(properties->m_weapons.Get(),
                                                         loadout->GetWeaponEquipped(static_cast<SegmentColour::Colour>(i)))
                : nullptr;
        // A colour without a weapon shows no icon rather than the last one shown.
        float const none[2] = {0.0f, 0.0f};
        if (weapon == nullptr || !weapon->m_shopIconTex)
        {
            GameUIComponents::SetIcon(icon, Vantle::AsciiString(), none, none);
            continue;
        }
        float const uvPos[2] = {weapon->m_shopTexUVPos.x, weapon->m_shopTexUVPos.y};
        float const uvSize[2] = {weapon->m_shopTexUVSize.x, weapon->m_shopTexUVSize.y};
        GameUIComponents::SetIcon(icon, weapon->m_shopIconTex->m_filePath, uvPos, uvSize);
    }
}

void GameStateMain::SetUpMiniMap(int continent, int threatLevel, bool destroy)
{
    using namespace GameStateMainLocal;
    std::string const continentNumber = std::to_string(continent);
    SetModelNames(FindIn(m_miniMap, "@base"), kMiniMapBaseModel + continentNumber + kStaticModelSuffix, std::string());
    SetModelNames(FindIn(m_miniMap, "@cities"), kMiniMapCitiesModel + continentNumber + kSkinnedModelSuffix,
                  kMiniMapCitiesModel + std::to_string(threatLevel) + kAnimationSuffix);
    if (Vantle::Component* labels = Find("@mapLabels"))
    {
        labels->InvokeTrigger(Vantle::AsciiString(std::to_string(continent).c_str()));
    }
    // The panel names the continent its mini map shows: the string key "CONTINENT_" and the
    // continent's id in capitals.
    WorldManager* world = m_host.GetWorldManager();
    WorldProperties* properties = world != nullptr ? world->GetWorldProperties() : nullptr;
    if (properties != nullptr && properties->GetNumContinents() > 0)
    {
        int const shown = std::clamp(continent, 0, properties->GetNumContinents() - 1);
        if (ContinentProperties* named = properties->GetContinent(shown))
        {
            std::string key = kContinentKeyPrefix;
            for (char letter : std::string(named->GetID()._GetPtr()))
            {
                key += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            }
            SetText(Find("sidePanel.continent"), key);
        }
    }
    for (int i = 0; i < kMiniMapMarkers; ++i)
    {
        Vantle::Component* marker = FindIn(m_miniMap, ("@" + std::to_string(i + 1)).c_str());
        if (marker == nullptr)
        {
            continue;
        }
        marker->StopAllAnimations(true);
        char const* animation = "completed";
        if (i > threatLevel)
        {
            animation = "locked";
        }
        else if (i == threatLevel)
        {
            animation = "current";
        }
        else if (destroy && threatLevel == i + 1)
        {
            animation = "destroy";
        }
        marker->PlayAnimation(Vantle::AsciiString(animation));
    }
    NameMiniMapCities(continent, threatLevel);
}

void GameStateMain::NameMiniMapCities(int continent, int threatLevel)
{
    using namespace GameStateMainLocal;
    // A mission city's place is drawn when it comes under threat, so only the city of the marked
    // step and the capital have names; the other steps are numbered.
    WorldManager* world = m_host.GetWorldManager();
    WorldManager::ProgressInfo const* progress = world != nullptr ? &world->GetProgress() : nullptr;
    WorldManager::CityBase const* marked = nullptr;
    if (progress != nullptr && continent == progress->m_capitalProgression && threatLevel == progress->m_threatLevel)
    {
        marked = world->GetCurrentCity();
    }
    else if (progress != nullptr && continent == progress->m_previousCapitalProgression &&
             threatLevel == progress->m_previousThreatLevel)
    {
        // The menu shows the map as it was before the attack just won: the marked city is that one.
        marked = world->GetPreviousCity();
    }
    WorldManager::CityCapital const* capital = world != nullptr ? world->GetCapital(continent) : nullptr;
    CapitalProperties const* capitalProperties = capital != nullptr ? capital->GetProperties() : nullptr;
    for (int i = 0; i < kMiniMapMarkers; ++i)
    {
        std::string name = kMiniMapCityKeyPrefix + std::to_string(i + 1);
        if (capitalProperties != nullptr && i == capitalProperties->m_requiredThreatLevel)
        {
            name = capital->GetName()._GetPtr();
        }
        else if (marked != nullptr && i == threatLevel && !marked->IsCapital())
        {
            name = marked->GetName()._GetPtr();
        }
        SetText(FindIn(m_miniMap, ("@" + std::string(kMiniMapCityLabel) + std::to_string(i + 1)).c_str()), name);
    }
}

int GameStateMain::FindLeftoverGadgetSlot() const
{
    using namespace GameStateMainLocal;
    WorldManager* world = m_host.GetWorldManager();
    GadgetControl* loadout = m_host.GetGadgetControl();
    int const opened = world != nullptr ? world->GetProgress().m_capitalProgression : 0;
    if (opened <= 0 || loadout == nullptr)
    {
        return -1;
    }
    int const slots = std::min(std::max(opened, 1), kGadgetSlotsOpenedAtMost);
    for (int slot = 0; slot < slots; ++slot)
    {
        if (loadout->GetGadgetEquipped(static_cast<GadgetSlotType>(slot)).IsEmpty())
        {
            return slot;
        }
    }
    return -1;
}

void GameStateMain::CheckForLeftoverGadgetToAward()
{
    int const slot = FindLeftoverGadgetSlot();
    GadgetPicker* picker = m_host.GetGadgetPicker();
    if (slot < 0 || picker == nullptr)
    {
        return;
    }
    picker->Show(slot, nullptr);
}

void GameStateMain::ShowGadgetPicker(int slot)
{
    GadgetPicker* picker = m_host.GetGadgetPicker();
    if (slot < 0 || picker == nullptr)
    {
        return;
    }
    picker->Show(static_cast<GadgetSlotType>(slot), nullptr);
}

void GameStateMain::Update(float seconds)
{
    Inventory* inventory = m_host.GetInventory();
    if (inventory != nullptr && m_parts.GetGameSave().GetPlayerSaveData().m_loanRotationIndex == 0)
    {
        // The first rotation the store tells of lends its weapons without the notification.
        unsigned long long now = 0;
        unsigned long long duration = 0;
        if (inventory->GetCurrentServerTime(now) && inventory->GetInventoryRotationDuration(duration))
        {
            m_host.UpdateLoanWeapons(false);
        }
    }
    m_worldMapScreen.Update(seconds);
    m_globeScene->AddTime(seconds);
    UpdateTravellers(seconds);
    // The globe's cities keep their effects running in the menu.
    if (Vantle::IVantleParticleSystem* particles = m_host.GetParticles())
    {
        particles->Update(seconds);
    }
}

void GameStateMain::AddTraveller(std::unique_ptr<RewardTraveller> traveller)
{
    if (traveller)
    {
        m_travellers.push_back(std::move(traveller));
    }
}

void GameStateMain::UpdateTravellers(float seconds)
{
    for (auto traveller = m_travellers.begin(); traveller != m_travellers.end();)
    {
        traveller = (*traveller)->Update(seconds) ? std::next(traveller) : m_travellers.erase(traveller);
    }
}

void GameStateMain::Draw()
{
    Vantle::UserInterfaceManager* ui = GameStateMainLocal::UI();
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    GameCamera* camera = m_host.GetMenuCamera();
    if (ui == nullptr || display == nullptr)
    {
        return;
    }
    display->SetDepthBufferWrite(false);
    // The layers under the globe shade nothing where its opaque sea will cover them.
    ui->SetCoveredAfterLayers(GlobeSeaCover(camera));
    bool globeDrawn = false;
    int particleLayer = 0;
    for (u32 i = 0; i < ui->GetDrawLayerCount(); ++i)
    {
        i32 const layer = ui->GetDrawLayerNumberAt(i);
        if (!globeDrawn && layer >= static_cast<i32>(m_globeLayer))
        {
            ui->SetCoveredAfterLayers({});
            DrawGlobe(camera);
            globeDrawn = true;
        }
        // Each particle layer lies under the UI layer of its number.
        for (; particleLayer <= layer && particleLayer < GameStateMainLocal::kGlobeParticleLayerCount; ++particleLayer)
        {
            DrawGlobeParticles(camera, particleLayer);
        }
        display->SetCullMode(Vantle::VANTLECULL_NONE);
        display->SetDepthBuffer(false);
        ui->Draw(layer);
    }
    if (!globeDrawn)
    {
        ui->SetCoveredAfterLayers({});
        DrawGlobe(camera);
    }
    for (; particleLayer < GameStateMainLocal::kGlobeParticleLayerCount; ++particleLayer)
    {
        DrawGlobeParticles(camera, particleLayer);
    }
}

void GameStateMain::DrawGlobeParticles(GameCamera* camera, int layer)
{
    Vantle::IVantleParticleSystem* particles = m_host.GetParticles();
    Vantle::VertBatchBase* batch = m_host.GetVertBatch();
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (!m_drawParticles || particles == nullptr || batch == nullptr || camera == nullptr || display == nullptr ||
        layer >= batch->GetNumLayers())
    {
        return;
    }
    // Most layers hold no effect in the menu: their camera and matrices are left alone.
    Vantle::IVantleParticleSystem::EmitterList const& emitters = particles->GetEmitters();
    if (std::none_of(emitters.begin(), emitters.end(), [layer](Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter) {
            return emitter.Get() != nullptr && emitter->GetDrawLayer() == static_cast<unsigned int>(layer);
        }))
    {
        return;
    }
    camera->SetupCameraUI(true);
    Vantle::FragmentCounter& fragments = Vantle::FragmentCounter::GetInstance();
    if (fragments.IsEnabled())
    {
        fragments.SetLayer("globe particles " + std::to_string(layer));
    }
    // Tested against the globe, so an effect behind it stays hidden; written into no depth.
    display->SetDepthBuffer(true);
    display->SetDepthBufferWrite(false);
    _Matrix44<float> const viewProjection = (*camera->GetViewMatrix()) * (*camera->GetProjectionMatrix());
    // The layer may still hold what a state drawn before this one kept in it.
    Vantle::VertBatchLayer* batchLayer = batch->GetLayer(layer);
    batchLayer->Clear();
    particles->Render(static_cast<unsigned int>(layer), viewProjection, batchLayer, nullptr);
    batchLayer->Draw(true);
    display->SetDepthBuffer(false);
    // The UI draws from the identity matrices.
    MatrixManager::ResetAllStacks();
    MatrixManager::_UploadCurrentMatrices(false);
}

std::vector<Vantle::VantleRectangleT<float> > GameStateMain::GlobeSeaCover(GameCamera* camera)
{
    using namespace GameStateMainLocal;
    Vantle::UserInterfaceManager* ui = UI();
    Vantle::GameSkinModel* globe = m_worldMapScreen.GetWorldMap().GetGlobeModel();
    if (camera == nullptr || ui == nullptr || globe == nullptr || !m_worldMapScreen.IsShown())
    {
        return {};
    }
    // The sea's centre and radius in the world, then through the camera the globe is drawn by.
    camera->SetupCameraUI(true);
    _Matrix44<float> const& world = globe->m_transform;
    _Vector3<float> const centre(world.m[12], world.m[13], world.m[14]);
    float const scale = std::sqrt(world.m[0] * world.m[0] + world.m[1] * world.m[1] + world.m[2] * world.m[2]);
    float const radius = kGlobeSeaRadius * scale;
    _Matrix44<float> const& view = *camera->GetViewMatrix();
    _Matrix44<float> const toClip = view * *camera->GetProjectionMatrix();
    // The circle across the sea's middle, square to the view, lies inside its outline on the
    // screen: taken along the camera's right and up.
    _Vector3<float> const right(view.m[0], view.m[4], view.m[8]);
    _Vector3<float> const up(view.m[1], view.m[5], view.m[9]);
    _Matrix44<float> uiView;
    _Matrix44<float> uiProjection;
    ui->GetViewMatrices(uiView, uiProjection);
    _Matrix44<float> const uiToClip = uiView * uiProjection;
    _Vector2<float> const middle = NormalisedToUI(ToNormalised(centre, toClip), uiToClip);
    _Vector2<float> const side = NormalisedToUI(ToNormalised(centre + right * radius, toClip), uiToClip);
    _Vector2<float> const top = NormalisedToUI(ToNormalised(centre + up * radius, toClip), uiToClip);
    float const onScreen = std::min(std::hypot(side.x - middle.x, side.y - middle.y),
                                    std::hypot(top.x - middle.x, top.y - middle.y));
    float const inside = onScreen * kGlobeOutlineShare - kGlobeOutlineMargin;
    return inside > 0.0f ? DiscSteps(middle, inside) : std::vector<Vantle::VantleRectangleT<float> >();
}

void GameStateMain::DrawGlobe(GameCamera* camera)
{
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (camera == nullptr)
    {
        return;
    }
    camera->SetupCameraUI(true);
    Vantle::FragmentCounter& fragments = Vantle::FragmentCounter::GetInstance();
    if (fragments.IsEnabled())
    {
        fragments.SetLayer("globe");
    }
    display->SetDepthBuffer(true);
    display->SetDepthBufferWrite(true);
    m_globeScene->Render();
    display->SetDepthBufferWrite(false);
    display->SetDepthBuffer(false);
    // The UI draws from the identity matrices, as it does in every other state.
    MatrixManager::ResetAllStacks();
    MatrixManager::_UploadCurrentMatrices(false);
}

void GameStateMain::Exit()
{
    m_host.RemoveWorldMapTapListener(IGameHost::TapListener(this, &GameStateMain::OnTapped));
    m_worldMapScreen.Destroy();
    if (GadgetPicker* picker = m_host.GetGadgetPicker())
    {
        picker->Close();
    }
    if (Vantle::Component* version = GameStateMainLocal::TopBarPart("@version"))
    {
        version->SetEnabled(false);
    }
}

void GameStateMain::OnTapped(WorldMapTouch const& touch)
{
    m_worldMapScreen.OnTapped(touch);
}

Vantle::Component* GameStateMain::GetMainScreen()
{
    return m_screen;
}

void GameStateMain::WorldMapSetCapital(bool select)
{
    m_worldMapScreen.MapSetSelectedCapital(select);
}

void GameStateMain::WorldMapReturnToPrevCapital()
{
    m_worldMapScreen.MapReturnToPrevCapital();
    WorldManager* world = m_host.GetWorldManager();
    bool const capital = world != nullptr && world->GetSelectedCapital() != nullptr;
    if (Vantle::Component* map = Find("@worldMap"))
    {
        map->InvokeTrigger(Vantle::AsciiString(capital ? "@closeTriggerLeaderboard" : "@closeTrigger"));
    }
}

void GameStateMain::WorldMapSequence(Vantle::AsciiString const& name)
{
    WorldMap& globe = m_worldMapScreen.GetWorldMap();
    globe.WorldMapSequence(name);
    int slot = -1;
    if (globe.TakeGadgetPickerSlot(slot))
    {
        ShowGadgetPicker(slot);
    }
}

void GameStateMain::SetUpLeaderboardInfo()
{
    using namespace GameStateMainLocal;
    WorldManager* world = m_host.GetWorldManager();
    Vantle::Component* survival = Find("@survival");
    LeaderboardRecord best;
    if (survival == nullptr || world == nullptr || !world->LeaderboardGetCurrentHighScore(best))
    {
        return;
    }
    if (Vantle::ComponentText* text = As<Vantle::ComponentText>(FindIn(survival, "bestScore")))
    {
        text->SetStringOverride(Vantle::MakeStringSource(CreateMoneyString(best.m_score, false)));
    }
    // The board answers its first other row when no one is ahead: a friend is named only when
    // there is a score to beat.
    LeaderboardRecord friendRecord;
    bool const friendAhead =
        world->LeaderboardGetNextFriendHighScore(best.m_score, friendRecord) && friendRecord.m_score > best.m_score;
    if (Vantle::ComponentText* text = As<Vantle::ComponentText>(Find("@bestScoreFriend")))
    {
        text->SetStringOverride(
            Vantle::MakeStringSource(friendAhead ? CreateMoneyString(friendRecord.m_score, false) : std::string()));
    }
    SetText(Find("@friendName"), friendAhead ? std::string(friendRecord.m_name._GetPtr()) : std::string());
}

bool GameStateMain::GetDownTouch(WorldMapTouch& touch) const
{
    return m_host.GetWorldMapDownTouch(touch);
}

_Vector3<float> GameStateMain::ScreenToWorld3D(_Vector2<float> const& screen) const
{
    // The globe is seen through the menu camera: the game camera's world is a city's, where a
    // finger's drag across the screen is a fraction of a unit and would hardly turn the globe.
    GameCamera* camera = m_host.GetMenuCamera();
    return camera != nullptr ? camera->WorldPos3D(screen) : _Vector3<float>();
}

_Vector3<float> GameStateMain::ScreenToUIAbsolute(_Vector2<float> const& screen) const
{
    return GameCoordinates::ScreenToUIAbsolute(screen, GameScreen::GetSize());
}

_Vector3<float> GameStateMain::UIAbsoluteToWorld(_Vector3<float> const& ui) const
{
    GameCamera* camera = m_host.GetGameCamera();
    Vantle::UserInterfaceManager* manager = GameStateMainLocal::UI();
    if (camera == nullptr || manager == nullptr)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::UIAbsoluteToWorld(*camera, ui, GameScreen::GetSize(), manager->GetScreenSize());
}

_Vector3<float> GameStateMain::UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const
{
    GameCamera* camera = m_host.GetMenuCamera();
    Vantle::UserInterfaceManager* manager = GameStateMainLocal::UI();
    if (camera == nullptr || manager == nullptr)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::UIAbsoluteToWorld(*camera, ui, GameScreen::GetSize(), manager->GetScreenSize());
}

_Vector3<float> GameStateMain::WorldMenuToUI(_Vector3<float> const& world) const
{
    GameCamera* camera = m_host.GetMenuCamera();
    Vantle::UserInterfaceManager* manager = GameStateMainLocal::UI();
    if (camera == nullptr || manager == nullptr)
    {
        return _Vector3<float>();
    }
    return GameCoordinates::WorldToUI(*camera, world, GameScreen::GetSize(), manager->GetWorkspaceSize());
}

bool GameStateMain::IsInternetReachable() const
{
    return Vantle::Reachability::ReachabilityForInternetConnection() != 0;
}

void GameStateMain::ToPaused()
{
    StateMachine* machine = m_host.GetStateMachine();
    if (machine != nullptr && machine->IsStateRunning(GAME_STATE_INTRO))
    {
        if (StateMachine::State* intro = machine->GetState(GAME_STATE_INTRO))
        {
            intro->ToPaused();
        }
    }
}

void GameStateMain::SetUpPrestigeUI()
{
    WorldManager* world = m_host.GetWorldManager();
    if (m_screen == nullptr || world == nullptr)
    {
        return;
    }
    // Each of these shows or hides a part of the menu: one the screen lacks is reported.
    GameUIComponents::Play(m_screen, world->IsPrestigeAvailable() ? "prestigeAvailable" : "prestigeUnavailable");
    int const prestige = world->GetProgress().GetPrestigeLevel();
    if (prestige <= 0)
    {
        GameUIComponents::Play(m_screen, "notPrestiged");
        return;
    }
    world->SetUpPretigeMedalUI(m_screen);
    GameUIComponents::Play(m_screen, "prestiged");
}

void GameStateMain::PrivacyButtonCallback(Vantle::Component*, bool&)
{
    Vantle::Web::OpenUrl(GameStateMainLocal::kPrivacyPolicyUrl);
}

void GameStateMain::ToGameButtonCallback(Vantle::Component*, bool&)
{
    m_host.StartAttack();
}

void GameStateMain::OnPurchaseDeferredSuccessful(Vantle::Event const&)
{
    Vantle::Event(GameStateMainLocal::kSyncPointEvent).Trigger();
}
