#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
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

/// "$ROOT$": the prefix of a path that starts at a scene root.
AsciiString const& GetPathPrefixParentRoot();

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

/// What the UI layer lends the entity model, which cannot include it. Until the UI manager sets
/// them, the flush takes no update-scene lock and no type counts as a UI component.
struct UILayerHooks
{
    /// The UI manager's update-scene lock, taken after the entity lock. Not owning.
    CriticalSection* m_updateSceneLock = nullptr;
    /// The type record of UI components. Not owning: type records live until exit.
    UIComponentTypeInfo* m_componentType = nullptr;
    /// Creates a component of a type name with an id; attaches it when given a parent component.
    Delegate3<GameCoreEntity*, GameCoreEntity*, AsciiString const&, AsciiString const&> m_createComponent;
};
void SetUILayerHooks(UILayerHooks const& hooks);
UILayerHooks const& GetUILayerHooks();

/// Held by every attach, detach and destroying callback on this thread. A destroy asked for
/// meanwhile (by a hook or callback) is queued instead of freeing an entity that the operation
/// still uses; the outermost scope then flushes the queue unless deletes are deferred anyway.
class HierarchyHookScope
{
public:
    HierarchyHookScope();
    ~HierarchyHookScope();
    HierarchyHookScope(HierarchyHookScope const&) = delete;
    HierarchyHookScope& operator=(HierarchyHookScope const&) = delete;

    /// True inside a scope on this thread.
    static bool IsActive();
    /// Remembers that the outermost scope must flush.
    static void NoteDeferredDestroy();
};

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
