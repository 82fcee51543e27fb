#pragma once

#include "core/base/ThreadBlockCache.h"
#include "core/base/Types.h"
#include "properties/GameProperty.h"

#include <utility>

/// The slot that holds one child. Handles into the slot survive growth and reordering of the
/// child list and follow the child when it is replaced by a property of another type.
///
/// The slot's holders are its container's list and the container's own operations that keep a
/// slot across listeners (a removal, a move, a replacement); the tree is used from the main
/// thread only, so the count of holders is a plain number: a file's thousands of children are
/// listed and dropped without a locked operation each.
class GamePropertyChildSlot
{
public:
    explicit GamePropertyChildSlot(GameProperty* property) : m_property(property) {}
    /// Takes over the handle's reference.
    explicit GamePropertyChildSlot(_GamePropertyPtr<GameProperty>&& property) : m_property(std::move(property)) {}
    /// A slot that is the first owner of a property just made, which no other thread can reach
    /// yet (see SmartPtr::FirstOwner).
    static GamePropertyChildSlot* MakeFirstOwner(GameProperty* property)
    {
        return new GamePropertyChildSlot(property, FirstOwnerTag{});
    }
    GamePropertyChildSlot(GamePropertyChildSlot const&) = delete;
    GamePropertyChildSlot& operator=(GamePropertyChildSlot const&) = delete;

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

private:
    friend class GamePropertyChildSlotHandle;

    struct FirstOwnerTag
    {
    };
    GamePropertyChildSlot(GameProperty* property, FirstOwnerTag)
        : m_property(_GamePropertyPtr<GameProperty>::FirstOwner(property))
    {
    }

    /// Handles that hold the slot; the last one to let go deletes it.
    u32 m_holders = 0;
};

/// One holder of a child slot (main thread only, as the tree): the list's entry, or a copy kept
/// while listeners run.
class GamePropertyChildSlotHandle
{
public:
    GamePropertyChildSlotHandle() = default;
    /// Holds the slot (a new slot becomes the handle's).
    explicit GamePropertyChildSlotHandle(GamePropertyChildSlot* slot) : m_slot(slot) { Hold(); }
    GamePropertyChildSlotHandle(GamePropertyChildSlotHandle const& other) : m_slot(other.m_slot) { Hold(); }
    GamePropertyChildSlotHandle(GamePropertyChildSlotHandle&& other) noexcept : m_slot(other.m_slot)
    {
        other.m_slot = nullptr;
    }
    ~GamePropertyChildSlotHandle() { Drop(); }
    GamePropertyChildSlotHandle& operator=(GamePropertyChildSlotHandle const& other)
    {
        GamePropertyChildSlotHandle copy(other);
        std::swap(m_slot, copy.m_slot);
        return *this;
    }
    GamePropertyChildSlotHandle& operator=(GamePropertyChildSlotHandle&& other) noexcept
    {
        std::swap(m_slot, other.m_slot);
        return *this;
    }

    GamePropertyChildSlot* Get() const { return m_slot; }
    GamePropertyChildSlot* operator->() const { return m_slot; }
    bool operator==(GamePropertyChildSlotHandle const& other) const { return m_slot == other.m_slot; }

private:
    void Hold()
    {
        if (m_slot != nullptr)
        {
            ++m_slot->m_holders;
        }
    }
    void Drop()
    {
        GamePropertyChildSlot* const slot = m_slot;
        m_slot = nullptr;
        if (slot != nullptr && --slot->m_holders == 0)
        {
            delete slot;
        }
    }

    GamePropertyChildSlot* m_slot = nullptr;
};
