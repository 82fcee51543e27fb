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

void RegisterEntityTypes()
{
    {
        ScopedCriticalSection lock(Internal::GetCriticalSection());
        // The asset and bundle entity types register themselves in their own areas.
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
    if (Internal::ShouldDeferEntityDeletes())
    {
        Internal::MarkEntityForDelete(entity);
        return;
    }
    entity->DeletingNotifyWeakRefs();
    entity->SetMarkedForDeletionInternal();
    Internal::MarkEntityDescendantsForDelete(entity);
    if (entity->GetCurrentListSlot() != nullptr)
        entity->GetCurrentListSlot()->UnBind();

    std::vector<GameCoreEntity*> children = entity->GetChildrenInternal();
    for (GameCoreEntity* child : children)
        DestroyEntity(child);

    Delegate1<void, GameCoreEntity*> callback = entity->GetDestroyingCallback();
    callback(entity);

    entity->DetachFromParent(HierarchyChangeReason::HIERARCHYCHANGEREASON_DESTROY);
    entity->DeletingNotifyWeakRefs();
    delete entity;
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
    std::vector<GameCoreEntity*> children = entity->GetChildrenInternal();
    for (GameCoreEntity* child : children)
    {
        if (!child->IsMarkedForDeletion())
            child->DoGraveyardBehaviour();
    }
    // A child its graveyard took back has left this entity.
    children = entity->GetChildrenInternal();
    for (GameCoreEntity* child : children)
    {
        if (child->IsMarkedForDeletion())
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

void FlushEntityDeleteQueue()
{
    ScopedCriticalSection lock(GetCriticalSection());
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
