/*
 * Runs the stop in space before a fight: it builds the robot, sells segments, repairs and
 * rearranging, then hands over to play. EnterInBackground resets the visit and builds the robot
 * while drawing goes to the world render target; Enter then shows the screen and binds the robot's
 * delegates. Purchases pass through BuyFromRow and come back in BuyItemCallback, which delivers
 * the goods and refreshes the prices. The continue button starts a flash, UpdateTransitionOut
 * changes state once it ends, and Exit either leaves the robot to the fight or destroys all
 * entities.
 */
#include "IntroState.h"

#include "ISessionHost.h"
#include "IntroStateLinks.h"

#include "audio/sound/SoundManager.h"
#include "core/base/MissingNames.h"
#include "game/base/LinkCheck.h"
#include "core/math/Random.h"
#include "game/base/GamePropertyEnums.h"
#include "game/entities/AnimatedSprite.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/base/GameTextUtilities.h"
#include "game/base/InterleavedLayers.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeProperties.h"
#include "game/robot/SnakeSegment.h"
#include "game/store/GadgetControl.h"
#include "game/store/GadgetProperties.h"
#include "game/store/GameAnalytics.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/ui/ScreenFlash.h"
#include "game/ui/TopBarMenu.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/CameoSequenceProperties.h"
#include "game/world/ContinentProperties.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "game/robot/SnakeWorld.h"
#include "properties/GamePropertyContainer.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "services/ServiceManager.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/Component.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/text/StringSource.h"
#include "ui/widgets/window/ComponentButton.h"

#include <cmath>
#include <sstream>

namespace IntroStateLinks
{
const char* const kSegmentType = "SnakeSegment";
const char* const kFlyCue = "spaceFlyLP";
const unsigned int kFrontLayer = 8;
const float kViewScale = 0.75f;

// The host is asked on every call instead of keeping the pointer, and it may have no manager, so
// callers check for null.
EntityManager* Entities(IGameHost& host)
{
    return host.GetEntityManager();
}

WorldManager* World(IGameHost& host)
{
    return host.GetWorldManager();
}

// Takes the address of a reference, so the result is not null as long as the parts hold a save.
PlayerSaveData* Player(GameParts const& parts)
{
    return &parts.GetGameSave().GetPlayerSaveData();
}

GameCamera* Camera(IGameHost& host)
{
    return host.GetGameCamera();
}

Inventory* Wallet(IGameHost& host)
{
    return host.GetInventory();
}

bool GadgetEquipped(IGameHost& host, GadgetType::GadgetType gadget)
{
    GadgetControl* gadgets = host.GetGadgetControl();
    if (gadgets != nullptr)
    {
        return gadgets->IsGadgetEquipped(gadget);
    }
    // Without the game's loadout the robot's world tells what is equipped.
    return SnakeWorld::GetInstance().IsGadgetEquipped(gadget);
}

// Returns a reference, which is why the defaults are static: they must outlive the call when there
// is no loadout or it has no properties.
GadgetProperties::IntroProperties const& IntroProperties(IGameHost& host)
{
    static GadgetProperties::IntroProperties const s_defaults;
    GadgetControl* gadgets = host.GetGadgetControl();
    GadgetProperties* properties = gadgets != nullptr ? gadgets->GetProperties() : nullptr;
    return properties != nullptr ? properties->m_introProperties : s_defaults;
}

// A null root gives null without a report, so lookups can be chained: when "gameHUD" is missing,
// that one name is reported and the searches below it stay quiet.
Vantle::Component* Find(Vantle::Component* root, char const* path, Vantle::SourceLocation const& where)
{
    if (root == nullptr)
    {
        return nullptr;
    }
    Vantle::Component* found = root->GetComponent(Vantle::AsciiString(path));
    if (found == nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, path, Vantle::MissingNames::Where(where));
    }
    return found;
}

// Without a world or without debug properties the robot counts as not frozen.
bool SnakeFrozen(IGameHost& host)
{
    WorldManager const* world = World(host);
    DebugProperties const* debug = world != nullptr ? world->GetDebugProperties() : nullptr;
    return debug != nullptr && debug->m_freezeSnakeConfiguration;
}

// The kept robot belongs to visits without a selected capital. With a capital selected, or with
// the configuration frozen, the record stays as it was, which matches SetUpSnake ignoring the
// saved segments while a capital is selected.
void RecordRobot(IGameHost& host, Snake* snake)
{
    WorldManager* world = World(host);
    if (snake == nullptr || world == nullptr || world->GetSelectedCapital() != nullptr || SnakeFrozen(host))
    {
        return;
    }
    world->KeepRobot(*snake);
}

} // namespace IntroStateLinks

