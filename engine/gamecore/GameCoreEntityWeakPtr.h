#pragma once

#include "core/base/SmartPtr.h"
#include "gamecore/EntityPtrReference.h"

namespace Vantle
{
namespace GameCore
{

/// A weak reference to an entity of class T through the entity's shared pointer-reference record:
/// reads null from the moment the entity's deletion starts. Copies share the record; copying and
/// clearing never touch the entity itself.
template <typename T>
class GameCoreEntityWeakPtr
{
public:
    GameCoreEntityWeakPtr() {}
    GameCoreEntityWeakPtr(T* entity) { Set(entity); }
    virtual ~GameCoreEntityWeakPtr() {}

    GameCoreEntityWeakPtr& operator=(T* entity)
    {
        Set(entity);
        return *this;
    }

    /// True when this refers to that very entity (which may be null, matching an empty or dead
    /// reference).
    virtual bool RefersTo(GameCoreEntity const* entity) const { return Get() == entity; }

    /// Takes a reference to the entity's record; a null entity empties the reference.
    void Set(T* entity)
    {
        if (entity == nullptr)
        {
            m_reference.Reset();
            return;
        }
        m_reference = entity->GetPtrReference();
    }

    /// The entity, or null when empty or once the entity started to be deleted.
    T* Get() const
    {
        if (!m_reference)
            return nullptr;
        return static_cast<T*>(m_reference->GetEntity());
    }

    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Releases the record.
    void Clear() { m_reference.Reset(); }

private:
    SmartPtr<EntityPtrReference> m_reference;
};

} // namespace GameCore
} // namespace Vantle
