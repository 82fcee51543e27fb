/*
 * Plays short battles between a landed robot and enemy units whose properties come from the
 * bundle's files. The fixture adds the projectile and enemy builders to the robot environment and
 * points the guns and the game clock at this test. SpawnGroup notes each unit's starting health,
 * from which the damage to the wave is worked out later, while the robot's damage is read from its
 * segments. The battle tests seed the random generator and step at a fixed rate, so their runs can
 * be repeated.
 */
#include "RobotTestSupport.h"

#include "game/entities/AngleIndex.h"
#include "game/entities/Drone.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/Gun.h"
#include "game/entities/Projectile.h"

#include <map>

namespace
{
namespace EnemyWaveTestLocal
{
using namespace RobotTestSupport;

const float kFrame = 1.0f / 60.0f;

/// A landed robot among the bundle's enemies and shots, with the session clock as game time.
class EnemyWaveTest : public ::testing::Test, public RobotEnvironment
{
protected:
    void SetUp() override
    {
        StartRobot();
        m_projectiles = new Projectile::Builder();
        m_enemies = new Enemy::Builder();
        // The casts give the braced list a single element type; two different builder pointers
        // would not form one.
        for (IEntityBuilder* builder : {static_cast<IEntityBuilder*>(m_projectiles), static_cast<IEntityBuilder*>(m_enemies)})
        {
            m_manager->AddBuilder(builder);
            builder->LoadContent();
        }
        ASSERT_TRUE(ParseInto(m_projectiles->GetPropertyContainer(), "Projectile.xml"));
        ASSERT_TRUE(ParseInto(m_enemies->GetPropertyContainer(), "Enemy.xml"));
        Gun::SetBuilders(m_projectiles, nullptr);
        EntityGameLinks::SetGameClockQuery(EntityGameLinks::GameClockQuery(this, &EnemyWaveTest::Clock));
        m_world.m_sectionMin = _Vector2<float>(-3000.0f, -3000.0f);
        m_world.m_sectionMax = _Vector2<float>(3000.0f, 3000.0f);
        m_world.m_gameState = GAME_STATE_GAME;
    }

    void TearDown() override
    {
        // Both hooks are static and outlast the test. The clock query is bound to this fixture, so
        // it has to be cleared before the object goes away.
        EntityGameLinks::SetGameClockQuery(EntityGameLinks::GameClockQuery());
        Gun::SetBuilders(nullptr, nullptr);
        StopRobot();
    }

    float Clock() { return m_world.m_sessionTime; }

    /// A formation of `count` units of the template in a line across the point, heading for it.
    void SpawnGroup(char const* name, _Vector2<float> const& at, _Vector2<float> const& goal, int count)
    {
        auto* group = new EnemyGroup();
        group->m_moveTarget = goal;
        for (int index = 0; index < count; ++index)
        {
            EntitySpawnInfo info;
            // The line starts at the given point and grows along y: three units stand at offsets
            // 0, 40 and 80, the first of them the leader.
            info.m_position = at + _Vector2<float>(0.0f, 40.0f * static_cast<float>(index));
            auto* enemy = static_cast<Enemy*>(m_manager->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString(name)));
            // A failed assertion leaves only this helper, not the test that called it, so callers
            // should check the number of units as well.
            ASSERT_NE(nullptr, enemy);
            group->AddMember(enemy);
            if (index == 0)
            {
                group->SetLeader(enemy);
            }
            // The group and the target are set before InitBehaviour, so the behaviour starts with
            // both in place.
            enemy->SetGroup(group);
            enemy->SetSpawnTargetPos(goal);
            enemy->InitBehaviour();
            m_health[enemy] = enemy->GetHealth();
        }
    }

    /// Health the wave has lost, counting the units that were removed as wholly lost.
    float EnemyHealthLost()
    {
        float lost = 0.0f;
        for (auto const& [enemy, start] : m_health)
        {
            // An inactive unit, or one without properties, counts as removed: its whole starting
            // health is lost and its current health is not read.
            bool const alive = enemy->IsActive() && enemy->GetEnemyProperties() != nullptr;
            lost += alive ? start - enemy->GetHealth() : start;
        }
        return lost;
    }

