// The fight after a REBUILD, as a player meets it: the robot is destroyed somewhere in a city of
// the campaign, the player takes the offered reconstruction, and the city's waves must come for
// the rebuilt robot and its guns must score again. Played on several continents, cities, seeds
// and moments of death, since what the city is doing when the robot falls (walking to a later
// scenario's section, a phase half spent, a supply drop not yet collected) is what a rebuild must
// survive. A supply drop lost with the old robot left its scenario nothing to collect: once its
// waves ran out the city sent no enemy and the score stood still until the player gave up.
#include "game/app/GameStartSupport.h"

#include "core/math/Random.h"
#include "game/base/DebugProperties.h"
#include "game/entities/Enemy.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "game/states/GameSession.h"
#include "game/world/Building.h"
#include "game/world/CameoSequenceProperties.h"
#include "game/world/MissionProperties.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldPropertyDeclare.h"

#include "ui/components/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace GameRebuildTestLocal
{
/// The robot's death blast has died down and the offer is up by then.
const int kOfferFrames = 600;
/// A player reads the offer before taking it.
const int kReadingFrames = 300;
/// The rebuild's charge, the segments flying in and the discharge.
const int kMostRespawnFrames = 2400;
/// After the rebuild the city sends its next enemies within this time: a phase's spawn interval
/// and a walk to the next section take some seconds, never a minute.
const int kMostFramesToEnemies = 60 * 60;
/// ... and the rebuilt robot's guns score within this time of the first enemies.
const int kMostFramesToScore = 60 * 60;
/// The mission's later scenarios begin within this time of a robot that holds.
const int kMostFramesToScenario = 60 * 60 * 6;
/// More health than the blasts of the robot's death can take away.
const float kOutlastingHealth = 1.0e6f;
/// Enough draws of the next city to meet each mission of its threat level.
const int kMostMissionDraws = 40;

/// A city of the campaign, the fight's draws, and when in the fight the robot falls.
struct RebuildCase
{
    const char* m_name;
    int m_capitalsTaken;
    int m_threatLevel;
    u64 m_seed;
    /// Frames of the fight before the robot is destroyed; with a scenario named, frames of that
    /// scenario's fight once it has begun.
    int m_fightFrames;
    /// The scenario during whose fight the robot falls; any when null.
    const char* m_scenario;
};

void PrintTo(RebuildCase const& fight, std::ostream* out) { *out << fight.m_name; }

/// The newest enemy's id: ids grow with every enemy spawned; -1 without enemies.
int NewestEnemyId()
{
    IEntityBuilder* enemies = EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_ENEMY);
    int newest = -1;
    for (IEntity* entity = enemies != nullptr ? enemies->GetFirst() : nullptr; entity != nullptr;
         entity = enemies->GetNext(entity))
    {
        newest = std::max(newest, static_cast<Enemy*>(entity)->GetId());
    }
    return newest;
}

/// Powerup buildings still standing and powerups lying loose in the city.
int PowerupsWaiting()
{
    EntityManager* entities = EntityManager::GetInstance();
    int waiting = 0;
    IEntityBuilder* buildings = entities->GetBuilder(ENTITY_TYPE_BUILDING);
    for (IEntity* entity = buildings != nullptr ? buildings->GetFirst() : nullptr; entity != nullptr;
         entity = buildings->GetNext(entity))
    {
        Building* building = static_cast<Building*>(entity);
        waiting += !building->IsSetToDestroy() && building->IsPowerupBuilding() && !building->GetPiece(0).IsKilled() ? 1 : 0;
    }
    IEntityBuilder* segments = entities->GetBuilder(ENTITY_TYPE_SEGMENT);
    for (IEntity* entity = segments != nullptr ? segments->GetFirst() : nullptr; entity != nullptr;
         entity = segments->GetNext(entity))
    {
        SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
        SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
        bool const powerup = properties != nullptr && properties->m_powerupEffect != SegmentPowerup::SEGMENTPOWERUP_NONE;
        waiting += !segment->IsSetToDestroy() && !segment->IsAttached() && powerup ? 1 : 0;
    }
    return waiting;
}

/// Every segment of the robot back at full health.
void KeepTheRobotWhole(Snake* robot)
{
    for (SnakeSegment* segment = robot != nullptr ? robot->GetHead() : nullptr; segment != nullptr;
         segment = segment->GetNextSegment())
    {
        segment->SetHealth(segment->GetMaxHealth());
    }
}

