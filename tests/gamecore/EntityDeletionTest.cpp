/*
 * Exercises entity destruction, both immediate and deferred. While s_deferDeletes is set,
 * DestroyEntity puts the entity in a global queue, and Internal::FlushEntityDeleteQueue finishes
 * the job once the flag is off again. The tests watch this through a destroying callback that logs
 * ids to one shared vector, and through weak pointers, the parent's child views and the queue
 * itself. Further cases cover graveyards, which take an entity back in place of destroying it, and
 * orphans whose descendants get unloaded.
 */
#include "GameCoreTestSupport.h"

#include "gamecore/EntityExclusiveList.h"
#include "gamecore/EntityExclusiveListSlot.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

#include <string>
#include <vector>

namespace EntityDeletionTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;
using GameCoreTestSupport::GameCoreFixture;

class EntityDeletionTest : public GameCoreFixture
{
protected:
    // Static because the callback is a plain function pointer with no fixture instance to reach.
    // The log therefore outlives a single test, and SetUp has to clear it.
    static std::vector<std::string>& Destroyed()
    {
        static std::vector<std::string> s_destroyed;
        return s_destroyed;
    }
    // Logs the id as it reads at the moment of destruction, so an entity that was marked first
    // shows up under its changed id.
    static void OnDestroying(GameCoreEntity* entity) { Destroyed().push_back(entity->GetId()._GetPtr()); }

    void WatchDestruction(GameCoreEntity* entity)
    {
        entity->SetDestroyingCallback(Delegate1<void, GameCoreEntity*>(&EntityDeletionTest::OnDestroying));
    }

    void SetUp() override
    {
        GameCoreFixture::SetUp();
        Destroyed().clear();
    }
};

TEST_F(EntityDeletionTest, DeleteDuringAnUpdateIsDeferredUntilTheFlush)
{
    GameCoreEntity* root = MakeEntity("Root");
    GameCoreEntity* foo = MakeEntity("Foo");
    GameCoreEntity* grandchild = MakeEntity("Leaf");
    Attach(root, foo);
    Attach(foo, grandchild);
    WatchDestruction(foo);
    WatchDestruction(grandchild);

    s_deferDeletes = true;
    DestroyEntity(foo);
    // Marking appends a suffix with a running number to the id, which frees the old id for lookups
    // and for new siblings.
    EXPECT_STREQ(foo->GetId()._GetPtr(), "Foo_(to be deleted no:0)");
    EXPECT_TRUE(foo->IsMarkedForDeletion());
    // The mark reaches descendants too, although only foo was passed to DestroyEntity.
    EXPECT_TRUE(grandchild->IsMarkedForDeletion());
    // A marked child stays attached and stays in the internal list, but the public accessors skip
    // it: one internal child, yet a child count of 0.
    EXPECT_EQ(foo->GetParent(), root);
    EXPECT_EQ(root->GetChildrenInternal().size(), 1u);
    EXPECT_EQ(root->GetChild(AsciiString("Foo")), nullptr);
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_TRUE(Destroyed().empty());

    // Still deferred: the flush waits.
    Internal::FlushEntityDeleteQueue();
    EXPECT_TRUE(Destroyed().empty());

    s_deferDeletes = false;
    Internal::FlushEntityDeleteQueue();
    // The leaf is destroyed before its parent. It logs its plain id, because the suffix goes to
    // the entity passed to DestroyEntity and not to the descendants marked along with it.
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Leaf", "Foo_(to be deleted no:0)"}));
    EXPECT_TRUE(root->GetChildrenInternal().empty());
    EXPECT_TRUE(Internal::GetEntityDeleteQueue().IsEmpty());
}

TEST_F(EntityDeletionTest, EntitiesMarkedInOneUpdateAreNumberedInOrderAndQueuedOnce)
{
    GameCoreEntity* first = MakeEntity("A");
    GameCoreEntity* second = MakeEntity("B");
    s_deferDeletes = true;
    DestroyEntity(first);
    DestroyEntity(second);
    // Marking again, by either route, must neither number nor queue the entity a second time: the
    // suffix stays at 0 and the queue at two slots.
    Internal::MarkEntityForDelete(first);
    DestroyEntity(first);
    EXPECT_STREQ(first->GetId()._GetPtr(), "A_(to be deleted no:0)");
    EXPECT_STREQ(second->GetId()._GetPtr(), "B_(to be deleted no:1)");
    EXPECT_EQ(Internal::GetEntityDeleteQueue().Size(), 2u);
    EXPECT_FALSE(first->GetCanRename());
}

