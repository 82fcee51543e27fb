/*
 * Checks that the lock can be re-entered by its owner and still keeps other threads out until
 * every Enter has been matched by a Leave. One test steps through the levels by hand, the other
 * puts nested guards under load from several threads.
 */
#include "core/base/CriticalSection.h"

#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(CriticalSection, OwnerReentersAndOthersWaitUntilLastLeave)
{
    using VantleTestSupport::WaitUntil;
    Vantle::CriticalSection section;
    section.Enter();
    section.Enter(); // re-entry by the owner must not deadlock

    std::atomic<bool> acquired(false);
    std::thread other([&] {
        section.Enter();
        acquired = true;
        section.Leave();
    });

    section.Leave();
    // Still held one level: the other thread must not get in.
    EXPECT_FALSE(WaitUntil([&] { return acquired.load(); }, VantleTestSupport::kMustNotHappen));
    // This second Leave matches the second Enter, and only now may the other thread get in.
    section.Leave();
    EXPECT_TRUE(WaitUntil([&] { return acquired.load(); }));
    other.join();
}

TEST(CriticalSection, ScopedGuardsKeepNestedUpdatesExclusive)
{
    const int kThreads = 8;
    const int kPerThread = 20000;
    Vantle::CriticalSection counterLock;
    long counter = 0; // deliberately not atomic: only the lock protects it
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i)
            {
                Vantle::ScopedCriticalSection outer(counterLock);
                // The inner guard is destroyed first, and its leave must not give up the level
                // that the outer one holds.
                Vantle::ScopedCriticalSection inner(counterLock);
                // Read and write are separate steps, so two threads inside together could both
                // store seen + 1 and lose a count. With exclusion the total is 8 * 20000 = 160000.
                const long seen = counter;
                counter = seen + 1;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(static_cast<long>(kThreads) * kPerThread, counter);
}
