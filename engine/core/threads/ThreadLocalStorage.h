#pragma once

#include "core/base/Types.h"
#include "core/base/UntrackedAllocatorBase.h"

#include <vector>

namespace Vantle
{

/// Per-thread storage: one byte block per slot, owned by the calling thread and freed when it ends.
class ThreadLocalStorage
{
public:
    typedef std::vector<u8, Internal::UntrackedAllocator<u8>> Block;
    typedef std::vector<Block, Internal::UntrackedAllocator<Block>> Registry;

    /// The calling thread's storage, made on first use.
    static ThreadLocalStorage& GetInstance();

    /// One byte block per storage slot.
    Registry m_tlsRegistry;
};

} // namespace Vantle
