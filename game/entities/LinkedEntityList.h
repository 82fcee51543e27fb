#pragma once

#include "game/entities/IEntity.h"
#include "game/entities/IEntityList.h"

/// The list rules of `IEntityList` over one pair of an entity's links, chosen by `TLinks`
/// (static `Next`, `Prev`, `SetNext`, `SetPrev` on an `IEntity*`).
template <typename TLinks>
class LinkedEntityList : public IEntityList
{
public:
    void Add(IEntity* entity) override
    {
        if (m_last != nullptr)
        {
            TLinks::SetNext(m_last, entity);
        }
        TLinks::SetPrev(entity, m_last);
        TLinks::SetNext(entity, nullptr);
        if (m_first == nullptr)
        {
            m_first = entity;
        }
        m_last = entity;
        ++m_count;
    }

    void Remove(IEntity* entity) override
    {
        IEntity* const prev = TLinks::Prev(entity);
        IEntity* const next = TLinks::Next(entity);
        if (prev != nullptr)
        {
            TLinks::SetNext(prev, next);
        }
        if (next != nullptr)
        {
            TLinks::SetPrev(next, prev);
        }
        if (m_first == entity)
        {
            m_first = next;
        }
        if (m_last == entity)
        {
            m_last = prev;
        }
        --m_count;
    }

    IEntity* GetFirst() override { return m_first; }
    IEntity* GetLast() override { return nullptr; }
    IEntity* GetNext(IEntity* entity) override { return TLinks::Next(entity); }
    IEntity* GetPrev(IEntity* entity) override { return TLinks::Prev(entity); }
    void SetNext(IEntity* entity, IEntity* other) override { TLinks::SetNext(entity, other); }
    void SetPrev(IEntity* entity, IEntity* other) override { TLinks::SetPrev(entity, other); }
    int GetCount() override { return m_count; }

private:
    /// Not owning.
    IEntity* m_first = nullptr;
    /// The real tail, kept for appending; `GetLast` does not give it.
    IEntity* m_last = nullptr;
    int m_count = 0;
};