namespace
{
namespace IntroStateLocal
{
using namespace IntroStateLinks;

const char* const kSnakeType = "Snake";
const char* const kPurchaseGroup = "SpacePurchases";
const char* const kRepairAll = "RepairAll";
const char* const kReconfigure = "Reconfigure";
const char* const kPowerCore = "PowerCore";
const char* const kPowerup = "Powerup";
const char* const kPowerupPrefix = "powerup";
/// The buy row's buttons by item, and the animation a button plays when its price is out of reach.
const char* const kRepairAllButton = "@repairAll";
const char* const kReconfigureButton = "@reconfigure";
const char* const kSegmentButton = "@segment";
const char* const kPowerupButton = "@powerUp";
const char* const kNotEnoughAnimation = "notEnough";
const char* const kTutorialSegment = "yellow";
const char* const kCrosshairTemplate = "crosshair";
const char* const kBuyCue = "uiBuy";
const char* const kReconfigureCue = "spaceReconfigureST";
const char* const kPowerupSpawnCue = "spacePowerupSpawnST";
const char* const kSpaceEffect = "space";
const char* const kEntryBurnEffect = "entryBurn";
const char* const kCameoDefinitionsFile = "Properties/CameoDefinitions.xml";
/// The draw layer of the background effects.
const unsigned int kBackgroundLayer = 0;
/// The crosshairs are drawn with the air units, over the robot.
const int kCrosshairLayer = 7;
const float kCrosshairScale = 2.0f;
/// The flash that whitens the screen before play.
const char* const kFlashAnimation = "introFlashToWhite";
/// The game's layered batch: world layers, then those drawn over the world.
const int kBatchLayerCount = 14;

// The camera looks from here at the origin, slightly from below, with positive y as up.
const _Vector3<float> kCameraStart(0.0f, -50.0f, 1000.0f);
/// Spawn offsets: 0 above the robot, 1 behind its tail by the head's width, 2 ahead of it.
const _Vector2<float> kSpawnOffsetTop(0.0f, 275.0f);
const float kSpawnSideMargin = 200.0f;
const float kSpawnLow = -150.0f;
const float kSpawnWidthsBehind = 2.5f;
/// Health of each segment of the profiling robot.
const int kProfileSegmentCount = 30;
const int kProfileSegmentHealth = 10000;

/// The hints of the space tutorial, from its start to its end.
const char* const kSpaceHints[] = {"spaceTutorialStart", "spaceTutorial1", "spaceTutorial2", "spaceTutorial3",
                                   "spaceTutorial4",     "spaceTutorial5", "spaceTutorial6", "spaceTutorialOut"};
const char* const kCurrencyHint = "currency";

/// The primary colours first: the first three are drawn from unless every colour may spawn.
const char* const kAllColours[] = {"red", "yellow", "blue", "orange", "green", "purple"};
/// The template names of the colours by their number.
const char* const kColourNames[] = {"red", "orange", "yellow", "green", "blue", "purple"};

/// The price texts of the purchases, by item.
struct PriceText
{
    // The inventory id of the purchase, compared with InventoryItem::GetID.
    const char* m_item;
    // The path of the text widget, looked up from the state's screen.
    const char* m_text;
};
// SetUpButtons goes through these rows for each item of the purchase group; an item without a row
// still gets its price, but no text is written for it.
const PriceText kPriceTexts[] = {{kRepairAll, "@repairAll.info.cost"},
                                 {kReconfigure, "@reconfigure.info.cost"},
                                 {kPowerCore, "@segment.info.cost"},
                                 {kPowerup, "@powerUp.info.cost"}};

// Splits at commas and drops empty pieces: "red,,blue" gives "red" and "blue". Spaces are kept, so
// "red, blue" would give " blue", which is a different name. A null text gives an empty list.
std::vector<Vantle::AsciiString> SplitNames(Vantle::AsciiString const& text)
{
    std::vector<Vantle::AsciiString> names;
    std::stringstream stream(text._GetPtr() != nullptr ? text._GetPtr() : "");
    for (std::string name; std::getline(stream, name, ',');)
    {
        if (!name.empty())
        {
            names.push_back(Vantle::AsciiString(name.c_str()));
        }
    }
    return names;
}

// Gives an index from 0 to count - 1. ShowCameo and BuySegment rule out an empty list before they
// call it.
u32 UniformBelow(u32 count)
{
    return Math::g_random.NextBelow(count);
}

// Gives null without a manager, when nothing could be created, or when the created entity is no
// SnakeSegment, so each caller has to check the result.
SnakeSegment* MakeSegment(EntityManager* entities, Vantle::AsciiString const& name, _Vector2<float> const& position)
{
    if (entities == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    info.m_position = position;
    return dynamic_cast<SnakeSegment*>(entities->Create(Vantle::AsciiString(kSegmentType), &info, name));
}

// An unset emitter is skipped, so this can be called for emitters that were not made during this
// visit.
void StopEmitter(Vantle::SmartPtr<Vantle::IVantleParticleEmitter>& emitter)
{
    if (emitter)
    {
        EntityGameLinks::ReleaseEmitter(emitter);
    }
}
} // namespace IntroStateLocal
} // namespace

using IntroStateLinks::World;

// Only stores links and sets idle values; the robot, the emitters and the widgets come later, in
// EnterInBackground and Enter. The reconfigure timer counts as stopped at -1 and is started from 0
// by the purchase.
IntroState::IntroState(IGameHost& host, GameParts const& parts, ISessionHost* sessionHost, TouchTable& touches, ScreenFlash& flash)
    : State(GAME_STATE_INTRO),
      m_host(host),
      m_parts(parts),
      m_sessionHost(sessionHost),
      m_touches(touches),
      m_flash(flash),
      m_reconfigureEnabled(false),
      m_repairBought(false),
      m_continueHolder(nullptr),
      m_buyButtons(nullptr),
      m_scrollLeft(nullptr),
      m_scrollRight(nullptr),
      m_scrollLeftOn(false),
      m_scrollRightOn(false),
      m_allAttached(false),
      m_time(0.0f),
      m_snake(nullptr),
      m_lastTutorialTime(0.0f),
      m_tutorialSegment(nullptr),
      m_nextSpawnIndex(0),
      m_cameraX(0.0f),
      m_subState(SUBSTATE_BACKGROUND),
      m_healTimer(-1.0f),
      m_healedCount(0),
      m_reconfigureTimer(-1.0f),
      m_attachedShown(false),
      m_storyVisit(false)
{
    m_spawnOffsets[0] = IntroStateLocal::kSpawnOffsetTop;
    // A provisional place behind the robot: the head's width is not known before SetUpSnake has
    // made the robot, and SetUpSnake then moves this offset further back.
    m_spawnOffsets[1] = _Vector2<float>(-IntroStateLocal::kSpawnSideMargin, IntroStateLocal::kSpawnLow);
    m_spawnOffsets[2] = _Vector2<float>(IntroStateLocal::kSpawnSideMargin, IntroStateLocal::kSpawnLow);
    // Two loose segments mix only where the player drags them: in a fight or here.
    SnakeWorld::GetInstance().m_onSegmentCombined = SnakeWorld::CombinedEvent(this, &IntroState::SegmentCombined);
}

// SnakeWorld is a singleton that outlives this state, so delegates bound to `this` have to be
// taken out before the object goes. The combination delegate is bound in the constructor and is
// therefore released here and not in Exit.
IntroState::~IntroState()
{
    SnakeWorld::GetInstance().m_stateAllowsRearranging.Reset();
    SnakeWorld::GetInstance().m_onSegmentCombined.Reset();
    ReleaseEmitters();
}

// The background start comes before the change because Enter relies on what EnterInBackground
// prepares: the story flag, the cameo list and the robot.
void IntroState::StartVisit(StateMachine& machine)
{
    machine.StartStateInBackground(GAME_STATE_INTRO);
    machine.ChangeState(GAME_STATE_INTRO, false);
}

// Multiplies the base price by the multiplier once per earlier purchase and drops the fraction:
// 100 with multiplier 2 costs 100 at first and 800 after three purchases. The sum is done in
// floats, so very large prices lose their last digits, and the result must fit an int.
int IntroState::ScaledPrice(int basePrice, int multiplier, int purchases)
{
    float const factor = std::pow(static_cast<float>(multiplier), static_cast<float>(purchases));
    return static_cast<int>(static_cast<float>(basePrice) * factor);
}

// True while a capital is selected or the threat level is still 0; false without a world.
// EnterInBackground stores the answer in m_storyVisit, so the visit keeps one answer even if the
// world changes meanwhile.
bool IntroState::IsStoryVisit() const
{
    WorldManager const* world = World(m_host);
    return world != nullptr && (world->GetSelectedCapital() != nullptr || world->GetProgress().m_threatLevel == 0);
}

// Marks the whole space tutorial as seen for players who should not get it, either because they
// are past it or because they left it halfway. A new player, with neither condition met, keeps the
// hints unmarked.
void IntroState::MarkSpaceHints() const
{
    using namespace IntroStateLocal;
    PlayerSaveData* player = Player(m_parts);
    WorldManager const* world = World(m_host);
    if (player == nullptr || world == nullptr)
    {
        return;
    }
    bool const experienced = player->IsHintDisplayed(kCurrencyHint) || world->GetProgress().m_threatLevel > 0;
    // Index 0 is the tutorial's start and index 7 its end: a player who has seen the first but not
    // the last broke off in between, and the rest is marked instead of being resumed.
    bool const leftUnfinished = player->IsHintDisplayed(kSpaceHints[0]) && !player->IsHintDisplayed(kSpaceHints[7]);
    if (!experienced && !leftUnfinished)
    {
        return;
    }
    for (char const* hint : kSpaceHints)
    {
        player->SetHintDisplayed(hint);
    }
}

// The array must hold three offsets. Entry 1 lasts only until SetUpSnake next builds a robot,
// which works it out again from the head's width.
void IntroState::SetSpawnOffsets(_Vector2<float> const offsets[3])
{
    for (int i = 0; i < 3; ++i)
    {
        m_spawnOffsets[i] = offsets[i];
    }
}

// The offset used is the one after the starting index, not the index itself. With -1 the round
// continues from the last call: from a reset index of 0 the calls use offsets 1, 2, 0 and then 1
// again. Passing 0 uses offset 1. Any other index must not be negative, or the remainder would
// leave the array.
_Vector2<float> IntroState::GetNextSpawnPos(int index)
{
    int const from = index == -1 ? m_nextSpawnIndex : index;
    m_nextSpawnIndex = (from + 1) % 3;
    GameCamera* camera = IntroStateLinks::Camera(m_host);
    // Offsets are relative to the camera, so segments appear near the view wherever it has moved;
    // without a camera they count from the origin.
    _Vector3<float> const position = camera != nullptr ? camera->GetPosition() : _Vector3<float>(0.0f, 0.0f, 0.0f);
    return _Vector2<float>(position.x + m_spawnOffsets[m_nextSpawnIndex].x,
                           position.y + m_spawnOffsets[m_nextSpawnIndex].y);
}

// The robot gives the answer, and it in turn asks this state's switch through the delegate bound
// in Enter.
bool IntroState::CanRearrange() const
{
    return m_snake != nullptr && m_snake->CanRearrange();
}

// Starts every visit from a clean slate, since the one state object is used again for later
// visits. What depends on the screen being shown is left to Enter.
void IntroState::EnterInBackground()
{
    using namespace IntroStateLocal;
    m_reconfigureTimer = -1.0f;
    m_healTimer = -1.0f;
    m_healedCount = 0;
    m_tutorialSegment = nullptr;
    m_nextSpawnIndex = 0;
    m_allAttached = false;
    m_reconfigureEnabled = false;
    m_repairBought = false;
    m_attachedShown = false;
    // Widgets found on an earlier visit are forgotten here; SetUpButtons looks them up again once
    // the screen is shown.
    m_continueHolder = nullptr;
    m_buyButtons = nullptr;
    m_scrollLeft = nullptr;
    m_scrollRight = nullptr;
    m_storyVisit = IsStoryVisit();
    m_cameo = _GamePropertyPtr<CameoSequenceProperties>();
    WorldManager* world = World(m_host);
    ContinentProperties* continent = world != nullptr ? world->GetCurrentContinent() : nullptr;
    // Taken now so that ShowCameo, called from Enter, can draw from the current continent's list;
    // without a continent the list is empty and no cameo appears.
    m_introCameos = continent != nullptr ? continent->m_introCameos : _GamePropertyPtr<GamePropertyContainer>();
    if (Vantle::Component* hud = Find(m_screen, "gameHUD"))
    {
        // The HUD stays off while another state is in front; Enter switches it on again.
        hud->SetEnabled(false);
    }
    // In this sub-state Draw goes to the world render target and DrawsUserInterfaceLayer refuses
    // every layer.
    m_subState = SUBSTATE_BACKGROUND;
    m_time = 0.0f;
    m_cameraX = 0.0f;
    if (GameCamera* camera = Camera(m_host))
    {
        camera->SetViewScale(kViewScale);
        camera->SetTargetZoom(kViewScale);
        camera->SetPosition(kCameraStart);
        camera->SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
        camera->SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        camera->SetupCameraGame();
    }
    // Exit clears the pointer, so a new visit builds a new robot; a robot that is already there is
    // kept if the background start is repeated.
    if (m_snake == nullptr)
    {
        SetUpSnake();
    }
    UpdateCamera(0.0f);
    // Emitters from an earlier start are given back before their pointers are overwritten below.
    StopEmitter(m_spaceEmitterA);
    StopEmitter(m_spaceEmitterB);
    StopEmitter(m_entryBurnEmitter);
    m_spaceEmitterA = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kSpaceEffect), kBackgroundLayer);
    m_spaceEmitterB = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kSpaceEffect), kBackgroundLayer);
    m_entryBurnEmitter = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kEntryBurnEffect), kFrontLayer);
    // Creation can give null, so each emitter is checked before it is set to loop.
    for (Vantle::IVantleParticleEmitter* emitter : {m_spaceEmitterA.Get(), m_spaceEmitterB.Get(), m_entryBurnEmitter.Get()})
    {
        if (emitter != nullptr)
        {
            emitter->ForceLooping(true);
        }
    }
    MarkSpaceHints();
}

