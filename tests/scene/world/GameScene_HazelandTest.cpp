/*
 * Runs a whole scene against a real GL context: a small city of buildings, single robots and a
 * crowd is stepped, drawn and read back. The fixture owns the city's models and the scenes made
 * from them, and RunFrames supplies the cycle the tests share: advance time, clear, render. Some
 * tests look at what the scene stores, such as lights, coefficients, crowds and materials; others
 * look at the draw lists and statistics a frame leaves behind, or at the pixels. Scenes have to be
 * released before the city and the display.
 */
#include "scene/world/TestCity.h"

#include "renderer/DisplayGLTestSupport.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/TextureManager.h"
#include "scene/AnimDataFile.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/OmniLight.h"
#include "scene/SphericalHarmonicProcessor.h"
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"
#include "scene/crowd/SkinModelBatchBase.h"
#include "scene/crowd/SkinModelCrowd.h"
#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"
#include "scene/materials/Hazeland_CoreMaterial_Static.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "scene/world/GameScene_Hazeland.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Vantle::AsciiString;
using Vantle::GameBinModel;
using Vantle::GameScene_Hazeland;
using Vantle::GameSkinModel;
using Vantle::SmartPtr;
using VantleWorldTest::CityLayout;
using VantleWorldTest::TestCity;

char const* const kLightingMap = "Lightmaps/lightingMap.tex";
char const* const kReflectionMap = "Lightmaps/reflectionMap.tex";
// The scale handed to the harmonic processing of the lighting map. The cache test relies on its
// differing from 0.25.
const float kFactor = 0.4f;
const float kFrameTime = 1.0f / 60.0f;
const unsigned int kProbeSystemId = 0x9B0E;
// The picture's background, cleared before the scene draws.
const std::array<u8, 4> kClearColour = {25, 51, 76, 255};

typedef std::vector<u8> Picture;

