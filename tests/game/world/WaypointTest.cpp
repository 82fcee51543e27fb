/*
 * Tests waypoints on two levels: the properties parsed from XML, whose links can be edited, and
 * the live instances that a map section makes from them. Schema gives only the first level, while
 * Section builds a map and returns its current section with live waypoints. In both, waypoints are
 * addressed by their order in the XML. The live tests then set on-screen flags or link enemy
 * groups and check what the section's queries return, in which order, and where they leave the
 * shared cursor.
 */
#include "CityTestSupport.h"

#include "game/world/WayPointInstance.h"
#include "game/world/WayPointProperty.h"

#include "game/entities/EnemyGroup.h"

#include <algorithm>
#include <string>

namespace
{
namespace WaypointTestLocal
{
using CityTestSupport::CityFixture;

class WaypointTest : public CityFixture
{
protected:
    void SetUp() override
    {
        CityFixture::SetUp();
        // The key has to match the texture named in MapWithWaypoints.
        m_textureSizes["ground/plaza"] = {1024, 640};
    }

    /// A continent of one section holding these waypoints.
    Map& MapWithWaypoints(char const* waypoints)
    {
        return MakeMap(std::string(R"(<ContinentProperties id="Test"><container id="MapSections">
          <MapSectionProperties id="Plaza"><string id="texture" value="ground/plaza"/><container id="Waypoints">)") +
                       waypoints + "</container></MapSectionProperties></container></ContinentProperties>");
    }

    /// The current section after the fly-in section has been cleared.
    MapSection& Section(char const* waypoints)
    {
        // The fly-in section holds live waypoints of its own, so it is cleared before the current
        // one is returned. The section is not updated here: on-screen flags stay off until a test
        // sets them or calls Update.
        Map& map = MapWithWaypoints(waypoints);
        map.SetNextMapSection(Vantle::AsciiString("Plaza"));
        map.ClearPreviousSection();
        return *map.GetCurrentSection();
    }

    // Parses a section's properties without a map, so no live waypoints are made and links can be
    // seen exactly as the property side keeps them.
    _GamePropertyPtr<MapSectionProperties> Schema(char const* waypoints)
    {
        _GamePropertyPtr<MapSectionProperties> section(new MapSectionProperties());
        TiXmlDocument document;
        document.Parse((std::string(R"(<MapSectionProperties id="S"><container id="Waypoints">)") + waypoints +
                        "</container></MapSectionProperties>")
                           .c_str());
        section->Parse(document.RootElement());
        section->SetupDefaults();
        return section;
    }

    static bool HasLink(WayPointProperty* waypoint, char const* name)
    {
        // The search returns an index, and an index equal to the size means that no link has this
        // name. Links are looked up by their id, which in these tests equals the name of the
        // waypoint they lead to.
        GamePropertyContainer* links = waypoint->GetLinks();
        return links->FindChildIterator(Vantle::AsciiString(name)) < links->GetSize();
    }
};

// Only A names B; the tests use this to see which side adds the way back.
char const* const kOneWayLink = R"(
  <WayPointProperty id="A"><vector2 id="Position" value="-100,0"/><container id="Links"><string id="B" value="B"/></container></WayPointProperty>
  <WayPointProperty id="B"><vector2 id="Position" value="100,0"/></WayPointProperty>)";

// A and B name each other, and C starts without links so that a link can be moved to it.
char const* const kTwoWayLinkAndC = R"(
  <WayPointProperty id="A"><container id="Links"><string id="B" value="B"/></container></WayPointProperty>
  <WayPointProperty id="B"><container id="Links"><string id="A" value="A"/></container></WayPointProperty>
  <WayPointProperty id="C"/>)";

TEST_F(WaypointTest, AOneWayFileLinkIsTwoWayOnTheLiveSideOnly)
{
    _GamePropertyPtr<MapSectionProperties> schema = Schema(kOneWayLink);
    // The properties keep the link as written, from A to B only. The live waypoints made from the
    // same text are neighbours both ways.
    EXPECT_TRUE(schema->GetWaypoint(0)->IsResolvedLink(schema->GetWaypoint(1)));
    EXPECT_FALSE(schema->GetWaypoint(1)->IsResolvedLink(schema->GetWaypoint(0)));
    MapSection& section = Section(kOneWayLink);
    ASSERT_EQ(2u, section.GetWaypoints().size());
    WayPointInstance* a = section.GetWaypoints()[0];
    WayPointInstance* b = section.GetWaypoints()[1];
    EXPECT_EQ(std::vector<WayPointInstance*>{b}, a->GetNeighbours());
    EXPECT_EQ(std::vector<WayPointInstance*>{a}, b->GetNeighbours());
    EXPECT_EQ(-100.0f, a->GetPosition().x);
    EXPECT_EQ(section.GetSectionId(), a->GetSectionId());
}

