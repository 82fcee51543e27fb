#pragma once

#include "game/world/Building.h"
#include "game/world/ContinentProperties.h"
#include "game/world/FightReport.h"
#include "game/world/CityLinks.h"
#include "game/world/Map.h"
#include "game/world/MapSectionProperties.h"
#include "game/world/Scenario.h"
#include "game/world/Scoring.h"
#include "game/world/WaveManager.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "core/math/Random.h"
#include "game/base/GameCamera.h"
#include "game/base/GameTextureLoading.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/Enemy.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "gamecore/shapes/ColCircle.h"
#include "properties/GamePropertyManager.h"
#include "renderer/Texture2D.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace CityTestSupport
{

/// A texture that only knows its size, as the sections read it.
class SizedTexture : public Vantle::Texture2D
{
public:
    SizedTexture(unsigned int width, unsigned int height) : Vantle::Texture2D(0)
    {
        m_info.width = static_cast<u16>(width);
        m_info.height = static_cast<u16>(height);
    }
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    u32 GetHash() const override { return 1; }
    unsigned int GetGLTextureName() override { return 0; }
};

/// The play session's side as the tests script it: a score keeper, the running scenario the
/// sections deal their special buildings from, and a record of every request the city makes. The
/// robot is left to the tests that need one.
class TestCity
{
public:
    TestCity()
    {
        m_links.m_scoring = &m_scoring;
        m_links.m_onRequest = CityLinks::RequestEvent([this](CityRequest const& request) {
            switch (request.m_kind)
            {
            case CityRequest::REQUEST_SPAWN_SEGMENT:
                m_segments.push_back(std::string(request.m_type._GetPtr()));
                m_segmentPositions.push_back(request.m_position);
                break;
            case CityRequest::REQUEST_SCORE_POPUP:
                m_popups.push_back(request.m_score);
                break;
            }
        });
    }
    TestCity(TestCity const&) = delete;
    TestCity& operator=(TestCity const&) = delete;

    /// The running scenario of that schema (null: none) with that many powerups.
    void Offer(ScenarioProperties* scenario, int powerups)
    {
        m_scenario.Init(scenario, nullptr, powerups);
        m_links.m_scenario = &m_scenario;
    }

    u32 Score() const { return m_links.GetScore(); }

    CityLinks m_links;
    Scoring m_scoring;
    Scenario m_scenario;
    std::vector<std::string> m_segments;
    std::vector<_Vector2<float>> m_segmentPositions;
    std::vector<int> m_popups;
};

/// Sprites for the buildings: a 64 x 64 block with every piece and damage animation, and a
/// damage overlay of two steps.
inline char const* SpriteFile()
{
    return R"(<container id="AnimatedSprite">
  <SpriteProperties id="block">
    <SpriteAnimationProperties id="idle"><int id="frameWidth" value="64"/><int id="frameHeight" value="64"/></SpriteAnimationProperties>
    <SpriteAnimationProperties id="pieceAIdle"><int id="frameWidth" value="64"/><int id="frameHeight" value="64"/></SpriteAnimationProperties>
    <SpriteAnimationProperties id="pieceBIdle"><int id="frameWidth" value="64"/><int id="frameHeight" value="64"/></SpriteAnimationProperties>
    <SpriteAnimationProperties id="pieceCIdle"><int id="frameWidth" value="64"/><int id="frameHeight" value="64"/></SpriteAnimationProperties>
    <SpriteAnimationProperties id="pieceDIdle"><int id="frameWidth" value="64"/><int id="frameHeight" value="64"/></SpriteAnimationProperties>
    <SpriteAnimationProperties id="pieceADamage01"/><SpriteAnimationProperties id="pieceADamage02"/><SpriteAnimationProperties id="pieceADamage03"/>
    <SpriteAnimationProperties id="pieceBDamage01"/><SpriteAnimationProperties id="pieceBDamage02"/><SpriteAnimationProperties id="pieceBDamage03"/>
    <SpriteAnimationProperties id="pieceCDamage01"/><SpriteAnimationProperties id="pieceCDamage02"/><SpriteAnimationProperties id="pieceCDamage03"/>
    <SpriteAnimationProperties id="pieceDDamage01"/><SpriteAnimationProperties id="pieceDDamage02"/><SpriteAnimationProperties id="pieceDDamage03"/>
  </SpriteProperties>
  <SpriteProperties id="cracks">
    <SpriteAnimationProperties id="Damage01"><int id="frameWidth" value="64"/><int id="frameHeight" value="64"/></SpriteAnimationProperties>
    <SpriteAnimationProperties id="Damage02"><int id="frameWidth" value="64"/><int id="frameHeight" value="64"/></SpriteAnimationProperties>
  </SpriteProperties>
</container>)";
}

/// A plain house of life 10, a four-piece tower, and the two stand-in buildings.
inline char const* BuildingFile()
{
    return R"(<container id="Building">
  <BuildingProperties id="house">
    <float id="Life" value="10"/>
    <int id="scoreValue" value="3"/>
    <string id="Sprite" value="block"/>
    <string id="DamageSprite" value="cracks"/>
  </BuildingProperties>
  <BuildingProperties id="tower">
    <float id="Life" value="4"/>
    <string id="Sprite" value="block"/>
    <string id="DamageSprite" value="cracks"/>
    <SpecialBuildings id="specialType" value="BUILDING_FOUR_SIDED"/>
  </BuildingProperties>
  <BuildingProperties id="powerupBuilding">
    <float id="Life" value="2"/>
    <string id="Sprite" value="block"/>
  </BuildingProperties>
  <BuildingProperties id="missionBuilding">
    <float id="Life" value="2"/>
    <string id="Sprite" value="block"/>
    <BuildingObjective id="objective" value="BUILDINGOBJECTIVE_DESTROY"/>
  </BuildingProperties>
</container>)";
}

