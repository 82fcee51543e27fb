/*
 * Exercises the entity pool and the template lookup of an entity builder. Entities move between an
 * inactive and an active list: Create takes one from the pool, or grows or recycles when it is
 * empty, while SetToDestroy only queues a request that RemoveDeadEntities later carries out. The
 * tests follow single entities through that cycle by address, destroy count and log. The later
 * ones load small template files and check which template a new entity ends up with.
 */
#include "EntityTestSupport.h"

#include "core/base/ConsoleLog.h"
#include "game/entities/EntityColList.h"
#include "game/entities/EntityList.h"

#include <gtest/gtest.h>

namespace
{
namespace EntityBuilderTestLocal
{
using namespace EntityTestSupport;

class EntityBuilderTest : public EntityFixture
{
protected:
    /// Loads a builder's templates from the file written for its type.
    TestBuilder& Loaded(char const* type, std::string const& templates, int pool = 4)
    {
        // The file has to exist before LoadContent reads it, and its name follows the builder's
        // type.
        WriteTemplates(type, templates);
        TestBuilder& builder = AddBuilder(type, pool);
        builder.LoadContent();
        return builder;
    }

    static std::string TemplateOf(IEntity* entity)
    {
        if (entity == nullptr)
        {
            return "<none>";
        }
        _GamePropertyPtr<GamePropertyContainer> property = entity->GetProperty();
        return property ? property->GetID()._GetPtr() : "<no template>";
    }
};

TEST(EntityListTest, ListsAppendUnlinkAndEndWalksAtNull)
{
    TestEntity a;
    TestEntity b;
    TestEntity c;
    EntityList list;
    EntityColList collisions;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    // The second list gets the same entities in another order, so a link shared between the lists
    // would show up as a wrong neighbour.
    collisions.Add(&c);
    collisions.Add(&a);
    // GetLast gives null even though the list holds three entries: it is the mark at which a walk
    // ends, not the last entity.
    EXPECT_EQ(nullptr, list.GetLast());
    EXPECT_EQ(nullptr, collisions.GetLast());
    EXPECT_EQ(&a, list.GetFirst());
    EXPECT_EQ(&b, list.GetNext(&a));
    EXPECT_EQ(&a, collisions.GetNext(&c)) << "the collision links are separate";
    list.Remove(&b);
    EXPECT_EQ(&c, list.GetNext(&a));
    EXPECT_EQ(&a, list.GetPrev(&c));
    list.Remove(&a);
    EXPECT_EQ(&c, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetPrev(&c));
    list.Remove(&c);
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(2, collisions.GetCount());
    // An entity that was unlinked from the middle can be added again, and its next link must not
    // still point at its old neighbour.
    list.Add(&b);
    EXPECT_EQ(&b, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetNext(&b));
}

TEST_F(EntityBuilderTest, ConstructionPrintsTheSameLineToTheDebugLogAndFillsThePool)
{
    // A player's terminal stays quiet: without the debug log nothing is printed.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    AddBuilder("Quiet", 1);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());

    Vantle::ConsoleLog::SetDebugLogShown(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TestBuilder& builder = AddBuilder("Printed", 5);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string stdoutText = testing::internal::GetCapturedStdout();
    // The switch is not tied to this builder, so it is turned off again to keep later tests quiet.
    Vantle::ConsoleLog::SetDebugLogShown(false);
    EXPECT_EQ(std::string(Vantle::ConsoleLog::GetProgramName()) + ": Created builder T\n", printed);
    EXPECT_EQ("", stdoutText);
    EXPECT_EQ(5, builder.GetInactiveCount());
    EXPECT_EQ(0, builder.GetCount());
    std::vector<IEntity*> pooled = InactiveOf(builder);
    ASSERT_EQ(5u, pooled.size());
    // Added from the block's last element to its first.
    for (size_t index = 1; index < pooled.size(); ++index)
    {
        // The casts matter: stepping back by 1 must move by the size of a whole TestEntity, the
        // type of the block's elements.
        EXPECT_EQ(static_cast<TestEntity*>(pooled[index - 1]) - 1, static_cast<TestEntity*>(pooled[index]));
    }
    EXPECT_EQ(&builder, pooled[0]->GetBuilder());
}

// With a pool of 1 and no growth, the second request gets null and leaves the active count alone.
TEST_F(EntityBuilderTest, ExhaustedPoolWithoutGrowthGivesNothing)
{
    TestBuilder& builder = AddBuilder("Robot", 1);
    EXPECT_NE(nullptr, Spawn(builder));
    EXPECT_EQ(nullptr, Spawn(builder));
    EXPECT_EQ(1, builder.GetCount());
}

// The first 64 entities use up the pool without growing it. The 65th adds a block of 32, giving a
// capacity of 96 with 65 active and 31 waiting.
TEST_F(EntityBuilderTest, GrowingPoolAddsABlockOnTheFirstMiss)
{
    TestBuilder& builder = AddBuilder("Drones", 64, 32);
    for (int index = 0; index < 64; ++index)
    {
        ASSERT_NE(nullptr, Spawn(builder));
    }
    EXPECT_EQ(64, builder.GetPoolCapacity());
    EXPECT_NE(nullptr, Spawn(builder));
    EXPECT_EQ(96, builder.GetPoolCapacity());
    EXPECT_EQ(65, builder.GetCount());
    EXPECT_EQ(31, builder.GetInactiveCount());
}

TEST_F(EntityBuilderTest, RecyclingBuilderReusesTheOldestActiveEntity)
{
    TestBuilder& builder = AddBuilder("Blasts", 3);
    builder.m_recycles = true;
    TestEntity* first = Spawn(builder);
    Spawn(builder);
    Spawn(builder);
    // Cleared so that the log holds only what the reuse does: the old life must be ended before
    // the new one is initialised.
    Log().clear();
    TestEntity* reused = Spawn(builder);
    EXPECT_EQ(first, reused);
    std::string const id = std::to_string(first->m_id);
    EXPECT_EQ((std::vector<std::string>{"Destroy:" + id, "Init:" + id}), Log());
    EXPECT_EQ(3, builder.GetCount());
    EXPECT_EQ(reused, ActiveOf(builder).back()) << "the reused entity joins the tail";
}

/// Refuses recycling.
class KeptEntity : public TestEntity
{
public:
    bool CanBeRecycled() override { return false; }
};

TEST_F(EntityBuilderTest, RecyclingSkipsEntitiesThatRefuseAndFailsWhenAllDo)
{
    // A builder of its own is needed to pool KeptEntity. It allows recycling but has no growth, so
    // when both active entities refuse, the third Create has nothing left to give.
    class Builder : public TypedEntityBuilder<KeptEntity>
    {
    public:
        Builder() : TypedEntityBuilder<KeptEntity>(Vantle::AsciiString("Kept"), Vantle::AsciiString("x"), 2, 0) {}
        bool CanRecycle() override { return true; }
    };
    auto* builder = new Builder();
    m_manager.AddBuilder(builder);
    EXPECT_NE(nullptr, builder->Create(nullptr));
    EXPECT_NE(nullptr, builder->Create(nullptr));
    EXPECT_EQ(nullptr, builder->Create(nullptr));
}

TEST_F(EntityBuilderTest, RecycledEntityAlreadySetToDestroyIsNeverDestroyedTwice)
{
    TestBuilder& builder = AddBuilder("Blasts", 2);
    builder.m_recycles = true;
    TestEntity* first = Spawn(builder);
    TestEntity* second = Spawn(builder);
    // This only queues a request, so the entity is still active, and as the oldest it is the one
    // recycled by the next spawn.
    first->SetToDestroy();
    TestEntity* reused = Spawn(builder);
    ASSERT_EQ(first, reused);
    // The one Destroy so far ended the old life during recycling. The request still queued for
    // that life must go with it, or the next removal pass would act on it.
    EXPECT_EQ(1, first->m_destroys);
    // Its new life ends in the same frame: one more Destroy, not two.
    reused->SetToDestroy();
    builder.RemoveDeadEntities();
    EXPECT_EQ(2, first->m_destroys);
    EXPECT_EQ(0, second->m_destroys);
    EXPECT_EQ((std::vector<IEntity*>{second}), ActiveOf(builder));
    EXPECT_EQ((std::vector<IEntity*>{first}), InactiveOf(builder));
    EXPECT_EQ(1, builder.GetCount());
    // An entity returned twice would show here as two inactive entries, or as a broken list at the
    // spawn below.
    EXPECT_EQ(1, builder.GetInactiveCount());
    EXPECT_EQ(first, Spawn(builder)) << "the pool still hands out";
}

TEST_F(EntityBuilderTest, RecycledEntityKeepsItsNewLifeWhenTheOldRequestIsWithdrawn)
{
    TestBuilder& builder = AddBuilder("Blasts", 1);
    builder.m_recycles = true;
    TestEntity* entity = Spawn(builder);
    entity->SetToDestroy();
    ASSERT_EQ(entity, Spawn(builder));
    // The request was made for the life that recycling already ended, so this pass must find
    // nothing to do and leave the new life active.
    builder.RemoveDeadEntities();
    EXPECT_TRUE(entity->IsActive());
    EXPECT_EQ(1, entity->m_destroys);
}

TEST_F(EntityBuilderTest, EntityThatDiesInInitGoesBackAndGivesNothing)
{
    TestBuilder& builder = AddBuilder("Doomed", 2);
    // Looking at the first inactive entity does not take it out, so both calls give the same one,
    // and it is the one the next Spawn uses.
    static_cast<TestEntity*>(builder.GetFirstInactive())->m_dieInInit = true;
    TestEntity* doomed = static_cast<TestEntity*>(builder.GetFirstInactive());
    EXPECT_EQ(nullptr, Spawn(builder));
    EXPECT_EQ(1, doomed->m_destroys);
    EXPECT_EQ(0, builder.GetCount());
    // It goes back to the tail of the pool, like any returned entity, and the caller gets null
    // instead of a dead entity.
    EXPECT_EQ(doomed, InactiveOf(builder).back());
    builder.RemoveDeadEntities();
    EXPECT_EQ(1, doomed->m_destroys) << "no request was queued while it initialised";
}

// The pool is empty once all three are out, so the next spawns can only use returned ones. They
// come back in the order of the requests, b and then a, not in the order they were spawned.
TEST_F(EntityBuilderTest, ReturnedEntitiesAreReusedFirstInFirstOut)
{
    TestBuilder& builder = AddBuilder("Fifo", 3);
    TestEntity* a = Spawn(builder);
    TestEntity* b = Spawn(builder);
    TestEntity* c = Spawn(builder);
    b->SetToDestroy();
    a->SetToDestroy();
    builder.RemoveDeadEntities();
    EXPECT_EQ((std::vector<IEntity*>{c}), ActiveOf(builder));
    EXPECT_EQ(b, Spawn(builder));
    EXPECT_EQ(a, Spawn(builder));
}

TEST_F(EntityBuilderTest, RequestsMadeDuringRemovalAreCarriedOutInTheSamePass)
{
    auto* builder = new TypedEntityBuilder<ChainEntity>(Vantle::AsciiString("Chain"), Vantle::AsciiString("x"), 3, 0);
    m_manager.AddBuilder(builder);
    auto* a = static_cast<ChainEntity*>(builder->Create(nullptr));
    auto* b = static_cast<ChainEntity*>(builder->Create(nullptr));
    auto* c = static_cast<ChainEntity*>(builder->Create(nullptr));
    // Only a is asked to go, and its partner c must follow in the same pass. That c lies beyond b
    // in the active list shows that the pass also takes up requests added while it runs and leaves
    // the entities between alone.
    a->m_partner = c;
    a->SetToDestroy();
    builder->RemoveDeadEntities();
    EXPECT_EQ(1, c->m_destroys);
    EXPECT_EQ((std::vector<IEntity*>{b}), ActiveOf(*builder));
    EXPECT_EQ(0, b->m_destroys);
}

TEST_F(EntityBuilderTest, WithdrawingAMissingRequestChangesNothing)
{
    TestBuilder& builder = AddBuilder("Withdraw", 2);
    TestEntity* a = Spawn(builder);
    TestEntity* b = Spawn(builder);
    a->SetToDestroy();
    // b has no request queued. Withdrawing it must not disturb the one that a has.
    builder.UnRegisterDestroyRequest(b);
    builder.RemoveDeadEntities();
    EXPECT_EQ(1, a->m_destroys);
    EXPECT_EQ((std::vector<IEntity*>{b}), ActiveOf(builder));
}

TEST_F(EntityBuilderTest, DestroyAllReturnsEveryActiveEntity)
{
    TestBuilder& builder = AddBuilder("All", 3);
    Spawn(builder);
    Spawn(builder);
    builder.DestroyAllEntities();
    EXPECT_EQ(0, builder.GetCount());
    // Two returned entities and the one never spawned make three.
    EXPECT_EQ(3, builder.GetInactiveCount());
}

TEST_F(EntityBuilderTest, TemplatePositionsSkipTheCommonProperties)
{
    TestBuilder& builder =
        Loaded("Typed", R"(<TestEntityProperties id="small"/><TestEntityProperties id="large"/><string id="note" value="x"/>)");
    GamePropertyContainer* root = builder.GetPropertyContainer();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("CommonProperties", root->GetChild(0)->GetID()._GetPtr());
    // Child 0 of the root is the common block, so template 0 is child 1. Position and child index
    // always differ by one.
    EXPECT_EQ(root->GetChild(1).Get(), builder.GetPropertyTemplate(0));
    // The count includes the string value, so a position below the count can still give null, and
    // callers have to check for it.
    EXPECT_EQ(3, builder.GetPropertyTemplateCount());
    EXPECT_EQ(nullptr, builder.GetPropertyTemplate(2)) << "a value that is not a container is no template";
    EXPECT_EQ(nullptr, builder.GetPropertyTemplate(3));
    EXPECT_EQ(nullptr, builder.GetPropertyTemplate(-1));
    EXPECT_STREQ("large", builder.GetPropertyTemplate(Vantle::AsciiString("large"))->GetID()._GetPtr());
    EXPECT_EQ(nullptr, builder.GetPropertyTemplate(Vantle::AsciiString("huge")));
    EXPECT_STREQ("TestEntityProperties", root->CreatesChildrenOfType()._GetPtr());
}

// With nothing but the common block in the file, loading adds one template named "Default", so
// entities can still be given one.
TEST_F(EntityBuilderTest, FileWithoutTemplatesGetsADefaultOne)
{
    TestBuilder& builder = Loaded("Empty", "");
    EXPECT_EQ(1, builder.GetPropertyTemplateCount());
    ASSERT_NE(nullptr, builder.GetPropertyTemplate(0));
    EXPECT_STREQ("Default", builder.GetPropertyTemplate(0)->GetID()._GetPtr());
    EXPECT_EQ("Default", TemplateOf(Spawn(builder)));
}

// A default template cannot be made when the property type is unknown. Loading still succeeds with
// the common block alone, and entities are made without a template.
TEST_F(EntityBuilderTest, UnknownPropertyTypeGetsNoDefaultTemplate)
{
    WriteTemplates("Untyped", "");
    auto* builder = new TypedEntityBuilder<TestEntity>(Vantle::AsciiString("Untyped"),
                                                       Vantle::AsciiString("NoSuchProperties"), 2, 0);
    m_manager.AddBuilder(builder);
    builder->LoadContent();
    EXPECT_TRUE(builder->IsLoaded());
    EXPECT_EQ(0, builder->GetPropertyTemplateCount());
    EXPECT_NE(nullptr, builder->GetCommonProperties());
    // With no templates at all, what was given is used: here nothing.
    EXPECT_EQ("<no template>", TemplateOf(builder->Create(nullptr)));
}

TEST_F(EntityBuilderTest, MissingTemplateNameFallsBackInOrder)
{
    struct Case
    {
        char const* m_file;
        char const* m_spawnName;
        char const* m_expected;
    };
    // The rows go down the order of choice: the name in the spawn info, then "Default", then the
    // first template in the file. In the last row the file has a child but no container, so no
    // template can be chosen and creation itself fails.
    Case const cases[] = {
        {R"(<TestEntityProperties id="first"/><TestEntityProperties id="Default"/><TestEntityProperties id="named"/>)",
         "named", "named"},
        {R"(<TestEntityProperties id="first"/><TestEntityProperties id="Default"/>)", "absent", "Default"},
        {R"(<TestEntityProperties id="first"/><TestEntityProperties id="second"/>)", "", "first"},
        {R"(<string id="first" value="x"/>)", "", "<none>"},
    };
    int index = 0;
    for (Case const& each : cases)
    {
        // Each case needs its own type name, because the type picks the file and the earlier
        // builders stay with the manager.
        std::string const type = "Fallback" + std::to_string(index++);
        TestBuilder& builder = Loaded(type.c_str(), each.m_file);
        EntitySpawnInfo info;
        info.m_templateName = Vantle::AsciiString(each.m_spawnName);
        // The name passed directly never matches, which forces the search on to the name in the
        // spawn info.
        EXPECT_EQ(each.m_expected, TemplateOf(builder.Create(&info, Vantle::AsciiString("doesNotExist")))) << type;
    }
}

TEST_F(EntityBuilderTest, NamedTemplateIsUsedAsGiven)
{
    TestBuilder& builder =
        Loaded("Named", R"(<TestEntityProperties id="Default"/><TestEntityProperties id="heavy"/>)");
    EntitySpawnInfo info;
    info.m_templateName = Vantle::AsciiString("Default");
    // The name passed to Create wins over the one in the spawn info; "Default" is only used when
    // neither is given.
    EXPECT_EQ("heavy", TemplateOf(builder.Create(&info, Vantle::AsciiString("heavy"))));
    EXPECT_EQ("Default", TemplateOf(builder.Create(nullptr)));
}

TEST_F(EntityBuilderTest, ReturnedEntityReleasesItsTemplate)
{
    TestBuilder& builder = Loaded("Release", R"(<TestEntityProperties id="Default"/>)");
    TestEntity* entity = Spawn(builder);
    ASSERT_TRUE(entity->GetProperty());
    entity->SetToDestroy();
    builder.RemoveDeadEntities();
    // The entity must let go of its template when it returns to the pool, so that nothing waiting
    // there still refers to content that UnLoadContent drops.
    EXPECT_FALSE(entity->GetProperty());
    EXPECT_FALSE(entity->IsActive());
    builder.UnLoadContent();
    EXPECT_FALSE(builder.IsLoaded());
    EXPECT_EQ(nullptr, builder.GetPropertyContainer());
    EXPECT_EQ(0, builder.GetPropertyTemplateCount());
}
} // namespace EntityBuilderTestLocal
} // namespace
