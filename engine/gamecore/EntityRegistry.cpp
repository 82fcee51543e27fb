#include "gamecore/EntityRegistry.h"

#include "core/text/StringFormat.h"
#include "definitions/ComponentBuilderManager.h"
#include "gamecore/EntityExclusiveList.h"
#include "gamecore/EntityExclusiveListSlot.h"
#include "gamecore/EntityUnknown.h"
#include "gamecore/GameCoreEntity.h"

#include <string>
#include <vector>

namespace Vantle
{
namespace GameCore
{

static Delegate0<bool>& GetGameDeferQuery()
{
    static Delegate0<bool> s_query;
    return s_query;
}

static Delegate0<bool>& GetUIDeferQuery()
{
    static Delegate0<bool> s_query;
    return s_query;
}

static thread_local u32 t_hookDepth = 0;
static thread_local bool t_hookDestroyDeferred = false;

void RegisterEntityTypes()
{
    {
        ScopedCriticalSection lock(Internal::GetCriticalSection());
        // The asset and bundle entity types register themselves in their own areas, which sit
        // above this one.
        GameCoreEntity::GetTypeInfoStatic().Register();
        Entities::EntityUnknown::GetTypeInfoStatic().Register();
    }
    Internal::InitializeAllTypeInfos();
}

void DestroyEntity(GameCoreEntity* entity)
{
    if (entity == nullptr)
        return;
    ScopedCriticalSection lock(Internal::GetCriticalSection());
    if (entity->DoGraveyardBehaviour())
        return;
    entity->SetFinishedLoadingInternal(false);
    bool insideHook = Internal::HierarchyHookScope::IsActive();
    if (insideHook || Internal::ShouldDeferEntityDeletes())
    {
        // An entity already marked is being destroyed further up this thread's stack, or waits
        // in the queue; either way it goes exactly once.
        Internal::MarkEntityForDelete(entity);
        if (insideHook)
            Internal::HierarchyHookScope::NoteDeferredDestroy();
        return;
    }
    entity->DeletingNotifyWeakRefs();
    entity->SetMarkedForDeletionInternal();
    Internal::MarkEntityDescendantsForDelete(entity);
    if (entity->GetCurrentListSlot() != nullptr)
        entity->GetCurrentListSlot()->UnBind();

    // Each destroyed child leaves the raw list, so the walk restarts after the last child that
    // stayed (one that deletes deferred meanwhile kept). No pointer to a child is held across a
    // destroy that might free it.
    GameCoreEntity* kept = nullptr;
    for (;;)
    {
        GameCoreEntity* child = kept != nullptr ? kept->GetNextSiblingInternal() : entity->GetFirstChildInternal();
        if (child == nullptr)
            break;
        DestroyEntity(child);
        GameCoreEntity* now = kept != nullptr ? kept->GetNextSiblingInternal() : entity->GetFirstChildInternal();
        if (now == child)
            kept = child;
    }
    // Children that stay wait in the delete queue; they must not point at a freed parent.
    while (GameCoreEntity* child = entity->GetFirstChildInternal())
        child->DetachFromParent(HierarchyChangeReason::HIERARCHYCHANGEREASON_DESTROY);

    {
        Internal::HierarchyHookScope hooks;
        Delegate1<void, GameCoreEntity*> callback = entity->GetDestroyingCallback();
        callback(entity);
        entity->DetachFromParent(HierarchyChangeReason::HIERARCHYCHANGEREASON_DESTROY);
    }
    entity->DeletingNotifyWeakRefs();
    delete entity;
}

AsciiString const& GetPathPrefixParentRoot()
{
    static AsciiString const s_prefix("$ROOT$");
    return s_prefix;
}

namespace Internal
{

CriticalSection& GetCriticalSection()
{
    static CriticalSection s_entityLock;
    return s_entityLock;
}

static UIPropertyMapPrototype*& CurrentPropertyMapPrototype()
{
    static UIPropertyMapPrototype* s_current = nullptr;
    return s_current;
}

void SetCurrentPropertyMapPrototype(UIPropertyMapPrototype* prototype)
{
    CurrentPropertyMapPrototype() = prototype;
}

UIPropertyMapPrototype* GetCurrentPropertyMapPrototype()
{
    return CurrentPropertyMapPrototype();
}

void InitializeAllTypeInfos()
{
    QuoinUI::ComponentBuilderManager::GetInstance().InitializeAllTypeInfos();
}

void RegisterEntityUID(GameCoreEntity*)
{
}

static UILayerHooks& UILayerHooksInstance()
{
    static UILayerHooks s_hooks;
    return s_hooks;
}

void SetUILayerHooks(UILayerHooks const& hooks)
{
    ScopedCriticalSection lock(GetCriticalSection());
    UILayerHooksInstance() = hooks;
}

UILayerHooks const& GetUILayerHooks()
{
    return UILayerHooksInstance();
}

HierarchyHookScope::HierarchyHookScope()
{
    ++t_hookDepth;
}

HierarchyHookScope::~HierarchyHookScope()
{
    if (--t_hookDepth != 0 || !t_hookDestroyDeferred)
        return;
    t_hookDestroyDeferred = false;
    FlushEntityDeleteQueue();
}

bool HierarchyHookScope::IsActive()
{
    return t_hookDepth != 0;
}

void HierarchyHookScope::NoteDeferredDestroy()
{
    t_hookDestroyDeferred = true;
}

void SetDeferEntityDeletesQueries(Delegate0<bool> const& gameQuery, Delegate0<bool> const& uiQuery)
{
    ScopedCriticalSection lock(GetCriticalSection());
    GetGameDeferQuery() = gameQuery;
    GetUIDeferQuery() = uiQuery;
}

bool ShouldDeferEntityDeletes(bool& game, bool& ui)
{
    // The queries may be replaced from another thread while an entity is deleted.
    ScopedCriticalSection lock(GetCriticalSection());
    game = !GetGameDeferQuery().IsEmpty() && GetGameDeferQuery()();
    ui = !GetUIDeferQuery().IsEmpty() && GetUIDeferQuery()();
    return game || ui;
}

bool ShouldDeferEntityDeletes()
{
    bool game = false;
    bool ui = false;
    return ShouldDeferEntityDeletes(game, ui);
}

void MarkEntityForDelete(GameCoreEntity* entity)
{
    if (entity == nullptr)
        return;
    ScopedCriticalSection lock(GetCriticalSection());
    if (entity->IsMarkedForDeletion() || entity->DoGraveyardBehaviour())
        return;
    entity->DeletingNotifyWeakRefs();
    entity->SetMarkedForDeletionInternal();
    EntityExclusiveList& queue = GetEntityDeleteQueue();
    // The rename frees the old id among the siblings at once, so a replacement can take it
    // before the flush.
    std::string id;
    StringFormat(id, "{0}_(to be deleted no:{1})", entity->GetId(), queue.Size());
    entity->SetCanRename(true);
    entity->SetId(AsciiString(id.c_str()));
    entity->SetCanRename(false);
    queue.Add(entity, DuplicateAction::DUPLICATEACTION_KEEP);
    MarkEntityDescendantsForDelete(entity);
}

void MarkEntityDescendantsForDelete(GameCoreEntity* entity)
{
    if (entity == nullptr)
        return;
    ScopedCriticalSection lock(GetCriticalSection());
    // Weak references read null once a child is marked or gone: a graveyard's hooks may destroy
    // siblings while the first pass runs.
    std::vector<GameCoreEntityWeakPtr<GameCoreEntity>> children;
    for (GameCoreEntity* child = entity->GetFirstChildInternal(); child != nullptr; child = child->GetNextSiblingInternal())
        children.emplace_back(child);
    for (auto const& weak : children)
    {
        GameCoreEntity* child = weak.Get();
        if (child != nullptr && !child->IsMarkedForDeletion())
            child->DoGraveyardBehaviour();
    }
    // A child its graveyard took back has left this entity.
    for (auto const& weak : children)
    {
        GameCoreEntity* child = weak.Get();
        if (child == nullptr || child->IsMarkedForDeletion() || child->GetParent() != entity)
            continue;
        child->DeletingNotifyWeakRefs();
        child->SetMarkedForDeletionInternal();
        MarkEntityDescendantsForDelete(child);
    }
}

EntityExclusiveList& GetEntityDeleteQueue()
{
    static EntityExclusiveList s_deleteQueue;
    return s_deleteQueue;
}

/// Holds the UI's update-scene lock when the UI has lent one.
class ScopedUpdateSceneLock
{
public:
    explicit ScopedUpdateSceneLock(CriticalSection* lock) : m_lock(lock)
    {
        if (m_lock != nullptr)
            m_lock->Enter();
    }
    ~ScopedUpdateSceneLock()
    {
        if (m_lock != nullptr)
            m_lock->Leave();
    }
    ScopedUpdateSceneLock(ScopedUpdateSceneLock const&) = delete;
    ScopedUpdateSceneLock& operator=(ScopedUpdateSceneLock const&) = delete;

private:
    CriticalSection* m_lock;
};

void FlushEntityDeleteQueue()
{
    // Entity lock first, then the update-scene lock: the order every thread keeps.
    ScopedCriticalSection lock(GetCriticalSection());
    ScopedUpdateSceneLock sceneLock(GetUILayerHooks().m_updateSceneLock);
    EntityExclusiveList& queue = GetEntityDeleteQueue();
    if (ShouldDeferEntityDeletes() || queue.IsEmpty())
        return;
    // Destroying an entity may queue others (a graveyard while deletes are deferred), so the
    // slots are walked by index as the vector may grow.
    for (u32 index = 0; index < queue.Size(); ++index)
    {
        GameCoreEntity* entity = (*(queue.Begin() + index))->GetEntity();
        if (entity != nullptr)
            DestroyEntity(entity);
    }
    queue.Clear();
}

EntityExclusiveList& GetOrphanEntities()
{
    static EntityExclusiveList s_orphans;
    return s_orphans;
}

void RegisterOrphan(GameCoreEntity* entity)
{
    if (entity == nullptr || entity->IsMarkedForDeletion() || !entity->GetFinishedLoading())
        return;
    ScopedCriticalSection lock(GetCriticalSection());
    GetOrphanEntities().Add(entity, DuplicateAction::DUPLICATEACTION_KEEP);
}

void UnloadOrphanedEntities()
{
    ScopedCriticalSection lock(GetCriticalSection());
    EntityExclusiveList& orphans = GetOrphanEntities();
    if (orphans.IsEmpty())
        return;
    for (u32 index = 0; index < orphans.Size(); ++index)
    {
        GameCoreEntity* entity = (*(orphans.Begin() + index))->GetEntity();
        if (entity != nullptr && entity->GetFinishedLoading() && !entity->HasParent())
            entity->UnloadOrphan();
    }
    orphans.Clear();
}

} // namespace Internal
} // namespace GameCore
} // namespace Vantle