/// Ground troops, helicopters, dropships and an objective unit, with their point values.
inline char const* EnemyFile()
{
    return R"(<container id="Enemy">
  <EnemyProperties id="trooper"><int id="enemyPointValue" value="1"/></EnemyProperties>
  <EnemyProperties id="chopper"><int id="enemyPointValue" value="3"/><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_HELICOPTER"/></EnemyProperties>
  <EnemyProperties id="carrier"><int id="enemyPointValue" value="4"/><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_DROPSHIP"/></EnemyProperties>
  <EnemyProperties id="gunpost"><int id="enemyPointValue" value="2"/><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_TURRET"/></EnemyProperties>
  <EnemyProperties id="target"><int id="enemyPointValue" value="2"/><EnemyObjective id="objective" value="ENEMYOBJECTIVE_DESTROY"/></EnemyProperties>
</container>)";
}

/// Property files in memory, the game's entity manager with the sprite, building and enemy
/// builders, a play camera at the origin, textures that know their size, and a city's links.
class CityFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_files = new Vantle::FileSystem_BasicMemFS;
        ::FileManager::GetInstance()->AddSystem(m_files, 0, 100);
        AddPropertyFiles();
        EntityManager::SetInstance(&m_manager);
        m_sprites = Add(new AnimatedSprite::Builder());
        m_buildings = Add(new Building::Builder());
        m_enemies = Add(new Enemy::Builder());
        m_camera.reset(new GameCamera(Vantle::AsciiString("Camera")));
        m_camera->SetPosition(_Vector3<float>(0.0f, 0.0f, 1000.0f));
        // An unturned view, so the tests can reason in the view's own rectangle.
        m_camera->SetUp(_Vector3<float>(1.0f, 0.0f, 0.0f));
        m_camera->CalcBounds();
        EntityGameLinks::SetGameCamera(m_camera.get());
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader([this](Vantle::AsciiString const& path) {
            auto const found = m_textureSizes.find(path._GetPtr());
            if (found == m_textureSizes.end())
            {
                return Vantle::SmartPtr<Vantle::Texture2D>();
            }
            return Vantle::SmartPtr<Vantle::Texture2D>(new SizedTexture(found->second.first, found->second.second));
        }));
        m_buildings->SetCityLinks(&m_city.m_links);
        FightReport::Reset();
        m_savedRandom = Math::g_random;
        Math::g_random = Math::Random(12345u);
    }

    void TearDown() override
    {
        Math::g_random = m_savedRandom;
        m_map.reset();
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
        EntityGameLinks::SetGameCamera(nullptr);
        m_camera.reset();
        m_manager.Destroy();
        EntityManager::SetInstance(nullptr);
        ::FileManager::GetInstance()->RemoveSystem(m_files);
        GamePropertyManager::Destroy();
    }

    /// The builders' property files; the tests' own small ones unless a fixture reads others.
    virtual void AddPropertyFiles()
    {
        AddFile("properties/AnimatedSprite.xml", SpriteFile());
        AddFile("properties/Building.xml", BuildingFile());
        AddFile("properties/Enemy.xml", EnemyFile());
    }

    void AddFile(char const* path, std::string const& text)
    {
        std::memcpy(m_files->CreateFile(path, static_cast<unsigned int>(text.size())), text.data(), text.size());
    }

    template <typename TBuilder> TBuilder* Add(TBuilder* builder)
    {
        m_manager.AddBuilder(builder);
        builder->LoadContent();
        return builder;
    }

    /// A continent read from XML as the world file holds it.
    _GamePropertyPtr<ContinentProperties> ParseContinent(std::string const& xml)
    {
        _GamePropertyPtr<ContinentProperties> continent(new ContinentProperties());
        TiXmlDocument document;
        document.Parse(xml.c_str());
        continent->Parse(document.RootElement());
        continent->SetupDefaults();
        return continent;
    }

    /// A map over the continent, ready for its first request.
    Map& MakeMap(std::string const& continentXml)
    {
        m_continent = ParseContinent(continentXml);
        m_map.reset(new Map(&m_city.m_links));
        m_map->Init(m_continent.Get());
        return *m_map;
    }

    /// One frame of the entities.
    void Step(float dt)
    {
        m_manager.Update(dt);
        m_manager.PostUpdate(dt);
    }

    /// The live buildings, in creation order.
    std::vector<Building*> Buildings() const
    {
        std::vector<Building*> found;
        for (IEntity* entity = m_manager.GetFirst(ENTITY_TYPE_BUILDING); entity != nullptr; entity = entity->GetNext())
        {
            found.push_back(static_cast<Building*>(entity));
        }
        return found;
    }

    /// A building of the template at the position, at scale 1.
    Building* MakeBuilding(char const* templateName, _Vector2<float> const& position)
    {
        EntitySpawnInfo info;
        info.m_position = position;
        info.m_secondary = _Vector2<float>(1.0f, 1.0f);
        return dynamic_cast<Building*>(m_manager.Create(ENTITY_TYPE_BUILDING, &info, Vantle::AsciiString(templateName)));
    }

    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
    EntityManager m_manager;
    Building::Builder* m_buildings = nullptr;
    AnimatedSprite::Builder* m_sprites = nullptr;
    Enemy::Builder* m_enemies = nullptr;
    std::unique_ptr<GameCamera> m_camera;
    TestCity m_city;
    /// Texture sizes in texels by the path the loader is asked for.
    std::map<std::string, std::pair<unsigned int, unsigned int>> m_textureSizes;
    _GamePropertyPtr<ContinentProperties> m_continent;
    std::unique_ptr<Map> m_map;
    Math::Random m_savedRandom;
};

} // namespace CityTestSupport
