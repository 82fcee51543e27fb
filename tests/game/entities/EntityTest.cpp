/*
 * Pins down the rules shared by entities: angle wrapping, damage and healing, the single destroy
 * per life, collision bit matching and the hooks that switch themselves off. Angle and collision
 * bit tests use bare entities, while the health and hook tests spawn them through a builder
 * registered with the fixture's manager. Death is a two-step affair: an entity is first marked,
 * and its Destroy() runs when the builder removes its dead and returns them to the pool.
 */
#include "EntityTestSupport.h"

#include "game/base/DebugEnums.h"

#include <gtest/gtest.h>

namespace
{
namespace EntityTestLocal
{
using namespace EntityTestSupport;
using namespace Collision;

class EntityTest : public EntityFixture
{
protected:
    /// A live entity with 10 of 10 health.
    TestEntity& Live()
    {
        TestBuilder& builder = AddBuilder("Live", 4);
        return *Spawn(builder);
    }
};

TEST(EntityAngleTest, AngleWrapsAsTheFormulaGives)
{
    struct Case
    {
        float m_in;
        float m_out;
    };
    // The result is not confined to 0 to 360: -30 becomes 330, but -3600.5 becomes -0.5 and a tiny
    // negative angle stays as it is. Callers must therefore cope with small negative angles.
    Case const cases[] = {{360.0f, 0.0f},     {-30.0f, 330.0f},         {725.0f, 5.0f},     {-3600.5f, -0.5f},
                          {-0.00001f, -0.00001f}, {719.5f, 359.5f}, {0.0f, 0.0f}};
    for (Case const& each : cases)
    {
        TestEntity entity;
        entity.SetAngle(each.m_in);
        EXPECT_FLOAT_EQ(each.m_out, entity.GetAngle()) << each.m_in;
    }
    // Just below a whole turn the biased quotient rounds up to the next turn.
    TestEntity entity;
    entity.SetAngle(359.99998f);
    // Taking a whole turn from 359.99998 leaves about -0.00002, hence a result just under zero
    // instead of just under 360.
    EXPECT_LT(entity.GetAngle(), 0.0f);
    EXPECT_GT(entity.GetAngle(), -0.001f);
}

TEST(EntityAngleTest, FreshEntityIsPooledAndSetToDestroy)
{
    // The entity has had no Init(), so this is the state in which a builder's pool starts.
    TestEntity entity;
    EXPECT_TRUE(entity.IsSetToDestroy());
    EXPECT_FALSE(entity.IsActive());
    EXPECT_EQ(nullptr, entity.GetCollisionShape());
    EXPECT_FALSE(entity.GetProperty());
    EXPECT_EQ(IEntity::kNoUpgradeLevel, entity.GetUpgradeLevel());
}

TEST_F(EntityTest, DamageToExactlyZeroLeavesTheEntityAlive)
{
    TestEntity& entity = Live();
    EXPECT_FLOAT_EQ(10.0f, entity.TakeDamage(10.0f, nullptr));
    EXPECT_FLOAT_EQ(0.0f, entity.GetHealth());
    EXPECT_FALSE(entity.IsSetToDestroy());
    // At zero health there is nothing left to lose, so the return is 0, but this further hit is
    // what marks the entity for destruction.
    EXPECT_FLOAT_EQ(0.0f, entity.TakeDamage(0.5f, nullptr));
    EXPECT_TRUE(entity.IsSetToDestroy());
}

TEST_F(EntityTest, OverkillReturnsOnlyTheHealthLost)
{
    TestEntity& entity = Live();
    // The hit is 25 but only 10 health was there, and the return value is what was really taken.
    EXPECT_FLOAT_EQ(10.0f, entity.TakeDamage(25.0f, nullptr));
    EXPECT_FLOAT_EQ(0.0f, entity.GetHealth());
    EXPECT_TRUE(entity.IsSetToDestroy());
}

TEST_F(EntityTest, NegativeDamageHealsUpToTheMaximum)
{
    TestEntity& entity = Live();
    entity.TakeDamage(4.0f, nullptr);
    // Health goes 10 - 4 = 6, then up to 9 with -3 returned. The next heal of 50 has room for 1,
    // so it returns -1 and stops at 10.
    EXPECT_FLOAT_EQ(-3.0f, entity.TakeDamage(-3.0f, nullptr));
    EXPECT_FLOAT_EQ(-1.0f, entity.TakeDamage(-50.0f, nullptr));
    EXPECT_FLOAT_EQ(10.0f, entity.GetHealth());
}

TEST_F(EntityTest, KillsQueueOneDestroyRequestOnly)
{
    TestBuilder& builder = AddBuilder("Live", 4);
    TestEntity& entity = *Spawn(builder);
    entity.SetToDestroy();
    entity.SetToDestroy();
    // An entity already marked still loses its health, but this third kill must not queue another
    // request.
    entity.TakeDamage(100.0f, nullptr);
    EXPECT_FLOAT_EQ(0.0f, entity.GetHealth());
    // Destroy() is counted after this call, which also puts the entity back, so the pool of 4 is
    // full again.
    builder.RemoveDeadEntities();
    EXPECT_EQ(1, entity.m_destroys);
    EXPECT_EQ(0, builder.GetCount());
    EXPECT_EQ(4, builder.GetInactiveCount());
}

TEST(EntityCollisionBitsTest, EitherSideWantingAResponseMakesAPair)
{
    struct Case
    {
        u32 m_typeA, m_targetA, m_typeB, m_targetB;
        bool m_collide, m_aWants, m_bWants;
    };
    // A pair collides when at least one side's target bits include the other's type. In the second
    // row the projectile targets the enemy and the enemy targets nothing, so they collide but only
    // the projectile responds. Two enemies that both target the player match on neither side.
    Case const cases[] = {
        {CF_PLAYER, CF_ENEMY, CF_ENEMY, CF_PLAYER, true, true, true},
        {CF_PROJECTILE, CF_ENEMY, CF_ENEMY, CF_NONE, true, true, false},
        {CF_ENEMY, CF_NONE, CF_PROJECTILE, CF_ENEMY, true, false, true},
        {CF_ENEMY, CF_PLAYER, CF_ENEMY, CF_PLAYER, false, false, false},
        {CF_BUILDING, CF_NONE, CF_EXPLOSION, CF_NONE, false, false, false},
    };
    for (Case const& each : cases)
    {
        TestEntity a;
        TestEntity b;
        a.SetBits(each.m_typeA, each.m_targetA);
        b.SetBits(each.m_typeB, each.m_targetB);
        EXPECT_EQ(each.m_collide, a.CanCollideWith(&b));
        EXPECT_EQ(each.m_collide, b.CanCollideWith(&a));
        EXPECT_EQ(each.m_aWants, a.WantsCollisionResponseFrom(&b));
        EXPECT_EQ(each.m_bWants, b.WantsCollisionResponseFrom(&a));
    }
}

TEST_F(EntityTest, UnimplementedHookRunsOnceThenTheBuilderIsSkipped)
{
    TestBuilder& builder = AddBuilder("Hooks", 4);
    Spawn(builder);
    Spawn(builder);
    EXPECT_TRUE(builder.IsPostDrawEnabled());
    // The default hooks switch their builder's flag off when called, so one draw pass disables the
    // three draw hooks and leaves the update ones alone.
    m_manager.Draw();
    EXPECT_FALSE(builder.IsPostDrawEnabled());
    EXPECT_FALSE(builder.IsPreDrawEnabled());
    EXPECT_FALSE(builder.IsDrawEnabled());
    EXPECT_TRUE(builder.IsUpdateEnabled());
    m_manager.Update(0.1f);
    m_manager.PostUpdate(0.1f);
    EXPECT_FALSE(builder.IsUpdateEnabled());
    EXPECT_FALSE(builder.IsPreUpdateEnabled());
    EXPECT_FALSE(builder.IsPostUpdateEnabled());
}

/// Counts its post-draws and lets the base switch the hook off.
class CountingEntity : public TestEntity
{
public:
    void PostDraw() override
    {
        // Counts before the base call, which turns the hook off for the builder.
        ++s_postDraws;
        TestEntity::PostDraw();
    }
    static int s_postDraws;
};
int CountingEntity::s_postDraws = 0;

TEST_F(EntityTest, EveryEntityGetsTheDefaultHookInTheFirstPassOnly)
{
    auto* builder = new TypedEntityBuilder<CountingEntity>(Vantle::AsciiString("Counting"),
                                                           Vantle::AsciiString("TestEntityProperties"), 3, 0);
    m_manager.AddBuilder(builder);
    CountingEntity::s_postDraws = 0;
    m_manager.Draw();
    EXPECT_EQ(0, CountingEntity::s_postDraws) << "no active entity yet: the switch stays on";
    EXPECT_TRUE(builder->IsPostDrawEnabled());
    builder->Create(nullptr);
    builder->Create(nullptr);
    m_manager.Draw();
    // Both entities are called although the first call already cleared the switch, so the switch
    // is honoured from the next pass on, not between entities of the same pass.
    EXPECT_EQ(2, CountingEntity::s_postDraws);
    m_manager.Draw();
    EXPECT_EQ(2, CountingEntity::s_postDraws);
}
} // namespace EntityTestLocal
} // namespace
