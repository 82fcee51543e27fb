#pragma once

#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/TypedEntityBuilder.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "game/entities/EntityManager.h"
#include "gamecore/shapes/ColCircle.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyTemplate.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The template class of the test entities.
VANTLE_PROPERTY_CLASS_INTERMEDIATE(TestEntityProperties, GamePropertyTemplate)
class TestEntityProperties : public TestEntityPropertiesIntermediate
{
public:
    void SetupProperty() override {}
};

/// A template class derived from the test entities' one, for type filters.
VANTLE_PROPERTY_CLASS_INTERMEDIATE(TestBossProperties, TestEntityProperties)
class TestBossProperties : public TestBossPropertiesIntermediate
{
};

namespace EntityTestSupport
{

/// Everything the test entities report, in call order ("Init:3", "Destroy:3", ...).
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> s_log;
    return s_log;
}

/// A shape that records every pair it is tested with and touches as told, giving the separation
/// (1, 2) with the vector.
class PairShape : public Vantle::ABCollision2D
{
public:
    explicit PairShape(int ownerId) : m_ownerId(ownerId) {}

    i32 GetType() const override { return COLLISION2D_CIRCLE; }
    bool Collide(Vantle::ABCollision2D& other, _Vector2<float>& contact) override
    {
        contact = _Vector2<float>(1.0f, 2.0f);
        return Record(other);
    }
    bool Collide(Vantle::ABCollision2D& other) override { return Record(other); }
    bool Collide(_Vector2<float> const&, _Vector2<float>&) override { return false; }
    void DrawDebug() override {}
    void TurnOnDebugDraw(Vantle::GameScene_Hazeland*) override {}
    void TurnOffDebugDraw(Vantle::GameScene_Hazeland*) override {}

    /// "a-b" for each test of shape a against shape b, by owner id.
    static std::vector<std::string>& Pairs()
    {
        static std::vector<std::string> s_pairs;
        return s_pairs;
    }

    bool m_touch = true;

private:
    bool Record(Vantle::ABCollision2D& other)
    {
        Pairs().push_back(std::to_string(m_ownerId) + "-" + std::to_string(static_cast<PairShape&>(other).m_ownerId));
        return m_touch;
    }

    int m_ownerId;
};

/// A concrete entity with a circle and an id, that logs its life and its collision responses.
class TestEntity : public Entity
{
public:
    TestEntity() : m_id(++s_nextId), m_circle(_Vector2<float>(), 1.0f), m_pairShape(m_id) {}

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
    /// Plays with the recording shape instead of the circle.
    void UsePairShape() { m_collisionShape = &m_pairShape; }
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
    PairShape m_pairShape;
};

/// Ends a partner when it is destroyed.
class ChainEntity : public TestEntity
{
public:
    void Destroy() override
    {
        TestEntity::Destroy();
        if (m_partner != nullptr)
        {
            m_partner->SetToDestroy();
        }
    }
    TestEntity* m_partner = nullptr;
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

/// Starts the property manager over a fresh folder mounted as the property files' file system,
/// and clears the log.
class EntityFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files = new Vantle::FileSystem_Direct();
        m_files->Initialise(m_folder.Path().c_str(), false);
        FileManager::GetInstance()->AddSystem(m_files, Vantle::AsciiString("assets").Hash(), kFilePriority);
        GamePropertyManager::Init(false, "base");
        Log().clear();
        PairShape::Pairs().clear();
    }

    void TearDown() override
    {
        EntityManager::SetInstance(nullptr);
        m_manager.Destroy();
        GamePropertyManager::Destroy();
        FileManager::GetInstance()->RemoveSystem(m_files);
    }

    /// Writes "properties/<type>.xml" with the given template elements inside its root.
    void WriteTemplates(char const* type, std::string const& children)
    {
        VantleTestSupport::WriteFile(m_folder / (std::string("properties/") + type + ".xml"),
                                     std::string("<container id=\"") + type + "\">" + children + "</container>");
    }

    /// A registered builder of test entities.
    TestBuilder& AddBuilder(char const* type, int pool, int growth = 0)
    {
        TestBuilder* builder = new TestBuilder(type, pool, growth);
        m_manager.AddBuilder(builder);
        return *builder;
    }

    static TestEntity* Spawn(IEntityBuilder& builder, float x = 0.0f, float y = 0.0f)
    {
        EntitySpawnInfo info;
        info.m_position = _Vector2<float>(x, y);
        return static_cast<TestEntity*>(builder.Create(&info));
    }

    static constexpr int kFilePriority = 10;
    VantleTestSupport::TemporaryFolder m_folder;
    /// Owned by the file manager while mounted.
    Vantle::FileSystem_Direct* m_files = nullptr;
    EntityManager m_manager;
};

} // namespace EntityTestSupport
