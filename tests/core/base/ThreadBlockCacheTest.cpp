#include "core/base/ThreadBlockCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace
{

// A size no other code caches, so each test sees only its own blocks.
typedef Vantle::ThreadBlockCache<72> Cache;

#if defined(__SANITIZE_ADDRESS__)
const bool kCaches = false;
#else
const bool kCaches = true;
#endif

TEST(ThreadBlockCacheTest, BlocksGivenBackAreHandedOutAgainOnTheSameThread)
{
    if (!kCaches)
    {
        GTEST_SKIP() << "sanitizer builds go straight to the heap";
    }
    std::vector<void*> taken;
    for (int i = 0; i < 3; ++i)
    {
        taken.push_back(Cache::Take());
        // The whole block is usable.
        std::memset(taken.back(), 0xA5, 72);
    }
    for (void* block : taken)
    {
        Cache::Give(block);
    }
    // Last given, first taken: a tree torn down and read again reuses warm blocks.
    std::set<void*> again;
    for (int i = 0; i < 3; ++i)
    {
        again.insert(Cache::Take());
    }
    EXPECT_EQ(again, std::set<void*>(taken.begin(), taken.end()));
    for (void* block : again)
    {
        Cache::Give(block);
    }
}

TEST(ThreadBlockCacheTest, BlocksFreedByAnotherThreadStayWithThatThreadUntilItEnds)
{
    void* made = Cache::Take();
    void* takenThere = nullptr;
    std::thread other([&] {
        Cache::Give(made);
        takenThere = Cache::Take();
        Cache::Give(takenThere);
        // The thread's end hands its blocks back to the heap (a leak checker sees none).
    });
    other.join();
    if (kCaches)
    {
        EXPECT_EQ(takenThere, made);
    }
    // This thread's cache never saw the block: what it hands out is its own.
    void* here = Cache::Take();
    EXPECT_NE(here, nullptr);
    Cache::Give(here);
    Cache::Give(nullptr);
}

} // namespace