// Builds the robot in a fixed order: loadout first, then the robot that reads it, then its
// segments, the path and the crosshairs. The segments come either from a fresh draw or from the
// saved list. Without an entity manager or a world nothing is made and m_snake stays null, which
// the rest of the state allows for.
void IntroState::SetUpSnake()
{
    using namespace IntroStateLocal;
    EntityManager* entities = Entities(m_host);
    WorldManager* world = World(m_host);
    PlayerSaveData const* player = Player(m_parts);
    if (entities == nullptr || world == nullptr)
    {
        return;
    }
    // The robot picks its head and tail by the gadgets equipped now, which the menu may have
    // changed since the last fight bound them.
    SnakeWorld& snakeWorld = SnakeWorld::GetInstance();
    for (int gadget = 0; gadget < GadgetType::GADGET_TOTAL; ++gadget)
    {
        GadgetType::GadgetType const type = static_cast<GadgetType::GadgetType>(gadget);
        snakeWorld.SetGadgetEquipped(type, GadgetEquipped(m_host, type));
    }
    ShareLoadoutWithRobot();
    EntitySpawnInfo origin;
    m_snake = dynamic_cast<Snake*>(entities->Create(Vantle::AsciiString(kSnakeType), &origin));
    if (m_snake == nullptr)
    {
        return;
    }
    // The segments' icons and turrets are drawn from the atlas of the weapons equipped now.
    if (auto* segments = dynamic_cast<SnakeSegment::Builder*>(m_snake->GetHead() != nullptr ? m_snake->GetHead()->GetBuilder() : nullptr))
    {
        segments->GenerateAtlas();
    }
    // The robot's world shares this pointer; Exit clears it when the entities are destroyed and
    // leaves it in place when the fight takes the robot over.
    SnakeWorld::GetInstance().m_snake = m_snake;
    // The first hint not yet shown means a player new to space, who gets a single segment of the
    // tutorial colour.
    bool const tutorial = player != nullptr && !player->IsHintDisplayed(kSpaceHints[0]);
    SnakeProperties const* properties = m_snake->GetSnakeProperties();
    // The properties give the base count and the quick start gadget adds two: 3 becomes 5. The
    // tutorial overrides both with 1, and a robot without properties starts from 1.
    int count = properties != nullptr ? properties->m_startingSegments : 1;
    count += GadgetEquipped(m_host, GadgetType::GADGET_QUICK_START) ? 2 : 0;
    count = tutorial ? 1 : count;
    SnakeSegment* head = m_snake->GetHead();
    AnimatedSprite const* headSprite = head != nullptr ? head->GetBodySprite() : nullptr;
    float const headWidth = headSprite != nullptr ? headSprite->GetWidth() : 0.0f;
    // Measured from the head's width so that a wide head does not overlap the spawn place: a width
    // of 80 gives -2.5 * 80 - 200 = -400.
    m_spawnOffsets[1] = _Vector2<float>(-kSpawnWidthsBehind * headWidth - kSpawnSideMargin, kSpawnLow);

    // A reference into the world's progress: the profiling code below changes the saved list
    // itself, not a copy.
    std::vector<WorldManager::SegmentRecord>& saved = world->GetProgress().m_savedSegments;
    DebugProperties const* debug = world->GetDebugProperties();
    if (debug != nullptr && debug->m_enableGameProfile)
    {
        // Profiling replaces the saved robot with 30 segments in random primary colours, so that
        // without a selected capital the rebuilding branch below is taken.
        saved.clear();
        for (int i = 0; i < kProfileSegmentCount; ++i)
        {
            saved.push_back(WorldManager::SegmentRecord{Vantle::AsciiString(kAllColours[UniformBelow(3)]), kProfileSegmentHealth});
        }
    }
    // A selected capital starts with fresh segments even when a robot is saved.
    if (saved.empty() || world->GetSelectedCapital() != nullptr)
    {
        // A drawn colour sits out the next draw, so no two starting segments in a row match.
        RandomSelectorRegrowth colours(1);
        // kAllColours lists the primary colours first, so a limit of 3 draws from red, yellow and
        // blue alone, and 6 opens the whole table.
        int const colourCount = GadgetEquipped(m_host, GadgetType::GADGET_SPAWN_ALL_COLOURS) ? 6 : 3;
        for (int i = 0; i < colourCount; ++i)
        {
            colours.AddItem(RandomSelectorRegrowth::ChanceItem{1.0f, 1.0f, 1.0f, static_cast<u32>(i), 0, false});
        }
        // One random place in the chain gets a powerup instead of a colour; -1 matches no index,
        // so without the gadget nothing is replaced.
        int const powerupAt = GadgetEquipped(m_host, GadgetType::GADGET_POWERUP_START) ? static_cast<int>(UniformBelow(count)) : -1;
        int const fixedColour = debug != nullptr ? static_cast<int>(debug->m_segmentSpawnColour) : -1;
        for (int i = 0; i < count; ++i)
        {
            _Vector2<float> const position = GetNextSpawnPos(-1);
            Vantle::AsciiString name;
            // The range check keeps the index inside kColourNames; a value outside it, such as the
            // -1 used without debug properties, means the colour is drawn.
            if (fixedColour >= 0 && fixedColour <= SegmentColour::purple)
            {
                name = Vantle::AsciiString(kColourNames[fixedColour]);
            }
            else
            {
                name = Vantle::AsciiString(kAllColours[colours.SelectItem()]);
                // Has to follow each draw, as it moves the selector on so that colours which sat
                // out can return.
                colours.UpdateRegrowth();
            }
            // The later choices win: a powerup replaces the colour picked above, and the tutorial
            // segment below replaces either.
            if (i == powerupAt)
            {
                name = SEGMENT_POWERUPS[UniformBelow(kSegmentPowerupCount)];
            }
            if (tutorial)
            {
                name = Vantle::AsciiString(kTutorialSegment);
            }
            if (SnakeSegment* segment = MakeSegment(Entities(m_host), name, position))
            {
                segment->SpawnInIntro(true);
                m_snake->InsertFirstSegment(segment, true);
            }
        }
    }
    else
    {
        // Cleared by the first segment that is really made, not by the first record: if record 0
        // fails, record 1 opens the chain. The others join at the tail, which keeps the saved
        // order.
        bool first = true;
        for (WorldManager::SegmentRecord const& record : saved)
        {
            SnakeSegment* segment = MakeSegment(Entities(m_host), record.m_id, _Vector2<float>());
            if (segment == nullptr)
            {
                continue;
            }
            // The record holds whole numbers, while the segment counts its health in floats.
            segment->SetHealth(static_cast<float>(record.m_value));
            segment->SetDamageSprite(0.0f);
            if (first)
            {
                m_snake->InsertFirstSegment(segment, true);
                first = false;
            }
            else
            {
                m_snake->InsertSegmentAtTail(segment, true);
            }
        }
    }
    // Comes after both branches, once the chain has all its starting segments.
    m_snake->PregeneratePath(0.0f);
    for (HeldSegment& held : m_heldSegments)
    {
        // Drops any hold left in the slot before it gets a new crosshair. The crosshair may come
        // out null, and ClearHold allows for that.
        held.ClearHold();
        EntitySpawnInfo info;
        held.m_crosshair = dynamic_cast<AnimatedSprite*>(entities->Create(ENTITY_TYPE_SPRITE, &info, Vantle::AsciiString(kCrosshairTemplate)));
        if (held.m_crosshair != nullptr)
        {
            held.m_crosshair->SetScale(kCrosshairScale);
            held.m_crosshair->SetVisible(false);
            held.m_crosshair->SetDrawLayer(kCrosshairLayer);
        }
    }
}

