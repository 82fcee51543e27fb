/*
 * Exercises entity destruction at awkward moments: during a tree walk, inside destroying callbacks
 * and hierarchy hooks, in a queue flush under a lent lock, and on several threads at once. The
 * table-driven tests build a fresh small tree per case, destroy a chosen entity from inside the
 * operation, then destroy the remains and count survivors through weak pointers. Deletes can be
 * deferred, in which case a destroyed entity reads as null through weak pointers at once but stays
 * in the queue until the flush. Callbacks are plain functions, so the tests reach their captured
 * state through statics that must be reset between uses.
 */
#include "GameCoreTestSupport.h"

#include "core/base/CriticalSection.h"
#include "gamecore/EntityExclusiveList.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace EntityDeletionInCallbacksTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;
using GameCoreTestSupport::GameCoreFixture;

/// An entity whose hierarchy hooks run whatever a test gives them.
class ScriptedEntity : public GameCoreEntity
{
public:
    class Builder : public Entities::EntityBuilderGeneric
    {
    public:
        Builder() : EntityBuilderGeneric("ScriptedEntity") {}
        GameCoreEntity* Create() override { return Internal::CreateEntity<ScriptedEntity>(GetTypeInfoStatic()); }
        UIComponentTypeInfo* GetTypeInfo() const override { return &ScriptedEntity::GetTypeInfoStatic(); }
    };

    static UIComponentTypeInfo& GetTypeInfoStatic()
    {
        static UIComponentTypeInfo s_typeInfo(AsciiString("ScriptedEntity"), QuoinUI::GenerateCustomTypeId(), 4,
                                              UIComponentTypeInfo::TypeCapabilities{1, 1},
                                              &GameCoreEntity::GetContracts, &GameCoreEntity::GetTypeInfoStatic(),
                                              new Builder());
        return s_typeInfo;
    }

    ScriptedEntity() { SetTypeInfo(&GetTypeInfoStatic()); }

    void OnAddedToParent(HierarchyChangeEventArgs const& args) override { Run(m_onAdded, args); }
    void OnRemovedFromParent(HierarchyChangeEventArgs const& args) override { Run(m_onRemoved, args); }
    void OnChildRemoved(HierarchyChangeEventArgs const& args) override { Run(m_onChildRemoved, args); }

    std::function<void(ScriptedEntity*, GameCoreEntity*)> m_onAdded;
    std::function<void(ScriptedEntity*, GameCoreEntity*)> m_onRemoved;
    std::function<void(ScriptedEntity*, GameCoreEntity*)> m_onChildRemoved;

private:
    void Run(std::function<void(ScriptedEntity*, GameCoreEntity*)>& action, HierarchyChangeEventArgs const& args)
    {
        // Once only: the action may run again while it destroys.
        std::function<void(ScriptedEntity*, GameCoreEntity*)> once;
        once.swap(action);
        // The local holds the callable, so it outlives the entity when the action destroys it, and
        // no member is touched after the call. A hook with no action does nothing.
        if (once)
            once(this, args.m_other);
    }
};

class EntityDeletionInCallbacksTest : public GameCoreFixture
{
public:
    // Public: the table of cases below runs as lambdas given the fixture.
    ScriptedEntity* MakeScripted(char const* id)
    {
        GameCoreEntity* made = ScriptedEntity::GetTypeInfoStatic().CreateNew();
        made->SetId(AsciiString(id));
        Track(made);
        // The cast holds because the builder in this type info creates a ScriptedEntity.
        return static_cast<ScriptedEntity*>(made);
    }

