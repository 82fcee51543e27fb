#pragma once

class IEntity;

/// An intrusive list of entities: the links live in the entities, the list owns nothing.
/// Walks run from `GetFirst`, stepping with `GetNext`, until they meet `GetLast`, which is
/// always null; an entity added during a walk (at the tail) is visited by the same walk.
class IEntityList
{
public:
    /// Appends at the tail.
    virtual void Add(IEntity* entity) = 0;
    /// Unlinks an entity that is on this list; the entity's own links are left as they were.
    virtual void Remove(IEntity* entity) = 0;
    virtual IEntity* GetFirst() = 0;
    /// The end marker of a walk: null.
    virtual IEntity* GetLast() = 0;
    virtual IEntity* GetNext(IEntity* entity) = 0;
    virtual IEntity* GetPrev(IEntity* entity) = 0;
    /// Writes `entity`'s link to `other`.
    virtual void SetNext(IEntity* entity, IEntity* other) = 0;
    virtual void SetPrev(IEntity* entity, IEntity* other) = 0;
    virtual int GetCount() = 0;

protected:
    // Lists are members of their owners and never deleted through this interface.
    ~IEntityList() = default;
};
