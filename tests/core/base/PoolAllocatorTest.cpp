/*
 * Tests three layers of memory handling: StackHeap, which carves allocations from a fixed region,
 * FreeList, which recycles blocks of one size, and the reference-counted pool behind
 * StlPoolAllocator. The heap tests pin down rounding, headers and guard words, and the free list
 * tests pin down reuse order and who owns the memory. The pool tests cover fixed and growable
 * chunks, splitting, coalescing and alignment, and end with standard containers sharing one pool.
 * Tests that use a pool directly call AddRef before using it and DropRef when finished.
 */
#include "core/base/FreeList.h"
#include "core/base/StackHeap.h"
#include "core/base/StlPoolAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

namespace PoolAllocatorTestLocal
{

const unsigned int kHeaderSize = 16;
const unsigned int kGuardWord = 0xDEADC0DEu;

struct StackHeapCase
{
    unsigned int request;
    bool granted;
};

// A headerless heap with 8 bytes left: an allocation may not reach the end, sizes round up to 4.
const StackHeapCase kEightBytesLeft[] = {
    {8, false},
    {5, false},
    {4, true},
    {1, true},
    {0, true},
};

// Copying the bytes avoids reading a byte buffer through an unsigned int pointer, which aliasing
// and alignment rules may forbid.
unsigned int ReadWord(const unsigned char* at)
{
    unsigned int word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

bool IsAligned(const void* pointer, std::uintptr_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(pointer) % alignment == 0;
}

/// A pool owned through allocators, as containers use it.
Vantle::StlPoolAllocatorStructs::SharedData* NewPool(unsigned int chunkSize, bool growable)
{
    return new Vantle::StlPoolAllocatorStructs::SharedData(chunkSize, growable);
}

} // namespace PoolAllocatorTestLocal

TEST(StackHeap, AllocationMayNotReachTheEndOfTheRegion)
{
    for (const PoolAllocatorTestLocal::StackHeapCase& c : PoolAllocatorTestLocal::kEightBytesLeft)
    {
        // A new heap for each case, so an earlier grant cannot use up the 8 bytes. A request for 5
        // rounds up to 8, which would touch the end and fails; 1 rounds to 4 and fits.
        Vantle::StackHeap heap(8, 0, true);
        EXPECT_EQ(c.granted, heap.Allocate(c.request, "test") != nullptr) << c.request;
    }
}

TEST(StackHeap, HeadersAndGuardsFrameEachAllocation)
{
    using namespace PoolAllocatorTestLocal;
    const unsigned int kRegion = 256;
    const unsigned short kGuardSize = 8;

    Vantle::StackHeap plain(kRegion, 0, false);
    ASSERT_NE(nullptr, plain.Allocate(10, "plain"));
    // 10 rounds up to 12, and the header adds 16: 256 - 28 = 228 bytes remain.
    EXPECT_EQ(kRegion - (12 + kHeaderSize), plain.GetRemaining());

    Vantle::StackHeap guarded(kRegion, kGuardSize, false);
    unsigned char* data = static_cast<unsigned char*>(guarded.Allocate(10, "guarded"));
    ASSERT_NE(nullptr, data);
    // The guard size of 8 covers both sides, one 4-byte word before the data and one after it: 256
    // - (12 + 8 + 16) = 220.
    EXPECT_EQ(kRegion - (12 + kGuardSize + kHeaderSize), guarded.GetRemaining());
    EXPECT_EQ(kGuardWord, ReadWord(data - 4));
    // The trailing guard sits after the rounded size, at 12, not directly after the 10 requested
    // bytes.
    EXPECT_EQ(kGuardWord, ReadWord(data + 12));
    // Going down from the data come 4 guard bytes and then the 16-byte header, whose first word
    // holds the full footprint: 12 + 8 + 16 = 36.
    EXPECT_EQ(12 + kGuardSize + kHeaderSize, ReadWord(data - 4 - kHeaderSize));

    // The second allocation follows the first without overlapping its trailing guard.
    unsigned char* next = static_cast<unsigned char*>(guarded.Allocate(4, "next"));
    ASSERT_NE(nullptr, next);
    EXPECT_GE(next, data + 12 + 4);
    // Read again because the second allocation has written its own header and guards by now.
    EXPECT_EQ(kGuardWord, ReadWord(data + 12));
}

TEST(FreeList, ReleasedBlocksComeBackLastInFirstOut)
{
    Vantle::FreeList list(24);
    void* first = list.Allocate();
    void* second = list.Allocate();
    ASSERT_NE(first, second);
    list.Release(first);
    list.Release(second);
    EXPECT_EQ(second, list.Allocate());
    EXPECT_EQ(first, list.Allocate());
    list.Release(first);
    list.Release(second);
}

TEST(FreeList, DrawsFromItsStackHeapAndLeavesTheMemoryToIt)
{
    Vantle::StackHeap heap(128, 0, true);
    {
        Vantle::FreeList list(32, &heap);
        void* block = list.Allocate("node");
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(128u - 32u, heap.GetRemaining());
        list.Release(block);
        EXPECT_EQ(block, list.Allocate("node"));
        EXPECT_EQ(128u - 32u, heap.GetRemaining()); // reused, not drawn again
        list.Release(block);
        list.Clear();
        // Clear drops the released blocks without giving them back to the heap, so this call draws
        // another 32 bytes.
        EXPECT_NE(block, list.Allocate("node")); // the chain was forgotten
    }
    // Two draws of 32 leave 64, and the list's destruction changes nothing: the heap keeps the
    // memory.
    EXPECT_EQ(128u - 64u, heap.GetRemaining());
}

TEST(StlPoolAllocator, FixedPoolFailsLargeRequestsAfterMakingItsChunk)
{
    Vantle::StlPoolAllocatorStructs::SharedData* pool = PoolAllocatorTestLocal::NewPool(256, false);
    pool->AddRef();
    // 300 exceeds the fixed chunk size of 256, so the caller gets null and must handle it.
    EXPECT_EQ(nullptr, pool->Allocate(300, nullptr));
    EXPECT_EQ(256ul, pool->max_size());
    // The chunk made for the failed request serves requests that fit.
    void* fits = pool->Allocate(256, nullptr);
    EXPECT_NE(nullptr, fits);
    EXPECT_EQ(nullptr, pool->Allocate(8, nullptr)); // full, and a fixed pool never adds a chunk
    pool->Free(fits);
    // Freeing the 256-byte block makes the chunk whole again, so a small request starts at the
    // same address.
    EXPECT_EQ(fits, pool->Allocate(8, nullptr));
    pool->DropRef();
}

TEST(StlPoolAllocator, GrowablePoolMakesChunksForLargeRequests)
{
    Vantle::StlPoolAllocatorStructs::SharedData* pool = PoolAllocatorTestLocal::NewPool(256, true);
    pool->AddRef();
    EXPECT_EQ(0x7FFFFFFFul, pool->max_size());
    void* large = pool->Allocate(300, nullptr);
    // Larger than the 256-byte chunk size, yet a growable pool must serve it. Filling all 300
    // bytes, and then the 200 of the next block, lets an overlap or a short chunk damage the
    // pool's records before the frees use them.
    ASSERT_NE(nullptr, large);
    std::memset(large, 0xAB, 300);
    void* small = pool->Allocate(200, nullptr);
    ASSERT_NE(nullptr, small);
    std::memset(small, 0xCD, 200);
    pool->Free(large);
    pool->Free(small);
    pool->DropRef();
}

TEST(StlPoolAllocator, SplitsOnlyWhenTheRemainderHoldsABlock)
{
    struct SplitCase
    {
        unsigned long first;
        bool secondFitsInSameChunk;
    };
    // Chunk of 256 usable bytes: 200 (208 rounded) leaves 48 >= 40 and splits; 220 (224) leaves 32.
    const SplitCase kCases[] = {{200, true}, {216, true}, {220, false}, {256, false}};
    for (const SplitCase& c : kCases)
    {
        // The pool is fixed, so the second request can only come from what the first left in the
        // single chunk.
        Vantle::StlPoolAllocatorStructs::SharedData* pool = PoolAllocatorTestLocal::NewPool(256, false);
        pool->AddRef();
        ASSERT_NE(nullptr, pool->Allocate(c.first, nullptr));
        // A split needs a 32-byte header plus 8 bytes of data. A first request of 216 leaves
        // exactly 40 and passes; 256 leaves nothing.
        EXPECT_EQ(c.secondFitsInSameChunk, pool->Allocate(8, nullptr) != nullptr) << c.first;
        pool->DropRef();
    }
}

TEST(StlPoolAllocator, FreeingAdjacentBlocksInAnyOrderCoalescesThem)
{
    const unsigned long kBlock = 64;
    // All six orders, so a block is freed with a free neighbour before it, after it, on both sides
    // or on neither. In {0, 2, 1} the middle block has to join both sides at once.
    const int kOrders[][3] = {{0, 2, 1}, {0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : kOrders)
    {
        Vantle::StlPoolAllocatorStructs::SharedData* pool = PoolAllocatorTestLocal::NewPool(512, false);
        pool->AddRef();
        void* blocks[3];
        for (void*& block : blocks)
            block = pool->Allocate(kBlock, nullptr);
        void* rest = pool->Allocate(100, nullptr); // keeps the chunk's tail out of the picture
        ASSERT_NE(nullptr, rest);
        for (int index : order)
            pool->Free(blocks[index]);
        // One free block spans all three: their data plus the two headers between them.
        void* spanning = pool->Allocate(3 * kBlock + 2 * 32, nullptr);
        // 3 * 64 + 2 * 32 = 256 bytes. Two merged blocks give only 64 + 32 + 64 = 160, and the
        // chunk's tail is smaller than 256 too, so null or another address means a merge was
        // missed.
        EXPECT_EQ(blocks[0], spanning) << order[0] << order[1] << order[2];
        pool->DropRef();
    }
}

TEST(StlPoolAllocator, ReusesFreedMemoryAndAlignsToEightBytes)
{
    Vantle::StlPoolAllocatorStructs::SharedData* pool = PoolAllocatorTestLocal::NewPool(4096, true);
    pool->AddRef();
    std::vector<void*> blocks;
    // Odd sizes must not shift the blocks after them off the 8-byte boundary, and a request for 0
    // bytes still yields a block.
    for (unsigned long size : {1ul, 3ul, 7ul, 8ul, 13ul, 31ul, 100ul, 0ul})
    {
        void* block = pool->Allocate(size, nullptr);
        ASSERT_NE(nullptr, block);
        EXPECT_TRUE(PoolAllocatorTestLocal::IsAligned(block, 8)) << size;
        blocks.push_back(block);
    }
    void* middle = blocks[4];
    pool->Free(middle);
    // The same address comes back, so the entry in blocks is valid again and the loop below frees
    // each block once.
    EXPECT_EQ(middle, pool->Allocate(13, nullptr));
    for (void* block : blocks)
        pool->Free(block);
    pool->DropRef();
}

TEST(StlPoolAllocator, ContainersShareThePoolAndTheLastCopyFreesIt)
{
    using Vantle::StlPoolAllocator;
    Vantle::StlPoolAllocatorStructs::SharedData* pool = PoolAllocatorTestLocal::NewPool(4096, true);
    {
        // No AddRef or DropRef by hand here: the allocators and the copies inside the containers
        // hold the references.
        StlPoolAllocator<int> allocator(pool);
        std::vector<int, StlPoolAllocator<int>> numbers(allocator);
        std::list<double, StlPoolAllocator<double>> values{StlPoolAllocator<double>(allocator)};
        for (int i = 0; i < 2000; ++i)
        {
            numbers.push_back(i);
            values.push_back(i * 0.5);
        }
        // Removes 1000 list nodes, leaving the values from 1000 * 0.5 = 500 upwards.
        for (int i = 0; i < 2000; i += 2)
            values.pop_front();
        EXPECT_EQ(1999, numbers.back());
        EXPECT_EQ(1000u, values.size());
        EXPECT_DOUBLE_EQ(1000 * 0.5, values.front());
        // The element types differ, int and double, but allocators on the same pool must compare
        // equal.
        EXPECT_TRUE(numbers.get_allocator() == values.get_allocator());
    }
    // The pool was freed with the last allocator: the leak checker would report it otherwise.
}
