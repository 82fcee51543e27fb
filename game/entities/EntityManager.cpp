/*
 * Owns the entity builders and takes their active entities through each frame. Update and Draw run
 * in stages, and a stage finishes over all builders before the next begins; the collision pass
 * closes Update. Setting an entity to destroy only marks it: it stays linked, so walks in progress
 * can step past it, until RemoveDeadEntities runs at the end of PostUpdate or of a DestroyAll
 * call. The collision pass works from m_passBuilders, a per-pass snapshot of the builders'
 * settings that UpdateCollision fills and CollideWithLater reads by index.
 */
#include "EntityManager.h"

#include "core/base/MissingNames.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityStatisticReporter.h"
#include "game/entities/IEntity.h"
#include "game/entities/IEntityBuilder.h"
#include "game/entities/IEntityList.h"
#include "gamecore/shapes/ABCollision2D.h"

#include <limits>

// Set through SetInstance and not by the constructor, so making a manager does not by itself make
// it the game's.
EntityManager* EntityManager::s_instance = nullptr;

namespace
{
namespace EntityManagerLocal
{
/// The name as text, empty for a null one.
std::string Text(Vantle::AsciiString const& name)
{
    // Building a std::string from a null pointer is undefined, hence the test first.
    return name._GetPtr() != nullptr ? std::string(name._GetPtr()) : std::string();
}

/// Calls `hook` on every active entity of every builder whose switch is on when its turn comes.
/// The next entity is read after the hook, so entities created meanwhile are visited and
/// entities set to destroy still are.
template <typename TEnabled, typename THook>
void WalkEntities(std::vector<std::unique_ptr<IEntityBuilder>> const& builders, TEnabled enabled, THook hook)
{
    for (auto const& builder : builders)
    {
        // Asked once per builder, just before its walk: a hook can still switch a later builder on
        // or off, but not the one being walked.
        if (!enabled(*builder))
        {
            continue;
        }
        // GetLast is the end marker, not the last entity, so the final entity is visited too and
        // an empty list ends at once. A hook must leave its entity linked, because the step to the
        // next one starts from it.
        for (IEntity* entity = builder->GetFirst(); entity != builder->GetLast(); entity = builder->GetNext(entity))
        {
            hook(*entity);
        }
    }
}

// Only marks the entities, which keeps the list intact during the walk; the callers run
// RemoveDeadEntities afterwards.
void SetAllToDestroy(IEntityBuilder& builder)
{
    for (IEntity* entity = builder.GetFirst(); entity != builder.GetLast(); entity = builder.GetNext(entity))
    {
        entity->SetToDestroy();
    }
}
/// The entity's shape, or null when it is set to destroy or has none: such an entity is tested
/// against nothing.
Vantle::ABCollision2D* LiveShapeOf(IEntity* entity)
{
    return entity->IsSetToDestroy() ? nullptr : entity->GetCollisionShape();
}
} // namespace EntityManagerLocal
} // namespace

// The reporter's constructor only stores the reference, so it can be given *this before the
// manager is fully built.
EntityManager::EntityManager() : m_statistics(std::make_unique<EntityStatisticReporter>(*this)) {}

