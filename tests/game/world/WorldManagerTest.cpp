/*
 * Plays a small two-capital campaign by reporting attack results to the world manager, then checks
 * the progress counters, the current city and the save file. The fixture builds that world and
 * picks the starting city before each of its tests, so they begin at threat level 0 on the first
 * continent. Two wins from there bring up the first capital, a third destroys it and a fourth
 * destroys the last one; several tests rely on this count. The final test uses no fixture, because
 * it checks that no world exists until one is constructed.
 */
#include "WorldTestSupport.h"

#include "game/world/ContinentProperties.h"
#include "game/world/MissionProperties.h"
#include "game/world/Scoring.h"

#include "core/math/Random.h"
#include "game/base/DebugProperties.h"

namespace
{
namespace WorldManagerTestLocal
{
using WorldTestSupport::SmallWorld;

class WorldManagerTest : public WorldTestSupport::WorldFixture
{
protected:
    // The random generator gets its fixed seed before the world is built and the first city
    // chosen, so draws from it repeat from run to run. A failed Build ends SetUp with a fatal
    // failure, and the test body is then not run.
    void SetUp() override
    {
        WorldFixture::SetUp();
        Math::g_random = Math::Random(1234);
        ASSERT_TRUE(Build(SmallWorld()));
        m_world->SetUpStartingWorld();
    }

    bool Win() { return m_world->RegisterAttack(100, Scoring::RESULT_WON); }
    bool Lose() { return m_world->RegisterAttack(100, Scoring::RESULT_LOST); }