// Brings the prepared visit to the front: it shows the screen, binds the robot's delegates to this
// state, then fills in buttons, cameo and music. The screen comes first because the flash, the HUD
// and the buttons are all looked up in it. Without a user interface the lookups give null and the
// visit goes on without widgets.
void IntroState::Enter()
{
    using namespace IntroStateLocal;
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
    if (ui != nullptr)
    {
        m_screen = ui->DisplayScreen(m_name);
    }
    // From here on Draw uses the host's normal drawing, and the continue button is listened to.
    m_subState = SUBSTATE_WAITING;
    SnakeWorld::GetInstance().m_gameState = GAME_STATE_INTRO;
    TopBarMenu::Hide();
    // Space sells segments for prisms: the bar's prism counter is back after a fight.
    TopBarMenu::ShowPrismCounter(true);
    // The robot decides whether it may be rearranged; it asks this state's switch and the
    // loadout as it stands now, which may have changed since the last fight.
    SnakeWorld::GetInstance().m_stateAllowsRearranging =
        SnakeWorld::RearrangeQuery(this, &IntroState::IsReconfigureEnabled);
    // The robot's own cues (insertions, colour cycling, combinations) sound here as in a fight.
    SnakeWorld::GetInstance().m_onCue =
        SnakeWorld::CueEvent([](Vantle::AsciiString const& name) { EntityGameLinks::PlayCue(name); });
    SnakeWorld::GetInstance().m_onStopCue =
        SnakeWorld::CueEvent([](Vantle::AsciiString const& name) { EntityGameLinks::StopCue(name); });
    // ... and so do its requests: a segment pulled off swings the camera, attached segments earn
    // their colours' play time.
    SnakeWorld::GetInstance().m_onRequest = SnakeWorld::RequestEvent(this, &IntroState::OnSnakeRequest);
    SnakeWorld::GetInstance().SetGadgetEquipped(GadgetType::GADGET_REARRANGE,
                                                IntroStateLinks::GadgetEquipped(m_host, GadgetType::GADGET_REARRANGE));
    Vantle::Component* hud = Find(m_screen, "gameHUD");
    if (hud != nullptr)
    {
        hud->SetEnabled(true);
    }
    // Points the shared flash at this screen's quad, which OnPressedContinue needs; Exit takes it
    // away again.
    m_flash.Init(m_screen);
    if (m_screen != nullptr)
    {
        m_screen->SetEnabled(true);
    }
    m_time = 0.0f;
    if (m_screen != nullptr)
    {
        m_screen->InvokeTrigger(Vantle::AsciiString("triggerEnterSpace"));
    }
    if (Vantle::Component* alert = Find(hud, "alertBar"))
    {
        alert->SetEnabled(false);
    }
    if (m_storyVisit)
    {
        // Uses the flag stored by EnterInBackground, the same one that makes SetUpButtons turn off
        // the buy row, so a visit shows either the cameo or the shop.
        ShowCameo();
    }
    SetUpButtons();
    ShowAttachedOnEntry();
    m_lastTutorialTime = m_time;
    PlaySpaceMusic();
    WorldManager const* world = World(m_host);
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    Vantle::Provider_QuillmarkPlus* account = services != nullptr ? services->GetProvider<Vantle::Provider_QuillmarkPlus>() : nullptr;
    // The account gate is raised only from a certain threat level on, and only where the service
    // exists.
    if (world != nullptr && world->GetProgress().m_threatLevel >= kAccountGateThreatLevel && account != nullptr)
    {
        account->SetGateActive();
    }
}

