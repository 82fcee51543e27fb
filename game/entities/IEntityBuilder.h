#pragma once

#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"

#include <vector>

class EntityManager;
class GamePropertyContainer;
class IEntity;
class IEntityList;
struct EntitySpawnInfo;

/// The factory and pool of one entity type: it owns every entity of the type, loads the type's
/// templates from "properties/" + type name + ".xml", hands out entities bound to a template,
/// carries out destroy requests and keeps the lists the manager walks.
class IEntityBuilder
{
public:
    /// A new entity of the builder's class; the caller owns it.
    virtual IEntity* NewEntity() = 0;
    /// An array of n entities of the builder's class, given as its first element; the caller,
    /// who knows the class, owns the array.
    virtual IEntity* NewEntityArray(int n) = 0;
    /// The "CommonProperties" child of the template container: settings of the whole type.
    virtual GamePropertyContainer* GetCommonProperties() = 0;
    /// The root container of the type's templates.
    virtual GamePropertyContainer* GetPropertyContainer() = 0;
    /// Sets every active entity to destroy and returns them to the pool.
    virtual void DestroyAllEntities() = 0;
    virtual void LoadContent() = 0;
    virtual void UnLoadContent() = 0;
    /// The entity type name.
    virtual Vantle::AsciiString const& GetType() = 0;
    /// Builder-wide work once per frame, around the entities' own hooks.
    virtual void PreUpdate(float dt) = 0;
    virtual void PostUpdate(float dt) = 0;
    virtual void PreDraw() = 0;
    virtual void PostDraw() = 0;
    /// Draws every active entity and its collision shape's debug outline.
    virtual void Draw() = 0;
    virtual bool IsLoaded() = 0;
    /// An entity with a template of the builder's choosing; null when none can be given.
    virtual IEntity* Create(EntitySpawnInfo* info) = 0;
    /// An entity with the named template, or a template of the builder's choosing when there
    /// is no such template.
    virtual IEntity* Create(EntitySpawnInfo* info, Vantle::AsciiString const& templateName) = 0;
    /// The main creation: an entity bound to `property` (none, or the common properties, asks the
    /// builder to choose); null when the pool cannot supply one or its `Init` ends it.
    virtual IEntity* Create(_GamePropertyPtr<GamePropertyContainer> property, EntitySpawnInfo* info) = 0;
    /// Allocates one block of n entities into the pool.
    virtual void AddToPool(int n) = 0;
    /// Ends every entity whose destroy request is queued and returns it to the pool.
    virtual void RemoveDeadEntities() = 0;
    /// The active entities, walked from `GetFirst` with `GetNext` until `GetLast` (null).
    virtual IEntity* GetFirst() = 0;
    virtual IEntity* GetLast() = 0;
    virtual IEntity* GetNext(IEntity* entity) = 0;
    virtual IEntity* GetFirstInactive() = 0;
    virtual IEntity* GetLastInactive() = 0;
    virtual void RegisterDestroyRequest(IEntity* entity) = 0;
    /// Withdraws the first request for the entity, if there is one.
    virtual void UnRegisterDestroyRequest(IEntity* entity) = 0;
    /// The number of active entities.
    virtual int GetCount() = 0;
    /// The lists this builder contributes to the collision pass.
    virtual std::vector<IEntityList*>* GetCollisionLists() = 0;
    /// True when every collision list holds entities of one type and target bit combination,
    /// so that one `CanCollideWith` decides a whole list.
    virtual bool HasUniformCollisionLists() = 0;
    /// True when pairs with this builder's entities are tested with a separation vector.
    virtual bool UsesCollisionProjection() = 0;
    virtual ~IEntityBuilder() = default;
    /// Whether the manager still calls each hook on this builder's entities.
    virtual bool IsUpdateEnabled() = 0;
    virtual bool IsPreUpdateEnabled() = 0;
    virtual bool IsPostUpdateEnabled() = 0;
    virtual bool IsDrawEnabled() = 0;
    virtual bool IsPreDrawEnabled() = 0;
    virtual bool IsPostDrawEnabled() = 0;
    virtual EntityManager* GetManager() = 0;
    /// The property class name of the templates.
    virtual Vantle::AsciiString const& GetPropertyType() = 0;
    /// The template at position i (template positions skip the first child, "CommonProperties").
    virtual GamePropertyContainer* GetPropertyTemplate(int index) = 0;
    /// The template of that name; null when there is none.
    virtual GamePropertyContainer* GetPropertyTemplate(Vantle::AsciiString const& name) = 0;
    virtual int GetPropertyTemplateCount() = 0;
    virtual void SetManager(EntityManager* manager) = 0;
    /// Switch a hook off for the whole builder.
    virtual void DisableUpdate() = 0;
    virtual void DisablePreUpdate() = 0;
    virtual void DisablePostUpdate() = 0;
    virtual void DisableDraw() = 0;
    virtual void DisablePreDraw() = 0;
    virtual void DisablePostDraw() = 0;
    /// True when an exhausted pool may take an active entity back for reuse.
    virtual bool CanRecycle() = 0;
    /// The template named "Default", else the first template.
    virtual GamePropertyContainer* GetDefaultPropertyTemplate() = 0;
};
