#pragma once

#include "game/world/GameSave.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldProperties.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace WorldTestSupport
{
/// The file system id the tests mount their save folder under.
inline unsigned int SaveSystemId()
{
    return StringHash(GameSave::kFileSystemName, static_cast<int>(std::strlen(GameSave::kFileSystemName)));
}

/// A small campaign: two continents whose capitals need threat levels 2 and 0, two locations
/// each, and three missions (one on each continent, one on both with a threat window).
inline char const* SmallWorld()
{
    return R"(
<WorldProperties id="WorldProperties">
  <float id="prestigeDifficultyFactor" value="0.5"/>
  <container id="Continents">
    <ContinentProperties id="North">
      <float id="Difficulty Modifier" value="2"/>
      <CapitalProperties id="Capital">
        <string id="leaderboardId" value="lbNorth"/>
        <string id="name" value="CAP_NORTH"/>
        <u64 id="requiredDamage" value="6000000000"/>
        <int id="requiredThreatLevel" value="2"/>
      </CapitalProperties>
      <container id="Non-Capitals">
        <NonCapitalProperties id="A"><string id="Name" value="CITY_A"/></NonCapitalProperties>
        <NonCapitalProperties id="B"><string id="Name" value="CITY_B"/></NonCapitalProperties>
      </container>
    </ContinentProperties>
    <ContinentProperties id="South">
      <CapitalProperties id="Capital">
        <string id="leaderboardId" value="0"/>
        <int id="requiredThreatLevel" value="0"/>
      </CapitalProperties>
      <container id="Non-Capitals">
        <NonCapitalProperties id="C"><string id="Name" value="CITY_C"/></NonCapitalProperties>
        <NonCapitalProperties id="D"><string id="Name" value="CITY_D"/></NonCapitalProperties>
      </container>
    </ContinentProperties>
  </container>
  <container id="Missions">
    <MissionProperties id="NorthOnly">
      <container id="Availability"><bool id="North" value="true"/></container>
      <int id="threatLevelMax" value="0"/>
    </MissionProperties>
    <MissionProperties id="Both">
      <container id="Availability"><bool id="South" value="true"/><bool id="North" value="true"/></container>
      <int id="threatLevelMin" value="1"/>
    </MissionProperties>
    <MissionProperties id="Nowhere"/>
  </container>
</WorldProperties>)";
}

/// The world read from XML text as the game reads its file: content first, then the keys.
inline _GamePropertyPtr<WorldProperties> ParseWorld(char const* xml)
{
    _GamePropertyPtr<WorldProperties> world(new WorldProperties());
    TiXmlDocument document;
    document.Parse(xml);
    if (document.RootElement() != nullptr)
    {
        world->Parse(document.RootElement());
    }
    world->SetupDefaults();
    return world;
}

/// A property manager, a save folder of this test's own mounted as "save", and a world
/// manager over the small campaign with a save linked to it.
class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_folder = std::filesystem::temp_directory_path() /
                   ("vantle-world-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        MountSaveFolder();
        m_world.reset(new WorldManager());
        m_save.Init();
        m_save.SetWorldManager(m_world.get());
        m_world->SetGameSave(&m_save);
    }

    void TearDown() override
    {
        m_world.reset();
        FileManager::GetInstance()->ClearSystems();
        GamePropertyManager::Destroy();
        std::filesystem::remove_all(m_folder);
    }

    void MountSaveFolder()
    {
        Vantle::FileSystem_Direct* save = new Vantle::FileSystem_Direct();
        save->Initialise(m_folder.c_str(), false);
        FileManager::GetInstance()->AddSystem(save, SaveSystemId(), 2);
    }

    bool Build(char const* xml) { return m_world->InitWithWorld(ParseWorld(xml)); }

    std::filesystem::path SavePath() const { return m_folder / GameSave::kFileName; }

    std::filesystem::path m_folder;
    std::unique_ptr<WorldManager> m_world;
    GameSave m_save;
};
} // namespace WorldTestSupport
