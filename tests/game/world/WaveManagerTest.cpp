/*
 * Drives a WaveManager without a running game: phases and maps are parsed from small XML strings,
 * and time passes only in the Update calls a test makes. A test builds its phase, gives the
 * manager the fixture's map and starts the phase, then either runs frames or calls SpawnGroup
 * itself to leave out the timing. Results are read from the manager's counters and from the
 * enemies in the fixture's entity manager. Those enemies outlive the WaveManager that made them,
 * so loops that spawn per case empty the world after each round.
 */
#include "CityTestSupport.h"

#include "game/world/PhaseProperties.h"

#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"

#include <map>
#include <set>
#include <string>

namespace
{
namespace WaveManagerTestLocal
{
using CityTestSupport::CityFixture;

/// Group costs by template name, for the selection tests.
class CostTable : public IEnemyTemplateSource
{
public:
    // Writes `out` only when the name is known; for an unknown name it returns false and leaves
    // `out` as the caller had it.
    bool FindEnemyTemplate(Vantle::AsciiString const& name, EnemyTemplateInfo& out) const override
    {
        auto const found = m_points.find(name._GetPtr());
        if (found == m_points.end())
        {
            return false;
        }
        out.m_pointValue = found->second;
        // All templates share one behaviour, so the groups in the selection tests differ by cost
        // alone.
        out.m_behaviour = EnemyBehaviour::ENEMYBEHAVIOUR_HELICOPTER;
        return true;
    }

    std::map<std::string, int> m_points;
};

/// A group of one entry: `count` enemies of the template, placed without scatter. Each group
/// gets an id of its own.
std::string Group(char const* enemyType, int count, char const* extra = "")
{
    // The counter is never reset, so ids keep growing from test to test and no test may rely on a
    // particular one. It keeps groups apart when several are joined into one phase.
    static int s_groups = 0;
    // The text in `extra` lands beside spawnDelay, before the Enemies container, so it can hold
    // settings of the group but not of its entry.
    return std::string(R"(<WaveEnemyGroup id="G)") + std::to_string(++s_groups) + R"("><float id="spawnDelay" value="0"/>)" + extra +
           R"(<container id="Enemies"><WaveEnemy id="E"><string id="EnemyType" value=")" + enemyType +
           R"("/><int id="numberToSpawn" value=")" + std::to_string(count) +
           R"("/><float id="spawnOffsetPerpendicularRange" value="0"/></WaveEnemy></container></WaveEnemyGroup>)";
}

class WaveManagerTest : public CityFixture
{
protected:
    void SetUp() override
    {
        CityFixture::SetUp();
        // The key has to match the texture named by the section in HubSection.
        m_textureSizes["ground/plaza"] = {1024, 640};
    }

    // Builds a phase from XML: `settings` goes directly under the phase and `groups` inside its
    // Groups container, in the order that GetGroup(index) later uses. The tests pass the raw
    // pointer to a WaveManager, so they declare the returned pointer first; locals are destroyed
    // in reverse order, and the phase then outlasts the manager.
    _GamePropertyPtr<PhaseProperties> Phase(std::string const& groups, char const* settings = "")
    {
        std::string const xml = std::string(R"(<PhaseProperties id="PhaseTest">)") + settings + R"(<container id="Groups">)" +
                                groups + "</container></PhaseProperties>";
        _GamePropertyPtr<PhaseProperties> phase(new PhaseProperties());
        TiXmlDocument document;
        document.Parse(xml.c_str());
        phase->Parse(document.RootElement());
        phase->SetupDefaults();
        return phase;
    }

    /// A map whose current section holds a hub on screen at the origin and two waypoints far off
    /// screen linked to it, plus a lone turret point.
    MapSection& HubSection()
    {
        // The tests pick waypoints by their place in this list: 0 is Hub, 1 East, 2 West and 3
        // Post. Hub gives no position and so sits at the origin. Post has no links, which is what
        // makes it a turret point. Reordering the entries breaks those indices.
        Map& map = MakeMap(R"(<ContinentProperties id="Test"><container id="MapSections">
          <MapSectionProperties id="Plaza"><string id="texture" value="ground/plaza"/><container id="Waypoints">
            <WayPointProperty id="Hub"><container id="Links"><string id="East" value="East"/><string id="West" value="West"/></container></WayPointProperty>
            <WayPointProperty id="East"><vector2 id="Position" value="3000,0"/></WayPointProperty>
            <WayPointProperty id="West"><vector2 id="Position" value="-3000,0"/></WayPointProperty>
            <WayPointProperty id="Post"><vector2 id="Position" value="0,3000"/></WayPointProperty>
          </container></MapSectionProperties></container></ContinentProperties>)");
        map.SetNextMapSection(Vantle::AsciiString("Plaza"));
        map.ClearPreviousSection();
        // No time passes in this update. Tests read the on-screen state of the waypoints after it,
        // and the dropship test asserts that Hub is on screen.
        map.Update(0.0f);
        return *map.GetCurrentSection();
    }

