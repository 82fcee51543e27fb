/*
 * Runs one fight from its setup to its end. Create finds or makes the robot, ties the session to
 * the buildings, enemies and robot through shared link objects, and starts the mission. Update
 * then scales time, advances scenario, map and entities, and moves m_state towards an end.
 * SnakeWorld is the robot's shared board: clock, camera and damage factor are written there before
 * the entities update, and camera and score are read back after. Results leave as notices in an
 * outbox, which TakeNotices empties. The link callbacks hold this object, so UnlinkFromGame has to
 * run before it goes.
 */
#include "GameSession.h"


#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GamePropertyDeclare.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/CombatLinks.h"
#include "game/entities/Enemy.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Explosion.h"
#include "game/entities/ExplosionProperties.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/GameAnalytics.h"
#include "game/ui/HudParts.h"
#include "game/entities/IEntityBuilder.h"
#include "game/world/Building.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/MapSection.h"
#include "game/world/GameSave.h"
#include "game/world/MissionProperties.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "properties/GamePropertyContainer.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"
#include "uimath/UIComponentTransform.h"

#include <cmath>

namespace
{
namespace GameSessionLocal
{
// Used as both duration and elapsed time, so the idle modifier counts as run out.
const float kIdleTimeModifierDuration = 0.125f;
/// A bent time factor is held this long, and set again every update while the sequence plays.
const float kSequenceBendDuration = 0.01f;
/// The main menu's entry reason after a session.
const u32 kMenuReasonSessionEnded = 1;
// Measured in base segments, as CalculateTotalSegmentsCostInBaseSegments counts them, not in
// segments on the chain.
const float kSmallRobotSize = 2.0f;
/// The edge-spawn interval grows by this per scaled second while the robot is that small.
const float kSmallRobotDelayRate = 1.0f / 60.0f;
// All four edge bits together: 1 + 2 + 4 + 8.
const unsigned kAllEdges = 15;
const float kCrosshairScale = 2.0f;
const int kDrawLayerAirUnits = 7;
const float kVictoryWalkScale = 2.0f;
// Steps of a 16-bit full turn per degree: 65536 / 360 is about 182.
const float kDegreesToSteps = 182.0f;
const char* const kCrosshairTemplate = "crosshair";
const char* const kRangeIndicatorTemplate = "rangeIndicator";
const char* const kExplosionType = "Explosion";
/// What a supply drop holds: a segment with a random powerup.
const char* const kPowerupSegment = "powerup";
const SegmentColour::Colour kPrimaryColours[] = {SegmentColour::red, SegmentColour::blue, SegmentColour::yellow};
const SegmentColour::Colour kSecondaryColours[] = {SegmentColour::orange, SegmentColour::purple, SegmentColour::green};
const SegmentColour::Colour kAllColours[] = {SegmentColour::red,    SegmentColour::blue,   SegmentColour::yellow,
                                             SegmentColour::orange, SegmentColour::purple, SegmentColour::green};

/// The session's milestones are analytics events.
void TriggerEvent(char const* name)
{
    GameAnalytics::TriggerEvent(Vantle::AsciiString(name));
}

// Null without an entity manager, so callers test the sprite before they use it.
AnimatedSprite* MakeSprite(char const* templateName)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    return static_cast<AnimatedSprite*>(manager->Create(ENTITY_TYPE_SPRITE, &info, Vantle::AsciiString(templateName)));
}

/// The sprite is set to destroy; the pointer is forgotten.
void ReleaseSprite(AnimatedSprite*& sprite)
{
    if (sprite != nullptr)
    {
        sprite->SetToDestroy();
    }
    sprite = nullptr;
}

// Tells whether an explosion with a special type is still alive; a destroyed robot's session waits
// for it before it goes on.
bool IsShockwaveRunning()
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return false;
    }
    Vantle::AsciiString const type(kExplosionType);
    // GetLast is the end mark of the list and is not visited itself; on an empty list it equals
    // GetFirst.
    for (IEntity* entity = manager->GetFirst(type); entity != manager->GetLast(type); entity = entity->GetNext())
    {
        ExplosionProperties* properties = static_cast<Explosion*>(entity)->GetExplosionProperties();
        if (!entity->IsSetToDestroy() && properties != nullptr && properties->m_specialType != 0)
        {
            return true;
        }
    }
    return false;
}

// The names double as segment templates for SpawnSegmentEdge. A colour outside these six gives an
// empty name.
char const* ColourName(SegmentColour::Colour colour)
{
    switch (colour)
    {
    case SegmentColour::red: return "red";
    case SegmentColour::orange: return "orange";
    case SegmentColour::yellow: return "yellow";
    case SegmentColour::green: return "green";
    case SegmentColour::blue: return "blue";
    case SegmentColour::purple: return "purple";
    default: return "";
    }
}

Building::Builder* BuildingBuilder()
{
    EntityManager* manager = EntityManager::GetInstance();
    return manager != nullptr ? dynamic_cast<Building::Builder*>(manager->GetBuilder(ENTITY_TYPE_BUILDING)) : nullptr;
}

// Filter for DestroyAllEntitiesOfType. The cast checks nothing, so the pointer handed along must
// be that of a Scenario.
bool IsScenarioTarget(IEntity* entity, void* scenario)
{
    return static_cast<Scenario const*>(scenario)->IsTarget(entity);
}

