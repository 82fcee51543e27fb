#pragma once

#include "game/entities/EntityList.h"
#include "game/entities/IEntityBuilder.h"
#include "properties/GamePropertyContainer.h"

#include <string>
#include <vector>

/// Everything of a builder that does not depend on the entity class: the lists, destroy
/// requests, templates, hook switches and the creation rule. `TypedEntityBuilder<T>` adds the
/// pool blocks.
class BaseEntityBuilder : public IEntityBuilder
{
public:
    /// The name of the template container's first child, the type's shared settings.
    static char const* const kCommonPropertiesName;
    /// The template chosen when a spawn names none.
    static char const* const kDefaultTemplateName;

    BaseEntityBuilder(Vantle::AsciiString const& typeName, Vantle::AsciiString const& propertyTypeName, int poolSize,
                      int growth);
    /// Releases the containers, names and vectors; deletes no entity (the pool blocks do).
    ~BaseEntityBuilder() override;
    BaseEntityBuilder(BaseEntityBuilder const&) = delete;
    BaseEntityBuilder& operator=(BaseEntityBuilder const&) = delete;

    GamePropertyContainer* GetCommonProperties() override { return m_commonProperties.Get(); }
    GamePropertyContainer* GetPropertyContainer() override { return m_templates.Get(); }
    void DestroyAllEntities() override;
    /// Loads the template file and makes sure of "CommonProperties" and, when the file has no
    /// template, of a "Default" one. A subclass override calls this first.
    void LoadContent() override;
    void UnLoadContent() override;
    Vantle::AsciiString const& GetType() override { return m_typeName; }
    void PreUpdate(float) override {}
    void PostUpdate(float) override {}
    void PreDraw() override {}
    void PostDraw() override {}
    void Draw() override;
    bool IsLoaded() override { return m_loaded; }
    IEntity* Create(EntitySpawnInfo* info) override;
    IEntity* Create(EntitySpawnInfo* info, Vantle::AsciiString const& templateName) override;
    IEntity* Create(_GamePropertyPtr<GamePropertyContainer> property, EntitySpawnInfo* info) override;
    void RemoveDeadEntities() override;
    IEntity* GetFirst() override { return m_active.GetFirst(); }
    IEntity* GetLast() override { return m_active.GetLast(); }
    IEntity* GetNext(IEntity* entity) override { return m_active.GetNext(entity); }
    IEntity* GetFirstInactive() override { return m_inactive.GetFirst(); }
    IEntity* GetLastInactive() override { return m_inactive.GetLast(); }
    /// Ignored while an entity's `Init` runs (see `Create`).
    void RegisterDestroyRequest(IEntity* entity) override;
    void UnRegisterDestroyRequest(IEntity* entity) override;
    int GetCount() override { return m_active.GetCount(); }
    std::vector<IEntityList*>* GetCollisionLists() override { return &m_collisionLists; }
    bool HasUniformCollisionLists() override { return false; }
    bool UsesCollisionProjection() override { return true; }
    bool IsUpdateEnabled() override { return m_updateEnabled; }
    bool IsPreUpdateEnabled() override { return m_preUpdateEnabled; }
    bool IsPostUpdateEnabled() override { return m_postUpdateEnabled; }
    bool IsDrawEnabled() override { return m_drawEnabled; }
    bool IsPreDrawEnabled() override { return m_preDrawEnabled; }
    bool IsPostDrawEnabled() override { return m_postDrawEnabled; }
    EntityManager* GetManager() override { return m_manager; }
    Vantle::AsciiString const& GetPropertyType() override { return m_propertyTypeName; }
    GamePropertyContainer* GetPropertyTemplate(int index) override;
    GamePropertyContainer* GetPropertyTemplate(Vantle::AsciiString const& name) override;
    int GetPropertyTemplateCount() override;
    void SetManager(EntityManager* manager) override { m_manager = manager; }
    void DisableUpdate() override { m_updateEnabled = false; }
    void DisablePreUpdate() override { m_preUpdateEnabled = false; }
    void DisablePostUpdate() override { m_postUpdateEnabled = false; }
    void DisableDraw() override { m_drawEnabled = false; }
    void DisablePreDraw() override { m_preDrawEnabled = false; }
    void DisablePostDraw() override { m_postDrawEnabled = false; }
    bool CanRecycle() override { return false; }
    GamePropertyContainer* GetDefaultPropertyTemplate() override;

    /// Puts an entity on the pool (the tail of the inactive list) and makes it this builder's.
    void AddToInactive(IEntity* entity);
    /// Takes an entity off whichever of the two lists holds it.
    void Remove(IEntity* entity);
    /// Makes the template container and loads the type's property file into it.
    void LoadProperty();
    /// The bundle path of a type's property file ("properties/<type>.xml").
    static std::string GetPropertyFilePath(char const* typeName);

    int GetPoolSize() const { return m_poolSize; }
    int GetGrowth() const { return m_growth; }
    /// The number of pooled entities.
    int GetInactiveCount() { return m_inactive.GetCount(); }

protected:
    /// The template to create with, or null when the type has templates and none fits.
    _GamePropertyPtr<GamePropertyContainer> ChooseTemplate(_GamePropertyPtr<GamePropertyContainer> property,
                                                           EntitySpawnInfo* info);
    /// The pooled entity to hand out, growing the pool or recycling when it is empty.
    IEntity* TakeFromPool();
    /// Ends an entity's life and puts it back on the pool.
    void ReturnToPool(IEntity* entity);

    Vantle::AsciiString m_propertyTypeName;
    EntityList m_active;
    EntityList m_inactive;
    /// Not owning: entities of this builder set to destroy since the last removal pass.
    std::vector<IEntity*> m_destroyRequests;
    /// Not owning: the active list or lists of the subclass.
    std::vector<IEntityList*> m_collisionLists;
    bool m_initialising;
    Vantle::AsciiString m_typeName;
    _GamePropertyPtr<GamePropertyContainer> m_templates;
    _GamePropertyPtr<GamePropertyContainer> m_commonProperties;
    bool m_loaded;
    /// Not owning: the manager owns this builder.
    EntityManager* m_manager;
    /// Entities added when the pool runs dry; 0 never grows.
    int m_growth;
    int m_poolSize;
    bool m_updateEnabled;
    bool m_preUpdateEnabled;
    bool m_postUpdateEnabled;
    bool m_drawEnabled;
    bool m_preDrawEnabled;
    bool m_postDrawEnabled;
};
