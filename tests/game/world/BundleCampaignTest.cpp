/*
 * Checks the campaign's data files by loading them as a game would and following their names.
 * SetUp mounts the data folder, loads the base properties and starts the fixture's world manager
 * from them, which also provides the scenario manager the tests ask. Two tests walk through
 * missions, capitals, scenarios and threat levels looking for gaps. The last one plays the
 * campaign by winning attack after attack until prestige is available.
 */
#include "WorldTestSupport.h"

#include "game/world/ContinentProperties.h"
#include "game/world/MissionProperties.h"
#include "game/world/PhaseProperties.h"
#include "game/world/ScenarioManager.h"
#include "game/world/Scoring.h"
#include "game/world/WorldPropertyDeclare.h"

#include "core/math/Random.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace
{
namespace BundleCampaignTestLocal
{
// The bundle's world, scenario and wave files read as the game reads them at loading.
class BundleCampaignTest : public WorldTestSupport::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise(VANTLE_DATA_DIR, true);
        // The folder has to be mounted before the load below, which names its file by a relative
        // path.
        FileManager::GetInstance()->AddSystem(bundle, StringHash("bundle", 6), 1);
        m_base = GamePropertyContainer::NewContainer(Vantle::AsciiString("base"));
        m_base->LoadFromXml(Vantle::AsciiString("properties/base.xml"));
        // A fixed seed makes the draws the same in every run, so a failure can be repeated.
        Math::g_random = Math::Random(5);
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on a
        // started world and a scenario manager.
        ASSERT_TRUE(m_world->StaticInit(m_base.Get()));
        m_scenarios = m_world->GetScenarioManager();
        ASSERT_NE(nullptr, m_scenarios);
    }

    void TearDown() override
    {
        // The fixture lets go of its property tree before the base teardown runs.
        m_base = _GamePropertyPtr<GamePropertyContainer>();
        WorldFixture::TearDown();
    }

    /// The songs the build makes for the bundle, by the names the game plays them by.
    static std::set<std::string> Songs()
    {
        std::set<std::string> songs;
        std::ifstream tones(std::string(VANTLE_DATA_DIR) + "/sounds/tones.txt");
        std::string line;
        while (std::getline(tones, line))
        {
            std::string file;
            // Only the first word of the line is taken. An empty line leaves the name empty, and
            // it then fails the folder test.
            std::istringstream(line) >> file;
            std::string const folder = "music/";
            std::string const extension = ".ogg";
            // At least one character must be left between folder and extension, so the subtraction
            // below can't wrap round. The extension is measured, not compared.
            if (file.rfind(folder, 0) == 0 && file.size() > folder.size() + extension.size())
            {
                // "music/musicGameplay.ogg" has 23 characters, and 23 - 6 - 4 = 13 of them from
                // position 6 give "musicGameplay".
                songs.insert(file.substr(folder.size(), file.size() - folder.size() - extension.size()));
            }
        }
        return songs;
    }

    bool ResolvesScenario(Vantle::AsciiString const& name) const
    {
        // The entry must have the right class as well as the right name.
        return FindChildOfClass<ScenarioProperties>(m_scenarios->GetScenarioProperties(), name) != nullptr;
    }

    _GamePropertyPtr<GamePropertyContainer> m_base;
    ScenarioManager* m_scenarios = nullptr;
};