    /// The living enemies not in `before`.
    std::vector<Enemy*> EnemiesSince(std::set<Enemy*> const& before = std::set<Enemy*>()) const
    {
        // Walks the entity manager's list of enemies and compares by pointer, so a snapshot in
        // `before` is only good while none of its enemies is destroyed and replaced. With the
        // default empty set it returns every enemy in the list.
        std::vector<Enemy*> found;
        for (IEntity* entity = m_manager.GetFirst(ENTITY_TYPE_ENEMY); entity != nullptr; entity = entity->GetNext())
        {
            Enemy* enemy = static_cast<Enemy*>(entity);
            if (before.count(enemy) == 0)
            {
                found.push_back(enemy);
            }
        }
        return found;
    }

    /// Frames of `dt` for `seconds` with a generous budget.
    void Run(WaveManager& waves, float seconds, float dt)
    {
        // Adding a half rounds to the nearest frame count. Without it, a quotient such as 30 /
        // (1/30) that comes out just below 900 would lose a frame.
        int const frames = static_cast<int>(seconds / dt + 0.5f);
        for (int frame = 0; frame < frames; ++frame)
        {
            // Only the manager is advanced: the enemies are not stepped here and no points are
            // reported for them, so living enemies do not use up the budget during a Run.
            waves.Update(dt, 100, 100, 1.0f, 1.0f);
            waves.PostUpdate();
        }
    }
};

TEST_F(WaveManagerTest, AnEndlessPhaseNeverFinishesAndKeepsSpawning)
{
    // A PhaseTime of zero means that the phase has no end. There is then no length to measure
    // progress against, and it stays at 0.
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("chopper", 1), R"(<float id="PhaseTime" value="0"/>)");
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.Init();
    waves.StartPhase(phase.Get());
    Run(waves, 30.0f, 1.0f / 30.0f);
    EXPECT_FALSE(waves.IsPhaseFinished());
    EXPECT_EQ(0.0f, waves.GetPhaseProgress());
    i32 const spawned = waves.GetEnemiesSpawned();
    EXPECT_GT(spawned, 20);
    Run(waves, 5.0f, 1.0f / 30.0f);
    EXPECT_GT(waves.GetEnemiesSpawned(), spawned);
}

TEST_F(WaveManagerTest, WavesAdvanceByElapsedTimeWhateverTheFrameRate)
{
    char const* const settings = R"(<float id="PhaseTime" value="10.5"/>)";
    std::vector<i32> spawned;
    // Ten seconds are 300 frames at 1/30 and 600 at 1/60. The phase lasts 10.5 seconds, so it
    // still runs after the first call, and 0.6 seconds more bring it to 10.6, with room for
    // rounding in the summed frame times.
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f})
    {
        _GamePropertyPtr<PhaseProperties> phase = Phase(Group("chopper", 1), settings);
        WaveManager waves;
        waves.SetMap(m_map.get());
        waves.Init();
        waves.StartPhase(phase.Get());
        Run(waves, 10.0f, dt);
        EXPECT_FALSE(waves.IsPhaseFinished());
        Run(waves, 0.6f, dt);
        EXPECT_TRUE(waves.IsPhaseFinished());
        spawned.push_back(waves.GetEnemiesSpawned());
        // The destroy call and the zero-length step together clear the world, so the second frame
        // rate starts with the same free enemies as the first.
        m_manager.DestroyAllEntities();
        Step(0.0f);
    }
    // Ten groups of one chopper within 10.5 seconds is about one a second. The second check
    // compares the two frame rates exactly, without tolerance.
    EXPECT_EQ(10, spawned[0]);
    EXPECT_EQ(spawned[0], spawned[1]);
}