class GameScene_HazelandTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        // A skip raised in the base SetUp leaves only that method, so it has to be asked for here.
        // Without the return, the city would be loaded with no display behind it.
        if (IsSkipped())
        {
            return;
        }
        FeedIdentityMatrices();
        m_city = std::make_unique<TestCity>(VANTLE_WORLD_BUNDLE_DIR);
        std::string error;
        ASSERT_TRUE(m_city->LoadModels(error)) << error;
    }

    // Undoes SetUp backwards: scenes first, then the city whose models they hold, then the matrix
    // feed, and the display last. After a skipped SetUp, m_city is still null, and resetting it
    // does nothing.
    void TearDown() override
    {
        m_scenes.clear();
        m_city.reset();
        StopFeedingMatrices();
        BundleDisplayGLTest::TearDown();
    }

    // The returned reference survives later calls: the vector holds pointers, so its growth moves
    // those and not the scenes. It ends with m_scenes.clear() or TearDown.
    GameScene_Hazeland& MakeScene(char const* lightingMap = kLightingMap, float factor = kFactor)
    {
        m_scenes.push_back(SmartPtr<GameScene_Hazeland>(
            new GameScene_Hazeland(AsciiString(lightingMap), AsciiString(kReflectionMap), factor)));
        m_scenes.back()->LoadAssets();
        return *m_scenes.back();
    }

    // The city is laid out for the surface's width and height, so the picture tests can rely on
    // where it appears.
    GameScene_Hazeland& MakeCity(CityLayout const& layout = TestCity::SmallCity())
    {
        GameScene_Hazeland& scene = MakeScene();
        m_city->Populate(scene, layout, GetContext().GetWidth(), GetContext().GetHeight());
        return scene;
    }

    /// Steps the scene like the game does, frames times, clearing the picture before each draw.
    void RunFrames(GameScene_Hazeland& scene, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            scene.AddTime(kFrameTime);
            // Dividing a byte by 255 gives back the same byte in an 8-bit buffer, so untouched
            // pixels equal kClearColour exactly.
            glClearColor(kClearColour[0] / 255.0f, kClearColour[1] / 255.0f, kClearColour[2] / 255.0f, 1.0f);
            glClearDepthf(1.0f);
            // glClear obeys the depth mask. If the previous frame left depth writes off, the old
            // depth would survive the clear and hide the new frame's surfaces.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene.Render();
        }
        glFinish();
    }

    // Rows run from the bottom up, as glReadPixels delivers them: the first row is the lower edge
    // of the picture.
    Picture ReadPicture()
    {
        int const width = GetContext().GetWidth();
        int const height = GetContext().GetHeight();
        Picture pixels(size_t(width) * size_t(height) * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    SmartPtr<GameSkinModel> MakeRobot() { return m_city->GetRobotFile()->CreateGameSkinModel(); }
    SmartPtr<GameBinModel> MakeBuilding() { return m_city->GetBuildingFile()->CreateGameBinModel(); }

    std::unique_ptr<TestCity> m_city;
    std::vector<SmartPtr<GameScene_Hazeland>> m_scenes;
};

// An expected light, with its direction as a plain vector before it is scaled to length 1.
struct LightRow
{
    float x, y, z;
    u32 colour;
};

TEST_F(GameScene_HazelandTest, NewSceneHasTheThreeDefaultLightsAndNeutralSettings)
{
    // LoadAssets is not called, so what is checked is the constructor's work alone; the
    // coefficients and the default texture are therefore still absent at the end.
    GameScene_Hazeland scene(AsciiString(kLightingMap), AsciiString(kReflectionMap), kFactor);
    LightRow const rows[] = {
        {0.0f, 1.0f, -1.0f, 0x00FFFFF0u},
        {2.0f, -1.0f, -0.5f, 0x00C8C8FFu},
        {-2.0f, -1.0f, -0.5f, 0x00DCDCFFu},
    };
    ASSERT_EQ(3u, scene.GetDirectionalLights().size());
    for (size_t i = 0; i < 3; ++i)
    {
        GameScene_Hazeland::DirectionalLight const& light = scene.GetDirectionalLights()[i];
        // The scene keeps unit directions. For the first row the length is the square root of 2,
        // so (0, 1, -1) is expected as about (0, 0.707, -0.707).
        float const length = std::sqrt(rows[i].x * rows[i].x + rows[i].y * rows[i].y + rows[i].z * rows[i].z);
        EXPECT_FLOAT_EQ(rows[i].x / length, light.direction.x) << "light " << i;
        EXPECT_FLOAT_EQ(rows[i].y / length, light.direction.y) << "light " << i;
        EXPECT_FLOAT_EQ(rows[i].z / length, light.direction.z) << "light " << i;
        EXPECT_EQ(rows[i].colour, light.colour.GetARGB()) << "light " << i;
        EXPECT_EQ(rows[i].colour, light.specularColour.GetARGB()) << "light " << i;
        EXPECT_EQ(1.0f, light.brightness) << "light " << i;
    }
    // Growing the list default-constructs a light, which must be usable as it is: pointing along
    // -z, white, brightness 1.
    scene.GetDirectionalLights().resize(4);
    GameScene_Hazeland::DirectionalLight const& grown = scene.GetDirectionalLights()[3];
    EXPECT_EQ(-1.0f, grown.direction.z);
    EXPECT_EQ(0xFFFFFFFFu, grown.colour.GetARGB());
    EXPECT_EQ(1.0f, grown.brightness);

    EXPECT_EQ(1.0f, scene.GetAmbientScale());
    EXPECT_EQ(0.0, scene.GetTime());
    EXPECT_EQ(nullptr, scene.GetSHCoefficients());
    EXPECT_FALSE(scene.GetDefaultTexture());
    EXPECT_EQ(&scene, scene.GetScenegraph().GetScene());
}

TEST_F(GameScene_HazelandTest, LoadAssetsLightsFromTheLightingMapAndMakesAMagentaDefault)
{
    GameScene_Hazeland& scene = MakeScene();
    ASSERT_TRUE(scene.GetLightingMap());
    ASSERT_TRUE(scene.GetReflectionMap());
    EXPECT_EQ(1, scene.GetReflectionMap()->m_forceNoMipMaps);
    ASSERT_NE(nullptr, scene.GetSHCoefficients());

    // Computes the coefficients again, apart from the scene. The same picture, scale and code must
    // give the same floats, so they are compared exactly.
    std::unique_ptr<Vantle::SphericalHarmonicProcessor> processor(new Vantle::SphericalHarmonicProcessor());
    processor->SetScale(kFactor);
    std::unique_ptr<float[]> const expected = processor->InputTexture(AsciiString(kLightingMap));
    for (int i = 0; i < Vantle::SphericalHarmonicProcessor::kResultCount; ++i)
    {
        EXPECT_EQ(expected[i], scene.GetSHCoefficients()[i]) << "coefficient value " << i;
    }
    // The sky is brighter than black in every channel.
    EXPECT_GT(scene.GetSHCoefficients()[0], 0.0f);

    SmartPtr<Vantle::Texture2D> const& fallback = scene.GetDefaultTexture();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(1, fallback->GetInfo().width);
    EXPECT_EQ(1, fallback->GetInfo().height);
    // The texture is also registered under its name, and a lookup has to find this very object and
    // not a second copy.
    EXPECT_EQ(fallback.Get(),
              Vantle::TextureManager::GetInstance()->Find(AsciiString(GameScene_Hazeland::kDefaultTextureName)).Get());

    // Drawn over the whole surface, the default texture is magenta.
    GLuint framebuffer = 0;
    GLuint const name = fallback->GetGLTextureName();
    ASSERT_NE(0u, name);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // OpenGL ES 2.0 cannot read a texture back directly, so it is attached to a framebuffer and
    // its single pixel is read from there.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    u8 pixel[4] = {0, 0, 0, 0};
    // A driver need not accept the texture's format as a render target; in that case the colour
    // goes unchecked.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(255, pixel[0]);
        EXPECT_EQ(0, pixel[1]);
        EXPECT_EQ(255, pixel[2]);
    }
    // Binds the surface's own framebuffer again before deleting the temporary one, so later
    // drawing and reading go where the context expects.
    glBindFramebuffer(GL_FRAMEBUFFER, GetContext().GetFramebuffer());
    glDeleteFramebuffers(1, &framebuffer);
}

