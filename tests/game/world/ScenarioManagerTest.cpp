/*
 * Drives ScenarioManager through a small XML world, checking which scenario it starts next and how
 * large an enemy budget it allows. A recording IScenario takes the place of the running one: a
 * test marks it ended, runs one frame and reads back the names started so far. The budget and
 * robot-size tests change the shared CityLinks and call Update, or hand time and size straight to
 * CalcCurrentAllowedEnemyPoints. Init already starts the first scenario, so the city or survival
 * challenge has to be selected, and tunables bound, before it is called.
 */
#include "WorldTestSupport.h"

#include "game/world/CityLinks.h"
#include "game/world/ContinentProperties.h"
#include "game/world/MissionProperties.h"
#include "game/world/ScenarioManager.h"

#include "core/math/Random.h"

#include <vector>

namespace
{
namespace ScenarioManagerTestLocal
{
/// Records every scenario started; ends the current one when told.
class RecordingScenario : public IScenario
{
public:
    // One object plays every scenario in turn, so both lists grow together and share an index:
    // entry 0 is the scenario begun by the manager's Init, entry 1 its successor.
    void Init(ScenarioProperties* properties, ScenarioManager*, int powerups) override
    {
        // Null properties are logged as an empty name, since a std::string cannot be built from a
        // null pointer.
        m_started.push_back(properties != nullptr ? properties->GetID()._GetPtr() : "");
        m_powerups.push_back(powerups);
        // The same object is reused, so a flag left true would make the newly started scenario
        // look finished on the next frame.
        m_ended = false;
    }
    void Update(float) override {}
    bool IsEnded() const override { return m_ended; }
    u32 GetSpecialPhaseHash() const override { return 0; }

    std::vector<std::string> m_started;
    std::vector<int> m_powerups;
    bool m_ended = false;
};

// Mid and Late set a lower sequence bound, and only Final names a completion condition, which lets
// a test recognise Final by its condition as well as by its name.
char const* const kScenarios = R"(
<container id="Scenarios">
  <ScenarioProperties id="Open"/>
  <ScenarioProperties id="Mid"><int id="sequenceNumberMin" value="2"/></ScenarioProperties>
  <ScenarioProperties id="Late"><int id="sequenceNumberMin" value="5"/></ScenarioProperties>
  <ScenarioProperties id="Final"><ScenarioCompleteCondition id="completeCondition" value="SCENARIO_CONDITION_DESTROY_BUILDING"/></ScenarioProperties>
</container>)";

// The two continent modifiers differ (1.5 and 2), so a budget reveals which one was applied. Each
// mission also lists a name that kScenarios does not define: "Missing" stands beside a valid
// entry, while "Nothing" is the only entry of its list.
char const* const kMission = R"(
<WorldProperties id="WorldProperties">
  <container id="Continents">
    <ContinentProperties id="Land">
      <float id="Difficulty Modifier" value="1.5"/>
      <float id="difficultyModifierLeaderboard" value="2"/>
      <CapitalProperties id="Capital"><container id="Allowed Scenarios"><string id="a" value="Open"/><string id="b" value="Mid"/></container></CapitalProperties>
      <container id="Non-Capitals"><NonCapitalProperties id="A"/></container>
    </ContinentProperties>
  </container>
  <container id="Missions">
    <MissionProperties id="Three">
      <container id="Availability"><bool id="Land" value="true"/></container>
      <int id="Scenarios before finale" value="3"/>
      <string id="Beginning Scenario" value="Open"/>
      <string id="Final Scenario" value="Final"/>
      <container id="Scenarios"><string id="a" value="Mid"/><string id="b" value="Missing"/></container>
    </MissionProperties>
    <MissionProperties id="Unresolved">
      <container id="Availability"><bool id="Land" value="true"/></container>
      <int id="Scenarios before finale" value="2"/>
      <string id="Beginning Scenario" value="Open"/>
      <container id="Scenarios"><string id="a" value="Nothing"/></container>
    </MissionProperties>
  </container>
</WorldProperties>)";

