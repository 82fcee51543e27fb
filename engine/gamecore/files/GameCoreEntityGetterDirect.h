#pragma once

#include "gamecore/GameCoreEntityWeakPtr.h"

#include <string>

namespace Vantle
{
namespace GameCore
{

class GameCoreEntity;

/// Refers to one entity directly, through a weak reference that reads null once it is deleted.
/// The start point of every path getter.
class GameCoreEntityGetterDirect
{
public:
    explicit GameCoreEntityGetterDirect(GameCoreEntity& entity);
    virtual ~GameCoreEntityGetterDirect() {}

    /// The entity, or null once it has been deleted.
    virtual GameCoreEntity* GetEntity();
    /// A direct getter caches nothing.
    virtual void SetDirty() {}
    /// A new getter with the same target, owned by the caller.
    virtual GameCoreEntityGetterDirect* Clone() const;
    /// "EntityGetterDirect{ Entity=<path from root> }", with NULL once the entity is gone.
    virtual std::string ToString() const;

    /// Refers to the other getter's current target (null when that target is gone).
    void SetInternal(GameCoreEntityGetterDirect const& other);

private:
    GameCoreEntityGetterDirect() {}

    GameCoreEntityWeakPtr<GameCoreEntity> m_entity;
};

} // namespace GameCore
} // namespace Vantle
