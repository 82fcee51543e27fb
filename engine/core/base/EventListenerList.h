#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

#include <cstddef>
#include <list>

namespace Vantle
{

namespace EventListenerListDetail
{
/// Listeners of an argument list return nothing; a single function type
/// names the whole signature instead (for listeners with a result, which
/// dispatch drops).
template <typename... Args>
struct DelegateOf
{
    typedef Delegate<void(Args...)> Type;
};

template <typename R, typename... Args>
struct DelegateOf<R(Args...)>
{
    typedef Delegate<R(Args...)> Type;
};
} // namespace EventListenerListDetail

/// Ordered list of listener delegates that tolerates listeners adding and
/// removing listeners while a dispatch pass runs, and passes nested inside
/// one another. `EventListenerList<Event const&>` holds
/// `Delegate1<void, Event const&>`; `EventListenerList<bool (InputEvent*)>`
/// holds `Delegate1<bool, InputEvent*>`.
///
/// Changes made during a pass are recorded with the pass depth and settled
/// when passes end: an entry added during a pass is not called by it but is
/// called by passes nested inside it and by every later pass; a removed entry
/// is never called again and is erased when the outermost pass ends.
template <typename... Params>
class EventListenerList
{
public:
    typedef typename EventListenerListDetail::DelegateOf<Params...>::Type DelegateType;

    enum EntryState : i32
    {
        ENTRY_STATE_ACTIVE = 0,
        ENTRY_STATE_ADDED = 1,
        ENTRY_STATE_REMOVED = 2,
    };

    EventListenerList() = default;
    EventListenerList(EventListenerList const&) = delete;
    EventListenerList& operator=(EventListenerList const&) = delete;
    EventListenerList(EventListenerList&&) = default;
    EventListenerList& operator=(EventListenerList&&) = default;

    /// Appends a copy of the delegate; during a pass it waits as described
    /// above.
    void Add(DelegateType const& listener)
    {
        if (m_dispatchDepth == 0)
        {
            m_entries.push_back(Entry{listener, 0, ENTRY_STATE_ACTIVE});
            return;
        }
        m_entries.push_back(Entry{listener, m_dispatchDepth, ENTRY_STATE_ADDED});
        ++m_pendingCount;
    }

    /// Removes every entry whose delegate equals the given one; during a pass
    /// the entries are only marked and erased when the outermost pass ends.
    void Remove(DelegateType const& listener)
    {
        if (m_dispatchDepth == 0)
        {
            m_entries.remove_if([&listener](Entry const& entry) { return entry.m_delegate == listener; });
            return;
        }
        for (Entry& entry : m_entries)
        {
            if (entry.m_delegate == listener)
            {
                MarkRemoved(entry);
            }
        }
    }

    /// Releases every delegate. During a pass the entries are marked removed
    /// instead, because a running pass still walks them.
    void Clear()
    {
        if (m_dispatchDepth == 0)
        {
            m_entries.clear();
            m_pendingCount = 0;
            return;
        }
        for (Entry& entry : m_entries)
        {
            MarkRemoved(entry);
        }
    }

    /// Begins a pass; follow with CallListeners and EndDispatch.
    void BeginDispatch() { ++m_dispatchDepth; }

    /// Calls, in list order, every entry the running pass may call.
    template <typename... CallArgs>
    void CallListeners(CallArgs&&... args)
    {
        // Entries appended by listeners are reached by this walk too; their
        // state keeps them from being called. Nothing is erased while a pass
        // runs, so the iterator stays valid.
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        {
            if (IsCallable(*it))
            {
                it->m_delegate(args...);
            }
        }
    }

    /// Ends a pass and settles the changes that are no longer pending.
    void EndDispatch()
    {
        if (m_dispatchDepth == 0)
        {
            return;
        }
        --m_dispatchDepth;
        if (m_pendingCount == 0)
        {
            return;
        }
        SettlePendingEntries();
    }

    /// One whole pass: begin, call the eligible listeners, end.
    template <typename... CallArgs>
    void Dispatch(CallArgs&&... args)
    {
        BeginDispatch();
        CallListeners(args...);
        EndDispatch();
    }

    /// Number of entries, including those still marked added or removed.
    std::size_t GetSize() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    /// Number of passes running, counting nested ones.
    i32 GetDispatchDepth() const { return m_dispatchDepth; }
    /// Number of entries marked added or removed and not yet settled.
    i32 GetPendingCount() const { return m_pendingCount; }

private:
    struct Entry
    {
        DelegateType m_delegate;
        // Depth of the pass that added or removed the entry; 0 when active.
        i32 m_depth;
        i32 m_state;
    };

    bool IsCallable(Entry const& entry) const
    {
        if (entry.m_depth == 0)
        {
            return true;
        }
        return entry.m_state == ENTRY_STATE_ADDED && entry.m_depth < m_dispatchDepth;
    }

    void MarkRemoved(Entry& entry)
    {
        entry.m_depth = m_dispatchDepth;
        entry.m_state = ENTRY_STATE_REMOVED;
        ++m_pendingCount;
    }

    void SettlePendingEntries()
    {
        i32 pending = 0;
        for (auto it = m_entries.begin(); it != m_entries.end();)
        {
            Entry& entry = *it;
            if (entry.m_depth > m_dispatchDepth)
            {
                if (entry.m_state == ENTRY_STATE_ADDED)
                {
                    entry.m_depth = m_dispatchDepth;
                    if (m_dispatchDepth == 0)
                    {
                        entry.m_state = ENTRY_STATE_ACTIVE;
                    }
                }
                else if (entry.m_state == ENTRY_STATE_REMOVED && m_dispatchDepth == 0)
                {
                    it = m_entries.erase(it);
                    continue;
                }
            }
            if (entry.m_state != ENTRY_STATE_ACTIVE)
            {
                ++pending;
            }
            ++it;
        }
        m_pendingCount = pending;
    }

    std::list<Entry> m_entries;
    i32 m_dispatchDepth = 0;
    i32 m_pendingCount = 0;
};

} // namespace Vantle