TEST_F(WaveManagerTest, TheWaveLimitCountsEnemiesNotGroups)
{
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("chopper", 2), R"(<int id="numWavesLimit" value="3"/>)");
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.Init();
    waves.StartPhase(phase.Get());
    Run(waves, 20.0f, 1.0f / 30.0f);
    // After the first group 2 of 3 are out, so another may come; it brings the count to 4 and ends
    // the spawning. The limit is checked between groups, and the group that crosses it is still
    // placed whole. Counting groups instead would have given 6.
    EXPECT_EQ(4, waves.GetEnemiesSpawned());
}

TEST_F(WaveManagerTest, SelectionWeighsCheapGroupsAndNarrowsToWhatFits)
{
    // The manager is handed a pointer to this table, so it is declared outside the loop and
    // outlives each WaveManager made there.
    CostTable costs;
    for (int points : {10, 20, 40, 60, 70})
    {
        costs.m_points["p" + std::to_string(points)] = points;
    }
    struct Case
    {
        std::vector<int> m_groups;
        int m_budget;
        WaveManager::GroupSelectionType m_type;
        std::vector<bool> m_masked;
        std::vector<float> m_maxima;
    };
    // The expected maximum is the points per spawn minus the group's cost plus one: 50 - 10 + 1 =
    // 41, 50 - 60 + 1 = -9. It is worked out for masked groups as well, which is why negative
    // values appear. Masking then depends on the selection type and on whether any group fits.
    Case const cases[] = {
        // Allowed 100 at half a spawn each: 50 points a spawn.
        {{10, 40, 60}, 50, WaveManager::GROUP_SELECTION_WEIGHTED, {false, false, true}, {41.0f, 11.0f, -9.0f}},
        // Everything too dear: only the cheapest stay.
        {{60, 70, 60}, 50, WaveManager::GROUP_SELECTION_WEIGHTED, {false, true, false}, {-9.0f, -19.0f, -9.0f}},
        // The dearest that fit.
        {{10, 20, 20}, 50, WaveManager::GROUP_SELECTION_MOST_EXPENSIVE, {true, false, false}, {41.0f, 31.0f, 31.0f}},
    };
    for (Case const& test : cases)
    {
        std::string groups;
        for (int points : test.m_groups)
        {
            groups += Group(("p" + std::to_string(points)).c_str(), 1);
        }
        _GamePropertyPtr<PhaseProperties> phase = Phase(groups);
        WaveManager waves(&costs);
        waves.SetMap(m_map.get());
        waves.StartPhase(phase.Get());
        WaveEnemyGroup* chosen = waves.SelectNextGroup(test.m_budget, 100, 100, 0, test.m_type);
        ASSERT_NE(nullptr, chosen);
        for (u32 index = 0; index < test.m_groups.size(); ++index)
        {
            SCOPED_TRACE(index);
            RandomSelectorRegrowth::ChanceItem const& item = waves.GetGroupSelector().GetItem(index);
            EXPECT_EQ(test.m_masked[index], item.m_masked);
            EXPECT_EQ(test.m_maxima[index], item.m_maximumChance);
            // Which of the unmasked groups comes out is left open; the test only rules out that a
            // masked one is chosen.
            if (item.m_masked)
            {
                EXPECT_NE(phase->GetGroup(static_cast<int>(index)), chosen);
            }
        }
    }
}

TEST_F(WaveManagerTest, APhaseWithoutGroupsSelectsAndSpawnsNothing)
{
    _GamePropertyPtr<PhaseProperties> phase = Phase("");
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.StartPhase(phase.Get());
    // An empty phase yields null rather than a group, and the frames run afterwards must cope with
    // having nothing pending.
    EXPECT_EQ(nullptr, waves.SelectNextGroup(50, 100, 100, 0, WaveManager::GROUP_SELECTION_WEIGHTED));
    Run(waves, 5.0f, 0.1f);
    EXPECT_EQ(0, waves.GetEnemiesSpawned());
    // The hash tells which phase was started, even one that can spawn nothing; a manager that
    // never started a phase reports 0.
    EXPECT_EQ(phase->GetID().Hash(), waves.GetPhaseHash());
    WaveManager idle;
    idle.SetMap(m_map.get());
    EXPECT_EQ(0u, idle.GetPhaseHash());
}

