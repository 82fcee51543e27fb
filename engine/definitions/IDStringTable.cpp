#include "definitions/IDStringTable.h"

#include <cstring>

namespace
{
namespace IDStringTableLocal
{
char const* const kAnonymousName = "Anonymous";
/// Slots of a table's first index; it doubles whenever it would be more than half full.
const size_t kFirstCapacity = 64;
} // namespace IDStringTableLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

IDStringTable::IDStringTable(bool keepCase) : m_name(IDStringTableLocal::kAnonymousName), m_keepCase(keepCase) {}

IDStringTable::IDStringTable(AsciiString const& name, bool keepCase) : m_name(name), m_keepCase(keepCase) {}

IDStringTable::~IDStringTable() {}

AsciiString const* IDStringTable::GetOrCreate(AsciiString const& text)
{
    if (m_keepCase)
    {
        return GetOrCreateInternal(text, text);
    }
    return GetOrCreateInternal(text.ToLowercase(), text);
}

AsciiString const* IDStringTable::GetOrCreate(char const* text, u32 length)
{
    // The shortcut takes no lock: a file read again interns every id without a locked operation.
    if (m_keepCase)
    {
        if (AsciiString const* next = TakeNextIfEqual(text, length))
        {
            return next;
        }
    }
    return GetOrCreate(AsciiString(text, length));
}

AsciiString const* IDStringTable::TakeNextIfEqual(char const* key, u32 length)
{
    // Names mostly come in the order they came before (a file read again, records of one type
    // listing the same fields): the entry after the last one asked for is tried first, which
    // spares the index and keeps the walk over the entries in order. Its bytes are compared
    // straight away: equal bytes mean an equal hash, so the key need not be hashed at all.
    Entry const* const last = m_lastAsked.load(std::memory_order_acquire);
    Entry const* const next = last != nullptr ? last->m_next.load(std::memory_order_acquire) : nullptr;
    if (next == nullptr || next->m_key->GetLength() != length ||
        (length > 0 && std::memcmp(next->m_key->_GetPtr(), key, length) != 0))
    {
        return nullptr;
    }
    m_lastAsked.store(next, std::memory_order_release);
    return next;
}

AsciiString const* IDStringTable::GetOrCreateInternal(AsciiString const& key, AsciiString const& text)
{
    ScopedCriticalSection guard(m_entriesLock);
    if (AsciiString const* next = TakeNextIfEqual(key._GetPtr(), key.GetLength()))
    {
        return next;
    }
    u32 const hash = key.Hash();
    if ((size_t(m_count) + 1) * 2 > m_slots.size())
    {
        Grow();
    }
    Slot& slot = Locate(key, hash);
    if (slot.m_entry == 0)
    {
        if ((m_count & (kChunkEntries - 1)) == 0)
        {
            m_chunks.emplace_back(new Entry[kChunkEntries]);
        }
        Entry& entry = EntryAt(m_count);
        static_cast<AsciiString&>(entry) = text;
        // The hash is cached on first use and every thread reads the interned string: fill the
        // cache now, under the lock, so no reader ever writes it.
        entry.Hash();
        entry.m_key = &entry;
        if (m_keepCase == false || !key.Equals(text))
        {
            AsciiString* keyCopy = new AsciiString(key);
            keyCopy->Hash();
            m_separateKeys.emplace_back(keyCopy);
            entry.m_key = keyCopy;
        }
        slot.m_hash = hash;
        slot.m_entry = ++m_count;
        if (m_count > 1)
        {
            EntryAt(m_count - 2).m_next.store(&entry, std::memory_order_release);
        }
    }
    Entry const& found = EntryAt(slot.m_entry - 1);
    m_lastAsked.store(&found, std::memory_order_release);
    return &found;
}

bool IDStringTable::IsMadeRightAfter(AsciiString const* earlier, AsciiString const* later)
{
    // The link is published once the later entry is complete, as TakeNextIfEqual reads it.
    return earlier != nullptr && later != nullptr &&
           static_cast<Entry const*>(earlier)->m_next.load(std::memory_order_acquire) ==
               static_cast<Entry const*>(later);
}

IDStringTable::Slot& IDStringTable::Locate(AsciiString const& key, u32 hash)
{
    size_t const mask = m_slots.size() - 1;
    for (size_t index = hash & mask;; index = (index + 1) & mask)
    {
        Slot& slot = m_slots[index];
        if (slot.m_entry == 0 || (slot.m_hash == hash && EntryAt(slot.m_entry - 1).m_key->Equals(key)))
        {
            return slot;
        }
    }
}

void IDStringTable::Grow()
{
    std::vector<Slot> old(m_slots.empty() ? IDStringTableLocal::kFirstCapacity : m_slots.size() * 2);
    old.swap(m_slots);
    size_t const mask = m_slots.size() - 1;
    for (Slot const& entry : old)
    {
        if (entry.m_entry == 0)
        {
            continue;
        }
        // Keys are distinct: the first empty slot is the place.
        size_t index = entry.m_hash & mask;
        while (m_slots[index].m_entry != 0)
        {
            index = (index + 1) & mask;
        }
        m_slots[index] = entry;
    }
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
