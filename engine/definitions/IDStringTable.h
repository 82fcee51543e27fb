#pragma once

#include "core/base/CriticalSection.h"
#include "core/text/AsciiString.h"
#include "core/text/ShortBytes.h"

#include <atomic>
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
    /// GetOrCreate for the `length` bytes at `text` (zero bytes included), which need not be a
    /// string yet: a text met in its usual order is found without copying it.
    AsciiString const* GetOrCreate(char const* text, u32 length)
    {
        // Inline: every id of a file read again is found here. The shortcut takes no lock.
        if (m_keepCase)
        {
            if (AsciiString const* next = TakeNextIfEqual(text, length))
            {
                return next;
            }
        }
        return GetOrCreateText(text, length);
    }
    /// The locked find-or-insert under a key already computed from the text.
    AsciiString const* GetOrCreateInternal(AsciiString const& key, AsciiString const& text);

    /// True when `later` is the entry made right after `earlier`: a list of ids each made right
    /// after the one before holds no id twice, and the next one made is none of them. Both must
    /// be strings that this table interned (an interned id never names the empty string).
    static bool IsMadeRightAfter(AsciiString const* earlier, AsciiString const* later)
    {
        // The link is published once the later entry is complete, as TakeNextIfEqual reads it.
        return earlier != nullptr && later != nullptr &&
               static_cast<Entry const*>(earlier)->m_next.load(std::memory_order_acquire) ==
                   static_cast<Entry const*>(later);
    }

    AsciiString const& GetName() const { return m_name; }
    bool GetKeepsCase() const { return m_keepCase; }

private:
    /// One interned text: the string (whose address callers keep, so that the entry is found
    /// from it), the key it is filed under (the string itself when they are equal) and the
    /// entry made after it.
    struct Entry : AsciiString
    {
        AsciiString const* m_key = nullptr;
        /// Null until the next entry is made; stored under the lock once that entry is complete,
        /// so a reader that finds it may read that entry without the lock.
        std::atomic<Entry const*> m_next{nullptr};
    };
    /// A slot of the hash index: the key's hash and the entry's number plus one (0: empty).
    struct Slot
    {
        u32 m_hash = 0;
        u32 m_entry = 0;
    };
    static const unsigned kChunkShift = 8;
    static const size_t kChunkEntries = size_t(1) << kChunkShift;

    // Every property id of every loaded file is looked up here. The index holds only hashes and
    // entry numbers, so that it stays small enough for the processor's caches, and the entries
    // lie in the order they were made, so that a file read again (or a file listing names in
    // the order another file made them) walks them in order instead of jumping about the heap.

    Entry& EntryAt(u32 number) { return m_chunks[number >> kChunkShift][number & (kChunkEntries - 1)]; }
    /// The entry after the last one asked for when its key is the `length` bytes at `key` (it
    /// then becomes the last one asked for); null otherwise. Takes no lock: entries never change
    /// once made, and the links between them are published after they are complete.
    AsciiString const* TakeNextIfEqual(char const* key, u32 length)
    {
        // Names mostly come in the order they came before (a file read again, records of one
        // type listing the same fields): the entry after the last one asked for is tried first,
        // which spares the index and keeps the walk over the entries in order. Its bytes are
        // compared straight away: equal bytes mean an equal hash, so the key need not be hashed.
        Entry const* const last = m_lastAsked.load(std::memory_order_acquire);
        Entry const* const next = last != nullptr ? last->m_next.load(std::memory_order_acquire) : nullptr;
        if (next == nullptr || next->m_key->GetLength() != length ||
            !ShortBytesEqual(next->m_key->_GetPtr(), key, length))
        {
            return nullptr;
        }
        m_lastAsked.store(next, std::memory_order_release);
        return next;
    }
    /// GetOrCreate for a text the shortcut did not find.
    AsciiString const* GetOrCreateText(char const* text, u32 length);
    /// The slot of the key, or the empty slot where it belongs.
    Slot& Locate(AsciiString const& key, u32 hash);
    void Grow();

    AsciiString m_name;
    /// A power of two in size, at most half full.
    std::vector<Slot> m_slots;
    /// The entries in the order they were made, in fixed-size chunks: they never move.
    std::vector<std::unique_ptr<Entry[]>> m_chunks;
    u32 m_count = 0;
    /// The entry last asked for (null before the first request). Only a hint: threads asking
    /// at once may overwrite each other's, which costs the next request its shortcut only.
    std::atomic<Entry const*> m_lastAsked{nullptr};
    /// Owns the keys that differ from their interned strings; they never move either.
    std::vector<std::unique_ptr<AsciiString const>> m_separateKeys;
    bool m_keepCase;
    /// Guards the index, the making of entries and the separate keys (and the strings' cached
    /// hashes).
    CriticalSection m_entriesLock;
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