    /// root.{a.{a1, a2}, b.{b1}, c}; every entity watched.
    void BuildTree()
    {
        m_root = MakeScripted("root");
        for (char const* id : {"a", "b", "c"})
            Attach(m_root, MakeScripted(id));
        Attach(m_root->GetChild("a"), MakeScripted("a1"));
        Attach(m_root->GetChild("a"), MakeScripted("a2"));
        Attach(m_root->GetChild("b"), MakeScripted("b1"));
        // Drops the weak pointers of the previous case. The walk below starts at the root itself,
        // so seven entities are watched.
        m_watched.clear();
        for (GameCoreEntity* entity = m_root; entity != nullptr; entity = entity->GetIterateNext(m_root))
            m_watched.emplace_back(entity);
    }

    /// The root may be among the victims.
    void DestroyWhatIsLeft()
    {
        // Starts from entities without a parent, since children go with the tree above them. Once
        // the root is gone its descendants read null and are skipped, while a branch detached
        // earlier is found here as a top of its own.
        for (auto const& weak : m_watched)
        {
            GameCoreEntity* entity = weak.Get();
            if (entity != nullptr && entity->GetParent() == nullptr)
                DestroyEntity(entity);
        }
    }

    // Counts the entities of the last BuildTree; one that a case makes afterwards, such as "x", is
    // not in the list.
    int CountAlive() const
    {
        int alive = 0;
        for (auto const& weak : m_watched)
            alive += weak.Get() != nullptr ? 1 : 0;
        return alive;
    }

    ScriptedEntity* Scripted(char const* path)
    {
        // FindEntity searches below the root by a dotted path such as "a.a1", so the root needs
        // its own name here. The root must still be alive, as m_root is a raw pointer.
        return static_cast<ScriptedEntity*>(std::string(path) == "root" ? m_root : m_root->FindEntity(AsciiString(path)));
    }

    ScriptedEntity* m_root = nullptr;
    std::vector<GameCoreEntityWeakPtr<GameCoreEntity>> m_watched;
};

enum Victim
{
    VICTIM_SELF,
    VICTIM_NEXT_SIBLING,
    VICTIM_PREVIOUS_SIBLING,
    VICTIM_PARENT,
    VICTIM_GRANDPARENT,
};

// Gives null when the entity has no such relative, so the table of cases must name actors that
// have one.
static GameCoreEntity* PickVictim(GameCoreEntity* entity, Victim victim)
{
    switch (victim)
    {
    case VICTIM_SELF:
        return entity;
    case VICTIM_NEXT_SIBLING:
        return entity->GetNextSiblingInternal();
    case VICTIM_PREVIOUS_SIBLING:
        // Takes the parent's first child, which is the previous sibling for a second child: a2
        // gives a1. A first child gives null.
        return entity->GetParent() != nullptr && entity->GetParent()->GetFirstChildInternal() != entity
                   ? entity->GetParent()->GetFirstChildInternal()
                   : nullptr;
    case VICTIM_PARENT:
        return entity->GetParent();
    case VICTIM_GRANDPARENT:
        return entity->GetParent() != nullptr ? entity->GetParent()->GetParent() : nullptr;
    }
    return nullptr;
}

struct VictimCase
{
    char const* m_name;
    char const* m_actor;
    Victim m_victim;
};

// In tree terms the victims are, in order, a1 itself, a2, a1, a, the root through b1, and the root
// through b.
static VictimCase const kVictimCases[] = {
    {"self", "a.a1", VICTIM_SELF},          {"next sibling", "a.a1", VICTIM_NEXT_SIBLING},
    {"previous sibling", "a.a2", VICTIM_PREVIOUS_SIBLING}, {"parent", "a.a2", VICTIM_PARENT},
    {"grandparent", "b.b1", VICTIM_GRANDPARENT}, {"parent of a middle child", "b", VICTIM_PARENT},
};

