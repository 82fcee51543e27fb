#include "properties/GamePropertyMerge.h"

#include "properties/IGamePropertyBuilder.h"

#include <algorithm>

void GamePropertyMerge::MarkSeen(GameProperty* child)
{
    m_seen.emplace_back(child);
    m_seenChildren.insert(child);
    if (child->GetRemovable())
    {
        m_removableOrder[child->GetID()] = static_cast<int>(m_seen.size());
    }
}

GameProperty* GamePropertyMerge::FindExisting(Vantle::AsciiString const& id, IGamePropertyBuilder* builder)
{
    GameProperty* existing = nullptr;
    if (GamePropertyContainer::IsWholeSegment(id))
    {
        GameProperty* const child = FindExact(id);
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

GameProperty* GamePropertyMerge::CreateNew(Vantle::AsciiString const& id, IGamePropertyBuilder* builder)
{
    if (FindExact(id) != nullptr)
    {
        m_container->RemoveProperty(id);
        m_indexedSize = -1;
    }
    GameProperty* created = builder->CreateGameProperty();
    if (created != nullptr)
    {
        created->SetParent(m_container);
    }
    return created;
}

void GamePropertyMerge::AddNew(GameProperty* property)
{
    _GamePropertyPtr<GameProperty> handle(property);
    Vantle::AsciiString const& id = property->GetID();
    if (GamePropertyContainer::IsWholeSegment(id) && FindExact(id) == nullptr)
    {
        m_container->InsertChild(handle, true, -1);
    }
    else
    {
        m_container->AddProperty(handle, true, -1);
    }
    IndexInserted(property);
    MarkSeen(property);
}

GameProperty* GamePropertyMerge::FindExact(Vantle::AsciiString const& id)
{
    if (m_indexedSize != m_container->GetSize())
    {
        RebuildIndex();
    }
    auto entry = m_index.find(id);
    if (entry == m_index.end())
    {
        return nullptr;
    }
    // Checking the list slot first never touches a child the list no longer holds.
    GameProperty* const child = entry->second.m_child;
    if (m_container->GetChild(entry->second.m_position).Get() == child && child->GetID().Equals(id))
    {
        return child;
    }
    RebuildIndex();
    entry = m_index.find(id);
    return entry != m_index.end() ? entry->second.m_child : nullptr;
}

void GamePropertyMerge::RebuildIndex()
{
    m_index.clear();
    int const size = m_container->GetSize();
    m_index.reserve(static_cast<size_t>(size));
    for (int position = 0; position < size; ++position)
    {
        GameProperty* const child = m_container->GetChild(position).Get();
        if (child != nullptr)
        {
            // emplace keeps the earlier child of a repeated id.
            m_index.emplace(child->GetID(), IndexEntry{child, position});
        }
    }
    m_indexedSize = size;
}

void GamePropertyMerge::IndexInserted(GameProperty* child)
{
    int const size = m_container->GetSize();
    if (size == m_indexedSize)
    {
        return;
    }
    // Only an append right after the recorded list keeps every other entry's position valid.
    int const position = child->GetIndexInsideParent();
    if (size != m_indexedSize + 1 || position != size - 1 || m_container->GetChild(position).Get() != child)
    {
        m_indexedSize = -1;
        return;
    }
    m_index.emplace(child->GetID(), IndexEntry{child, position});
    m_indexedSize = size;
}

void GamePropertyMerge::Finish()
{
    GamePropertyContainer* container = m_container;
    for (int index = container->GetSize() - 1; index >= 0; --index)
    {
        if (index >= container->GetSize())
        {
            continue;
        }
        _GamePropertyPtr<GameProperty> child = container->GetChild(index);
        if (!child)
        {
            continue;
        }
        bool const seen = m_seenChildren.count(child.Get()) != 0;
        if (seen)
        {
            continue;
        }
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
    std::vector<_GamePropertyPtr<GameProperty>> removables;
    std::vector<int> positions;
    for (int index = 0; index < container->GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> const& child = container->GetChild(index);
        if (child && child->GetRemovable())
        {
            removables.push_back(child);
            positions.push_back(index);
        }
    }
    auto orderOf = [this](_GamePropertyPtr<GameProperty> const& child) {
        auto const entry = m_removableOrder.find(child->GetID());
        return entry != m_removableOrder.end() ? entry->second : 0;
    };
    std::stable_sort(removables.begin(), removables.end(),
                     [&orderOf](_GamePropertyPtr<GameProperty> const& left, _GamePropertyPtr<GameProperty> const& right) {
                         return orderOf(left) < orderOf(right);
                     });
    for (size_t k = 0; k < removables.size(); ++k)
    {
        container->RepositionChild(removables[k], positions[k]);
    }
}