/// The HUD target widget's "@target" slot, brought from the UI into the world, and its height:
/// an enemy draws a small copy of itself there. The HUD places its markers in its own
/// coordinates from world points, so the slot is taken back into the marker's frame and through
/// the same conversion the other way, with the same camera.
bool MiniTargetSlot(GameCamera const* camera, Vantle::ComponentVisual* visual, _Vector2<float>& worldPoint, float& height)
{
    Vantle::ComponentVisual* slot = HudParts::FindVisual(visual, "@target");
    if (slot == nullptr || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return false;
    }
    _Vector3<float> ui = slot->CalculateAbsolutePosition();
    if (Vantle::Component* frame = visual->GetParent())
    {
        Vantle::UIComponentTransform frameToScreen = frame->CalculateAbsoluteTransform();
        Vantle::UIComponentTransform screenToFrame;
        if (!Vantle::UIComponentTransform::TryGetInverse(frameToScreen, screenToFrame))
        {
            // A frame whose transform has no inverse, one scaled to zero for instance, has no
            // place to convert to; the outputs are left untouched.
            return false;
        }
        ui = Vantle::UIComponentTransform::Transform(screenToFrame, ui);
    }
    _Vector3<float> const world = HudParts::UIToWorld(camera, ui);
    worldPoint = _Vector2<float>(world.x, world.y);
    height = Vantle::GetNamedProperty<float>(slot, "height", 0.0f);
    return true;
}
} // namespace GameSessionLocal
} // namespace

// Connects the fight to the rest of the game. The callbacks capture this object, and the city
// links are a member of it, so each of them has to be taken back by UnlinkFromGame. The robot must
// be known before the call, because its pointer is copied here.
void GameSession::LinkToGame()
{
    using namespace GameSessionLocal;
    m_cityLinks.m_scoring = &m_parts.GetScoring();
    m_cityLinks.m_worldManager = GetWorldManager();
    m_cityLinks.m_robot = m_snake;
    m_cityLinks.m_onRequest = CityLinks::RequestEvent([this](CityRequest const& request) { OnCityRequest(request); });
    // The buildings tell this fight what befalls them, through the builder that makes them.
    if (Building::Builder* buildings = BuildingBuilder())
    {
        buildings->SetCityLinks(&m_cityLinks);
    }
    CombatLinks& links = CombatLinks::Get();
    // The outside answer is saved on the first link alone. A second call without an unlink would
    // save this session's own callback and later put it back as the outside one, pointing at a
    // session that is gone.
    if (!m_linkedToGame)
    {
        m_gameOverOutsideFight = links.m_gameOver;
    }
    m_linkedToGame = true;
    links.m_gameOver = [this] { return IsGameOver(); };
    links.m_addScore = [this](int points) { AddScore(points); };
    links.m_spawnSegment = [this](Vantle::AsciiString const& name, _Vector2<float> const& position) {
        SpawnSegmentOnScreenAt(name, position);
    };
    links.m_targetEnemyDamaged = [this](float healthLeft) { m_scenario.OnTargetEnemyDamaged(healthLeft); };
    links.m_enemyKilled = [this](Enemy* enemy) { m_scenario.OnEnemyKill(enemy); };
    links.m_nukeDetonated = [this] { m_scenario.OnNukeDetonate(); };
    links.m_showScorePopup = [this](_Vector2<float> const& position, int points) {
        m_hud.ShowScorePopup(position, points);
    };
    links.m_addHudTarget = [this](Enemy* enemy) { m_hud.AddTarget(enemy); };
    links.m_slowTime = [this](float factor, float duration, float power) { SlowTime(factor, duration, power); };
    links.m_cameraNudge = [this](_Vector2<float> const& direction, float duration, float amplitude, float frequency) {
        NudgeCamera(direction, duration, amplitude, frequency);
    };
    links.m_dropshipWaypoint = [this] {
        MapSection* section = m_map->GetCurrentSection();
        return section != nullptr ? section->GetDropshipWaypoint() : nullptr;
    };
    links.m_miniTargetSlot = [this](Vantle::ComponentVisual* visual, _Vector2<float>& worldPoint, float& height) {
        return MiniTargetSlot(m_game.GetGameCamera(), visual, worldPoint, height);
    };
    m_hud.SetScenario(&m_scenario);
}

void GameSession::UnlinkFromGame()
{
    // Destroy and the destructor both come here; the second call finds nothing linked and must not
    // reset the callbacks again, as they may belong to another session by then.
    if (!m_linkedToGame)
    {
        return;
    }
    m_linkedToGame = false;
    Building::Builder* buildings = GameSessionLocal::BuildingBuilder();
    // The builder is cleared only while it still points at this session's links, so a newer
    // session keeps its own.
    if (buildings != nullptr && buildings->GetCityLinks() == &m_cityLinks)
    {
        buildings->SetCityLinks(nullptr);
    }
    CombatLinks& links = CombatLinks::Get();
    // The other callbacks go empty, but this one had a value before the fight and gets it back.
    links.m_gameOver = m_gameOverOutsideFight;
    m_gameOverOutsideFight.Reset();
    links.m_addScore.Reset();
    links.m_spawnSegment.Reset();
    links.m_targetEnemyDamaged.Reset();
    links.m_enemyKilled.Reset();
    links.m_nukeDetonated.Reset();
    links.m_showScorePopup.Reset();
    links.m_addHudTarget.Reset();
    links.m_slowTime.Reset();
    links.m_cameraNudge.Reset();
    links.m_dropshipWaypoint.Reset();
    links.m_miniTargetSlot.Reset();
    m_hud.SetScenario(nullptr);
    UnbindSnakeWorld();
}

GameSession::GameSession(ISessionHost& host, IGameHost& game, GameParts const& parts, TouchTable& touches)
    : m_guardHead(kHeadGuard), m_host(host), m_game(game), m_parts(parts), m_touches(touches), m_rangeIndicator(nullptr), m_rangeIndicator2(nullptr), m_focusTouch(kFocusTouchNone),
      m_state(SESSIONSTATE_PLAYING), m_playTime(0.0f), m_sessionTime(0.0f), m_snake(nullptr), m_drawn(false),
      m_spawnTimer(0.0f), m_spawnSelector(1), m_navPin(nullptr), m_endRequested(false), m_respawnCount(0),
      m_extraSpawnDelay(0.0f), m_forcedKill(false), m_travelPending(false), m_map(new Map(&m_cityLinks)), m_hud(game, parts), m_destroyed(0), m_guardTail(kTailGuard)
{
    m_scenario.SetMap(m_map.get());
    m_cityLinks.m_scenario = &m_scenario;
    ResetTimeModifier();
    // Until the first update, nothing moves.
    m_timeModifier.m_factor = 0.0f;
}