EntityManager::~EntityManager()
{
    // Runs while the members and s_instance are still in place, so code called during unloading
    // can still reach this manager.
    Destroy();
    // If another manager has been made the instance meanwhile, it stays registered.
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

// Ignores null. With a duplicate type name only the map entry is overwritten: both builders stay
// in m_builders, so the earlier one is still updated, drawn and finally deleted.
void EntityManager::AddBuilder(IEntityBuilder* builder)
{
    if (builder == nullptr)
    {
        return;
    }
    builder->SetManager(this);
    m_buildersByName[builder->GetType()] = builder;
    m_builders.emplace_back(builder);
}

IEntityBuilder* EntityManager::GetBuilder(Vantle::AsciiString const& typeName) const
{
    // Uses find because operator[] would insert a null entry for each unknown name.
    auto const found = m_buildersByName.find(typeName);
    return found != m_buildersByName.end() ? found->second : nullptr;
}

IEntityBuilder* EntityManager::GetBuilderAtIndex(int index) const
{
    // The test comes before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= GetBuilderCount())
    {
        return nullptr;
    }
    return m_builders[static_cast<size_t>(index)].get();
}

IEntity* EntityManager::Create(Vantle::AsciiString const& typeName, EntitySpawnInfo* info,
                               Vantle::AsciiString const& templateName, Vantle::SourceLocation const& where)
{
    IEntityBuilder* builder = GetBuilder(typeName);
    if (builder == nullptr)
    {
        // Unknown types are reported under the same kind as unknown templates, so the suffix tells
        // the two apart.
        Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, EntityManagerLocal::Text(typeName) + " (a type)",
                                     Vantle::MissingNames::Where(where));
        return nullptr;
    }
    // Loading has to come before the template check below, so that GetPropertyTemplate is asked of
    // a loaded builder.
    if (!builder->IsLoaded())
    {
        builder->LoadContent();
    }
    // The builder falls back on a template of its own choosing, so a misspelt name would pass
    // unnoticed on screen.
    if (!templateName.IsEmpty() && builder->GetPropertyTemplate(templateName) == nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, EntityManagerLocal::Text(templateName),
                                     Vantle::MissingNames::Where(where) + " (type " + EntityManagerLocal::Text(typeName) + ")");
    }
    // A name reported above is still passed on: the report does not stop the creation.
    return builder->Create(info, templateName);
}

// For an unknown type both this and GetLast give null, so a loop from first to last simply does
// not run.
IEntity* EntityManager::GetFirst(Vantle::AsciiString const& typeName) const
{
    IEntityBuilder* builder = GetBuilder(typeName);
    return builder != nullptr ? builder->GetFirst() : nullptr;
}

IEntity* EntityManager::GetLast(Vantle::AsciiString const& typeName) const
{
    IEntityBuilder* builder = GetBuilder(typeName);
    return builder != nullptr ? builder->GetLast() : nullptr;
}

void EntityManager::LoadContent()
{
    // Builders already loaded, for example by an earlier Create, are skipped.
    for (auto const& builder : m_builders)
    {
        if (!builder->IsLoaded())
        {
            builder->LoadContent();
        }
    }
    // Called after the whole loop, so listeners find every builder already asked to load. It fires
    // on each call, even when nothing was left to load.
    m_contentLoaded.CallListeners();
}

void EntityManager::UnLoadContent()
{
    // The builders stay registered, and Create loads one again on demand when it finds it
    // unloaded.
    for (auto const& builder : m_builders)
    {
        if (builder->IsLoaded())
        {
            builder->UnLoadContent();
        }
    }
}

void EntityManager::Destroy()
{
    // All builders unload before the first is deleted, so one that unloads can still reach the
    // others.
    UnLoadContent();
    for (auto& builder : m_builders)
    {
        // Reset one by one because clear() alone does not promise an order of destruction. A
        // second Destroy finds an empty vector and does nothing.
        builder.reset();
    }
    m_builders.clear();
    m_buildersByName.clear();
}

// Collision comes last so that it tests the positions the entities have after moving in this
// frame.
void EntityManager::Update(float dt)
{
    using EntityManagerLocal::WalkEntities;
    // The builders' own hook does not depend on the switches. It runs before they are read, so a
    // builder can still decide here whether its entities are pre-updated.
    for (auto const& builder : m_builders)
    {
        builder->PreUpdate(dt);
    }
    WalkEntities(m_builders, [](IEntityBuilder& builder) { return builder.IsPreUpdateEnabled(); },
                 [dt](IEntity& entity) { entity.PreUpdate(dt); });
    WalkEntities(m_builders, [](IEntityBuilder& builder) { return builder.IsUpdateEnabled(); },
                 [dt](IEntity& entity) { entity.Update(dt); });
    UpdateCollision();
}

