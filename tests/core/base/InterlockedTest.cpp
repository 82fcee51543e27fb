/*
 * Checks the conventions the atomic helpers share: CAS takes the new value before the expected one
 * and returns the old value, Swap also returns the old value, and Increment and Decrement return
 * the new one. One table of cases drives the integer comparisons on volatile words, signed words
 * and std::atomic objects. Pointer slots and wraparound have their own tests, and a threaded test
 * checks that no update is lost under contention.
 */
#include "core/base/Interlocked.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace InterlockedTestLocal
{

// No column holds the return value, because CAS must return initial whether or not it exchanges.
struct CasCase
{
    unsigned int initial;
    unsigned int newValue;
    unsigned int expected;
    unsigned int stored;
};

// In the last row the word reads 5 with or without a store, so only the returned 5, which differs
// from the expected 4, tells a caller that nothing was exchanged.
const CasCase kCasCases[] = {
    {0, 1, 0, 1},                   // matches: stores and returns the old value
    {2, 1, 0, 2},                   // differs: leaves the word alone
    {0xFFFFFFFFu, 7, 0xFFFFFFFFu, 7},
    {5, 5, 4, 5},
};

} // namespace InterlockedTestLocal

TEST(Interlocked, CompareAndSwapTakesNewBeforeExpectedAndReturnsOldValue)
{
    for (const InterlockedTestLocal::CasCase& c : InterlockedTestLocal::kCasCases)
    {
        unsigned int volatile word = c.initial;
        EXPECT_EQ(c.initial, Vantle::Interlocked::CAS(&word, c.newValue, c.expected));
        EXPECT_EQ(c.stored, word);

        unsigned int volatile wrapped = c.initial;
        EXPECT_EQ(c.initial, SafeCompareAndSwap(wrapped, c.newValue, c.expected));
        EXPECT_EQ(c.stored, wrapped);

        // The same bits seen as signed: the 0xFFFFFFFF row compares -1 with -1 here.
        int volatile signedWord = static_cast<int>(c.initial);
        EXPECT_EQ(static_cast<int>(c.initial),
                  Vantle::Interlocked::CAS(&signedWord, static_cast<int>(c.newValue), static_cast<int>(c.expected)));
        EXPECT_EQ(static_cast<int>(c.stored), signedWord);
    }
}

TEST(Interlocked, PointerCompareAndSwapReportsWhetherItExchanged)
{
    int a = 0;
    int b = 0;
    void* slot = &a;
    EXPECT_FALSE(SafeCompareAndSwapPointerB(&slot, &b, nullptr));
    EXPECT_EQ(&a, slot);
    EXPECT_TRUE(SafeCompareAndSwapPointerB(&slot, &b, &a));
    EXPECT_EQ(&b, slot);

    // This form returns the pointer it found, so a caller has to compare that with the expected
    // one: &b is not &a, and the slot stays as it was.
    EXPECT_EQ(&b, SafeCompareAndSwapPointer(&slot, &a, &a));
    EXPECT_EQ(&b, slot);
    EXPECT_EQ(&b, SafeCompareAndSwapPointer(&slot, &a, &b));
    EXPECT_EQ(&a, slot);
}

TEST(Interlocked, SwapReturnsReplacedValue)
{
    unsigned int volatile word = 3;
    EXPECT_EQ(3u, SafeSwap(word, 9));
    EXPECT_EQ(9u, word);
    EXPECT_EQ(9u, Vantle::Interlocked::Swap(&word, 1));
    EXPECT_EQ(1u, word);

    int a = 0;
    void* slot = nullptr;
    EXPECT_EQ(nullptr, SafeSwapPointer(&slot, &a));
    EXPECT_EQ(&a, Vantle::Interlocked::Swap(reinterpret_cast<void* volatile*>(&slot), nullptr));
    EXPECT_EQ(nullptr, slot);
}

TEST(Interlocked, IncrementAndDecrementWrapAndReturnNewValue)
{
    unsigned int volatile word = 0xFFFFFFFFu;
    EXPECT_EQ(0u, Vantle::Interlocked::Increment(&word));
    EXPECT_EQ(0xFFFFFFFFu, Vantle::Interlocked::Decrement(&word));
    int volatile signedWord = 0;
    EXPECT_EQ(-1, Vantle::Interlocked::Decrement(&signedWord));
}

TEST(Interlocked, ConcurrentIncrementsAndCasLoopsLoseNothing)
{
    const int kThreads = 8;
    const int kPerThread = 20000;
    unsigned int volatile counter = 0;
    unsigned int volatile casCounter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i)
            {
                Vantle::Interlocked::Increment(&counter);
                for (;;)
                {
                    // A stale value only costs another pass, since CAS compares again before it
                    // stores, so relaxed order is enough.
                    const unsigned int seen = __atomic_load_n(&casCounter, __ATOMIC_RELAXED);
                    // Only a return equal to seen means this thread stored seen + 1; otherwise
                    // another thread got in first and the loop reads afresh.
                    if (Vantle::Interlocked::CAS(&casCounter, seen + 1, seen) == seen)
                        break;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 8 * 20000 = 160000 for both counters. The joins come first, so these plain reads see the
    // final values.
    EXPECT_EQ(static_cast<unsigned int>(kThreads * kPerThread), counter);
    EXPECT_EQ(static_cast<unsigned int>(kThreads * kPerThread), casCounter);
}

TEST(Interlocked, AtomicObjectsFollowTheSameConventions)
{
    for (const InterlockedTestLocal::CasCase& c : InterlockedTestLocal::kCasCases)
    {
        std::atomic<unsigned int> word(c.initial);
        EXPECT_EQ(c.initial, Vantle::Interlocked::CAS(&word, c.newValue, c.expected));
        EXPECT_EQ(c.stored, word.load());
    }

    int a = 0;
    int b = 0;
    std::atomic<int*> slot(&a);
    EXPECT_EQ(&a, Vantle::Interlocked::CAS(&slot, &b, nullptr));
    EXPECT_EQ(&a, slot.load());
    EXPECT_EQ(&a, Vantle::Interlocked::Swap(&slot, &b));
    EXPECT_EQ(&b, slot.load());

    std::atomic<unsigned int> counter(0xFFFFFFFFu);
    EXPECT_EQ(0u, Vantle::Interlocked::Increment(&counter));
    EXPECT_EQ(0xFFFFFFFFu, Vantle::Interlocked::Decrement(&counter));
    std::atomic<int> signedCounter(0);
    EXPECT_EQ(-1, Vantle::Interlocked::Decrement(&signedCounter));
}
