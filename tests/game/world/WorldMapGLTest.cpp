#include "WorldMapTestSupport.h"

#include "renderer/DisplayGLTestSupport.h"

#include "renderer/VantleCamera.h"
#include "scene/world/GameScene_Hazeland.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
const float kGLFrame = 0.1f;
const unsigned int kGameBundleSystemId = 0x61B0;
/// The camera looks at the globe's centre from straight in front.
const float kCameraDistance = 1000.0f;
const float kViewAngle = 30.0f;

struct GLPixel
{
    int r, g, b;
};

/// The globe drawn by the bundle's scene shaders on the headless context: the bundle's campaign,
/// its models and light probes, and a camera in front of the globe, so the selection point of the
/// globe is the picture's centre.
class WorldMapGLTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        FeedIdentityMatrices();
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise(VANTLE_GAME_BUNDLE_DIR, true);
        FileManager::GetInstance()->AddSystem(bundle, kGameBundleSystemId, 0);
        m_gameBundle = bundle;
        GamePropertyManager::Init(false, "base");
        m_base = GamePropertyContainer::NewContainer(Vantle::AsciiString("base"));
        m_base->LoadFromXml(Vantle::AsciiString("properties/base.xml"));
        m_world = std::make_unique<WorldManager>();
        ASSERT_TRUE(m_world->StaticInit(m_base.Get()));

        m_scene = Vantle::SmartPtr<Vantle::GameScene_Hazeland>(new Vantle::GameScene_Hazeland(
            Vantle::AsciiString("Lightmaps/lightingMap.tex"), Vantle::AsciiString("Lightmaps/reflectionMap.tex"), 0.4f));
        m_scene->LoadAssets();
        int const width = kSurfaceWidth;
        int const height = kSurfaceHeight;
        m_camera.SetPosition(_Vector3<float>(0.0f, 0.0f, kCameraDistance));
        m_camera.SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        m_camera.SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
        m_camera.InitPerspective(1.0f, 3000.0f, kViewAngle * float(width) / float(height), kViewAngle);
        m_camera.SetupCamera();
        m_scene->SetCamera(&m_camera);
    }

    void TearDown() override
    {
        m_globe.reset();
        m_scene = Vantle::SmartPtr<Vantle::GameScene_Hazeland>();
        m_world.reset();
        m_base = _GamePropertyPtr<GamePropertyContainer>();
        if (GamePropertyManager::GetInstance() != nullptr)
        {
            GamePropertyManager::Destroy();
        }
        if (m_gameBundle != nullptr)
        {
            FileManager::GetInstance()->RemoveSystem(m_gameBundle);
        }
        StopFeedingMatrices();
        BundleDisplayGLTest::TearDown();
    }

    void ShowGlobe(int current)
    {
        m_world->GetProgress().m_capitalProgression = current;
        m_world->GetProgress().m_previousCapitalProgression = current;
        m_globe = std::make_unique<WorldMap>(&m_host, m_scene.Get(), m_world.get());
        m_globe->Init(_Vector3<float>(0.0f, 0.0f, 0.0f));
    }

    /// One game frame of the globe, then the scene drawn on a cleared surface.
    void Frame(float dt)
    {
        m_globe->Update(dt, _Vector3<float>(0.0f, 0.0f, 0.0f), 1.0f, false);
        m_scene->AddTime(dt);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene->Render();
        glFinish();
    }

    GLPixel At(int x, int y) const
    {
        std::array<u8, 4> rgba = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return GLPixel{rgba[0], rgba[1], rgba[2]};
    }

    GLPixel Centre() const { return At(kSurfaceWidth / 2, kSurfaceHeight / 2); }

    /// The capital markers are gold: strong red and green, little blue.
    static bool IsMarker(GLPixel const& p) { return p.r > 140 && p.g > 90 && p.b < p.g - 40; }

    WorldMapTestSupport::TestHost m_host;
    Vantle::IFileSystem* m_gameBundle = nullptr;
    _GamePropertyPtr<GamePropertyContainer> m_base;
    std::unique_ptr<WorldManager> m_world;
    Vantle::SmartPtr<Vantle::GameScene_Hazeland> m_scene;
    Vantle::VantleCamera m_camera;
    std::unique_ptr<WorldMap> m_globe;
};

TEST_F(WorldMapGLTest, TheCurrentCapitalsMarkerFacesTheViewerOnTheGlobe)
{
    ShowGlobe(1);
    Frame(0.0f);
    GLPixel const centre = Centre();
    EXPECT_TRUE(IsMarker(centre)) << centre.r << " " << centre.g << " " << centre.b;
    // Left of the marker lies the globe: ocean or land, not the black background.
    int const y = kSurfaceHeight / 2;
    GLPixel const side = At(kSurfaceWidth / 2 - kSurfaceHeight / 5, y);
    EXPECT_GT(side.r + side.g + side.b, 60) << side.r << " " << side.g << " " << side.b;
    GLPixel const corner = At(0, 0);
    EXPECT_LT(corner.r + corner.g + corner.b, 30);
}

TEST_F(WorldMapGLTest, AOneSecondTurnOfTheRestingGlobeBringsTheMarkerToTheCentreInHalfASecond)
{
    // The globe faces another capital, then turns back to the current one, whose marker is
    // the largest.
    ShowGlobe(1);
    m_globe->SetSelected(3, true);
    m_globe->StartSlerpToSelected(0.0f);
    m_globe->SetSelected(1, true);
    m_globe->StartSlerpToSelected(1.0f);
    // The resting globe steps the turn twice a frame: three frames are past half of it.
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(kGLFrame);
    }
    // Past half the turn the marker is on its way, not yet at the selection point.
    GLPixel const midway = Centre();
    EXPECT_FALSE(IsMarker(midway)) << midway.r << " " << midway.g << " " << midway.b;
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(kGLFrame);
    }
    GLPixel const arrived = Centre();
    EXPECT_TRUE(IsMarker(arrived)) << arrived.r << " " << arrived.g << " " << arrived.b;
}
TEST_F(WorldMapGLTest, TheCurrentContinentShowsItsLandAndATakenOneItsCharredLook)
{
    // The globe faces the first capital: its continent's white ice lies around the marker. Taken,
    // the same continent shows the dark charred patch laid over its land instead.
    auto countAroundCentre = [this](auto&& is) {
        int count = 0;
        for (int y = kSurfaceHeight / 2 - 4; y <= kSurfaceHeight / 2 + 4; ++y)
        {
            for (int x = kSurfaceWidth / 2 - 4; x <= kSurfaceWidth / 2 + 4; ++x)
            {
                count += is(At(x, y)) ? 1 : 0;
            }
        }
        return count;
    };
    auto isIce = [](GLPixel const& p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    auto isCharred = [](GLPixel const& p) { return p.r < 110 && p.r > p.b && p.g > p.b - 10 && p.b < 80; };
    ShowGlobe(0);
    Frame(0.0f);
    EXPECT_GT(countAroundCentre(isIce), 2);
    EXPECT_EQ(0, countAroundCentre(isCharred));

    m_globe->GetCity(0)->ToCompleted();
    Frame(0.0f);
    EXPECT_EQ(0, countAroundCentre(isIce));
    EXPECT_GT(countAroundCentre(isCharred), 2);
}
} // namespace
