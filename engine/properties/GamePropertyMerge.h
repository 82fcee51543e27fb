#pragma once

#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "properties/GamePropertyAddressMap.h"
#include "properties/GamePropertyContainer.h"

#include <utility>
#include <vector>

class IGamePropertyBuilder;
namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{
class IDStringTable;
} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle

/// Merges entries that data lists into a container's existing children, then drops what the
/// data no longer lists and follows the data's order among removable children. Every container
/// reader uses one per container it reads, on the stack of the thread that reads.
class GamePropertyMerge
{
public:
    explicit GamePropertyMerge(GamePropertyContainer* container);
    ~GamePropertyMerge();
    GamePropertyMerge(GamePropertyMerge const&) = delete;
    GamePropertyMerge& operator=(GamePropertyMerge const&) = delete;

    /// Makes room for the entries the data lists, so that the lists need not grow while they are
    /// read (every move of a child handle costs a reference count change).
    void Reserve(size_t entryCount);
    typedef Vantle::QuoinUI::Internal::IDStringAbstract InternedId;

    /// Merges one entry; `read` makes a property read the entry. No builder skips the entry.
    template <typename TRead>
    void MergeEntry(Vantle::AsciiString const& id, IGamePropertyBuilder* builder, TRead const& read);
    /// MergeEntry for an id already interned: the entry's id is the interned string's text.
    template <typename TRead>
    void MergeInterned(InternedId const& interned, IGamePropertyBuilder* builder, TRead const& read);
    void Finish();

    /// The interned form of the `length` bytes at `text`, taken where they lie.
    static InternedId Intern(char const* text, u32 length);
    /// Intern with the properties' id table already at hand: a reader of many entries asks
    /// for it once.
    static InternedId Intern(char const* text, u32 length, Vantle::QuoinUI::Internal::IDStringTable& table);

    /// Called before a child leaves the container: the merges running on this thread into the
    /// container take references on the children they have listed, which they held without
    /// while the container held them all.
    static void BeforeChildLeaves(GamePropertyContainer* container);

private:
    /// A child and the list position it had when recorded.
    struct IndexEntry
    {
        GameProperty* m_child;
        int m_position;
    };

    /// A child the data listed, in data order; `m_removableId` is its interned id when it was
    /// removable as read (ids are interned, so equal ids are the same string), else null.
    struct SeenEntry
    {
        /// Kept alive by the container's slot until a child leaves it, from then on by a
        /// reference the merge holds (see m_holdsSeen).
        GameProperty* m_child = nullptr;
        Vantle::AsciiString const* m_removableId = nullptr;
    };

    void MarkSeen(GameProperty* child);
    /// Takes a reference on every listed child, once, before any of them may leave the container.
    void HoldSeen();
    /// True when the data listed the child; `cursor` walks the seen list backwards alongside a
    /// backward walk of the child list, so that a list in data order needs no lookups.
    bool WasSeen(GameProperty const* child, size_t& cursor);
    /// True when the removable children are known to be in the data order without lookups.
    bool RemovablesFollowDataOrder() const;
    /// Puts the removable children in the data order, when they are not in it already.
    void FollowDataOrder();