// The coefficients are kept by lighting map name and factor. The test swaps the picture behind an
// unchanged name to tell a remembered result from a new computation.
TEST_F(GameScene_HazelandTest, CoefficientsAreComputedOncePerLightingMapAndFactor)
{
    VantleTestSupport::TemporaryFolder folder;
    // A name of its own: the other tests use the bundle's lighting map with the same factor, and a
    // result remembered from them would spoil the first computation here.
    std::string const probe = "Lightmaps/worldCacheProbe.tex";
    std::filesystem::create_directories(folder / "Lightmaps");
    std::string const bundle = VANTLE_WORLD_BUNDLE_DIR;
    VantleTestSupport::WriteFile(folder / probe, VantleTestSupport::ReadFile(bundle + "/" + kLightingMap));
    Vantle::FileSystem_Direct* probes = new Vantle::FileSystem_Direct;
    probes->Initialise(folder.Path().c_str(), true);
    FileManager::GetInstance()->AddSystem(probes, kProbeSystemId, 1);

    GameScene_Hazeland& first = MakeScene(probe.c_str());
    ASSERT_NE(nullptr, first.GetSHCoefficients());
    // Another picture under the same name: a scene with the same factor still takes the
    // coefficients of the first computation; another factor computes them from the new picture.
    VantleTestSupport::WriteFile(folder / probe, VantleTestSupport::ReadFile(bundle + "/" + kReflectionMap));
    GameScene_Hazeland& same = MakeScene(probe.c_str());
    GameScene_Hazeland& other = MakeScene(probe.c_str(), 0.25f);

    std::unique_ptr<Vantle::SphericalHarmonicProcessor> processor(new Vantle::SphericalHarmonicProcessor());
    processor->SetScale(0.25f);
    // Has to happen before the file system is removed, because the second picture can be reached
    // under the probe name only through it.
    std::unique_ptr<float[]> const fresh = processor->InputTexture(AsciiString(probe.c_str()));
    FileManager::GetInstance()->RemoveSystem(probes);

    ASSERT_NE(nullptr, same.GetSHCoefficients());
    ASSERT_NE(nullptr, other.GetSHCoefficients());
    bool anyDifferent = false;
    for (int i = 0; i < Vantle::SphericalHarmonicProcessor::kResultCount; ++i)
    {
        EXPECT_EQ(first.GetSHCoefficients()[i], same.GetSHCoefficients()[i]) << "coefficient value " << i;
        EXPECT_EQ(fresh[i], other.GetSHCoefficients()[i]) << "coefficient value " << i;
        // Multiplying by 0.25 / 0.4 = 0.625 brings the first result to the second factor. What
        // difference is left comes from the pictures; without one, the checks above could not tell
        // a new computation from a remembered one.
        anyDifferent = anyDifferent || std::fabs(first.GetSHCoefficients()[i] * 0.25f / kFactor - fresh[i]) > 1e-4f;
    }
    EXPECT_TRUE(anyDifferent) << "the second picture must light differently from the first";
}

