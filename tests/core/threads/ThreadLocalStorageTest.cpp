/*
 * Checks that GetInstance returns the same object on repeated calls from one thread, and a
 * separate one with an empty registry on another thread.
 */
#include "core/threads/ThreadLocalStorage.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadLocalStorage, EachThreadHasItsOwnStorage)
{
    Vantle::ThreadLocalStorage& mine = Vantle::ThreadLocalStorage::GetInstance();
    EXPECT_EQ(&mine, &Vantle::ThreadLocalStorage::GetInstance());
    mine.m_tlsRegistry.resize(1);
    mine.m_tlsRegistry[0].push_back(42);

    const Vantle::ThreadLocalStorage* theirs = nullptr;
    // Starts non-zero so that the final check proves the other thread wrote it.
    size_t theirSlots = 99;
    std::thread other([&] {
        theirs = &Vantle::ThreadLocalStorage::GetInstance();
        theirSlots = theirs->m_tlsRegistry.size();
    });
    other.join();
    EXPECT_NE(&mine, theirs);
    EXPECT_EQ(0u, theirSlots);
    EXPECT_EQ(42, mine.m_tlsRegistry[0][0]);
}
