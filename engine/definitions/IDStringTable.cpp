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

AsciiString const* IDStringTable::GetOrCreateText(char const* text, u32 length)
{
    return GetOrCreate(AsciiString(text, length));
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
