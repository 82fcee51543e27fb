#pragma once

#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "properties/GamePropertyContainer.h"

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class IGamePropertyBuilder;

/// Merges entries that data lists into a container's existing children, then drops what the
/// data no longer lists and follows the data's order among removable children. Every container
/// reader uses one per container it reads.
class GamePropertyMerge
{
public:
    explicit GamePropertyMerge(GamePropertyContainer* container) : m_container(container) {}

    /// Merges one entry; `read` makes a property read the entry. No builder skips the entry.
    template <typename TRead>
    void MergeEntry(Vantle::AsciiString const& id, IGamePropertyBuilder* builder, TRead const& read);
    void Finish();

private:
    struct IdHash
    {
        size_t operator()(Vantle::AsciiString const& id) const { return id.Hash(); }
    };
    struct IdEqual
    {
        bool operator()(Vantle::AsciiString const& left, Vantle::AsciiString const& right) const
        {
            return left.Equals(right);
        }
    };
    /// A child and the list position it had when recorded.
    struct IndexEntry
    {
        GameProperty* m_child;
        int m_position;
    };
    /// Exact id -> the first child (in list order) with that id.
    typedef std::unordered_map<Vantle::AsciiString, IndexEntry, IdHash, IdEqual> ChildIndex;

    void MarkSeen(GameProperty* child);
    GameProperty* FindExisting(Vantle::AsciiString const& id, IGamePropertyBuilder* builder);
    GameProperty* CreateNew(Vantle::AsciiString const& id, IGamePropertyBuilder* builder);
    void AddNew(GameProperty* property);
    /// The first child whose id equals `id` exactly, or null.
    GameProperty* FindExact(Vantle::AsciiString const& id);
    void RebuildIndex();
    /// Records a child the merge has just inserted, unless an earlier child keeps the id.
    void IndexInserted(GameProperty* child);

    GamePropertyContainer* m_container;
    std::vector<_GamePropertyPtr<GameProperty>> m_seen;
    /// The children in `m_seen`, which keeps them alive, for lookup by address.
    std::unordered_set<GameProperty const*> m_seenChildren;
    std::map<Vantle::AsciiString, int> m_removableOrder;
    // Children are owned by the container: an entry is trusted only while the list still holds
    // its child at its position, and the whole index is rebuilt when the list's size differs
    // from what the merge recorded (listeners may add or remove children while it runs).
    ChildIndex m_index;
    int m_indexedSize = -1;
};

template <typename TRead>
void GamePropertyMerge::MergeEntry(Vantle::AsciiString const& id, IGamePropertyBuilder* builder, TRead const& read)
{
    if (builder == nullptr)
    {
        return;
    }
    _GamePropertyPtr<GameProperty> existing = FindExisting(id, builder);
    if (existing)
    {
        bool const isValue = existing->IsValue();
        Vantle::AsciiString const before = isValue ? existing->GetValueAsString() : Vantle::AsciiString();
        if (existing->IsContainer())
        {
            static_cast<GamePropertyContainer*>(existing.Get())->SetOwnFile(false);
        }
        read(existing.Get());
        MarkSeen(existing.Get());
        if (isValue && !existing->GetValueAsString().Equals(before))
        {
            existing->SendValueChangeEvent(before);
        }
        return;
    }
    _GamePropertyPtr<GameProperty> created = CreateNew(id, builder);
    if (!created)
    {
        return;
    }
    read(created.Get());
    AddNew(created.Get());
}
