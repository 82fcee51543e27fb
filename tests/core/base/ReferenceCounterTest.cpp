/*
 * Tests intrusive reference counting through SmartPtr and WeakPtr. The test objects report their
 * first reference, destruction and return to a pool to a Tally held by the fixture, so the results
 * can still be read once an object is gone. The single-threaded tests follow the count through
 * copies, moves, conversions, resets and weak locks. The later ones race threads over the last
 * release, the creation of the weak record, the first reference, and a lock against destruction.
 */
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/WeakPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ReferenceCounterTestLocal
{

const unsigned int kAliveMagic = 0xA11CEu;

/// What the test wants to know about an object's life, kept outside the object.
struct Tally
{
    // Atomic because hooks and destructors run on whichever thread takes the first or drops the
    // last reference.
    std::atomic<int> firstAddRefs{0};
    std::atomic<int> destroyed{0};
    std::atomic<int> returnedToPool{0};
    // A plain field: it may be read only after the releasing thread has been joined.
    std::thread::id destroyedOn;
};

class Counted : public virtual Vantle::ReferenceCounter
{
public:
    explicit Counted(Tally& tally) : m_tally(tally), m_magic(kAliveMagic) {}
    ~Counted() override
    {
        // Overwrites the mark so that LooksAlive turns false once destruction has begun. The field
        // is volatile, which keeps this store from being dropped as a dead write to a dying
        // object.
        m_magic = 0;
        m_tally.destroyedOn = std::this_thread::get_id();
        ++m_tally.destroyed;
    }

    bool LooksAlive() const { return m_magic == kAliveMagic; }

protected:
    void OnFirstAddRef() override { ++m_tally.firstAddRefs; }

    Tally& m_tally;

private:
    volatile unsigned int m_magic;
};

/// A second base before the virtual one, so the counter sits at a non-zero offset.
class OtherBase
{
public:
    virtual ~OtherBase() = default;
    int m_padding[3] = {1, 2, 3};
};

class Derived : public OtherBase, public Counted
{
public:
    explicit Derived(Tally& tally) : Counted(tally) {}
};

/// Returns itself to a pool instead of being deleted.
class Pooled : public Counted
{
public:
    explicit Pooled(Tally& tally) : Counted(tally) {}

protected:
    // Neither deletes nor calls the base version, so the destructor does not run and the storage
    // stays with its owner.
    void DeleteSelf() override { ++m_tally.returnedToPool; }
};

/// Records, while it is destroyed, what the pointer that owned it holds at that moment.
class Watching : public Counted
{
public:
    Watching(Tally& tally, Vantle::SmartPtr<Watching> const* owner, Watching const** seen)
        : Counted(tally), m_owner(owner), m_seen(seen)
    {
    }
    // The owning pointer is in the middle of its Reset or its own destructor when this runs, so
    // the value read shows whether it was emptied before the release.
    ~Watching() override { *m_seen = m_owner->Get(); }

private:
    Vantle::SmartPtr<Watching> const* m_owner;
    Watching const** m_seen;
};

} // namespace ReferenceCounterTestLocal

class ReferenceCounterTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the tallies start at zero, and as a member
    // it outlives the objects local to a test body.
    ReferenceCounterTestLocal::Tally m_tally;
};

TEST_F(ReferenceCounterTest, FirstReferenceHookRunsOnceAndLastReleaseDestroys)
{
    using ReferenceCounterTestLocal::Counted;
    Counted* object = new Counted(m_tally);
    Vantle::SmartPtr<Counted> first(object);
    EXPECT_EQ(1, m_tally.firstAddRefs.load());
    {
        Vantle::SmartPtr<Counted> second = first;
        Vantle::SmartPtr<Counted> third;
        third = object;
        // Held by first, second and third. The two inner pointers then let go, which takes the
        // count to 1 and not to 0, so the object lives on.
        EXPECT_EQ(3u, object->GetReferenceCount());
    }
    EXPECT_EQ(1, m_tally.firstAddRefs.load());
    EXPECT_EQ(1u, object->GetReferenceCount());
    EXPECT_EQ(0, m_tally.destroyed.load());
    first.Reset();
    EXPECT_EQ(1, m_tally.destroyed.load());
    first.Reset(); // an empty pointer: nothing happens
    EXPECT_EQ(1, m_tally.destroyed.load());
}