TEST_F(GameScene_HazelandTest, MissingMapsLeaveNoCoefficientsYetTheCityDraws)
{
    GameScene_Hazeland& scene = MakeScene("Lightmaps/missing.tex");
    EXPECT_FALSE(scene.GetLightingMap());
    EXPECT_EQ(nullptr, scene.GetSHCoefficients());
    // The default texture does not depend on the lighting map, so surfaces have something to fall
    // back on even here.
    EXPECT_TRUE(scene.GetDefaultTexture());
    m_city->Populate(scene, TestCity::SmallCity(), GetContext().GetWidth(), GetContext().GetHeight());
    RunFrames(scene, 2);
    EXPECT_GT(scene.GetScenegraph().GetStatistic(Vantle::Renderer::Scenegraph::Statistic_DrawCalls), 0u);
}

TEST_F(GameScene_HazelandTest, ModelsOnTheirOwnAreStoredOnceAndGetTheirMaterials)
{
    GameScene_Hazeland& scene = MakeScene();
    SmartPtr<GameSkinModel> const robot = MakeRobot();
    SmartPtr<GameBinModel> const building = MakeBuilding();
    // Adding the same model again must change nothing. A second entry would draw it twice and
    // would outlive the single removal below.
    scene.AddGameSkinModel(robot);
    scene.AddGameSkinModel(robot);
    scene.AddGameBinModel(building);
    scene.AddGameBinModel(building);
    EXPECT_EQ(1u, scene.GetSkinModels().size());
    EXPECT_EQ(1u, scene.GetBinModels().size());
    EXPECT_TRUE(scene.GetCrowds().empty());

    for (Vantle::GameSkinModel_DrawSurf& surface : robot->GetDrawSurfaces())
    {
        auto* material = dynamic_cast<Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel*>(surface.m_coreMaterial.Get());
        ASSERT_NE(nullptr, material) << surface.m_name._GetPtr();
        // The material points back at its surface inside the model, so surfaces must keep their
        // address while the material is in use.
        EXPECT_EQ(&surface, material->GetDrawSurface());
        // The material is made for the number of bones per vertex of the surface's own mesh, found
        // through m_meshIndex.
        EXPECT_EQ(robot->GetModelFile()->GetMesh(u32(surface.m_meshIndex))->m_bonesPerVertex, material->GetBonesUsed());
    }
    for (Vantle::GameBinModel_DrawSurf& surface : building->m_drawSurfaces)
    {
        auto* material = dynamic_cast<Vantle::Hazeland_CoreMaterial_Static*>(surface.coreMaterial.Get());
        ASSERT_NE(nullptr, material) << surface.name._GetPtr();
        EXPECT_EQ(&surface, material->GetDrawSurface());
    }

    scene.RemoveGameSkinModel(robot);
    scene.RemoveGameBinModel(building);
    // An empty pointer is accepted and ignored.
    scene.RemoveGameSkinModel(SmartPtr<GameSkinModel>());
    EXPECT_TRUE(scene.GetSkinModels().empty());
    EXPECT_TRUE(scene.GetBinModels().empty());
}

TEST_F(GameScene_HazelandTest, CrowdsAreMadeByNameAndStaticOnesGoWithTheirLastModel)
{
    GameScene_Hazeland& scene = MakeScene();
    SmartPtr<GameSkinModel> const walker = MakeRobot();
    SmartPtr<GameBinModel> const house = MakeBuilding();
    // Shows the two ways into a crowd: the name passed along with the model, which the scene then
    // writes to m_crowdName, or the name set on the model beforehand.
    scene.AddGameSkinModel(walker, AsciiString("walkers"));
    house->m_crowdName = AsciiString("houses");
    scene.AddGameBinModel(house);
    ASSERT_EQ(2u, scene.GetCrowds().size());
    EXPECT_EQ(AsciiString("walkers"), walker->m_crowdName);
    EXPECT_TRUE(scene.GetSkinModels().empty());
    EXPECT_TRUE(scene.GetBinModels().empty());
    // Holds the crowd on its own, so it can still be inspected after its last model has gone.
    SmartPtr<Vantle::SkinModelCrowd> const walkers = scene.GetCrowds().at(AsciiString("walkers"));
    ASSERT_EQ(1u, walkers->GetSkinModels().size());
    // Every batch of a new crowd gets its crowd material from the scene.
    for (auto const& batch : walkers->GetBatches())
    {
        EXPECT_TRUE(batch->m_crowdMaterial) << "a batch without a material";
    }

    // The two kinds part here: a crowd of static models disappears with its last one, while a
    // crowd of skinned models stays in the scene, empty, under its name.
    scene.RemoveGameBinModel(house);
    EXPECT_EQ(0u, scene.GetCrowds().count(AsciiString("houses")));
    scene.RemoveGameSkinModel(walker);
    ASSERT_EQ(1u, scene.GetCrowds().count(AsciiString("walkers")));
    EXPECT_TRUE(walkers->GetSkinModels().empty());
}

