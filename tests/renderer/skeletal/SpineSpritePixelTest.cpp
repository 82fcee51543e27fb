#include "renderer/skeletal/SpineSprite.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayGLTestSupport.h"
#include "support/TemporaryFolder.h"
#include "tools/texturetool/TextureTool.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>

namespace SpineSpritePixelTestLocal
{
using namespace Vantle;

typedef std::array<u8, 4> Pixel;

const unsigned int kPageSystemId = 0x5E1F;
// The sprite reads skeletons at twice their authored size; this scale brings one authored unit to
// 1/16 of a clip unit, so the figure's 16-unit body spans half the surface's width.
const float kScale = 1.0f / 32.0f;
// Moves the figure down by half the surface, so its raised arm stays inside.
const float kLowered = -0.5f;

// The page picture's regions: the body red, the arm green, the fist blue (tinted to half blue).
const Pixel kBlack = {0, 0, 0, 255};
const Pixel kRed = {255, 0, 0, 255};
const Pixel kGreen = {0, 255, 0, 255};

struct Probe
{
    int x;
    int y;
};

// Surface pixels (from the bottom left) of places the figure's parts reach in some poses only.
// Authored units to pixels: x = 32 + 2 * u, y = 12 + 1.5 * v (64x48 surface, scale 1/16, lowered by 8 units).
const Probe kBody = {24, 18};      // (-4, 4): inside the body in every pose
const Probe kArmAhead = {52, 30};  // (10, 12): the arm held out level, past the body's right edge
const Probe kArmRaised = {40, 39}; // (4, 18): the arm turned a quarter up, above the body's top
const Probe kFist = {61, 30};      // (14.5, 12): the fist held at the end of the stretched arm

// Draws the bundle's authored figure through the bundle's 2D programs on the headless surface,
// with its page picture converted by the texture tool as the build does.
class SpineSpritePixelTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
            return;
        ConvertPage();
        m_pages = new FileSystem_Direct();
        m_pages->Initialise(m_folder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(m_pages, kPageSystemId, 0);
    }

    void TearDown() override
    {
        if (m_pages)
            FileManager::GetInstance()->RemoveSystem(m_pages);
        BundleDisplayGLTest::TearDown();
    }

    void ConvertPage()
    {
        std::filesystem::create_directories(m_folder.Path() + "/skeletons");
        std::string source = std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/skeletons/figure.png";
        std::string target = m_folder.Path() + "/skeletons/figure.tex";
        char const* argv[] = {"texturetool", "convert", source.c_str(), target.c_str()};
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(TextureTool::Run(4, argv, out, err), 0) << err.str();
    }

    // Poses the figure at a time of an animation and draws it on a cleared surface.
    void DrawPosed(char const* animation, float seconds)
    {
        SmartPtr<SpineSprite> sprite = SpineSprite::Load("skeletons/figure");
        ASSERT_TRUE(sprite.Get());
        ASSERT_TRUE(sprite->PlayAnim(animation));
        sprite->PoseAtTime(seconds);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        VertBatchLayer* layer = batch.GetLayer(0);
        sprite->Draw(_Vector3<float>(0, kLowered, 0), 0.0f, _Vector2<float>(kScale, kScale), layer);
        layer->Draw(true);
    }

    Pixel At(Probe probe) { return GetContext().ReadPixel(probe.x, probe.y); }

    VantleTestSupport::TemporaryFolder m_folder;
    FileSystem_Direct* m_pages = nullptr;
};

struct PoseCase
{
    char const* animation;
    float seconds;
    Pixel armAhead;
    Pixel armRaised;
};

TEST_F(SpineSpritePixelTest, PosedFigureLightsWhereItsPartsAreAtEachTime)
{
    // The wave turns the arm a quarter up at half a second and back down at one, looping.
    PoseCase const cases[] = {
        {"wave", 0.0f, kGreen, kBlack},
        {"wave", 0.5f, kBlack, kGreen},
        {"wave", 1.0f, kGreen, kBlack},
        {"wave", 1.5f, kBlack, kGreen},
    };
    for (PoseCase const& pose : cases)
    {
        SCOPED_TRACE(testing::Message() << pose.animation << " at " << pose.seconds << " s");
        DrawPosed(pose.animation, pose.seconds);
        EXPECT_EQ(At(kBody), kRed);
        EXPECT_EQ(At(kArmAhead), pose.armAhead);
        EXPECT_EQ(At(kArmRaised), pose.armRaised);
    }
}

TEST_F(SpineSpritePixelTest, GrabSwitchesTheArmForTheFistAtTheEndOfTheStretch)
{
    DrawPosed("grab", 0.25f);
    EXPECT_EQ(At(kArmAhead), kGreen);
    EXPECT_EQ(At(kFist), kBlack);

    DrawPosed("grab", 0.5f);
    // The fist's tint (ffc080) halves the page's blue; the arm's mesh is gone.
    Pixel fist = At(kFist);
    EXPECT_EQ(fist[0], 0);
    EXPECT_EQ(fist[1], 0);
    EXPECT_NEAR(fist[2], 128, 2);
    EXPECT_EQ(At(kArmAhead), kBlack);
    EXPECT_EQ(At(kBody), kRed);
}

} // namespace SpineSpritePixelTestLocal
