// The waves of a running fight: the enemies they place start their behaviour at once (a turret
// settles on its post and fires, troops head for where they were sent), carry the phase that
// spawned them, and ground troops of a section left behind walk on along the new section's
// waypoints.
#include "game/app/GameStartSupport.h"
#include "game/app/ScenarioTestSupport.h"

#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Gun.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/world/Map.h"
#include "game/world/MapSection.h"
#include "game/world/PhaseProperties.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WayPointInstance.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldPropertyDeclare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace GameWavesTestLocal
{
/// More frames than the robot takes to reach the scenario's map section.
/// More frames than a turret takes to turn to the robot and fire its first salvo.
const int kMostAimingFrames = 600;
/// Frames in which troops sent off must have closed on where they were sent. A tank turns on the
/// spot before it drives, at most half a turn at 60 degrees a second; its turret, which steers it,
/// turns only once the tank is on screen and is held a moment after it was loaded, so a tank
/// coming in from beyond the view may turn round twice: seven seconds.
const int kMarchFrames = 420;
/// Where a turret is put beside the robot: well inside its gun's reach.
const float kTurretDistance = 300.0f;

float Distance(_Vector2<float> const& a, _Vector2<float> const& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class GameWavesTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// Attacks the first city and runs until its first scenario executes with the robot landed
    /// and the section's waypoints in view; null when that never comes.
    Scenario* StartFight()
    {
        Attack();
        GameSession* session = m_game.GetCurrentSession();
        if (session == nullptr)
        {
            return nullptr;
        }
        Scenario& scenario = session->GetScenario();
        for (int frame = 0; frame < ScenarioTestSupport::kMostTravelFrames && !InFight(*session); ++frame)
        {
            Run(1);
        }
        return InFight(*session) ? &scenario : nullptr;
    }

    static bool InFight(GameSession& session)
    {
        MapSection* section = session.GetMap().GetCurrentSection();
        Snake* robot = session.GetSnake();
        if (section == nullptr || robot == nullptr || !robot->FinishedLanding() ||
            session.GetScenario().GetState() != Scenario::STATE_EXECUTING)
        {
            return false;
        }
        std::vector<WayPointInstance*> const& waypoints = section->GetWaypoints();
        return std::any_of(waypoints.begin(), waypoints.end(),
                           [](WayPointInstance* waypoint) { return waypoint->IsOnScreen() && !waypoint->GetNeighbours().empty(); });
    }

    void RunUntilExecuting(Scenario& scenario)
    {
        ScenarioTestSupport::RunUntilExecuting(scenario, [this]() { Run(1); });
    }

    static std::vector<Enemy*> LivingEnemies() { return ScenarioTestSupport::LivingEnemies(); }

    /// The enemies that one spawn of the phase's group of that index placed through the main
    /// wave manager, as its update does.
    std::vector<Enemy*> SpawnFromPhase(Scenario& scenario, char const* phaseName, int groupIndex)
    {
        PhaseProperties* phase = scenario.GetManager()->GetPhaseProps(Vantle::AsciiString(phaseName));
        if (phase == nullptr)
        {
            ADD_FAILURE() << "no phase " << phaseName;
            return std::vector<Enemy*>();
        }
        std::vector<Enemy*> const before = LivingEnemies();
        WaveManager& waves = scenario.GetMainWaves();
        waves.StartPhase(phase);
        EXPECT_TRUE(waves.SpawnGroup(phase->GetGroup(groupIndex)));
        std::vector<Enemy*> spawned;
        for (Enemy* enemy : LivingEnemies())
        {
            if (std::find(before.begin(), before.end(), enemy) == before.end())
            {
                spawned.push_back(enemy);
            }
        }
        return spawned;
    }

    bool Alive(Enemy* enemy) const
    {
        std::vector<Enemy*> const living = LivingEnemies();
        return std::find(living.begin(), living.end(), enemy) != living.end();
    }
};

// A turret is placed at a free point of the section and settles there at once; put beside the
// robot, it turns and fires. A turret left in its spawn state would drift and never shoot.
TEST_F(GameWavesTest, AWaveTurretSettlesOnItsPostCarriesItsPhaseAndFiresAtTheRobot)
{
    Scenario* scenario = StartFight();
    ASSERT_NE(nullptr, scenario);
    std::vector<Enemy*> const spawned = SpawnFromPhase(*scenario, "PhaseArmour", 2);
    ASSERT_EQ(1u, spawned.size());
    Enemy* turret = spawned[0];
    ASSERT_EQ(EnemyBehaviour::ENEMYBEHAVIOUR_TURRET, turret->GetEnemyProperties()->m_behaviour);
    EXPECT_EQ(Enemy::STATE_IDLE, turret->GetState());
    EXPECT_EQ(Vantle::AsciiString("PhaseArmour").Hash(), turret->GetSpawnPhaseKey());
    EXPECT_EQ(Vantle::AsciiString("PhaseArmour").Hash(), scenario->GetMainWaves().GetPhaseHash());

    Snake* robot = m_game.GetCurrentSession()->GetSnake();
    ASSERT_NE(nullptr, robot);
    _Vector2<float> const head = robot->GetHead()->GetPos();
    turret->SetPos(_Vector2<float>(head.x + kTurretDistance, head.y));
    ASSERT_GT(turret->GetGunCount(), 0);
    bool fired = false;
    for (int frame = 0; frame < kMostAimingFrames && !fired && Alive(turret); ++frame)
    {
        Run(1);
        fired = Alive(turret) && turret->GetGun(0)->GetLastProjectile() != nullptr;
    }
    EXPECT_TRUE(fired);
}

// Ground troops walk in from the waypoint beyond the view that they were sent to: they start
// moving at once and close on it, once they have turned towards it.
TEST_F(GameWavesTest, WaveTroopsHeadForTheWaypointTheyWereSentTo)
{
    Scenario* scenario = StartFight();
    ASSERT_NE(nullptr, scenario);
    std::vector<Enemy*> const spawned = SpawnFromPhase(*scenario, "PhaseArmour", 0);
    ASSERT_FALSE(spawned.empty());
    Enemy* leader = spawned[0]->GetGroup() != nullptr ? spawned[0]->GetGroup()->GetLeader() : nullptr;
    ASSERT_NE(nullptr, leader);
    WayPointInstance* waypoint = leader->GetWaypoint();
    ASSERT_NE(nullptr, waypoint);
    EXPECT_EQ(static_cast<int>(m_game.GetCurrentSession()->GetMap().GetCurrentSection()->GetSectionId()),
              leader->GetSectionId());
    for (Enemy* enemy : spawned)
    {
        // Sent to the waypoint, spread across the way by at most half the entry's 100 units.
        EXPECT_EQ(waypoint->GetPosition().x, enemy->GetMoveTarget().x);
        EXPECT_LE(std::fabs(enemy->GetMoveTarget().y - waypoint->GetPosition().y), 50.0f);
        EXPECT_EQ(Enemy::STATE_MOVING, enemy->GetState());
        EXPECT_EQ(Vantle::AsciiString("PhaseArmour").Hash(), enemy->GetSpawnPhaseKey());
    }
    float const start = Distance(leader->GetPos(), waypoint->GetPosition());
    bool closed = false;
    for (int frame = 0; frame < kMarchFrames && !closed && Alive(leader); ++frame)
    {
        Run(1);
        closed = Alive(leader) && Distance(leader->GetPos(), waypoint->GetPosition()) < start;
    }
    ASSERT_TRUE(Alive(leader));
    EXPECT_TRUE(closed);
}

// When the robot moves on to a new section, ground troops of the section left behind are not
// dropped: they head for a waypoint of the new section and are counted there.
TEST_F(GameWavesTest, GroundTroopsOfASectionLeftBehindWalkOnAlongTheNewSectionsWaypoints)
{
    Scenario* scenario = StartFight();
    ASSERT_NE(nullptr, scenario);
    Map& map = m_game.GetCurrentSession()->GetMap();
    MapSection* old = map.GetCurrentSection();
    ASSERT_NE(nullptr, old);
    // The next scenario lays a new section; troops are placed in the old one.
    scenario->Init(scenario->GetProperties(), scenario->GetManager(), 0);
    ASSERT_EQ(Scenario::STATE_TRAVELLING, scenario->GetState());
    MapSection* next = map.GetCurrentSection();
    ASSERT_NE(old, next);
    WayPointInstance* oldWaypoint = old->GetOnScreenWaypoint();
    ASSERT_NE(nullptr, oldWaypoint);
    EnemyGroup* group = new EnemyGroup();
    EntitySpawnInfo info;
    info.m_position = oldWaypoint->GetPosition();
    Enemy* trooper = static_cast<Enemy*>(EntityManager::GetInstance()->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("tank")));
    ASSERT_NE(nullptr, trooper);
    group->AddMember(trooper);
    group->SetLeader(trooper);
    group->SetNextWaypoint(oldWaypoint);
    trooper->SetGroup(group);
    trooper->SetSpawnTargetPos(oldWaypoint->GetPosition());
    trooper->InitBehaviour();
    ASSERT_EQ(static_cast<int>(old->GetSectionId()), trooper->GetSectionId());

    // The scenario clears the old section as the robot arrives (the walk there is long enough
    // for troops that stay behind to leave the view and be dropped): cleared while the tank lives.
    map.ClearPreviousSection();
    ASSERT_EQ(1u, map.GetActiveSections().size());
    Run(1);
    ASSERT_TRUE(Alive(trooper)) << "the tank was lost on the way";
    std::vector<WayPointInstance*> const& waypoints = next->GetWaypoints();
    WayPointInstance* heading = trooper->GetWaypoint();
    ASSERT_NE(waypoints.end(), std::find(waypoints.begin(), waypoints.end(), heading));
    EXPECT_EQ(static_cast<int>(next->GetSectionId()), trooper->GetSectionId());
    EXPECT_EQ(1, std::count(heading->GetLinkedGroups().begin(), heading->GetLinkedGroups().end(), group));
    EXPECT_EQ(Enemy::STATE_MOVING, trooper->GetState());
}