TEST_F(GameScene_HazelandTest, AModelMovesBetweenCrowdsAndAnUnpreparedFileIsDrawnOnItsOwn)
{
    GameScene_Hazeland& scene = MakeScene();
    SmartPtr<GameSkinModel> const robot = MakeRobot();
    scene.AddGameSkinModel(robot, AsciiString("first"));
    // Adding a model under another name moves it. It must leave "first", or it would be drawn by
    // two crowds.
    scene.AddGameSkinModel(robot, AsciiString("second"));
    EXPECT_TRUE(scene.GetCrowds().at(AsciiString("first"))->GetSkinModels().empty());
    EXPECT_EQ(1u, scene.GetCrowds().at(AsciiString("second"))->GetSkinModels().size());

    // The same robot from a file not prepared for crowds cannot be baked: it is drawn alone.
    SmartPtr<Vantle::SkinModelFile> const plain(
        Vantle::SkinModelFile::LoadSkinModelFile(AsciiString(TestCity::kRobotFile), true));
    SmartPtr<Vantle::AnimDataFile> const animation(
        Vantle::AnimDataFile::LoadAnimDataFile(AsciiString(TestCity::kRobotAnimationFile)));
    ASSERT_TRUE(plain && animation);
    plain->AddAnimationFromAnimDataFile(animation.Get(), false);
    SmartPtr<GameSkinModel> const loner = plain->CreateGameSkinModel();
    // The loner asks for an existing crowd. It ends up among the single models, and "second" still
    // holds just the robot.
    loner->m_crowdName = AsciiString("second");
    scene.AddGameSkinModel(loner);
    EXPECT_EQ(1u, scene.GetSkinModels().size());
    EXPECT_EQ(1u, scene.GetCrowds().at(AsciiString("second"))->GetSkinModels().size());
}

TEST_F(GameScene_HazelandTest, DrawListHoldsEverySurfaceOfTheCity)
{
    CityLayout const layout = TestCity::SmallCity();
    GameScene_Hazeland& scene = MakeCity(layout);
    RunFrames(scene, 1);

    u32 const buildingSurfaces = m_city->GetBuildingFile()->GetMeshCount();
    // The first figure's surface count stands for each figure in the sums below.
    u32 const robotSurfaces = u32(m_city->GetFigures().front()->GetDrawSurfaces().size());
    SmartPtr<Vantle::SkinModelCrowd> const crowd = scene.GetCrowds().at(AsciiString(TestCity::kCrowdName));
    u32 const batches = u32(crowd->GetBatches().size());
    ASSERT_GT(batches, 0u);

    Vantle::Renderer::Scenegraph& graph = scene.GetScenegraph();
    Vantle::Renderer::DrawList const& solid = graph.GetSolidList();
    EXPECT_EQ(0u, graph.GetAlphaList().GetCount());
    // Models drawn alone add one entry per surface. The crowd adds one per batch, however many
    // models it holds.
    ASSERT_EQ(layout.buildings * buildingSurfaces + layout.figures * robotSurfaces + batches, solid.GetCount());
    // Models hand their surfaces in the scene's order: the robots drawn alone, the buildings,
    // then one surface per crowd batch.
    u32 index = 0;
    for (SmartPtr<GameSkinModel> const& figure : m_city->GetFigures())
    {
        for (Vantle::GameSkinModel_DrawSurf const& surface : figure->GetDrawSurfaces())
        {
            EXPECT_EQ(surface.m_coreMaterial.Get(), solid.GetSurface(index++).material);
        }
    }
    for (SmartPtr<GameBinModel> const& building : m_city->GetBuildings())
    {
        for (Vantle::GameBinModel_DrawSurf const& surface : building->m_drawSurfaces)
        {
            Vantle::Renderer::DrawSurface_Ref const& drawn = solid.GetSurface(index++);
            EXPECT_EQ(surface.coreMaterial.Get(), drawn.material);
            // The material alone would not show that the entry has this building's place; m[12] is
            // the x translation of its world matrix.
            EXPECT_EQ(building->m_transform.m[12], drawn.world.m[12]);
        }
    }
    for (auto const& batch : crowd->GetBatches())
    {
        EXPECT_EQ(static_cast<Vantle::RendererMaterial*>(batch->m_crowdMaterial.Get()), solid.GetSurface(index++).material);
    }
    // The two statistics cover the models drawn alone. The crowd's batches are in the list but in
    // neither count.
    EXPECT_EQ(layout.buildings * buildingSurfaces,
              graph.GetStatistic(Vantle::Renderer::Scenegraph::Statistic_BinModelSurfs));
    EXPECT_EQ(layout.figures * robotSurfaces,
              graph.GetStatistic(Vantle::Renderer::Scenegraph::Statistic_SkinModelSurfs));
}