TEST_F(EntityDeletionInCallbacksTest, AWalkDuringAnUpdateSurvivesDeletesOfAnyNeighbour)
{
    for (VictimCase const& entry : kVictimCases)
    {
        SCOPED_TRACE(entry.m_name);
        BuildTree();
        GameCoreEntity* actor = Scripted(entry.m_actor);
        // With deletes deferred, a destroyed entity stays in memory until the flush. The loop
        // needs this, because it calls GetIterateNext on the current entity even when that entity,
        // its parent or the root has just been destroyed.
        s_deferDeletes = true;
        GameCoreEntityWeakPtr<GameCoreEntity> victim;
        int visited = 0;
        for (GameCoreEntity* entity = m_root->GetIterateNext(m_root); entity != nullptr;
             entity = entity->GetIterateNext(m_root))
        {
            ++visited;
            if (entity != actor)
                continue;
            victim = PickVictim(entity, entry.m_victim);
            ASSERT_NE(victim.Get(), nullptr);
            DestroyEntity(victim.Get());
            EXPECT_EQ(victim.Get(), nullptr) << "weak references read null from the mark on";
        }
        EXPECT_GT(visited, 1);
        // Deferral ends before the flush, so that what DestroyWhatIsLeft destroys afterwards is
        // not held back as well.
        s_deferDeletes = false;
        Internal::FlushEntityDeleteQueue();
        DestroyWhatIsLeft();
        EXPECT_EQ(CountAlive(), 0);
    }
}

/// The destroying callbacks of the test below, by entity.
static std::vector<std::pair<GameCoreEntity*, std::function<void(GameCoreEntity*)>>>& DestroyingActions()
{
    static std::vector<std::pair<GameCoreEntity*, std::function<void(GameCoreEntity*)>>> s_actions;
    return s_actions;
}

// Calls may nest, since an action that destroys a neighbour can lead back here for that neighbour.
// The table must therefore not change while callbacks run. An entity without an entry is ignored.
static void RunDestroyingAction(GameCoreEntity* entity)
{
    for (auto& action : DestroyingActions())
    {
        if (action.first == entity)
        {
            action.second(entity);
            return;
        }
    }
}

TEST_F(EntityDeletionInCallbacksTest, DestroyingCallbacksMayDestroyTheirNeighbours)
{
    for (VictimCase const& entry : kVictimCases)
    {
        SCOPED_TRACE(entry.m_name);
        BuildTree();
        // Entries of an earlier case must go: a new entity could reuse an old address and match
        // the stale entry first, whose action refers to a vector that no longer exists.
        DestroyingActions().clear();
        std::vector<std::string> destroyed;
        GameCoreEntity* actor = Scripted(entry.m_actor);
        Victim victim = entry.m_victim;
        for (auto const& weak : m_watched)
        {
            GameCoreEntity* watched = weak.Get();
            bool isActor = watched == actor;
            DestroyingActions().emplace_back(watched, [&destroyed, isActor, victim](GameCoreEntity* entity) {
                // The id is recorded before the victim is destroyed, so the entity is counted even
                // when it picks itself or its parent.
                destroyed.push_back(entity->GetId()._GetPtr());
                if (isActor)
                    DestroyEntity(PickVictim(entity, victim));
            });
            watched->SetDestroyingCallback(Delegate1<void, GameCoreEntity*>(&RunDestroyingAction));
        }
        // The actor alone first, then whatever is left from the top.
        DestroyEntity(actor);
        DestroyWhatIsLeft();
        EXPECT_EQ(CountAlive(), 0);
        // Seven are expected. A repeated callback would make the list longer and a skipped one
        // shorter, for instance when the actor asks for its own destruction a second time.
        EXPECT_EQ(destroyed.size(), m_watched.size()) << "every entity destroyed exactly once";
    }
    // The table outlives this test, but the last actions hold a reference to a vector local to the
    // loop.
    DestroyingActions().clear();
}

