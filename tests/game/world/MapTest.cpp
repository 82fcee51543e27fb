/*
 * Checks how a map lays its sections, picks mission and powerup buildings, hands enemies over when
 * a section goes, and draws its ground. MapTest builds continents from XML: SetNextMapSection lays
 * a section, the first time with a fly-in section beside it, ClearPreviousSection drops what is
 * behind, and a Step of zero length lets destroyed entities disappear before they are counted.
 * MapDrawTest adds a vertex batch and turns the ground layer's draw calls back into rectangles.
 * Texture sizes must be registered before the map loads a section, because section sizes and
 * positions derive from them.
 */
#include "CityTestSupport.h"

#include "game/world/ScenarioProperties.h"
#include "game/world/WayPointProperty.h"

#include "game/entities/EnemyGroup.h"

#include <string>
#include <vector>

namespace
{
namespace MapTestLocal
{
using CityTestSupport::CityFixture;

/// Two sections of 1024 x 640 texels (1843 x 1152 world units): "Plaza" grows only east and
/// holds a house, "Park" any way; both carry two linked waypoints.
std::string Continent(char const* plazaExtra = "")
{
    // plazaExtra lands inside Plaza, after its own containers. Extra text may therefore give the
    // Buildings container a second time; a B0 in it stands for the same group and adds no further
    // building, which is why the slot test below counts four houses and not five.
    return std::string(R"(<ContinentProperties id="Test">
  <string id="LinkingPiece" value="ground/link"/>
  <container id="MapSections">
    <MapSectionProperties id="Plaza">
      <string id="texture" value="ground/plaza"/>
      <MapDirection id="mapOpenEdges" value="MAP_DIRECTION_EAST"/>
      <container id="Buildings">
        <BuildingGroup id="B0"><string id="type" value="house"/><vector2 id="location" value="100,50"/></BuildingGroup>
      </container>
      <container id="Waypoints">
        <WayPointProperty id="W0"><vector2 id="Position" value="-300,0"/><container id="Links"><string id="W1" value="W1"/></container></WayPointProperty>
        <WayPointProperty id="W1"><vector2 id="Position" value="300,0"/></WayPointProperty>
      </container>)") +
           plazaExtra + R"(
    </MapSectionProperties>
    <MapSectionProperties id="Park">
      <string id="texture" value="ground/park"/>
      <container id="Waypoints">
        <WayPointProperty id="P0"><vector2 id="Position" value="0,0"/><container id="Links"><string id="P1" value="P1"/></container></WayPointProperty>
        <WayPointProperty id="P1"><vector2 id="Position" value="0,300"/></WayPointProperty>
      </container>
    </MapSectionProperties>
  </container>
</ContinentProperties>)";
}

class MapTest : public CityFixture
{
protected:
    // One texel is 1.8 world units: 1024 x 640 gives 1843.2 x 1152. The linking piece, a quarter
    // of a section each way, is registered with its .tex ending although the continent names it
    // without one.
    void SetUp() override
    {
        CityFixture::SetUp();
        m_textureSizes["ground/plaza"] = {1024, 640};
        m_textureSizes["ground/park"] = {1024, 640};
        m_textureSizes["ground/link.tex"] = {256, 160};
    }

    // Runs the scenario through the same XML parsing as real data, with SetupDefaults after Parse.
    // The city is handed only the raw pointer, so a caller keeps the returned pointer alive until
    // it has offered the city nullptr again.
    _GamePropertyPtr<ScenarioProperties> Scenario(int minTargets, int maxTargets, char const* condition)
    {
        std::string const xml = std::string("<ScenarioProperties id=\"S\"><int id=\"MinTargetBuildings\" value=\"") +
                                std::to_string(minTargets) + "\"/><int id=\"MaxTargetBuildings\" value=\"" +
                                std::to_string(maxTargets) + "\"/><ScenarioCompleteCondition id=\"completeCondition\" value=\"" +
                                condition + "\"/></ScenarioProperties>";
        _GamePropertyPtr<ScenarioProperties> scenario(new ScenarioProperties());
        TiXmlDocument document;
        document.Parse(xml.c_str());
        scenario->Parse(document.RootElement());
        scenario->SetupDefaults();
        return scenario;
    }

