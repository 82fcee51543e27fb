#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/ThreadBlockCache.h"
#include "properties/GameProperty.h"

#include <utility>

/// The shared slot that holds one child. Handles into the slot survive growth and reordering of
/// the child list and follow the child when it is replaced by a property of another type.
class GamePropertyChildSlot : public virtual Vantle::ReferenceCounter
{
public:
    explicit GamePropertyChildSlot(GameProperty* property) : m_property(property) {}
    /// Takes over the handle's reference.
    explicit GamePropertyChildSlot(_GamePropertyPtr<GameProperty>&& property) : m_property(std::move(property)) {}

    /// A slot is made for every child a file adds: blocks are recycled per thread.
    static void* operator new(size_t size)
    {
        return size == sizeof(GamePropertyChildSlot) ? Vantle::ThreadBlockCache<sizeof(GamePropertyChildSlot)>::Take()
                                                     : ::operator new(size);
    }
    static void operator delete(void* block, size_t size)
    {
        if (size == sizeof(GamePropertyChildSlot))
        {
            Vantle::ThreadBlockCache<sizeof(GamePropertyChildSlot)>::Give(block);
            return;
        }
        ::operator delete(block);
    }

    _GamePropertyPtr<GameProperty> m_property;
};