TEST_F(WaveManagerTest, SeparateFormationsEachHaveTheirLeaderAndTheSameFirstWaypoint)
{
    MapSection& section = HubSection();
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("target", 3, R"(<bool id="separateFormations" value="true"/>)"));
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.Init();
    waves.StartPhase(phase.Get());
    ASSERT_TRUE(waves.SpawnGroup(phase->GetGroup(0)));
    std::vector<Enemy*> const spawned = EnemiesSince();
    ASSERT_EQ(3u, spawned.size());
    // A set drops duplicates, so its size shows that the three enemies have three different
    // groups. Leading its own group is checked for each enemy as well.
    std::set<EnemyGroup*> formations;
    for (Enemy* enemy : spawned)
    {
        EnemyGroup* group = enemy->GetGroup();
        ASSERT_NE(nullptr, group);
        formations.insert(group);
        EXPECT_EQ(enemy, group->GetLeader());
        // Objective troops gather about the waypoint nearest the section's centre.
        EXPECT_EQ(section.GetWaypoints()[0], group->GetCurrentWaypoint());
    }
    EXPECT_EQ(3u, formations.size());
    EXPECT_EQ(3u, waves.GetObjectiveEnemiesSpawned());
    // All three formations are registered with the same waypoint, so its count rises by one per
    // formation.
    EXPECT_EQ(3u, section.GetWaypoints()[0]->GetNumLinkedGroups());
}

TEST_F(WaveManagerTest, SpawnedEnemiesCarryThePhaseAndStartTheirBehaviourTowardsTheirTarget)
{
    MapSection& section = HubSection();
    struct Case
    {
        char const* m_enemyType;
        int m_state;
        _Vector2<float> m_target;
    };
    // A turret settles on its post at once; a helicopter flies for the view's centre.
    Case const cases[] = {
        {"gunpost", Enemy::STATE_IDLE, section.GetWaypoints()[3]->GetPosition()},
        {"chopper", Enemy::STATE_MOVING, _Vector2<float>(0.0f, 0.0f)},
    };
    for (Case const& test : cases)
    {
        SCOPED_TRACE(test.m_enemyType);
        _GamePropertyPtr<PhaseProperties> phase = Phase(Group(test.m_enemyType, 1));
        WaveManager waves;
        waves.SetMap(m_map.get());
        waves.Init();
        waves.StartPhase(phase.Get());
        ASSERT_TRUE(waves.SpawnGroup(phase->GetGroup(0)));
        std::vector<Enemy*> const spawned = EnemiesSince();
        ASSERT_EQ(1u, spawned.size());
        EXPECT_EQ(phase->GetID().Hash(), spawned[0]->GetSpawnPhaseKey());
        EXPECT_EQ(test.m_state, spawned[0]->GetState());
        EXPECT_EQ(test.m_target.x, spawned[0]->GetMoveTarget().x);
        EXPECT_EQ(test.m_target.y, spawned[0]->GetMoveTarget().y);
        // EnemiesSince is called without a snapshot and must find exactly one enemy, so the first
        // case's turret has to be gone before the chopper spawns.
        m_manager.DestroyAllEntities();
        Step(0.0f);
    }
}

TEST_F(WaveManagerTest, AnEntryThatNeverSpawnsCreatesNothing)
{
    _GamePropertyPtr<PhaseProperties> phase = Phase(R"(<WaveEnemyGroup id="G">
      <container id="Enemies"><WaveEnemy id="E"><string id="EnemyType" value="chopper"/><int id="numberToSpawn" value="5"/>
      <float id="chanceToSpawn" value="0"/></WaveEnemy></container></WaveEnemyGroup>)");
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.StartPhase(phase.Get());
    // The entry asks for five enemies, but with a chance of zero none is made, and a group that
    // made none reports failure.
    EXPECT_FALSE(waves.SpawnGroup(phase->GetGroup(0)));
    EXPECT_EQ(0, waves.GetEnemiesSpawned());
}