GameSession::~GameSession()
{
    // Destroy gives up early when IsIntact fails, so the unlink is repeated here: no callback may
    // outlive the object it captured.
    Destroy();
    UnlinkFromGame();
    m_guardTail = kDeadGuard;
    m_guardHead = kDeadGuard;
}

// Loads the shared powerup numbers once and declares the two grab radii as properties, so that
// they can be set from data. Without base properties the radii keep the values they have.
void GameSession::StaticInit(GamePropertyContainer* baseProperties)
{
    // Every powerup, pickup and drop reads its numbers from the one block, loaded before any
    // exists.
    if (SegmentPowerupProperties::GetInstance() == nullptr)
    {
        SegmentPowerupProperties::Load();
    }
    if (baseProperties == nullptr)
    {
        return;
    }
    _GamePropertyPtr<GamePropertyContainer> segments = baseProperties->AddContainer(Vantle::AsciiString("Segments"));
    if (segments)
    {
        DeclareLinkedProperty(segments.Get(), HeldSegment::s_grabRadius, "SegmentGrabRadius", HeldSegment::kDefaultGrabRadius);
        DeclareLinkedProperty(segments.Get(), HeldSegment::s_attachedGrabRadius, "SegmentGrabRadiusAttached",
                              HeldSegment::kDefaultAttachedGrabRadius);
    }
}

// Takes effect at once and replaces a slowdown still in progress, since all its values are
// overwritten: the last caller wins.
void GameSession::SlowTime(float factor, float duration, float power)
{
    m_timeModifier.m_factor = m_timeModifier.m_start = factor;
    m_timeModifier.m_duration = duration;
    m_timeModifier.m_elapsed = 0.0f;
    m_timeModifier.m_exponent = power;
}

// Elapsed equals duration, so no slowdown is pending; the factor of 0 holds time still until the
// modifier's next update works out a new one.
void GameSession::ResetTimeModifier()
{
    m_timeModifier.m_factor = 0.0f;
    m_timeModifier.m_start = 0.0f;
    m_timeModifier.m_duration = GameSessionLocal::kIdleTimeModifierDuration;
    m_timeModifier.m_elapsed = GameSessionLocal::kIdleTimeModifierDuration;
    m_timeModifier.m_exponent = 1.0f;
}

// Sets up a fight in a fixed order: own values, robot, sprites, links, map, scenario and mission,
// then the robot's start and the HUD. Later steps read what earlier ones wrote to SnakeWorld and
// the city links.
void GameSession::Create()
{
    using namespace GameSessionLocal;
    m_forcedKill = false;
    // Notices of an earlier fight must not be taken for this one's, above all one that says the
    // fight is over.
    m_outbox.clear();
    ResetTimeModifier();
    m_endRequested = false;
    m_spawnTimer = m_playTime = m_sessionTime = 0.0f;
    m_focusTouch = kFocusTouchNone;
    m_state = SESSIONSTATE_PLAYING;
    m_respawnCount = 0;
    m_freeReconstructionOffered = false;
    m_extraSpawnDelay = 0.0f;
    m_destroyed = 0;
    m_drawn = false;

    EntityManager* manager = EntityManager::GetInstance();
    m_snake = nullptr;
    if (manager != nullptr)
    {
        IEntity* existing = manager->GetFirst(ENTITY_TYPE_SNAKE);
        // First equal to last means that there is no robot yet. One that exists is taken over with
        // its segments instead of being made anew.
        if (existing != manager->GetLast(ENTITY_TYPE_SNAKE))
        {
            m_snake = static_cast<Snake*>(existing);
        }
        else
        {
            EntitySpawnInfo info;
            m_snake = static_cast<Snake*>(manager->Create(ENTITY_TYPE_SNAKE, &info));
        }
    }
    SnakeWorld& world = SnakeWorld::GetInstance();
    // SnakeWorld outlives a session, so the clock, the score and the over flag of the fight before
    // are wiped here.
    world.m_snake = m_snake;
    world.m_sessionTime = 0.0f;
    world.m_sessionOver = false;
    world.m_score = 0;

    PostScreenFlash(SCREENFLASH_INTRO_FROM_WHITE);
    for (HeldSegment& held : m_held)
    {
        held.ClearHold();
        held.m_crosshair = MakeSprite(kCrosshairTemplate);
        if (held.m_crosshair != nullptr)
        {
            held.m_crosshair->SetScale(kCrosshairScale);
            held.m_crosshair->SetVisible(false);
            held.m_crosshair->SetDrawLayer(kDrawLayerAirUnits);
        }
    }
    m_rangeIndicator = MakeSprite(kRangeIndicatorTemplate);
    m_rangeIndicator2 = MakeSprite(kRangeIndicatorTemplate);
    m_navPin = nullptr;

    // Comes after the robot is found, because LinkToGame copies m_snake into the city links.
    LinkToGame();
    BindSnakeWorld();
    WorldManager* worldManager = GetWorldManager();
    WorldManager::CityBase* city = worldManager != nullptr ? worldManager->GetSessionCity() : nullptr;
    // A missing city gives the map a null continent.
    m_map->Init(city != nullptr ? city->GetContinent() : nullptr);
    // The scenario shows its widget, counter, report and alerts on this session's HUD, and keeps
    // its score with this session, while the fight runs.
    m_scenario.SetShowHandler(ScenarioShowHandler([this](ScenarioShow const& show) { return ShowForScenario(show); }));
    m_scenario.SetCityLinks(&m_cityLinks);
    world.m_gameState = GAME_STATE_GAME;
    if (worldManager != nullptr)
    {
        world.m_debugProperties = worldManager->GetDebugProperties();
    }
    if (worldManager != nullptr)
    {
        if (ScenarioManager* scenarios = worldManager->GetScenarioManager())
        {
            scenarios->SetCityLinks(&m_cityLinks);
            scenarios->SetScenario(&m_scenario);
        }
        // Brings play time and robot size up to date before the mission starts, so its first
        // scenario does not see figures of an earlier fight.
        RefreshCityLinks();
        worldManager->InitMission();
        if (ScenarioManager* scenarios = worldManager->GetScenarioManager())
        {
            // Read after InitMission, so that it belongs to the mission just set up.
            SnakeWorld::GetInstance().m_damageFactor = scenarios->GetSegmentDamageFactor();
        }
    }
    // With both focus gadgets equipped, moving wins over firing.
    world.m_focusFunction = world.IsGadgetEquipped(GadgetType::GADGET_FOCUS_MOVE)   ? SnakeWorld::FOCUS_MOVE
                            : world.IsGadgetEquipped(GadgetType::GADGET_FOCUS_FIRE) ? SnakeWorld::FOCUS_FIRE
                                                                                     : SnakeWorld::FOCUS_NONE;
    m_focusInput.SetFocusFunction(static_cast<FocusInput::FocusFunction>(world.m_focusFunction));
    // The robot reads the camera from SnakeWorld, so the copy has to be there before
    // StartRampaging.
    CameraToSnakeWorld();
    if (m_snake != nullptr)
    {
        // The robot flies in over the first section laid, the one it crosses to reach the city.
        std::list<MapSection*> const& sections = m_map->GetActiveSections();
        // Without a laid section the bounds in SnakeWorld stay as they were.
        if (!sections.empty())
        {
            Vantle::VantleRectangleT<float> const& entry = sections.front()->GetVisualBounds();
            world.m_sectionMin = _Vector2<float>(entry.left, entry.top);
            world.m_sectionMax = _Vector2<float>(entry.right, entry.bottom);
        }
        m_snake->StartRampaging();
        // The travel waits until the robot has landed; Update calls ResumeTravel from then on.
        m_travelPending = true;
    }
    FillSpawnSelector();
    StartHUD();

    // A selected capital makes this a leaderboard challenge, which sends its own start event and
    // leaves the campaign's restart count alone.
    bool const leaderboard = worldManager != nullptr && worldManager->GetSelectedCapital() != nullptr;
    if (leaderboard)
    {
        // A player's first challenge of a capital is told once per save.
        m_parts.GetGameSave().GetPlayerSaveData().SendFirstEvent(PlayerSaveData::FIRST_SURVIVAL_LEVEL_START);
    }
    if (!leaderboard)
    {
        TriggerEvent("levelStart");
        // A level of 0 or more records a lost attempt. Setting it to -1 makes each loss count as
        // one restart, however many sessions follow.
        if (worldManager != nullptr && worldManager->GetProgress().m_lastFailedThreatLevel >= 0)
        {
            TriggerEvent("continentRestart");
            ++worldManager->GetProgress().m_restartCount;
            worldManager->GetProgress().m_lastFailedThreatLevel = -1;
        }
    }
}