TEST_F(GameScene_HazelandTest, StaticAndSkinnedModelsAreDrawnOnlyWhileTheirSwitchIsOn)
{
    CityLayout const layout = TestCity::SmallCity();
    GameScene_Hazeland& scene = MakeCity(layout);
    u32 const buildingSurfaces = m_city->GetBuildingFile()->GetMeshCount();
    u32 const robotSurfaces = u32(m_city->GetFigures().front()->GetDrawSurfaces().size());
    Vantle::Renderer::Scenegraph& graph = scene.GetScenegraph();
    struct Case
    {
        bool m_binModels;
        bool m_skinModels;
    };
    // The last case turns both on again, which shows that a switch takes nothing out of the scene
    // for good.
    for (Case const& drawn : {Case{false, true}, Case{true, false}, Case{true, true}})
    {
        // Fresh flags for each case, so the settings not named here keep their defaults.
        GameScene_Hazeland::DrawFlags flags;
        flags.m_binModels = drawn.m_binModels;
        flags.m_skinModels = drawn.m_skinModels;
        scene.SetDrawFlags(flags);
        RunFrames(scene, 1);
        EXPECT_EQ(drawn.m_binModels ? layout.buildings * buildingSurfaces : 0u,
                  graph.GetStatistic(Vantle::Renderer::Scenegraph::Statistic_BinModelSurfs));
        EXPECT_EQ(drawn.m_skinModels ? layout.figures * robotSurfaces : 0u,
                  graph.GetStatistic(Vantle::Renderer::Scenegraph::Statistic_SkinModelSurfs));
    }
}

// A software driver starts on the scene while the rest of the frame is built.
TEST_F(GameScene_HazelandTest, ADrawnSceneIsHandedToTheDevice)
{
    GameScene_Hazeland& scene = MakeCity();
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    // The count belongs to the display, not to the scene, so only its growth says something: one
    // submission for each of the two frames.
    u64 const before = display->GetDrawingSubmissionCount();
    RunFrames(scene, 2);
    EXPECT_EQ(display->GetDrawingSubmissionCount(), before + 2);
}