class GameRebuildTest : public GameStartSupport::StartedGameTest, public ::testing::WithParamInterface<RebuildCase>
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// The current city's mission may play the scenario of that name.
    static bool Plays(WorldManager* world, char const* name)
    {
        WorldManager::CityBase* city = world->GetCurrentCity();
        MissionProperties* mission =
            city != nullptr && !city->IsCapital() ? static_cast<WorldManager::CityNonCapital*>(city)->GetMission() : nullptr;
        if (mission == nullptr)
        {
            return false;
        }
        GamePropertyContainer* between = mission->m_scenarios.Get();
        return mission->m_finalScenario == Vantle::AsciiString(name) ||
               (between != nullptr && between->FindChildIterator(Vantle::AsciiString(name)) < between->GetSize());
    }

    /// The scenario of that name runs its phases.
    bool Runs(char const* name)
    {
        Scenario* scenario = dynamic_cast<Scenario*>(m_game.GetCurrentSession()->GetCurrentScenario());
        return scenario != nullptr && scenario->IsExecuting() && scenario->GetProperties() != nullptr &&
               scenario->GetProperties()->GetID() == Vantle::AsciiString(name);
    }

    /// What the scenario is doing, for a failing check.
    std::string ScenarioState()
    {
        Scenario* scenario = dynamic_cast<Scenario*>(m_game.GetCurrentSession()->GetCurrentScenario());
        if (scenario == nullptr)
        {
            return "no scenario";
        }
        MissionProperties* mission = scenario->GetManager() != nullptr ? scenario->GetManager()->GetMission() : nullptr;
        std::string text = std::string(mission != nullptr ? mission->GetID()._GetPtr() : "no mission") + ": ";
        text += std::string(scenario->GetProperties() ? scenario->GetProperties()->GetID()._GetPtr() : "?") + " state " +
                std::to_string(static_cast<int>(scenario->GetState()));
        Snake* robot = m_game.GetCurrentSession()->GetSnake();
        if (robot != nullptr)
        {
            text += ", robot state " + std::to_string(static_cast<int>(robot->GetState())) + " walking to the section " +
                    std::to_string(robot->IsGoingToTarget());
        }
        return text;
    }
};

TEST_P(GameRebuildTest, TheRebuiltRobotMeetsNewEnemiesAndScoresAgain)
{
    RebuildCase const& fight = GetParam();
    WorldManager* world = m_game.GetWorldManager();
    world->GetProgress().m_capitalProgression = fight.m_capitalsTaken;
    world->GetProgress().m_threatLevel = fight.m_threatLevel;
    world->SetCapitalToCurrentProgress();
    world->SelectNextCity();
    // The city's mission is drawn: drawn again until it is one that plays the scenario named.
    for (int draw = 0; draw < kMostMissionDraws && fight.m_scenario != nullptr && !Plays(world, fight.m_scenario); ++draw)
    {
        world->SelectNextCity();
    }
    ASSERT_NE(nullptr, world->GetCurrentCity());
    ASSERT_FALSE(world->GetCurrentCity()->IsCapital());
    ASSERT_TRUE(fight.m_scenario == nullptr || Plays(world, fight.m_scenario));
    ::Math::g_random = ::Math::Random(fight.m_seed);
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    if (fight.m_scenario != nullptr)
    {
        // The robot holds until the scenario named runs: only the test destroys it.
        for (int frame = 0; frame < kMostFramesToScenario && !Runs(fight.m_scenario); ++frame)
        {
            KeepTheRobotWhole(session->GetSnake());
            Run(1);
        }
        ASSERT_TRUE(Runs(fight.m_scenario)) << ScenarioState();
    }
    Run(fight.m_fightFrames);
    ASSERT_EQ(SESSIONSTATE_PLAYING, session->GetState()) << "the robot fell before the test destroyed it";
    ASSERT_NE(nullptr, session->GetSnake());
    session->GetSnake()->ForceKill();
    for (int frame = 0; frame < kOfferFrames && session->GetState() != SESSIONSTATE_RECONSTRUCTION_OFFERED; ++frame)
    {
        Run(1);
    }
    ASSERT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
    Run(kReadingFrames);
    Press("@retryPayButton");
    Run(2);
    ASSERT_EQ(SESSIONSTATE_PLAYING, session->GetState());
    for (int frame = 0; frame < kMostRespawnFrames && session->GetSnake()->GetState() == SNAKESTATE_RESPAWNING; ++frame)
    {
        Run(1);
    }
    ASSERT_NE(SNAKESTATE_RESPAWNING, session->GetSnake()->GetState());

    // What the scenario waits for is still in the city: a supply drop's powerup, standing or
    // broken out, for the player to drag onto the robot.
    Scenario* scenario = dynamic_cast<Scenario*>(m_game.GetCurrentSession()->GetCurrentScenario());
    ASSERT_NE(nullptr, scenario);
    if (scenario->GetResult() == Scoring::RESULT_NONE && scenario->GetProperties() != nullptr &&
        scenario->GetProperties()->m_completeCondition == SCENARIO_CONDITION_COLLECT_POWERUP)
    {
        EXPECT_GT(PowerupsWaiting(), 0) << ScenarioState();
    }

    // Every enemy went with the old robot: whatever shows now came after.
    int const before = NewestEnemyId();
    u32 const score = m_game.GetScoring().m_score;
    int frames = 0;
    while (frames < kMostFramesToEnemies && NewestEnemyId() <= before && session->GetState() == SESSIONSTATE_PLAYING)
    {
        Run(1);
        ++frames;
    }
    EXPECT_GT(NewestEnemyId(), before) << "no enemy in " << frames << " frames after the rebuild: " << ScenarioState();
    frames = 0;
    while (frames < kMostFramesToScore && m_game.GetScoring().m_score == score && session->GetState() == SESSIONSTATE_PLAYING)
    {
        Run(1);
        ++frames;
    }
    EXPECT_GT(m_game.GetScoring().m_score, score) << "the score stood still for " << frames << " frames: " << ScenarioState();
}

