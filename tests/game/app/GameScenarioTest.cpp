// Scenarios started in a running city: their targets are placed and the scenario is won once the
// player has done what it asks.
#include "game/app/GameStartSupport.h"
#include "game/app/ScenarioTestSupport.h"

#include "core/base/MissingNames.h"
#include "core/math/Random.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/store/Inventory.h"
#include "game/world/Building.h"
#include "game/world/Map.h"
#include "game/world/MapSection.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/CameoSequenceProperties.h"
#include "game/world/WorldProperties.h"
#include "game/world/MapSectionProperties.h"
#include "game/world/ContinentProperties.h"
#include "game/world/PhaseProperties.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WayPointInstance.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldPropertyDeclare.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace GameScenarioTestLocal
{
/// More frames than the robot takes to reach the scenario's map section.
/// More frames than the robot takes to come back to play and the closing dialogue takes to end.
const int kMostEndingFrames = 1200;
/// Long enough for placed troops to reach their waypoint, wait there and choose the next one.
const int kWalkInFrames = 1200;
/// More frames than a prism taken into the robot waits before it pays, after the two seconds of
/// near standstill with which play greets a powerup joining the chain.
const int kMostPayingFrames = 60 + 120;
/// More than any enemy's health.
const float kLethalDamage = 1.0e6f;
/// More frames than the robot takes to walk to every target building and knock it down.
const int kMostFlattenFrames = 7200;

class GameScenarioTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// Attacks the first city and, once its landing scenario is under way, starts the scenario of
    /// that name in it, as the scenario manager does when it moves on.
    Scenario* StartScenario(char const* name)
    {
        Attack();
        GameSession* session = m_game.GetCurrentSession();
        if (session == nullptr)
        {
            return nullptr;
        }
        RunUntilExecuting(session->GetScenario());
        return StartScenario(session, name);
    }

    /// Starts the scenario of that name in the running session.
    Scenario* StartScenario(GameSession* session, char const* name)
    {
        ScenarioManager* manager = m_game.GetWorldManager()->GetScenarioManager();
        if (session == nullptr || manager == nullptr)
        {
            return nullptr;
        }
        ScenarioProperties* properties =
            FindChildOfClass<ScenarioProperties>(manager->GetScenarioProperties(), Vantle::AsciiString(name));
        if (properties == nullptr)
        {
            return nullptr;
        }
        Scenario& scenario = session->GetScenario();
        scenario.Init(properties, manager, 0);
        return &scenario;
    }

    void RunUntilExecuting(Scenario& scenario)
    {
        ScenarioTestSupport::RunUntilExecuting(scenario, [this]() { Run(1); });
    }

    static std::vector<Enemy*> LivingEnemies() { return ScenarioTestSupport::LivingEnemies(); }

    static std::vector<Building*> StandingTargetBuildings()
    {
        std::vector<Building*> standing;
        IEntityBuilder* buildings = EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_BUILDING);
        for (IEntity* entity = buildings != nullptr ? buildings->GetFirst() : nullptr; entity != nullptr;
             entity = buildings->GetNext(entity))
        {
            if (!entity->IsSetToDestroy() && static_cast<Building*>(entity)->IsScenarioBuilding())
            {
                standing.push_back(static_cast<Building*>(entity));
            }
        }
        return standing;
    }

    /// Destroys every enemy in the city, frame after frame, until the scenario has a result or the
    /// frames are spent.
    void DestroyEnemiesUntilTheScenarioEnds(Scenario& scenario, int frames = kMostEndingFrames)
    {
        for (int frame = 0; frame < frames && scenario.GetResult() == Scoring::RESULT_NONE; ++frame)
        {
            for (Enemy* enemy : LivingEnemies())
            {
                enemy->TakeDamage(kLethalDamage, nullptr);
            }
            Run(1);
        }
    }
};

