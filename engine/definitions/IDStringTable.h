#pragma once

#include "core/text/AsciiString.h"
#include "core/base/CriticalSection.h"

#include <map>
#include <memory>

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// Interns texts once per process: equal texts (equal ignoring ASCII case, for a table that
/// ignores case) give the same string object, which never moves and lives as long as the table,
/// so references to it are plain pointers. Safe to use from any thread.
class IDStringTable
{
public:
    /// `keepCase` false makes spellings that differ only in ASCII case one entry, whose text is
    /// the spelling that created it.
    explicit IDStringTable(bool keepCase);
    IDStringTable(AsciiString const& name, bool keepCase);
    IDStringTable(IDStringTable const&) = delete;
    IDStringTable& operator=(IDStringTable const&) = delete;
    virtual ~IDStringTable();

    /// The interned string for the text, made on first request.
    AsciiString const* GetOrCreate(AsciiString const& text);
    /// The locked find-or-insert under a key already computed from the text.
    AsciiString const* GetOrCreateInternal(AsciiString const& key, AsciiString const& text);

    AsciiString const& GetName() const { return m_name; }
    bool GetKeepsCase() const { return m_keepCase; }

private:
    /// Byte-for-byte key order (length, hash, bytes).
    struct KeyCompare
    {
        bool operator()(AsciiString const& left, AsciiString const& right) const { return left.Compare(right) < 0; }
    };

    AsciiString m_name;
    std::map<AsciiString, std::unique_ptr<AsciiString const>, KeyCompare> m_entries;
    bool m_keepCase;
    /// Guards m_entries (and the key strings' cached hashes inside it).
    CriticalSection m_entriesLock;
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