    /// The interned form of an entry's id: equal ids are then the same string.
    static InternedId Intern(Vantle::AsciiString const& id);
    /// `wholeSegment`: IsWholeSegment of the id, worked out once per entry.
    GameProperty* FindExisting(Vantle::AsciiString const& id, InternedId const& interned, bool wholeSegment,
                               IGamePropertyBuilder* builder);
    /// A new child of the builder's type in a slot of its own (which holds it while it reads),
    /// or an empty handle.
    GamePropertyChildSlotHandle CreateNew(InternedId const& interned, IGamePropertyBuilder* builder);
    /// Adds the new child; the container's list takes over its slot.
    void AddNew(GamePropertyChildSlotHandle&& slot, InternedId const& interned, bool wholeSegment);
    /// The container's child count and the child at a position (null outside the list), read
    /// from its list directly: the merge asks for them several times per entry.
    int ChildCount() const { return static_cast<int>(m_container->m_children.size()); }
    GameProperty* ChildAt(int position) const
    {
        return position >= 0 && position < ChildCount()
                   ? m_container->m_children[static_cast<size_t>(position)]->m_property.Get()
                   : nullptr;
    }
    /// The first child whose id is the interned `id`, or null.
    GameProperty* FindExact(Vantle::AsciiString const* id)
    {
        // An entry asks up to three times for its id: the answer of the first holds while the
        // list is as the merge made it.
        if (m_rising && id == m_nextId && IsRisingListIntact())
        {
            return nullptr;
        }
        if (m_rising && IsNextInMadeOrder(id))
        {
            m_nextId = id;
            return nullptr;
        }
        // A new entry asks up to three times before it is added; while neither the list's size
        // nor the index has changed since the last miss, that miss still holds.
        if (id == m_knownAbsent && m_knownAbsentChanges == m_indexChanges && m_indexedSize == ChildCount())
        {
            return nullptr;
        }
        return FindExactInIndex(id);
    }
    /// True while the list holds only the merge's additions, whose ids the id table made one
    /// right after the other, and `id` is the one it made next (or the list is empty): then no
    /// child has it. Otherwise the index takes over for the rest of the merge.
    bool IsNextInMadeOrder(Vantle::AsciiString const* id);
    /// True while the list is still only what the merge added while rising.
    bool IsRisingListIntact() const
    {
        return m_container->m_childChanges == m_expectedChanges && ChildCount() == m_risingCount;
    }
    /// Ends the rising run: the index is built from the list at its next use.
    void StopRising();
    /// Records a child just added while rising, or ends the run.
    void AddedWhileRising(GameProperty* child);
    /// True when the list holds exactly the children the merge added, in the order it listed
    /// them, each with the id and removable flag it had when listed.
    bool ListIsAsAdded() const;
    /// FindExact through the index, rebuilt first when the list's size has changed.
    GameProperty* FindExactInIndex(Vantle::AsciiString const* id);
    void RebuildIndex();
    /// Records a child the merge has just inserted, unless an earlier child keeps the id.
    void IndexInserted(GameProperty* child);

    GamePropertyContainer* m_container;
    /// The merge that was running on this thread when this one began (merges nest: a child
    /// container reads its own entries while its parent's merge runs); null for the first.
    GamePropertyMerge* m_outer;
    /// The children the data listed. As long as no child has left the container, the container
    /// holds every one of them, and a reference per child would only cost two locked operations;
    /// from the first departure on (a repeated id of another type, a listener, a removal the
    /// merge makes) the merge holds them itself until it ends, so that no listed child dies and
    /// its address cannot come back as another child's while the merge compares addresses.
    std::vector<SeenEntry> m_seen;
    bool m_holdsSeen = false;
    /// The children in `m_seen` by address; built only when the child list is not in data order.
    GamePropertyAddressMap<bool> m_seenChildren;
    // Children are owned by the container: an entry is trusted only while the list still holds
    // its child at its position, and the whole index is rebuilt when the list's size differs
    // from what the merge recorded (listeners may add or remove children while it runs).
    /// Interned id -> the first child (in list order) with that id.
    GamePropertyAddressMap<IndexEntry> m_index;
    int m_indexedSize = -1;
    /// Counts the changes of the index, so that a miss can be remembered until the next one.
    unsigned m_indexChanges = 0;
    Vantle::AsciiString const* m_knownAbsent = nullptr;
    unsigned m_knownAbsentChanges = 0;
    // A container that starts empty and reads a file whose ids the id table made in the file's
    // order (its first load made them, a later load finds them in that order) gets each id
    // right after the one before: that id is new, with no index to fill or ask.
    /// True while the list holds only the merge's additions, with ids in the order the table
    /// made them, each counted by the container as the only change since the one before.
    bool m_rising = false;
    /// The id added last while rising, and the container's change count after that addition.
    Vantle::AsciiString const* m_lastId = nullptr;
    u32 m_expectedChanges = 0;
    /// Children added while rising: the whole list while the run lasts.
    int m_risingCount = 0;
    /// The id found to be the next in the table's order after the last one added, or null.
    Vantle::AsciiString const* m_nextId = nullptr;
};

template <typename TRead>
void GamePropertyMerge::MergeEntry(Vantle::AsciiString const& id, IGamePropertyBuilder* builder, TRead const& read)
{
    if (builder == nullptr)
    {
        return;
    }
    MergeInterned(Intern(id), builder, read);
}

template <typename TRead>
void GamePropertyMerge::MergeInterned(InternedId const& interned, IGamePropertyBuilder* builder, TRead const& read)
{
    if (builder == nullptr)
    {
        return;
    }
    Vantle::AsciiString const& id = interned.GetValue();
    bool const wholeSegment = GamePropertyContainer::IsWholeSegment(id);
    _GamePropertyPtr<GameProperty> existing = FindExisting(id, interned, wholeSegment, builder);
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
    GamePropertyChildSlotHandle created = CreateNew(interned, builder);
    if (created.Get() == nullptr)
    {
        return;
    }
    read(created->m_property.Get());
    AddNew(std::move(created), interned, wholeSegment);
}