    static float SegmentHealthLost(Snake* snake)
    {
        float lost = 0.0f;
        // Measures against the maximum health, not a noted start, so the figure only means battle
        // damage if the chain was whole beforehand.
        for (SnakeSegment* segment = snake->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
        {
            lost += segment->GetMaxHealth() - segment->GetHealth();
        }
        return lost;
    }

    Projectile::Builder* m_projectiles = nullptr;
    Enemy::Builder* m_enemies = nullptr;
    std::map<Enemy*, float> m_health;
};

TEST_F(EnemyWaveTest, AWaveAndTheRobotDamageEachOther)
{
    Math::g_random = Math::Random(2024u);
    Snake* snake = MakeChain({"red", "orange", "blue", "red", "green"});
    snake->StartRampaging();
    SnakeProperties const& properties = *snake->GetSnakeProperties();
    // Waits out the flight and the landing, with 0.2 seconds to spare for rounding to whole
    // frames.
    RunFor(properties.m_flyInTime + properties.m_landingTime + 0.2f, kFrame);
    ASSERT_TRUE(snake->FinishedLanding());
    ASSERT_EQ(0.0f, SegmentHealthLost(snake));

    // The wave waits across the robot's path.
    _Vector2<float> const head = snake->GetHead()->GetPos();
    _Vector2<float> const ahead = AngleIndex::UnitVector(snake->GetAngle());
    // The heading turned by a quarter circle: for (1, 0) ahead, side is (0, 1). It spreads the
    // groups to both sides of the path.
    _Vector2<float> const side(-ahead.y, ahead.x);
    _Vector2<float> const front = head + ahead * 220.0f;
    SpawnGroup("infantry", front + side * 60.0f, head, 3);
    SpawnGroup("tank", front - side * 120.0f, head, 2);
    SpawnGroup("helicopter", head + side * 200.0f, head, 2);
    int const spawned = static_cast<int>(m_health.size());
    // Three infantry, two tanks and two helicopters. A group cut short by a failed spawn would
    // show here.
    ASSERT_EQ(7, spawned);
    EXPECT_EQ(7, m_enemies->GetCount());

    RunFor(8.0f, kFrame);
    EXPECT_GT(EnemyHealthLost(), 0.0f) << "the robot's turrets never hurt the wave";
    EXPECT_GT(SegmentHealthLost(snake), 0.0f) << "the wave never hurt the robot";
}

TEST_F(EnemyWaveTest, TheRobotsHeadPushesAGroundUnitAsideAndHurtsItAtMostFiveTimesASecond)
{
    Math::g_random = Math::Random(7u);
    Snake* snake = MakeChain({"red", "orange", "blue"});
    snake->StartRampaging();
    SnakeProperties const& properties = *snake->GetSnakeProperties();
    RunFor(properties.m_flyInTime + properties.m_landingTime + 0.2f, kFrame);
    ASSERT_TRUE(snake->FinishedLanding());
    SpawnGroup("tank", snake->GetPos(), snake->GetPos(), 1);
    // Only one unit was spawned, so the first entry of the map is the tank.
    Enemy* tank = m_health.begin()->first;
    float const start = tank->GetHealth();
    // Held in the robot's path: every frame the head touches it.
    int touches = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        // The head pushes the tank away on each contact, so it is put back every frame; otherwise
        // the contact would end and the damage interval would go untested.
        tank->SetPos(snake->GetPos());
        float const before = tank->GetHealth();
        Step(kFrame);
        touches += tank->GetHealth() < before ? 1 : 0;
        // Both stood on the same point before the step, where there is no direction between them,
        // and the push must still separate them.
        EXPECT_GT((tank->GetPos() - snake->GetPos()).Length(), 0.0f);
    }
    // Half a second of contact: hits at 0, 0.2+ and 0.4+ seconds.
    EXPECT_EQ(3, touches);
    // Three times the collision damage accounts for the whole loss, so nothing else hurt the tank.
    EXPECT_FLOAT_EQ(start - 3.0f * properties.m_collisionDamage, tank->GetHealth());
}

TEST_F(EnemyWaveTest, AShieldDroneCarriesTheSegmentsMiniShield)
{
    auto* drones = new Drone::Builder();
    m_manager->AddBuilder(drones);
    drones->LoadContent();
    ASSERT_TRUE(ParseInto(drones->GetPropertyContainer(), "Drone.xml"));
    Snake* snake = MakeChain({"red", "blue"});
    EntitySpawnInfo info;
    // The drone belongs to the first named segment, the red one, which comes right after the head.
    info.m_owner = snake->GetHead()->GetNextSegment();
    auto* drone = static_cast<Drone*>(m_manager->Create(ENTITY_TYPE_DRONE, &info, Vantle::AsciiString("shieldDrone")));
    ASSERT_NE(nullptr, drone);
    EXPECT_NE(nullptr, drone->GetPowerup());
    // However the shield answers, the hit counts as fully dealt.
    EXPECT_FLOAT_EQ(5.0f, drone->TakeDamage(5.0f, nullptr));
    // No check follows; these frames run the drone's updates after the hit.
    RunFor(0.5f, kFrame);
}

} // namespace EnemyWaveTestLocal
} // namespace
