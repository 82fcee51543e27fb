#include "properties/GamePropertyMerge.h"

#include "definitions/IDStringTable.h"
#include "properties/GamePropertyScratchPool.h"
#include "properties/IGamePropertyBuilder.h"

#include <algorithm>

namespace
{
namespace GamePropertyMergeLocal
{
/// The innermost merge running on the calling thread, or null.
GamePropertyMerge*& Innermost()
{
    thread_local GamePropertyMerge* s_innermost = nullptr;
    return s_innermost;
}
} // namespace GamePropertyMergeLocal
} // namespace

GamePropertyMerge::GamePropertyMerge(GamePropertyContainer* container)
    : m_container(container), m_outer(GamePropertyMergeLocal::Innermost())
{
    GamePropertyMergeLocal::Innermost() = this;
    m_rising = ChildCount() == 0;
    m_expectedChanges = container->m_childChanges;
}

GamePropertyMerge::~GamePropertyMerge()
{
    GamePropertyMergeLocal::Innermost() = m_outer;
    if (m_holdsSeen)
    {
        for (SeenEntry const& entry : m_seen)
        {
            static_cast<Vantle::ReferenceCounter*>(entry.m_child)->Release();
        }
    }
    GamePropertyScratchPool<SeenEntry>::Give(m_seen);
}

void GamePropertyMerge::BeforeChildLeaves(GamePropertyContainer* container)
{
    for (GamePropertyMerge* merge = GamePropertyMergeLocal::Innermost(); merge != nullptr; merge = merge->m_outer)
    {
        if (merge->m_container == container)
        {
            merge->HoldSeen();
        }
    }
}

void GamePropertyMerge::HoldSeen()
{
    if (m_holdsSeen)
    {
        return;
    }
    m_holdsSeen = true;
    for (SeenEntry const& entry : m_seen)
    {
        static_cast<Vantle::ReferenceCounter*>(entry.m_child)->AddRef();
    }
}

void GamePropertyMerge::MarkSeen(GameProperty* child)
{
    if (m_holdsSeen)
    {
        static_cast<Vantle::ReferenceCounter*>(child)->AddRef();
    }
    m_seen.push_back(SeenEntry{child, child->GetRemovable() ? &child->GetID() : nullptr});
}

GamePropertyMerge::InternedId GamePropertyMerge::Intern(Vantle::AsciiString const& id)
{
    InternedId interned;
    interned.SetValueInternal(id, GameProperty::IDStringTableGameProperty::GetInstance());
    return interned;
}

GamePropertyMerge::InternedId GamePropertyMerge::Intern(char const* text, u32 length)
{
    return Intern(text, length, GameProperty::IDStringTableGameProperty::GetInstance());
}

GamePropertyMerge::InternedId GamePropertyMerge::Intern(char const* text, u32 length,
                                                        Vantle::QuoinUI::Internal::IDStringTable& table)
{
    // The empty id is no entry of the table.
    return InternedId(length == 0 ? nullptr : table.GetOrCreate(text, length));
}

GameProperty* GamePropertyMerge::FindExisting(Vantle::AsciiString const& id, InternedId const& interned,
                                              bool wholeSegment, IGamePropertyBuilder* builder)
{
    GameProperty* existing = nullptr;
    if (wholeSegment)
    {
        GameProperty* const child = FindExact(&interned.GetValue());
        existing = child != nullptr ? m_container->GetHandleOf(child).Get() : nullptr;
    }
    else
    {
        existing = m_container->GetChild(id._GetPtr()).Get();
    }
    if (existing != nullptr && existing->GetTypeInfo() == builder->GetTypeInfo())
    {
        return existing;
    }
    return nullptr;
}

GamePropertyChildSlotHandle GamePropertyMerge::CreateNew(InternedId const& interned, IGamePropertyBuilder* builder)
{
    if (FindExact(&interned.GetValue()) != nullptr)
    {
        m_container->RemoveProperty(interned.GetValue());
        m_indexedSize = -1;
    }
    GameProperty* created = builder->CreateGameProperty();
    if (created == nullptr)
    {
        return GamePropertyChildSlotHandle();
    }
    // Given the interned id now, the read that follows finds its id already in place and does
    // not look it up in the id table a second time.
    if (created->GetID().IsEmpty())
    {
        GamePropertyContainer::AdoptID(created, interned);
    }
    created->SetParent(m_container);
    // The slot the list will take holds the child from now on: one reference, never moved. The
    // builder has just made the child, so no other thread can reach it yet.
    return GamePropertyChildSlotHandle(GamePropertyChildSlot::MakeFirstOwner(created));
}

void GamePropertyMerge::Reserve(size_t entryCount)
{
    if (m_seen.empty() && m_seen.capacity() < entryCount)
    {
        m_seen = GamePropertyScratchPool<SeenEntry>::Take(entryCount);
    }
    m_seen.reserve(entryCount);
    m_container->m_children.reserve(m_container->m_children.size() + entryCount);
    if (!m_rising)
    {
        m_index.Reserve(m_container->m_children.size() + entryCount);
    }
}

