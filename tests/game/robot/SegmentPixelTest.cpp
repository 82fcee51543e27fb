#include "RobotTestSupport.h"

#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityGameLinks.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayGLTestSupport.h"
#include "game/base/GameTextureLoading.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <GLES2/gl2.h>

namespace
{
namespace SegmentPixelTestLocal
{
using namespace RobotTestSupport;

/// White sprites, eight units a side before scaling (the tail six, the booster two).
char const* const kSprites = R"(<container id="AnimatedSprite">
  <SpriteProperties id="segmentHead"><SpriteAnimationProperties id="idle"><int id="frameWidth" value="8"/><int id="frameHeight" value="8"/><Texture id="Texture"><string id="File Path" value="test/white"/></Texture></SpriteAnimationProperties>
    <SpriteAnimationProperties id="unattached"><int id="frameWidth" value="8"/><int id="frameHeight" value="8"/><Texture id="Texture"><string id="File Path" value="test/white"/></Texture></SpriteAnimationProperties></SpriteProperties>
  <SpriteProperties id="segmentTail"><SpriteAnimationProperties id="idle"><int id="frameWidth" value="6"/><int id="frameHeight" value="6"/><Texture id="Texture"><string id="File Path" value="test/white"/></Texture></SpriteAnimationProperties>
    <SpriteAnimationProperties id="unattached"><int id="frameWidth" value="6"/><int id="frameHeight" value="6"/><Texture id="Texture"><string id="File Path" value="test/white"/></Texture></SpriteAnimationProperties></SpriteProperties>
  <SpriteProperties id="segmentRed"><SpriteAnimationProperties id="idle"><int id="frameWidth" value="8"/><int id="frameHeight" value="8"/><Texture id="Texture"><string id="File Path" value="test/white"/></Texture></SpriteAnimationProperties>
    <SpriteAnimationProperties id="unattached"><int id="frameWidth" value="8"/><int id="frameHeight" value="8"/><Texture id="Texture"><string id="File Path" value="test/white"/></Texture></SpriteAnimationProperties></SpriteProperties>
  <SpriteProperties id="segmentBooster"><SpriteAnimationProperties id="idle"><int id="frameWidth" value="2"/><int id="frameHeight" value="2"/><Texture id="Texture"><string id="File Path" value="test/white"/></Texture></SpriteAnimationProperties></SpriteProperties>
</container>)";

/// A 4x4 opaque white texture made on the GL at once.
Vantle::SmartPtr<Vantle::Texture2D> MakeWhiteTexture()
{
    constexpr unsigned kSide = 4;
    std::vector<u8> const pixels(kSide * kSide * 4, 255);
    Vantle::TextureInfo::DataInfo info;
    // Bytes R, G, B, A in memory.
    info.pixelFormat = Vantle::GuaranteedPixelFormat_OpenGLES2::formats[3];
    info.type = Vantle::TextureInfo::TEXTURE_TYPE_2D;
    info.width = info.height = static_cast<u16>(kSide);
    info.originalWidth = info.originalHeight = kSide;
    Vantle::SmartPtr<Vantle::TextureSource> source(new Vantle::MemoryBlockTextureSource(
        info, pixels.data(), static_cast<unsigned>(pixels.size()), Vantle::AsciiString("segment test texture")));
    return Vantle::Texture2D::Load(source, 1, Vantle::Texture::POW2_PAD, true);
}

class SegmentPixelTest : public VantleRendererTest::BundleDisplayGLTest, public RobotEnvironment
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        SizeDisplayToSurface();
        FeedIdentityMatrices();
        m_white = MakeWhiteTexture();
        GameTextureLoading::SetTextureLoader(
            GameTextureLoading::TextureLoader([this](Vantle::AsciiString const&) { return m_white; }));
        m_sprites = new AnimatedSprite::Builder();
        StartRobot(m_sprites);
        TiXmlDocument document;
        document.Parse(kSprites);
        ASSERT_NE(nullptr, document.RootElement());
        m_sprites->GetPropertyContainer()->Parse(document.RootElement());
        m_sprites->GetPropertyContainer()->SetupDefaults();
        m_batch = std::make_unique<Vantle::VertBatch_GLES2>(64, 64, 4000, 1, 0);
        m_batch->SetNumLayers(DRAWLAYER_UI_POPUPS + 1);
        EntityGameLinks::SetVertBatch(m_batch.get());
    }

    void TearDown() override
    {
        if (m_manager != nullptr)
        {
            EntityGameLinks::SetVertBatch(nullptr);
            m_batch.reset();
            StopRobot();
            GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
            m_white = Vantle::SmartPtr<Vantle::Texture2D>();
            StopFeedingMatrices();
        }
        BundleDisplayGLTest::TearDown();
    }

    /// Clears to dark blue, shows the world rectangle around `centre` on the surface and draws
    /// the entities' layers in order.
    void Render(_Vector2<float> const& centre)
    {
        glClearColor(0.0f, 0.0f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_left = centre.x - kHalfWidth;
        m_bottom = centre.y - kHalfHeight;
        MatrixManager::SetupOrtho(centre.y + kHalfHeight, m_bottom, m_left, centre.x + kHalfWidth, -1.0f, 1.0f,
                                          nullptr);
        m_manager->Draw();
        for (int layer = 0; layer <= DRAWLAYER_UI_POPUPS; ++layer)
        {
            m_batch->GetLayer(layer)->Draw(true);
        }
    }

    std::array<u8, 4> PixelAt(_Vector2<float> const& world)
    {
        int const x = static_cast<int>((world.x - m_left) / (2.0f * kHalfWidth) * kSurfaceWidth);
        int const y = static_cast<int>((world.y - m_bottom) / (2.0f * kHalfHeight) * kSurfaceHeight);
        return GetContext().ReadPixel(x, y);
    }

    static constexpr float kHalfWidth = 320.0f;
    static constexpr float kHalfHeight = 240.0f;
    AnimatedSprite::Builder* m_sprites = nullptr;
    std::unique_ptr<Vantle::VertBatch_GLES2> m_batch;
    Vantle::SmartPtr<Vantle::Texture2D> m_white;
    float m_left = 0.0f;
    float m_bottom = 0.0f;
};