void GameSession::FillSpawnSelector()
{
    using namespace GameSessionLocal;
    SnakeWorld const& world = SnakeWorld::GetInstance();
    // Starts from an empty selector, so a second call does not enter the colours twice.
    m_spawnSelector = RandomSelectorRegrowth(1);
    SegmentColour::Colour const* colours = kPrimaryColours;
    size_t count = sizeof(kPrimaryColours) / sizeof(kPrimaryColours[0]);
    // When both colour gadgets are equipped, the secondary colours win.
    if (world.IsGadgetEquipped(GadgetType::GADGET_SPAWN_SECONDARY_COLOURS))
    {
        colours = kSecondaryColours;
        count = sizeof(kSecondaryColours) / sizeof(kSecondaryColours[0]);
    }
    else if (world.IsGadgetEquipped(GadgetType::GADGET_SPAWN_ALL_COLOURS))
    {
        colours = kAllColours;
        count = sizeof(kAllColours) / sizeof(kAllColours[0]);
    }
    for (size_t index = 0; index < count; ++index)
    {
        RandomSelectorRegrowth::ChanceItem item;
        // The colours start with equal chances, a third each for the three primaries.
        item.m_maximumChance = item.m_currentChance = 1.0f;
        item.m_regrowth = 1.0f;
        // The id is the colour's own value; UpdateSpawningSegments casts the selected id straight
        // back.
        item.m_id = static_cast<u32>(colours[index]);
        item.m_cooldown = 0;
        item.m_masked = false;
        m_spawnSelector.AddItem(item);
    }
}

