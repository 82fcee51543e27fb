#include "core/base/FreeList.h"

#include "core/base/StackHeap.h"

#include <cstdlib>
#include <cstring>

namespace Vantle
{

namespace
{
namespace FreeListLocal
{
// Blocks from a StackHeap are only 4-byte aligned, so the link is copied rather than dereferenced.
void* NextOf(void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void SetNext(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
} // namespace FreeListLocal
} // namespace

FreeList::FreeList(u32 elementSize, StackHeap* heap)
    // A free block keeps the chain link in its first word, so it can never be smaller than one.
    : m_heap(heap), m_elementSize(elementSize < sizeof(void*) ? static_cast<u32>(sizeof(void*)) : elementSize), m_head(nullptr)
{
}

FreeList::~FreeList()
{
    Clear();
}

void* FreeList::Allocate(const char* debugTag)
{
    if (m_head != nullptr)
    {
        void* block = m_head;
        m_head = FreeListLocal::NextOf(block);
        return block;
    }
    if (m_heap != nullptr)
        return m_heap->Allocate(m_elementSize, debugTag);
    return std::malloc(m_elementSize);
}

void FreeList::Release(void* block)
{
    if (block == nullptr)
        return;
    FreeListLocal::SetNext(block, m_head);
    m_head = block;
}

void FreeList::Clear()
{
    if (m_heap == nullptr)
    {
        while (m_head != nullptr)
        {
            void* next = FreeListLocal::NextOf(m_head);
            std::free(m_head);
            m_head = next;
        }
    }
    m_head = nullptr;
}

} // namespace Vantle