// Shows one random cameo from the current continent's list. An empty list or an entry of another
// type ends the call with m_cameo still empty, as EnterInBackground left it.
void IntroState::ShowCameo()
{
    GamePropertyContainer* cameos = m_introCameos.Get();
    int const count = cameos != nullptr ? cameos->GetSize() : 0;
    if (count <= 0)
    {
        return;
    }
    GameProperty* chosen = cameos->GetChild(static_cast<int>(IntroStateLocal::UniformBelow(static_cast<u32>(count)))).Get();
    CameoSequenceProperties* cameo = dynamic_cast<CameoSequenceProperties*>(chosen);
    if (cameo == nullptr)
    {
        return;
    }
    // Kept as a member so that the visit holds on to the cameo until Exit lets it go.
    m_cameo = _GamePropertyPtr<CameoSequenceProperties>(cameo);
    Vantle::Component* hud = IntroStateLinks::Find(m_screen, "gameHUD");
    Vantle::Component* ticker = IntroStateLinks::Find(hud, "@tickerText");
    // The type is checked before the static cast; a ticker that is missing or no text widget is
    // passed on as null.
    Vantle::ComponentText* text = ticker != nullptr && ticker->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic())
                                      ? static_cast<Vantle::ComponentText*>(ticker)
                                      : nullptr;
    WorldManager* world = World(m_host);
    ScenarioManager* scenarios = world != nullptr ? world->GetScenarioManager() : nullptr;
    cameo->ShowCameo(IntroStateLinks::Find(hud, "cameo"), text, scenarios != nullptr ? scenarios->GetCameoDefinitions() : nullptr);
}

// Plays the flying cue, then picks a song from the "Music" properties. The cue comes before the
// checks, so it sounds even when there are no properties or songs.
void IntroState::PlaySpaceMusic()
{
    GamePropertyContainer* root = m_host.GetRootProperties();
    EntityGameLinks::PlayCue(Vantle::AsciiString(IntroStateLinks::kFlyCue));
    if (root == nullptr)
    {
        // Without the game's properties there is no song list, and no mixer to ask.
        return;
    }
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    // The old song stops before the list is looked at, so an empty list leaves no song playing.
    sound->SongStop();
    GameProperty* music = root->GetChild("Music").Get();
    int const songs = music != nullptr ? music->GetSize() : 0;
    if (songs <= 0)
    {
        return;
    }
    // Rebuilt only when the number of songs has changed; otherwise the selector is kept, and with
    // it what it remembers of earlier visits' picks.
    if (m_musicSelector.GetNumItems() != static_cast<u32>(songs))
    {
        // The song list is read once the game's properties are loaded, which is after the state
        // machine made this state.
        m_musicSelector = RandomSelectorRegrowth(static_cast<u32>(songs));
        for (int i = 0; i < songs; ++i)
        {
            m_musicSelector.AddItem(RandomSelectorRegrowth::ChanceItem{1.0f, 1.0f, 1.0f, static_cast<u32>(i), 0, false});
        }
    }
    // Items are added in list order with their index as id, so the result can be used directly as
    // a child index.
    u32 const index = m_musicSelector.SelectItem();
    m_musicSelector.UpdateRegrowth();
    GameProperty* song = music->GetChild(static_cast<int>(index)).Get();
    if (song != nullptr)
    {
        Vantle::AsciiString const name = song->GetValueAsString();
        sound->SongPlay(name._GetPtr());
    }
}