// One frame of the fight. The clock comes first, then the step for the current state, the end
// conditions, input, entities, score and HUD. Two time steps are in use: the scaled one drives the
// world, the real one drives play time, input and HUD, so those do not slow down in slow motion.
void GameSession::Update(float dt)
{
    if (!IsIntact())
    {
        return;
    }
    // A HUD sequence that bends time holds the session's time factor at its value while it plays;
    // once it ends the modifier recovers to 1 at the next update.
    float const bend = m_hud.GetSequenceTimeBend();
    // The comparison with 1 is exact because 1 stands for no bend. While a sequence bends time, a
    // slowdown begun by SlowTime is overwritten here.
    if (bend != 1.0f)
    {
        m_timeModifier.m_factor = m_timeModifier.m_start = bend;
        m_timeModifier.m_exponent = 0.0f;
        m_timeModifier.m_duration = GameSessionLocal::kSequenceBendDuration;
        m_timeModifier.m_elapsed = 0.0f;
    }
    // Runs on the real step, so a slowdown does not stretch its own recovery. At a factor of 0.25,
    // a frame of 0.04 seconds advances the world by 0.01.
    m_timeModifier.Update(dt);
    float const scaledDt = m_timeModifier.m_factor * dt;
    m_sessionTime += scaledDt;
    SnakeWorld::GetInstance().m_sessionTime = m_sessionTime;

    switch (m_state)
    {
    case SESSIONSTATE_MISSION_VICTORY:
        // The end is requested by VictorySequenceEndSession; until then the frames go on and the
        // robot keeps moving.
        if (m_endRequested)
        {
            FinishWonSession();
        }
        break;
    case SESSIONSTATE_CAPITAL_VICTORY:
        // A capital's win waits for two things in either order: the robot's self-destruction and
        // the end request.
        if (m_snake != nullptr && m_snake->GetState() == SNAKESTATE_SELF_DESTRUCT_FINISHED && m_endRequested)
        {
            FinishWonSession();
        }
        break;
    case SESSIONSTATE_PLAYING:
    {
        m_playTime += dt;
        // Scenario and segment spawns hold still while the robot is landing, respawning or without
        // segments; the map below is updated all the same.
        bool const ready = m_snake != nullptr && m_snake->GetSegmentCount() > 0 && m_snake->FinishedLanding() &&
                           m_snake->GetState() != SNAKESTATE_RESPAWNING;
        WorldManager* world = GetWorldManager();
        if (ready)
        {
            ResumeTravel();
        }
        if (ready && world != nullptr && world->GetScenarioManager() != nullptr)
        {
            // Targets, play time and robot size are handed over before the scenario manager runs,
            // as its scenario reads them during the update.
            m_scenario.SetMarkedTargets(m_hud.GetTargets());
            RefreshCityLinks();
            world->GetScenarioManager()->Update(scaledDt);
            // A long survival challenge wears the robot down faster: its segments read the factor.
            SnakeWorld::GetInstance().m_damageFactor = world->GetScenarioManager()->GetSegmentDamageFactor();
        }
        if (ready)
        {
            UpdateSpawningSegments(scaledDt);
        }
        m_map->Update(scaledDt);
        break;
    }
    default:
        break;
    }
    // A won session has told the playing state to hand the game back to the menu.
    if (m_state == SESSIONSTATE_ENDED)
    {
        return;
    }

    EvaluateEndConditions();
    // The check above may just have finished a lost session, whose entities should not be updated
    // any further.
    if (m_destroyed == 1 || m_state == SESSIONSTATE_ENDED)
    {
        return;
    }
    UpdateInput(dt);
    // The robot works on a copy of the camera. It is filled after the input and before the
    // entities update, and written back afterwards; in another order the robot would see an old
    // view or lose its own camera moves.
    CameraToSnakeWorld();
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        manager->Update(scaledDt);
        manager->PostUpdate(scaledDt);
    }
    SnakeWorldToCamera();
    if (IScenario* scenario = CurrentScenarioOf(GetWorldManager()))
    {
        scenario->PostUpdate();
    }
    // Follows the entity update, so points the robot earned in this frame count in this frame.
    CollectScore();
    UpdateHUD(dt);
}

// Advances the clock alone, with the real step: no state, scenario or entity is updated here.
void GameSession::UpdateWeaponsScreen(float dt)
{
    m_sessionTime += dt;
    // The robot's segments read the clock through their world, as in a fight.
    SnakeWorld::GetInstance().m_sessionTime = m_sessionTime;
}

void GameSession::CollectScore()
{
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (world.m_score != 0)
    {
        m_parts.GetScoring().AddToScore(world.m_score);
    }
    // Cleared once the points are added, or the next frame would add them again.
    world.m_score = 0;
}

// Sends loose segments in from the edges at an interval that grows while the robot is small.
// Called from Update with the scaled step, so slow motion stretches the wait too.
void GameSession::UpdateSpawningSegments(float scaledDt)
{
    using namespace GameSessionLocal;
    m_spawnTimer += scaledDt;
    if (m_snake != nullptr && static_cast<float>(m_snake->CalculateTotalSegmentsCostInBaseSegments()) <= kSmallRobotSize)
    {
        // Adds up and is not reduced again until Create: 60 scaled seconds at two base segments or
        // fewer make the interval one second longer for the rest of the fight.
        m_extraSpawnDelay += scaledDt * kSmallRobotDelayRate;
    }
    WorldManager* world = GetWorldManager();
    // The default tunables serve when there is no scenario manager to ask.
    float interval = ScenarioManager::Tunables().m_segmentSpawnInterval;
    if (world != nullptr && world->GetScenarioManager() != nullptr)
    {
        interval = world->GetScenarioManager()->GetTunables().m_segmentSpawnInterval;
    }
    if (m_spawnTimer <= interval + m_extraSpawnDelay)
    {
        return;
    }
    // Set to zero instead of reduced by the interval, so a long frame brings one segment and not
    // several.
    m_spawnTimer = 0.0f;
    m_spawnSelector.UpdateRegrowth();
    SegmentColour::Colour const colour = static_cast<SegmentColour::Colour>(m_spawnSelector.SelectItem());
    SpawnSegmentEdge(Vantle::AsciiString(ColourName(colour)), kAllEdges);
}