TEST_F(ReferenceCounterTest, FirstOwnerOfAFreshObjectCountsLikeAnyFirstReference)
{
    using ReferenceCounterTestLocal::Counted;
    Counted* object = new Counted(m_tally);
    Vantle::SmartPtr<Counted> first = Vantle::SmartPtr<Counted>::FirstOwner(object);
    EXPECT_EQ(object, first.Get());
    EXPECT_EQ(1u, object->GetReferenceCount());
    EXPECT_EQ(1, m_tally.firstAddRefs.load());
    {
        Vantle::SmartPtr<Counted> second = first;
        EXPECT_EQ(2u, object->GetReferenceCount());
    }
    EXPECT_EQ(1, m_tally.firstAddRefs.load());
    EXPECT_EQ(0, m_tally.destroyed.load());
    first.Reset();
    EXPECT_EQ(1, m_tally.destroyed.load());
    // A null object gives an empty pointer, with no count to touch.
    EXPECT_EQ(nullptr, Vantle::SmartPtr<Counted>::FirstOwner(nullptr).Get());
}

TEST_F(ReferenceCounterTest, AssigningTheHeldObjectAgainKeepsItAliveAndCountUnchanged)
{
    using ReferenceCounterTestLocal::Counted;
    Vantle::SmartPtr<Counted> pointer(new Counted(m_tally));
    Counted* object = pointer.Get();
    // The count is 1 here. Releasing the old object before taking the new reference would bring it
    // to 0 and destroy the very object being assigned.
    pointer = object;
    Vantle::SmartPtr<Counted> const& same = pointer;
    pointer = same;
    EXPECT_EQ(1u, object->GetReferenceCount());
    EXPECT_EQ(0, m_tally.destroyed.load());
    EXPECT_TRUE(object->LooksAlive());

    Vantle::SmartPtr<Counted> empty;
    // The cast makes this an assignment from a null Counted pointer, not from the nullptr literal.
    empty = static_cast<Counted*>(nullptr);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(empty);
}

TEST_F(ReferenceCounterTest, MovingAPointerHandsOverItsReferenceAndEmptiesTheSource)
{
    using ReferenceCounterTestLocal::Counted;
    Vantle::SmartPtr<Counted> first(new Counted(m_tally));
    Counted* object = first.Get();
    Vantle::SmartPtr<Counted> second(std::move(first));
    // Reading the source after the move is intended: SmartPtr promises that it is empty, and
    // without that both pointers would release the one reference.
    EXPECT_EQ(nullptr, first.Get());
    EXPECT_EQ(object, second.Get());
    EXPECT_EQ(1u, object->GetReferenceCount());

    // Moved onto a pointer that holds another object: that one is released, the count of the
    // moved one stays.
    Vantle::SmartPtr<Counted> third(new Counted(m_tally));
    third = std::move(second);
    EXPECT_EQ(1, m_tally.destroyed.load());
    EXPECT_EQ(nullptr, second.Get());
    EXPECT_EQ(object, third.Get());
    EXPECT_EQ(1u, object->GetReferenceCount());

    Vantle::SmartPtr<Counted>& alias = third;
    // Moving a pointer onto itself must neither empty it nor release its object.
    third = std::move(alias);
    EXPECT_EQ(object, third.Get());
    EXPECT_EQ(1u, object->GetReferenceCount());
    third.Reset();
    // Two in all: the object third held at first, and now the moved one.
    EXPECT_EQ(2, m_tally.destroyed.load());
}

