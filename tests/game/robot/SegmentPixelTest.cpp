/*
 * Draws a robot made of plain white sprites on the headless GL context and reads pixels back to
 * find its segments, then checks which armour overlays the segment builder lists for a bought
 * colour level. The fixture works through the hooks of RobotPixelTest: the texture and sprite
 * builder are made first, the builder is registered ahead of the robot's, and the sprite templates
 * are parsed once the environment stands. White bodies on a dark blue clear colour let a single
 * pixel tell a segment from the background.
 */
#include "RobotPixelTestSupport.h"

#include "game/entities/AnimatedSprite.h"
#include "game/base/GameTextureLoading.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"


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
    // Four bytes for each of the 16 texels, 64 in total. With each byte at 255 the texel is opaque
    // white whatever the channel order.
    std::vector<u8> const pixels(kSide * kSide * 4, 255);
    Vantle::TextureInfo::DataInfo info;
    // Bytes R, G, B, A in memory.
    info.pixelFormat = Vantle::GuaranteedPixelFormat_OpenGLES2::formats[3];
    info.type = Vantle::TextureInfo::TEXTURE_TYPE_2D;
    info.width = info.height = static_cast<u16>(kSide);
    info.originalWidth = info.originalHeight = kSide;
    Vantle::SmartPtr<Vantle::TextureSource> source(new Vantle::MemoryBlockTextureSource(
        info, pixels.data(), static_cast<unsigned>(pixels.size()), Vantle::AsciiString("segment test texture")));
    // The load happens while `pixels`, whose address the source was given, is still alive.
    return Vantle::Texture2D::Load(source, 1, Vantle::Texture::POW2_PAD, true);
}

class SegmentPixelTest : public RobotPixelTest
{
protected:
    void SetUpBeforeRobot() override
    {
        // Needs the GL context, which the base has set up by the time it calls this hook.
        m_white = MakeWhiteTexture();
        // Installed before StartRobot, so texture requests made while content loads already find
        // it. The path is ignored and each request gets the same white texture. The lambda
        // captures `this`, so it must be removed before the fixture goes away.
        GameTextureLoading::SetTextureLoader(
            GameTextureLoading::TextureLoader([this](Vantle::AsciiString const&) { return m_white; }));
        // Made here because the base asks for it through BuilderBeforeRobot straight after this
        // hook.
        m_sprites = new AnimatedSprite::Builder();
    }

    IEntityBuilder* BuilderBeforeRobot() override { return m_sprites; }

    void SetUpAfterRobot() override
    {
        // This hook runs after StartRobot, so the builder is registered and LoadContent has been
        // called. The templates must be in place before a test creates a robot, since its segments
        // look for their sprites by name.
        TiXmlDocument document;
        document.Parse(kSprites);
        ASSERT_NE(nullptr, document.RootElement());
        m_sprites->GetPropertyContainer()->Parse(document.RootElement());
        m_sprites->GetPropertyContainer()->SetupDefaults();
    }

    void TearDownAfterRobot() override
    {
        // Called after StopRobot, once the entities are gone. Resetting the loader drops the
        // lambda that captured the fixture.
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
        // The fixture gives up its texture reference here, before the base tears down the display
        // and its context.
        m_white = Vantle::SmartPtr<Vantle::Texture2D>();
    }

    /// Dark blue behind the entities.
    void Render(_Vector2<float> const& centre) { RobotPixelTest::Render(centre, 0.0f, 0.0f, 0.25f); }

    AnimatedSprite::Builder* m_sprites = nullptr;
    Vantle::SmartPtr<Vantle::Texture2D> m_white;
};

TEST_F(SegmentPixelTest, TheRobotsSegmentsAppearAlongItsPathAndTheGapsStayEmpty)
{
    Snake* snake = MakeChain({"red", "red"});
    snake->PregeneratePath(0.0f);
    // Without a body sprite the pixel checks below would say nothing about placement, so the test
    // stops here.
    ASSERT_NE(nullptr, snake->GetHead()->GetBodySprite());
    // A frame of zero length runs the manager's passes without advancing the clock, so the
    // positions read next are the ones that get drawn.
    Step(0.0f);
    std::vector<SnakeSegment*> chain;
    // Unlike ChainNames, this walk includes head and tail, so two red segments give a chain of
    // four.
    for (SnakeSegment* segment = snake->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
    {
        chain.push_back(segment);
    }
    ASSERT_EQ(4u, chain.size());
    // Midway between head and tail. The view reaches 320 units to either side of this point, so
    // the chain has to stay within that for PixelAt to hit the surface.
    _Vector2<float> const centre = (chain.front()->GetPos() + chain.back()->GetPos()) * 0.5f;
    Render(centre);
    for (SnakeSegment* segment : chain)
    {
        std::array<u8, 4> const body = PixelAt(segment->GetPos());
        // The background has no red or green, so it cannot pass. The limit of 200 instead of 255
        // leaves some room for blending or filtering at the sampled texel.
        EXPECT_GT(body[0], 200) << segment->GetSegmentProperties()->GetName()._GetPtr();
        EXPECT_GT(body[1], 200);
    }
    // Above the chain, beyond any body, the background shows.
    std::array<u8, 4> const gap = PixelAt(centre + _Vector2<float>(0.0f, 180.0f));
    // The sample lies 180 units up, inside the view's half height of 240, so it is still on the
    // surface: (180 + 240) / 480 puts it at 0.875 of the height.
    EXPECT_EQ(0, gap[0]);
    // The clear colour's blue of 0.25 becomes 0.25 * 255 = 63.75, stored as 64.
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
    // Goes into the container that already holds the white sprites, adding three blue tiers under
    // ids of their own.
    m_sprites->GetPropertyContainer()->Parse(document.RootElement());
    m_sprites->GetPropertyContainer()->SetupDefaults();
    // Templates alone give no overlay; a bought level for their colour is needed too.
    EXPECT_TRUE(m_segments->GetArmourOverlays().empty());
    // The level supplies the 04 at the end of the expected file names, while the tier number comes
    // from which of the three blue sprites is covered.
    m_world.m_colourLevels[SegmentColour::blue] = 4;
    std::vector<SnakeSegment::Builder::ArmourOverlay> const overlays = m_segments->GetArmourOverlays();
    ASSERT_EQ(3u, overlays.size());
    char const* const files[] = {"Snake/tier1Armour04.tex", "Snake/tier2Armour04.tex", "Snake/tier3Armour04.tex"};
    // Each entry is the template's texture path with .tex added, listed in tier order.
    char const* const entries[] = {"sprites/segmentBlue.tex", "sprites/segmentBlue2.tex", "sprites/segmentBlue3.tex"};
    for (size_t index = 0; index < overlays.size(); ++index)
    {
        EXPECT_EQ(Vantle::AsciiString(files[index]), overlays[index].m_file);
        EXPECT_EQ(Vantle::AsciiString(entries[index]), overlays[index].m_entry);
    }
    // Without a request the atlas is left as it is.
    EXPECT_TRUE(m_segments->IsAtlasRebuildRequired());
    // Generating uses up the pending request, so a later rebuild needs a new call to
    // SetAtlasRebuildRequired.
    m_segments->GenerateAtlas();
    EXPECT_FALSE(m_segments->IsAtlasRebuildRequired());
    m_segments->SetAtlasRebuildRequired();
    EXPECT_TRUE(m_segments->IsAtlasRebuildRequired());
}
} // namespace SegmentPixelTestLocal
} // namespace