// Mirrors Update: here the entities go first and their builders after them.
void EntityManager::PostUpdate(float dt)
{
    using EntityManagerLocal::WalkEntities;
    WalkEntities(m_builders, [](IEntityBuilder& builder) { return builder.IsPostUpdateEnabled(); },
                 [dt](IEntity& entity) { entity.PostUpdate(dt); });
    for (auto const& builder : m_builders)
    {
        builder->PostUpdate(dt);
    }
    // A separate loop, because a builder's PostUpdate may mark entities of another builder.
    // Removing only after all hooks catches those in the same frame.
    for (auto const& builder : m_builders)
    {
        builder->RemoveDeadEntities();
    }
}

// The order is builder PreDraw, entity PreDraw, builder Draw, entity PostDraw, builder PostDraw.
// Entities have no draw call of their own here: the middle step belongs to the builder. Since each
// stage covers all builders, no Draw starts before the last PreDraw is done.
void EntityManager::Draw()
{
    using EntityManagerLocal::WalkEntities;
    for (auto const& builder : m_builders)
    {
        builder->PreDraw();
    }
    WalkEntities(m_builders, [](IEntityBuilder& builder) { return builder.IsPreDrawEnabled(); },
                 [](IEntity& entity) { entity.PreDraw(); });
    for (auto const& builder : m_builders)
    {
        builder->Draw();
    }
    WalkEntities(m_builders, [](IEntityBuilder& builder) { return builder.IsPostDrawEnabled(); },
                 [](IEntity& entity) { entity.PostDraw(); });
    for (auto const& builder : m_builders)
    {
        builder->PostDraw();
    }
}

void EntityManager::DestroyAllEntities()
{
    // Everything is marked before anything is removed, so a builder's removal never runs while
    // entities of a later builder are still unmarked.
    for (auto const& builder : m_builders)
    {
        EntityManagerLocal::SetAllToDestroy(*builder);
    }
    for (auto const& builder : m_builders)
    {
        builder->RemoveDeadEntities();
    }
}

void EntityManager::DestroyAllEntitiesOfType(Vantle::AsciiString const& typeName)
{
    IEntityBuilder* builder = GetBuilder(typeName);
    if (builder == nullptr)
    {
        return;
    }
    EntityManagerLocal::SetAllToDestroy(*builder);
    // Entities of other types that were already marked leave their lists here too, without waiting
    // for PostUpdate.
    for (auto const& each : m_builders)
    {
        each->RemoveDeadEntities();
    }
}

void EntityManager::DestroyAllEntitiesOfType(Vantle::AsciiString const& typeName, bool (*keep)(IEntity*, void*),
                                             void* context)
{
    IEntityBuilder* builder = GetBuilder(typeName);
    if (builder == nullptr)
    {
        return;
    }
    for (IEntity* entity = builder->GetFirst(); entity != builder->GetLast(); entity = builder->GetNext(entity))
    {
        // A null `keep` spares nothing. An entity that was marked before the call stays marked
        // even when `keep` answers true.
        if (keep == nullptr || !keep(entity, context))
        {
            entity->SetToDestroy();
        }
    }
    for (auto const& each : m_builders)
    {
        each->RemoveDeadEntities();
    }
}

IEntity* EntityManager::GetClosestToWithRange(Vantle::AsciiString const& typeName, _Vector2<float> const& point,
                                              float minimum, float maximum, bool attackableOnly) const
{
    IEntityBuilder* builder = GetBuilder(typeName);
    if (builder == nullptr)
    {
        return nullptr;
    }
    // Comparing squares avoids a square root per entity. With a range of 2 to 5 and an offset of
    // (3, 4) the distance is 25, which lies within 4 to 25, so the bounds are inclusive. Both
    // bounds should be zero or more, as squaring drops the sign.
    float const minimumSquared = minimum * minimum;
    float const maximumSquared = maximum * maximum;
    IEntity* best = nullptr;
    // Starts at the largest float so that the first entity in range is taken; after that only a
    // strictly smaller distance replaces it.
    float bestDistance = std::numeric_limits<float>::max();
    for (IEntity* entity = builder->GetFirst(); entity != builder->GetLast(); entity = builder->GetNext(entity))
    {
        if (attackableOnly && !entity->IsAttackable())
        {
            continue;
        }
        _Vector2<float> const offset = entity->GetPos() - point;
        float const distance = offset.x * offset.x + offset.y * offset.y;
        if (minimumSquared <= distance && distance <= maximumSquared && distance < bestDistance)
        {
            best = entity;
            bestDistance = distance;
        }
    }
    return best;
}

