#include "EntityManager.h"

#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/IEntity.h"
#include "game/entities/IEntityBuilder.h"
#include "game/entities/IEntityList.h"
#include "gamecore/shapes/ABCollision2D.h"

#include <limits>

EntityManager* EntityManager::s_instance = nullptr;

namespace
{
namespace EntityManagerLocal
{
/// Calls `hook` on every active entity of every builder whose switch is on when its turn comes.
/// The next entity is read after the hook, so entities created meanwhile are visited and
/// entities set to destroy still are.
template <typename TEnabled, typename THook>
void WalkEntities(std::vector<std::unique_ptr<IEntityBuilder>> const& builders, TEnabled enabled, THook hook)
{
    for (auto const& builder : builders)
    {
        if (!enabled(*builder))
        {
            continue;
        }
        for (IEntity* entity = builder->GetFirst(); entity != builder->GetLast(); entity = builder->GetNext(entity))
        {
            hook(*entity);
        }
    }
}

void SetAllToDestroy(IEntityBuilder& builder)
{
    for (IEntity* entity = builder.GetFirst(); entity != builder.GetLast(); entity = builder.GetNext(entity))
    {
        entity->SetToDestroy();
    }
}
/// The two entities' shapes; false when either entity is set to destroy or has no shape.
bool GetTestableShapes(IEntity* a, IEntity* b, Vantle::ABCollision2D*& shapeA, Vantle::ABCollision2D*& shapeB)
{
    if (a->IsSetToDestroy() || b->IsSetToDestroy())
    {
        return false;
    }
    shapeA = a->GetCollisionShape();
    shapeB = b->GetCollisionShape();
    return shapeA != nullptr && shapeB != nullptr;
}
} // namespace EntityManagerLocal
} // namespace

EntityManager::EntityManager() = default;

EntityManager::~EntityManager()
{
    Destroy();
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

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
    auto const found = m_buildersByName.find(typeName);
    return found != m_buildersByName.end() ? found->second : nullptr;
}

IEntityBuilder* EntityManager::GetBuilderAtIndex(int index) const
{
    if (index < 0 || index >= GetBuilderCount())
    {
        return nullptr;
    }
    return m_builders[static_cast<size_t>(index)].get();
}

IEntity* EntityManager::Create(Vantle::AsciiString const& typeName, EntitySpawnInfo* info,
                               Vantle::AsciiString const& templateName)
{
    IEntityBuilder* builder = GetBuilder(typeName);
    if (builder == nullptr)
    {
        return nullptr;
    }
    if (!builder->IsLoaded())
    {
        builder->LoadContent();
    }
    return builder->Create(info, templateName);
}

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
    for (auto const& builder : m_builders)
    {
        if (!builder->IsLoaded())
        {
            builder->LoadContent();
        }
    }
    m_contentLoaded.CallListeners();
}

void EntityManager::UnLoadContent()
{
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
    UnLoadContent();
    for (auto& builder : m_builders)
    {
        builder.reset();
    }
    m_builders.clear();
    m_buildersByName.clear();
}

void EntityManager::Update(float dt)
{
    using EntityManagerLocal::WalkEntities;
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

void EntityManager::PostUpdate(float dt)
{
    using EntityManagerLocal::WalkEntities;
    WalkEntities(m_builders, [](IEntityBuilder& builder) { return builder.IsPostUpdateEnabled(); },
                 [dt](IEntity& entity) { entity.PostUpdate(dt); });
    for (auto const& builder : m_builders)
    {
        builder->PostUpdate(dt);
    }
    for (auto const& builder : m_builders)
    {
        builder->RemoveDeadEntities();
    }
}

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
    float const minimumSquared = minimum * minimum;
    float const maximumSquared = maximum * maximum;
    IEntity* best = nullptr;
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
    for (auto const& builder : m_builders)
    {
        m_passBuilders.push_back(PassBuilder{builder->GetCollisionLists(), builder->HasUniformCollisionLists(),
                                             builder->UsesCollisionProjection()});
    }
    for (size_t outer = 0; outer < m_passBuilders.size(); ++outer)
    {
        std::vector<IEntityList*> const& lists = *m_passBuilders[outer].m_lists;
        for (size_t listIndex = 0; listIndex < lists.size(); ++listIndex)
        {
            IEntityList* list = lists[listIndex];
            for (IEntity* e1 = list->GetFirst(); e1 != list->GetLast(); e1 = list->GetNext(e1))
            {
                CollideWithLater(outer, listIndex, e1);
            }
        }
    }
}

void EntityManager::CollideWithLater(size_t outer, size_t outerList, IEntity* e1)
{
    PassBuilder const& a = m_passBuilders[outer];
    IEntityList* own = (*a.m_lists)[outerList];
    for (size_t inner = outer; inner < m_passBuilders.size(); ++inner)
    {
        PassBuilder const& b = m_passBuilders[inner];
        bool const projection = a.m_projection || b.m_projection;
        bool const uniform = a.m_uniform && b.m_uniform;
        std::vector<IEntityList*> const& lists = *b.m_lists;
        // Pairs with the lists before e1's own were visited from their side.
        size_t const firstList = inner == outer ? outerList : 0;
        for (size_t listIndex = firstList; listIndex < lists.size(); ++listIndex)
        {
            IEntityList* list = lists[listIndex];
            bool const sameList = inner == outer && listIndex == outerList;
            IEntity* first = sameList ? own->GetNext(e1) : list->GetFirst();
            if (uniform && (first == list->GetLast() || !first->CanCollideWith(e1)))
            {
                // One entity's bits speak for the whole list.
                continue;
            }
            for (IEntity* candidate = first; candidate != list->GetLast(); candidate = list->GetNext(candidate))
            {
                if (!uniform && !candidate->CanCollideWith(e1))
                {
                    continue;
                }
                if (projection)
                {
                    CheckCollisionWithProjectionAndDoResponse(candidate, e1);
                }
                else
                {
                    CheckCollisionNoProjectionAndDoResponse(candidate, e1);
                }
            }
        }
    }
}

void EntityManager::CheckCollisionWithProjectionAndDoResponse(IEntity* a, IEntity* b)
{
    Vantle::ABCollision2D* shapeA = nullptr;
    Vantle::ABCollision2D* shapeB = nullptr;
    if (!EntityManagerLocal::GetTestableShapes(a, b, shapeA, shapeB))
    {
        return;
    }
    _Vector2<float> separation;
    if (!shapeA->Collide(*shapeB, separation))
    {
        return;
    }
    // Both sides answer even when the first response destroys one of them.
    if (b->WantsCollisionResponseFrom(a))
    {
        b->CollisionResponse(a, &separation);
    }
    if (a->WantsCollisionResponseFrom(b))
    {
        _Vector2<float> const negated(-separation.x, -separation.y);
        a->CollisionResponse(b, &negated);
    }
}

void EntityManager::CheckCollisionNoProjectionAndDoResponse(IEntity* a, IEntity* b)
{
    Vantle::ABCollision2D* shapeA = nullptr;
    Vantle::ABCollision2D* shapeB = nullptr;
    if (!EntityManagerLocal::GetTestableShapes(a, b, shapeA, shapeB))
    {
        return;
    }
    if (!shapeA->Collide(*shapeB))
    {
        return;
    }
    if (a->WantsCollisionResponseFrom(b))
    {
        a->CollisionResponse(b, nullptr);
    }
    if (b->WantsCollisionResponseFrom(a))
    {
        b->CollisionResponse(a, nullptr);
    }
}
