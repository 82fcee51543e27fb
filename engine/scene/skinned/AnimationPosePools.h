#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/StlPoolAllocator.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace Vantle
{

/// One growable fixed-block pool of the poses, guarded by its own lock: poses are made every frame
/// on the main thread and, for the crowd pre-computation, on asset workers at the same time.
class AnimationPosePool
{
public:
    explicit AnimationPosePool(unsigned int blockBytes);
    ~AnimationPosePool();

    AnimationPosePool(AnimationPosePool const&) = delete;
    AnimationPosePool& operator=(AnimationPosePool const&) = delete;

    /// Memory for the bytes, 8-byte aligned; stops the program when even a new chunk cannot be had.
    void* Allocate(std::size_t bytes);
    void Free(void* memory);

private:
    /// Guards m_data, whose own allocation takes no lock.
    CriticalSection m_lock;
    StlPoolAllocatorStructs::SharedData* m_data;
};

/// The pools every pose shares, made on first use and kept for the program's life (a pose held
/// by a static object may be released after other statics are gone).
namespace AnimationPosePools
{
/// The poses themselves.
AnimationPosePool& Poses();
/// World, render and subset matrices.
AnimationPosePool& Matrices();
/// Local bones.
AnimationPosePool& LocalBones();
/// Nodes of the animated-material maps.
AnimationPosePool& MaterialNodes();
} // namespace AnimationPosePools

/// A standard-library allocator over one pose pool.
template <typename T>
class AnimationPoolAllocator
{
public:
    typedef T value_type;

    explicit AnimationPoolAllocator(AnimationPosePool& pool) : m_pool(&pool) {}
    template <typename U>
    AnimationPoolAllocator(AnimationPoolAllocator<U> const& other) : m_pool(other.GetPool())
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= 8, "the pool aligns to 8 bytes");
        return static_cast<T*>(m_pool->Allocate(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) { m_pool->Free(memory); }

    AnimationPosePool* GetPool() const { return m_pool; }

    template <typename U>
    bool operator==(AnimationPoolAllocator<U> const& other) const
    {
        return m_pool == other.GetPool();
    }
    template <typename U>
    bool operator!=(AnimationPoolAllocator<U> const& other) const
    {
        return m_pool != other.GetPool();
    }

private:
    /// Not owned: the pools live for the program's life.
    AnimationPosePool* m_pool;
};

} // namespace Vantle