TEST_F(EntityDeletionInCallbacksTest, HierarchyHooksMayDestroyWhatTheOperationStillUses)
{
    struct Case
    {
        char const* m_name;
        std::function<void(EntityDeletionInCallbacksTest&)> m_run;
    };
    std::vector<Case> const cases = {
        {"a child destroys itself when added",
         [](EntityDeletionInCallbacksTest& test) {
             ScriptedEntity* child = test.MakeScripted("x");
             child->m_onAdded = [](ScriptedEntity* self, GameCoreEntity*) { DestroyEntity(self); };
             Attach(test.m_root->GetChild("c"), child);
         }},
        {"a child destroys its new parent when added",
         [](EntityDeletionInCallbacksTest& test) {
             ScriptedEntity* child = test.MakeScripted("x");
             // The parent goes while the call that is adding the child to it has not yet returned.
             child->m_onAdded = [](ScriptedEntity*, GameCoreEntity* parent) { DestroyEntity(parent); };
             Attach(test.m_root->GetChild("a"), child);
         }},
        {"a leaf destroys the branch that is leaving",
         [](EntityDeletionInCallbacksTest& test) {
             ScriptedEntity* leaf = test.Scripted("a.a1");
             // The hook sits on a1 although a is what gets detached. The parent of a1 is still a,
             // so GetParent names the branch on its way out.
             leaf->m_onRemoved = [](ScriptedEntity* self, GameCoreEntity*) { DestroyEntity(self->GetParent()); };
             test.Scripted("a")->DetachFromParent();
         }},
        {"a parent destroys the leaving child and itself",
         [](EntityDeletionInCallbacksTest& test) {
             ScriptedEntity* parent = test.Scripted("b");
             // Both ends of the link are destroyed while DetachFromParent is still at work on b1.
             parent->m_onChildRemoved = [](ScriptedEntity* self, GameCoreEntity* child) {
                 DestroyEntity(child);
                 DestroyEntity(self);
             };
             test.Scripted("b.b1")->DetachFromParent();
         }},
        {"a child destroys its siblings while its parent is destroyed",
         [](EntityDeletionInCallbacksTest& test) {
             ScriptedEntity* first = test.Scripted("a.a1");
             // Here a is already being destroyed when its child destroys the sibling a2 and then
             // asks for a again, so the second request must do no harm.
             first->m_onRemoved = [](ScriptedEntity* self, GameCoreEntity* parent) {
                 DestroyEntity(self->GetNextSiblingInternal());
                 DestroyEntity(parent);
             };
             DestroyEntity(test.Scripted("a"));
         }},
    };
    for (Case const& entry : cases)
    {
        SCOPED_TRACE(entry.m_name);
        BuildTree();
        entry.m_run(*this);
        // This test never defers deletes or calls the flush itself, so an empty queue shows that
        // the operations emptied it on their own.
        EXPECT_TRUE(Internal::GetEntityDeleteQueue().IsEmpty()) << "the outermost operation flushed";
        DestroyWhatIsLeft();
        EXPECT_EQ(CountAlive(), 0);
    }
}

