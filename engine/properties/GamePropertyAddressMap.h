#pragma once

#include "properties/GamePropertyScratchPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// A map from addresses (children, interned ids) to small values, stored flat with open
/// addressing: a merge fills one entry per child it reads, and a node allocation per entry would
/// cost more than the rest of the entry's bookkeeping. Null is not a key.
template <typename Value>
class GamePropertyAddressMap
{
public:
    GamePropertyAddressMap() = default;
    ~GamePropertyAddressMap() { GamePropertyScratchPool<Slot>::Give(m_slots); }
    GamePropertyAddressMap(GamePropertyAddressMap const&) = delete;
    GamePropertyAddressMap& operator=(GamePropertyAddressMap const&) = delete;

    /// Drops every entry and keeps the storage.
    void Clear()
    {
        for (Slot& slot : m_slots)
        {
            slot.m_key = nullptr;
        }
        m_count = 0;
    }

    /// Makes room for `count` entries without growing again.
    void Reserve(size_t count)
    {
        size_t capacity = kMinCapacity;
        while (capacity < count * 2)
        {
            capacity *= 2;
        }
        if (capacity > m_slots.size())
        {
            Rehash(capacity);
        }
    }

    size_t GetCount() const { return m_count; }

    /// The value stored for `key`, or null.
    Value* Find(void const* key)
    {
        if (key == nullptr || m_slots.empty())
        {
            return nullptr;
        }
        for (size_t index = StartOf(key);; index = (index + 1) & (m_slots.size() - 1))
        {
            Slot& slot = m_slots[index];
            if (slot.m_key == key)
            {
                return &slot.m_value;
            }
            if (slot.m_key == nullptr)
            {
                return nullptr;
            }
        }
    }

    /// Adds the entry unless the key is already there (then nothing changes); true when added.
    bool TryInsert(void const* key, Value const& value)
    {
        Slot* slot = Locate(key);
        if (slot == nullptr || slot->m_key != nullptr)
        {
            return false;
        }
        slot->m_key = key;
        slot->m_value = value;
        ++m_count;
        return true;
    }

    /// Adds the entry or replaces the value of the key.
    void Assign(void const* key, Value const& value)
    {
        Slot* slot = Locate(key);
        if (slot == nullptr)
        {
            return;
        }
        if (slot->m_key == nullptr)
        {
            slot->m_key = key;
            ++m_count;
        }
        slot->m_value = value;
    }

private:
    struct Slot
    {
        void const* m_key = nullptr;
        Value m_value{};
    };

    static constexpr size_t kMinCapacity = 16;
    static constexpr uint64_t kSpread = 0x9E3779B97F4A7C15ull;
    /// Keys are objects at least this many bytes (as a power of two) apart.
    static constexpr unsigned kGrainBits = 4;
    static constexpr unsigned kRegionBits = 16;
    /// Keys made one after another (ids interned in order, children allocated in order) lie close
    /// together. Within a region of 2^kRegionBits bytes the address itself picks the start slot,
    /// so that a merge walking such keys walks the table in order instead of missing the cache at
    /// every step; the region's number is spread (Fibonacci hashing) so that regions scatter over
    /// the table.
    size_t StartOf(void const* key) const
    {
        uint64_t const address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        uint64_t const region = ((address >> kRegionBits) * kSpread) >> 32;
        return static_cast<size_t>((address >> kGrainBits) + region) & (m_slots.size() - 1);
    }
    /// The slot holding `key`, or the empty slot where it goes (growing first when needed).
    Slot* Locate(void const* key)
    {
        if (key == nullptr)
        {
            return nullptr;
        }
        // At most half full, so that probes stay short and an empty slot always exists.
        if ((m_count + 1) * 2 > m_slots.size())
        {
            Rehash(m_slots.empty() ? kMinCapacity : m_slots.size() * 2);
        }
        for (size_t index = StartOf(key);; index = (index + 1) & (m_slots.size() - 1))
        {
            Slot& slot = m_slots[index];
            if (slot.m_key == key || slot.m_key == nullptr)
            {
                return &slot;
            }
        }
    }

    void Rehash(size_t capacity)
    {
        std::vector<Slot> old = GamePropertyScratchPool<Slot>::Take(capacity);
        old.resize(capacity);
        old.swap(m_slots);
        m_count = 0;
        for (Slot const& slot : old)
        {
            if (slot.m_key != nullptr)
            {
                Slot* target = Locate(slot.m_key);
                target->m_key = slot.m_key;
                target->m_value = slot.m_value;
                ++m_count;
            }
        }
        GamePropertyScratchPool<Slot>::Give(old);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
