/*
 * Hands out memory for poses, their matrices, local bones and material map nodes from four
 * process-wide pools. Each pool wraps a shared allocator behind its own lock, so threads that use
 * different pools do not wait for each other.
 */
#include "scene/skinned/AnimationPosePools.h"

#include "core/base/ConsoleLog.h"

#include <cstdlib>

namespace
{
namespace AnimationPosePoolsLocal
{
// Chunk sizes of the pools, in bytes.
const unsigned int kPoseChunkBytes = 26624;
const unsigned int kMatrixChunkBytes = 8192;
const unsigned int kLocalBoneChunkBytes = 2560;
const unsigned int kMaterialNodeChunkBytes = 256;
const bool kGrowable = true;
} // namespace AnimationPosePoolsLocal
} // namespace

namespace Vantle
{

AnimationPosePool::AnimationPosePool(unsigned int blockBytes)
    : m_data(new StlPoolAllocatorStructs::SharedData(blockBytes, AnimationPosePoolsLocal::kGrowable))
{
    // This reference is the pool's own and is paired with the DropRef in the destructor.
    m_data->AddRef();
}

AnimationPosePool::~AnimationPosePool()
{
    m_data->DropRef();
}

void* AnimationPosePool::Allocate(std::size_t bytes)
{
    void* memory = nullptr;
    {
        // The inner scope releases the lock before the failure path logs and aborts.
        ScopedCriticalSection guard(m_lock);
        memory = m_data->Allocate(bytes, nullptr);
    }
    if (memory == nullptr)
    {
        // Containers cannot take a null answer and we throw nothing: stop rather than corrupt.
        Vantle::ConsoleLog::WriteLine("AnimationPosePool: pool exhausted");
        std::abort();
    }
    return memory;
}

void AnimationPosePool::Free(void* memory)
{
    // Null is accepted, as with the ordinary delete, and returns without taking the lock.
    if (memory == nullptr)
    {
        return;
    }
    ScopedCriticalSection guard(m_lock);
    m_data->Free(memory);
}

namespace AnimationPosePools
{
// Never destroyed: see the header.
AnimationPosePool& Poses()
{
    // Created on the first call; the language guarantees that a local static is initialised once,
    // even when several threads arrive together.
    static AnimationPosePool* s_pool = new AnimationPosePool(AnimationPosePoolsLocal::kPoseChunkBytes);
    return *s_pool;
}

AnimationPosePool& Matrices()
{
    static AnimationPosePool* s_pool = new AnimationPosePool(AnimationPosePoolsLocal::kMatrixChunkBytes);
    return *s_pool;
}

AnimationPosePool& LocalBones()
{
    static AnimationPosePool* s_pool = new AnimationPosePool(AnimationPosePoolsLocal::kLocalBoneChunkBytes);
    return *s_pool;
}

AnimationPosePool& MaterialNodes()
{
    static AnimationPosePool* s_pool = new AnimationPosePool(AnimationPosePoolsLocal::kMaterialNodeChunkBytes);
    return *s_pool;
}
} // namespace AnimationPosePools

} // namespace Vantle