TEST_F(EntityDeletionInCallbacksTest, TheFlushHoldsTheLentUpdateSceneLockAndReleasesIt)
{
    CriticalSection updateScene;
    Internal::UILayerHooks hooks;
    // The hooks keep a pointer to a lock on this stack frame, which is why they are replaced by
    // empty ones before the test returns.
    hooks.m_updateSceneLock = &updateScene;
    Internal::SetUILayerHooks(hooks);
    GameCoreEntity* entity = MakeEntity("Queued");
    // Deferral leaves the entity queued, so its destroying callback, set further down, runs in the
    // explicit flush.
    s_deferDeletes = true;
    DestroyEntity(entity);
    s_deferDeletes = false;
    // Atomic because the other thread may write it while this one reads it.
    std::atomic<bool> otherThreadEntered{false};
    std::thread other;
    std::function<void(GameCoreEntity*)> check = [&](GameCoreEntity*) {
        // The other thread cannot take the lock before the flush lets go of it.
        other = std::thread([&] {
            ScopedCriticalSection taken(updateScene);
            otherThreadEntered = true;
        });
    };
    // As a plain function cannot capture, Forward reaches the local check through this static
    // pointer, which has to be set before the flush.
    static std::function<void(GameCoreEntity*)>* s_check = nullptr;
    s_check = &check;
    struct Forward
    {
        static void Call(GameCoreEntity* destroyed) { (*s_check)(destroyed); }
    };
    entity->SetDestroyingCallback(Delegate1<void, GameCoreEntity*>(&Forward::Call));
    {
        // Holding it here too proves the flush waits for nobody it should not: the lock is
        // recursive for this thread.
        ScopedCriticalSection held(updateScene);
        Internal::FlushEntityDeleteQueue();
        // This thread still holds updateScene, so the other cannot have passed its own lock,
        // however long the flush took.
        EXPECT_FALSE(otherThreadEntered.load());
    }
    // The join stays outside the scope above: inside it, this thread would wait for one that is
    // itself waiting for the lock held here. It also needs the callback to have run, since that is
    // what starts the thread. Finishing at all shows that the flush left no hold behind.
    other.join();
    EXPECT_TRUE(otherThreadEntered.load());
    EXPECT_TRUE(Internal::GetEntityDeleteQueue().IsEmpty());
    Internal::SetUILayerHooks(Internal::UILayerHooks());
}

TEST_F(EntityDeletionInCallbacksTest, ThreadsCreateAndDestroyTreesAtTheSameTime)
{
    static const int kThreads = 6;
    static const int kRounds = 60;
    std::atomic<int> created{0};
    std::atomic<int> destroyedCount{0};
    struct Counter
    {
        // A local struct cannot have a static data member, so the pointer sits in a static inside
        // this function. It is set before the threads start and then only read, while the counter
        // behind it is atomic.
        static std::atomic<int>*& Target()
        {
            static std::atomic<int>* s_target = nullptr;
            return s_target;
        }
        static void Destroyed(GameCoreEntity*) { ++*Target(); }
    };
    Counter::Target() = &destroyedCount;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&created, t] {
            for (int round = 0; round < kRounds; ++round)
            {
                GameCoreEntity* root = GameCoreEntity::GetTypeInfoStatic().CreateNew();
                root->SetId(AsciiString(("T" + std::to_string(t)).c_str()));
                root->SetDestroyingCallback(Delegate1<void, GameCoreEntity*>(&Counter::Destroyed));
                ++created;
                for (int i = 0; i < 8; ++i)
                {
                    GameCoreEntity* child = GameCoreEntity::GetTypeInfoStatic().CreateNew();
                    // All eight children get the same id, and the lookup of "Child_3" below relies
                    // on siblings being given distinct names.
                    child->SetId(AsciiString("Child"));
                    child->SetDestroyingCallback(Delegate1<void, GameCoreEntity*>(&Counter::Destroyed));
                    ++created;
                    root->AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
                }
                root->FinishLoading(true);
                // A detached loaded child goes through the shared orphan list.
                GameCoreEntity* leaving = root->GetChild("Child_3");
                leaving->DetachFromParent();
                // Once detached, this child no longer goes with the root and has to be destroyed
                // by itself. With the first child destroyed next, the root takes the other six
                // along: 1 + 1 + 1 + 6 = 9 callbacks a round.
                DestroyEntity(leaving);
                DestroyEntity(root->GetFirstChild());
                DestroyEntity(root);
            }
        });
    }
    // Joining first makes both totals final and keeps the local counters alive for as long as a
    // thread can use them.
    for (std::thread& thread : threads)
        thread.join();
    // Each round makes a root and eight children, so 6 * 60 * 9 = 3240 entities are made, and each
    // must report its destruction once.
    EXPECT_EQ(created.load(), kThreads * kRounds * 9);
    EXPECT_EQ(destroyedCount.load(), created.load());
    Internal::UnloadOrphanedEntities();
}

} // namespace EntityDeletionInCallbacksTestLocal
