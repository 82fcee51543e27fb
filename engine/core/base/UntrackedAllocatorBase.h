#pragma once

#include <cstddef>
#include <cstdlib>

namespace Vantle
{
namespace Internal
{

/// Memory that the engine's allocation tracking does not see: the C library's heap.
class UntrackedAllocatorBase
{
public:
    static void* AllocateMemory(size_t bytes) { return std::malloc(bytes); }
    static void FreeMemory(void* memory) { std::free(memory); }
};

/// A standard-library allocator over the untracked heap.
template <typename T>
class UntrackedAllocator
{
public:
    typedef T value_type;

    UntrackedAllocator() = default;
    template <typename U>
    UntrackedAllocator(const UntrackedAllocator<U>&)
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(UntrackedAllocatorBase::AllocateMemory(count * sizeof(T))); }
    void deallocate(T* memory, size_t) { UntrackedAllocatorBase::FreeMemory(memory); }

    template <typename U>
    bool operator==(const UntrackedAllocator<U>&) const
    {
        return true;
    }
};

} // namespace Internal
} // namespace Vantle