TEST_F(GameScene_HazelandTest, TheCityDrawsTheSamePictureEveryRun)
{
    GameScene_Hazeland& firstScene = MakeCity();
    RunFrames(firstScene, 3);
    Picture const first = ReadPicture();
    // Releases the first scene before the second city loads, so the second run does not draw
    // beside it.
    m_scenes.clear();

    // Loads the models anew instead of using m_city, so that matching pictures also cover loading
    // and animation from the start. Both runs take three frames, because the animation depends on
    // the time passed.
    TestCity secondCity(VANTLE_WORLD_BUNDLE_DIR);
    std::string error;
    ASSERT_TRUE(secondCity.LoadModels(error)) << error;
    GameScene_Hazeland& secondScene = MakeScene();
    secondCity.Populate(secondScene, TestCity::SmallCity(), GetContext().GetWidth(), GetContext().GetHeight());
    RunFrames(secondScene, 3);
    Picture const second = ReadPicture();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the two runs drew different pictures";

    int const width = GetContext().GetWidth();
    int const height = GetContext().GetHeight();
    auto pixel = [&](int x, int y) {
        // Four bytes a pixel, rows from the bottom: with a width of 100, pixel (2, 1) starts at
        // byte (100 + 2) * 4 = 408. So y = height - 1 is the top row.
        u8 const* p = &first[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return std::array<u8, 4>{p[0], p[1], p[2], p[3]};
    };
    // The sky above the city stays the background; the middle shows the city, lit, and no
    // surface falls back to the magenta stand-in.
    EXPECT_EQ(kClearColour, pixel(width / 2, height - 1));
    EXPECT_NE(kClearColour, pixel(width / 2, height / 3));
    int drawn = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            std::array<u8, 4> const p = pixel(x, y);
            EXPECT_FALSE(p[0] == 255 && p[1] == 0 && p[2] == 255) << "magenta at " << x << ", " << y;
            drawn += p != kClearColour ? 1 : 0;
        }
    }
    // The city has to cover more than an eighth of the surface; otherwise an almost empty picture
    // would pass the comparison above.
    EXPECT_GT(drawn, width * height / 8);
}

TEST_F(GameScene_HazelandTest, DrawListsKeepTheirSizeOverManyFrames)
{
    GameScene_Hazeland& scene = MakeCity();
    // The first frame brings the lists to their working size. From then on neither count nor
    // capacity may move, so a list that is not emptied between frames shows at once.
    RunFrames(scene, 1);
    Vantle::Renderer::Scenegraph& graph = scene.GetScenegraph();
    u32 const count = graph.GetSolidList().GetCount();
    u32 const capacity = graph.GetSolidList().GetCapacity();
    for (int frame = 0; frame < 600; ++frame)
    {
        RunFrames(scene, 1);
        ASSERT_EQ(count, graph.GetSolidList().GetCount()) << "frame " << frame;
        ASSERT_EQ(capacity, graph.GetSolidList().GetCapacity()) << "frame " << frame;
        ASSERT_EQ(count, u32(graph.GetSurfaces().size())) << "frame " << frame;
    }
    // One frame above and 600 in the loop make 601 steps, about 10.02 seconds. The tolerance calls
    // for a sum in double: near 10 a float moves in steps of about 1e-6, and the rounding would
    // add up.
    EXPECT_NEAR(601.0 * kFrameTime, scene.GetTime(), 1e-6);
}

TEST_F(GameScene_HazelandTest, AnOverwhelmingLightSaturatesItsPriorityOnEverySurface)
{
    GameScene_Hazeland& scene = MakeCity();
    SmartPtr<Vantle::Renderer::OmniLight> light(new Vantle::Renderer::OmniLight());
    light->position = _Vector3<float>(8.0f, 2.0f, -8.0f);
    // The radius takes in the whole city, and the intensity pushes a priority far past 2147483647,
    // the largest value an i32 can hold.
    light->radius = 1.0e6f;
    light->intensity = 1.0e30f;
    light->colour[0] = light->colour[1] = light->colour[2] = 1.0f;
    scene.GetOmniLights().push_back(light);
    RunFrames(scene, 2);
    // A surface thinner than one unit on some axis overlaps the light by a volume truncated to
    // zero; every other one saturates rather than wrapping to a negative priority.
    u32 saturated = 0;
    for (Vantle::Renderer::DrawSurface_Ref* surface : scene.GetScenegraph().GetSurfaces())
    {
        // Culled surfaces are left out, since the check that follows expects exactly one light on
        // a surface.
        if (surface->culled)
        {
            continue;
        }
        ASSERT_EQ(1u, surface->lights.size());
        i32 const priority = surface->lights.front()->priority;
        EXPECT_TRUE(priority == 0 || priority == INT32_MAX) << priority;
        saturated += priority == INT32_MAX ? 1u : 0u;
    }
    // Without this the test would also pass if each priority came out as zero.
    EXPECT_GT(saturated, 0u);
}

