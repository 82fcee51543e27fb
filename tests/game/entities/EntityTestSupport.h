#pragma once

#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/TypedEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"

#include <string>
#include <vector>

namespace EntityTestSupport
{

/// Everything the test entities report, in call order ("Init:3", "Destroy:3", ...).
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> s_log;
    return s_log;
}

/// A concrete entity with a circle and an id, that logs its life and its collision responses.
class TestEntity : public Entity
{
public:
    TestEntity() : m_circle(_Vector2<float>(), 1.0f) { m_id = ++s_nextId; }

    void Init(EntitySpawnInfo* info) override
    {
        ++m_inits;
        m_health = 10.0f;
        m_maxHealth = 10.0f;
        if (info != nullptr)
        {
            m_position = info->m_position;
        }
        m_circle.SetPosition(m_position);
        if (m_dieInInit)
        {
            SetToDestroy();
        }
        Record("Init");
    }

    void Destroy() override
    {
        ++m_destroys;
        Record("Destroy");
    }

    void CollisionResponse(IEntity* other, _Vector2<float> const* separation) override
    {
        m_responses.push_back(Response{other, separation != nullptr, separation != nullptr ? *separation : _Vector2<float>()});
        Record("Response");
    }

    void SetPos(_Vector2<float> const& position) override
    {
        m_position = position;
        m_circle.SetPosition(position);
    }

    /// Puts the circle in or out of play.
    void SetShape(bool on) { m_collisionShape = on ? &m_circle : nullptr; }
    void SetBits(u32 type, u32 target)
    {
        m_collisionType = type;
        m_collisionTarget = target;
    }
    void SetRadius(float radius) { m_circle.SetRadius(radius); }
    void Record(char const* what) { Log().push_back(std::string(what) + ":" + std::to_string(m_id)); }

    struct Response
    {
        IEntity* m_other;
        bool m_hasSeparation;
        _Vector2<float> m_separation;
    };

    static int s_nextId;
    int m_id;
    int m_inits = 0;
    int m_destroys = 0;
    bool m_dieInInit = false;
    std::vector<Response> m_responses;
    Vantle::ColCircle m_circle;
};

/// A builder of test entities with settable recycling, collision answers and list layout.
class TestBuilder : public TypedEntityBuilder<TestEntity>
{
public:
    TestBuilder(char const* type, int pool, int growth = 0)
        : TypedEntityBuilder<TestEntity>(Vantle::AsciiString(type), Vantle::AsciiString("TestEntityProperties"), pool,
                                         growth)
    {
    }

    bool CanRecycle() override { return m_recycles; }
    bool HasUniformCollisionLists() override { return m_uniform; }
    bool UsesCollisionProjection() override { return m_projection; }

    /// Replaces the active list in the collision pass by `count` lists of its own.
    void UseOwnLists(int count)
    {
        m_ownLists.assign(static_cast<size_t>(count), EntityColList());
        m_collisionLists.clear();
        for (EntityColList& list : m_ownLists)
        {
            m_collisionLists.push_back(&list);
        }
    }
    /// Takes no part in the collision pass.
    void UseNoLists() { m_collisionLists.clear(); }
    EntityColList& OwnList(int index) { return m_ownLists[static_cast<size_t>(index)]; }

    bool m_recycles = false;
    bool m_uniform = false;
    bool m_projection = true;
    std::vector<EntityColList> m_ownLists;
};

/// The active entities of a builder, head to tail.
inline std::vector<IEntity*> ActiveOf(IEntityBuilder& builder)
{
    std::vector<IEntity*> entities;
    for (IEntity* entity = builder.GetFirst(); entity != builder.GetLast(); entity = builder.GetNext(entity))
    {
        entities.push_back(entity);
    }
    return entities;
}

/// The pooled entities of a builder, head to tail.
inline std::vector<IEntity*> InactiveOf(IEntityBuilder& builder)
{
    std::vector<IEntity*> entities;
    for (IEntity* entity = builder.GetFirstInactive(); entity != builder.GetLastInactive(); entity = entity->GetNext())
    {
        entities.push_back(entity);
    }
    return entities;
}

} // namespace EntityTestSupport