TEST_F(ReferenceCounterTest, EachWayOfMakingAPointerTakesOneReferenceAndItsEndReleasesIt)
{
    using namespace ReferenceCounterTestLocal;
    Vantle::SmartPtr<Derived> owner(new Derived(m_tally));
    Derived* object = owner.Get();
    {
        Vantle::SmartPtr<Derived> fromRaw(object);
        Vantle::SmartPtr<Derived> copied(owner);
        Vantle::SmartPtr<Counted> converted(owner);
        // owner, fromRaw, copied and converted make 4. The move below swaps copied for
        // movedConverted, so the count stays at 4.
        EXPECT_EQ(4u, object->GetReferenceCount());
        Vantle::SmartPtr<Counted> movedConverted(std::move(copied));
        EXPECT_EQ(nullptr, copied.Get());
        EXPECT_EQ(4u, object->GetReferenceCount());
        Vantle::SmartPtr<Derived> empty;
        Vantle::SmartPtr<Derived> fromEmpty(std::move(empty));
        EXPECT_EQ(nullptr, fromEmpty.Get());
        EXPECT_EQ(nullptr, empty.Get());
        fromEmpty = std::move(empty);
        EXPECT_EQ(nullptr, fromEmpty.Get());
        EXPECT_EQ(4u, object->GetReferenceCount());
    }
    // fromRaw, converted and movedConverted have each released one reference; the emptied copied
    // had none to release.
    EXPECT_EQ(1u, object->GetReferenceCount());
    EXPECT_EQ(1, m_tally.firstAddRefs.load());
    EXPECT_EQ(0, m_tally.destroyed.load());
}

TEST_F(ReferenceCounterTest, ThePointerIsEmptyWhenItsLastReleaseDestroysTheObject)
{
    using ReferenceCounterTestLocal::Watching;
    // Through Reset and through the pointer's own destruction alike, the dying object never finds
    // itself still held by the pointer it is dying from.
    for (bool const byDestruction : {false, true})
    {
        // Starts as its own address, a value that is neither null nor the object, so a null at the
        // end can only have been written by the destructor.
        Watching const* seen = reinterpret_cast<Watching const*>(&seen);
        {
            // Created on the heap so that the test chooses the moment the pointer itself is
            // destroyed.
            auto* pointer = new Vantle::SmartPtr<Watching>();
            *pointer = new Watching(m_tally, pointer, &seen);
            if (byDestruction)
            {
                delete pointer;
            }
            else
            {
                pointer->Reset();
                // The pointer is already empty, so this must not release a second time; the total
                // of 2 after both rounds confirms it.
                delete pointer;
            }
        }
        EXPECT_EQ(nullptr, seen) << (byDestruction ? "destroyed" : "reset");
    }
    EXPECT_EQ(2, m_tally.destroyed.load());
}

TEST_F(ReferenceCounterTest, WorksThroughVirtualBaseAtAnOffset)
{
    using namespace ReferenceCounterTestLocal;
    Vantle::SmartPtr<Derived> derived(new Derived(m_tally));
    Vantle::SmartPtr<Counted> base = derived;
    EXPECT_TRUE(base == derived);
    EXPECT_EQ(2u, derived->GetReferenceCount());
    Vantle::WeakPtr<Derived> weak(derived);
    // The reference held as Counted keeps the whole Derived object alive, so the weak pointer must
    // still report it.
    derived.Reset();
    EXPECT_TRUE(weak.IsAlive());
    // The last release comes through the base type, yet the weak pointer made from the Derived
    // pointer has to see the death as well.
    base.Reset();
    EXPECT_EQ(1, m_tally.destroyed.load());
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_FALSE(weak.Lock());
}

TEST_F(ReferenceCounterTest, DestroyHookReplacesDeletion)
{
    using ReferenceCounterTestLocal::Pooled;
    // A local object, which delete must never reach; its destructor runs only when the test body
    // ends, so destroyed is still 0 at the check.
    Pooled pooled(m_tally); // the "pool" owns the storage; the last release only returns it
    {
        Vantle::SmartPtr<Pooled> pointer(&pooled);
    }
    EXPECT_EQ(1, m_tally.returnedToPool.load());
    EXPECT_EQ(0, m_tally.destroyed.load());
}