    /// A continent with the extra buildings, its plaza entered with the scenario and powerups.
    Map& EnterPlazaWith(ScenarioProperties* scenario, int powerups, char const* extraBuildings)
    {
        // The offer comes before the section is laid, since the special slots are chosen from the
        // scenario and powerup count while its buildings are made.
        m_city.Offer(scenario, powerups);
        Map& map = MakeMap(Continent(extraBuildings));
        map.SetNextMapSection(Vantle::AsciiString("Plaza"));
        // Without the fly-in section, and after one frame that removes its buildings, only the
        // plaza's own buildings are left to count.
        map.ClearPreviousSection();
        Step(0.0f);
        return map;
    }
};

TEST_F(MapTest, TheFirstSectionLiesAtTheOriginWithAFlyInSectionWestAndNorthOfIt)
{
    Map& map = MakeMap(Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    MapSection* current = map.GetCurrentSection();
    ASSERT_NE(nullptr, current);
    _Vector2<float> size;
    current->GetMapSize(size);
    EXPECT_EQ(1843.0f, size.x);
    EXPECT_EQ(1152.0f, size.y);
    EXPECT_EQ(0.0f, current->GetPosition().x);
    EXPECT_EQ(0.0f, current->GetPosition().y);
    EXPECT_EQ(2, current->GetEntryEdge());
    ASSERT_EQ(2u, map.GetActiveSections().size());
    // The fly-in section is made second, as its id shows, but stands first in the active list, so
    // front() finds it.
    MapSection* flyIn = map.GetActiveSections().front();
    EXPECT_NE(current, flyIn);
    EXPECT_EQ(current->GetSectionId() + 1, flyIn->GetSectionId());
    // Sections lie one and a half sizes apart, which leaves room for the linking pieces between
    // them: 1.5 x 1843 = 2764.5 to the west and 1.5 x 1152 = 1728 to the north. North is positive
    // y.
    EXPECT_EQ(-2764.5f, flyIn->GetPosition().x);
    EXPECT_EQ(1728.0f, flyIn->GetPosition().y);
    EXPECT_EQ(3, flyIn->GetEntryEdge());
    // The visual bounds join both sections without their rings: the left is -2764.5 - 921.5 =
    // -3686 and the bottom 1728 + 576 = 2304. In these rectangles bottom is the larger y, the
    // northern side.
    Vantle::VantleRectangleT<float> const& visual = map.GetSectionVisualBounds();
    EXPECT_EQ(-3686.0f, visual.left);
    EXPECT_EQ(-576.0f, visual.top);
    EXPECT_EQ(921.5f, visual.right);
    EXPECT_EQ(2304.0f, visual.bottom);
    // These bounds are narrower: they stop at 720 west and 480 north of the origin, inside the
    // current section's edges at 921.5 and 576, and take in nothing of the fly-in section.
    Vantle::VantleRectangleT<float> const bounds = map.GetSectionBounds();
    EXPECT_EQ(-720.0f, bounds.left);
    EXPECT_EQ(480.0f, bounds.bottom);
}

// The limit looks at the section the map grows from, not at the new one: from 0 the map may still
// step to 2765, but from 2765 it may not go further east. An entry edge of 3 goes with growth to
// the east and 2 with growth to the north.
TEST_F(MapTest, TheMapGrowsThroughOpenEdgesAndNotBeyondTwoThousandUnits)
{
    Map& map = MakeMap(Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    map.ClearPreviousSection();
    ASSERT_EQ(1u, map.GetActiveSections().size());
    // Plaza opens east only: 921.5 + 921.5 + 921.5 rounds to 2765.
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    EXPECT_EQ(2u, map.GetActiveSections().size());
    EXPECT_EQ(2765.0f, map.GetCurrentSection()->GetPosition().x);
    EXPECT_EQ(0.0f, map.GetCurrentSection()->GetPosition().y);
    EXPECT_EQ(3, map.GetCurrentSection()->GetEntryEdge());
    map.ClearPreviousSection();
    // East is closed at 2765 from the origin and no other edge is open: the map grows north.
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    EXPECT_EQ(2765.0f, map.GetCurrentSection()->GetPosition().x);
    EXPECT_EQ(1728.0f, map.GetCurrentSection()->GetPosition().y);
    EXPECT_EQ(2, map.GetCurrentSection()->GetEntryEdge());
}

// The ring adds half a section on each side: 921.5 becomes 1843 across and 576 becomes 1152
// upwards.
TEST_F(MapTest, ASingleSectionWithItsRingCoversTwiceItsSize)
{
    Map& map = MakeMap(Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    map.ClearPreviousSection();
    Vantle::VantleRectangleT<float> const& visual = map.GetSectionVisualBounds();
    EXPECT_EQ(-921.5f, visual.left);
    EXPECT_EQ(576.0f, visual.bottom);
    Vantle::VantleRectangleT<float> edges;
    map.GetSectionVisualBoundsWithEdges(edges);
    EXPECT_EQ(-1843.0f, edges.left);
    EXPECT_EQ(-1152.0f, edges.top);
    EXPECT_EQ(1843.0f, edges.right);
    EXPECT_EQ(1152.0f, edges.bottom);
}

// SetupDefaults supplies the corners when a section has no waypoints of its own. With no texture
// named they lie on a square of 1024 texels: 1024 x 1.8 / 2 = 921.6 on both axes, the top being
// positive y. Their order is checked too, since they are fetched by index.
TEST_F(MapTest, ASectionWithoutWaypointsGetsOneInEachCorner)
{
    _GamePropertyPtr<MapSectionProperties> section(new MapSectionProperties());
    section->SetupDefaults();
    ASSERT_EQ(4, section->GetNumWaypoints());
    struct Corner
    {
        char const* m_name;
        float m_x;
        float m_y;
    };
    Corner const corners[] = {{"TopLeft", -921.6f, 921.6f}, {"TopRight", 921.6f, 921.6f}, {"BottomLeft", -921.6f, -921.6f},
                              {"BottomRight", 921.6f, -921.6f}};
    for (int index = 0; index < 4; ++index)
    {
        WayPointProperty* waypoint = section->GetWaypoint(index);
        ASSERT_NE(nullptr, waypoint);
        EXPECT_STREQ(corners[index].m_name, waypoint->GetID()._GetPtr());
        EXPECT_FLOAT_EQ(corners[index].m_x, waypoint->GetPosition().x);
        EXPECT_FLOAT_EQ(corners[index].m_y, waypoint->GetPosition().y);
    }
}

TEST_F(MapTest, SpecialSlotsFollowTheScenariosTargetsAndPowerups)
{
    struct Case
    {
        int m_minTargets;
        int m_maxTargets;
        int m_powerups;
        char const* m_condition;
        int m_missions;
        int m_powerupBuildings;
    };
    // The rows show how the sources combine. A collect-powerup scenario gets one powerup building
    // even when no powerup is offered, as in the third row, but not when it already has a target,
    // as in the fourth.
    Case const cases[] = {
        {1, 1, 0, "SCENARIO_CONDITION_SURVIVE", 1, 0},
        {0, 0, 1, "SCENARIO_CONDITION_SURVIVE", 0, 1},
        {0, 0, 0, "SCENARIO_CONDITION_COLLECT_POWERUP", 0, 1},
        {1, 1, 0, "SCENARIO_CONDITION_COLLECT_POWERUP", 1, 0},
        {0, 0, 0, "SCENARIO_CONDITION_SURVIVE", 0, 0},
    };
    // Three replaceable houses and one that stays.
    char const* const extra = R"(
      <container id="Buildings">
        <BuildingGroup id="B0"><string id="type" value="house"/></BuildingGroup>
        <BuildingGroup id="B1"><string id="type" value="house"/><bool id="canBeReplacedWithPowerup" value="true"/></BuildingGroup>
        <BuildingGroup id="B2"><string id="type" value="house"/><bool id="canBeReplacedWithPowerup" value="true"/></BuildingGroup>
        <BuildingGroup id="B3"><string id="type" value="house"/><bool id="canBeReplacedWithPowerup" value="true"/></BuildingGroup>
      </container>)";
    for (Case const& test : cases)
    {
        SCOPED_TRACE(test.m_condition + std::string(" targets ") + std::to_string(test.m_minTargets));
        _GamePropertyPtr<ScenarioProperties> scenario = Scenario(test.m_minTargets, test.m_maxTargets, test.m_condition);
        Map& map = EnterPlazaWith(scenario.Get(), test.m_powerups, extra);
        int missions = 0;
        int powerups = 0;
        int plain = 0;
        for (Building* building : Buildings())
        {
            missions += building->IsScenarioBuilding() ? 1 : 0;
            powerups += building->IsPowerupBuilding() ? 1 : 0;
            // Buildings left as they were are counted separately, so a slot filled twice or a
            // house lost on the way would upset the sum of four.
            plain += building->GetReplacement() == MapSection::BUILDINGREPLACEMENT_NONE ? 1 : 0;
        }
        EXPECT_EQ(test.m_missions, missions);
        EXPECT_EQ(test.m_powerupBuildings, powerups);
        EXPECT_EQ(4 - test.m_missions - test.m_powerupBuildings, plain);
        EXPECT_EQ(test.m_missions, map.GetCurrentSection()->GetObjectiveBuildingCount());
        // The map goes and a frame runs so that the next case counts only its own buildings. The
        // city then lets go of the scenario before the local pointer holding it ends.
        m_map.reset();
        Step(0.0f);
        m_city.Offer(nullptr, 0);
    }
}

// The robot only walks to targets in the middle of the section (the plaza is 1843.2 by 1152 wide
// and high): a mission or powerup building near the edge could never be destroyed.
TEST_F(MapTest, SpecialSlotsGoOnlyToHousesInTheMiddleOfTheSection)
{
    struct Case
    {
        int m_targets;
        int m_powerups;
        char const* m_condition;
    };
    // Three slots are asked for but only B1 can take one. B0 at x -800 is 121.6 from the west edge
    // and B2 at y 500 is 76 from the north edge, while B1 keeps 321.6 and 176. The slots left over
    // stay empty and do not spill onto the outer houses.
    Case const cases[] = {{3, 0, "SCENARIO_CONDITION_DESTROY_BUILDING"}, {0, 3, "SCENARIO_CONDITION_SURVIVE"}};
    char const* const extra = R"(
      <container id="Buildings">
        <BuildingGroup id="B0"><string id="type" value="house"/><vector2 id="location" value="-800,0"/>
          <bool id="canBeReplacedWithPowerup" value="true"/></BuildingGroup>
        <BuildingGroup id="B1"><string id="type" value="house"/><vector2 id="location" value="600,-400"/>
          <bool id="canBeReplacedWithPowerup" value="true"/></BuildingGroup>
        <BuildingGroup id="B2"><string id="type" value="house"/><vector2 id="location" value="0,500"/>
          <bool id="canBeReplacedWithPowerup" value="true"/></BuildingGroup>
      </container>)";
    for (Case const& test : cases)
    {
        SCOPED_TRACE(test.m_condition);
        _GamePropertyPtr<ScenarioProperties> scenario = Scenario(test.m_targets, test.m_targets, test.m_condition);
        Map& map = EnterPlazaWith(scenario.Get(), test.m_powerups, extra);
        std::vector<_Vector2<float>> special;
        for (Building* building : Buildings())
        {
            if (building->GetReplacement() != MapSection::BUILDINGREPLACEMENT_NONE)
            {
                // Taking off the section's position gives the offset written in the XML, whatever
                // place the map chose for the section.
                special.push_back(building->GetPos() - map.GetCurrentSection()->GetPosition());
            }
        }
        ASSERT_EQ(1u, special.size());
        EXPECT_FLOAT_EQ(600.0f, special[0].x);
        EXPECT_FLOAT_EQ(-400.0f, special[0].y);
        // Powerup buildings are special but are no objectives, so the second case expects a count
        // of 0.
        EXPECT_EQ(test.m_targets > 0 ? 1 : 0, map.GetCurrentSection()->GetObjectiveBuildingCount());
        m_map.reset();
        Step(0.0f);
        m_city.Offer(nullptr, 0);
    }
}

TEST_F(MapTest, AnUnknownSectionIsReportedOnceAndARandomOneIsLaidInstead)
{
    Map& map = MakeMap(Continent());
    ::testing::internal::CaptureStderr();
    // The same unknown name is asked for twice, and the search below starts just past the first
    // message to prove there is no second.
    map.SetNextMapSection(Vantle::AsciiString("Nowhere"));
    map.ClearPreviousSection();
    map.SetNextMapSection(Vantle::AsciiString("Nowhere"));
    std::string const errors = ::testing::internal::GetCapturedStderr();
    size_t const first = errors.find("no map section \"Nowhere\"");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, errors.find("no map section", first + 1));
    ASSERT_NE(nullptr, map.GetCurrentSection());
    EXPECT_TRUE(map.GetCurrentSection()->IsLoaded());
    // Plaza and Park both carry two waypoints, so the check holds whichever section was drawn at
    // random.
    EXPECT_EQ(2u, map.GetCurrentSection()->GetWaypoints().size());
}

// The current section is an object even when nothing could be loaded, so a caller has to ask
// IsLoaded and not just test for null. Update and Draw have no expectation of their own: they only
// have to get through such a section.
TEST_F(MapTest, AContinentWithoutSectionsLoadsNothing)
{
    Map& map = MakeMap(R"(<ContinentProperties id="Empty"/>)");
    map.SetNextMapSection(Vantle::AsciiString());
    ASSERT_NE(nullptr, map.GetCurrentSection());
    EXPECT_FALSE(map.GetCurrentSection()->IsLoaded());
    EXPECT_TRUE(map.GetCurrentSection()->GetWaypoints().empty());
    map.Update(0.0f);
    map.Draw();
}

TEST_F(MapTest, ClearingKeepsTheOldSectionsGroundEnemiesAndUnloadingEverythingDestroysThem)
{
    Map& map = MakeMap(Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    MapSection* flyIn = map.GetActiveSections().front();
    // Makes a trooper that leads a group of one. The group holds the waypoint, and the enemy's
    // GetWaypoint follows it, so the group is complete before the waypoint is set.
    auto makeTrooper = [this](WayPointInstance* waypoint) {
        EntitySpawnInfo info;
        // Nearer the plaza's east waypoint than its west one.
        info.m_position = _Vector2<float>(250.0f, 10.0f);
        Enemy* enemy = dynamic_cast<Enemy*>(m_manager.Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("trooper")));
        EnemyGroup* group = new EnemyGroup();
        group->AddMember(enemy);
        group->SetLeader(enemy);
        enemy->SetGroup(group);
        group->SetNextWaypoint(waypoint);
        return enemy;
    };
    // Both troopers stand on the same spot and differ only in whose waypoint they walk to, the
    // fly-in section's or the current one's. That decides which of them has to be handed over.
    Enemy* traveller = makeTrooper(flyIn->GetWaypoints().front());
    Enemy* resident = makeTrooper(map.GetCurrentSection()->GetWaypoints().front());
    size_t const buildingsBefore = Buildings().size();
    // Idle on purpose: the handover has to set the traveller moving again, not merely change its
    // waypoint.
    traveller->SetState(Enemy::STATE_IDLE);
    map.ClearPreviousSection();
    EXPECT_FALSE(traveller->IsSetToDestroy());
    // The traveller walks on to the nearest waypoint of the section that stays.
    WayPointInstance* east = map.GetCurrentSection()->GetWaypoints()[1];
    EXPECT_EQ(east, traveller->GetWaypoint());
    EXPECT_EQ(static_cast<int>(map.GetCurrentSection()->GetSectionId()), traveller->GetSectionId());
    EXPECT_EQ(Enemy::STATE_MOVING, traveller->GetState());
    EXPECT_EQ(east->GetPosition().x, traveller->GetMoveTarget().x);
    EXPECT_EQ(east->GetPosition().y, traveller->GetMoveTarget().y);
    // The resident walks to the first waypoint, so the one group linked here is the traveller's.
    EXPECT_EQ(1u, east->GetNumLinkedGroups());
    Step(0.0f);
    // The fly-in section's buildings go with it, the current section's stay.
    EXPECT_LE(Buildings().size(), buildingsBefore);
    // This counts the buildings in the section's properties, not the live ones: Plaza defines just
    // B0.
    EXPECT_EQ(1, map.GetCurrentSection()->GetProperties()->GetNumBuildings());
    map.UnloadAllMapSections();
    // Unloading only marks the enemy for destruction. The entities are gone after the next Step,
    // which is why the building list is checked below it.
    EXPECT_TRUE(resident->IsSetToDestroy());
    EXPECT_EQ(nullptr, map.GetCurrentSection());
    Step(0.0f);
    EXPECT_TRUE(Buildings().empty());
    // Full pools show that the fly-in section and the plaza both gave back their waypoints and
    // themselves.
    EXPECT_EQ(Map::kWaypointPoolSize, map.GetWaypointPool().GetFreeCount());
    EXPECT_EQ(Map::kSectionPoolSize, map.GetSectionPool().GetFreeCount());
}

TEST_F(MapTest, AnExhaustedBuildingPoolIsReportedOnceAndTheSectionStillLoads)
{
    // Uses up the whole building pool, far away from the map, so that each building the sections
    // want has to fail.
    for (int index = 0; index < Building::Builder::kPoolSize; ++index)
    {
        ASSERT_NE(nullptr, MakeBuilding("house", _Vector2<float>(10000.0f, 10000.0f)));
    }
    Map& map = MakeMap(Continent());
    ::testing::internal::CaptureStderr();
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    map.ClearPreviousSection();
    // A second plaza fails in the same way, yet the message must not be repeated.
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    std::string const errors = ::testing::internal::GetCapturedStderr();
    size_t const first = errors.find("no building could be made");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, errors.find("no building could be made", first + 1));
    EXPECT_EQ(2u, map.GetCurrentSection()->GetWaypoints().size());
}