TEST_F(EntityDeletionTest, AReplacementMayTakeTheOldIdBeforeTheFlush)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* old = MakeEntity("Button");
    Attach(parent, old);
    s_deferDeletes = true;
    DestroyEntity(old);
    GameCoreEntity* replacement = MakeEntity("Button");
    // The old button is still attached here, but its id now carries the suffix, so the new child
    // keeps the plain id and is the one that GetChild finds.
    Attach(parent, replacement);
    EXPECT_STREQ(replacement->GetId()._GetPtr(), "Button");
    EXPECT_EQ(parent->GetChild(AsciiString("Button")), replacement);
}

TEST_F(EntityDeletionTest, WeakReferencesReadNullFromTheMarkOn)
{
    GameCoreEntity* entity = MakeEntity("Watched");
    GameCoreEntityWeakPtr<GameCoreEntity> weak(entity);
    // The copy is checked as well, since the mark has to reach other weak pointers to the entity
    // and not just the one built from it.
    GameCoreEntityWeakPtr<GameCoreEntity> copy = weak;
    ASSERT_EQ(weak.Get(), entity);
    EXPECT_TRUE(weak.RefersTo(entity));

    s_deferDeletes = true;
    DestroyEntity(entity);
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_FALSE(static_cast<bool>(weak));
    // The entity still exists at this point; what has been nulled is the reference record it
    // shares with its weak pointers.
    EXPECT_EQ(entity->GetPtrReference().Get(), nullptr);

    // The record outlives the entity: reading after the flush is still safe.
    s_deferDeletes = false;
    Internal::FlushEntityDeleteQueue();
    EXPECT_EQ(weak.Get(), nullptr);
}

TEST_F(EntityDeletionTest, WeakReferenceBasics)
{
    GameCoreEntityWeakPtr<GameCoreEntity> empty;
    EXPECT_EQ(empty.Get(), nullptr);
    // An empty weak pointer counts as referring to null, so RefersTo behaves like a plain
    // comparison with the target.
    EXPECT_TRUE(empty.RefersTo(nullptr));
    GameCoreEntityWeakPtr<GameCoreEntity> fromNull(nullptr);
    EXPECT_EQ(fromNull.Get(), nullptr);

    GameCoreEntity* entity = MakeEntity("Held");
    GameCoreEntity* other = MakeEntity("Other");
    GameCoreEntityWeakPtr<GameCoreEntity> weak(entity);
    EXPECT_FALSE(weak.RefersTo(other));
    // Clear drops this one reference and leaves the entity alone, as its id below still shows.
    weak.Clear();
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_STREQ(entity->GetId()._GetPtr(), "Held");
}

TEST_F(EntityDeletionTest, ImmediateDestroyRunsChildrenCallbacksBeforeTheParents)
{
    GameCoreEntity* parent = MakeEntity("P");
    GameCoreEntity* first = MakeEntity("C1");
    GameCoreEntity* second = MakeEntity("C2");
    GameCoreEntity* nested = MakeEntity("N");
    Attach(parent, first);
    Attach(parent, second);
    Attach(first, nested);
    for (GameCoreEntity* entity : {parent, first, second, nested})
        WatchDestruction(entity);
    GameCoreEntityWeakPtr<GameCoreEntity> weakNested(nested);

    DestroyEntity(parent);
    // Children come before parents, and siblings go in attach order: N, then its parent C1, then
    // C2, then P. When a parent's callback runs, those of its descendants have already run.
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"N", "C1", "C2", "P"}));
    EXPECT_EQ(weakNested.Get(), nullptr);
}

TEST_F(EntityDeletionTest, DestroyNullIsIgnored)
{
    DestroyEntity(nullptr);
    Internal::MarkEntityForDelete(nullptr);
    EXPECT_TRUE(Internal::GetEntityDeleteQueue().IsEmpty());
}

TEST_F(EntityDeletionTest, DestroyingADetachedChildLeavesItsParent)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* child = MakeEntity("Child");
    Attach(parent, child);
    // The child is still attached when it is destroyed, so the destruction itself has to unlink it
    // from both the internal list and the valid chain.
    DestroyEntity(child);
    EXPECT_TRUE(parent->GetChildrenInternal().empty());
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
}

TEST_F(EntityDeletionTest, AGraveyardTakesTheEntityBackWithItsInitialValues)
{
    GameCoreEntity* graveyard = MakeEntity("Graveyard");
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* pooled = MakeEntity("Pooled");
    Attach(parent, pooled);
    // The stamp records the current values as the ones to restore, so it has to come before
    // SetEnabled(false).
    pooled->StampInitialPropertyVals();
    pooled->SetEnabled(false);
    pooled->SetGraveyard(graveyard);

    DestroyEntity(pooled);
    EXPECT_EQ(pooled->GetParent(), graveyard);
    EXPECT_FALSE(pooled->IsMarkedForDeletion());
    // Enabled was true when stamped and false when destroyed; the return to the graveyard puts it
    // back to true.
    EXPECT_TRUE(pooled->GetEnabledEntry()->GetValue());
    // The graveyard setting is used up by the return, so it covers one destroy unless it is set
    // again.
    EXPECT_EQ(pooled->GetGraveyard(), nullptr);
}

