#pragma once

#include "core/base/EventListenerList.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"

#include <memory>
#include "core/base/SourceLocation.h"
#include <unordered_map>
#include <vector>

class EntityStatisticReporter;
class IEntity;
class IEntityBuilder;

namespace Vantle
{
class ABCollision2D;
} // namespace Vantle

class IEntityList;
struct EntitySpawnInfo;

/// The game's single entry to entities: owns the builders of every type, creates entities by
/// type and template name, drives the per-frame hooks of all active entities, runs the collision
/// pass and destroys entities wholesale. Main thread only.
class EntityManager
{
public:
    /// Fired once at the end of `LoadContent`.
    typedef Vantle::EventListenerList<> ContentLoadedEvent;

    EntityManager();
    /// Deletes the builders that are still registered.
    ~EntityManager();
    EntityManager(EntityManager const&) = delete;
    EntityManager& operator=(EntityManager const&) = delete;

    /// The game's manager, or null while there is none.
    static EntityManager* GetInstance() { return s_instance; }
    /// Made the game's manager by the game's loading; null clears it.
    static void SetInstance(EntityManager* manager) { s_instance = manager; }

    /// Takes ownership of the builder and registers it under its type name; a later builder of the
    /// same name replaces the earlier one in name lookups. Registration order is pass order.
    void AddBuilder(IEntityBuilder* builder);
    IEntityBuilder* GetBuilder(Vantle::AsciiString const& typeName) const;
    int GetBuilderCount() const { return static_cast<int>(m_builders.size()); }
    /// Null outside [0, count).
    IEntityBuilder* GetBuilderAtIndex(int index) const;
    /// An entity of the type with the named template (the builder's choice when there is no
    /// such template); loads the builder's content first when needed. Null for an unknown type
    /// or when the pool cannot supply one. An unknown type or a named template the builder does
    /// not have is reported as a missing name asked at `where`.
    IEntity* Create(Vantle::AsciiString const& typeName, EntitySpawnInfo* info,
                    Vantle::AsciiString const& templateName = Vantle::AsciiString(),
                    Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
    /// A type's active entities are walked from `GetFirst` with each entity's `GetNext` until
    /// `GetLast`, which is always null.
    IEntity* GetFirst(Vantle::AsciiString const& typeName) const;
    IEntity* GetLast(Vantle::AsciiString const& typeName) const;
    void LoadContent();
    void UnLoadContent();
    /// Unloads and deletes every builder.
    void Destroy();
    /// Pre-updates, then updates every active entity, then runs the collision pass.
    void Update(float dt);
    /// Visits each pair of distinct entities in the builders' collision lists once.
    void UpdateCollision();
    /// Post-updates every active entity, then returns the entities set to destroy to their pools.
    void PostUpdate(float dt);
    void Draw();
    void DestroyAllEntities();
    /// Unknown types do nothing; the removal pass runs over every builder.
    void DestroyAllEntitiesOfType(Vantle::AsciiString const& typeName);
    /// As above, sparing every entity of the type for which `keep` answers true.
    void DestroyAllEntitiesOfType(Vantle::AsciiString const& typeName, bool (*keep)(IEntity*, void*), void* context);
    /// The type's active entity nearest to the point with a squared distance within
    /// [minimum², maximum²]; the earlier one wins a tie. Null when there is none.
    IEntity* GetClosestToWithRange(Vantle::AsciiString const& typeName, _Vector2<float> const& point, float minimum,
                                   float maximum, bool attackableOnly) const;
    /// One pair test with a separation vector: the second entity answers first with it, the
    /// first with its negation.
    void CheckCollisionWithProjectionAndDoResponse(IEntity* a, IEntity* b);
    /// One pair test without: the first entity answers first.
    void CheckCollisionNoProjectionAndDoResponse(IEntity* a, IEntity* b);

    ContentLoadedEvent& GetOnContentLoadedEvent() { return m_contentLoaded; }

private:
    struct NameHash
    {
        size_t operator()(Vantle::AsciiString const& name) const { return name.Hash(); }
    };

    /// What the collision pass reads of a builder.
    struct PassBuilder
    {
        std::vector<IEntityList*>* m_lists;
        bool m_uniform;
        bool m_projection;
    };

    /// Collides e1 (from list `outerList` of builder `outer`) with the later entities.
    void CollideWithLater(size_t outer, size_t outerList, IEntity* e1);
    /// The pair check of the pass, e1 known to be in play with that shape; true when the shapes
    /// touched (so that a response may have changed e1).
    bool CheckPassPair(IEntity* candidate, IEntity* e1, Vantle::ABCollision2D* e1Shape, bool projection);
    /// The shape test and the responses of the two pair checks; true when the shapes touched.
    static bool CollideWithProjection(IEntity* a, Vantle::ABCollision2D* shapeA, IEntity* b,
                                      Vantle::ABCollision2D* shapeB);
    static bool CollideNoProjection(IEntity* a, Vantle::ABCollision2D* shapeA, IEntity* b,
                                    Vantle::ABCollision2D* shapeB);

    static EntityManager* s_instance;

    /// Not owning: the same builders as `m_builders`.
    std::unordered_map<Vantle::AsciiString, IEntityBuilder*, NameHash> m_buildersByName;
    /// In registration order; deleted in that order by `Destroy`.
    std::vector<std::unique_ptr<IEntityBuilder>> m_builders;
    ContentLoadedEvent m_contentLoaded;
    /// Refilled by each collision pass; kept to spare the allocation.
    std::vector<PassBuilder> m_passBuilders;
    /// The active entities' figures for the profiling reports.
    std::unique_ptr<EntityStatisticReporter> m_statistics;
};