// Continents and cities counted from 0 as the save counts them: the second continent's second
// city is capitals taken 1, threat level 1.
const RebuildCase kCases[] = {
    {"SecondContinentSecondCityInItsFirstWaves", 1, 1, 7, 1500, nullptr},
    {"SecondContinentSecondCityLater", 1, 1, 11, 3600, nullptr},
    {"SecondContinentThirdCity", 1, 2, 3, 2400, nullptr},
    {"FirstContinentSecondCity", 0, 1, 5, 2400, nullptr},
    {"ThirdContinentFirstCity", 2, 0, 13, 3000, nullptr},
    {"LastContinentFourthCity", 3, 3, 17, 2400, nullptr},
    // A supply drop, won only by a powerup the player collects: the robot's death blows up the
    // loose segments, the rebuild sweeps away the buildings.
    {"SecondContinentSecondCitySupplyDrop", 1, 1, 2, 300, "ScenarioSupplyDrop"},
    {"SecondContinentSecondCitySupplyDropArriving", 1, 1, 2, 0, "ScenarioSupplyDrop"},
};

INSTANTIATE_TEST_SUITE_P(Cities, GameRebuildTest, ::testing::ValuesIn(kCases),
                         [](::testing::TestParamInfo<RebuildCase> const& info) { return std::string(info.param.m_name); });

// A rebuild in the middle of a scenario that asks the player to destroy something: the rebuild
// clears the city for the new robot, but what the scenario wants destroyed must still stand and
// the scenario must still be there to win. Sweeping the warlord or the depot's targets away
// counted them destroyed, and the rebuilt robot was handed the finale's victory for nothing.
class GameRebuildTargetsTest : public GameStartSupport::StartedGameTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// The entities of the type the scenario wants destroyed, still standing.
    static int StandingTargets(Scenario const& scenario, char const* type)
    {
        IEntityBuilder* builder = EntityManager::GetInstance()->GetBuilder(Vantle::AsciiString(type));
        int standing = 0;
        for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr;
             entity = builder->GetNext(entity))
        {
            standing += scenario.IsTarget(entity) ? 1 : 0;
        }
        return standing;
    }
};

