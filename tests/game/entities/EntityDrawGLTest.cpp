#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/SpriteProperties.h"
#include "game/entities/Trail.h"

#include "game/base/GamePropertyEnums.h"
#include "game/base/GameTextureLoading.h"
#include "properties/GamePropertyManager.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/EffectGroup.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace EntityDrawGLTestLocal
{
typedef std::array<u8, 4> Pixel;

const Pixel kBlack = {0, 0, 0, 255};
const Pixel kRed = {255, 0, 0, 255};
const Pixel kGreen = {0, 255, 0, 255};
const Pixel kWhite = {255, 255, 255, 255};
const int kLayers = 12;

// Two 4-pixel frames side by side, red then green; the trail's texture is plain white.
char const* const kSprite = R"(
<SpriteProperties id="pixel">
  <SpriteAnimationProperties id="idle">
    <float id="FPS" value="10"/>
    <int id="frameWidth" value="4"/>
    <int id="frameHeight" value="4"/>
    <bool id="looping" value="true"/>
    <string id="FrameOrder" value="0-1"/>
    <Texture id="Texture"><string id="File Path" value="test/frames"/></Texture>
  </SpriteAnimationProperties>
</SpriteProperties>)";
char const* const kTrail = R"(
<TrailProperties id="beam">
  <Texture id="Texture"><string id="File Path" value="test/white"/></Texture>
  <Colour id="trailFadeColour" value="255,255,255,255"/>
  <float id="trailFadeLength" value="0"/>
  <float id="trailStartWidth" value="0.1"/>
  <float id="trailExpandRate" value="0"/>
  <float id="pathSegmentLength" value="0"/>
  <int id="drawDepth" value="8"/>
</TrailProperties>)";

/// A texture made on the GL at once from rows of pixels, top row first.
Vantle::SmartPtr<Vantle::Texture2D> MakeTexture(unsigned width, unsigned height, std::vector<u8> const& pixels)
{
    Vantle::TextureInfo::DataInfo info;
    // Bytes R, G, B, A in memory.
    info.pixelFormat = Vantle::GuaranteedPixelFormat_OpenGLES2::formats[3];
    info.type = Vantle::TextureInfo::TEXTURE_TYPE_2D;
    info.width = static_cast<u16>(width);
    info.height = static_cast<u16>(height);
    info.originalWidth = width;
    info.originalHeight = height;
    Vantle::SmartPtr<Vantle::TextureSource> source(new Vantle::MemoryBlockTextureSource(
        info, pixels.data(), static_cast<unsigned>(pixels.size()), Vantle::AsciiString("entity test texture")));
    return Vantle::Texture2D::Load(source, 1, Vantle::Texture::POW2_PAD, true);
}

/// The frames sheet: 8x4, the left half red and the right half green.
std::vector<u8> FramePixels()
{
    std::vector<u8> pixels;
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            pixels.insert(pixels.end(), {u8(x < 4 ? 255 : 0), u8(x < 4 ? 0 : 255), 0, 255});
        }
    }
    return pixels;
}

// Sprites and trails drawn through the game's batch with the bundle's 2D programs: clip space
// is world space here, the surface 64x48.
class EntityDrawGLTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        GamePropertyManager::Init(false, "base");
        m_frames = MakeTexture(8, 4, FramePixels());
        m_white = MakeTexture(4, 4, std::vector<u8>(4 * 4 * 4, 255));
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader([this](Vantle::AsciiString const& path) {
            return std::string(path._GetPtr()) == "test/white.tex" ? m_white : m_frames;
        }));
        m_manager = std::make_unique<EntityManager>();
        EntityManager::SetInstance(m_manager.get());
        m_sprites = new AnimatedSprite::Builder();
        m_manager->AddBuilder(m_sprites);
        m_manager->AddBuilder(new Trail::Builder());
        m_manager->LoadContent();
        AddTemplate(*m_sprites, kSprite);
        AddTemplate(*m_manager->GetBuilder(Vantle::AsciiString(Trail::kTypeName)), kTrail);
        m_batch = std::make_unique<Vantle::VertBatch_GLES2>(64, 64, 4096, 1, 0);
        m_batch->SetNumLayers(kLayers);
        EntityGameLinks::SetVertBatch(m_batch.get());
    }

    void TearDown() override
    {
        if (m_manager)
        {
            EntityGameLinks::SetVertBatch(nullptr);
            EntityManager::SetInstance(nullptr);
            m_manager.reset();
            m_batch.reset();
            GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
            m_frames = Vantle::SmartPtr<Vantle::Texture2D>();
            m_white = Vantle::SmartPtr<Vantle::Texture2D>();
            GamePropertyManager::Destroy();
        }
        BundleDisplayGLTest::TearDown();
    }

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
        static_cast<GamePropertyContainer*>(property.Get())->SetupDefaults();
    }

    /// Clears the surface, draws every entity into the batch and the batch's layers in order.
    void DrawFrame()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_batch->Clear();
        m_manager->Draw();
        for (int layer = 0; layer < kLayers; ++layer)
        {
            m_batch->GetLayer(layer)->Draw(true);
        }
    }

    /// A pixel at clip coordinates (x, y).
    Pixel At(float x, float y)
    {
        return GetContext().ReadPixel(static_cast<int>((x + 1.0f) * 0.5f * kSurfaceWidth),
                                      static_cast<int>((y + 1.0f) * 0.5f * kSurfaceHeight));
    }

    std::unique_ptr<EntityManager> m_manager;
    /// Not owning: the manager owns its builders.
    AnimatedSprite::Builder* m_sprites = nullptr;
    std::unique_ptr<Vantle::VertBatch_GLES2> m_batch;
    Vantle::SmartPtr<Vantle::Texture2D> m_frames;
    Vantle::SmartPtr<Vantle::Texture2D> m_white;
};