TEST_F(WaypointTest, ALinkWrittenBothWaysIsEnteredOnceOnEachSide)
{
    MapSection& section = Section(kTwoWayLinkAndC);
    ASSERT_EQ(3u, section.GetWaypoints().size());
    // A's link already makes the two neighbours of each other, so B's link back must not enter
    // them a second time.
    EXPECT_EQ(1u, section.GetWaypoints()[0]->GetNeighbours().size());
    EXPECT_EQ(1u, section.GetWaypoints()[1]->GetNeighbours().size());
    EXPECT_TRUE(section.GetWaypoints()[2]->GetNeighbours().empty());
}

TEST_F(WaypointTest, EditingALinkMovesItsOtherEnd)
{
    _GamePropertyPtr<MapSectionProperties> schema = Schema(kTwoWayLinkAndC);
    WayPointProperty* a = schema->GetWaypoint(0);
    WayPointProperty* b = schema->GetWaypoint(1);
    WayPointProperty* c = schema->GetWaypoint(2);
    // Changing the value from B to C does three things: B loses its link to A, C gains one, and
    // A's own link takes the name C. The checks below cover both ends, by name and by resolved
    // pointer.
    a->GetLinks()->GetChild(0)->SetValueFromString(Vantle::AsciiString("C"));
    EXPECT_FALSE(HasLink(b, "A"));
    EXPECT_TRUE(HasLink(c, "A"));
    EXPECT_TRUE(HasLink(a, "C"));
    EXPECT_FALSE(HasLink(a, "B"));
    EXPECT_TRUE(a->IsResolvedLink(c));
    EXPECT_TRUE(c->IsResolvedLink(a));
    EXPECT_FALSE(a->IsResolvedLink(b));
    EXPECT_FALSE(b->IsResolvedLink(a));
}

TEST_F(WaypointTest, LinkingAWaypointToItselfOnlyRemovesTheOtherEnd)
{
    _GamePropertyPtr<MapSectionProperties> schema = Schema(kTwoWayLinkAndC);
    WayPointProperty* a = schema->GetWaypoint(0);
    WayPointProperty* b = schema->GetWaypoint(1);
    // The old partner B loses its link as in any edit, but no new partner gains one, and A no
    // longer resolves to B.
    a->GetLinks()->GetChild(0)->SetValueFromString(Vantle::AsciiString("A"));
    EXPECT_FALSE(HasLink(b, "A"));
    EXPECT_FALSE(a->IsResolvedLink(b));
    EXPECT_FALSE(HasLink(schema->GetWaypoint(2), "A"));
}

TEST_F(WaypointTest, ASecondLinkToTheSameWaypointIsEmptied)
{
    _GamePropertyPtr<MapSectionProperties> schema = Schema(R"(
      <WayPointProperty id="A"><container id="Links"><string id="B" value="B"/><string id="C" value="C"/></container></WayPointProperty>
      <WayPointProperty id="B"><container id="Links"><string id="A" value="A"/></container></WayPointProperty>
      <WayPointProperty id="C"><container id="Links"><string id="A" value="A"/></container></WayPointProperty>)");
    WayPointProperty* a = schema->GetWaypoint(0);
    GameProperty* link = a->GetLinks()->GetChild(0).Get();
    // A already has a link to C, so pointing its first link there too would make a duplicate. The
    // edited link becomes an empty string instead, and the links back from B and C both stay.
    link->SetValueFromString(Vantle::AsciiString("C"));
    EXPECT_STREQ("", link->GetValueAsString()._GetPtr());
    EXPECT_TRUE(HasLink(schema->GetWaypoint(1), "A"));
    EXPECT_TRUE(HasLink(schema->GetWaypoint(2), "A"));
}