// Editing a property reaches the live building at once, with no Step in between. The section lies
// at the origin, so local and world coordinates agree here. A new position moves the building,
// whereas a new type marks it for destruction.
TEST_F(MapTest, MovingABuildingGroupInTheEditorMovesItsBuilding)
{
    Map& map = MakeMap(Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    map.ClearPreviousSection();
    Step(0.0f);
    MapSection* section = map.GetCurrentSection();
    BuildingGroup* group = section->GetProperties()->GetBuilding(0);
    ASSERT_NE(nullptr, group);
    Building* building = nullptr;
    for (Building* candidate : Buildings())
    {
        // The building is recognised by the property object it was made from, since its position
        // is about to change.
        building = candidate->GetGroupProperties() == group ? candidate : building;
    }
    ASSERT_NE(nullptr, building);
    EXPECT_EQ(100.0f, building->GetPos().x);
    group->GetChild("location")->SetValueFromString(Vantle::AsciiString("40,20"));
    EXPECT_EQ(40.0f, building->GetPos().x);
    EXPECT_EQ(20.0f, building->GetPos().y);
    group->GetChild("type")->SetValueFromString(Vantle::AsciiString("tower"));
    EXPECT_TRUE(building->IsSetToDestroy());
}
} // namespace MapTestLocal
} // namespace

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