TEST_F(EntityDrawGLTest, AnimatedSpriteShowsItsCurrentFrameAndFlashesWhite)
{
    EntitySpawnInfo info;
    info.m_position = _Vector2<float>(-0.5f, 0.0f);
    info.m_drawLayer = DRAWLAYER_GROUND_UNITS;
    auto* sprite = static_cast<AnimatedSprite*>(
        m_manager->Create(Vantle::AsciiString(AnimatedSprite::kTypeName), &info, Vantle::AsciiString("pixel")));
    ASSERT_NE(nullptr, sprite);
    ASSERT_NE(nullptr, sprite->PlayAnimation(Vantle::AsciiString("idle")));
    // Four texture pixels to one clip unit: the quad covers the surface's left half.
    sprite->SetScale(0.25f);
    DrawFrame();
    EXPECT_EQ(kRed, At(-0.5f, 0.0f));
    EXPECT_EQ(kBlack, At(0.5f, 0.0f));

    m_manager->Update(0.11f);
    DrawFrame();
    EXPECT_EQ(kGreen, At(-0.5f, 0.0f));

    // The bundle's colour-override effect compiles, and a full override draws the frame white.
    ASSERT_GE(m_sprites->GetEffectGroup()->GetEffectIndex("boostColour"), 0);
    Vantle::EffectPropertyList* values = sprite->GetCurrentEffect()->GetProperties();
    ASSERT_NE(nullptr, values);
    Vantle::EffectProperty* flash = values->GetProperty("OverrideColour");
    ASSERT_NE(nullptr, flash);
    flash->Value<float>() = 1.0f;
    sprite->SetEffectActive(true);
    DrawFrame();
    EXPECT_EQ(kWhite, At(-0.5f, 0.0f));
}

TEST_F(EntityDrawGLTest, TrailDrawsARibbonAlongItsPoints)
{
    EntitySpawnInfo info;
    auto* trail = static_cast<Trail*>(
        m_manager->Create(Vantle::AsciiString(Trail::kTypeName), &info, Vantle::AsciiString("beam")));
    ASSERT_NE(nullptr, trail);
    trail->AddPos(_Vector2<float>(0.2f, 0.0f), 0.0f);
    trail->AddPos(_Vector2<float>(0.5f, 0.1f), 0.05f);
    trail->AddPos(_Vector2<float>(0.9f, 0.0f), 0.1f);
    DrawFrame();
    // The ribbon is 0.2 wide about its points; the middle of its white texture is opaque.
    EXPECT_EQ(kWhite, At(0.5f, 0.1f));
    EXPECT_EQ(kWhite, At(0.3f, 0.03f));
    EXPECT_EQ(kBlack, At(0.5f, 0.5f));
    EXPECT_EQ(kBlack, At(-0.5f, 0.0f));

    // Once no position has come for longer than the fade end, nothing is left to draw.
    for (int frame = 0; frame < 3; ++frame)
    {
        m_manager->Update(0.5f);
        m_manager->PostUpdate(0.5f);
    }
    DrawFrame();
    EXPECT_EQ(kBlack, At(0.5f, 0.1f));
}

} // namespace EntityDrawGLTestLocal
} // namespace
