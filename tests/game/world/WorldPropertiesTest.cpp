/*
 * Checks how world properties come out of XML: which values stand in for missing keys, how mission
 * availability lines up with the continents, and that large damage totals survive. The tests go
 * through ParseWorld, which parses the content and then sets up the defaults, and they read the
 * resulting objects directly.
 */
#include "WorldTestSupport.h"

#include "game/world/ContinentProperties.h"
#include "game/world/MissionProperties.h"

namespace
{
namespace WorldPropertiesTestLocal
{
using WorldTestSupport::ParseWorld;
using WorldTestSupport::SmallWorld;

class WorldPropertiesTest : public ::testing::Test
{
protected:
    // The property manager is set up around each test, and the world a test holds in a local
    // pointer is released before TearDown destroys the manager.
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override { GamePropertyManager::Destroy(); }
};

TEST_F(WorldPropertiesTest, MissingKeysTakeTheirDefaults)
{
    _GamePropertyPtr<WorldProperties> world = ParseWorld(R"(
<WorldProperties id="WorldProperties">
  <container id="Continents"><ContinentProperties id="Only"/></container>
  <container id="Missions"><MissionProperties id="Plain"/></container>
</WorldProperties>)");
    EXPECT_FLOAT_EQ(0.9f, world->m_prestigeDifficultyFactor);
    EXPECT_FLOAT_EQ(270.0f, world->m_worldMapInput.m_touchRadius);
    EXPECT_FLOAT_EQ(60.0f, world->m_worldMapInput.m_capitalHealthBarOffsetMax.y);
    ContinentProperties* continent = world->GetContinent(0);
    ASSERT_NE(nullptr, continent);
    // The XML gives this continent no CapitalProperties, so a capital here shows that one exists
    // without being listed.
    ASSERT_TRUE(continent->m_capital);
    EXPECT_STREQ("0", continent->m_capital->m_leaderboardId._GetPtr());
    EXPECT_EQ(50000000ull, continent->m_capital->m_requiredDamage);
    EXPECT_EQ(5, continent->m_capital->m_requiredThreatLevel);
    MissionProperties* mission = world->GetMission(0);
    ASSERT_NE(nullptr, mission);
    EXPECT_FLOAT_EQ(10.0f, mission->m_chanceToOccur);
    EXPECT_EQ(5, mission->m_threatLevelMax);
    EXPECT_STREQ("<Mission Objective>", mission->m_objective._GetPtr());
    EXPECT_STREQ("UI/city.tex", mission->m_missionImage._GetPtr());
}

TEST_F(WorldPropertiesTest, AvailabilityFlagsFollowTheContinentOrderAndDefaultToFalse)
{
    _GamePropertyPtr<WorldProperties> world = ParseWorld(SmallWorld());
    // ParseWorld does not make this call, so the test makes it before reading the availability
    // flags.
    world->InitialiseMissionScenarioDropdowns();
    struct Case
    {
        int m_mission;
        bool m_north;
        bool m_south;
    };
    // "Both" lists South before North in the file; "Nowhere" has no flags at all.
    Case const cases[] = {{0, true, false}, {1, true, true}, {2, false, false}};
    for (Case const& entry : cases)
    {
        MissionProperties* mission = world->GetMission(entry.m_mission);
        ASSERT_NE(nullptr, mission);
        EXPECT_EQ(entry.m_north, mission->IsAvailableOn(0)) << entry.m_mission;
        EXPECT_EQ(entry.m_south, mission->IsAvailableOn(1)) << entry.m_mission;
        // NorthOnly lists one flag and Nowhere none, yet each must end up with an entry per
        // continent, North at index 0 and South at 1. The size check also guards the two GetChild
        // calls below.
        ASSERT_GE(mission->m_availability->GetSize(), 2);
        EXPECT_STREQ("North", mission->m_availability->GetChild(0)->GetID()._GetPtr());
        EXPECT_STREQ("South", mission->m_availability->GetChild(1)->GetID()._GetPtr());
    }
}

TEST_F(WorldPropertiesTest, RequiredDamageKeepsSixtyFourBits)
{
    _GamePropertyPtr<WorldProperties> world = ParseWorld(SmallWorld());
    // The value is above the 32-bit limit of 4294967295; cut to 32 bits it would read 1705032704.
    EXPECT_EQ(6000000000ull, world->GetContinent(0)->m_capital->m_requiredDamage);
}
} // namespace WorldPropertiesTestLocal
} // namespace