class ScenarioManagerTest : public WorldTestSupport::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // A fixed seed makes the weighted draws repeat from run to run. It is set before the
        // manager exists, so no draw of the manager's can come earlier.
        Math::g_random = Math::Random(7);
        // A failed fatal assertion in SetUp keeps GoogleTest from running the test body, so no
        // test dereferences a world that was not built.
        ASSERT_TRUE(Build(kMission));
        m_world->SetUpStartingWorld();
        _GamePropertyPtr<GamePropertyContainer> scenarios = GamePropertyContainer::NewContainer(Vantle::AsciiString("Scenarios"));
        TiXmlDocument document;
        document.Parse(kScenarios);
        scenarios->Parse(document.RootElement());
        m_manager = new ScenarioManager();
        // The world takes ownership here. m_manager remains a plain pointer for the tests and must
        // not be deleted by them.
        m_world->SetScenarioManager(std::unique_ptr<ScenarioManager>(m_manager));
        m_manager->SetData(scenarios, GamePropertyContainer::NewContainer(Vantle::AsciiString("WaveManager")));
        m_manager->SetScenario(&m_scenario);
        // Size 8 is in place before any Init, because the smoothed robot size starts from it and
        // the 40-point base budget is stated for it.
        m_links.m_robotSize = 8;
        // The manager gets the address, so a test can change m_links later and the next Update
        // picks up the new values.
        m_manager->SetCityLinks(&m_links);
    }

    // Indices follow the order in kMission: 0 is "Three", 1 is "Unresolved".
    MissionProperties* Mission(int index) { return m_world->GetWorldProperties()->GetMission(index); }

    /// Ends the current scenario and runs one frame.
    void EndScenario()
    {
        // The manager notices the flag and starts the successor within the same Update, so one
        // call here adds at most one entry to m_started.
        m_scenario.m_ended = true;
        m_manager->Update(1.0f / 60.0f);
    }

    void EnterCapital() { m_world->SetCurrentCity(m_world->GetCapital(0)); }

    ScenarioManager* m_manager = nullptr;
    RecordingScenario m_scenario;
    /// The fight's clock and the robot's size, as the session refreshes them.
    CityLinks m_links;
};

TEST_F(ScenarioManagerTest, AMissionRunsItsOpeningWeightedPicksAndFinalThenStops)
{
    m_manager->Init(Mission(0));
    // Five ends are one more than the mission has scenarios: Init starts Open, ends one and two
    // each draw Mid, the third starts Final, and the last two must add nothing. Mid comes twice
    // because the other listed name does not resolve, leaving a single choice.
    for (int ended = 0; ended < 5; ++ended)
    {
        EndScenario();
    }
    std::vector<std::string> const expected = {"Open", "Mid", "Mid", "Final"};
    EXPECT_EQ(expected, m_scenario.m_started);
    // The condition still reads as Final's after the mission has stopped, so running out of
    // scenarios does not clear it.
    EXPECT_EQ(SCENARIO_CONDITION_DESTROY_BUILDING, m_manager->GetScenarioConditions());
    // The second scenario of a mission always offers a powerup; the first never does.
    EXPECT_EQ(0, m_scenario.m_powerups[0]);
    EXPECT_EQ(1, m_scenario.m_powerups[1]);
}

TEST_F(ScenarioManagerTest, AMissionWhoseScenariosDoNotResolveReusesItsOpening)
{
    m_manager->Init(Mission(1));
    EndScenario();
    EndScenario();
    // No final scenario either: the weighted pick falls back to the opening.
    std::vector<std::string> const expected = {"Open", "Open", "Open"};
    EXPECT_EQ(expected, m_scenario.m_started);
}