// Runs on Enter and again after each completed purchase, so every step has to bear repeating:
// prices start from the original cost and the listener is replaced instead of added to.
void IntroState::SetUpButtons()
{
    using namespace IntroStateLocal;
    Inventory* inventory = Wallet(m_host);
    WorldManager const* world = World(m_host);
    std::vector<InventoryItem*> items;
    if (inventory != nullptr && inventory->GetItemGroup(Vantle::AsciiString(kPurchaseGroup), items))
    {
        GadgetProperties::IntroProperties const& prices = IntroProperties(m_host);
        for (InventoryItem* item : items)
        {
            Vantle::AsciiString const id = item->GetID();
            if (id == Vantle::AsciiString(kPowerCore) && world != nullptr)
            {
                // Worked out from the original cost, not the current one, or the increases would
                // pile up: at 100 with multiplier 2, two purchases give 400 however often this
                // runs.
                inventory->ChangeItemCost(item, ScaledPrice(item->GetOriginalCost(), prices.m_buySegmentPriceMult,
                                                            world->GetProgress().m_segmentsBought));
            }
            else if (id == Vantle::AsciiString(kPowerup) && world != nullptr)
            {
                // Powerups have their own counter and multiplier, so buying plain segments does
                // not make them dearer.
                inventory->ChangeItemCost(item, ScaledPrice(item->GetOriginalCost(), prices.m_buyPowerupPriceMult,
                                                            world->GetProgress().m_powerupsBought));
            }
            for (PriceText const& price : kPriceTexts)
            {
                Vantle::Component* text = id == Vantle::AsciiString(price.m_item) ? Find(m_screen, price.m_text) : nullptr;
                // Only the row whose id matches this item gives a widget, and the type check
                // covers a widget that is not a text.
                if (text != nullptr && text->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic()))
                {
                    static_cast<Vantle::ComponentText*>(text)->SetStringOverride(
                        Vantle::MakeStringSource(CreateMoneyString(static_cast<u64>(item->GetCost()), false)));
                }
            }
        }
    }
    m_continueHolder = Find(m_screen, "@continueHolder");
    Vantle::Component* button = Find(m_continueHolder, "@continueButton");
    if (button != nullptr && button->IsInstanceOf(Vantle::ComponentButton::GetTypeInfoStatic()))
    {
        typedef Vantle::UIEvent<bool&> PressedEvent;
        if (Vantle::UIEventBase* event = button->FindEvent(Vantle::AsciiString("OnButtonPressed")))
        {
            // Without clearing first, each purchase would add another listener and one press would
            // call OnPressedContinue several times.
            static_cast<PressedEvent*>(event)->RemoveAllListeners();
            // The listener's signature must agree with the event type named above, because the
            // static cast does not check it.
            static_cast<PressedEvent*>(event)->AddListener(PressedEvent::Listener(this, &IntroState::OnPressedContinue));
        }
    }
    m_buyButtons = Find(m_screen, "@buyButtons");
    if (m_buyButtons != nullptr)
    {
        // Story visits have no shop.
        m_buyButtons->SetEnabled(!m_storyVisit);
    }
    m_scrollLeft = Find(m_screen, "@scrollLeft");
    m_scrollRight = Find(m_screen, "@scrollRight");
    m_scrollLeftOn = false;
    m_scrollRightOn = false;
}

// Takes a comma-separated list, draws one name from it and asks for payment. The result tells
// whether the purchase was asked for, not whether it was paid: a refusal for lack of money still
// returns true. False means an empty list, a full segment pool or a missing shop item.
bool IntroState::BuySegment(Vantle::AsciiString const& types)
{
    using namespace IntroStateLocal;
    std::string const text(types._GetPtr() != nullptr ? types._GetPtr() : "");
    // Only the first seven letters of the whole list are compared, so its first name decides the
    // price for all: a list should hold either powerups or colours, not both.
    bool const powerup = text.compare(0, 7, kPowerupPrefix) == 0;
    std::vector<Vantle::AsciiString> const names = SplitNames(types);
    if (names.empty())
    {
        return false;
    }
    // Chosen before payment and kept in the member, because SpawnBoughtSegment reads it later,
    // from the purchase callback.
    m_segmentToBuy = names[UniformBelow(static_cast<u32>(names.size()))];
    EntityManager* entities = Entities(m_host);
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(Vantle::AsciiString(kSegmentType)) : nullptr;
    // The pool's limit is checked before any money moves.
    if (builder != nullptr && builder->GetCount() >= kMaxSegments)
    {
        return false;
    }
    Inventory* inventory = Wallet(m_host);
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(powerup ? kPowerup : kPowerCore)) : nullptr;
    if (item == nullptr)
    {
        return false;
    }
    BuyFromRow(item, powerup ? kPowerupButton : kSegmentButton);
    return true;
}

// Rearranging is bought once per visit: while the switch is on, further presses do nothing. It
// goes off when the player continues and at the next background start.
void IntroState::BuyReconfigure()
{
    Inventory* inventory = IntroStateLinks::Wallet(m_host);
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(IntroStateLocal::kReconfigure)) : nullptr;
    if (m_reconfigureEnabled || item == nullptr)
    {
        return;
    }
    BuyFromRow(item, IntroStateLocal::kReconfigureButton);
}

void IntroState::BuyRepairAll()
{
    Inventory* inventory = IntroStateLinks::Wallet(m_host);
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(IntroStateLocal::kRepairAll)) : nullptr;
    if (item != nullptr)
    {
        BuyFromRow(item, IntroStateLocal::kRepairAllButton);
    }
}

// The common path of all purchases. A bought item comes back through BuyItemCallback; when
// Purchase returns false, the pressed button plays its animation for too little money.
void IntroState::BuyFromRow(InventoryItem* item, char const* button)
{
    using namespace IntroStateLocal;
    Inventory* inventory = Wallet(m_host);
    if (inventory == nullptr || inventory->Purchase(item, Inventory::PurchaseDelegate(this, &IntroState::BuyItemCallback), false))
    {
        return;
    }
    if (Vantle::Component* pressed = Find(m_screen, button))
    {
        pressed->PlayAnimation(Vantle::AsciiString(kNotEnoughAnimation), true);
    }
}

// Places the segment named by BuySegment at the next spawn offset and marks it as bought here.
// Null means it could not be made, and the caller then returns the price.
SnakeSegment* IntroState::SpawnBoughtSegment()
{
    SnakeSegment* segment =
        IntroStateLocal::MakeSegment(IntroStateLinks::Entities(m_host), m_segmentToBuy, GetNextSpawnPos(-1));
    if (segment != nullptr)
    {
        segment->SetBoughtInSpace(true);
        segment->SpawnInIntro(false);
    }
    return segment;
}

