#pragma once

#include "core/base/CriticalSection.h"
#include "core/text/AsciiString.h"

#include <memory>
#include <vector>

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
    /// One entry: the key's hash, the key (the interned string itself when case is kept) and the
    /// interned string. Open addressing over a flat array rather than an ordered tree: every
    /// property id of every loaded file is looked up here, and a tree of many thousand keys
    /// costs a cache miss per level; the hash in the slot spares a look at most strings.
    struct Slot
    {
        u32 m_hash = 0;
        AsciiString const* m_key = nullptr;
        AsciiString const* m_string = nullptr;
    };

    /// The slot of the key, or the empty slot where it belongs.
    Slot& Locate(AsciiString const& key, u32 hash);
    void Grow();

    AsciiString m_name;
    /// A power of two in size, at most half full.
    std::vector<Slot> m_slots;
    size_t m_count = 0;
    /// Owns every key and interned string; they never move.
    std::vector<std::unique_ptr<AsciiString const>> m_owned;
    bool m_keepCase;
    /// Guards the slots and the owned strings (and the key strings' cached hashes).
    CriticalSection m_entriesLock;
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
