/*
 * Serves blocks of varying size out of malloc'ed chunks for the allocators that share one pool.
 * SharedData::Allocate walks the chunks' free lists, splits the first block that is large enough
 * and unlinks it; Free steps back from the data to the header and merges the block with free
 * neighbours. Merging follows the address-ordered chain and searching follows the free list, so
 * both must stay in step with the chunk's counters. Chunks go back to the heap only when the last
 * reference is dropped.
 */
#include "core/base/StlPoolAllocator.h"

#include "core/base/Interlocked.h"


namespace Vantle
{
namespace StlPoolAllocatorStructs
{

namespace
{
namespace StlPoolAllocatorLocal
{
const unsigned long kRequestGranule = 8;
const unsigned long kCapacityGranule = 16;
// The 32-byte chunk header plus the 32-byte header of the first block.
const unsigned long kChunkOverhead = 64;
/// A remainder smaller than a header plus one free link is left inside the block it belongs to.
const unsigned long kMinSplitRemainder = 40;
const unsigned long kGrowableMaxSize = 0x7FFFFFFF;

// The granule must be a power of two for the mask to work: 20 with a granule of 8 gives 27 & ~7 =
// 24.
unsigned long RoundUp(unsigned long value, unsigned long granule)
{
    return (value + granule - 1) & ~(granule - 1);
}

/// Every block must hold the free-list link once it is freed.
unsigned long RoundRequest(unsigned long n)
{
    const unsigned long rounded = RoundUp(n, kRequestGranule);
    return rounded < kRequestGranule ? kRequestGranule : rounded;
}
} // namespace StlPoolAllocatorLocal
} // namespace

size_t BlockHeader::UsableSize()
{
    // No size is stored: it follows from the address-ordered chain, so relinking m_next is all it
    // takes to resize a block.
    const u8* limit = m_next != nullptr ? reinterpret_cast<u8*>(m_next) : m_chunk->m_end;
    return static_cast<size_t>(limit - Data());
}

// The block must still be on the free list, because the remainder is hooked in through its free
// link. With 112 usable bytes, a request for 20 rounds to 24 and leaves a free block of 112 - 24 -
// 32 = 56. A request for 80 would need 120 to split, so that block keeps all 112.
void BlockHeader::split(unsigned long n)
{
    using namespace StlPoolAllocatorLocal;
    const unsigned long rounded = RoundRequest(n);
    if (UsableSize() < rounded + kMinSplitRemainder)
        return;

    BlockHeader* remainder = reinterpret_cast<BlockHeader*>(Data() + rounded);
    remainder->m_chunk = m_chunk;
    remainder->m_previous = this;
    remainder->m_next = m_next;
    if (m_next != nullptr)
        m_next->m_previous = remainder;
    m_next = remainder;

    // Right behind this block on the free list, so that it takes this block's place once unlinked.
    remainder->NextFree() = NextFree();
    if (remainder->NextFree() != nullptr)
        remainder->NextFree()->m_freeLink = &remainder->NextFree();
    remainder->m_freeLink = &NextFree();
    NextFree() = remainder;

    ++m_chunk->m_blockCount;
    ++m_chunk->m_freeCount;
}

// m_freeLink holds the address of either the chunk's m_freeHead or the preceding free block's
// link, so one write serves the head and the middle of the list alike.
void BlockHeader::Unlink()
{
    BlockHeader* next = NextFree();
    *m_freeLink = next;
    if (next != nullptr)
        next->m_freeLink = m_freeLink;
    m_freeLink = nullptr;
}

void BlockHeader::PushFree()
{
    BlockHeader* head = m_chunk->m_freeHead;
    // Overwrites the first 8 bytes of what was the caller's data.
    NextFree() = head;
    if (head != nullptr)
        head->m_freeLink = &NextFree();
    m_freeLink = &m_chunk->m_freeHead;
    m_chunk->m_freeHead = this;
}

// Merging at once keeps free blocks from lying side by side. Freeing the middle one of three
// blocks, with both neighbours free, takes m_blockCount from 3 to 1 and m_freeCount from 2 to 1.
void BlockHeader::free()
{
    while (m_next != nullptr && m_next->IsFree())
    {
        BlockHeader* absorbed = m_next;
        // It must leave the free list before its header becomes ordinary data of this block.
        absorbed->Unlink();
        --m_chunk->m_freeCount;
        m_next = absorbed->m_next;
        if (m_next != nullptr)
            m_next->m_previous = this;
        --m_chunk->m_blockCount;
    }

    if (m_previous != nullptr && m_previous->IsFree())
    {
        // The previous block keeps its place on the free list and simply grows over this one.
        m_previous->m_next = m_next;
        if (m_next != nullptr)
            m_next->m_previous = m_previous;
        --m_chunk->m_blockCount;
        return;
    }

    PushFree();
    ++m_chunk->m_freeCount;
}

SharedData::SharedData(unsigned int chunkSize, bool growable)
    : m_referenceCount(0), m_growable(growable), m_chunkSize(chunkSize), m_chunks(nullptr)
{
}

SharedData::~SharedData()
{
    while (m_chunks != nullptr)
    {
        Chunk* next = m_chunks->m_next;
        std::free(m_chunks);
        m_chunks = next;
    }
}

void SharedData::AddRef()
{
    Interlocked::Increment(&m_referenceCount);
}

void SharedData::DropRef()
{
    // The object deletes itself, so it must have been created with new.
    if (Interlocked::Decrement(&m_referenceCount) == 0)
        delete this;
}

void* SharedData::Allocate(unsigned long bytes, const void*)
{
    for (Chunk* chunk = m_chunks; chunk != nullptr; chunk = chunk->m_next)
    {
        if (chunk->m_freeCount == 0)
            continue;
        for (BlockHeader* block = chunk->m_freeHead; block != nullptr; block = block->NextFree())
        {
            // Usable sizes are multiples of 8, so a block that holds the bytes also holds the
            // rounded request that split works with.
            if (block->UsableSize() < bytes)
                continue;
            block->split(bytes);
            block->Unlink();
            --chunk->m_freeCount;
            return block->Data();
        }
    }

    // A fixed pool gets one chunk, on its first request, and no second.
    if (!m_growable && m_chunks != nullptr)
        return nullptr;
    const unsigned long capacity = m_growable && bytes > m_chunkSize ? bytes : m_chunkSize;
    Chunk* chunk = NewChunk(capacity);
    if (chunk == nullptr)
        return nullptr;
    BlockHeader* block = chunk->FirstBlock();
    // Reached when a fixed pool's first request exceeds its chunk. The chunk stays in the list,
    // wholly free, for smaller requests.
    if (block->UsableSize() < bytes)
        return nullptr;
    block->split(bytes);
    block->Unlink();
    --chunk->m_freeCount;
    return block->Data();
}

void SharedData::Free(void* memory)
{
    if (memory == nullptr)
        return;
    BlockHeader* block = reinterpret_cast<BlockHeader*>(memory) - 1;
    block->free();
}

unsigned long SharedData::max_size() const
{
    return m_growable ? StlPoolAllocatorLocal::kGrowableMaxSize : m_chunkSize;
}

Chunk* SharedData::NewChunk(unsigned long capacity)
{
    using namespace StlPoolAllocatorLocal;
    // A capacity of 100 becomes 112, and the chunk takes 176 bytes with both headers.
    const unsigned long roundedCapacity = RoundUp(capacity < kRequestGranule ? kRequestGranule : capacity, kCapacityGranule);
    const unsigned long total = roundedCapacity + kChunkOverhead;
    Chunk* chunk = static_cast<Chunk*>(std::malloc(total));
    if (chunk == nullptr)
        return nullptr;
    chunk->m_blockCount = 1;
    chunk->m_freeCount = 1;
    chunk->m_end = reinterpret_cast<u8*>(chunk) + total;
    chunk->m_freeHead = nullptr;
    chunk->m_next = m_chunks;
    m_chunks = chunk;

    BlockHeader* block = chunk->FirstBlock();
    block->m_chunk = chunk;
    block->m_next = nullptr;
    block->m_previous = nullptr;
    block->NextFree() = nullptr;
    block->m_freeLink = &chunk->m_freeHead;
    chunk->m_freeHead = block;
    return chunk;
}

} // namespace StlPoolAllocatorStructs
} // namespace Vantle