TEST_F(ScenarioManagerTest, ACapitalRespectsSequenceWindowsAndRunsWithoutEnd)
{
    EnterCapital();
    // With no mission given, the manager takes its scenarios from the current capital.
    m_manager->Init(nullptr);
    // Six ends after the opening give seven starts, numbered 0 to 6. That passes Late's minimum of
    // 5, so its absence below is due to the capital's allowed list and not to its window.
    for (int ended = 0; ended < 6; ++ended)
    {
        EndScenario();
    }
    ASSERT_EQ(7u, m_scenario.m_started.size());
    // "Mid" may run from number 2 on; before that only "Open" is drawable.
    EXPECT_EQ("Open", m_scenario.m_started[0]);
    EXPECT_EQ("Open", m_scenario.m_started[1]);
    for (std::string const& name : m_scenario.m_started)
    {
        EXPECT_TRUE(name == "Open" || name == "Mid") << name;
    }
    EXPECT_EQ(1, m_scenario.m_powerups[1]);
}

TEST_F(ScenarioManagerTest, ACapitalWithoutItsOwnListDrawsFromEveryScenarioAndFallsBackToTheFirstCandidate)
{
    // A list whose names all fail to resolve counts as no list.
    GamePropertyContainer* allowed = m_world->GetCapitalProps(0)->m_allowedScenarios.Get();
    // Overwriting the values in place keeps the list's length, so the manager meets a list that is
    // filled but useless, not an empty one.
    for (int index = 0; index < allowed->GetSize(); ++index)
    {
        allowed->GetChild(index)->SetValueFromString(Vantle::AsciiString("Missing"));
    }
    EnterCapital();
    m_manager->Init(nullptr);
    EXPECT_EQ(4u, m_manager->GetCandidates().size());
    // Number 0 admits only "Open" and "Final"; with every candidate masked the first is used.
    for (ScenarioProperties* candidate : m_manager->GetCandidates())
    {
        // Init has already used number 0. The next scenario is number 1, far below 50, so no
        // window admits any candidate and the draw has nothing to weigh.
        candidate->m_sequenceNumberMin = 50;
    }
    EndScenario();
    EXPECT_EQ("Open", m_scenario.m_started.back());
}

TEST_F(ScenarioManagerTest, TheBudgetFollowsTheWorkedExample)
{
    EnterCapital();
    m_manager->Init(nullptr);
    // A null continent is a valid argument and brings no continent modifier into the result.
    EXPECT_EQ(288, m_manager->CalcCurrentAllowedEnemyPoints(120.0f, 10, nullptr));
    m_links.m_playTime = 120.0f;
    // A step of zero seconds recomputes the limits from m_playTime without advancing anything that
    // depends on frame time.
    m_manager->Update(0.0f);
    EXPECT_EQ(60, m_manager->GetEnemyLimit());
}

TEST_F(ScenarioManagerTest, MissionAndContinentModifiersScaleTheBudget)
{
    m_manager->Init(Mission(0));
    ContinentProperties* continent = m_world->GetCapital(0)->GetContinent();
    // 40 base points, then mission 1.0 and continent 1.5, each rounded.
    EXPECT_EQ(60, m_manager->CalcCurrentAllowedEnemyPoints(0.0f, 8, continent));
    // The threat level is read at each calculation, so no new Init is needed. Level 5 doubles the
    // budget here, from 60 to 120.
    m_world->GetProgress().m_threatLevel = 5;
    EXPECT_EQ(120, m_manager->CalcCurrentAllowedEnemyPoints(0.0f, 8, continent));
}

TEST_F(ScenarioManagerTest, SurvivalChallengesIgnoreThreatAndHurtSegmentsMoreOverTime)
{
    // Level 5 doubled the budget in the mission test, so if it counted here the result would be
    // 4960 instead of 2480.
    m_world->GetProgress().m_threatLevel = 5;
    m_world->MapSetSelectedCapital(m_world->GetCapital(0), true);
    m_manager->Init(nullptr);
    ContinentProperties* continent = m_world->GetCapital(0)->GetContinent();
    // 40 + 400 * 3 = 1240 points, doubled by the leaderboard modifier.
    EXPECT_EQ(2480, m_manager->CalcCurrentAllowedEnemyPoints(720.0f, 8, continent));
    EXPECT_FLOAT_EQ(2.0f, m_manager->GetSegmentDamageFactor());
}

