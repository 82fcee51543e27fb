/*
 * Checks that the city data in the data folder fits together: sections, waypoints, buildings,
 * sprites, sounds and wave enemies. SetUp works out the texture sizes from the sheet list and
 * parses the world properties that the tests walk through. The map tests lay one section at a time
 * through a local Map tied to the fixture's fight, step once, inspect the result and unload it
 * before the next. The other tests follow names from one property file to another.
 */
#include "CityTestSupport.h"
#include "WorldTestSupport.h"

#include "game/world/BuildingProperties.h"
#include "game/world/PhaseProperties.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/WayPointProperty.h"
#include "game/world/WorldProperties.h"
#include "game/world/WorldPropertyDeclare.h"

#include "core/io/FileSystem_Direct.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/SpriteProperties.h"
#include "game/robot/Snake.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
namespace BundleCityDataTestLocal
{
// A file that can't be opened gives an empty string and no error here, so it shows only in the
// checks made on the text.
std::string ReadDataFile(char const* name)
{
    std::ifstream file(std::string(VANTLE_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The bundle's city data read as the game reads it, with textures of the sizes the sheet list
/// draws them.
class BundleCityDataTest : public CityTestSupport::CityFixture
{
protected:
    // The base version is not called: the mounted data folder takes the place of the fixture's own
    // property files.
    void AddPropertyFiles() override
    {
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise(VANTLE_DATA_DIR, true);
        ::FileManager::GetInstance()->AddSystem(bundle, StringHash("bundle", 6), 1);
    }

    void SetUp() override
    {
        CityFixture::SetUp();
        // "file kind frame-width frame-height frames columns colour colour"
        std::istringstream sheets(ReadDataFile("sprites/sheets.txt"));
        std::string line;
        while (std::getline(sheets, line))
        {
            std::istringstream fields(line);
            std::string file;
            std::string kind;
            unsigned int width = 0;
            unsigned int height = 0;
            unsigned int frames = 0;
            unsigned int columns = 0;
            // The fields are read inside the condition, so a line with a missing or unreadable
            // number is skipped like a blank line or a comment. Zero columns are refused because
            // the next statement divides by them. The colours at the end are never read.
            if (line.empty() || line[0] == '#' || !(fields >> file >> kind >> width >> height >> frames >> columns) || columns == 0)
            {
                continue;
            }
            // The rows are rounded up so that a part-filled last row counts. Ten frames of 64 by
            // 64 in 4 columns need (10 + 3) / 4 = 3 rows, which makes the texture 256 by 192.
            m_textureSizes[file] = {width * columns, height * ((frames + columns - 1) / columns)};
        }
        m_worldProperties = WorldTestSupport::ParseWorld(ReadDataFile("properties/WorldProperties.xml").c_str());
        ASSERT_TRUE(m_worldProperties);
    }

    // Returns false only when the sprite itself is missing. A missing animation is recorded as a
    // failure of its own and the loop goes on, so one run lists every missing name.
    bool HasSprite(Vantle::AsciiString const& name, std::vector<char const*> const& animations)
    {
        // TryCastTo tests the type, so a template of another class ends up as null here and not as
        // a wrongly cast pointer.
        SpriteProperties* sprite = static_cast<SpriteProperties*>(
            GameProperty::TryCastTo(m_sprites->GetPropertyTemplate(name), &SpriteProperties::TypeInfo));
        if (sprite == nullptr)
        {
            return false;
        }
        for (char const* animation : animations)
        {
            if (FindChildOfClass<SpriteAnimationProperties>(sprite, Vantle::AsciiString(animation)) == nullptr)
            {
                ADD_FAILURE() << name._GetPtr() << " has no animation " << animation;
            }
        }
        return true;
    }

    _GamePropertyPtr<WorldProperties> m_worldProperties;
};

TEST_F(BundleCityDataTest, EveryCityOfTheCampaignHasSectionsThatLoadWhole)
{
    ASSERT_GE(m_worldProperties->GetNumContinents(), 1);
    for (int index = 0; index < m_worldProperties->GetNumContinents(); ++index)
    {
        ContinentProperties* continent = m_worldProperties->GetContinent(index);
        SCOPED_TRACE(continent->GetID()._GetPtr());
        // The linking piece is named without its extension, unlike a section's texture below,
        // which is looked up as it stands.
        std::string const linking = std::string(continent->m_linkingPiece._GetPtr()) + ".tex";
        EXPECT_EQ(1u, m_textureSizes.count(linking)) << linking;
        // A continent with no section container counts as having none, so it fails the next
        // assertion instead of following a null pointer.
        int const sections = continent->m_mapSections ? continent->m_mapSections->GetSize() : 0;
        ASSERT_GE(sections, 2);
        for (int number = 0; number < sections; ++number)
        {
            MapSectionProperties* schema = ChildAtOfClass<MapSectionProperties>(continent->m_mapSections.Get(), number);
            ASSERT_NE(nullptr, schema);
            SCOPED_TRACE(schema->GetID()._GetPtr());
            EXPECT_EQ(1u, m_textureSizes.count(schema->m_texture._GetPtr())) << schema->m_texture._GetPtr();
            for (int waypoint = 0; waypoint < schema->GetNumWaypoints(); ++waypoint)
            {
                WayPointProperty* point = schema->GetWaypoint(waypoint);
                // Each link must have found its waypoint. A link to a name that doesn't exist
                // would leave the resolved list shorter than the written one.
                EXPECT_EQ(static_cast<size_t>(point->GetLinks()->GetSize()), point->GetResolvedLinks().size()) << point->GetID()._GetPtr();
                // Waypoints are measured from the middle of the section, so the limits are half
                // its size: 1843 / 2 = 921.5 and 922 / 2 = 461.
                EXPECT_LE(std::abs(point->GetPosition().x), 921.5f);
                EXPECT_LE(std::abs(point->GetPosition().y), 461.0f);
            }
            for (int group = 0; group < schema->GetNumBuildings(); ++group)
            {
                EXPECT_NE(nullptr, m_buildings->GetPropertyTemplate(schema->GetBuilding(group)->m_type))
                    << schema->GetBuilding(group)->m_type._GetPtr();
            }
            // Laid as the first section of a session: every building and waypoint is there.
            Map map(&m_city.m_links);
            // The map gets its continent first, then the id of one of that continent's sections.
            // The step comes before the section is asked for, since its loading is checked right
            // after it.
            map.Init(continent);
            map.SetNextMapSection(schema->GetID());
            map.ClearPreviousSection();
            Step(0.0f);
            MapSection* section = map.GetCurrentSection();
            ASSERT_TRUE(section->IsLoaded());
            _Vector2<float> size;
            section->GetMapSize(size);
            EXPECT_EQ(1843.0f, size.x);
            EXPECT_EQ(922.0f, size.y);
            EXPECT_EQ(static_cast<size_t>(schema->GetNumWaypoints()), section->GetWaypoints().size());
            // The building list belongs to the whole fixture, so this count is right only if the
            // section before was completely cleared away.
            EXPECT_EQ(static_cast<size_t>(schema->GetNumBuildings()), Buildings().size());
            EXPECT_NE(nullptr, section->GetWaypointClosestToPos(_Vector2<float>(0.0f, 0.0f)));
            // Unloading and stepping once more empties the fixture of this section's buildings,
            // which would otherwise be counted with those of the next.
            map.UnloadAllMapSections();
            Step(0.0f);
        }
    }
}

// The robot destroys a mission or powerup building only within the middle of its section, where
// it walks: every section of the campaign must offer, within that reach, as many mission
// buildings as a scenario deals and a powerup, each on a house a player sees it take.
TEST_F(BundleCityDataTest, EverySectionOffersItsMissionBuildingsAndAPowerupWithinTheRobotsReach)
{
    _GamePropertyPtr<GamePropertyContainer> scenarios = GamePropertyContainer::NewContainer(Vantle::AsciiString("Scenarios"));
    // The child type is set before the load, since the load is what creates the children.
    scenarios->SetCreateChildrenOfType(Vantle::AsciiString("ScenarioProperties"));
    scenarios->LoadFromXml(Vantle::AsciiString("properties/ScenarioProperties.xml"));
    // The most mission buildings a scenario deals: its least plus a draw below the spread.
    int mostMissions = 0;
    for (int index = 0; index < scenarios->GetSize(); ++index)
    {
        ScenarioProperties* scenario = ChildAtOfClass<ScenarioProperties>(scenarios.Get(), index);
        ASSERT_NE(nullptr, scenario);
        int const spread = scenario->m_maxTargetBuildings - scenario->m_minTargetBuildings;
        // A minimum of 2 and a maximum of 5 give a spread of 3 and a draw from 0 to 2, so at most
        // 4 buildings. When both limits are equal the spread is 0, and the inner max keeps the
        // result from falling one below the minimum.
        mostMissions = std::max(mostMissions, scenario->m_minTargetBuildings + std::max(spread - 1, 0));
    }
    // If no scenario dealt mission buildings, the mission check below would ask for none and prove
    // nothing.
    ASSERT_GE(mostMissions, 1);
    // Shared: the fight's scenario keeps a reference to the schema it runs.
    _GamePropertyPtr<ScenarioProperties> const missions(new ScenarioProperties());
    // Equal limits leave nothing to draw, so exactly the largest number is dealt every time.
    missions->m_minTargetBuildings = missions->m_maxTargetBuildings = mostMissions;
    // One run of the check: what the fight offers, and how many buildings of which kind must then
    // be found.
    struct Offer
    {
        char const* m_what;
        ScenarioProperties* m_scenario;
        int m_powerups;
        int m_expected;
        MapSection::BuildingReplacement m_kind;
    };
    // Missions are offered without powerups, and the powerup without a scenario, so neither kind
    // takes houses from the other.
    Offer const offers[] = {{"missions", missions.Get(), 0, mostMissions, MapSection::BUILDINGREPLACEMENT_MISSION},
                            {"powerup", nullptr, 1, 1, MapSection::BUILDINGREPLACEMENT_POWERUP}};
    for (int index = 0; index < m_worldProperties->GetNumContinents(); ++index)
    {
        ContinentProperties* continent = m_worldProperties->GetContinent(index);
        for (int number = 0; continent->m_mapSections && number < continent->m_mapSections->GetSize(); ++number)
        {
            MapSectionProperties* schema = ChildAtOfClass<MapSectionProperties>(continent->m_mapSections.Get(), number);
            SCOPED_TRACE(std::string(continent->GetID()._GetPtr()) + " " + schema->GetID()._GetPtr());
            for (Offer const& offer : offers)
            {
                SCOPED_TRACE(offer.m_what);
                // The offer has to be in place before the section is laid, because the
                // replacements are read from its buildings straight after the step.
                m_city.Offer(offer.m_scenario, offer.m_powerups);
                Map map(&m_city.m_links);
                map.Init(continent);
                map.SetNextMapSection(schema->GetID());
                map.ClearPreviousSection();
                Step(0.0f);
                MapSection* section = map.GetCurrentSection();
                ASSERT_TRUE(section->IsLoaded());
                Vantle::VantleRectangleT<float> const& view = section->GetVisualBounds();
                _Vector2<float> const least(view.left, view.top);
                _Vector2<float> const most(view.right, view.bottom);
                int offered = 0;
                for (Building* building : Buildings())
                {
                    // Uses the robot's own test for the middle of a section, so the data is held
                    // to the same box the robot's code uses.
                    bool const reachable = Snake::InCentralBox(building->GetPos(), least, most);
                    // A building may have no group, hence the null check before its flag is read.
                    if (building->GetGroupProperties() != nullptr && building->GetGroupProperties()->m_canBeReplacedWithPowerup)
                    {
                        // A house that could hold one but never would is a promise the map breaks.
                        EXPECT_TRUE(reachable) << building->GetGroupProperties()->GetID()._GetPtr();
                    }
                    // Only buildings of the offered kind are counted, and each of them must be
                    // within reach.
                    if (building->GetReplacement() == offer.m_kind)
                    {
                        EXPECT_TRUE(reachable);
                        ++offered;
                    }
                }
                // The number must match exactly. A section with too few suitable houses would come
                // out short here.
                EXPECT_EQ(offer.m_expected, offered);
                map.UnloadAllMapSections();
                Step(0.0f);
            }
        }
    }
    // The fight outlives this test's local scenario, so it is left with none before that reference
    // goes.
    m_city.Offer(nullptr, 0);
}

TEST_F(BundleCityDataTest, EveryBuildingNamesSpritesExplosionsAndCuesThatExist)
{
    // Explosions and cues are searched for as plain text in their files. An entry is found only if
    // its id follows the element name directly after one space.
    std::string const explosions = ReadDataFile("properties/Explosion.xml");
    std::string const cues = ReadDataFile("properties/SoundProperties.xml");
    // The two special buildings are asked for by name first, because the loop below looks only at
    // the templates that are there and would not miss them.
    ASSERT_NE(nullptr, m_buildings->GetPropertyTemplate(Vantle::AsciiString("powerupBuilding")));
    ASSERT_NE(nullptr, m_buildings->GetPropertyTemplate(Vantle::AsciiString("missionBuilding")));
    for (int index = 0; index < m_buildings->GetPropertyTemplateCount(); ++index)
    {
        BuildingProperties* building = static_cast<BuildingProperties*>(
            GameProperty::TryCastTo(m_buildings->GetPropertyTemplate(index), &BuildingProperties::TypeInfo));
        if (building == nullptr)
        {
            // Templates of other classes are passed over.
            continue;
        }
        SCOPED_TRACE(building->GetID()._GetPtr());
        std::vector<char const*> pieces = {"idle"};
        if (building->IsFourSided())
        {
            // A four-piece building needs an idle picture and three damage pictures for each of A
            // to D, 4 + 12 = 16 in all, since a piece changes its picture when its neighbours
            // fall.
            pieces = {"pieceAIdle", "pieceBIdle", "pieceCIdle", "pieceDIdle", "pieceADamage01", "pieceADamage02",
                      "pieceADamage03", "pieceBDamage01", "pieceBDamage02", "pieceBDamage03", "pieceCDamage01",
                      "pieceCDamage02", "pieceCDamage03", "pieceDDamage01", "pieceDDamage02", "pieceDDamage03"};
        }
        EXPECT_TRUE(HasSprite(building->m_sprite, pieces)) << building->m_sprite._GetPtr();
        if (!building->m_damageSprite.IsEmpty())
        {
            // The overlay is optional, but one that is named needs both of its damage steps.
            EXPECT_TRUE(HasSprite(building->m_damageSprite, {"Damage01", "Damage02"}));
        }
        for (Vantle::AsciiString const* explosion : {&building->m_explosion, &building->m_explosion2})
        {
            // An empty name means no explosion and is allowed; any other must be found in the
            // text.
            EXPECT_TRUE(explosion->IsEmpty() ||
                        explosions.find("ExplosionProperties id=\"" + std::string(explosion->_GetPtr()) + "\"") != std::string::npos)
                << explosion->_GetPtr();
        }
        for (Vantle::AsciiString const* cue : {&building->m_soundCollapse, &building->m_soundDamage, &building->m_soundRunOver})
        {
            EXPECT_TRUE(cue->IsEmpty() || cues.find("SoundCue id=\"" + std::string(cue->_GetPtr()) + "\"") != std::string::npos)
                << cue->_GetPtr();
        }
        // A building made from it stands and has life.
        Building* made = MakeBuilding(building->GetID()._GetPtr(), _Vector2<float>(0.0f, 0.0f));
        ASSERT_NE(nullptr, made);
        EXPECT_GT(made->GetHealth(), 0.0f);
        EXPECT_GT(made->GetCollisionCircle().GetRadius(), 1.0f);
    }
    BuildingProperties* mission = static_cast<BuildingProperties*>(GameProperty::TryCastTo(
        m_buildings->GetPropertyTemplate(Vantle::AsciiString("missionBuilding")), &BuildingProperties::TypeInfo));
    ASSERT_NE(nullptr, mission);
    EXPECT_EQ(BuildingObjective::BUILDINGOBJECTIVE_DESTROY, mission->m_objective);
}

TEST_F(BundleCityDataTest, EveryWaveEnemyIsAnEnemyTemplateAndEveryGroupHasACost)
{
    _GamePropertyPtr<GamePropertyContainer> waves = GamePropertyContainer::NewContainer(Vantle::AsciiString("WaveManager"));
    waves->LoadFromXml(Vantle::AsciiString("properties/WaveManager.xml"));
    ASSERT_GT(waves->GetSize(), 0);
    WaveManager manager;
    for (int index = 0; index < waves->GetSize(); ++index)
    {
        PhaseProperties* phase = ChildAtOfClass<PhaseProperties>(waves.Get(), index);
        ASSERT_NE(nullptr, phase);
        SCOPED_TRACE(phase->GetID()._GetPtr());
        ASSERT_GT(phase->GetNumGroups(), 0);
        // The phase is started before its groups are read, so their counts and points are checked
        // as the manager leaves them.
        manager.StartPhase(phase);
        for (int number = 0; number < phase->GetNumGroups(); ++number)
        {
            WaveEnemyGroup* group = phase->GetGroup(number);
            for (int entry = 0; entry < group->m_enemies->GetSize(); ++entry)
            {
                WaveEnemy* enemy = ChildAtOfClass<WaveEnemy>(group->m_enemies.Get(), entry);
                EXPECT_NE(nullptr, m_enemies->GetPropertyTemplate(enemy->m_enemyType)) << enemy->m_enemyType._GetPtr();
            }
            // The group's count must agree with the number of enemies listed in it.
            EXPECT_EQ(group->m_enemies->GetSize(), group->m_count);
            EXPECT_GT(group->m_points, 0);
        }
    }
}
} // namespace BundleCityDataTestLocal
} // namespace
