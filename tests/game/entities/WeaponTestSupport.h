#pragma once

#include "EntityTestSupport.h"

#include "game/entities/Impulse.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "game/entities/EntityManager.h"
#include "game/entities/GunProperties.h"
#include "properties/GamePropertyManager.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace WeaponTestSupport
{

/// Something to shoot at: a test entity that records stuns and pushes and may be attackable.
class Target : public EntityTestSupport::TestEntity
{
public:
    bool IsAttackable() override { return m_attackable && !IsSetToDestroy(); }
    void Stun(float seconds) override { m_stuns.push_back(seconds); }
    void ApplyImpulse(Impulse const& impulse) override { m_pushes.push_back(impulse); }
    void SetHealth(float health, float maxHealth)
    {
        m_health = health;
        m_maxHealth = maxHealth;
    }

    void Destroy() override;

    bool m_attackable = true;
    /// Not owning: the list the target is on, or null.
    EntityColList* m_list = nullptr;
    std::vector<float> m_stuns;
    std::vector<Impulse> m_pushes;
};

/// Targets of one type, on one collision list of their own.
class TargetBuilder : public TypedEntityBuilder<Target>
{
public:
    explicit TargetBuilder(char const* type, int pool = 16)
        : TypedEntityBuilder<Target>(Vantle::AsciiString(type), Vantle::AsciiString("TargetProperties"), pool, 0)
    {
        m_collisionLists.clear();
        m_collisionLists.push_back(&m_list);
    }

    /// A target at the point with the given bits, on the collision list when it has a type.
    Target* Spawn(_Vector2<float> const& at, u32 type, u32 target, float radius = 10.0f)
    {
        EntitySpawnInfo info;
        info.m_position = at;
        Target* made = static_cast<Target*>(Create(&info));
        if (made == nullptr)
        {
            return nullptr;
        }
        made->SetShape(true);
        made->SetRadius(radius);
        made->SetBits(type, target);
        if (type != 0)
        {
            m_list.Add(made);
            made->m_list = &m_list;
        }
        return made;
    }

    EntityColList m_list;
};

inline void Target::Destroy()
{
    if (m_list != nullptr)
    {
        m_list->Remove(this);
        m_list = nullptr;
    }
    m_stuns.clear();
    m_pushes.clear();
    EntityTestSupport::TestEntity::Destroy();
}

/// Property files served from memory, an entity manager made the game's, and the game's "Guns"
/// read from the files. Builders added with `AddBuilder` load their templates from the files.
class WeaponFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_files = new Vantle::FileSystem_BasicMemFS;
        ::FileManager::GetInstance()->AddSystem(m_files, 0, 100);
        EntityManager::SetInstance(&m_manager);
    }

    void TearDown() override
    {
        GunProperties::SetGuns(_GamePropertyPtr<GamePropertyContainer>());
        m_manager.Destroy();
        EntityManager::SetInstance(nullptr);
        ::FileManager::GetInstance()->RemoveSystem(m_files);
        GamePropertyManager::Destroy();
    }

    void AddFile(char const* path, std::string const& text)
    {
        std::memcpy(m_files->CreateFile(path, static_cast<unsigned int>(text.size())), text.data(), text.size());
    }

    /// A builder of plain test entities for a type whose templates the files give.
    EntityTestSupport::TestBuilder* AddTemplateBuilder(char const* type)
    {
        auto* builder = new EntityTestSupport::TestBuilder(type, 4);
        m_manager.AddBuilder(builder);
        builder->LoadContent();
        return builder;
    }

    /// Registers a builder with the manager (which owns it) and loads its templates.
    template <typename TBuilder>
    TBuilder* Add(TBuilder* builder)
    {
        m_manager.AddBuilder(builder);
        builder->LoadContent();
        return builder;
    }

    /// One frame of the manager: update, collision pass, post-update and removals.
    void Step(float dt)
    {
        m_manager.Update(dt);
        m_manager.PostUpdate(dt);
    }

    /// Reads the "Guns" from the files.
    void LoadGuns()
    {
        _GamePropertyPtr<GamePropertyContainer> guns = GamePropertyContainer::NewContainer(Vantle::AsciiString("Guns"));
        guns->SetCreateChildrenOfType(Vantle::AsciiString("GunProperties"));
        guns->LoadFromXml(Vantle::AsciiString("Properties/Guns.xml"));
        GunProperties::SetGuns(guns);
    }

    /// Owned by the file manager once added.
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
    EntityManager m_manager;
};

} // namespace WeaponTestSupport
