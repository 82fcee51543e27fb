#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class StackHeap;

/// Recycles fixed-size blocks. New blocks come from a StackHeap, or from the general heap when
/// there is none. Blocks in use are not tracked. Single-threaded.
class FreeList
{
public:
    /// heap: not owned; it must outlive the list. Null draws from the general heap.
    explicit FreeList(u32 elementSize, StackHeap* heap = nullptr);
    ~FreeList();

    FreeList(const FreeList&) = delete;
    FreeList& operator=(const FreeList&) = delete;

    /// A free block, or a new one (null when the StackHeap is full).
    void* Allocate(const char* debugTag = nullptr);
    /// Takes a block back; the next Allocate returns it first.
    void Release(void* block);
    /// Frees the blocks on the free chain to the general heap, or forgets them when a StackHeap owns them.
    void Clear();

private:
    StackHeap* m_heap;
    u32 m_elementSize;
    /// Each free block stores the next free block in its first word.
    void* m_head;
};

} // namespace Vantle
