/*
 * Checks how the entity manager pairs entities for collision, runs the update and draw hooks,
 * removes entities, searches by distance, and finds and loads builders. The collision tests spawn
 * entities with chosen type and target bits, run UpdateCollision once, and compare the pairs
 * recorded by the shared PairShape list or the responses kept by each entity. The hook and
 * response-order tests read the shared Log() instead, and clear it after spawning so that it holds
 * only what the calls under test add. Builders are registered in a chosen order throughout,
 * because that order decides which entity of a pair is the outer one and whose hooks run first.
 */
#include "EntityTestSupport.h"

#include "game/base/DebugEnums.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace EntityManagerTestLocal
{
using namespace EntityTestSupport;
using namespace Collision;

class EntityManagerTest : public EntityFixture
{
protected:
    /// An entity in play with the recording shape and the given bits.
    static TestEntity* Player(IEntityBuilder& builder, u32 type, u32 target)
    {
        TestEntity* entity = Spawn(builder);
        entity->UsePairShape();
        entity->SetBits(type, target);
        return entity;
    }

    // The argument order matters: the candidate comes first and the outer entity second, so ids 2
    // and 1 give "2-1", which does not match "1-2".
    static std::string PairOf(TestEntity* a, TestEntity* b) { return std::to_string(a->m_id) + "-" + std::to_string(b->m_id); }

    /// The pairs tested against `e1` (candidate first, as the pass tests them).
    static std::vector<std::string> PairsWith(TestEntity* e1)
    {
        std::vector<std::string> found;
        // The leading dash keeps ids apart that share their last digits: "3-11" ends in "1" but
        // not in "-1".
        std::string const suffix = "-" + std::to_string(e1->m_id);
        for (std::string const& pair : PairShape::Pairs())
        {
            // The size test comes first because the subtraction is unsigned and would wrap for a
            // pair shorter than the suffix. With "12-3" and "-3" the comparison starts at position
            // 4 - 2 = 2.
            if (pair.size() > suffix.size() && pair.compare(pair.size() - suffix.size(), suffix.size(), suffix) == 0)
            {
                found.push_back(pair);
            }
        }
        return found;
    }
};

// The outer entity moves forward and meets only those behind it in the list: a meets b and c, b
// meets c, and c meets nobody. That is 2 + 1 + 0 = 3 tests, and the comparison fixes their order
// as well as their number.
TEST_F(EntityManagerTest, ListIsPairedOnlyWithTheEntitiesAfterEachOne)
{
    TestBuilder& segments = AddBuilder("Segments", 8);
    segments.m_uniform = true;
    segments.m_projection = false;
    TestEntity* a = Player(segments, CF_PLAYER, CF_PLAYER);
    TestEntity* b = Player(segments, CF_PLAYER, CF_PLAYER);
    TestEntity* c = Player(segments, CF_PLAYER, CF_PLAYER);
    m_manager.UpdateCollision();
    EXPECT_EQ((std::vector<std::string>{PairOf(b, a), PairOf(c, a), PairOf(c, b)}), PairShape::Pairs());
}

// In a uniform list the bits of the first candidate stand for the whole rest of the list. For the
// outer a that candidate is the blank entity, so c and d are passed over although their bits
// match. The outer c meets d first, which matches, so that one pair is tested.
TEST_F(EntityManagerTest, UniformListIsDecidedByTheFirstCandidate)
{
    TestBuilder& segments = AddBuilder("Segments", 8);
    segments.m_uniform = true;
    TestEntity* a = Player(segments, CF_PLAYER, CF_PLAYER);
    Player(segments, CF_NONE, CF_NONE);
    TestEntity* c = Player(segments, CF_PLAYER, CF_PLAYER);
    TestEntity* d = Player(segments, CF_PLAYER, CF_PLAYER);
    m_manager.UpdateCollision();
    // The blank entity right after a and after b speaks for c and d.
    EXPECT_EQ((std::vector<std::string>{PairOf(d, c)}), PairShape::Pairs());
    EXPECT_TRUE(PairsWith(a).empty());
}

// The list is not marked uniform here, so the blank entity is passed over alone and a still
// reaches c behind it. The same order of entities in a uniform list would give a no pair at all.
TEST_F(EntityManagerTest, MixedListAsksEveryCandidate)
{
    TestBuilder& mixed = AddBuilder("Mixed", 8);
    TestEntity* a = Player(mixed, CF_PLAYER, CF_PLAYER);
    Player(mixed, CF_NONE, CF_NONE);
    TestEntity* c = Player(mixed, CF_PLAYER, CF_PLAYER);
    m_manager.UpdateCollision();
    EXPECT_EQ((std::vector<std::string>{PairOf(c, a)}), PairShape::Pairs());
}

// The lists hold p, then q and r, then s, and the later Enemies builder adds t. For q the pass
// finds r in its own list, s in a later list and t in a later builder. Its pair with p is missing
// there because p, as the earlier outer entity, has already tested it.
TEST_F(EntityManagerTest, ListIsPairedWithLaterListsAndLaterBuildersOnly)
{
    TestBuilder& blasts = AddBuilder("Blasts", 8);
    blasts.m_uniform = true;
    blasts.UseOwnLists(3);
    TestBuilder& sprites = AddBuilder("Sprites", 4);
    // Without collision lists the entity of this builder takes no part in the pass, although its
    // bits match all the others.
    sprites.UseNoLists();
    TestBuilder& enemies = AddBuilder("Enemies", 4);
    enemies.m_uniform = true;
    TestEntity* p = Player(blasts, CF_ENEMY, CF_ENEMY);
    TestEntity* q = Player(blasts, CF_ENEMY, CF_ENEMY);
    TestEntity* r = Player(blasts, CF_ENEMY, CF_ENEMY);
    TestEntity* s = Player(blasts, CF_ENEMY, CF_ENEMY);
    // The test sorts the entities into the builder's own lists by hand, since their places decide
    // which pairs are made and in what order.
    blasts.OwnList(0).Add(p);
    blasts.OwnList(1).Add(q);
    blasts.OwnList(1).Add(r);
    blasts.OwnList(2).Add(s);
    Player(sprites, CF_ENEMY, CF_ENEMY);
    TestEntity* t = Player(enemies, CF_ENEMY, CF_ENEMY);
    m_manager.UpdateCollision();
    EXPECT_EQ((std::vector<std::string>{PairOf(r, q), PairOf(s, q), PairOf(t, q)}), PairsWith(q));
    EXPECT_EQ((std::vector<std::string>{PairOf(q, p), PairOf(r, p), PairOf(s, p), PairOf(t, p)}), PairsWith(p));
    // Five listed entities give 4 + 3 + 2 + 1 = 10 pairs, so a larger count would mean a pair
    // tested twice or the sprite let in.
    EXPECT_EQ(10u, PairShape::Pairs().size()) << "each pair of the five listed entities once";
}

// Robot is registered first, so the head is the outer entity and must be answered first. Only the
// enemies' builder turns projection off, and the pair still gets a separation vector: one setting
// of two is not enough to drop it.
TEST_F(EntityManagerTest, ProjectionPairAnswersOuterFirstWithTheVector)
{
    TestBuilder& robot = AddBuilder("Robot", 1);
    robot.m_uniform = true;
    TestBuilder& enemies = AddBuilder("Enemies", 2);
    enemies.m_uniform = true;
    enemies.m_projection = false;
    TestEntity* head = Spawn(robot, 0.0f, 0.0f);
    TestEntity* enemy = Spawn(enemies, 1.5f, 0.0f);
    head->SetShape(true);
    enemy->SetShape(true);
    head->SetBits(CF_PLAYER, CF_ENEMY);
    enemy->SetBits(CF_ENEMY, CF_PLAYER);
    Log().clear();
    m_manager.UpdateCollision();
    EXPECT_EQ((std::vector<std::string>{"Response:" + std::to_string(head->m_id), "Response:" + std::to_string(enemy->m_id)}),
              Log());
    ASSERT_EQ(1u, head->m_responses.size());
    ASSERT_EQ(1u, enemy->m_responses.size());
    EXPECT_EQ(enemy, head->m_responses[0].m_other);
    ASSERT_TRUE(head->m_responses[0].m_hasSeparation);
    ASSERT_TRUE(enemy->m_responses[0].m_hasSeparation);
    _Vector2<float> const v = head->m_responses[0].m_separation;
    EXPECT_NE(0.0f, v.x);
    // The second side receives the same vector negated, so that each side is given its own
    // direction. The y check also holds for a vector along x, since 0 and -0 compare equal.
    EXPECT_EQ(-v.x, enemy->m_responses[0].m_separation.x);
    EXPECT_EQ(-v.y, enemy->m_responses[0].m_separation.y);
}

// With projection off in both builders the order of answers turns round compared with the
// projection case: the candidate from the later builder is told first, then the outer entity.
// Neither response carries a vector, so a handler has to check m_hasSeparation before it reads
// m_separation.
TEST_F(EntityManagerTest, PairWithoutProjectionAnswersCandidateFirstWithoutVector)
{
    TestBuilder& first = AddBuilder("First", 1);
    first.m_projection = false;
    TestBuilder& second = AddBuilder("Second", 1);
    second.m_projection = false;
    TestEntity* outer = Player(first, CF_ENEMY, CF_PROJECTILE);
    TestEntity* candidate = Player(second, CF_PROJECTILE, CF_ENEMY);
    Log().clear();
    m_manager.UpdateCollision();
    EXPECT_EQ((std::vector<std::string>{"Response:" + std::to_string(candidate->m_id), "Response:" + std::to_string(outer->m_id)}),
              Log());
    EXPECT_FALSE(candidate->m_responses[0].m_hasSeparation);
    EXPECT_FALSE(outer->m_responses[0].m_hasSeparation);
}

// Each side is judged by its own target bits. The shot targets CF_ENEMY, which is the target's
// type, while the target asks for CF_NONE and so hears nothing of the same contact.
TEST_F(EntityManagerTest, OnlyTheSideThatWantsItAnswers)
{
    TestBuilder& shots = AddBuilder("Shots", 1);
    TestBuilder& targets = AddBuilder("Targets", 1);
    TestEntity* shot = Player(shots, CF_PROJECTILE, CF_ENEMY);
    TestEntity* target = Player(targets, CF_ENEMY, CF_NONE);
    m_manager.UpdateCollision();
    EXPECT_EQ(1u, shot->m_responses.size());
    EXPECT_TRUE(target->m_responses.empty());
}

// All three have matching bits, so a would pair with both others if neither were left out. The
// mark from SetToDestroy is enough for that: b has not been removed yet when the pass runs.
TEST_F(EntityManagerTest, EntitiesSetToDestroyOrWithoutShapeAreNotTested)
{
    TestBuilder& builder = AddBuilder("Skips", 4);
    TestEntity* a = Player(builder, CF_PLAYER, CF_PLAYER);
    TestEntity* b = Player(builder, CF_PLAYER, CF_PLAYER);
    TestEntity* c = Player(builder, CF_PLAYER, CF_PLAYER);
    b->SetToDestroy();
    c->SetShape(false);
    m_manager.UpdateCollision();
    EXPECT_TRUE(PairShape::Pairs().empty());
    EXPECT_TRUE(a->m_responses.empty());
}

TEST_F(EntityManagerTest, ShapesThatDoNotTouchGiveNoResponse)
{
    TestBuilder& builder = AddBuilder("Apart", 2);
    TestEntity* a = Spawn(builder, 0.0f, 0.0f);
    TestEntity* b = Spawn(builder, 5.0f, 0.0f);
    a->SetShape(true);
    b->SetShape(true);
    a->SetBits(CF_PLAYER, CF_PLAYER);
    b->SetBits(CF_PLAYER, CF_PLAYER);
    m_manager.UpdateCollision();
    EXPECT_TRUE(a->m_responses.empty());
    EXPECT_TRUE(b->m_responses.empty());
}

/// Records its hooks; spawns one more of its kind during its first update when told.
class HookEntity : public TestEntity
{
public:
    void PreUpdate(float) override { Record("PreUpdate"); }
    void Update(float) override
    {
        Record("Update");
        if (m_spawnOnUpdate)
        {
            // The flag is cleared before the new entity is created, so the spawner makes one more
            // and does not repeat it in later updates.
            m_spawnOnUpdate = false;
            GetBuilder()->Create(nullptr);
        }
        if (m_dieOnUpdate)
        {
            // This only marks the entity. It stays in its builder until the removal step, so the
            // hooks that come before that step still reach it.
            SetToDestroy();
        }
    }
    void PostUpdate(float) override { Record("PostUpdate"); }
    void Draw() override { Record("Draw"); }
    void PreDraw() override { Record("PreDraw"); }
    void PostDraw() override { Record("PostDraw"); }

    bool m_spawnOnUpdate = false;
    bool m_dieOnUpdate = false;
};

// Makes HookEntity objects for the hook tests. Emptying the inherited collision lists keeps its
// entities out of pairing, so the log is left to the hooks.
class HookBuilder : public TypedEntityBuilder<HookEntity>
{
public:
    explicit HookBuilder(char const* type)
        : TypedEntityBuilder<HookEntity>(Vantle::AsciiString(type), Vantle::AsciiString("TestEntityProperties"), 4, 0)
    {
    }
    void UseNoLists() { m_collisionLists.clear(); }
};

class EntityManagerHookTest : public EntityManagerTest
{
protected:
    HookBuilder& AddHookBuilder(char const* type)
    {
        HookBuilder* builder = new HookBuilder(type);
        builder->UseNoLists();
        // The manager owns the builder from here on, so the returned reference holds only as long
        // as the manager keeps its builders.
        m_manager.AddBuilder(builder);
        return *builder;
    }
    static HookEntity* SpawnHook(HookBuilder& builder) { return static_cast<HookEntity*>(builder.Create(nullptr)); }
    static std::string Id(TestEntity* entity) { return std::to_string(entity->m_id); }
};

// One entity in each of two builders is enough to tell the two possible orders apart: a walk that
// finished one builder before the next would log "Update" for x ahead of "PreUpdate" for y. Update
// runs two passes, PostUpdate one and Draw three, which makes twelve entries for two entities.
TEST_F(EntityManagerHookTest, EachHookPassCoversEveryBuilderBeforeTheNext)
{
    HookBuilder& first = AddHookBuilder("First");
    HookBuilder& second = AddHookBuilder("Second");
    HookEntity* a = SpawnHook(first);
    HookEntity* b = SpawnHook(second);
    Log().clear();
    m_manager.Update(0.0f);
    m_manager.PostUpdate(0.0f);
    m_manager.Draw();
    std::string const x = Id(a);
    std::string const y = Id(b);
    EXPECT_EQ((std::vector<std::string>{"PreUpdate:" + x, "PreUpdate:" + y, "Update:" + x, "Update:" + y,
                                        "PostUpdate:" + x, "PostUpdate:" + y, "PreDraw:" + x, "PreDraw:" + y,
                                        "Draw:" + x, "Draw:" + y, "PostDraw:" + x, "PostDraw:" + y}),
              Log());
}

// The walk has to cope with a builder that grows under it. The new entity is reached later in the
// same Update pass, and the count of exactly 1 rules out both skipping it and visiting it twice.
TEST_F(EntityManagerHookTest, EntityCreatedDuringAWalkGetsTheSameHook)
{
    HookBuilder& builder = AddHookBuilder("Spawner");
    HookEntity* spawner = SpawnHook(builder);
    spawner->m_spawnOnUpdate = true;
    Log().clear();
    m_manager.Update(0.0f);
    ASSERT_EQ(2, builder.GetCount());
    // A new entity goes to the end of the active list, so the last one is the newcomer and not the
    // spawner. The count is asserted first so that this holds.
    HookEntity* spawned = static_cast<HookEntity*>(ActiveOf(builder).back());
    EXPECT_EQ(1, std::count(Log().begin(), Log().end(), "Update:" + Id(spawned)));
}

// Removal follows the PostUpdate hook and comes before drawing, so an entity that dies in Update
// can still finish its frame. The log ends with "Destroy", which shows that the Draw call adds
// nothing.
TEST_F(EntityManagerHookTest, EntitySetToDestroyInUpdateGetsItsPostUpdateAndIsNeverDrawn)
{
    HookBuilder& builder = AddHookBuilder("Mortal");
    HookEntity* mortal = SpawnHook(builder);
    mortal->m_dieOnUpdate = true;
    Log().clear();
    m_manager.Update(0.0f);
    m_manager.PostUpdate(0.0f);
    m_manager.Draw();
    std::string const id = Id(mortal);
    EXPECT_EQ((std::vector<std::string>{"PreUpdate:" + id, "Update:" + id, "PostUpdate:" + id, "Destroy:" + id}), Log());
    EXPECT_EQ(0, builder.GetCount());
}

// Removal goes through the builders in the order they were registered. The chain's removal asks
// for its partner's after the earlier builder has had its turn, so the partner is marked but stays
// active until the second PostUpdate.
TEST_F(EntityManagerTest, RequestForAnEarlierBuilderWaitsForTheNextFrame)
{
    TestBuilder& earlier = AddBuilder("Earlier", 2);
    auto* later = new TypedEntityBuilder<ChainEntity>(Vantle::AsciiString("Later"), Vantle::AsciiString("x"), 2, 0);
    m_manager.AddBuilder(later);
    TestEntity* partner = Spawn(earlier);
    auto* chain = static_cast<ChainEntity*>(later->Create(nullptr));
    chain->m_partner = partner;
    chain->SetToDestroy();
    m_manager.PostUpdate(0.0f);
    EXPECT_EQ(0, later->GetCount());
    EXPECT_TRUE(partner->IsActive());
    EXPECT_TRUE(partner->IsSetToDestroy());
    m_manager.PostUpdate(0.0f);
    EXPECT_FALSE(partner->IsActive());
}

// Clearing one type also finishes removals already pending elsewhere: the dying entity of the
// other builder goes, and the living one stays. An unknown type name changes nothing.
TEST_F(EntityManagerTest, DestroyingAllOfATypeRunsEveryBuildersRemoval)
{
    TestBuilder& robots = AddBuilder("Robots", 2);
    TestBuilder& others = AddBuilder("Others", 2);
    Spawn(robots);
    TestEntity* dying = Spawn(others);
    TestEntity* living = Spawn(others);
    dying->SetToDestroy();
    m_manager.DestroyAllEntitiesOfType(Vantle::AsciiString("Robots"));
    EXPECT_EQ(0, robots.GetCount());
    EXPECT_EQ((std::vector<IEntity*>{living}), ActiveOf(others));
    m_manager.DestroyAllEntitiesOfType(Vantle::AsciiString("Nobody"));
    EXPECT_EQ(1, others.GetCount());
    m_manager.DestroyAllEntities();
    EXPECT_EQ(0, others.GetCount());
}

// From the origin, near and twin are both 3 away, far is 10 and exact about 28.3. The first case
// shows that a tie goes to the entity spawned first. A minimum of 4 rules out both at 3 and leaves
// far, and a maximum of 2 leaves nothing. The cases with equal limits, 0 to 0 and 3 to 3, show
// that both ends of the range count as inside.
TEST_F(EntityManagerTest, ClosestEntityWithinRange)
{
    TestBuilder& enemies = AddBuilder("Enemies", 4);
    TestEntity* near = Spawn(enemies, 3.0f, 0.0f);
    TestEntity* twin = Spawn(enemies, 0.0f, 3.0f);
    TestEntity* far = Spawn(enemies, 10.0f, 0.0f);
    TestEntity* exact = Spawn(enemies, 20.0f, 20.0f);
    Vantle::AsciiString const type("Enemies");
    struct Case
    {
        _Vector2<float> m_point;
        float m_minimum, m_maximum;
        TestEntity* m_expected;
    };
    Case const cases[] = {
        {_Vector2<float>(0.0f, 0.0f), 0.0f, 100.0f, near},
        {_Vector2<float>(0.0f, 0.0f), 4.0f, 100.0f, far},
        {_Vector2<float>(0.0f, 0.0f), 0.0f, 2.0f, nullptr},
        {_Vector2<float>(20.0f, 20.0f), 0.0f, 0.0f, exact},
        {_Vector2<float>(0.0f, 0.0f), 3.0f, 3.0f, near},
    };
    for (Case const& each : cases)
    {
        EXPECT_EQ(each.m_expected,
                  m_manager.GetClosestToWithRange(type, each.m_point, each.m_minimum, each.m_maximum, false));
    }
    // The twin is there only to make the tie; the cast keeps the compiler from warning about an
    // unused variable.
    static_cast<void>(twin);
    EXPECT_EQ(nullptr, m_manager.GetClosestToWithRange(type, _Vector2<float>(), 0.0f, 100.0f, true))
        << "test entities are not attackable";
    EXPECT_EQ(nullptr, m_manager.GetClosestToWithRange(Vantle::AsciiString("None"), _Vector2<float>(), 0.0f, 1.0f, false));
}

// Lookups that miss return null instead of failing, so callers must check the result. With one
// builder the valid index is 0, and both -1 and the count itself, 1, lie outside.
TEST_F(EntityManagerTest, UnknownTypesAndPositionsGiveNothing)
{
    AddBuilder("Known", 1);
    Vantle::AsciiString const unknown("Unknown");
    EXPECT_EQ(nullptr, m_manager.GetBuilder(unknown));
    EXPECT_EQ(nullptr, m_manager.Create(unknown, nullptr));
    EXPECT_EQ(nullptr, m_manager.GetFirst(unknown));
    EXPECT_EQ(nullptr, m_manager.GetLast(unknown));
    EXPECT_EQ(nullptr, m_manager.GetBuilderAtIndex(-1));
    EXPECT_EQ(nullptr, m_manager.GetBuilderAtIndex(m_manager.GetBuilderCount()));
    EXPECT_NE(nullptr, m_manager.GetBuilderAtIndex(0));
}

// Lookup by name and the ordered list of builders are separate: the second "Twin" takes over the
// name, while the first keeps index 0 and its link to the manager. It can then be reached by index
// but no longer by name.
TEST_F(EntityManagerTest, LaterBuilderOfTheSameNameWinsLookupsButBothRun)
{
    TestBuilder& older = AddBuilder("Twin", 1);
    TestBuilder& newer = AddBuilder("Twin", 1);
    EXPECT_EQ(&newer, m_manager.GetBuilder(Vantle::AsciiString("Twin")));
    EXPECT_EQ(2, m_manager.GetBuilderCount());
    EXPECT_EQ(&older, m_manager.GetBuilderAtIndex(0));
    EXPECT_EQ(&m_manager, older.GetManager());
}

// The templates are read only when the builder loads, so "big" can be found here only if Create
// loads the builder before it looks up the name.
TEST_F(EntityManagerTest, CreateLoadsAnUnloadedBuilderFirst)
{
    WriteTemplates("Lazy", R"(<TestEntityProperties id="Default"/><TestEntityProperties id="big"/>)");
    TestBuilder& builder = AddBuilder("Lazy", 2);
    EXPECT_FALSE(builder.IsLoaded());
    IEntity* entity = m_manager.Create(Vantle::AsciiString("Lazy"), nullptr, Vantle::AsciiString("big"));
    ASSERT_NE(nullptr, entity);
    EXPECT_TRUE(builder.IsLoaded());
    EXPECT_STREQ("big", entity->GetProperty()->GetID()._GetPtr());
    EXPECT_EQ(entity, m_manager.GetFirst(Vantle::AsciiString("Lazy")));
    EXPECT_EQ(&m_manager, entity->GetManager());
    EXPECT_STREQ("Lazy", entity->GetType()._GetPtr());
}

TEST_F(EntityManagerTest, LoadingContentLoadsEveryBuilderThenTellsListeners)
{
    TestBuilder& a = AddBuilder("A", 1);
    TestBuilder& b = AddBuilder("B", 1);
    int calls = 0;
    bool allLoaded = false;
    // The listener checks both builders while the event runs, which proves that loading was
    // finished before it was told. It captures locals by reference, so no content may be loaded
    // through this manager once the test body has ended.
    m_manager.GetOnContentLoadedEvent().Add(EntityManager::ContentLoadedEvent::DelegateType([&]() {
        ++calls;
        allLoaded = a.IsLoaded() && b.IsLoaded();
    }));
    m_manager.LoadContent();
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(allLoaded);
    m_manager.UnLoadContent();
    EXPECT_FALSE(a.IsLoaded());
    // Destroy drops the builders the manager owns, so a and b must not be used after this call.
    m_manager.Destroy();
    EXPECT_EQ(0, m_manager.GetBuilderCount());
    EXPECT_EQ(nullptr, m_manager.GetBuilder(Vantle::AsciiString("A")));
}
} // namespace EntityManagerTestLocal
} // namespace