    // Gives an empty string when there is no current city or it is a capital. The IsCapital check
    // must come before the cast, which is only valid for a mission city.
    char const* CurrentMissionName() const
    {
        WorldManager::CityBase* city = m_world->GetCurrentCity();
        if (city == nullptr || city->IsCapital())
        {
            return "";
        }
        return static_cast<WorldManager::CityNonCapital*>(city)->GetMission()->GetID()._GetPtr();
    }
};

TEST_F(WorldManagerTest, ANewCampaignStartsWithAMissionCityOnTheFirstContinent)
{
    ASSERT_EQ(2, m_world->GetNumCapitals());
    EXPECT_EQ(m_world->GetCapital(0), m_world->GetCurrentCapital());
    ASSERT_NE(nullptr, m_world->GetCurrentCity());
    EXPECT_FALSE(m_world->GetCurrentCity()->IsCapital());
    EXPECT_EQ(m_world->GetCapital(0)->GetContinent(), m_world->GetCurrentCity()->GetContinent());
    // Only the first mission's threat window holds threat level 0.
    EXPECT_STREQ("NorthOnly", CurrentMissionName());
    EXPECT_EQ(-1, m_world->GetProgress().m_lastFailedThreatLevel);
}

// One win lifts the threat level from 0 to 1, which is outside the window of "NorthOnly", so the
// next city has to use "Both".
TEST_F(WorldManagerTest, MissionsOutsideTheThreatWindowAreNotChosenWhileAnotherFits)
{
    EXPECT_TRUE(Win());
    EXPECT_EQ(1, m_world->GetProgress().m_threatLevel);
    EXPECT_STREQ("Both", CurrentMissionName());
}

TEST_F(WorldManagerTest, ReachingTheRequiredThreatLevelMakesTheCapitalCurrentAndSaves)
{
    Win();
    // The first win only raises the threat level and writes nothing. The file appears with the
    // second win, when the level reaches the 2 that the first capital requires.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    Win();
    EXPECT_EQ(m_world->GetCapital(0), m_world->GetCurrentCity());
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(WorldManagerTest, LosingOnTheCapitalKeepsTheContinentAndResetsTheThreat)
{
    Win();
    Win();
    // A segment is put in by hand so that the check for an empty list below proves the loss
    // cleared it.
    m_world->GetProgress().m_savedSegments.push_back(WorldManager::SegmentRecord{Vantle::AsciiString("seg"), 3});
    EXPECT_FALSE(Lose());
    EXPECT_EQ(0, m_world->GetProgress().m_capitalProgression);
    EXPECT_EQ(0, m_world->GetProgress().m_threatLevel);
    // The level reached before the loss is kept as the previous one: 2 moves here while the
    // current level drops to 0.
    EXPECT_EQ(2, m_world->GetProgress().m_previousThreatLevel);
    EXPECT_TRUE(m_world->GetProgress().m_savedSegments.empty());
    ASSERT_NE(nullptr, m_world->GetCurrentCity());
    EXPECT_FALSE(m_world->GetCurrentCity()->IsCapital());
}

TEST_F(WorldManagerTest, DestroyingACapitalWhoseSuccessorNeedsNoThreatMakesThatCapitalCurrentAtOnce)
{
    Win();
    Win();
    // This third win is fought on the capital itself. Progression goes from 0 to 1, and as the
    // next capital requires threat level 0, no mission city comes between the two.
    EXPECT_TRUE(Win());
    EXPECT_EQ(1, m_world->GetProgress().m_capitalProgression);
    EXPECT_EQ(0, m_world->GetProgress().m_previousCapitalProgression);
    EXPECT_EQ(m_world->GetCapital(1), m_world->GetCurrentCapital());
    EXPECT_EQ(m_world->GetCapital(1), m_world->GetCurrentCity());
}

TEST_F(WorldManagerTest, DestroyingTheLastCapitalOffersPrestigeAndLeavesAMissionCityOnTheLastContinent)
{
    Win();
    Win();
    Win();
    // Three wins have destroyed only the first of the two capitals, so prestige has to wait for
    // the fourth.
    EXPECT_FALSE(m_world->IsPrestigeAvailable());
    EXPECT_TRUE(Win());
    EXPECT_TRUE(m_world->IsPrestigeAvailable());
    EXPECT_EQ(m_world->GetCapital(1), m_world->GetCurrentCapital());
    ASSERT_NE(nullptr, m_world->GetCurrentCity());
    // The last capital needs threat level 0: it is the next city again, and no capital stays
    // selected for a survival challenge.
    EXPECT_EQ(nullptr, m_world->GetSelectedCapital());
}

TEST_F(WorldManagerTest, PrestigeRestartsTheCampaignUnequipsGadgetsAndSaves)
{
    for (int attack = 0; attack < 4; ++attack)
    {
        Win();
    }
    m_save.GetPlayerSaveData().SetGadgetEquipped(2, "shield");
    // The wins above have already written a save. Removing it first means that the file found
    // later can only come from DoPrestige.
    std::filesystem::remove(SavePath());
    m_world->DoPrestige();
    WorldManager::ProgressInfo const& progress = m_world->GetProgress();
    EXPECT_EQ(1, progress.m_prestigeLevel);
    EXPECT_EQ(0, progress.m_previousPrestigeLevel);
    EXPECT_EQ(0, progress.m_capitalProgression);
    EXPECT_EQ(0, progress.m_threatLevel);
    EXPECT_EQ(m_world->GetCapital(0), m_world->GetCurrentCapital());
    EXPECT_EQ(0u, m_save.GetPlayerSaveData().GetGadgetEquipped(2));
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    // At prestige level 1 the adjustment is 1 / 1.5, about 0.67; at level 0 it is 1.
    EXPECT_FLOAT_EQ(1.0f / 1.5f, m_world->GetPrestigeDifficultyAdjust());
}

TEST_F(WorldManagerTest, ASurvivalChallengeChangesNoCounterAndKeepsTheBestScore)
{
    WorldManager::CityCapital* capital = m_world->GetCapital(1);
    // Selecting a capital by hand turns the next attacks into a survival challenge. The second
    // capital is used while the campaign still stands at the first, so the continent has to follow
    // the selection.
    m_world->MapSetSelectedCapital(capital, true);
    EXPECT_EQ(capital->GetContinent(), m_world->GetCurrentContinent());
    EXPECT_FLOAT_EQ(1.0f, m_world->GetPrestigeDifficultyAdjust());
    EXPECT_FALSE(m_world->RegisterAttack(5000, Scoring::RESULT_WON));
    EXPECT_EQ(0, m_world->GetProgress().m_threatLevel);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(capital, m_world->GetSelectedCapital());
    // The lower score of 3000 must not replace the 5000 from the attack before.
    m_world->RegisterAttack(3000, Scoring::RESULT_LOST);
    u64 best = 0;
    ASSERT_TRUE(m_world->LeaderboardGetCurrentHighScore(best));
    EXPECT_EQ(5000u, best);
    m_world->MapSetSelectedCapital(capital, false);
    EXPECT_EQ(nullptr, m_world->GetSelectedCapital());
    // The high score belongs to the selected capital, so without a selection the query reports
    // failure.
    EXPECT_FALSE(m_world->LeaderboardGetCurrentHighScore(best));
}

TEST_F(WorldManagerTest, DisabledProgressionStillReportsWinsAndChoosesTheNextCity)
{
    DebugProperties debug;
    debug.m_disableWorldProgression = true;
    m_world->SetDebugProperties(&debug);
    WorldManager::CityBase* before = m_world->GetCurrentCity();
    EXPECT_TRUE(Win());
    EXPECT_EQ(0, m_world->GetProgress().m_threatLevel);
    EXPECT_NE(before, m_world->GetCurrentCity());
    // The debug properties are a local of this test while the world belongs to the fixture, so the
    // pointer is cleared before the local goes away.
    m_world->SetDebugProperties(nullptr);
}

TEST_F(WorldManagerTest, TheMedalTriggerIsThePrestigeLevelCappedAtTen)
{
    struct Case
    {
        i32 m_level;
        char const* m_trigger;
    };
    // The values sit on both sides of the cap: 10 is the last level with a trigger of its own, and
    // 11 already shares it.
    Case const cases[] = {{0, "0"}, {1, "1"}, {10, "10"}, {11, "10"}, {250, "10"}};
    for (Case const& entry : cases)
    {
        EXPECT_STREQ(entry.m_trigger, WorldManager::PrestigeMedalTrigger(entry.m_level)._GetPtr()) << entry.m_level;
    }
    m_world->SetUpPretigeMedalUI(nullptr);
}

TEST_F(WorldManagerTest, CapitalLookupsRefuseIndicesAndIdsThatNameNoCapital)
{
    // With two capitals the valid indices are 0 and 1, so -1 and 2 are the nearest ones outside.
    EXPECT_EQ(nullptr, m_world->GetCapital(-1));
    EXPECT_EQ(nullptr, m_world->GetCapital(2));
    EXPECT_EQ(1, m_world->GetCapitalIndexByLeaderboardId(Vantle::AsciiString("0")));
    EXPECT_EQ(-1, m_world->GetCapitalIndexByLeaderboardId(Vantle::AsciiString("LBNORTH")));
    // This amount is above 4294967295, the largest unsigned 32-bit value, so it would be cut short
    // in a narrower type.
    EXPECT_EQ(6000000000ull, m_world->GetCapital(0)->GetRequiredDamageMoney());
    // A jump to an index without a capital leaves the progression at 0, while a valid one moves it
    // at once.
    m_world->DebugJumpToCapital(7);
    EXPECT_EQ(0, m_world->GetProgress().m_capitalProgression);
    m_world->DebugJumpToCapital(1);
    EXPECT_EQ(1, m_world->GetProgress().m_capitalProgression);
    EXPECT_EQ(m_world->GetCapital(1), m_world->GetCurrentCapital());
}

TEST_F(WorldManagerTest, AWorldThatBreaksTheDataLimitsBuildsNoCampaign)
{
    char const* const worlds[] = {
        R"(<WorldProperties id="WorldProperties"/>)",
        // A continent without missions.
        R"(<WorldProperties id="WorldProperties"><container id="Continents"><ContinentProperties id="X">
             <container id="Non-Capitals"><NonCapitalProperties id="A"/></container></ContinentProperties></container>
           </WorldProperties>)",
        // A continent without locations.
        R"(<WorldProperties id="WorldProperties"><container id="Continents"><ContinentProperties id="X"/></container>
             <container id="Missions"><MissionProperties id="M"><container id="Availability"><bool id="X" value="true"/>
             </container></MissionProperties></container></WorldProperties>)",
    };
    // SetUp has already built a world with two capitals, so a count of zero shows that a refused
    // one leaves none behind. Starting the world and reporting a win must then still be harmless.
    for (char const* xml : worlds)
    {
        EXPECT_FALSE(Build(xml));
        EXPECT_EQ(0, m_world->GetNumCapitals());
        m_world->SetUpStartingWorld();
        EXPECT_EQ(nullptr, m_world->GetCurrentCity());
        EXPECT_FALSE(m_world->RegisterAttack(1, Scoring::RESULT_WON));
    }
}
} // namespace WorldManagerTestLocal
} // namespace

TEST(WorldManagerInstanceTest, AskingForTheWorldNeverMakesASecondOne)
{
    EXPECT_EQ(nullptr, WorldManager::GetInstance()) << "no world until its owner makes one";
    EXPECT_EQ(nullptr, WorldManager::GetInstance()) << "asking twice still makes none";
    {
        WorldManager owned;
        // Constructing a world registers it as the instance, and its destruction at the end of
        // this block clears the pointer again.
        EXPECT_EQ(&owned, WorldManager::GetInstance());
    }
    EXPECT_EQ(nullptr, WorldManager::GetInstance());
}
