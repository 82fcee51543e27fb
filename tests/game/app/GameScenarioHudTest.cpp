// What the running scenario shows the player on the play screen: its widget and objective counter,
// the report that rises when it is won, the mission's small bar and its final alert. Frames here
// count as engine frames, as in the running game, so the HUD's animations advance.
#include "game/app/GameStartSupport.h"
#include "game/app/LeaderboardPageSupport.h"
#include "game/app/ScenarioTestSupport.h"

#include "audio/sound/SoundManager.h"
#include "core/base/MissingNames.h"
#include "core/io/FileManager.h"
#include "core/text/StringHash.h"

#include "game/base/GameTextUtilities.h"
#include "game/entities/Enemy.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/world/Building.h"
#include "game/world/Leaderboard.h"
#include "game/world/Map.h"
#include "game/world/MapSection.h"
#include "game/world/MissionProperties.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldProperties.h"
#include "game/world/WorldPropertyDeclare.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameScenarioHudTestLocal
{
/// More frames than the robot takes to reach the scenario's map section.
/// More frames than the enemies of a scenario take to be placed and destroyed.
const int kMostFightFrames = 1200;
/// More frames than a knocked-down building takes to collapse.
const int kMostCollapseFrames = 300;
/// More than any enemy's or building's health.
const float kLethalDamage = 1.0e6f;
/// The report's place below the screen's bottom edge while it is down.
const float kReportDownY = 724.0f;
/// Frames of the report's rise or fall, and a little more.
const int kReportMoveFrames = 30;
/// The final alert comes four seconds into the robot's journey.
const int kAlertDelayFrames = 240;
/// The alert is still up two seconds later, and gone three more seconds on.
const int kAlertReadFrames = 120;
const int kAlertGoneFrames = 180;
/// A scenario's dialogue of two lines has been read out by then.
const int kMostDialogueFrames = 900;
/// Further than the robot walks while the alert comes and goes.
const float kLongJourney = 20000.0f;

class GameScenarioHudTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    GameSession* Session() { return m_game.GetCurrentSession(); }
    GameHud& Hud() { return Session()->GetHud(); }

    Vantle::Component* FindInHud(char const* path)
    {
        return Hud().GetRoot()->GetComponent(Vantle::AsciiString(path));
    }

    /// What the text of that path shows; "(missing)" when there is no such text.
    std::string Shown(char const* path)
    {
        auto* text = dynamic_cast<Vantle::ComponentText*>(FindInHud(path));
        return text != nullptr ? text->GetDisplayedString() : std::string("(missing)");
    }

    bool IsShown(char const* path)
    {
        Vantle::Component* component = FindInHud(path);
        return component != nullptr && component->IsEnabled();
    }

    float ReportY()
    {
        Vantle::Component* report = FindInHud("gameTicker.report");
        return report != nullptr ? Vantle::GetNamedProperty<_Vector3<float>>(report, "position").y : -1.0f;
    }

    /// Starts a fight and the scenario of that name in it, as the scenario manager does when it
    /// moves on. Without a mission (an empty name) the fight is for the first capital's
    /// leaderboard; with one, the first city's session starts over with that mission and the
    /// scenario follows the mission's first, once the robot has reached the first's section.
    Scenario* StartScenario(char const* name, char const* mission)
    {
        WorldManager* world = m_game.GetWorldManager();
        MissionProperties* missionProperties = nullptr;
        if (*mission == '\0')
        {
            world->MapSetSelectedCapital(world->GetCapital(0), true);
        }
        else
        {
            WorldProperties* properties = world->GetWorldProperties();
            for (int index = 0; index < properties->GetNumMissions() && missionProperties == nullptr; ++index)
            {
                if (properties->GetMission(index)->GetID() == Vantle::AsciiString(mission))
                {
                    missionProperties = properties->GetMission(index);
                }
            }
            auto* city = dynamic_cast<WorldManager::CityNonCapital*>(world->GetSessionCity());
            if (missionProperties == nullptr || city == nullptr)
            {
                return nullptr;
            }
            // The same place, with the mission asked for; the world owns the city from here.
            world->SetCurrentCity(
                new WorldManager::CityNonCapital(city->GetLocation(), missionProperties, city->GetContinent()));
        }
        Attack();
        ScenarioManager* manager = world->GetScenarioManager();
        if (Session() == nullptr || manager == nullptr)
        {
            return nullptr;
        }
        Scenario& scenario = Session()->GetScenario();
        if (missionProperties != nullptr)
        {
            // The mission starts over at once, as the session begins it, and its first scenario
            // brings the robot to its section.
            manager->Init(missionProperties);
        }
        RunUntilExecuting(scenario);
        ScenarioProperties* properties =
            FindChildOfClass<ScenarioProperties>(manager->GetScenarioProperties(), Vantle::AsciiString(name));
        if (properties == nullptr)
        {
            return nullptr;
        }
        scenario.Init(properties, manager, 0);
        return &scenario;
    }

    void RunUntilExecuting(Scenario& scenario)
    {
        ScenarioTestSupport::RunUntilExecuting(scenario, [this]() { Run(1); });
    }

    template <typename T>
    static std::vector<T*> Living(Vantle::AsciiString const& type)
    {
        std::vector<T*> living;
        IEntityBuilder* builder = EntityManager::GetInstance()->GetBuilder(type);
        for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr;
             entity = builder->GetNext(entity))
        {
            if (!entity->IsSetToDestroy())
            {
                living.push_back(static_cast<T*>(entity));
            }
        }
        return living;
    }
};