namespace GameScenarioTestLocal
{
bool Inside(Vantle::VantleRectangleT<float> const& bounds, _Vector2<float> const& point)
{
    return point.x >= bounds.left && point.x <= bounds.right && point.y >= bounds.top && point.y <= bounds.bottom;
}
} // namespace GameScenarioTestLocal

// A scenario after the first lays its section beside the one the robot stands in and sends the
// robot across. The robot must walk the whole way, the camera with it: a robot that counted itself
// arrived at once was left behind in the old section as it was cleared, out of view, and died
// there while the camera showed the empty new section.
TEST_F(GameScenarioTest, ALaterScenarioSendsTheRobotAcrossToItsOwnSectionWithTheCameraFollowing)
{
    using namespace GameScenarioTestLocal;
    Scenario* scenario = StartScenario("ScenarioClearStreets");
    ASSERT_NE(nullptr, scenario);
    Map* map = &m_game.GetCurrentSession()->GetMap();
    Snake* robot = m_game.GetCurrentSession()->GetSnake();
    ASSERT_NE(nullptr, robot);
    ASSERT_NE(nullptr, robot->GetHead());
    ASSERT_EQ(2u, map->GetActiveSections().size());
    _Vector2<float> const firstSection = map->GetActiveSections().front()->GetPosition();
    ASSERT_EQ(Scenario::STATE_TRAVELLING, scenario->GetState());
    MapSection const* next = map->GetCurrentSection();
    ASSERT_NE(firstSection, next->GetPosition());
    Vantle::VantleRectangleT<float> const nextBounds = next->GetVisualBounds();
    ASSERT_FALSE(Inside(nextBounds, robot->GetHead()->GetPos()));

    int frames = 0;
    for (; frames < ScenarioTestSupport::kMostTravelFrames && scenario->GetState() == Scenario::STATE_TRAVELLING; ++frames)
    {
        Run(1);
    }
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    // A section lies well over a second's walk away.
    EXPECT_GT(frames, 60);
    EXPECT_TRUE(Inside(nextBounds, robot->GetHead()->GetPos()));
    SnakeCameraState const& camera = SnakeWorld::GetInstance().m_camera;
    _Vector2<float> const offset = camera.m_lookAt - robot->GetHead()->GetPos();
    EXPECT_LT(std::fabs(offset.x), camera.m_halfView.x);
    EXPECT_LT(std::fabs(offset.y), camera.m_halfView.y);
    EXPECT_EQ(1u, map->GetActiveSections().size());
}

// The street targets are ordinary ground troops that walk in from off screen. They must be placed
// in the section the robot travels to, and destroying them wins the scenario.
TEST_F(GameScenarioTest, ClearingTheStreetsPlacesItsTargetsAndIsWonOnceTheyAreDestroyed)
{
    Scenario* scenario = StartScenario("ScenarioClearStreets");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    Run(2);
    EXPECT_GT(scenario->GetSpecialWaves().GetEnemiesSpawned(), 0);

    DestroyEnemiesUntilTheScenarioEnds(*scenario);
    EXPECT_EQ(Scoring::RESULT_WON, scenario->GetResult());
}

// The street targets are placed at waypoints beyond the view. They must not wait there: once a
// group has reached its waypoint it moves on to the neighbour nearest the robot, or the targets
// the robot never passes would keep the scenario from ending.
TEST_F(GameScenarioTest, ClearingTheStreetsTargetsWalkOnFromTheWaypointsTheyArePlacedAt)
{
    Scenario* scenario = StartScenario("ScenarioClearStreets");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    Run(2);
    ASSERT_GT(scenario->GetSpecialWaves().GetEnemiesSpawned(), 0);
    // The ground groups' leaders, each with the waypoint it was placed at.
    std::map<Enemy*, WayPointInstance*> placed;
    for (Enemy* enemy : LivingEnemies())
    {
        EnemyGroup* group = enemy->GetGroup();
        if (group != nullptr && group->IsLeader(enemy) && group->GetCurrentWaypoint() != nullptr)
        {
            placed[enemy] = group->GetCurrentWaypoint();
        }
    }
    ASSERT_FALSE(placed.empty());

    std::map<Enemy*, bool> movedOn;
    for (int frame = 0; frame < kWalkInFrames; ++frame)
    {
        Run(1);
        for (Enemy* enemy : LivingEnemies())
        {
            auto const start = placed.find(enemy);
            if (start != placed.end() && enemy->GetWaypoint() != start->second)
            {
                movedOn[enemy] = true;
            }
        }
    }
    for (Enemy* enemy : LivingEnemies())
    {
        if (placed.count(enemy) != 0)
        {
            EXPECT_TRUE(movedOn[enemy]) << "a group still waits at " << placed[enemy]->GetPosition().x << ", "
                                        << placed[enemy]->GetPosition().y;
        }
    }
}

