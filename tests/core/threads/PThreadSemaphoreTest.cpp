/*
 * Exercises a counting semaphore with an upper limit, first on one thread and then with several
 * threads releasing or waiting at once. Several tests compare two views of the same state: the
 * number GetCount reports and the number of waits that really succeed, counted by
 * DrainWithoutBlocking. Draining empties the semaphore, so those tests read the count before they
 * drain.
 */
#include "core/threads/PThreadSemaphore.h"

#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace PThreadSemaphoreTestLocal
{
const unsigned int kNoWait = 0;
// One Release call adds no more than this: Release(100000) on an empty semaphore with a far higher
// limit leaves a count of 32767.
const unsigned int kMaxReleasePerCall = 32767;

/// Takes every signal available without blocking.
int DrainWithoutBlocking(Vantle::PThreadSemaphore& semaphore)
{
    int taken = 0;
    // A zero timeout makes the wait fail at once when no signal is left, which ends the loop. The
    // result is exact only while no other thread releases or waits.
    while (semaphore.SemaphoreWait(kNoWait))
        ++taken;
    return taken;
}
} // namespace PThreadSemaphoreTestLocal

TEST(PThreadSemaphore, ReleasesBeyondTheLimitAreDropped)
{
    Vantle::PThreadSemaphore semaphore(0, 3);
    for (int i = 0; i < 5; ++i)
        semaphore.Release();
    EXPECT_EQ(3, semaphore.GetCount());
    EXPECT_EQ(3, PThreadSemaphoreTestLocal::DrainWithoutBlocking(semaphore));
    EXPECT_EQ(0, semaphore.GetCount());
}

TEST(PThreadSemaphore, ReleaseManyClampsToPerCallMaximumAndLimit)
{
    // The limit is the largest signed 32-bit value, so the clamp seen here can only come from the
    // per-call maximum.
    Vantle::PThreadSemaphore large(0, 2147483647u);
    large.Release(100000);
    EXPECT_EQ(static_cast<int>(PThreadSemaphoreTestLocal::kMaxReleasePerCall), large.GetCount());
    EXPECT_EQ(static_cast<int>(PThreadSemaphoreTestLocal::kMaxReleasePerCall),
              PThreadSemaphoreTestLocal::DrainWithoutBlocking(large));

    // Starting at 4 with a limit of 10 leaves room for 6, so Release(100) stops at 10.
    Vantle::PThreadSemaphore small(4, 10);
    small.Release(100);
    EXPECT_EQ(10, small.GetCount());
    small.Release(1); // at the limit: nothing added
    EXPECT_EQ(10, PThreadSemaphoreTestLocal::DrainWithoutBlocking(small));
}

TEST(PThreadSemaphore, TimedWaitGivesUpAndLeavesCountUnchanged)
{
    Vantle::PThreadSemaphore semaphore(0, 1);
    const auto start = std::chrono::steady_clock::now();
    // The timeout is in microseconds: 250000 is the 250 ms checked below.
    EXPECT_FALSE(semaphore.SemaphoreWait(250000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(0, semaphore.GetCount());
}

TEST(PThreadSemaphore, ReleaseWakesAThreadWaitingForever)
{
    Vantle::PThreadSemaphore semaphore(0, 1);
    std::atomic<bool> woke(false);
    std::thread waiter([&] {
        woke = semaphore.SemaphoreWait(Vantle::PThreadSemaphore::kWaitForever);
    });
    // The waiter may not be blocked yet. Either order passes, because the count keeps the signal
    // until a wait takes it.
    semaphore.Release();
    EXPECT_TRUE(VantleTestSupport::WaitUntil([&] { return woke.load(); }));
    waiter.join();
    EXPECT_EQ(0, semaphore.GetCount());
}

TEST(PThreadSemaphore, ConcurrentReleasesNeverPassTheLimit)
{
    const unsigned int kLimit = 5;
    Vantle::PThreadSemaphore semaphore(0, kLimit);
    std::vector<std::thread> releasers;
    for (int t = 0; t < 8; ++t)
    {
        releasers.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
            {
                // Adding t shifts the parity, so neighbouring threads alternate in opposite order.
                // A triple release with the count at 4 may add only 1.
                if ((i + t) % 2 == 0)
                    semaphore.Release();
                else
                    semaphore.Release(3);
                EXPECT_LE(semaphore.GetCount(), static_cast<int>(kLimit));
            }
        });
    }
    for (std::thread& thread : releasers)
        thread.join();
    EXPECT_EQ(static_cast<int>(kLimit), semaphore.GetCount());
    // The kernel semaphore moved in step: exactly as many signals as the count says.
    EXPECT_EQ(static_cast<int>(kLimit), PThreadSemaphoreTestLocal::DrainWithoutBlocking(semaphore));
}

TEST(PThreadSemaphore, EverySignalReleasedReachesExactlyOneWaiter)
{
    const int kWaiters = 4;
    const int kSignalsPerWaiter = 500;
    Vantle::PThreadSemaphore semaphore(0, 1000000);
    std::atomic<int> taken(0);
    std::vector<std::thread> waiters;
    for (int t = 0; t < kWaiters; ++t)
    {
        waiters.emplace_back([&] {
            for (int i = 0; i < kSignalsPerWaiter; ++i)
            {
                // There are as many waits as signals, 4 * 500 = 2000, so a lost signal would leave
                // a waiter blocked and its join would not return.
                if (semaphore.SemaphoreWait(Vantle::PThreadSemaphore::kWaitForever))
                    ++taken;
            }
        });
    }
    for (int i = 0; i < kWaiters * kSignalsPerWaiter; ++i)
        semaphore.Release();
    for (std::thread& thread : waiters)
        thread.join();
    EXPECT_EQ(kWaiters * kSignalsPerWaiter, taken.load());
    EXPECT_EQ(0, semaphore.GetCount());
}