void EntityManager::UpdateCollision()
{
    // The builders' answers are read once per pass rather than once per entity and builder.
    m_passBuilders.clear();
    // Entries are pushed in the order of m_builders, so an index means the same builder in both.
    // The lists are held by pointer, not copied, so changes made by responses show up during the
    // pass.
    for (auto const& builder : m_builders)
    {
        m_passBuilders.push_back(PassBuilder{builder->GetCollisionLists(), builder->HasUniformCollisionLists(),
                                             builder->UsesCollisionProjection()});
    }
    // CollideWithLater keeps references into m_passBuilders, so a collision response must not
    // start another pass, which would clear it. A builder added by a response takes part from the
    // next pass on.
    for (size_t outer = 0; outer < m_passBuilders.size(); ++outer)
    {
        std::vector<IEntityList*> const& lists = *m_passBuilders[outer].m_lists;
        for (size_t listIndex = 0; listIndex < lists.size(); ++listIndex)
        {
            IEntityList* list = lists[listIndex];
            // The next entity is read after all of e1's pairs are done, so one linked behind e1 by
            // a response still gets its turn.
            for (IEntity* e1 = list->GetFirst(); e1 != list->GetLast(); e1 = list->GetNext(e1))
            {
                CollideWithLater(outer, listIndex, e1);
            }
        }
    }
}

// Pairs e1 only with what comes after it. With a1 and a2 in the first builder's list and b1 in the
// second's, a1 meets a2 and b1, a2 meets b1, and b1 meets nobody: three pairs, each seen once.
void EntityManager::CollideWithLater(size_t outer, size_t outerList, IEntity* e1)
{
    // While e1 is set to destroy or shapeless every pair check with it stops at once, so no
    // response can change anything for the rest of its walk; its state can only change through a
    // response, so it is read again only after shapes touched.
    Vantle::ABCollision2D* e1Shape = EntityManagerLocal::LiveShapeOf(e1);
    if (e1Shape == nullptr)
    {
        return;
    }
    PassBuilder const& a = m_passBuilders[outer];
    IEntityList* own = (*a.m_lists)[outerList];
    for (size_t inner = outer; inner < m_passBuilders.size(); ++inner)
    {
        PassBuilder const& b = m_passBuilders[inner];
        // One builder asking for a separation vector is enough for the pair, while the shortcut
        // below needs both builders to declare uniform lists.
        bool const projection = a.m_projection || b.m_projection;
        bool const uniform = a.m_uniform && b.m_uniform;
        std::vector<IEntityList*> const& lists = *b.m_lists;
        // Pairs with the lists before e1's own were visited from their side.
        size_t const firstList = inner == outer ? outerList : 0;
        for (size_t listIndex = firstList; listIndex < lists.size(); ++listIndex)
        {
            IEntityList* list = lists[listIndex];
            bool const sameList = inner == outer && listIndex == outerList;
            // In its own list e1 starts at its successor, which keeps it from meeting itself or
            // repeating a pair an earlier entity has made.
            IEntity* first = sameList ? own->GetNext(e1) : list->GetFirst();
            // A list's end marker stays put while it is walked, so it is asked for once.
            IEntity* const last = list->GetLast();
            // The emptiness test must come first: in an empty list `first` is the end marker and
            // cannot be asked anything.
            if (uniform && (first == last || !first->CanCollideWith(e1)))
            {
                // One entity's bits speak for the whole list.
                continue;
            }
            for (IEntity* candidate = first; candidate != last; candidate = list->GetNext(candidate))
            {
                if (!uniform && !candidate->CanCollideWith(e1))
                {
                    continue;
                }
                // The candidate goes in as the first entity and e1 as the second. So e1 answers
                // first with a projection, and the candidate answers first without one.
                if (!CheckPassPair(candidate, e1, e1Shape, projection))
                {
                    continue;
                }
                // A response may have destroyed e1 or changed its shape, so the old pointer is not
                // used for the next candidate.
                e1Shape = EntityManagerLocal::LiveShapeOf(e1);
                if (e1Shape == nullptr)
                {
                    // Leaves all remaining lists and builders, not just this list.
                    return;
                }
            }
        }
    }
}