SnakeSegment* GameSession::SpawnSegmentEdge(Vantle::AsciiString const& type, unsigned edges)
{
    EntityManager* manager = EntityManager::GetInstance();
    GameCamera* camera = m_game.GetGameCamera();
    if (manager == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    if (camera != nullptr)
    {
        info.m_position = camera->RandomEdgePosition(edges);
        _Vector3<float> const& eye = camera->GetPosition();
        // Points from the edge to the spot the camera stands over, so the segment drifts into
        // view. Without a camera, position and velocity keep the defaults of the spawn record.
        info.m_velocity = _Vector2<float>(eye.x, eye.y) - info.m_position;
    }
    SnakeSegment* segment = static_cast<SnakeSegment*>(manager->Create(ENTITY_TYPE_SEGMENT, &info, type));
    if (segment != nullptr)
    {
        segment->ToUnattached(true, true);
    }
    if (type == Vantle::AsciiString("powerupNuke") || type == Vantle::AsciiString("powerupRapidFire"))
    {
        GameAnalytics::EventRecord("itemSpawned").Set("itemType", type._GetPtr()).Send();
    }
    return segment;
}

SnakeSegment* GameSession::SpawnSegmentOnScreenAt(Vantle::AsciiString const& type, _Vector2<float> const& position)
{
    EntityManager* manager = EntityManager::GetInstance();
    GameCamera* camera = m_game.GetGameCamera();
    // The requested type may be turned into another one here; an empty result means that nothing
    // is to be dropped.
    Vantle::AsciiString const chosen = ChooseDroppedSegment(type);
    if (manager == nullptr || chosen.IsEmpty())
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    info.m_position = position;
    if (camera != nullptr)
    {
        // The bounds are computed on request, so they have to be refreshed before they are read.
        camera->CalcBounds();
        GameCameraBounds const& bounds = camera->GetBounds();
        // Aims the drop at the middle of the view. With bounds of 0 to 1280 and 0 to 720, a drop
        // at (100, 60) gets the vector (540, 300).
        info.m_velocity = _Vector2<float>((bounds.m_minX + bounds.m_maxX) * 0.5f, (bounds.m_minY + bounds.m_maxY) * 0.5f) - position;
    }
    SnakeSegment* segment = static_cast<SnakeSegment*>(manager->Create(ENTITY_TYPE_SEGMENT, &info, chosen));
    if (segment == nullptr)
    {
        return nullptr;
    }
    segment->ToUnattached(true, true);
    // The drop shows and sounds where it lands: its effect plays out on its own.
    if (SnakeSegmentProperties const* properties = segment->GetSegmentProperties())
    {
        if (!properties->m_spawnEmitter.IsEmpty())
        {
            Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const emitter =
                EntityGameLinks::CreateEmitter(properties->m_spawnEmitter, DRAWLAYER_EFFECTS);
            if (emitter.Get() != nullptr)
            {
                emitter->SetPosition(_Vector3<float>(position.x, position.y, 0.0f));
            }
        }
        if (!properties->m_soundCreated.IsEmpty())
        {
            EntityGameLinks::PlayCue(properties->m_soundCreated);
        }
    }
    return segment;
}

IScenario* GameSession::GetCurrentScenario() const
{
    return CurrentScenarioOf(m_game.GetWorldManager());
}

// Null when the world, its scenario manager or the current scenario is missing, so callers need
// one test for all three.
IScenario* GameSession::CurrentScenarioOf(WorldManager const* world)
{
    return world != nullptr && world->GetScenarioManager() != nullptr ? world->GetScenarioManager()->GetCurrentScenario()
                                                                       : nullptr;
}

void GameSession::AddScore(int points)
{
    m_parts.GetScoring().AddToScore(points);
}

WorldManager* GameSession::GetWorldManager() const
{
    return m_game.GetWorldManager();
}

void GameSession::NudgeCamera(_Vector2<float> const& direction, float duration, float amplitude, float frequency)
{
    if (GameCamera* camera = m_game.GetGameCamera())
    {
        // The nudge stays on the ground plane: the third component is zero.
        camera->GetNudge().Start(_Vector3<float>(direction.x, direction.y, 0.0f), duration, amplitude, frequency);
    }
}

// These figures are copies and do not follow the session by themselves, so the call is repeated
// before each scenario update. Without a robot the size is 0.
void GameSession::RefreshCityLinks()
{
    m_cityLinks.m_playTime = m_playTime;
    m_cityLinks.m_robotSize = m_snake != nullptr ? static_cast<u32>(m_snake->CalculateTotalSegmentsCostInBaseSegments()) : 0u;
}

// Receives what the city asks for through the callback set in LinkToGame.
void GameSession::OnCityRequest(CityRequest const& request)
{
    switch (request.m_kind)
    {
    case CityRequest::REQUEST_SPAWN_SEGMENT:
        SpawnSegmentOnScreenAt(request.m_type, request.m_position);
        break;
    case CityRequest::REQUEST_SCORE_POPUP:
        m_hud.ShowScorePopup(request.m_position, request.m_score);
        break;
    }
}

// Moves the session from one state to the next, one step per call. A dead robot leads from playing
// to destroyed, then to the reconstruction offer or to game over, and from there to the end. The
// victory states are left to Update.
void GameSession::EvaluateEndConditions()
{
    switch (m_state)
    {
    case SESSIONSTATE_PLAYING:
    {
        // A robot being rebuilt is neither dead nor able to win, so nothing is decided until it is
        // back.
        if (m_snake == nullptr || m_snake->GetState() == SNAKESTATE_RESPAWNING)
        {
            return;
        }
        if (m_snake->GetState() == SNAKESTATE_DEAD)
        {
            m_state = SESSIONSTATE_ROBOT_DESTROYED;
            return;
        }
        WorldManager* world = GetWorldManager();
        WorldManager::CityBase* city = world != nullptr ? world->GetSessionCity() : nullptr;
        if (city == nullptr)
        {
            return;
        }
        if (city->IsCapital())
        {
            // A leaderboard challenge has no victory: it goes on until the robot is destroyed.
            if (world->GetSelectedCapital() != nullptr)
            {
                return;
            }
            DebugProperties const* debug = world->GetDebugProperties();
            bool const forceShort = debug != nullptr && debug->m_forceShortCapitals;
            // Progress has to pass 1; a score exactly on the target does not win yet.
            if (forceShort || m_parts.GetScoring().GetCapitalScoreProgress() > 1.0f)
            {
                ToGameOverCapitalVictory();
            }
            return;
        }
        // The cast relies on the capital branch above having returned.
        MissionProperties* mission = static_cast<WorldManager::CityNonCapital*>(city)->GetMission();
        ScenarioManager* scenarios = world->GetScenarioManager();
        IScenario* scenario = GetCurrentScenario();
        // Two conditions meet here: enough scenarios have been counted, and the current one is
        // won. With 3 scenarios before the finale, a win at a count of 2 lets the mission go on.
        if (mission != nullptr && scenarios != nullptr && scenario != nullptr &&
            scenarios->GetScenarioCounter() >= mission->m_scenariosBeforeFinale &&
            scenario->GetResult() == Scoring::RESULT_WON)
        {
            ToGameOverMissionVictory();
        }
        return;
    }
    case SESSIONSTATE_ROBOT_DESTROYED:
    {
        // The death's shockwave plays out before any screen comes up; the check is repeated on
        // each update until then.
        if (GameSessionLocal::IsShockwaveRunning())
        {
            return;
        }
        // The menu opens with this session's result, whatever follows.
        m_game.SetMenuEntryReason(GameSessionLocal::kMenuReasonSessionEnded);
        WorldManager* world = GetWorldManager();
        bool const leaderboard = world != nullptr && world->GetSelectedCapital() != nullptr;
        // Neither a leaderboard challenge nor a forced kill offers a reconstruction.
        if (leaderboard || m_forcedKill)
        {
            m_state = SESSIONSTATE_GAME_OVER;
        }
        else
        {
            ToRespawnState();
        }
        return;
    }
    case SESSIONSTATE_GAME_OVER:
        // Ends in two steps. The first call asks for a frame capture and clears m_drawn; a later
        // call finishes once Draw has set it again, so at least one frame is drawn after the
        // request.
        if (!m_endRequested)
        {
            PostNotice(SessionNotice::NOTICE_CAPTURE_FRAME);
            m_endRequested = true;
            m_drawn = false;
            return;
        }
        if (m_drawn)
        {
            FinishLostSession();
        }
        return;
    default:
        return;
    }
}

void GameSession::FinishWonSession()
{
    m_state = SESSIONSTATE_ENDED;
    if (m_snake == nullptr)
    {
        return;
    }
    m_snake->OnGameEnd();
    WorldManager* world = GetWorldManager();
    DebugProperties const* debug = world != nullptr ? world->GetDebugProperties() : nullptr;
    if (world != nullptr && (debug == nullptr || !debug->m_freezeSnakeConfiguration))
    {
        // The next attack starts with the same robot.
        world->KeepRobot(*m_snake);
    }
    SessionNotice notice;
    notice.m_kind = SessionNotice::NOTICE_FIGHT_OVER;
    notice.m_result = Scoring::RESULT_WON;
    Post(notice);
}

// Unlike a win, a loss does not keep the robot for the next attack, and it marks the session as
// over for the robot's side.
void GameSession::FinishLostSession()
{
    m_state = SESSIONSTATE_ENDED;
    SnakeWorld::GetInstance().m_sessionOver = true;
    SessionNotice notice;
    notice.m_kind = SessionNotice::NOTICE_FIGHT_OVER;
    notice.m_result = Scoring::RESULT_LOST;
    Post(notice);
}

// Drops the pointers without touching what they point at, for use when the entities are destroyed
// elsewhere. A later Destroy then finds null sprites and releases nothing twice.
void GameSession::ForgetEntities()
{
    for (HeldSegment& held : m_held)
    {
        held.m_entity = nullptr;
        held.m_crosshair = nullptr;
        held.m_holdTime = 0.0f;
    }
    m_rangeIndicator = m_rangeIndicator2 = m_navPin = nullptr;
    m_snake = nullptr;
    m_cityLinks.m_robot = nullptr;
    SnakeWorld::GetInstance().m_snake = nullptr;
}

std::vector<SessionNotice> GameSession::TakeNotices()
{
    std::vector<SessionNotice> taken;
    // The swap leaves the outbox empty, so a notice is handed out once.
    taken.swap(m_outbox);
    return taken;
}

void GameSession::PostScreenFlash(ScreenFlashType type)
{
    SessionNotice notice;
    notice.m_kind = SessionNotice::NOTICE_SCREEN_FLASH;
    notice.m_flash = type;
    Post(notice);
}

void GameSession::PostNotice(SessionNotice::Kind kind)
{
    SessionNotice notice;
    notice.m_kind = kind;
    Post(notice);
}

// From here the session waits for RespawnSnake or DeclineRespawn; no step in Update or
// EvaluateEndConditions leaves this state.
void GameSession::ToRespawnState()
{
    m_state = SESSIONSTATE_RECONSTRUCTION_OFFERED;
    ShowReconstructionOffer();
    GameSessionLocal::TriggerEvent("reconstructPresented");
}

// Accepts the reconstruction: rescues the powerups, clears enemies and buildings other than the
// scenario's targets, moves the capital's target score and then rebuilds the robot in the cleared
// city.
void GameSession::RespawnSnake()
{
    m_state = SESSIONSTATE_PLAYING;
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        // The rebuild sweeps the city's buildings away. A supply drop the robot had not broken
        // open leaves its powerup behind; one lost in the robot's death (blown up with the loose
        // segments) is dropped in again. A scenario that waits for the player to collect it could
        // otherwise never be won: its waves would run out and the fight stand still.
        IEntityBuilder* buildings = manager->GetBuilder(ENTITY_TYPE_BUILDING);
        // Counts the drops that gave up their powerup. This must precede the destruction of the
        // buildings below, which would take the contents along.
        int released = 0;
        for (IEntity* entity = buildings != nullptr ? buildings->GetFirst() : nullptr; entity != nullptr;
             entity = buildings->GetNext(entity))
        {
            released += static_cast<Building*>(entity)->ReleasePowerup() ? 1 : 0;
        }
        // A new powerup is sent in only when none was released and the scenario still needs one,
        // so the player does not get two.
        if (released == 0 && m_scenario.IsWaitingForPowerup())
        {
            SpawnSegmentEdge(ChooseDroppedSegment(Vantle::AsciiString(GameSessionLocal::kPowerupSegment)), GameSessionLocal::kAllEdges);
        }
        // What the running scenario asks the player to destroy stays where it stood: swept away
        // it counted as destroyed, and a finale's warlord or a depot's target buildings were won
        // for nothing once the robot was back.
        manager->DestroyAllEntitiesOfType(ENTITY_TYPE_ENEMY, &GameSessionLocal::IsScenarioTarget, &m_scenario);
        manager->DestroyAllEntitiesOfType(ENTITY_TYPE_BUILDING, &GameSessionLocal::IsScenarioTarget, &m_scenario);
    }
    m_parts.GetScoring().ExtendCapitalTargetScore();
    if (m_snake != nullptr)
    {
        m_snake->RespawnSnake();
    }
    ++m_respawnCount;
}