TEST_F(BundleCampaignTest, EveryNameInTheCampaignResolves)
{
    WorldProperties* world = m_world->GetWorldProperties();
    ASSERT_GE(world->GetNumContinents(), 3);
    for (int index = 0; index < world->GetNumMissions(); ++index)
    {
        MissionProperties* mission = world->GetMission(index);
        EXPECT_TRUE(ResolvesScenario(mission->m_beginningScenario)) << mission->GetID()._GetPtr();
        EXPECT_TRUE(ResolvesScenario(mission->m_finalScenario)) << mission->GetID()._GetPtr();
        for (Vantle::AsciiString const& name : StringEntries(mission->m_scenarios.Get()))
        {
            EXPECT_TRUE(ResolvesScenario(name)) << name._GetPtr();
        }
    }
    for (int index = 0; index < m_world->GetNumCapitals(); ++index)
    {
        CapitalProperties* capital = m_world->GetCapitalProps(index);
        EXPECT_GT(capital->m_requiredDamage, 0ull);
        for (Vantle::AsciiString const& name : StringEntries(capital->m_allowedScenarios.Get()))
        {
            EXPECT_TRUE(ResolvesScenario(name)) << name._GetPtr();
        }
        for (Vantle::AsciiString const& name : StringEntries(capital->m_allowedScenariosLeaderboards.Get()))
        {
            EXPECT_TRUE(ResolvesScenario(name)) << name._GetPtr();
        }
    }
    GamePropertyContainer* scenarios = m_scenarios->GetScenarioProperties();
    ASSERT_GT(scenarios->GetSize(), 0);
    std::set<std::string> const songs = Songs();
    // The song a fight returns to after a scenario's own.
    EXPECT_EQ(1u, songs.count("musicGameplay"));
    for (int index = 0; index < scenarios->GetSize(); ++index)
    {
        // Looking the child up again by its own id also checks its class: a child of another kind
        // comes back as null.
        ScenarioProperties* scenario = FindChildOfClass<ScenarioProperties>(scenarios, scenarios->GetChild(index)->GetID());
        ASSERT_NE(nullptr, scenario);
        // Every scenario needs one location entry per continent, so adding a continent means
        // extending all the scenarios.
        EXPECT_EQ(world->GetNumContinents(), scenario->m_locations->GetSize());
        // A scenario's song is one the bundle has, or none.
        EXPECT_TRUE(scenario->m_music.IsEmpty() || songs.count(scenario->m_music._GetPtr()) != 0)
            << scenario->GetID()._GetPtr() << " " << scenario->m_music._GetPtr();
        // Ordinary and special phases are both named by id and looked up in the same set of phase
        // properties.
        for (GamePropertyContainer* phases : {scenario->m_phases.Get(), scenario->m_specialPhases.Get()})
        {
            for (int phase = 0; phase < phases->GetSize(); ++phase)
            {
                EXPECT_NE(nullptr, m_scenarios->GetPhaseProps(phases->GetChild(phase)->GetID()))
                    << scenario->GetID()._GetPtr() << " " << phases->GetChild(phase)->GetID()._GetPtr();
            }
        }
    }
}

TEST_F(BundleCampaignTest, EveryThreatLevelBeforeACapitalHasAMission)
{
    for (int index = 0; index < m_world->GetNumCapitals(); ++index)
    {
        ContinentProperties* continent = m_world->GetCapital(index)->GetContinent();
        // With a required level of 3, the levels 0, 1 and 2 each need a mission; level 3 itself is
        // not asked about.
        for (int threat = 0; threat < continent->m_capital->m_requiredThreatLevel; ++threat)
        {
            bool found = false;
            for (MissionProperties* mission : continent->m_missions)
            {
                // Both ends of the range count, so a mission from 1 to 2 covers levels 1 and 2 but
                // leaves 0 open.
                found = found || (mission->m_threatLevelMin <= threat && threat <= mission->m_threatLevelMax);
            }
            EXPECT_TRUE(found) << continent->GetID()._GetPtr() << " at threat " << threat;
        }
    }
}

TEST_F(BundleCampaignTest, WinningEveryAttackReachesPrestigeWithRisingTargets)
{
    EXPECT_FLOAT_EQ(0.25f, m_scenarios->GetTunables().m_threatLevelIncreaseFactor);
    m_world->SetUpStartingWorld();
    u64 previousTarget = 0;
    int attacks = 0;
    // Ends the loop if the campaign never gets to prestige; the check after the loop then fails
    // instead of the test hanging.
    const int kMostAttacks = 100;
    while (!m_world->IsPrestigeAvailable() && attacks < kMostAttacks)
    {
        // The city is asked for anew on each turn, because a registered win can move the campaign
        // on.
        WorldManager::CityBase* city = m_world->GetCurrentCity();
        ASSERT_NE(nullptr, city);
        if (city->IsCapital())
        {
            u64 const target = static_cast<WorldManager::CityCapital*>(city)->GetRequiredDamageMoney();
            // Each capital must ask for strictly more than the one before. The first is compared
            // with 0.
            EXPECT_GT(target, previousTarget);
            previousTarget = target;
        }
        // The mission is set up before its scenario is looked at, and the result is registered
        // only after that.
        m_world->InitMission();
        EXPECT_NE(nullptr, m_scenarios->GetCurrentScenarioProperties());
        m_world->RegisterAttack(1000, Scoring::RESULT_WON);
        ++attacks;
    }
    EXPECT_TRUE(m_world->IsPrestigeAvailable());
    m_world->DoPrestige();
    EXPECT_EQ(1, m_world->GetProgress().GetPrestigeLevel());
    // Prestige starts the campaign again at the first capital.
    EXPECT_EQ(m_world->GetCapital(0), m_world->GetCurrentCapital());
}
} // namespace BundleCampaignTestLocal
} // namespace