// A won scenario raises its report from the bottom edge: the scenario's title and subtitle, its
// number and the money the fight earned in it. A second later it goes down again.
TEST_F(GameScenarioHudTest, AWonScenarioRaisesItsReportWithWhatItEarnedAndLowersItASecondLater)
{
    Scenario* scenario = StartScenario("ScenarioClearStreets", "");
    ASSERT_NE(nullptr, scenario);
    u32 const start = m_game.GetScoring().m_score;
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    EXPECT_FALSE(Hud().IsReportShown());
    EXPECT_EQ(kReportDownY, ReportY());

    for (int frame = 0; frame < kMostFightFrames && scenario->GetResult() == Scoring::RESULT_NONE; ++frame)
    {
        for (Enemy* enemy : Living<Enemy>(ENTITY_TYPE_ENEMY))
        {
            enemy->TakeDamage(kLethalDamage, nullptr);
        }
        Run(1);
    }
    ASSERT_EQ(Scoring::RESULT_WON, scenario->GetResult());
    ASSERT_TRUE(Hud().IsReportShown());
    // The scenario's bonus is paid after the report is written: the report shows the kills' money.
    u32 const earned = m_game.GetScoring().m_score - start - static_cast<u32>(scenario->GetProperties()->m_bonusPoints);
    EXPECT_GT(earned, 0u);
    EXPECT_EQ(CreateMoneyString(earned, false), Shown("@damageAmount"));
    EXPECT_EQ("STREETS CLEARED", Shown("@scenarioText"));
    EXPECT_EQ("No troops are left to stop you.", Shown("@subtitle"));
    EXPECT_EQ(std::to_string(scenario->GetManager()->GetScenarioCounter() + 1), Shown("gameTicker.report.number"));
    Run(kReportMoveFrames);
    EXPECT_LT(ReportY(), 720.0f - 80.0f);
    // The report stays up while the scenario's success dialogue plays; its second runs after.
    ASSERT_NE(nullptr, scenario->GetCurrentCameo());
    for (int frame = 0; frame < kMostDialogueFrames && scenario->GetCurrentCameo() != nullptr; ++frame)
    {
        Run(1);
    }
    ASSERT_EQ(nullptr, scenario->GetCurrentCameo());
    EXPECT_TRUE(Hud().IsReportShown());

    int frames = 0;
    while (frames < 120 && Hud().IsReportShown())
    {
        Run(1);
        ++frames;
    }
    EXPECT_FALSE(Hud().IsReportShown());
    EXPECT_NEAR(61, frames, 2);
    Run(kReportMoveFrames);
    EXPECT_EQ(kReportDownY, ReportY());
}