// What the enemies ask of the map during a fight is there: the section has on-screen waypoints a
// dropship may land at, and the groups walking its waypoints are counted at their neighbours.
TEST_F(GameWavesTest, TheFightsSectionOffersDropshipWaypointsAndCountsTheGroupsOnItsWaypoints)
{
    Scenario* scenario = StartFight();
    ASSERT_NE(nullptr, scenario);
    MapSection* section = m_game.GetCurrentSession()->GetMap().GetCurrentSection();
    ASSERT_NE(nullptr, section);
    WayPointInstance* landing = section->GetDropshipWaypoint();
    ASSERT_NE(nullptr, landing);
    EXPECT_TRUE(landing->IsOnScreen());
    EXPECT_FALSE(landing->GetNeighbours().empty());

    std::vector<Enemy*> const spawned = SpawnFromPhase(*scenario, "PhaseArmour", 0);
    ASSERT_FALSE(spawned.empty());
    WayPointInstance* waypoint = spawned[0]->GetWaypoint();
    ASSERT_NE(nullptr, waypoint);
    ASSERT_FALSE(waypoint->GetNeighbours().empty());
    for (WayPointInstance* neighbour : waypoint->GetNeighbours())
    {
        EXPECT_GE(neighbour->GetNumLinkedGroupsNeighbouring(), 1u);
    }
}
} // namespace GameWavesTestLocal