TEST_F(ReferenceCounterTest, WeakPointerLocksWhileAliveAndReadsNullAfter)
{
    using ReferenceCounterTestLocal::Counted;
    Vantle::SmartPtr<Counted> owner(new Counted(m_tally));
    Vantle::WeakPtr<Counted> weak;
    weak = owner;
    Vantle::WeakPtr<Counted> copy = weak;
    {
        Vantle::SmartPtr<Counted> locked = weak.Lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(owner.Get(), locked.Get());
        // Lock takes a reference of its own, hence 2. Get takes none, so the later owner.Reset()
        // destroys the object at once.
        EXPECT_EQ(2u, owner->GetReferenceCount());
    }
    EXPECT_EQ(owner.Get(), weak.Get());
    owner.Reset();
    EXPECT_EQ(1, m_tally.destroyed.load());
    // The copy was made before the object died and must see the death too.
    for (Vantle::WeakPtr<Counted>* pointer : {&weak, &copy})
    {
        EXPECT_FALSE(pointer->IsAlive());
        EXPECT_FALSE(pointer->Lock());
        EXPECT_EQ(nullptr, pointer->Get());
        EXPECT_TRUE(*pointer == nullptr);
    }
    weak.Reset();
    EXPECT_FALSE(weak.IsAlive());
}

TEST_F(ReferenceCounterTest, LockingAFreshObjectTakesItsFirstReference)
{
    using ReferenceCounterTestLocal::Counted;
    Counted* object = new Counted(m_tally);
    // The weak pointer adds no strong reference: the count is still 0, and an object nobody has
    // owned yet counts as alive.
    Vantle::WeakPtr<Counted> weak(object);
    EXPECT_TRUE(weak.IsAlive());
    {
        Vantle::SmartPtr<Counted> locked = weak.Lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(1, m_tally.firstAddRefs.load());
    }
    // The locked pointer was the only owner, so leaving its scope destroyed the object.
    EXPECT_EQ(1, m_tally.destroyed.load());
    EXPECT_FALSE(weak.Lock());
}

TEST_F(ReferenceCounterTest, ObjectDeletedWithoutCountingStillClearsWeakPointers)
{
    using ReferenceCounterTestLocal::Counted;
    Vantle::WeakPtr<Counted> weak;
    {
        // No strong reference exists at any time, so no last release happens either; the weak
        // pointer has to be cleared by the object's destruction itself.
        Counted onStack(m_tally);
        weak = &onStack;
        EXPECT_TRUE(weak.IsAlive());
    }
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_FALSE(weak.Lock());
}

TEST_F(ReferenceCounterTest, WeakPointerReadsNullAfterLastReleaseOnAnotherThread)
{
    using ReferenceCounterTestLocal::Counted;
    Vantle::SmartPtr<Counted> owner(new Counted(m_tally));
    Vantle::WeakPtr<Counted> weak(owner);
    // The capture copies owner, so two references exist before the thread starts. The lambda is
    // mutable because Reset changes the captured pointer.
    std::thread releaser([moved = owner]() mutable {
        // Waits until owner.Reset() has run on the main thread. From then on this thread holds the
        // last reference, which fixes where the destructor runs.
        while (moved->GetReferenceCount() != 1)
        {
        }
        moved.Reset(); // the last reference: released here, so destroyed here
    });
    // Taken before join, because a joined std::thread no longer has the id of the thread it ran.
    const std::thread::id releaserId = releaser.get_id();
    owner.Reset();
    releaser.join();
    EXPECT_EQ(1, m_tally.destroyed.load());
    EXPECT_EQ(releaserId, m_tally.destroyedOn);
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_FALSE(weak.Lock());
}