TEST_P(GameRebuildTargetsTest, TheRebuildLeavesTheScenariosTargetsStandingAndTheScenarioToWin)
{
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session);
    Scenario& scenario = session->GetScenario();
    for (int frame = 0; frame < kMostFramesToEnemies && scenario.GetState() == Scenario::STATE_TRAVELLING; ++frame)
    {
        Run(1);
    }
    ScenarioManager* manager = m_game.GetWorldManager()->GetScenarioManager();
    ScenarioProperties* properties =
        FindChildOfClass<ScenarioProperties>(manager->GetScenarioProperties(), Vantle::AsciiString(GetParam()));
    ASSERT_NE(nullptr, properties);
    scenario.Init(properties, manager, 0);
    for (int frame = 0; frame < kMostFramesToEnemies && scenario.GetState() == Scenario::STATE_TRAVELLING; ++frame)
    {
        KeepTheRobotWhole(session->GetSnake());
        Run(1);
    }
    ASSERT_TRUE(scenario.IsExecuting());
    bool const buildings = properties->m_completeCondition == SCENARIO_CONDITION_DESTROY_BUILDING;
    char const* const type = buildings ? ENTITY_TYPE_BUILDING._GetPtr() : ENTITY_TYPE_ENEMY._GetPtr();
    ASSERT_GT(StandingTargets(scenario, type), 0) << "the scenario placed nothing to destroy";

    // The robot falls next to its targets, and the blasts of its death may well finish off a
    // worn warlord or knock down a target building beside it: a kill of the robot's own. Here the
    // targets outlast them: an enemy by its health, a building (whose pieces each keep their own
    // life) by the switch that keeps buildings whole while the robot dies.
    DebugProperties* debug = m_game.GetDebugProperties();
    ASSERT_NE(nullptr, debug);
    debug->m_disableBuildingDamage = true;
    IEntityBuilder* builder = EntityManager::GetInstance()->GetBuilder(Vantle::AsciiString(type));
    for (IEntity* entity = builder->GetFirst(); entity != nullptr; entity = builder->GetNext(entity))
    {
        if (scenario.IsTarget(entity))
        {
            static_cast<Entity*>(entity)->SetMaxHealth(kOutlastingHealth);
            static_cast<Entity*>(entity)->SetHealth(kOutlastingHealth);
        }
    }
    session->GetSnake()->ForceKill();
    for (int frame = 0; frame < kOfferFrames && session->GetState() != SESSIONSTATE_RECONSTRUCTION_OFFERED; ++frame)
    {
        Run(1);
    }
    ASSERT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
    ASSERT_EQ(Scoring::RESULT_NONE, scenario.GetPendingResult()) << "the robot's death blasts destroyed every target";
    debug->m_disableBuildingDamage = false;
    Press("@retryPayButton");
    Run(2);
    ASSERT_EQ(SESSIONSTATE_PLAYING, session->GetState());
    for (int frame = 0; frame < kMostRespawnFrames && session->GetSnake()->GetState() == SNAKESTATE_RESPAWNING; ++frame)
    {
        Run(1);
    }
    Run(60);

    EXPECT_EQ(Scoring::RESULT_NONE, scenario.GetResult()) << "the rebuild won the scenario";
    EXPECT_EQ(Scoring::RESULT_NONE, scenario.GetPendingResult());
    EXPECT_TRUE(scenario.IsExecuting());
    EXPECT_GT(StandingTargets(scenario, type), 0) << "the rebuild swept the scenario's targets away";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GameRebuildTargetsTest, ::testing::Values("ScenarioWarlord", "ScenarioFlattenTheDepot"));

// The rebuilt robot is greeted: once it stands again and the HUD is back, one of the respawn
// dialogues plays in the HUD's dialogue box.
class GameRespawnCameoTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }
};

TEST_F(GameRespawnCameoTest, TheRebuiltRobotIsGreetedByARespawnDialogue)
{
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session);
    Scenario& scenario = session->GetScenario();
    for (int frame = 0; frame < kMostFramesToEnemies && !scenario.IsExecuting(); ++frame)
    {
        KeepTheRobotWhole(session->GetSnake());
        Run(1);
    }
    ASSERT_TRUE(scenario.IsExecuting());
    session->GetSnake()->ForceKill();
    for (int frame = 0; frame < kOfferFrames && session->GetState() != SESSIONSTATE_RECONSTRUCTION_OFFERED; ++frame)
    {
        Run(1);
    }
    ASSERT_EQ(SESSIONSTATE_RECONSTRUCTION_OFFERED, session->GetState());
    Press("@retryPayButton");
    Run(2);
    for (int frame = 0; frame < kMostRespawnFrames && session->GetSnake()->GetState() == SNAKESTATE_RESPAWNING; ++frame)
    {
        Run(1);
    }
    ASSERT_NE(SNAKESTATE_RESPAWNING, session->GetSnake()->GetState());
    // The HUD comes back first; the dialogue waits until it is whole again.
    Vantle::Component* hud = m_game.GetCurrentGameState()->GetScreen()->GetComponent(Vantle::AsciiString("gameHUD"));
    ASSERT_NE(nullptr, hud);
    std::string greeting;
    bool greetedWhileTheHudReturned = false;
    for (int frame = 0; frame < kReadingFrames && greeting.empty(); ++frame)
    {
        CameoSequenceProperties* cameo = scenario.GetCurrentCameo();
        std::string const id = cameo != nullptr ? cameo->GetID()._GetPtr() : "";
        greeting = id.rfind("Respawn", 0) == 0 ? id : "";
        greetedWhileTheHudReturned |= !greeting.empty() && hud->IsAnimationPlaying(Vantle::AsciiString("unhideGameHUD"), false);
        KeepTheRobotWhole(session->GetSnake());
        Run(1);
    }
    EXPECT_FALSE(greeting.empty()) << "no respawn dialogue after the rebuild";
    EXPECT_FALSE(greetedWhileTheHudReturned) << "the dialogue began before the HUD was back";
    Vantle::Component* box = session->GetHud().GetRoot()->GetComponent(Vantle::AsciiString("@cameo"));
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->IsEnabled());
}

} // namespace GameRebuildTestLocal