void GamePropertyMerge::AddNew(GamePropertyChildSlotHandle&& slot, InternedId const& interned, bool wholeSegment)
{
    GameProperty* const child = slot->m_property.Get();
    Vantle::AsciiString const& id = child->GetID();
    // The read normally keeps the entry's id; a property that renamed itself is checked anew.
    bool const whole = interned.ReferenceEquals(id) ? wholeSegment : GamePropertyContainer::IsWholeSegment(id);
    bool const insert = whole && FindExact(&id) == nullptr;
    if (!insert)
    {
        // AddProperty may keep a child that already answers to the path instead of this one,
        // which then only the merge holds.
        HoldSeen();
    }
    // Listed before it joins, so that a child leaving during its insertion (a listener's
    // removal) is held from then on like every listed child; whether it is removable is known
    // once the listeners of its insertion have run.
    size_t const listed = m_seen.size();
    if (m_holdsSeen)
    {
        static_cast<Vantle::ReferenceCounter*>(child)->AddRef();
    }
    m_seen.push_back(SeenEntry{child, nullptr});
    if (insert)
    {
        m_container->InsertChild(std::move(slot), true, -1);
    }
    else
    {
        m_container->AddProperty(slot->m_property, true, -1);
    }
    if (m_rising)
    {
        AddedWhileRising(child);
    }
    else
    {
        IndexInserted(child);
    }
    m_seen[listed].m_removableId = child->GetRemovable() ? &child->GetID() : nullptr;
}

void GamePropertyMerge::StopRising()
{
    m_rising = false;
    // The index has not been kept: it is built from the list at its next use.
    m_indexedSize = -1;
}

bool GamePropertyMerge::IsNextInMadeOrder(Vantle::AsciiString const* id)
{
    if (!IsRisingListIntact())
    {
        StopRising();
        return false;
    }
    // Every property id is the empty string or an entry of the properties' id table.
    return m_risingCount == 0 ||
           (id != &Vantle::AsciiString::EmptyString &&
            Vantle::QuoinUI::Internal::IDStringTable::IsMadeRightAfter(m_lastId, id));
}

void GamePropertyMerge::AddedWhileRising(GameProperty* child)
{
    Vantle::AsciiString const* const id = &child->GetID();
    // The insertion itself is the one change expected; listeners that changed more, a child
    // kept instead of this one, or an id out of the table's order end the rising run.
    bool const appended = m_container->m_childChanges == m_expectedChanges + 1 && ChildCount() == m_risingCount + 1 &&
                          ChildAt(m_risingCount) == child;
    // The empty id is no entry of the table: it never joins the run.
    using Vantle::QuoinUI::Internal::IDStringTable;
    bool const inOrder = id != &Vantle::AsciiString::EmptyString &&
                         (id == m_nextId || m_risingCount == 0 || IDStringTable::IsMadeRightAfter(m_lastId, id));
    if (!appended || !inOrder)
    {
        StopRising();
        return;
    }
    m_lastId = id;
    m_nextId = nullptr;
    m_expectedChanges = m_container->m_childChanges;
    ++m_risingCount;
}

bool GamePropertyMerge::ListIsAsAdded() const
{
    return m_rising && IsRisingListIntact() && m_seen.size() == static_cast<size_t>(m_risingCount);
}

GameProperty* GamePropertyMerge::FindExactInIndex(Vantle::AsciiString const* id)
{
    if (m_indexedSize != ChildCount())
    {
        RebuildIndex();
    }
    if (id == m_knownAbsent && m_knownAbsentChanges == m_indexChanges)
    {
        return nullptr;
    }
    IndexEntry const* entry = m_index.Find(id);
    if (entry == nullptr)
    {
        m_knownAbsent = id;
        m_knownAbsentChanges = m_indexChanges;
        return nullptr;
    }
    // Checking the list slot first never touches a child the list no longer holds.
    GameProperty* const child = entry->m_child;
    if (ChildAt(entry->m_position) == child && &child->GetID() == id)
    {
        return child;
    }
    RebuildIndex();
    entry = m_index.Find(id);
    return entry != nullptr ? entry->m_child : nullptr;
}

void GamePropertyMerge::RebuildIndex()
{
    ++m_indexChanges;
    m_index.Clear();
    int const size = ChildCount();
    m_index.Reserve(static_cast<size_t>(size));
    for (int position = 0; position < size; ++position)
    {
        GameProperty* const child = ChildAt(position);
        if (child != nullptr)
        {
            // The earlier child of a repeated id keeps the entry.
            m_index.TryInsert(&child->GetID(), IndexEntry{child, position});
        }
    }
    m_indexedSize = size;
}

void GamePropertyMerge::IndexInserted(GameProperty* child)
{
    int const size = ChildCount();
    if (size == m_indexedSize)
    {
        return;
    }
    // Only an append right after the recorded list keeps every other entry's position valid.
    int const position = child->GetIndexInsideParent();
    if (size != m_indexedSize + 1 || position != size - 1 || ChildAt(position) != child)
    {
        m_indexedSize = -1;
        ++m_indexChanges;
        return;
    }
    m_index.TryInsert(&child->GetID(), IndexEntry{child, position});
    m_indexedSize = size;
    ++m_indexChanges;
}