TEST_F(GameScene_HazelandTest, ADepthMapTargetGetsTheSolidSurfacesDrawnIntoIt)
{
    GameScene_Hazeland& scene = MakeCity();
    RunFrames(scene, 1);
    // The baseline for the doubled count, taken from the same city without a target, so it counts
    // the forward pass alone.
    u32 const drawnAlone = scene.GetScenegraph().GetStatistic(Vantle::Renderer::Scenegraph::Statistic_OpaqueSurfaces);
    ASSERT_GT(drawnAlone, 0u);

    SmartPtr<Vantle::Texture2DRenderTarget> const target =
        Vantle::Texture2DRenderTarget::CreateRenderTargetAbs(u32(GetContext().GetWidth()), u32(GetContext().GetHeight()));
    ASSERT_TRUE(target);
    scene.SetDepthMapTarget(target);
    RunFrames(scene, 1);
    // Every unculled solid surface is drawn once into the depth map and once in the forward pass.
    EXPECT_EQ(2 * drawnAlone, scene.GetScenegraph().GetStatistic(Vantle::Renderer::Scenegraph::Statistic_OpaqueSurfaces));
    // Copies the target's picture into memory. The data is handed back through DestroyData once
    // the pixels are counted.
    Vantle::TextureSource::Data* image = target->GenerateData();
    ASSERT_NE(nullptr, image);
    unsigned size = 0;
    u8 const* pixels = image->GetLayer(0, 0, size);
    u32 covered = 0;
    // The bound i + 3 < size keeps the three channels read inside the layer, and a size of 0 skips
    // the loop.
    for (unsigned i = 0; i + 3 < size; i += 4)
    {
        covered += (pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255) ? 1u : 0u;
    }
    target->DestroyData(image);
    // The target was cleared to white; the city's surfaces cover part of it.
    EXPECT_GT(covered, 0u);
    // size is in bytes, so size / 4 is the number of pixels. Equality would mean that no white
    // background was left.
    EXPECT_LT(covered, size / 4);
}

TEST_F(GameScene_HazelandTest, WorkerMaterialsAreMadeWithoutProgramsAndCutLooseFromTheirModel)
{
    // A texture the job could not load is not tried again off the render thread.
    SmartPtr<Vantle::BinModelFile> const building(
        Vantle::BinModelFile::LoadBinModelFile(AsciiString(TestCity::kBuildingFile)));
    ASSERT_TRUE(building);
    // Sets just the name on a file loaded for this test, so the city's own building file stays as
    // it was and the named texture is not loaded.
    building->GetMesh(0)->m_material.SetDiffuseTextureName(AsciiString(kLightingMap));
    std::vector<SmartPtr<Vantle::RendererMaterial>> textured;
    GameScene_Hazeland::PrepareWorkerMaterials(SmartPtr<Vantle::SkinModelFile>(), building, textured);
    ASSERT_FALSE(textured.empty());
    EXPECT_FALSE(textured.front()->GetDiffuseTexture());

    std::vector<SmartPtr<Vantle::RendererMaterial>> materials;
    GameScene_Hazeland::PrepareWorkerMaterials(m_city->GetRobotFile(), SmartPtr<Vantle::BinModelFile>(), materials);
    // One material for each mesh of the file, without a scene or a lasting model instance.
    ASSERT_EQ(m_city->GetRobotFile()->GetMeshCount(), materials.size());
    for (SmartPtr<Vantle::RendererMaterial> const& material : materials)
    {
        auto* skinned = dynamic_cast<Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel*>(material.Get());
        ASSERT_NE(nullptr, skinned);
        // The material must not keep a pointer to a surface of the model it was made from, since
        // that model does not outlive the preparation.
        EXPECT_EQ(nullptr, skinned->GetDrawSurface());
        EXPECT_FALSE(skinned->AreBuffersCreated());
    }
    // Emptied so that the count below covers the building's materials alone.
    materials.clear();
    GameScene_Hazeland::PrepareWorkerMaterials(SmartPtr<Vantle::SkinModelFile>(), m_city->GetBuildingFile(), materials);
    ASSERT_EQ(m_city->GetBuildingFile()->GetMeshCount(), materials.size());
    for (SmartPtr<Vantle::RendererMaterial> const& material : materials)
    {
        auto* fixed = dynamic_cast<Vantle::Hazeland_CoreMaterial_Static*>(material.Get());
        ASSERT_NE(nullptr, fixed);
        EXPECT_EQ(nullptr, fixed->GetDrawSurface());
        // Taking the load over on the main thread builds the programs.
        EXPECT_TRUE(material->RefreshShaders(true, false));
    }
}

} // namespace
