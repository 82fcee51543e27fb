// One frame of play at scale: 2,000 moving entities in the game's builder order and in the
// proportions of its pools (most of them sprites and trails, which take no part in collisions),
// each moved by its update, then the collision pass and the post-update. Reports the CPU time of
// one frame.

#include "game/base/DebugEnums.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/EntityManager.h"
#include "game/entities/TypedEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace CollisionPassBenchmarkLocal
{
using namespace Collision;

const float kWorldSize = 3000.0f;
// The limit along each axis, so a mover goes at most 120 / 60 = 2 units a frame on either.
const float kSpeed = 120.0f;
const float kFrameTime = 1.0f / 60.0f;
// Fixed, so that both benchmarks start from the same scene on every run of a build.
const unsigned kSeed = 67;

/// Moves in a straight line, bouncing off the world's edges, with its circle in tow.
class Mover : public Entity
{
public:
    void Init(EntitySpawnInfo*) override
    {
        m_health = 1.0f;
        m_maxHealth = 1.0f;
    }
    void Destroy() override {}
    // The bounce turns the velocity but leaves the position outside, by 2 units at most. The next
    // step, equally long, brings it back in. This relies on a constant dt: after a shorter step
    // the mover could still be outside and would turn again.
    void Update(float dt) override
    {
        m_position += m_velocity * dt;
        if (m_position.x < 0.0f || m_position.x > kWorldSize)
        {
            m_velocity.x = -m_velocity.x;
        }
        if (m_position.y < 0.0f || m_position.y > kWorldSize)
        {
            m_velocity.y = -m_velocity.y;
        }
        // Comes after the move, or the collision pass would test last frame's position.
        m_circle.SetPosition(m_position);
    }
    // Only counts, so the timing holds the cost of finding hits and not of reacting to them.
    void CollisionResponse(IEntity*, _Vector2<float> const*) override { ++m_hits; }

    void Place(std::mt19937& random, float radius, u32 type, u32 target, bool collides)
    {
        std::uniform_real_distribution<float> place(0.0f, kWorldSize);
        std::uniform_real_distribution<float> speed(-kSpeed, kSpeed);
        m_position = _Vector2<float>(place(random), place(random));
        m_velocity = _Vector2<float>(speed(random), speed(random));
        m_circle.SetRadius(radius);
        m_circle.SetPosition(m_position);
        // Movers that take no part in collisions get no shape at all, besides being on no list.
        m_collisionShape = collides ? &m_circle : nullptr;
        m_collisionType = type;
        m_collisionTarget = target;
    }

    int m_hits = 0;
    // The collision shape points at this member, so a mover must not be copied or moved in memory
    // once placed.
    Vantle::ColCircle m_circle;
};

/// One kind of entity group: how many, and the bits and size of each list's entities.
struct Group
{
    int m_count;
    u32 m_type;
    u32 m_target;
    float m_radius;
};

/// A builder whose collision lists are given: none, the active list, or one list per group.
class Builder : public TypedEntityBuilder<Mover>
{
public:
    enum Lists
    {
        LISTS_NONE,
        LISTS_ACTIVE,
        LISTS_OWN,
    };

    // The pool is sized to the sum of the groups, which is just what Populate creates. The
    // collision lists from the base class are cleared first, leaving only those chosen here.
    Builder(char const* type, std::vector<Group> const& groups, Lists lists, bool projection)
        : TypedEntityBuilder<Mover>(Vantle::AsciiString(type), Vantle::AsciiString("none"), Total(groups), 0),
          m_groups(groups), m_ownLists(groups.size()), m_lists(lists), m_projection(projection)
    {
        m_collisionLists.clear();
        if (lists == LISTS_ACTIVE)
        {
            m_collisionLists.push_back(&m_active);
        }
        // Takes the address of each element, so m_ownLists gets its full size in the initialiser
        // and must never be resized. For the other two kinds the condition fails at once.
        for (size_t index = 0; lists == LISTS_OWN && index < m_ownLists.size(); ++index)
        {
            m_collisionLists.push_back(&m_ownLists[index]);
        }
    }

    // Holds because each list carries a single group, whose entities share their type and target
    // bits. The builders on the active list must therefore have one group only.
    bool HasUniformCollisionLists() override { return m_lists != LISTS_NONE; }
    bool UsesCollisionProjection() override { return m_projection; }

    // Call once for each builder, since one call uses up the whole pool. Create gets no spawn
    // info, which Mover::Init ignores; Place then sets everything that matters.
    void Populate(std::mt19937& random)
    {
        for (size_t index = 0; index < m_groups.size(); ++index)
        {
            Group const& group = m_groups[index];
            for (int each = 0; each < group.m_count; ++each)
            {
                Mover* mover = static_cast<Mover*>(Create(nullptr));
                mover->Place(random, group.m_radius, group.m_type, group.m_target, m_lists != LISTS_NONE);
                // The active list needs no such step here; only a builder's own lists are filled
                // by hand.
                if (m_lists == LISTS_OWN)
                {
                    m_ownLists[index].Add(mover);
                }
            }
        }
    }

private:
    // Static and given the groups, because it runs for the base class's constructor, before
    // m_groups exists.
    static int Total(std::vector<Group> const& groups)
    {
        int total = 0;
        for (Group const& group : groups)
        {
            total += group.m_count;
        }
        return total;
    }

    std::vector<Group> m_groups;
    std::vector<EntityColList> m_ownLists;
    Lists m_lists;
    bool m_projection;
};

/// The game's nine builders in order, 2,000 entities in all.
void Populate(EntityManager& manager)
{
    // One generator serves all the builders in turn, so changing a count or the order also shifts
    // the places of those that follow.
    std::mt19937 random(kSeed);
    // The counts add up to 1000 + 200 + 100 + 200 + 150 + 96 + 1 + 200 + 53 = 2,000, of which the
    // 1,100 sprites and trails have no collision shape.
    std::vector<Builder*> builders = {
        new Builder("AnimatedSprite", {{1000, CF_NONE, CF_NONE, 8.0f}}, Builder::LISTS_NONE, true),
        new Builder("Explosion",
                    {{80, CF_EXPLOSION, CF_ENEMY | CF_BUILDING, 40.0f},
                     {60, CF_EXPLOSION, CF_PLAYER, 40.0f},
                     {60, CF_EXPLOSION, CF_ENEMY | CF_PLAYER, 40.0f}},
                    Builder::LISTS_OWN, false),
        new Builder("Trail", {{100, CF_NONE, CF_NONE, 4.0f}}, Builder::LISTS_NONE, true),
        new Builder("Projectile",
                    {{100, CF_PROJECTILE, CF_ENEMY, 6.0f},
                     {50, CF_PROJECTILE, CF_ENEMY | CF_BUILDING, 6.0f},
                     {40, CF_PROJECTILE, CF_PLAYER, 6.0f},
                     {10, CF_PROJECTILE, CF_PLAYER | CF_BUILDING, 6.0f}},
                    Builder::LISTS_OWN, false),
        new Builder("Building", {{150, CF_BUILDING, CF_NONE, 30.0f}}, Builder::LISTS_OWN, false),
        new Builder("SnakeSegment", {{96, CF_PLAYER, CF_ENEMY, 16.0f}}, Builder::LISTS_ACTIVE, false),
        new Builder("Snake", {{1, CF_PLAYER | CF_SNAKE_HEAD, CF_ENEMY | CF_BUILDING, 20.0f}}, Builder::LISTS_ACTIVE, true),
        new Builder("Enemy", {{150, CF_ENEMY, CF_PLAYER, 14.0f}, {50, CF_ENEMY, CF_PLAYER | CF_SNAKE_HEAD, 20.0f}},
                    Builder::LISTS_OWN, false),
        new Builder("Drone", {{40, CF_PLAYER, CF_ENEMY, 10.0f}, {13, CF_PLAYER, CF_NONE, 10.0f}}, Builder::LISTS_OWN,
                    false),
    };
    for (Builder* builder : builders)
    {
        manager.AddBuilder(builder);
        builder->Populate(random);
    }
}

void BM_FrameWithCollisionPass(benchmark::State& state)
{
    EntityManager manager;
    Populate(manager);
    int entities = 0;
    for (int index = 0; index < manager.GetBuilderCount(); ++index)
    {
        // Counted from the builders rather than assumed, so the reported figure shows the real
        // load.
        entities += manager.GetBuilderAtIndex(index)->GetCount();
    }
    // The world is built once, outside the timing, and carries on from one iteration to the next,
    // so the frames differ as the movers spread.
    for (auto _ : state)
    {
        manager.Update(kFrameTime);
        manager.PostUpdate(kFrameTime);
    }
    state.counters["entities"] = entities;
}
BENCHMARK(BM_FrameWithCollisionPass)->Unit(benchmark::kMicrosecond);

void BM_CollisionPassOnly(benchmark::State& state)
{
    EntityManager manager;
    Populate(manager);
    for (auto _ : state)
    {
        // Without Update the movers stand still, so each iteration tests the same starting scene.
        manager.UpdateCollision();
    }
}
BENCHMARK(BM_CollisionPassOnly)->Unit(benchmark::kMicrosecond);

} // namespace CollisionPassBenchmarkLocal

BENCHMARK_MAIN();
