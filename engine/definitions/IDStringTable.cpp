#include "definitions/IDStringTable.h"

namespace
{
namespace IDStringTableLocal
{
char const* const kAnonymousName = "Anonymous";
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
    std::unique_ptr<AsciiString const>& slot = m_entries[key];
    if (!slot)
    {
        AsciiString* interned = new AsciiString(text);
        // The hash is cached on first use and every thread reads the interned string: fill the
        // cache now, under the lock, so no reader ever writes it.
        interned->Hash();
        slot.reset(interned);
    }
    return slot.get();
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