// A scenario whose target is an enemy names it on the bar of its health, in the player's words:
// the data names it by its key in the string table, and the bar showed the key.
TEST_F(GameScenarioHudTest, TheTargetsHealthBarNamesTheTargetInWords)
{
    Scenario* scenario = StartScenario("ScenarioWarlord", "");
    ASSERT_NE(nullptr, scenario);
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    for (int frame = 0; frame < kMostFightFrames && !IsShown("bossBar"); ++frame)
    {
        Run(1);
    }
    ASSERT_TRUE(IsShown("bossBar"));
    EXPECT_EQ("WAR MACHINE", Shown("bossBar.text"));
}

// A mission's scenario that asks for targets destroyed shows the mission's objective beside the
// count of those destroyed out of all, marks the targets, and counts each one as it falls. The
// mission's first scenario also brings in the mission's small bar.
TEST_F(GameScenarioHudTest, TheObjectiveCounterShowsTheTargetsDestroyedOutOfAllAndCountsEachOne)
{
    Scenario* scenario = StartScenario("ScenarioFlattenTheDepot", "MissionDepot");
    ASSERT_NE(nullptr, scenario);
    EXPECT_EQ(SCENARIO_HUD_BUILDING_TARGET, Hud().GetScenarioHudType());
    EXPECT_FALSE(IsShown("@objectiveCounter"));
    RunUntilExecuting(*scenario);
    ASSERT_EQ(Scenario::STATE_EXECUTING, scenario->GetState());
    Run(2);

    EXPECT_TRUE(IsShown("missionMiniBar"));
    EXPECT_EQ("The army stores its arms here", Shown("missionMiniBar.text"));

    std::vector<Building*> targets;
    for (Building* building : Living<Building>(ENTITY_TYPE_BUILDING))
    {
        if (building->IsScenarioBuilding())
        {
            targets.push_back(building);
        }
    }
    ASSERT_FALSE(targets.empty());
    // The robot fires as it arrives: the targets it has already flattened count from the start.
    int const total = m_game.GetCurrentSession()->GetMap().GetCurrentSection()->GetObjectiveBuildingCount();
    int const fallen = total - static_cast<int>(targets.size());
    ASSERT_GE(fallen, 0);
    EXPECT_TRUE(scenario->IsScenarioHudShown());
    ASSERT_TRUE(IsShown("@objectiveCounter"));
    EXPECT_EQ("Flatten the depot", Shown("@objectiveCounter.@objective"));
    EXPECT_EQ(std::to_string(fallen) + " / " + std::to_string(total), Shown("@objectiveCounter.@count"));
    // Each target is marked by its own icon.
    ASSERT_NE(nullptr, Hud().GetTargets());
    EXPECT_EQ(static_cast<size_t>(total), Hud().GetTargets()->size());
    EXPECT_TRUE(IsShown("@targetIndicatorContainer0"));

    // Knocked down piece by piece, as the robot's head does, the building collapses and is counted
    // once it is gone.
    for (int piece = 0; piece < Building::kPieceCount; ++piece)
    {
        if (!targets.front()->GetPiece(piece).IsRemoved())
        {
            targets.front()->GetPiece(piece).Kill();
        }
    }
    std::string const before = Shown("@objectiveCounter.@count");
    for (int frame = 0; frame < kMostCollapseFrames && Shown("@objectiveCounter.@count") == before; ++frame)
    {
        Run(1);
    }
    EXPECT_EQ(std::to_string(fallen + 1) + " / " + std::to_string(total), Shown("@objectiveCounter.@count"));
}