TEST_F(ScenarioManagerTest, ABaseTimeOfZeroCountsNoElapsedTimeInsteadOfDividingByZero)
{
    _GamePropertyPtr<GamePropertyContainer> base = GamePropertyContainer::NewContainer(Vantle::AsciiString("base"));
    TiXmlDocument document;
    document.Parse(R"(<container id="base"><container id="EnemyPoints"><float id="BaseTime" value="0"/>
                      <int id="BaseEnemyLimit" value="0"/></container></container>)");
    base->Parse(document.RootElement());
    // The tunables are replaced before Init, so the first scenario already runs with the zero base
    // time.
    m_manager->BindTunables(base.Get());
    EXPECT_EQ(0.0f, m_manager->GetTunables().m_baseTime);
    EnterCapital();
    m_manager->Init(nullptr);
    m_links.m_playTime = 500.0f;
    m_manager->Update(1.0f);
    // After 500 seconds the budget is still the 40 points that time 0 gives, so a zero base time
    // switches growth off.
    EXPECT_EQ(40, m_manager->GetAllowedEnemyPoints());
    // A limit of 0 holds the enemies at 0; it does not mean endless.
    EXPECT_EQ(0, m_manager->GetEnemyLimit());
}

TEST_F(ScenarioManagerTest, TheSmoothedRobotSizeClimbsAtItsSpeedAndSnapsWhenClose)
{
    EnterCapital();
    m_manager->Init(nullptr);
    // Init takes over the current size at once; only later changes are smoothed.
    EXPECT_FLOAT_EQ(8.0f, m_manager->GetSmoothedRobotSize());
    m_links.m_robotSize = 20;
    m_manager->Update(1.0f);
    EXPECT_FLOAT_EQ(8.5f, m_manager->GetSmoothedRobotSize());
    // The size rises by 0.5 a second, so the 12 units from 8 to 20 take 24 updates: the one above
    // and these 23.
    for (int second = 0; second < 23; ++second)
    {
        m_manager->Update(1.0f);
    }
    EXPECT_FLOAT_EQ(20.0f, m_manager->GetSmoothedRobotSize());
    // Falling, it moves at its own speed and snaps once within that speed.
    m_links.m_robotSize = 19;
    m_manager->Update(1.0f);
    EXPECT_FLOAT_EQ(19.75f, m_manager->GetSmoothedRobotSize());
    // Falling runs at 0.25 a second: 19.75 is followed by 19.5, 19.25 and 19.
    for (int second = 0; second < 3; ++second)
    {
        m_manager->Update(1.0f);
    }
    EXPECT_FLOAT_EQ(19.0f, m_manager->GetSmoothedRobotSize());
}

TEST_F(ScenarioManagerTest, TheDifficultyRampClimbsBackToTheFullBudget)
{
    EnterCapital();
    m_manager->Init(nullptr);
    // The budget is computed in Update, so one zero-length step is needed before it can be stored
    // for comparison.
    m_manager->Update(0.0f);
    int const full = m_manager->GetAllowedEnemyPoints();
    m_manager->SetDifficultyScale(0.5f, 30.0f);
    // Half of the 30 seconds recovers half of the missing 0.5, giving 0.5 + 0.5 * 15 / 30 = 0.75.
    for (int step = 0; step < 15; ++step)
    {
        m_manager->Update(1.0f);
    }
    EXPECT_FLOAT_EQ(0.75f, m_manager->GetDifficultyScale());
    // This makes 31 seconds in all, one past the ramp's end, so the scale has to stop at 1 and not
    // climb beyond it.
    for (int step = 0; step < 16; ++step)
    {
        m_manager->Update(1.0f);
    }
    EXPECT_FLOAT_EQ(1.0f, m_manager->GetDifficultyScale());
    EXPECT_EQ(full, m_manager->GetAllowedEnemyPoints());
    // A ramp of zero length is over by the next update and must not divide by its duration.
    m_manager->SetDifficultyScale(0.5f, 0.0f);
    m_manager->Update(1.0f);
    EXPECT_FLOAT_EQ(1.0f, m_manager->GetDifficultyScale());
}
} // namespace ScenarioManagerTestLocal
} // namespace