TEST_F(WaveManagerTest, GroundTroopsDropFromIdleDropshipsTowardsTheirWaypointsLinksInTurn)
{
    MapSection& section = HubSection();
    WayPointInstance* hub = section.GetWaypoints()[0];
    ASSERT_TRUE(hub->IsOnScreen());
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("carrier", 1) + Group("trooper", 1));
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.StartPhase(phase.Get());
    // Two dropships, each from its own direction.
    ASSERT_TRUE(waves.SpawnGroup(phase->GetGroup(0)));
    ASSERT_TRUE(waves.SpawnGroup(phase->GetGroup(0)));
    ASSERT_EQ(2u, waves.GetDropships().size());
    // Dropships still on their way drop nothing.
    EXPECT_FALSE(waves.SpawnGroup(phase->GetGroup(1)));
    for (WaveManager::DropshipEntry const& entry : waves.GetDropships())
    {
        EXPECT_EQ(hub, entry.m_enemy->GetGroup()->GetCurrentWaypoint());
        // The entities are not stepped in this test, so the dropships would never arrive by
        // themselves. Setting them idle stands for arrival and lets them release troops.
        entry.m_enemy->SetState(Enemy::STATE_IDLE);
    }
    std::map<Enemy*, std::vector<float>> targetsByDropship;
    for (int drop = 0; drop < 8; ++drop)
    {
        std::vector<Enemy*> const existing = EnemiesSince();
        ASSERT_TRUE(waves.SpawnGroup(phase->GetGroup(1)));
        std::vector<Enemy*> const dropped = EnemiesSince(std::set<Enemy*>(existing.begin(), existing.end()));
        ASSERT_EQ(1u, dropped.size());
        Enemy* trooper = dropped[0];
        Enemy* source = nullptr;
        for (WaveManager::DropshipEntry const& entry : waves.GetDropships())
        {
            // A trooper starts at exactly the position of its dropship, so equal coordinates
            // identify the source. This works because the two dropships came from different
            // directions and do not share a position.
            source = entry.m_enemy->GetPos().x == trooper->GetPos().x && entry.m_enemy->GetPos().y == trooper->GetPos().y
                         ? entry.m_enemy
                         : source;
        }
        ASSERT_NE(nullptr, source);
        // The trooper heads for its spawn target.
        EXPECT_EQ(Enemy::STATE_MOVING, trooper->GetState());
        EXPECT_EQ(0.0f, trooper->GetMoveTarget().y);
        targetsByDropship[source].push_back(trooper->GetMoveTarget().x);
    }
    EXPECT_EQ(2u, targetsByDropship.size());
    // Each dropship keeps its own turn over Hub's links: its first trooper goes East to 3000, its
    // second West to -3000, its third East again. A turn shared by both ships would break this
    // order whenever the drops alternate between them.
    for (auto const& entry : targetsByDropship)
    {
        for (size_t index = 0; index < entry.second.size(); ++index)
        {
            EXPECT_EQ(index % 2 == 0 ? 3000.0f : -3000.0f, entry.second[index]);
        }
    }
    // Marking the dropship is not enough; its entry leaves the list in PostUpdate, which takes the
    // count from 2 to 1.
    waves.GetDropships().front().m_enemy->SetToDestroy();
    waves.PostUpdate();
    EXPECT_EQ(1u, waves.GetDropships().size());
}

TEST_F(WaveManagerTest, AGroupWithNoPlaceIsDroppedAndAnotherChosenNextFrame)
{
    // Ground troops without a map have nowhere to walk in from.
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("trooper", 2));
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.StartPhase(phase.Get());
    // Half a second is enough to choose a group but not to spawn it. The next 0.6 seconds bring
    // the total to 1.1, when the spawn is tried and fails. The failure clears the pending group
    // and sets the timer to zero, and the following update chooses anew.
    waves.Update(0.5f, 100, 100, 1.0f, 1.0f);
    ASSERT_NE(nullptr, waves.GetPendingGroup());
    waves.Update(0.6f, 100, 100, 1.0f, 1.0f);
    EXPECT_EQ(nullptr, waves.GetPendingGroup());
    EXPECT_EQ(0.0f, waves.GetSpawnTimer());
    EXPECT_EQ(0, waves.GetEnemiesSpawned());
    waves.Update(0.1f, 100, 100, 1.0f, 1.0f);
    EXPECT_NE(nullptr, waves.GetPendingGroup());
}