TEST_F(SegmentPixelTest, TheRobotsSegmentsAppearAlongItsPathAndTheGapsStayEmpty)
{
    Snake* snake = MakeChain({"red", "red"});
    snake->PregeneratePath(0.0f);
    ASSERT_NE(nullptr, snake->GetHead()->GetBodySprite());
    Step(0.0f);
    std::vector<SnakeSegment*> chain;
    for (SnakeSegment* segment = snake->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
    {
        chain.push_back(segment);
    }
    ASSERT_EQ(4u, chain.size());
    _Vector2<float> const centre = (chain.front()->GetPos() + chain.back()->GetPos()) * 0.5f;
    Render(centre);
    for (SnakeSegment* segment : chain)
    {
        std::array<u8, 4> const body = PixelAt(segment->GetPos());
        EXPECT_GT(body[0], 200) << segment->GetSegmentProperties()->GetName()._GetPtr();
        EXPECT_GT(body[1], 200);
    }
    // Above the chain, beyond any body, the background shows.
    std::array<u8, 4> const gap = PixelAt(centre + _Vector2<float>(0.0f, 180.0f));
    EXPECT_EQ(0, gap[0]);
    EXPECT_EQ(64, gap[2]);
}
TEST_F(SegmentPixelTest, BoughtArmourOverlaysEveryTierOfItsColourOnce)
{
    char const* const armour = R"(<container id="AnimatedSprite">
  <SpriteProperties id="segmentBlue"><SpriteAnimationProperties id="idle"><Texture id="Texture"><string id="File Path" value="sprites/segmentBlue"/></Texture></SpriteAnimationProperties></SpriteProperties>
  <SpriteProperties id="segmentBlue2"><SpriteAnimationProperties id="idle"><Texture id="Texture"><string id="File Path" value="sprites/segmentBlue2"/></Texture></SpriteAnimationProperties></SpriteProperties>
  <SpriteProperties id="segmentBlue3"><SpriteAnimationProperties id="idle"><Texture id="Texture"><string id="File Path" value="sprites/segmentBlue3"/></Texture></SpriteAnimationProperties></SpriteProperties>
</container>)";
    TiXmlDocument document;
    document.Parse(armour);
    m_sprites->GetPropertyContainer()->Parse(document.RootElement());
    m_sprites->GetPropertyContainer()->SetupDefaults();
    EXPECT_TRUE(m_segments->GetArmourOverlays().empty());
    m_world.m_colourLevels[SegmentColour::blue] = 4;
    std::vector<SnakeSegment::Builder::ArmourOverlay> const overlays = m_segments->GetArmourOverlays();
    ASSERT_EQ(3u, overlays.size());
    char const* const files[] = {"Snake/tier1Armour04.tex", "Snake/tier2Armour04.tex", "Snake/tier3Armour04.tex"};
    char const* const entries[] = {"sprites/segmentBlue.tex", "sprites/segmentBlue2.tex", "sprites/segmentBlue3.tex"};
    for (size_t index = 0; index < overlays.size(); ++index)
    {
        EXPECT_EQ(Vantle::AsciiString(files[index]), overlays[index].m_file);
        EXPECT_EQ(Vantle::AsciiString(entries[index]), overlays[index].m_entry);
    }
    // Without a request the atlas is left as it is.
    EXPECT_TRUE(m_segments->IsAtlasRebuildRequired());
    m_segments->GenerateAtlas();
    EXPECT_FALSE(m_segments->IsAtlasRebuildRequired());
    m_segments->SetAtlasRebuildRequired();
    EXPECT_TRUE(m_segments->IsAtlasRebuildRequired());
}
} // namespace SegmentPixelTestLocal
} // namespace
