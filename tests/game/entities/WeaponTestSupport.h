#pragma once

#include "EntityTestSupport.h"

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

    /// Reads the "Guns" from the files.
    void LoadGuns() { GunProperties::LoadGuns(); }

    /// Owned by the file manager once added.
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
    EntityManager m_manager;
};

} // namespace WeaponTestSupport
