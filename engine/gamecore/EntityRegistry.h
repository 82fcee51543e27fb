#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "definitions/UIComponentTypeInfo.h"
#include "definitions/properties/UIPropertyMap.h"

#include <utility>

namespace Vantle
{
namespace GameCore
{

class EntityExclusiveList;
class GameCoreEntity;

/// Registers the entity model's own types and completes their ancestor chains.
void RegisterEntityTypes();

/// Destroys an entity and its subtree, or, while deletes are deferred, marks it and queues it
/// for the next flush. Weak references read null from the moment deletion starts. Null is
/// ignored.
void DestroyEntity(GameCoreEntity* entity);

namespace Internal
{

/// The entity lock: serialises creation, deletion, the delete queue and the orphan list. Taken
/// before the UI's update-scene lock.
CriticalSection& GetCriticalSection();

/// The prototype the entity under construction initialises its property map from.
void SetCurrentPropertyMapPrototype(UIPropertyMapPrototype* prototype);
UIPropertyMapPrototype* GetCurrentPropertyMapPrototype();

/// Completes the ancestor chains of every type registered since the last call.
void InitializeAllTypeInfos();
/// Does nothing in this system.
void RegisterEntityUID(GameCoreEntity* entity);

/// The layers above the entity model (the game and the UI manager) say through these whether
/// deletes must wait for the end of their update. Empty queries answer false.
void SetDeferEntityDeletesQueries(Delegate0<bool> const& gameQuery, Delegate0<bool> const& uiQuery);
/// The game's and the UI's answers; true when either says defer.
bool ShouldDeferEntityDeletes(bool& game, bool& ui);
bool ShouldDeferEntityDeletes();

/// Marks the entity (renamed "{id}_(to be deleted no:{n})") and queues it once.
void MarkEntityForDelete(GameCoreEntity* entity);
/// Marks every raw descendant; they are destroyed with their queued ancestor.
void MarkEntityDescendantsForDelete(GameCoreEntity* entity);
EntityExclusiveList& GetEntityDeleteQueue();
/// Destroys every queued entity in queue order, unless deletes are deferred.
void FlushEntityDeleteQueue();

EntityExclusiveList& GetOrphanEntities();
/// Lists a loaded entity that was just detached.
void RegisterOrphan(GameCoreEntity* entity);
/// Unloads the descendants of every listed entity still without a parent, then empties the list.
void UnloadOrphanedEntities();

/// The prototype shared by every instance of class T, filled by its first instance.
template <typename T>
UIPropertyMapPrototype& GetPropertyMapPrototype()
{
    static UIPropertyMapPrototype s_prototypeInstance;
    return s_prototypeInstance;
}

/// Builds an entity of class T under the entity lock: its property map starts from the class's
/// prototype, and the first instance fills that prototype. The entity's type record is set to
/// `typeInfo` when the constructors left another one.
template <typename T, typename... Args>
T* CreateEntity(UIComponentTypeInfo& typeInfo, Args&&... args)
{
    ScopedCriticalSection outer(GetCriticalSection());
    T* entity = nullptr;
    {
        ScopedCriticalSection inner(GetCriticalSection());
        InitializeAllTypeInfos();
        UIPropertyMapPrototype* previous = GetCurrentPropertyMapPrototype();
        UIPropertyMapPrototype& prototype = GetPropertyMapPrototype<T>();
        SetCurrentPropertyMapPrototype(&prototype);
        entity = new T(std::forward<Args>(args)...);
        entity->InitPropertyMapPrototype(prototype);
        SetCurrentPropertyMapPrototype(previous);
        RegisterEntityUID(entity);
    }
    if (entity->GetTypeInfo() != &typeInfo)
        entity->SetTypeInfo(&typeInfo);
    return entity;
}

} // namespace Internal
} // namespace GameCore
} // namespace Vantle