TEST_F(WaypointTest, QueriesTakeTurnsOverTheWaypointsThatPass)
{
    MapSection& section = Section(R"(
      <WayPointProperty id="A"><container id="Links"><string id="B" value="B"/></container></WayPointProperty>
      <WayPointProperty id="B"><container id="Links"><string id="C" value="C"/></container></WayPointProperty>
      <WayPointProperty id="C"><container id="Links"><string id="A" value="A"/></container></WayPointProperty>
      <WayPointProperty id="T"/>)");
    std::vector<WayPointInstance*> const& all = section.GetWaypoints();
    for (WayPointInstance* waypoint : all)
    {
        waypoint->SetOnScreen(true);
    }
    // The lone waypoint is a turret point: never an on-screen waypoint.
    EXPECT_EQ(all[0], section.GetOnScreenWaypoint());
    EXPECT_EQ(all[1], section.GetOnScreenWaypoint());
    EXPECT_EQ(all[2], section.GetOnScreenWaypoint());
    EXPECT_EQ(all[0], section.GetOnScreenWaypoint());
    // The turret point is still on screen, so no waypoint passes; taking it off screen makes the
    // same query find it.
    EXPECT_EQ(nullptr, section.GetOffScreenTurretPoint());
    all[3]->SetOnScreen(false);
    EXPECT_EQ(all[3], section.GetOffScreenTurretPoint());
    // The last hit was index 3 of four waypoints, so the cursor has wrapped round to 0.
    EXPECT_EQ(0u, section.GetWaypointIndex());
}

TEST_F(WaypointTest, AQueryThatFindsNothingLeavesTheCursorWhereItWas)
{
    MapSection& section = Section(R"(
      <WayPointProperty id="A"><container id="Links"><string id="B" value="B"/></container></WayPointProperty>
      <WayPointProperty id="B"><vector2 id="Position" value="500,0"/></WayPointProperty>
      <WayPointProperty id="C"><vector2 id="Position" value="900,0"/></WayPointProperty>)");
    section.GetWaypoints()[0]->SetOnScreen(true);
    section.GetWaypoints()[1]->SetOnScreen(true);
    ASSERT_EQ(section.GetWaypoints()[0], section.GetOnScreenWaypoint());
    u32 const cursor = section.GetWaypointIndex();
    // A and B are on screen and C, having no links, counts as a turret point, so the search goes
    // all the way round and finds nothing. The cursor must then stay put, or failed queries would
    // shift the turns of later ones. The search for the closest waypoint below does not move it
    // either.
    EXPECT_EQ(nullptr, section.GetOffScreenWaypoint());
    EXPECT_EQ(cursor, section.GetWaypointIndex());
    EXPECT_EQ(section.GetWaypoints()[0], section.GetWaypointClosestToPos(_Vector2<float>(0.0f, 0.0f)));
    EXPECT_EQ(cursor, section.GetWaypointIndex());
}

TEST_F(WaypointTest, TheOffScreenQuerySkipsCrowdedWaypoints)
{
    MapSection& section = Section(R"(
      <WayPointProperty id="Busy"><container id="Links"><string id="Mid" value="Mid"/></container></WayPointProperty>
      <WayPointProperty id="Mid"/>
      <WayPointProperty id="Free"><container id="Links"><string id="Mid" value="Mid"/></container></WayPointProperty>)");
    WayPointInstance* busy = section.GetWaypoints()[0];
    WayPointInstance* mid = section.GetWaypoints()[1];
    WayPointInstance* free = section.GetWaypoints()[2];
    mid->SetOnScreen(true);
    std::vector<std::unique_ptr<EnemyGroup>> groups;
    // Groups 0 to 5 go to Busy and 6 to 10 to Free. Six linked groups make a waypoint too crowded
    // for the query while five do not, so both calls below return Free.
    for (int index = 0; index < 11; ++index)
    {
        groups.emplace_back(new EnemyGroup());
        (index < 6 ? busy : free)->LinkGroup(groups.back().get());
    }
    EXPECT_EQ(6u, busy->GetNumLinkedGroups());
    EXPECT_EQ(5u, free->GetNumLinkedGroups());
    EXPECT_EQ(free, section.GetOffScreenWaypoint());
    EXPECT_EQ(free, section.GetOffScreenWaypoint());
    // Mid is a neighbour of both, although only they name it in their links: 6 + 5 = 11. Unlinking
    // one group from Busy lowers this to 10, so the sum follows the current links.
    EXPECT_EQ(11u, mid->GetNumLinkedGroupsNeighbouring());
    busy->UnLinkGroup(groups[0].get());
    EXPECT_EQ(5u, busy->GetNumLinkedGroups());
    EXPECT_EQ(10u, mid->GetNumLinkedGroupsNeighbouring());
}