// The offer is refused: the following updates take the game-over steps and end the session as
// lost.
void GameSession::DeclineRespawn()
{
    PostNotice(SessionNotice::NOTICE_CAPTURE_FRAME);
    m_state = SESSIONSTATE_GAME_OVER;
    GameSessionLocal::TriggerEvent("reconstructDecline");
}

// Starts the win of a capital. Update ends the session later, when the robot has destroyed itself
// and the end has been requested.
void GameSession::ToGameOverCapitalVictory()
{
    m_state = SESSIONSTATE_CAPITAL_VICTORY;
    if (m_snake != nullptr)
    {
        m_snake->SetVictory(true);
    }
    m_hud.ShowAlertBar("capitalVictory");
    m_hud.PlaySequence("capitalVictoryLeadUp");
}

// Starts the win of a mission and sends the robot walking out in the direction it faces. Without a
// robot only the sequence plays.
void GameSession::ToGameOverMissionVictory()
{
    using namespace GameSessionLocal;
    m_state = SESSIONSTATE_MISSION_VICTORY;
    m_hud.PlaySequence("missionVictory");
    if (m_snake == nullptr)
    {
        return;
    }
    SnakeWorld const& world = SnakeWorld::GetInstance();
    float const width = world.m_sectionMax.x - world.m_sectionMin.x;
    // A robot without a head walks along the x axis.
    float const angle = m_snake->GetHead() != nullptr ? m_snake->GetHead()->GetAngle() : 0.0f;
    // Turns degrees into 16-bit steps, where the mask wraps negative and large angles into one
    // turn. 90 degrees give 16380 steps, about 1.570 radians; -90 degrees give 49156 steps, about
    // 4.713 radians.
    int const steps = static_cast<int>(angle * kDegreesToSteps) & 0xFFFF;
    float const radians = static_cast<float>(steps) * (6.2831853f / 65536.0f);
    // Two section widths ahead, which puts the target outside the section: a width of 1000 gives a
    // point 2000 units away.
    _Vector2<float> const target =
        m_snake->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * (kVictoryWalkScale * width);
    m_snake->SetMapTarget(target);
    m_snake->SetVictory(true);
}