// Delivers what was paid for. Each item has its own branch; the common end plays the buying cue
// and refreshes the prices, and a failed purchase changes nothing.
void IntroState::BuyItemCallback(InventoryItem* item, bool success)
{
    using namespace IntroStateLocal;
    WorldManager* world = World(m_host);
    if (!success || item == nullptr)
    {
        return;
    }
    Vantle::AsciiString const id = item->GetID();
    if (id == Vantle::AsciiString(kRepairAll))
    {
        // Remembered so that OnPressedContinue can finish the repair for a player who leaves
        // before the effect started below has run its course.
        m_repairBought = true;
        StartHealingEffect();
        if (m_buyButtons != nullptr)
        {
            m_buyButtons->InvokeTrigger(Vantle::AsciiString("triggerRepair"));
        }
    }
    else if (id == Vantle::AsciiString(kReconfigure))
    {
        m_reconfigureEnabled = true;
        // Starts the timer, which rests at -1.
        m_reconfigureTimer = 0.0f;
        if (m_snake != nullptr && m_snake->GetHead() != nullptr)
        {
            // The camera's x begins at the head's present place; without a robot it keeps its last
            // value.
            m_cameraX = m_snake->GetHead()->GetPos().x;
        }
        if (m_buyButtons != nullptr)
        {
            m_buyButtons->InvokeTrigger(Vantle::AsciiString("triggerReconfigure"));
        }
        EntityGameLinks::PlayCue(Vantle::AsciiString(kReconfigureCue));
    }
    else if (id == Vantle::AsciiString(kPowerCore) || id == Vantle::AsciiString(kPowerup))
    {
        bool const powerup = id == Vantle::AsciiString(kPowerup);
        if (SpawnBoughtSegment() == nullptr)
        {
            // The pool could not place the segment: the player gets the price back and the
            // purchase does not count towards the next price.
            if (Inventory* inventory = Wallet(m_host))
            {
                // The cost still is the price just paid, because SetUpButtons raises it only after
                // a delivered purchase.
                unsigned long long const price = static_cast<unsigned long long>(item->GetCost());
                // The refund goes back to the purse the item is priced in.
                item->m_isPremium ? inventory->AddPremium(price) : inventory->AddMoney(price);
            }
            return;
        }
        if (powerup)
        {
            EntityGameLinks::PlayCue(Vantle::AsciiString(kPowerupSpawnCue));
        }
        if (world != nullptr)
        {
            // Counted before SetUpButtons runs below, so the new price already includes this
            // purchase: the second segment at 100 with multiplier 2 shows 200.
            ++(powerup ? world->GetProgress().m_powerupsBought : world->GetProgress().m_segmentsBought);
        }
    }
    EntityGameLinks::PlayCue(Vantle::AsciiString(kBuyCue));
    SetUpButtons();
}

// Copies the equipped weapons and the armour levels into the robot's world. SetUpSnake calls it
// before it creates the robot, so the segments find the present loadout when they are made.
// Whatever source is missing leaves the world's old values in place.
void IntroState::ShareLoadoutWithRobot()
{
    // The segments take their weapons, armour and icons from the robot's world, which only a
    // fight fills otherwise: the loadout may have changed in the menus since.
    SnakeWorld& world = SnakeWorld::GetInstance();
    GadgetControl* loadout = m_host.GetGadgetControl();
    ISessionHost* session = m_sessionHost;
    if (loadout != nullptr)
    {
        world.m_gadgetProperties = loadout->GetProperties();
    }
    for (int colour = 0; colour < SnakeWorld::kBodyColourCount; ++colour)
    {
        SegmentColour::Colour const typed = static_cast<SegmentColour::Colour>(colour);
        if (loadout != nullptr)
        {
            world.m_weapons[colour] = loadout->GetWeaponEquipped(typed);
        }
        if (session != nullptr)
        {
            world.m_colourLevels[colour] = session->GetColourLevel(typed);
        }
    }
}

// Which two segments were combined does not matter here: any combination shows that the player has
// understood, so the tutorial ends.
void IntroState::SegmentCombined(SnakeSegment*, SnakeSegment*)
{
    CancelTutorial();
}

// Answers the robot's requests while it is in space. The numbers in m_values mean something
// different for each kind, and whole numbers travel as floats, hence the casts.
void IntroState::OnSnakeRequest(SnakeRequest const& request)
{
    using namespace IntroStateLocal;
    switch (request.m_kind)
    {
    case SnakeRequest::REQUEST_SCREEN_FLASH:
        m_flash.Play(static_cast<ScreenFlashType>(static_cast<int>(request.m_values[0])));
        break;
    case SnakeRequest::REQUEST_CAMERA_SHAKE:
        if (GameCamera* camera = Camera(m_host))
        {
            camera->GetShake().Start(static_cast<int>(request.m_values[0]), request.m_values[1], request.m_values[2],
                                     request.m_values[3]);
        }
        break;
    case SnakeRequest::REQUEST_CAMERA_NUDGE:
        if (GameCamera* camera = Camera(m_host))
        {
            // Robot positions are flat, so the nudge gets a z of 0.
            camera->GetNudge().Start(_Vector3<float>(request.m_position.x, request.m_position.y, 0.0f),
                                     request.m_values[0], request.m_values[1], request.m_values[2]);
        }
        break;
    case SnakeRequest::REQUEST_COLOUR_TIME:
        // The first value is the colour's number and the second the time to add to it in the save.
        m_parts.GetGameSave().GetPlayerSaveData().AddCampaignColourTime(static_cast<int>(request.m_values[0]),
                                                                      request.m_values[1]);
        break;
    case SnakeRequest::REQUEST_TRIGGER_EVENT:
        // The robot's named events (a nuke used) are analytics events.
        GameAnalytics::TriggerEvent(request.m_name);
        break;
    case SnakeRequest::REQUEST_POWERUP_GAINED:
    case SnakeRequest::REQUEST_TIME_MODIFIER:
        // A powerup segment bought here joins the chain without the fight's announcement: no
        // fight HUD shows its alert bar in space and no fight clock runs to slow down.
        break;
    default:
    {
        // The fight's own requests (score, prisms, its HUD, the respawn) have no place here.
        std::string const link = "IntroState.OnSnakeRequest (kind " + std::to_string(static_cast<int>(request.m_kind)) + ")";
        // Reports the kind by number, such as "IntroState.OnSnakeRequest (kind 9)", so a request
        // that nobody handles here leaves a trace instead of vanishing.
        LinkCheck::Skipped(link.c_str());
        break;
    }
    }
}

// Takes the press only while waiting and with every segment attached. The sub-state changes at
// once, so a second press during the flash is ignored and cannot restart it.
void IntroState::OnPressedContinue(Vantle::Component*, bool&)
{
    if (m_subState != SUBSTATE_WAITING || !m_allAttached)
    {
        return;
    }
    if (m_repairBought)
    {
        // Finishes the repair now, before Exit records the robot for the next visit.
        FinalHealAll(false);
    }
    if (m_snake != nullptr)
    {
        // Puts the chain back to its normal spacing before the fight takes it over.
        m_snake->SetSpacingScale(1.0f);
    }
    // The robot asks this switch, so no segment can be rearranged any more while the flash runs.
    m_reconfigureEnabled = false;
    m_subState = SUBSTATE_TRANSITION_OUT;
    m_time = 0.0f;
    m_flash.Play(SCREENFLASH_INTRO_TO_WHITE);
}