TEST_F(ReferenceCounterTest, ConcurrentFirstWeakPointersShareOneRecord)
{
    using ReferenceCounterTestLocal::Counted;
    const int kThreads = 8;
    for (int round = 0; round < 200; ++round)
    {
        Vantle::SmartPtr<Counted> owner(new Counted(m_tally));
        // Sized before the threads start, so each one writes its own element and the vector never
        // reallocates under them.
        std::vector<Vantle::WeakPtr<Counted>> weaks(kThreads);
        std::atomic<int> ready(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&, t] {
                ++ready;
                // Holds each thread back until all eight have arrived, so that the first weak
                // assignments overlap as closely as possible.
                while (ready.load() < kThreads)
                {
                }
                weaks[t] = owner;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // All weak pointers to one object must share a record; a second record made in the race
        // would compare unequal.
        for (int t = 1; t < kThreads; ++t)
            EXPECT_TRUE(weaks[t] == weaks[0]) << "records differ: " << t;
        owner.Reset();
        for (const Vantle::WeakPtr<Counted>& weak : weaks)
            EXPECT_FALSE(weak.IsAlive());
    }
}

TEST_F(ReferenceCounterTest, RacingFirstReferencesRunTheHookOnce)
{
    using ReferenceCounterTestLocal::Counted;
    const int kThreads = 8;
    const int kRounds = 200;
    for (int round = 0; round < kRounds; ++round)
    {
        // A fresh object that nobody owns yet, taken at once by threads holding a raw pointer
        // and by threads locking a weak pointer made before any strong reference.
        Counted* object = new Counted(m_tally);
        Vantle::WeakPtr<Counted> weak(object);
        std::vector<Vantle::SmartPtr<Counted>> owners(kThreads);
        std::atomic<int> ready(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&, t] {
                ++ready;
                while (ready.load() < kThreads)
                {
                }
                // Even threads take the raw pointer and odd ones lock, four of each, so both ways
                // to a first reference compete. The results stay in owners, so the count cannot
                // fall back to 0 during the race.
                owners[t] = t % 2 == 0 ? Vantle::SmartPtr<Counted>(object) : weak.Lock();
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // The tally runs on over the rounds, so each round may add exactly one hook call,
        // whichever thread came first.
        EXPECT_EQ(round + 1, m_tally.firstAddRefs.load());
        // Eight threads, eight references: a lower count would mean an increment was lost.
        EXPECT_EQ(unsigned(kThreads), object->GetReferenceCount());
        owners.clear();
        EXPECT_EQ(round + 1, m_tally.destroyed.load());
    }
}

TEST_F(ReferenceCounterTest, LockRacingTheLastReleaseNeverYieldsADeadObject)
{
    using ReferenceCounterTestLocal::Counted;
    const int kRounds = 2000;
    const int kLockers = 3;
    for (int round = 0; round < kRounds; ++round)
    {
        Vantle::SmartPtr<Counted> owner(new Counted(m_tally));
        Vantle::WeakPtr<Counted> weak(owner);
        std::atomic<bool> go(false);
        std::atomic<int> deadSeen(0);
        std::vector<std::thread> lockers;
        for (int t = 0; t < kLockers; ++t)
        {
            lockers.emplace_back([&] {
                // Holds the lockers until just before owner.Reset(), so their first locks fall
                // close to the release.
                while (!go.load())
                {
                }
                // Each success is a new reference that may outlive owner's, so the last release
                // can happen in any of these threads. Once the object is dead Lock yields an empty
                // pointer, which ends the loop.
                for (;;)
                {
                    Vantle::SmartPtr<Counted> locked = weak.Lock();
                    if (!locked)
                        return;
                    if (!locked->LooksAlive())
                        ++deadSeen;
                }
            });
        }
        go = true;
        owner.Reset();
        for (std::thread& thread : lockers)
            thread.join();
        ASSERT_EQ(0, deadSeen.load()) << "round " << round;
        // Checked after the joins, since a locker may be the one that destroys the object. More
        // than one per round would mean a lock had revived an object already on its way out.
        ASSERT_EQ(round + 1, m_tally.destroyed.load()) << "destroyed exactly once, round " << round;
    }
    // Locks here join an existing reference, so the hook ran only for owner, once in each of the
    // 2000 rounds.
    EXPECT_EQ(kRounds, m_tally.firstAddRefs.load());
}
