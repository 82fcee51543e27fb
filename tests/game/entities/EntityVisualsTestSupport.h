#pragma once

#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/SpriteProperties.h"
#include "game/entities/Trail.h"

#include "game/base/GameTextureLoading.h"
#include "properties/GamePropertyManager.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/Texture2D.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace EntityVisualsTestSupport
{

/// A texture of a given size that never reaches the GL: what the frame tables are cut from.
class SizedTexture : public Vantle::Texture2D
{
public:
    SizedTexture(u16 width, u16 height) : Texture2D(0)
    {
        m_info.width = width;
        m_info.height = height;
    }
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    u32 GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }
};

/// The sprite and trail builders in a manager of their own, with templates made from XML text
/// and a batch of 12 layers (one per draw layer) that the entities draw into without a GL.
class EntityVisualsTest : public ::testing::Test
{
protected:
    static constexpr int kBatchVertices = 8192;
    static constexpr int kLayers = 12;
    /// Every sheet a test template names is this size.
    static constexpr u16 kSheetWidth = 256;
    static constexpr u16 kSheetHeight = 128;

    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader([](Vantle::AsciiString const&) {
            return Vantle::SmartPtr<Vantle::Texture2D>(new SizedTexture(kSheetWidth, kSheetHeight));
        }));
        m_manager = std::make_unique<EntityManager>();
        EntityManager::SetInstance(m_manager.get());
        m_sprites = new AnimatedSprite::Builder();
        m_trails = new Trail::Builder();
        m_manager->AddBuilder(m_sprites);
        m_manager->AddBuilder(m_trails);
        m_manager->LoadContent();
        m_batch = std::make_unique<Vantle::VertBatchBase>(64, 64, kBatchVertices, 1, 0);
        m_batch->Init();
        m_batch->SetNumLayers(kLayers);
        EntityGameLinks::SetVertBatch(m_batch.get());
    }

    void TearDown() override
    {
        EntityGameLinks::SetVertBatch(nullptr);
        EntityGameLinks::SetCurrentStateNameQuery(EntityGameLinks::StateNameQuery());
        EntityManager::SetInstance(nullptr);
        m_manager.reset();
        m_batch.reset();
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
        GamePropertyManager::Destroy();
    }

    /// Reads the XML text into a new template of the builder's property type and adds it.
    static void AddTemplate(IEntityBuilder& builder, char const* xml)
    {
        TiXmlDocument document;
        document.Parse(xml);
        ASSERT_NE(nullptr, document.RootElement());
        _GamePropertyPtr<GameProperty> property =
            GamePropertyManager::GetInstance()->CreateGamePropertyOfType(builder.GetPropertyType()._GetPtr());
        ASSERT_TRUE(property);
        property->Parse(document.RootElement());
        builder.GetPropertyContainer()->AddProperty(property, true, -1);
        if (auto* container = dynamic_cast<GamePropertyContainer*>(property.Get()))
        {
            container->SetupDefaults();
        }
    }

    AnimatedSprite* MakeSprite(char const* templateName, EntitySpawnInfo* info = nullptr)
    {
        return static_cast<AnimatedSprite*>(m_manager->Create(Vantle::AsciiString(AnimatedSprite::kTypeName), info,
                                                              Vantle::AsciiString(templateName)));
    }

    Trail* MakeTrail(char const* templateName, _Vector2<float> const& position)
    {
        EntitySpawnInfo info;
        info.m_position = position;
        return static_cast<Trail*>(
            m_manager->Create(Vantle::AsciiString(Trail::kTypeName), &info, Vantle::AsciiString(templateName)));
    }

    /// Runs one frame of the manager: update, post-update (returning the dead), then a fresh draw.
    void Frame(float dt)
    {
        m_manager->Update(dt);
        m_manager->PostUpdate(dt);
        m_batch->Clear();
        m_manager->Draw();
    }

    std::unique_ptr<EntityManager> m_manager;
    /// Not owning: the manager owns its builders.
    AnimatedSprite::Builder* m_sprites = nullptr;
    Trail::Builder* m_trails = nullptr;
    std::unique_ptr<Vantle::VertBatchBase> m_batch;
};

} // namespace EntityVisualsTestSupport