TEST_F(EntityDeletionTest, OrphansLeftWithoutAParentUnloadTheirDescendants)
{
    struct Case
    {
        bool m_reattach;
        bool m_descendantStillLoaded;
    };
    // An orphan left without a parent has its leaf unloaded; one that is reattached before the
    // pass keeps its leaf loaded.
    Case const cases[] = {{false, false}, {true, true}};
    for (Case const& entry : cases)
    {
        GameCoreEntity* root = MakeEntity("Root");
        GameCoreTestSupport::RecordingEntity* orphan = MakeRecording("Orphan");
        GameCoreTestSupport::RecordingEntity* leaf = MakeRecording("Leaf");
        Attach(root, orphan);
        Attach(orphan, leaf);
        root->FinishLoading(true);
        GameCoreTestSupport::RecordingEntity::Log().clear();

        orphan->DetachFromParent();
        if (entry.m_reattach)
            Attach(root, orphan);
        // Drops the events of detaching and reattaching, so that the comparison below sees just
        // what the unload pass causes.
        GameCoreTestSupport::RecordingEntity::Log().clear();
        // The pass goes by the parent the orphan has now, not by the fact that it was detached
        // earlier.
        Internal::UnloadOrphanedEntities();

        EXPECT_EQ(leaf->GetFinishedLoading(), entry.m_descendantStillLoaded) << entry.m_reattach;
        // The orphan itself stays loaded in both cases; the unloading applies to what hangs below
        // it.
        EXPECT_TRUE(orphan->GetFinishedLoading());
        std::vector<std::string> expected;
        if (!entry.m_descendantStillLoaded)
            expected.push_back("Leaf:OnRemovedFromParent(Orphan,3)");
        EXPECT_EQ(GameCoreTestSupport::RecordingEntity::Log(), expected);
        // The orphan list is emptied even when the orphan had found a parent again.
        EXPECT_TRUE(Internal::GetOrphanEntities().IsEmpty());
    }
}

TEST_F(EntityDeletionTest, AQueuedChildDestroyedWithItsParentLeavesTheFlushNothingToDo)
{
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* child = MakeEntity("Child");
    Attach(parent, child);
    WatchDestruction(child);
    s_deferDeletes = true;
    DestroyEntity(child);
    s_deferDeletes = false;
    // Deferral is off again, so this destroys the parent at once and takes the queued child with
    // it, ahead of the flush.
    DestroyEntity(parent);
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Child_(to be deleted no:0)"}));
    ASSERT_EQ(Internal::GetEntityDeleteQueue().Size(), 1u);
    // The child's slot stays in the queue but is unbound, so the size is still 1 and the flush has
    // to skip a null entity. Otherwise the child would be destroyed twice.
    EXPECT_EQ((*Internal::GetEntityDeleteQueue().Begin())->GetEntity(), nullptr);
    Internal::FlushEntityDeleteQueue();
    EXPECT_EQ(Destroyed().size(), 1u);
}

TEST_F(EntityDeletionTest, WhileDeletesAreDeferredAGraveyardWaitsForTheFlush)
{
    GameCoreEntity* graveyard = MakeEntity("Graveyard");
    GameCoreEntity* parent = MakeEntity("Parent");
    GameCoreEntity* pooled = MakeEntity("Pooled");
    Attach(parent, pooled);
    pooled->SetGraveyard(graveyard);
    GameCoreEntityWeakPtr<GameCoreEntity> weak(pooled);

    s_deferDeletes = true;
    DestroyEntity(pooled);
    // Queued but not marked: it is coming back, so it keeps its id and its weak references.
    EXPECT_FALSE(pooled->IsMarkedForDeletion());
    EXPECT_STREQ(pooled->GetId()._GetPtr(), "Pooled");
    EXPECT_EQ(weak.Get(), pooled);
    EXPECT_EQ(pooled->GetParent(), parent);

    s_deferDeletes = false;
    Internal::FlushEntityDeleteQueue();
    // The flush moves the entity to its graveyard in place of destroying it, so the weak pointer
    // taken earlier still resolves.
    EXPECT_EQ(pooled->GetParent(), graveyard);
    EXPECT_EQ(weak.Get(), pooled);
}

} // namespace EntityDeletionTestLocal