// A mission's final scenario: four seconds into the robot's journey the mission's alert crosses
// the screen with the mission's last objective; it stays long enough to be read, then leaves. The
// journey here is drawn out: the robot is sent on towards a point far across the city every frame.
TEST_F(GameScenarioHudTest, AMissionsFinalScenarioShowsTheMissionAlertWithItsLastObjective)
{
    Scenario* scenario = StartScenario("ScenarioHoldTheLine", "MissionPatrol");
    ASSERT_NE(nullptr, scenario);
    Snake* robot = Session()->GetSnake();
    ASSERT_NE(nullptr, robot);
    _Vector2<float> const far = robot->GetHead()->GetPos() + _Vector2<float>(kLongJourney, 0.0f);
    auto const travel = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
        {
            robot->SetMapTarget(far);
            Run(1);
        }
    };
    travel(kAlertDelayFrames - 10);
    ASSERT_EQ(Scenario::STATE_TRAVELLING, scenario->GetState());
    EXPECT_FALSE(IsShown("missionBar"));
    travel(20);
    ASSERT_TRUE(IsShown("missionBar"));
    EXPECT_EQ("HOLD THE LINE", Shown("missionBar.band.text"));
    travel(kAlertReadFrames);
    EXPECT_TRUE(IsShown("missionBar"));
    // It stays while the finale's opening dialogue plays in its box, and leaves after it.
    ASSERT_NE(nullptr, scenario->GetCurrentCameo());
    for (int frame = 0; frame < kMostDialogueFrames && scenario->GetCurrentCameo() != nullptr; ++frame)
    {
        travel(1);
    }
    ASSERT_EQ(nullptr, scenario->GetCurrentCameo());
    EXPECT_TRUE(IsShown("missionBar"));
    travel(kAlertGoneFrames);
    EXPECT_FALSE(IsShown("missionBar"));
}

// A capital played again for its board shows the score to beat under the prisms: the player's best
// there. Passing it calls out a new high score, once.
TEST_F(GameScenarioHudTest, AReplayedCapitalShowsTheBestToBeatAndCallsOutANewHighScoreOncePassed)
{
    WorldManager* world = m_game.GetWorldManager();
    WorldManager::CityCapital* capital = world->GetCapital(0);
    ASSERT_NE(nullptr, capital);
    m_game.GetGameSave().GetPlayerSaveData().SubmitHighScore(capital->GetLeaderboardId(), 1000u);
    world->MapSetSelectedCapital(capital, true);
    Attack();
    Run(2);
    EXPECT_TRUE(IsShown("@targetScoreHolder"));
    EXPECT_EQ("BEST " + CreateMoneyString(1000u, false), Shown("@targetScore"));
    EXPECT_FALSE(IsShown("@highScoreBanner"));

    m_game.GetScoring().m_score = 1001u;
    Run(2);
    EXPECT_TRUE(IsShown("@highScoreBanner"));
    EXPECT_EQ("NEW HIGH SCORE", Shown("@highScoreBanner"));
    EXPECT_TRUE(Hud().GetRoot()->IsAnimationPlaying(Vantle::AsciiString("beatTargetScore"), false));
    // The call-out goes after a few seconds and does not come back for a higher score.
    Run(240);
    EXPECT_FALSE(IsShown("@highScoreBanner"));
    m_game.GetScoring().m_score = 5000u;
    Run(2);
    EXPECT_FALSE(IsShown("@highScoreBanner"));
}

// The best to beat is the player's own row on the capital's board when that is higher than the
// score saved here (a best set on another device), and the saved score when that is higher.
TEST_F(GameScenarioHudTest, TheBestToBeatIsTheHigherOfThePlayersRowOnTheBoardAndTheSavedScore)
{
    struct Case
    {
        char const* m_name;
        u32 m_saved;
        u32 m_onBoard;
        u32 m_best;
    };
    Case const cases[] = {{"board higher", 1000u, 4000u, 4000u}, {"saved higher", 6000u, 4000u, 6000u}};
    Vantle::IUser* player = LeaderboardPageSupport::SignIn();
    ASSERT_NE(nullptr, player);
    WorldManager* world = m_game.GetWorldManager();
    WorldManager::CityCapital* capital = world->GetCapital(0);
    ASSERT_NE(nullptr, capital);
    for (Case const& play : cases)
    {
        SCOPED_TRACE(play.m_name);
        m_game.GetGameSave().GetPlayerSaveData().SubmitHighScore(capital->GetLeaderboardId(), play.m_saved);
        // The board's page around the player comes in, with someone else ahead.
        LeaderboardPageSupport::BoardPage page(
            {LeaderboardPageSupport::BoardRow(nullptr, 9000, 1), LeaderboardPageSupport::BoardRow(player, play.m_onBoard, 2)});
        capital->GetLeaderboard().CacheLeaderboardRecords(&page);
        world->MapSetSelectedCapital(capital, true);
        Attack();
        Run(2);
        EXPECT_EQ(play.m_best, m_game.GetScoring().m_survivalBestScore);
        EXPECT_EQ("BEST " + CreateMoneyString(play.m_best, false), Shown("@targetScore"));
        m_game.ChangeState(GAME_STATE_MAIN);
        Run(3);
    }
}