namespace
{
namespace MapDrawTestLocal
{
// Gives the map a real vertex batch to draw into, so the tests can read the ground's geometry back
// from layer 0 without a screen.
class MapDrawTest : public CityTestSupport::CityFixture
{
protected:
    void SetUp() override
    {
        CityFixture::SetUp();
        m_batch = std::make_unique<Vantle::VertBatchBase>(64, 64, 4096, 1, 0);
        m_batch->Init();
        m_batch->SetNumLayers(12);
        EntityGameLinks::SetVertBatch(m_batch.get());
    }

    // The global link holds a raw pointer, so it is cleared before the batch is freed. The city is
    // torn down last, when nothing can reach the batch through the link any more.
    void TearDown() override
    {
        EntityGameLinks::SetVertBatch(nullptr);
        m_batch.reset();
        CityFixture::TearDown();
    }

    using Quad = Vantle::VantleRectangleT<float>;

    /// The extent of the quads of the ground layer's call (every four vertices a quad).
    std::vector<Quad> QuadsOfCall(unsigned int index) const
    {
        std::vector<Quad> quads;
        Vantle::VertBatchLayer::DrawCall const* call = m_batch->GetLayer(0)->GetDrawCall(index);
        // A call's indices count from its own base vertex, so the offset is added once here and
        // not to each index.
        Vantle::VertBatchVertex const* vertices = m_batch->GetVertices() + call->m_baseVertex;
        // Six indices, two triangles, make one quad. An incomplete group at the end is left out.
        for (size_t first = 0; first + 6 <= call->m_indices.size(); first += 6)
        {
            // Starts inside out, so the first vertex replaces all four sides.
            Quad quad(1.0e9f, 1.0e9f, -1.0e9f, -1.0e9f);
            for (size_t corner = 0; corner < 6; ++corner)
            {
                Vantle::VertBatchVertex const& vertex = vertices[call->m_indices[first + corner]];
                quad = Quad(std::min(quad.left, vertex.x), std::min(quad.top, vertex.y), std::max(quad.right, vertex.x),
                            std::max(quad.bottom, vertex.y));
            }
            quads.push_back(quad);
        }
        return quads;
    }