TEST_F(WaveManagerTest, AZeroShareOfTheBudgetDropsThePendingGroup)
{
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("chopper", 1));
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.StartPhase(phase.Get());
    waves.Update(0.1f, 100, 100, 1.0f, 1.0f);
    ASSERT_NE(nullptr, waves.GetPendingGroup());
    // One call stands for one living enemy: it adds 7 to the points and 1 to the count.
    waves.AddEnemyPoints(7);
    // Two seconds would be enough to spawn the pending chopper, but the last argument, the share,
    // is zero, so the group is dropped instead.
    waves.Update(2.0f, 100, 100, 1.0f, 0.0f);
    EXPECT_EQ(nullptr, waves.GetPendingGroup());
    EXPECT_EQ(0, waves.GetEnemiesSpawned());
    // The reports stay until a frame with a budget compares them.
    EXPECT_EQ(7, waves.GetReportedEnemyPoints());
    EXPECT_EQ(1u, waves.GetReportedEnemyCount());
}

TEST_F(WaveManagerTest, LivingEnemiesFillTheBudgetAndHoldBackTheNextGroup)
{
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("chopper", 2));
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.StartPhase(phase.Get());
    waves.Update(0.1f, 10, 100, 1.0f, 1.0f);
    ASSERT_NE(nullptr, waves.GetPendingGroup());
    // The group costs its entry's 3 points; 8 of the 10 are alive.
    for (int frame = 0; frame < 30; ++frame)
    {
        // With the group's 3 points the total would be 8 + 3 = 11, over the budget of 10, so the
        // group waits for all 3 seconds. The points are reported anew each frame because an update
        // with a budget uses them up. The one update after the loop has no report, sees 0 + 3 and
        // spawns both choppers.
        waves.AddEnemyPoints(8);
        waves.Update(0.1f, 10, 100, 1.0f, 1.0f);
    }
    EXPECT_EQ(0, waves.GetEnemiesSpawned());
    EXPECT_NE(nullptr, waves.GetPendingGroup());
    waves.Update(0.1f, 10, 100, 1.0f, 1.0f);
    EXPECT_EQ(2, waves.GetEnemiesSpawned());
}

TEST_F(WaveManagerTest, AnExhaustedEnemyPoolIsReportedOnceAndTheWavesGoOn)
{
    EntitySpawnInfo info;
    // Takes enemies until Create returns null, which leaves the pool with none to give.
    while (m_manager.Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("chopper")) != nullptr)
    {
    }
    _GamePropertyPtr<PhaseProperties> phase = Phase(Group("chopper", 2));
    WaveManager waves;
    waves.SetMap(m_map.get());
    waves.StartPhase(phase.Get());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(waves.SpawnGroup(phase->GetGroup(0)));
    EXPECT_FALSE(waves.SpawnGroup(phase->GetGroup(0)));
    std::string const errors = ::testing::internal::GetCapturedStderr();
    size_t const first = errors.find("an enemy could not be made");
    ASSERT_NE(std::string::npos, first);
    // Searching on from just past the first match shows that the second failed spawn printed
    // nothing.
    EXPECT_EQ(std::string::npos, errors.find("an enemy could not be made", first + 1));
    m_manager.DestroyAllEntities();
    Step(0.0f);
    // Clearing the world gives the enemies back to the pool, and the same manager can spawn again
    // after its earlier failures.
    EXPECT_TRUE(waves.SpawnGroup(phase->GetGroup(0)));
}

TEST_F(WaveManagerTest, PreSpawningPlacesGroupsUntilThePointsOrTheLimitRunOut)
{
    struct Case
    {
        char const* m_settings;
        int m_points;
        i32 m_enemies;
    };
    // Choppers cost 3: 10 points take four groups (the last one overdraws), a limit of 2 two.
    Case const cases[] = {{"", 10, 4}, {R"(<int id="numWavesLimit" value="2"/>)", 10, 2}};
    // Without a limit the points go 10, 7, 4, 1, -2: a group is placed while any points are left,
    // so the fourth still comes. With the limit of 2, placing stops at 4 points left. Pre-spawning
    // also makes the phase the current one, without a call to StartPhase.
    for (Case const& test : cases)
    {
        _GamePropertyPtr<PhaseProperties> phase = Phase(Group("chopper", 1), test.m_settings);
        WaveManager waves;
        waves.SetMap(m_map.get());
        waves.Init();
        waves.PreSpawnPhase(phase.Get(), test.m_points);
        EXPECT_EQ(test.m_enemies, waves.GetEnemiesSpawned());
        EXPECT_EQ(phase.Get(), waves.GetCurrentPhase());
        m_manager.DestroyAllEntities();
        Step(0.0f);
    }
}
} // namespace WaveManagerTestLocal
} // namespace