// A boss fight has a song of its own: it starts once the boss's guard is on the field and gives way
// to the fight's song again when the boss has fallen and the capital's next scenario begins.
TEST_F(GameScenarioHudTest, ABossScenarioPlaysItsOwnSongUntilItIsOver)
{
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    ASSERT_NE(nullptr, sound);
    u32 const boss = StringHash("musicBoss", 9);
    u32 const fight = StringHash("musicGameplay", 13);
    for (char const* name : {"ScenarioWarlord", "ScenarioSiegeEngine"})
    {
        SCOPED_TRACE(name);
        Scenario* scenario = StartScenario(name, "");
        ASSERT_NE(nullptr, scenario);
        EXPECT_EQ("musicBoss", std::string(scenario->GetProperties()->m_music._GetPtr()));
        for (int frame = 0; frame < kMostFightFrames && sound->GetCurrentSongHash() != boss; ++frame)
        {
            Run(1);
        }
        ASSERT_EQ(boss, sound->GetCurrentSongHash());
        EXPECT_TRUE(FileManager::GetInstance()->FileExists("musicBoss.ogg"));
        int const number = scenario->GetManager()->GetScenarioCounter();
        for (int frame = 0; frame < kMostFightFrames && sound->GetCurrentSongHash() != fight; ++frame)
        {
            for (Enemy* enemy : Living<Enemy>(ENTITY_TYPE_ENEMY))
            {
                enemy->TakeDamage(kLethalDamage, nullptr);
            }
            Run(1);
        }
        // The boss fell and the next scenario of the capital has begun.
        EXPECT_EQ(fight, sound->GetCurrentSongHash());
        EXPECT_EQ(number + 1, scenario->GetManager()->GetScenarioCounter());
        m_game.ChangeState(GAME_STATE_MAIN);
        Run(3);
    }
}

// The alert bar names what it announces: the boss of a capital played for its board, a powerup
// the robot takes on; each line alone, and the bar leaves again.
TEST_F(GameScenarioHudTest, TheAlertBarAnnouncesTheBossAndATakenPowerupEachWithItsOwnLine)
{
    Vantle::MissingNames::Clear();
    Scenario* scenario = StartScenario("ScenarioWarlord", "");
    ASSERT_NE(nullptr, scenario);
    // The scenario shows its widget once the camera has shown the boss.
    for (int frame = 0; frame < kMostFightFrames && !scenario->IsScenarioHudShown(); ++frame)
    {
        Run(1);
    }
    ASSERT_TRUE(scenario->IsScenarioHudShown());
    ASSERT_TRUE(IsShown("alertBar"));
    EXPECT_TRUE(IsShown("alertBar.bossText"));
    EXPECT_EQ("THE BOSS IS COMING", Shown("alertBar.bossText"));
    for (char const* other : {"alertBar.text", "alertBar.shieldText", "alertBar.rapidFireText", "alertBar.nukeText"})
    {
        EXPECT_FALSE(IsShown(other)) << other;
    }
    Run(180);
    EXPECT_FALSE(IsShown("alertBar"));

    EntitySpawnInfo info;
    info.m_position = Session()->GetSnake()->GetPos();
    auto* shield = static_cast<SnakeSegment*>(
        m_game.GetEntityManager()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString("powerupShield")));
    ASSERT_NE(nullptr, shield);
    ASSERT_TRUE(Session()->GetSnake()->InsertSegmentAtTail(shield, false));
    Run(2);
    EXPECT_TRUE(IsShown("alertBar"));
    EXPECT_TRUE(IsShown("alertBar.shieldText"));
    EXPECT_FALSE(IsShown("alertBar.bossText"));
    EXPECT_EQ("SHIELD ON", Shown("alertBar.shieldText"));
    // The boss's life bar, its icons and the alerts found every part and animation they asked for.
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing.front().Describe());
}
} // namespace GameScenarioHudTestLocal