    /// Every quad of the ground layer, call by call.
    std::vector<Quad> Quads() const
    {
        std::vector<Quad> quads;
        for (unsigned int index = 0; index < m_batch->GetLayer(0)->GetDrawCallCount(); ++index)
        {
            std::vector<Quad> const call = QuadsOfCall(index);
            quads.insert(quads.end(), call.begin(), call.end());
        }
        return quads;
    }

    // An empty list comes back as the inside-out start rectangle, so check that there are quads
    // before relying on the extent.
    static Quad Extent(std::vector<Quad> const& quads)
    {
        Quad extent(1.0e9f, 1.0e9f, -1.0e9f, -1.0e9f);
        for (Quad const& quad : quads)
        {
            extent = Quad(std::min(extent.left, quad.left), std::min(extent.top, quad.top),
                          std::max(extent.right, quad.right), std::max(extent.bottom, quad.bottom));
        }
        return extent;
    }

    std::unique_ptr<Vantle::VertBatchBase> m_batch;
};

TEST_F(MapDrawTest, ASectionDrawsItsBackgroundAndLinkingPiecesTwoSectionsOutOnEverySide)
{
    // Replaces the size before MakeMap. At 1.8 units a texel, 512 texels are 921.6 units, rounded
    // to 922.
    m_textureSizes["ground/plaza"] = {1024, 512};
    m_textureSizes["ground/link.tex"] = {256, 128};
    Map& map = MakeMap(MapTestLocal::Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    map.ClearPreviousSection();
    map.Draw();
    std::vector<Quad> const quads = Quads();
    ASSERT_FALSE(quads.empty());
    // The background's call comes first: 1024 x 512 texels, 1843 x 922 units about the origin,
    // less the half unit at each edge that the linking pieces laid over it cover.
    Quad const background = Extent(QuadsOfCall(0));
    // Half of 1843 is 921.5 and half of 922 is 461; less the covered half unit, that leaves 921
    // and 460.5.
    EXPECT_FLOAT_EQ(-921.0f, background.left);
    EXPECT_FLOAT_EQ(921.0f, background.right);
    EXPECT_FLOAT_EQ(-460.5f, background.top);
    EXPECT_FLOAT_EQ(460.5f, background.bottom);
    // The pieces reach two whole sections out on every side, so a turned view's corners stay
    // over ground, and every point of it is drawn once: the quads' areas add up to the extent's.
    Quad const ground = Extent(quads);
    // Twice the section's size plus half a unit: 2 x 1843 + 0.5 = 3686.5 and 2 x 922 + 0.5 =
    // 1844.5.
    EXPECT_FLOAT_EQ(-3686.5f, ground.left);
    EXPECT_FLOAT_EQ(3686.5f, ground.right);
    EXPECT_FLOAT_EQ(-1844.5f, ground.top);
    EXPECT_FLOAT_EQ(1844.5f, ground.bottom);
    // Summed as double: the extent is 7373 x 3689, about 27.2 million, and above 16,777,216 a
    // float can no longer hold each whole unit.
    double area = 0.0;
    for (Quad const& quad : quads)
    {
        area += static_cast<double>(quad.Width()) * quad.Height();
    }
    EXPECT_NEAR(static_cast<double>(ground.Width()) * ground.Height(), area, 1.0);
}

TEST_F(MapDrawTest, TheGroundOfTwoSectionsIsDrawnOnceWhereTheirRingsOverlapAndWithoutBlending)
{
    m_textureSizes["ground/plaza"] = {1024, 512};
    m_textureSizes["ground/link.tex"] = {256, 128};
    Map& map = MakeMap(MapTestLocal::Continent());
    // The fly-in section and the first one: their rings of linking pieces overlap.
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    ASSERT_EQ(2u, map.GetActiveSections().size());
    map.Draw();
    std::vector<Quad> const quads = Quads();
    Quad const ground = Extent(quads);
    int covered = 0;
    // Points off the edges' half-unit grid: none lies on a quad's edge.
    for (float y = ground.top + 3.3f; y < ground.bottom; y += 37.0f)
    {
        // Starting 3.3 from an edge and stepping by 37 keeps the fraction away from .0 and .5, so
        // the strict comparisons below never meet a point on an edge.
        for (float x = ground.left + 3.3f; x < ground.right; x += 37.0f)
        {
            int holders = 0;
            for (Quad const& quad : quads)
            {
                holders += x > quad.left && x < quad.right && y > quad.top && y < quad.bottom ? 1 : 0;
            }
            // At most one and not exactly one: the two sections lie diagonally, so their common
            // extent has corners that neither of them covers.
            ASSERT_LE(holders, 1) << x << "," << y;
            covered += holders;
        }
    }
    // Guards against a pass with no ground under the sampled points, since zero holders also
    // satisfy the check in the loop.
    EXPECT_GT(covered, 0);
    // The ground hides the cleared screen wholly: nothing of it blends.
    Vantle::VertBatchLayer* layer = m_batch->GetLayer(0);
    for (unsigned int index = 0; index < layer->GetDrawCallCount(); ++index)
    {
        EXPECT_EQ(Vantle::VERTBATCHBLENDMODE_NONE, layer->GetDrawCall(index)->m_blendMode);
    }
}

TEST_F(MapDrawTest, TheGroundIsCutAsItIsLaidAndTheBatchDoesNotCutItAgain)
{
    m_textureSizes["ground/plaza"] = {1024, 512};
    m_textureSizes["ground/link.tex"] = {256, 128};
    Map& map = MakeMap(MapTestLocal::Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    ASSERT_EQ(2u, map.GetActiveSections().size());
    map.Draw();
    Vantle::VertBatchLayer* layer = m_batch->GetLayer(0);
    ASSERT_GT(layer->GetDrawCallCount(), 0u);
    // Copied before the cut, because Quads reads the batch's current vertices and indices.
    std::vector<Quad> const laid = Quads();
    for (unsigned int index = 0; index < layer->GetDrawCallCount(); ++index)
    {
        EXPECT_TRUE(layer->GetDrawCall(index)->m_laidApart) << "call " << index;
    }
    // The upload's cut finds nothing more to cut: every piece stays as it was laid.
    m_batch->CutHiddenQuads();
    // Compares the whole list, so a quad that was split, trimmed, dropped or moved to another
    // place in the order would show.
    EXPECT_EQ(laid, Quads());
}

// Unlike MapTest, this fixture registers no texture sizes in SetUp and the test adds none, so the
// plaza's texture cannot load. The count covers the whole batch: neither background nor linking
// pieces may leave a vertex behind.
TEST_F(MapDrawTest, ASectionWhoseTextureFailedDrawsNothing)
{
    Map& map = MakeMap(MapTestLocal::Continent());
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    map.Draw();
    EXPECT_EQ(0, m_batch->GetUsedVertexCount());
}
} // namespace MapDrawTestLocal
} // namespace