// Only the robot knocks buildings down, and it walks by itself to the target buildings. Each
// must stand where it walks, or the fight goes on for ever. The player here only keeps the enemies
// off; the section and the buildings chosen as targets change with the seed.
class GameScenarioSeedTest : public GameScenarioTest, public ::testing::WithParamInterface<u64>
{
};

TEST_P(GameScenarioSeedTest, FlatteningTheDepotIsWonByTheRobotWalkingToEveryTarget)
{
    Math::g_random = Math::Random(GetParam());
    Scenario* scenario = StartScenario("ScenarioFlattenTheDepot");
    ASSERT_NE(nullptr, scenario);
    // The targets stand from the start; the robot may flatten a target that stands in its way as
    // it arrives, and the depot is then won as soon as the scenario executes.
    ASSERT_FALSE(StandingTargetBuildings().empty());
    RunUntilExecuting(*scenario);
    ASSERT_NE(Scenario::STATE_TRAVELLING, scenario->GetState());

    DestroyEnemiesUntilTheScenarioEnds(*scenario, kMostFlattenFrames);
    EXPECT_EQ(Scoring::RESULT_WON, scenario->GetResult());
    for (Building* building : StandingTargetBuildings())
    {
        ADD_FAILURE() << "a target still stands at " << building->GetPos().x << ", " << building->GetPos().y;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameScenarioSeedTest, ::testing::Values(1u, 2u, 3u, 4u));

/// What a destroyed building leaves in a supply drop and what the player takes into the robot.
struct SupplyDrop
{
    /// "powerup" lets the session choose, as the building's drop does: a new player's first drop
    /// is a prism.
    char const* m_segment;
    bool m_prism;
};

class GameSupplyDropTest : public GameScenarioTest, public ::testing::WithParamInterface<SupplyDrop>
{
protected:
    Vantle::Component* FindInHud(char const* path)
    {
        return m_game.GetCurrentSession()->GetHud().GetRoot()->GetComponent(Vantle::AsciiString(path));
    }

    /// The balance the HUD's prism counter shows.
    unsigned long long ShownPrisms()
    {
        Vantle::Component* counter = FindInHud("@premiumHolder.@premiumAmount");
        EXPECT_TRUE(counter != nullptr && counter->IsInstanceOf(ComponentTextAnimated::GetTypeInfoStatic()));
        return counter != nullptr ? static_cast<ComponentTextAnimated*>(counter)->GetCurrentValue() : 0ull;
    }

    bool AnyPrismInFlight()
    {
        for (char const* token : {"@premium0", "@premium1", "@premium2"})
        {
            Vantle::Component* component = FindInHud(token);
            if (component != nullptr && component->IsEnabled())
            {
                return true;
            }
        }
        return false;
    }
};

// The supply drop is won once the player takes the drop into the robot. A prism is counted on
// the HUD: it flies to the prism counter, the counter counts it in, and only then is the drop
// collected; the fight must not hang on a prism whose tally never ends.
TEST_P(GameSupplyDropTest, TheSupplyDropIsWonOnceThePlayerTakesTheDropIntoTheRobot)
{
    SupplyDrop const drop = GetParam();
    Scenario* scenario = StartScenario("ScenarioSupplyDrop");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    GameSession* session = m_game.GetCurrentSession();
    Snake* robot = session->GetSnake();
    ASSERT_NE(nullptr, robot);
    unsigned long long const before = m_game.GetInventory()->GetCurrentPremium();
    SnakeSegment* segment = session->SpawnSegmentOnScreenAt(Vantle::AsciiString(drop.m_segment), robot->GetHead()->GetPos());
    ASSERT_NE(nullptr, segment);
    Run(1);
    // Dropped on the robot, as the player's finger leaves it.
    ASSERT_TRUE(robot->InsertSegmentAtTail(segment, false));
    // A prism pays shortly after it joins the robot.
    for (int frame = 0; frame < kMostPayingFrames && m_game.GetInventory()->GetCurrentPremium() == before; ++frame)
    {
        Run(1);
    }
    unsigned long long const after = m_game.GetInventory()->GetCurrentPremium();
    if (drop.m_prism)
    {
        ASSERT_GT(after, before);
        Run(1);
        EXPECT_TRUE(AnyPrismInFlight());
        EXPECT_EQ(before, ShownPrisms());
        EXPECT_EQ(Scoring::RESULT_NONE, scenario->GetResult());
    }
    for (int frame = 0; frame < kMostEndingFrames && scenario->GetResult() == Scoring::RESULT_NONE; ++frame)
    {
        Run(1);
    }
    EXPECT_EQ(Scoring::RESULT_WON, scenario->GetResult());
    if (drop.m_prism)
    {
        EXPECT_FALSE(AnyPrismInFlight());
        EXPECT_EQ(after, ShownPrisms());
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, GameSupplyDropTest,
                         ::testing::Values(SupplyDrop{"powerup", true}, SupplyDrop{"powerupShield", false}),
                         [](::testing::TestParamInfo<SupplyDrop> const& info) {
                             return info.param.m_prism ? std::string("NewPlayersPrism") : std::string(info.param.m_segment);
                         });

/// Every segment of the robot back at full health.
void KeepTheRobotWhole(Snake* robot)
{
    for (SnakeSegment* segment = robot != nullptr ? robot->GetHead() : nullptr; segment != nullptr;
         segment = segment->GetNextSegment())
    {
        segment->SetHealth(segment->GetMaxHealth());
    }
}

/// The two main phases of the warlord's fight, 50 and 40 seconds, with room for slowed time.
const int kMostWarlordMainFrames = 60 * 150;
/// Any moment of the first seconds of the fight.
const int kOpeningFrames = 300;

// A warlord whose boss could not be placed (here: its one enemy never comes) is no warlord
// destroyed. The fight must not be won at the first frame it runs; with nothing to hunt it is won
// by outlasting its main phases, as clearing the streets is.
TEST_F(GameScenarioTest, AWarlordWithoutItsBossIsWonByOutlastingItsWavesNotAtOnce)
{
    ScenarioManager* manager = m_game.GetWorldManager()->GetScenarioManager();
    PhaseProperties* guard = manager->GetPhaseProps(Vantle::AsciiString("PhaseBossGuard"));
    ASSERT_NE(nullptr, guard);
    ASSERT_GT(guard->GetNumGroups(), 0);
    WaveEnemy* boss = ChildAtOfClass<WaveEnemy>(guard->GetGroup(0)->m_enemies.Get(), 0);
    ASSERT_NE(nullptr, boss);
    float const chance = boss->m_chanceToSpawn;
    boss->m_chanceToSpawn = 0.0f;

    Scenario* scenario = StartScenario("ScenarioWarlord");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    Run(kOpeningFrames);
    EXPECT_EQ(0u, scenario->GetSpecialWaves().GetObjectiveEnemiesSpawned());
    EXPECT_EQ(Scoring::RESULT_NONE, scenario->GetResult()) << "won with no boss in the city";
    EXPECT_EQ(Scoring::RESULT_NONE, scenario->GetPendingResult());

    Snake* robot = m_game.GetCurrentSession()->GetSnake();
    int frames = kOpeningFrames;
    for (; frames < kMostWarlordMainFrames && scenario->GetResult() == Scoring::RESULT_NONE; ++frames)
    {
        KeepTheRobotWhole(robot);
        Run(1);
    }
    boss->m_chanceToSpawn = chance;
    EXPECT_EQ(Scoring::RESULT_WON, scenario->GetResult()) << "the fight stood still after its waves";
    EXPECT_GT(frames, 60 * 80) << "won before its main phases had run";
}

// A survival challenge that runs long wears the robot down faster: past one time unit of play its
// segments take more of every hit, half as much again for each further unit.
TEST_F(GameScenarioTest, ALongSurvivalChallengeWearsTheRobotDownFaster)
{
    WorldManager* world = m_game.GetWorldManager();
    world->MapSetSelectedCapital(world->GetCapital(0), true);
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session);
    RunUntilExecuting(session->GetScenario());
    ASSERT_TRUE(session->GetScenario().IsExecuting());
    // The time unit lives in the member its base property is linked to.
    float& baseTime = world->GetScenarioManager()->GetTunables().m_baseTime;
    const float kHit = 1.0f;
    SnakeSegment* hit = nullptr;
    auto hitTaken = [&](float unit) {
        baseTime = unit;
        Run(1);
        hit->SetHealth(hit->GetMaxHealth());
        float const before = hit->GetHealth();
        hit->TakeDamage(kHit, nullptr);
        return before - hit->GetHealth();
    };
    // The first segment that a hit wears down (the head takes none).
    float usual = 0.0f;
    for (SnakeSegment* segment = session->GetSnake()->GetHead(); segment != nullptr && usual <= 0.0f;
         segment = segment->GetNextSegment())
    {
        hit = segment;
        usual = hitTaken(240.0f);
    }
    // One second a time unit: the session has played many units by now.
    float const worn = hitTaken(1.0f);
    float const factor = world->GetScenarioManager()->GetSegmentDamageFactor();
    hitTaken(240.0f);
    ASSERT_GT(usual, 0.0f);
    EXPECT_GT(factor, 2.0f);
    EXPECT_NEAR(usual * factor, worn, usual * factor * 1.0e-3f);
}

// The property editor shows the campaign's world, then its dialogues, scenarios and waves after
// the entity templates, each loaded from its own file of the bundle.
TEST_F(GameScenarioTest, TheEditorListsTheWorldDialoguesScenariosAndWavesFromTheirFiles)
{
    ScenarioManager* manager = m_game.GetWorldManager()->GetScenarioManager();
    _GamePropertyPtr<GamePropertyContainer> editor = m_game.GetEditorContainer();
    ASSERT_TRUE(editor);
    struct Expected
    {
        char const* m_id;
        GamePropertyContainer* m_container;
        char const* m_file;
    };
    Expected const expected[] = {
        {"WorldProperties", m_game.GetWorldManager()->GetWorldProperties(), WorldProperties::kSaveFile},
        {"CameoDefinitions", manager->GetCameoDefinitions(), "Properties/CameoDefinitions.xml"},
        {"SpecialCameos", manager->GetSpecialCameos(), "Properties/RespawnCameos.xml"},
        {"Scenarios", manager->GetScenarioProperties(), "Properties/ScenarioProperties.xml"},
        {"WaveManager", manager->GetWaveProperties(), "Properties/WaveManager.xml"},
    };
    int const count = static_cast<int>(std::size(expected));
    // After the entity templates there when the campaign was loaded.
    int const first = editor->FindChildIterator(Vantle::AsciiString(expected[0].m_id));
    ASSERT_LE(first + count, editor->GetSize());
    EXPECT_GT(first, editor->FindChildIterator(Vantle::AsciiString(ENTITY_TYPE_ENEMY)));
    for (int index = 0; index < count; ++index)
    {
        GameProperty* child = editor->GetChild(first + index).Get();
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(Vantle::AsciiString(expected[index].m_id), child->GetID());
        EXPECT_EQ(static_cast<GameProperty*>(expected[index].m_container), child);
        ASSERT_NE(nullptr, expected[index].m_container);
        EXPECT_STREQ(expected[index].m_file, expected[index].m_container->GetSaveXmlPath()._GetPtr());
        // The bundle spells the folder in lower case; the game's file system ignores case.
        std::string const file = std::string(VANTLE_GAME_BUNDLE_DIR) + "/properties/" + (expected[index].m_file + 11);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    EXPECT_NE(nullptr, manager->GetSpecialCameos()->GetChild("RespawnCameos").Get());
}

// In the editor the keys that name something offer what they may name: a report text the string
// table's keys, a wave's enemy the enemy templates, a section's building the building templates.
// The keys are linked to code, so their nodes are the editor's until the last loading step.
using GameEditorWhileLoadingTest = GameStartSupport::GameStartTest;
TEST_F(GameEditorWhileLoadingTest, TheEditorOffersTheNamesTheScenarioWaveAndSectionKeysTake)
{
    Prototype game;
    StartAllButTheLastStep(game);
    ASSERT_FALSE(game.IsLoaded());
    ScenarioManager* manager = game.GetWorldManager()->GetScenarioManager();
    auto offers = [](GameProperty* owner, char const* key, char const* name) {
        GameProperty* property = owner != nullptr ? owner->GetChild(key).Get() : nullptr;
        if (property == nullptr)
        {
            return false;
        }
        std::vector<Vantle::AsciiString> choices;
        property->StringValues()(choices, property);
        return std::find(choices.begin(), choices.end(), Vantle::AsciiString(name)) != choices.end();
    };
    ScenarioProperties* warlord =
        FindChildOfClass<ScenarioProperties>(manager->GetScenarioProperties(), Vantle::AsciiString("ScenarioWarlord"));
    EXPECT_TRUE(offers(warlord, "reportTitle", "SCENARIOWARLORD_TITLE"));
    EXPECT_TRUE(offers(warlord, "reportSubTitle", "SCENARIOWARLORD_SUBTITLE"));
    PhaseProperties* guard = manager->GetPhaseProps(Vantle::AsciiString("PhaseBossGuard"));
    ASSERT_NE(nullptr, guard);
    WaveEnemy* boss = ChildAtOfClass<WaveEnemy>(guard->GetGroup(0)->m_enemies.Get(), 0);
    EXPECT_TRUE(offers(boss, "EnemyType", "bossMech"));
    EXPECT_TRUE(offers(boss, "EnemyType", "infantry"));
    ContinentProperties* continent = game.GetWorldManager()->GetWorldProperties()->GetContinent(0);
    ASSERT_NE(nullptr, continent);
    MapSectionProperties* section = ChildAtOfClass<MapSectionProperties>(continent->m_mapSections.Get(), 0);
    ASSERT_NE(nullptr, section);
    ASSERT_GT(section->GetNumBuildings(), 0);
    BuildingGroup* building = section->GetBuilding(0);
    EXPECT_TRUE(offers(building, "type", building->m_type._GetPtr()));
    EXPECT_TRUE(offers(building, "type", "missionBuilding"));
    game.End();
}

// A dialogue tied to the warlord's health fires as the warlord is worn down through its
// threshold, once: the warlord reports the share of its health it has left.
TEST_F(GameScenarioTest, AWarlordWornDownThroughAThresholdSetsOffItsDialogueOnce)
{
    ScenarioManager* manager = m_game.GetWorldManager()->GetScenarioManager();
    ScenarioProperties* warlord =
        FindChildOfClass<ScenarioProperties>(manager->GetScenarioProperties(), Vantle::AsciiString("ScenarioWarlord"));
    ASSERT_NE(nullptr, warlord);
    _GamePropertyPtr<MidScenarioCameoProp> trigger(new MidScenarioCameoProp());
    TiXmlDocument document;
    document.Parse(R"(<MidScenarioCameoProp id="Halfway">
  <ScenarioCameoTrigger id="trigger" value="CAMEOTRIGGER_TARGET_HEALTH"/>
  <float id="param" value="0.5"/>
  <container id="cameo">
    <CameoSequenceProperties id="WarlordHalfway">
      <CameoEvent id="line"><string id="cameoName" value="general"/><string id="line" value="SCENARIOWARLORD_SUBTITLE"/></CameoEvent>
    </CameoSequenceProperties>
  </container>
</MidScenarioCameoProp>)");
    trigger->Parse(document.RootElement());
    trigger->SetupDefaults();
    warlord->m_triggeredCameos->AddProperty(_GamePropertyPtr<GameProperty>(trigger.Get()), false, -1);

    Scenario* scenario = StartScenario("ScenarioWarlord");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    Enemy* boss = nullptr;
    for (Enemy* enemy : LivingEnemies())
    {
        boss = scenario->IsTarget(enemy) && enemy->GetEnemyProperties()->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY
                   ? enemy
                   : boss;
    }
    ASSERT_NE(nullptr, boss);
    auto halfway = [scenario]() {
        CameoSequenceProperties* cameo = scenario->GetCurrentCameo();
        return cameo != nullptr && cameo->GetID() == Vantle::AsciiString("WarlordHalfway");
    };
    // Down to 70 %: above the threshold.
    boss->TakeDamage(boss->GetHealth() - 0.7f * boss->GetMaxHealth(), nullptr);
    EXPECT_FALSE(halfway());
    // Down to 40 %: through it.
    boss->TakeDamage(boss->GetHealth() - 0.4f * boss->GetMaxHealth(), nullptr);
    EXPECT_TRUE(halfway()) << "the dialogue did not fire as the warlord passed half its health";
    // Once said, a further hit below the threshold does not start it again.
    for (int frame = 0; frame < kMostEndingFrames && halfway(); ++frame)
    {
        // The robot's guns must not finish the warlord meanwhile.
        boss->SetHealth(0.4f * boss->GetMaxHealth());
        Run(1);
    }
    ASSERT_FALSE(halfway());
    boss->TakeDamage(boss->GetHealth() - 0.3f * boss->GetMaxHealth(), nullptr);
    EXPECT_FALSE(halfway());
}

// A scenario that names a wave phase the wave file does not hold goes on without it, and the
// name is reported as missing where it was asked for.
TEST_F(GameScenarioTest, AWavePhaseTheWaveFileDoesNotHoldIsReportedMissing)
{
    Scenario* landing = StartScenario("ScenarioLanding");
    ASSERT_NE(nullptr, landing);
    _GamePropertyPtr<ScenarioProperties> properties(new ScenarioProperties());
    TiXmlDocument document;
    document.Parse(R"(<ScenarioProperties id="Unheard">
  <int id="numPhasesMin" value="1"/>
  <container id="Phases"><ScenarioPhase id="PhaseNobodyWrote"/></container>
  <container id="specialPhases"><ScenarioPhase id="SpecialNobodyWrote"/></container>
</ScenarioProperties>)");
    properties->Parse(document.RootElement());
    properties->SetupDefaults();
    Vantle::MissingNames::Clear();
    landing->Init(properties.Get(), m_game.GetWorldManager()->GetScenarioManager(), 0);
    RunUntilExecuting(*landing);
    Run(2);
    std::vector<std::string> missing;
    for (Vantle::MissingNames::Record const& record : Vantle::MissingNames::Reported())
    {
        missing.push_back(record.m_kind + " " + record.m_name);
    }
    std::string const kind = Vantle::MissingNames::kTemplate;
    EXPECT_NE(missing.end(), std::find(missing.begin(), missing.end(), kind + " PhaseNobodyWrote (a wave phase)"));
    EXPECT_NE(missing.end(), std::find(missing.begin(), missing.end(), kind + " SpecialNobodyWrote (a wave phase)"));
}

} // namespace GameScenarioTestLocal
