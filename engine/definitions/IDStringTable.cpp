#include "definitions/IDStringTable.h"

namespace
{
namespace IDStringTableLocal
{
char const* const kAnonymousName = "Anonymous";
/// Slots of a table's first array; it doubles whenever it would be more than half full.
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

AsciiString const* IDStringTable::GetOrCreateInternal(AsciiString const& key, AsciiString const& text)
{
    ScopedCriticalSection guard(m_entriesLock);
    u32 const hash = key.Hash();
    if ((m_count + 1) * 2 > m_slots.size())
    {
        Grow();
    }
    Slot& slot = Locate(key, hash);
    if (slot.m_string == nullptr)
    {
        AsciiString* interned = new AsciiString(text);
        // The hash is cached on first use and every thread reads the interned string: fill the
        // cache now, under the lock, so no reader ever writes it.
        interned->Hash();
        m_owned.emplace_back(interned);
        AsciiString const* storedKey = interned;
        if (m_keepCase == false || !key.Equals(text))
        {
            AsciiString* keyCopy = new AsciiString(key);
            keyCopy->Hash();
            m_owned.emplace_back(keyCopy);
            storedKey = keyCopy;
        }
        slot.m_hash = hash;
        slot.m_key = storedKey;
        slot.m_string = interned;
        ++m_count;
    }
    return slot.m_string;
}

IDStringTable::Slot& IDStringTable::Locate(AsciiString const& key, u32 hash)
{
    size_t const mask = m_slots.size() - 1;
    for (size_t index = hash & mask;; index = (index + 1) & mask)
    {
        Slot& slot = m_slots[index];
        if (slot.m_string == nullptr || (slot.m_hash == hash && slot.m_key->Equals(key)))
        {
            return slot;
        }
    }
}

void IDStringTable::Grow()
{
    std::vector<Slot> old(m_slots.empty() ? IDStringTableLocal::kFirstCapacity : m_slots.size() * 2);
    old.swap(m_slots);
    for (Slot const& entry : old)
    {
        if (entry.m_string != nullptr)
        {
            Locate(*entry.m_key, entry.m_hash) = entry;
        }
    }
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