TEST_F(WaypointTest, LinkedGroupsOfTheNeighboursAreCountedNotTheWaypointsOwn)
{
    MapSection& section = Section(R"(
      <WayPointProperty id="Hub"><container id="Links"><string id="L" value="L"/><string id="R" value="R"/></container></WayPointProperty>
      <WayPointProperty id="L"/><WayPointProperty id="R"/>)");
    EnemyGroup first;
    EnemyGroup second;
    section.GetWaypoints()[1]->LinkGroup(&first);
    section.GetWaypoints()[2]->LinkGroup(&first);
    section.GetWaypoints()[2]->LinkGroup(&second);
    section.GetWaypoints()[0]->LinkGroup(&second);
    // L has one group and R two, which makes 3. The first group counts twice because it is linked
    // at both neighbours, and Hub's own group is left out. Taking the first group off R leaves 1 +
    // 1 = 2.
    EXPECT_EQ(3u, section.GetWaypoints()[0]->GetNumLinkedGroupsNeighbouring());
    section.GetWaypoints()[2]->UnLinkGroup(&first);
    EXPECT_EQ(2u, section.GetWaypoints()[0]->GetNumLinkedGroupsNeighbouring());
    // The remaining links are undone while both groups still exist.
    section.GetWaypoints()[0]->UnLinkGroup(&second);
    section.GetWaypoints()[1]->UnLinkGroup(&first);
    section.GetWaypoints()[2]->UnLinkGroup(&second);
}

TEST_F(WaypointTest, ASpawnPositionLiesBeyondTheViewTowardsAFartherNeighbourOrAtTheWaypoint)
{
    // Positions are taken from the camera's view, so the test holds for any view size: Edge lies
    // 10 inside the right border, Far 2000 beyond it and Near at the origin.
    GameCameraBounds const& view = m_camera->GetBounds();
    std::string const edge = std::to_string(view.m_maxX - 10.0f);
    std::string const far = std::to_string(view.m_maxX + 2000.0f);
    MapSection& section = Section((R"(
      <WayPointProperty id="Edge"><vector2 id="Position" value=")" + edge + R"(,0"/>
        <container id="Links"><string id="Far" value="Far"/><string id="Near" value="Near"/></container></WayPointProperty>
      <WayPointProperty id="Far"><vector2 id="Position" value=")" + far + R"(,0"/></WayPointProperty>
      <WayPointProperty id="Near"><vector2 id="Position" value="0,0"/></WayPointProperty>)")
                                      .c_str());
    // Section leaves the on-screen flags unset, and the spawn position depends on whether a
    // neighbour is on screen, so they have to be brought up to date first.
    section.Update();
    WayPointInstance* edgeWaypoint = section.GetWaypoints()[0];
    _Vector2<float> spawn;
    edgeWaypoint->GetSpawnPos(spawn, 70.0f);
    // Far is the neighbour farther out, so the spawn moves from Edge to the right by the 70 passed
    // in: maxX - 10 + 70 = maxX + 60. The comparison allows for rounding because the position went
    // through text.
    EXPECT_FLOAT_EQ(view.m_maxX + 60.0f, spawn.x);
    EXPECT_FLOAT_EQ(0.0f, spawn.y);
    // Near the camera with its only neighbour farther but on screen: its own position.
    WayPointInstance* nearWaypoint = section.GetWaypoints()[2];
    ASSERT_TRUE(edgeWaypoint->IsOnScreen());
    nearWaypoint->GetSpawnPos(spawn, 70.0f);
    EXPECT_EQ(0.0f, spawn.x);
    EXPECT_EQ(0.0f, spawn.y);
}

TEST_F(WaypointTest, AnExhaustedWaypointPoolIsReportedOnceAndTheSectionKeepsWhatItGot)
{
    Map& map = MapWithWaypoints(kTwoWayLinkAndC);
    std::vector<WayPointInstance*> taken;
    // Leaves exactly four waypoints free, one more than a single section of this map needs.
    while (map.GetWaypointPool().GetFreeCount() > 4)
    {
        taken.push_back(map.GetWaypointPool().Take());
    }
    ::testing::internal::CaptureStderr();
    // Both sections are filled here, and ClearPreviousSection is not called, so they hold
    // waypoints at the same time: three of the four go to the first and one remains.
    map.SetNextMapSection(Vantle::AsciiString("Plaza"));
    std::string const errors = ::testing::internal::GetCapturedStderr();
    size_t const first = errors.find("waypoint pool is exhausted");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, errors.find("waypoint pool is exhausted", first + 1));
    // The fly-in section took three, the current one the last.
    EXPECT_EQ(1u, map.GetCurrentSection()->GetWaypoints().size());
    // The one waypoint is A, whose link names B. B got no live waypoint, so the link is left out
    // and A has no neighbours.
    EXPECT_TRUE(map.GetCurrentSection()->GetWaypoints()[0]->GetNeighbours().empty());
    // The waypoints taken by hand belong to the map's pool and go back to it before the test ends.
    for (WayPointInstance* waypoint : taken)
    {
        map.GetWaypointPool().GiveBack(waypoint);
    }
}
} // namespace WaypointTestLocal
} // namespace
