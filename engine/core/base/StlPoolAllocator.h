#pragma once

#include "core/base/ConsoleLog.h"
#include "core/base/Types.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace Vantle
{

namespace StlPoolAllocatorStructs
{

struct Chunk;

/// Precedes each block's data. Blocks of a chunk are chained in address order; free blocks are
/// also on the chunk's free list and keep the next free block in the first 8 bytes of their data.
struct BlockHeader
{
    Chunk* m_chunk;
    BlockHeader* m_next;
    BlockHeader* m_previous;
    /// The link that points at this block in the free list; null while the block is in use.
    BlockHeader** m_freeLink;

    u8* Data() { return reinterpret_cast<u8*>(this + 1); }
    /// Bytes from the data to the next block's header, or to the chunk's end.
    size_t UsableSize();
    bool IsFree() const { return m_freeLink != nullptr; }
    /// The free block after this one on the free list.
    BlockHeader*& NextFree() { return *reinterpret_cast<BlockHeader**>(Data()); }

    /// Makes the room behind a request of n bytes a free block of its own when it is worth one.
    void split(unsigned long n);
    /// Returns the block to its chunk, merging it with free neighbours.
    void free();
    /// Takes the block off its free list (marks it in use).
    void Unlink();
    /// Puts the block at the front of its chunk's free list.
    void PushFree();
};
static_assert(sizeof(BlockHeader) == 32, "block header layout");

/// A region of blocks: this header, then the first block.
struct Chunk
{
    u32 m_blockCount;
    u32 m_freeCount;
    Chunk* m_next;
    BlockHeader* m_freeHead;
    u8* m_end;

    BlockHeader* FirstBlock() { return reinterpret_cast<BlockHeader*>(this + 1); }
};
static_assert(sizeof(Chunk) == 32, "chunk header layout");

/// A pool of chunks shared, by reference count, by every copy of one StlPoolAllocator. Requests
/// are served first-fit with splitting and immediate coalescing. Allocation and freeing take no
/// lock: one thread at a time per pool.
class SharedData
{
public:
    /// (chunk size, growable) with no chunks and a reference count of 0.
    SharedData(unsigned int chunkSize, bool growable);

    SharedData(const SharedData&) = delete;
    SharedData& operator=(const SharedData&) = delete;

    void AddRef();
    /// The last drop frees every chunk and the shared data itself.
    void DropRef();

    /// Memory for n bytes (8-byte aligned), or null when the pool cannot serve it.
    void* Allocate(unsigned long bytes, const void* hint);
    /// Returns memory from Allocate.
    void Free(void* memory);
    /// The largest allocation.
    unsigned long max_size() const;

private:
    ~SharedData();

    Chunk* NewChunk(unsigned long capacity);

    std::atomic<u32> m_referenceCount;
    bool m_growable;
    u32 m_chunkSize;
    /// Newest first.
    Chunk* m_chunks;
};

} // namespace StlPoolAllocatorStructs

/// A standard-library allocator over a shared pool. Types needing more than 8-byte alignment do
/// not belong in it.
template <typename T>
class StlPoolAllocator
{
public:
    typedef T value_type;
    template <typename U>
    struct rebind
    {
        typedef StlPoolAllocator<U> other;
    };

    explicit StlPoolAllocator(StlPoolAllocatorStructs::SharedData* data) : m_data(data) { m_data->AddRef(); }
    StlPoolAllocator(const StlPoolAllocator& other) : m_data(other.m_data) { m_data->AddRef(); }
    template <typename U>
    StlPoolAllocator(const StlPoolAllocator<U>& other) : m_data(other.GetSharedData())
    {
        m_data->AddRef();
    }
    ~StlPoolAllocator() { m_data->DropRef(); }

    StlPoolAllocator& operator=(const StlPoolAllocator& other)
    {
        other.m_data->AddRef();
        m_data->DropRef();
        m_data = other.m_data;
        return *this;
    }

    T* allocate(size_t count, const void* hint = nullptr)
    {
        static_assert(alignof(T) <= 8, "the pool aligns to 8 bytes");
        void* memory = m_data->Allocate(count * sizeof(T), hint);
        if (memory == nullptr)
        {
            // Containers cannot take a null answer and we throw nothing: stop rather than corrupt.
            Vantle::ConsoleLog::WriteLine("StlPoolAllocator: pool exhausted");
            std::abort();
        }
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, size_t) { m_data->Free(memory); }

    size_t max_size() const { return m_data->max_size() / sizeof(T); }

    StlPoolAllocatorStructs::SharedData* GetSharedData() const { return m_data; }

    template <typename U>
    bool operator==(const StlPoolAllocator<U>& other) const
    {
        return m_data == other.GetSharedData();
    }

private:
    StlPoolAllocatorStructs::SharedData* m_data;
};

} // namespace Vantle