// The candidate's shape is read anew for each pair, since an earlier response may have marked it.
// False stands both for a candidate out of play and for shapes that do not touch; in either case
// no response ran and e1 is unchanged.
bool EntityManager::CheckPassPair(IEntity* candidate, IEntity* e1, Vantle::ABCollision2D* e1Shape, bool projection)
{
    Vantle::ABCollision2D* shape = EntityManagerLocal::LiveShapeOf(candidate);
    if (shape == nullptr)
    {
        return false;
    }
    return projection ? CollideWithProjection(candidate, shape, e1, e1Shape)
                      : CollideNoProjection(candidate, shape, e1, e1Shape);
}

// Does not ask CanCollideWith as the pass does, so a caller that cares must filter the pair
// itself.
void EntityManager::CheckCollisionWithProjectionAndDoResponse(IEntity* a, IEntity* b)
{
    Vantle::ABCollision2D* shapeA = EntityManagerLocal::LiveShapeOf(a);
    Vantle::ABCollision2D* shapeB = EntityManagerLocal::LiveShapeOf(b);
    if (shapeA != nullptr && shapeB != nullptr)
    {
        CollideWithProjection(a, shapeA, b, shapeB);
    }
}

void EntityManager::CheckCollisionNoProjectionAndDoResponse(IEntity* a, IEntity* b)
{
    Vantle::ABCollision2D* shapeA = EntityManagerLocal::LiveShapeOf(a);
    Vantle::ABCollision2D* shapeB = EntityManagerLocal::LiveShapeOf(b);
    if (shapeA != nullptr && shapeB != nullptr)
    {
        CollideNoProjection(a, shapeA, b, shapeB);
    }
}

bool EntityManager::CollideWithProjection(IEntity* a, Vantle::ABCollision2D* shapeA, IEntity* b,
                                          Vantle::ABCollision2D* shapeB)
{
    _Vector2<float> separation;
    // The separation is read only after a hit. If it is (3, -1), b receives (3, -1) and a receives
    // (-3, 1).
    if (!shapeA->Collide(*shapeB, separation))
    {
        return false;
    }
    // Both sides answer even when the first response destroys one of them.
    if (b->WantsCollisionResponseFrom(a))
    {
        b->CollisionResponse(a, &separation);
    }
    // Asked only after b has responded, so the answer can take account of what that response did.
    if (a->WantsCollisionResponseFrom(b))
    {
        _Vector2<float> const negated(-separation.x, -separation.y);
        a->CollisionResponse(b, &negated);
    }
    // Reports the contact even when neither side wanted a response.
    return true;
}

// Here a answers first, the reverse of CollideWithProjection, so swapping the arguments changes
// the order of effects. Responders must accept a null separation.
bool EntityManager::CollideNoProjection(IEntity* a, Vantle::ABCollision2D* shapeA, IEntity* b,
                                        Vantle::ABCollision2D* shapeB)
{
    if (!shapeA->Collide(*shapeB))
    {
        return false;
    }
    if (a->WantsCollisionResponseFrom(b))
    {
        a->CollisionResponse(b, nullptr);
    }
    if (b->WantsCollisionResponseFrom(a))
    {
        b->CollisionResponse(a, nullptr);
    }
    return true;
}