void GameSession::ForceKill()
{
    if (m_snake != nullptr)
    {
        m_snake->ForceKill();
    }
    // Remembered because the robot's death is noticed later; it then leads to game over without an
    // offer.
    m_forcedKill = true;
}

// Asks for the end once, however often it is called. Update does the finishing, which for a
// capital may still wait for the robot.
void GameSession::VictorySequenceEndSession()
{
    if (m_endRequested)
    {
        return;
    }
    PostNotice(SessionNotice::NOTICE_CAPTURE_FRAME);
    m_endRequested = true;
}

void GameSession::Draw()
{
    // Tells EvaluateEndConditions that a frame has been drawn since it cleared the flag.
    m_drawn = true;
    m_map->Draw();
}

// Takes the fight apart: sprites first, then the shared robot pointers, map, scenario and HUD, and
// the links last. The sprites are set to destroy, while the robot is merely forgotten here and
// stays with the entity manager.
void GameSession::Destroy()
{
    if (!IsIntact())
    {
        return;
    }
    GameSessionLocal::ReleaseSprite(m_rangeIndicator);
    GameSessionLocal::ReleaseSprite(m_rangeIndicator2);
    for (HeldSegment& held : m_held)
    {
        held.ClearHold();
        GameSessionLocal::ReleaseSprite(held.m_crosshair);
    }
    GameSessionLocal::ReleaseSprite(m_navPin);
    SnakeWorld& world = SnakeWorld::GetInstance();
    // A robot that died with the fight's song paused leaves the game to the menu's music.
    if (world.IsSongPaused())
    {
        world.ResumeSong();
    }
    world.m_focusFunction = SnakeWorld::FOCUS_NONE;
    m_focusInput.SetFocusFunction(FocusInput::FOCUSFUNCTION_NONE);
    world.m_snake = nullptr;
    m_snake = nullptr;
    m_cityLinks.m_robot = nullptr;
    m_map->Destroy();
    m_scenario.Destroy();
    m_scenario.SetShowHandler(ScenarioShowHandler());
    m_scenario.SetMarkedTargets(nullptr);
    // The links are a member of this session, so neither the scenario nor the scenario manager may
    // keep their address.
    m_scenario.SetCityLinks(nullptr);
    m_focusInput.SetReticleShown(false);
    m_hud.Destroy();
    m_playScreen.Clear();
    WorldManager* worldManager = GetWorldManager();
    if (worldManager != nullptr && worldManager->GetScenarioManager() != nullptr)
    {
        worldManager->GetScenarioManager()->SetCityLinks(nullptr);
    }
    UnlinkFromGame();
    // Update tests this after the end conditions and leaves a destroyed session alone.
    m_destroyed = 1;
}