bool GamePropertyMerge::WasSeen(GameProperty const* child, size_t& cursor)
{
    if (cursor > 0 && m_seen[cursor - 1].m_child == child)
    {
        --cursor;
        return true;
    }
    if (m_seenChildren.GetCount() == 0)
    {
        m_seenChildren.Reserve(m_seen.size());
        for (SeenEntry const& entry : m_seen)
        {
            m_seenChildren.Assign(entry.m_child, true);
        }
    }
    return m_seenChildren.Find(child) != nullptr;
}

void GamePropertyMerge::Finish()
{
    // Every child is a listed entry in the data's order, as listed: nothing to drop or move.
    if (ListIsAsAdded())
    {
        return;
    }
    GamePropertyContainer* container = m_container;
    size_t cursor = m_seen.size();
    // True while every child so far is the data's entry at the same place from the end, as it
    // was read: then the removable children already follow the data order.
    bool listedInOrder = true;
    for (int index = ChildCount() - 1; index >= 0; --index)
    {
        if (index >= ChildCount())
        {
            listedInOrder = false;
            continue;
        }
        // Most children were listed: those are passed over without taking a handle.
        GameProperty* const listed = ChildAt(index);
        if (listed != nullptr && listedInOrder && cursor > 0 && m_seen[cursor - 1].m_child == listed &&
            m_seen[cursor - 1].m_removableId == (listed->GetRemovable() ? &listed->GetID() : nullptr))
        {
            --cursor;
            continue;
        }
        listedInOrder = false;
        if (listed == nullptr || WasSeen(listed, cursor))
        {
            continue;
        }
        _GamePropertyPtr<GameProperty> child(listed);
        if (child->GetHasBeenAddedByCode())
        {
            if (child->IsContainer())
            {
                static_cast<GamePropertyContainer*>(child.Get())->RemoveAllChildrenNotAddedByCode();
            }
            continue;
        }
        container->RemoveProperty(child->GetID());
    }
    if (listedInOrder && cursor == 0)
    {
        return;
    }
    FollowDataOrder();
}

bool GamePropertyMerge::RemovablesFollowDataOrder() const
{
    // Each removable child, in list order, must be the next removable entry the data listed,
    // read under the id it still has, and no removable entry may be left over. The children the
    // merge read have distinct ids (a repeated entry reads its child again, which leaves an
    // entry over; a new child of a taken id replaces the old one), so each child then holds the
    // last place its id was read at, and those places ascend.
    size_t next = 0;
    auto skipFixed = [this, &next]() {
        while (next < m_seen.size() && m_seen[next].m_removableId == nullptr)
        {
            ++next;
        }
    };
    int const size = ChildCount();
    for (int index = 0; index < size; ++index)
    {
        GameProperty* const child = ChildAt(index);
        if (child == nullptr || !child->GetRemovable())
        {
            continue;
        }
        skipFixed();
        if (next == m_seen.size() || m_seen[next].m_child != child || m_seen[next].m_removableId != &child->GetID())
        {
            return false;
        }
        ++next;
    }
    skipFixed();
    return next == m_seen.size();
}

void GamePropertyMerge::FollowDataOrder()
{
    // A fresh load appends in data order: nothing to look up or move.
    if (RemovablesFollowDataOrder())
    {
        return;
    }
    GamePropertyContainer* container = m_container;
    // A removable child's place in the data is the last place its id was read at (1-based);
    // children the data did not list sort first.
    GamePropertyAddressMap<int> orderOfId;
    orderOfId.Reserve(m_seen.size());
    for (size_t k = 0; k < m_seen.size(); ++k)
    {
        orderOfId.Assign(m_seen[k].m_removableId, static_cast<int>(k + 1));
    }
    struct Removable
    {
        _GamePropertyPtr<GameProperty> m_child;
        int m_position;
        int m_order;
    };
    std::vector<Removable> removables;
    bool inOrder = true;
    for (int index = 0; index < container->GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> const& child = container->GetChild(index);
        if (!child || !child->GetRemovable())
        {
            continue;
        }
        int const* const entry = orderOfId.Find(&child->GetID());
        int const order = entry != nullptr ? *entry : 0;
        inOrder = inOrder && (removables.empty() || removables.back().m_order <= order);
        removables.push_back(Removable{child, index, order});
    }
    if (inOrder)
    {
        return;
    }
    std::vector<int> positions;
    positions.reserve(removables.size());
    for (Removable const& removable : removables)
    {
        positions.push_back(removable.m_position);
    }
    std::stable_sort(removables.begin(), removables.end(),
                     [](Removable const& left, Removable const& right) { return left.m_order < right.m_order; });
    for (size_t k = 0; k < removables.size(); ++k)
    {
        container->RepositionChild(removables[k].m_child, positions[k]);
    }
}
