#pragma once

#include "core/base/Types.h"

#include <cstddef>
#include <new>

namespace Vantle
{

/// Recycles heap blocks of one size on each thread, for objects made and freed by the ten
/// thousand (the properties of a loaded file): the general heap's bookkeeping costs more than
/// the objects' own work when a whole tree is built and torn down at once. A block freed on
/// another thread than the one that made it joins that thread's cache. Each thread keeps a
/// bounded number of blocks and hands them all back to the heap when it ends.
///
/// Sanitizer builds go straight to the heap, so that use after free is still caught.
template <size_t Size>
class ThreadBlockCache
{
public:
    /// A block of Size bytes (throws std::bad_alloc as operator new does).
    static void* Take()
    {
#if !defined(__SANITIZE_ADDRESS__)
        Chain& chain = GetChain();
        if (chain.m_head != nullptr)
        {
            Node* const node = chain.m_head;
            chain.m_head = node->m_next;
            --chain.m_count;
            return node;
        }
#endif
        return ::operator new(kBlockSize);
    }

    /// Takes back a block that Take gave.
    static void Give(void* block)
    {
        if (block == nullptr)
        {
            return;
        }
#if !defined(__SANITIZE_ADDRESS__)
        Chain& chain = GetChain();
        if (!chain.m_closed && chain.m_count < kMaxCachedBlocks)
        {
            chain.m_head = new (block) Node{chain.m_head};
            ++chain.m_count;
            return;
        }
#endif
        ::operator delete(block);
    }

private:
    static constexpr size_t kBlockSize = Size < sizeof(void*) ? sizeof(void*) : Size;
    /// Blocks a thread keeps at most: a large file's worth, not every block a thread ever freed.
    static constexpr u32 kMaxCachedBlocks = 1u << 16;

    struct Node
    {
        Node* m_next;
    };

    /// Trivially destructible, so it can still be read once the thread's reaper has run (an
    /// object freed by a later thread-exit destructor then goes straight to the heap).
    struct Chain
    {
        Node* m_head;
        u32 m_count;
        bool m_closed;
    };

    /// Hands the thread's blocks back to the heap when the thread ends.
    struct Reaper
    {
        ~Reaper()
        {
            Chain& chain = Storage();
            while (chain.m_head != nullptr)
            {
                Node* const node = chain.m_head;
                chain.m_head = node->m_next;
                ::operator delete(node);
            }
            chain.m_count = 0;
            chain.m_closed = true;
        }
    };

    static Chain& Storage()
    {
        thread_local Chain chain{nullptr, 0, false};
        return chain;
    }

    static Chain& GetChain()
    {
        thread_local Reaper reaper;
        (void)reaper;
        return Storage();
    }
};

} // namespace Vantle