void IntroState::UpdateTransitionOut(float)
{
    // Without the flash quad there is nothing to wait for: the state hands over to play at once.
    Vantle::Component* flash = IntroStateLinks::Find(m_screen, "screenFlash");
    // The name has to be that of the animation started by OnPressedContinue. With another name
    // this would be false at once and the state would change before the screen is white.
    if (flash != nullptr && flash->IsAnimationPlaying(Vantle::AsciiString(IntroStateLocal::kFlashAnimation), true))
    {
        return;
    }
    if (m_host.GetStateMachine() != nullptr)
    {
        m_host.GetStateMachine()->ChangeState(GAME_STATE_GAME, false);
    }
}

// Leaves in one of two ways, decided by the pending state: on the way to play the robot and its
// segments stay alive for the fight, and for any other state all entities are destroyed. The
// state's own delegates, crosshairs and emitters go in both cases.
void IntroState::Exit()
{
    using namespace IntroStateLocal;
    SnakeWorld::GetInstance().m_stateAllowsRearranging.Reset();
    SnakeWorld::GetInstance().m_onRequest.Reset();
    if (m_buyButtons != nullptr)
    {
        m_buyButtons->SetEnabled(false);
        m_buyButtons = nullptr;
    }
    StateMachine* machine = m_host.GetStateMachine();
    StateMachine::State* next = machine != nullptr ? machine->GetPendingState() : nullptr;
    EntityManager* entities = Entities(m_host);
    // Has to come before the entities are destroyed, because it still uses the held segments and
    // the crosshairs.
    ReleaseCrosshairs();
    if (next != nullptr && next->GetName() == GAME_STATE_GAME)
    {
        WorldManager* world = World(m_host);
        // Repeats the conditions of RecordRobot so that the progress is written only when the
        // robot really was recorded.
        if (m_snake != nullptr && world != nullptr && world->GetSelectedCapital() == nullptr && !SnakeFrozen(m_host))
        {
            RecordRobot(m_host, m_snake);
            m_parts.GetGameSave().Save(GameSave::SAVE_TYPE_PROGRESS);
        }
    }
    else if (entities != nullptr)
    {
        entities->DestroyAllEntities();
        // The robot went with the other entities, so the shared pointer must not outlive it.
        SnakeWorld::GetInstance().m_snake = nullptr;
    }
    // The flash quad belongs to this screen: no flash may reach it once the state is gone.
    m_flash.Init(nullptr);
    ReleaseEmitters();
    m_tutorialSegment = nullptr;
    m_cameo = _GamePropertyPtr<CameoSequenceProperties>();
    m_healTimer = -1.0f;
    m_reconfigureTimer = -1.0f;
    // Only this state's pointer is dropped; a robot on its way to the fight lives on through
    // SnakeWorld. The null also makes the next background start build a new robot.
    m_snake = nullptr;
    EntityGameLinks::StopCue(Vantle::AsciiString(kFlyCue));
}

// ClearHold comes first so that no segment goes into the fight still marked as held. The pointer
// is dropped after the crosshair is set to destroy, as the entity manager owns it.
void IntroState::ReleaseCrosshairs()
{
    // The play session makes crosshairs of its own: ours would stay in the pool, hidden, for good.
    for (HeldSegment& held : m_heldSegments)
    {
        held.ClearHold();
        if (held.m_crosshair != nullptr)
        {
            held.m_crosshair->SetToDestroy();
            held.m_crosshair = nullptr;
        }
    }
}

// Called from Exit and from the destructor, which also covers a state that is destroyed without
// being left first.
void IntroState::ReleaseEmitters()
{
    using IntroStateLocal::StopEmitter;
    StopEmitter(m_spaceEmitterA);
    StopEmitter(m_spaceEmitterB);
    StopEmitter(m_entryBurnEmitter);
    StopEmitter(m_repairChargeEmitter);
    StopEmitter(m_tutorialEmitter);
    ReleaseJointEmitters(0);
}

// Releases from the back until `keep` are left: with 5 emitters and keep 2 the last three go. A
// `keep` at or above the present number changes nothing.
void IntroState::ReleaseJointEmitters(size_t keep)
{
    while (m_configureEmitters.size() > keep)
    {
        // The emitter is given back before its entry is removed, since popping alone would only
        // drop the pointer.
        IntroStateLocal::StopEmitter(m_configureEmitters.back());
        m_configureEmitters.pop_back();
    }
}

// In front, the host draws as usual. In the background the entities fill the emptied batch, which
// is then drawn into the world render target instead.
void IntroState::Draw()
{
    using namespace IntroStateLocal;
    if (m_subState != SUBSTATE_BACKGROUND)
    {
        m_host.DoDrawCalls();
        return;
    }
    Vantle::VertBatchBase* batch = m_host.GetVertBatch();
    if (batch != nullptr)
    {
        // Emptied first so that nothing from an earlier frame is drawn with the robot.
        batch->Clear();
    }
    if (EntityManager* entities = Entities(m_host))
    {
        entities->Draw();
    }
    DrawIntoRenderTarget();
}

void IntroState::DrawIntoRenderTarget()
{
    using namespace IntroStateLocal;
    Vantle::VertBatchBase* batch = m_host.GetVertBatch();
    GameCamera* camera = Camera(m_host);
    Vantle::Texture2DRenderTarget* target = m_host.GetWorldRenderTarget();
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    // BeginRender stands last so that it runs only when everything else is there. Each early
    // return therefore happens with no rendering begun, and EndRender is reached whenever it was.
    if (batch == nullptr || camera == nullptr || target == nullptr || display == nullptr ||
        !target->BeginRender(_Vector3<float>(1.0f, 1.0f, 1.0f)))
    {
        return;
    }
    target->Clear(Colour::Black);
    display->SetCullMode(Vantle::VANTLECULL_NONE);
    // With depth off, the order of drawing alone decides what covers what, which is why the loop
    // below goes from layer 0 up to 13.
    display->SetDepthBuffer(false);
    display->SetDepthBufferWrite(false);
    InterleavedLayers const layers(nullptr, batch, camera, m_host.GetParticles());
    for (int layer = 0; layer < kBatchLayerCount; ++layer)
    {
        camera->SetupCameraGame();
        // A layer without a batch is skipped.
        if (Vantle::VertBatchLayer* batchLayer = layers.FillBatchLayer(layer))
        {
            batchLayer->Draw(true);
        }
    }
    target->EndRender();
}

// While the state is in the background its screen takes no part in the drawing; afterwards the
// screen decides layer by layer.
bool IntroState::DrawsUserInterfaceLayer(i32 layer) const
{
    return m_subState != SUBSTATE_BACKGROUND && InterleavedLayers::DrawsUserInterfaceLayer(layer, m_screen);
}

