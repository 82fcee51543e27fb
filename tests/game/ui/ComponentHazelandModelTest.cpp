// The 3D model component: what its names load, how its model enters and leaves the current
// state's scene, where it is placed behind the component, and the picture the scene draws.
#include "game/ui/ComponentHazelandModel.h"

#include "ui/UITestSupport.h"

#include "renderer/DisplayGLTestSupport.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "definitions/ComponentBuilderManager.h"
#include "game/world/IGameHost.h"
#include "renderer/VantleCamera.h"
#include "scene/AnimDataFile.h"
#include "scene/GameBinModel.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "scene/world/GameScene_Hazeland.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/ComponentScreen.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace ComponentHazelandModelTestLocal
{
const unsigned int kGameBundleSystemId = 0x61B1;
const float kCameraDistance = 1000.0f;
const float kNearClip = 10.0f;
const float kFarClip = 3000.0f;
const float kViewAngle = 30.0f;
const float kFrame = 1.0f / 60.0f;
const char* const kStaticModel = "UI/mapBase0.binmodel";
const char* const kOtherStaticModel = "UI/mapBase2.binmodel";
const char* const kSkinnedModel = "UI/mapCities0.skinmodel";
const char* const kCitiesAnimation = "UI/mapCities1.animdata";

/// The UI tests' fixture, reached from a GL test: the manager, its memory files and the
/// components a test makes.
class UIPart : public UITestSupport::UIFixture
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void TestBody() override {}
    using UIFixture::InitFromProject;
    using UIFixture::MakeScreen;
    using UIFixture::MakeUnder;
    using UIFixture::NextFrame;
    using UIFixture::Manager;
    using UIFixture::WriteBuiltInDefinition;
    using UIFixture::WriteScreen;
};

/// A headless GL context with the bundle's scene shaders and the built bundle's models, the UI
/// manager, and a game host whose current 3D scene is the test's, seen by a camera straight down
/// the z axis onto the origin.
class ComponentHazelandModelTest : public VantleRendererTest::DisplayGLTest, public IGameHost
{
protected:
    void SetUp() override
    {
        DisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise(VANTLE_GAME_BUNDLE_DIR, true);
        FileManager::GetInstance()->AddSystem(bundle, kGameBundleSystemId, 0);
        m_gameBundle = bundle;
        m_ui = std::make_unique<UIPart>();
        m_ui->Start();
        // The workspace is the surface, so UI positions are its pixels.
        InitProject(kSurfaceWidth, kSurfaceHeight);
        UIPart::Manager().SetScreenSize(float(kSurfaceWidth), float(kSurfaceHeight));
        m_screen = m_ui->MakeScreen("modelScreen");
        m_sceneOwner = Vantle::SmartPtr<Vantle::GameScene_Hazeland>(new Vantle::GameScene_Hazeland(
            Vantle::AsciiString("Lightmaps/lightingMap.tex"), Vantle::AsciiString("Lightmaps/reflectionMap.tex"), 0.4f));
        m_sceneOwner->LoadAssets();
        m_camera.SetPosition(_Vector3<float>(0.0f, 0.0f, kCameraDistance));
        m_camera.SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        m_camera.SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
        m_camera.InitPerspective(kNearClip, kFarClip, kViewAngle * float(kSurfaceWidth) / float(kSurfaceHeight), kViewAngle);
        m_camera.SetupCamera();
        m_sceneOwner->SetCamera(&m_camera);
        m_scene = m_sceneOwner.Get();
        IGameHost::Set(this);
    }

    void TearDown() override
    {
        if (m_ui)
        {
            m_ui->Stop();
            m_ui.reset();
        }
        IGameHost::Set(nullptr);
        m_sceneOwner = Vantle::SmartPtr<Vantle::GameScene_Hazeland>();
        if (m_gameBundle != nullptr)
        {
            FileManager::GetInstance()->RemoveSystem(m_gameBundle);
        }
        DisplayGLTest::TearDown();
    }

    static void InitProject(int width, int height)
    {
        std::string const w = std::to_string(width);
        std::string const h = std::to_string(height);
        std::string const project = "<uiproject><projectinfo><name>models</name><rootPath>ui</rootPath><workspaceWidth>" + w +
                                    "</workspaceWidth><workspaceHeight>" + h +
                                    "</workspaceHeight></projectinfo><skulayout><skuDefinition><name>phone</name>"
                                    "<viewportWidth>" + w + "</viewportWidth><viewportHeight>" + h +
                                    "</viewportHeight></skuDefinition></skulayout></uiproject>";
        UIPart::InitFromProject(project.c_str(), "phone");
    }

    // IGameHost.
    Vantle::GameScene_Hazeland* Get3DWorld() const override { return m_scene; }

    /// A loaded model component with the names, at the position, of the given scale.
    ComponentHazelandModel* MakeModel(char const* model, char const* animation = "",
                                      _Vector3<float> const& position = _Vector3<float>(0.0f, 0.0f, 0.0f),
                                      _Vector3<float> const& scale = _Vector3<float>(1.0f, 1.0f, 1.0f))
    {
        ComponentHazelandModel* component = UIPart::MakeUnder<ComponentHazelandModel>(m_screen, "model");
        Vantle::SetNamedProperty(component, "position", position);
        Vantle::SetNamedProperty(component, "width", 2.0f);
        Vantle::SetNamedProperty(component, "height", 2.0f);
        Vantle::SetNamedProperty(component, "modelName", Vantle::AsciiString(model));
        Vantle::SetNamedProperty(component, "animationName", Vantle::AsciiString(animation));
        Vantle::SetNamedProperty(component, "modelScale", scale);
        component->FinalLoad();
        return component;
    }

    /// One frame of the UI: every component updates, then takes its new place on screen.
    static void Frame()
    {
        UIPart::NextFrame();
        UIPart::Manager().Update(kFrame);
    }

    /// Moves the component's top-left corner to the screen point; the model follows at the
    /// component's next update, which reads the place the frame settled.
    static void PlaceAt(ComponentHazelandModel* component, float x, float y)
    {
        component->SetAbsolutePosition(_Vector3<float>(x, y, 0.0f));
        Frame();
        Frame();
    }

    size_t ModelsInScene() const { return m_sceneOwner->GetBinModels().size() + m_sceneOwner->GetSkinModels().size(); }

    /// The model's transform: the static one's, else the skinned one's.
    static _Matrix44<float> const& TransformOf(ComponentHazelandModel const* component)
    {
        return component->GetBinModel() ? component->GetBinModel()->m_transform : component->GetSkinModel()->m_transform;
    }

    static float RowLength(_Matrix44<float> const& m, int row)
    {
        return std::sqrt(m.At(row, 0) * m.At(row, 0) + m.At(row, 1) * m.At(row, 1) + m.At(row, 2) * m.At(row, 2));
    }

    /// One frame of the scene drawn on a surface cleared to black.
    void Draw()
    {
        m_sceneOwner->AddTime(kFrame);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_sceneOwner->Render();
        glFinish();
    }

    int Brightness(int x, int y) const
    {
        std::array<u8, 4> rgba = {};
        // Screen rows count down from the top, GL rows up from the bottom.
        glReadPixels(x, kSurfaceHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba[0] + rgba[1] + rgba[2];
    }

    std::unique_ptr<UIPart> m_ui;
    Vantle::Component* m_screen = nullptr;
    Vantle::IFileSystem* m_gameBundle = nullptr;
    Vantle::SmartPtr<Vantle::GameScene_Hazeland> m_sceneOwner;
    /// What the host answers as the current state's scene: the test's own, or null.
    Vantle::GameScene_Hazeland* m_scene = nullptr;
    Vantle::VantleCamera m_camera;
};

TEST_F(ComponentHazelandModelTest, ScreensCreateItByNameWithItsProperties)
{
    Vantle::GameCore::Entities::IEntityBuilder* builder =
        Vantle::QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(Vantle::AsciiString("ComponentHazelandModel"));
    ASSERT_NE(nullptr, builder);
    EXPECT_EQ(&ComponentHazelandModel::GetTypeInfoStatic(), builder->GetTypeInfo());

    m_ui->WriteBuiltInDefinition("componenthazelandmodel.xml");
    m_ui->WriteScreen("hazeland", R"(<screen Id="hazeland">
  <component type="ComponentHazelandModel" Id="map">
    <property name="modelName" value="UI/mapBase0.binmodel"/>
    <property name="modelOffset" value="1.5,-2,300"/>
    <property name="modelAngles" value="0,-45,50"/>
  </component>
</screen>)");
    Vantle::Component* screen = UIPart::Manager().LoadScreen(Vantle::AsciiString("hazeland"));
    ASSERT_NE(nullptr, screen);
    screen->FinalLoad();
    auto* model = dynamic_cast<ComponentHazelandModel*>(UIPart::Manager().FindComponent(screen, Vantle::AsciiString("map")));
    ASSERT_NE(nullptr, model);
    EXPECT_STREQ("UI/mapBase0.binmodel", Vantle::GetNamedProperty<Vantle::AsciiString>(model, "modelName")._GetPtr());
    EXPECT_EQ(_Vector3<float>(1.5f, -2.0f, 300.0f), Vantle::GetNamedProperty<_Vector3<float>>(model, "modelOffset"));
    EXPECT_EQ(_Vector3<float>(0.0f, -45.0f, 50.0f), Vantle::GetNamedProperty<_Vector3<float>>(model, "modelAngles"));
    // A screen that sets no scale leaves the model without size.
    EXPECT_EQ(_Vector3<float>(0.0f, 0.0f, 0.0f),
              Vantle::GetNamedProperty<_Vector3<float>>(model, "modelScale", _Vector3<float>(1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(Vantle::GetNamedProperty<Vantle::AsciiString>(model, "animationName").IsEmpty());
}

TEST_F(ComponentHazelandModelTest, TheNamesDecideWhatLoads)
{
    struct Case
    {
        char const* label;
        char const* model;
        char const* animation;
        bool binModel;
        bool skinModel;
        bool skinFileHeld;
    } const cases[] = {
        {"static model", kStaticModel, "", true, false, false},
        {"suffix in capitals", "UI/mapBase0.BINMODEL", "", true, false, false},
        {"skinned model with its animation", kSkinnedModel, kCitiesAnimation, false, true, true},
        {"skinned model in capitals", "UI/mapCities0.SKINMODEL", kCitiesAnimation, false, true, true},
        {"skinned model without animation", kSkinnedModel, "", false, false, false},
        {"animation that does not load", kSkinnedModel, "UI/noSuchAnimation.animdata", false, false, false},
        // The globe's animation moves none of the cities' bones: the file stays held, unused.
        {"animation that does not attach", kSkinnedModel, "ui/globe.animdata", false, false, true},
        {"unknown suffix", "UI/mapBase0.obj", "", false, false, false},
        {"static model that does not load", "UI/noSuchModel.binmodel", "", false, false, false},
        {"no name", "", "", false, false, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.label);
        ComponentHazelandModel* component = MakeModel(c.model, c.animation);
        EXPECT_EQ(c.binModel, bool(component->GetBinModel()));
        EXPECT_EQ(c.skinModel, bool(component->GetSkinModel()));
        EXPECT_EQ(c.skinFileHeld, bool(component->GetSkinModelFile()));
        EXPECT_EQ(c.skinModel, bool(component->GetAnimData()));
        Frame();
        bool const shown = c.binModel || c.skinModel;
        EXPECT_EQ(shown ? 1u : 0u, ModelsInScene());
        EXPECT_EQ(shown ? m_scene : nullptr, component->GetScene());
        Vantle::GameCore::DestroyEntity(component);
        EXPECT_EQ(0u, ModelsInScene());
    }
}

TEST_F(ComponentHazelandModelTest, WithoutASceneTheModelLoadsAndEntersTheFirstSceneThatExists)
{
    m_scene = nullptr;
    ComponentHazelandModel* component = MakeModel(kStaticModel);
    ASSERT_TRUE(component->GetBinModel());
    Frame();
    EXPECT_EQ(nullptr, component->GetScene());
    EXPECT_EQ(0u, ModelsInScene());

    m_scene = m_sceneOwner.Get();
    Frame();
    EXPECT_EQ(m_scene, component->GetScene());
    EXPECT_EQ(1u, m_sceneOwner->GetBinModels().size());
}

TEST_F(ComponentHazelandModelTest, ADefaultScaleLeavesTheModelInTheSceneWithoutSize)
{
    ComponentHazelandModel* component = UIPart::MakeUnder<ComponentHazelandModel>(m_screen, "model");
    Vantle::SetNamedProperty(component, "modelName", Vantle::AsciiString(kStaticModel));
    component->FinalLoad();
    Frame();
    ASSERT_EQ(1u, m_sceneOwner->GetBinModels().size());
    _Matrix44<float> const& transform = component->GetBinModel()->m_transform;
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ(0.0f, RowLength(transform, row)) << row;
    }
    EXPECT_EQ(1.0f, transform.At(3, 3));
}

TEST_F(ComponentHazelandModelTest, DisablingTakesTheModelOutOfTheSceneAndEnablingBringsItBack)
{
    ComponentHazelandModel* component = MakeModel(kSkinnedModel, kCitiesAnimation);
    Frame();
    ASSERT_EQ(1u, m_sceneOwner->GetSkinModels().size());
    component->SetEnabled(false);
    EXPECT_EQ(0u, ModelsInScene());
    EXPECT_EQ(nullptr, component->GetScene());
    component->SetEnabled(true);
    EXPECT_EQ(1u, m_sceneOwner->GetSkinModels().size());
    EXPECT_EQ(m_sceneOwner->GetSkinModels()[0], component->GetSkinModel());
}

TEST_F(ComponentHazelandModelTest, ANewModelNameReplacesTheModelInTheSceneAtOnce)
{
    ComponentHazelandModel* component = MakeModel(kStaticModel);
    Frame();
    Vantle::SmartPtr<Vantle::GameBinModel> const first = component->GetBinModel();
    ASSERT_EQ(1u, m_sceneOwner->GetBinModels().size());

    Vantle::SetNamedProperty(component, "modelName", Vantle::AsciiString(kOtherStaticModel));
    ASSERT_EQ(1u, m_sceneOwner->GetBinModels().size());
    EXPECT_NE(first, m_sceneOwner->GetBinModels()[0]);
    EXPECT_EQ(component->GetBinModel(), m_sceneOwner->GetBinModels()[0]);
    EXPECT_STREQ(kOtherStaticModel, component->GetBinModel()->m_modelFile->GetName()._GetPtr());
    // Placed on the same frame, with its scale.
    EXPECT_FLOAT_EQ(1.0f, RowLength(component->GetBinModel()->m_transform, 0));

    // A skinned model in its place: the static one leaves the scene.
    Vantle::SetNamedProperty(component, "animationName", Vantle::AsciiString(kCitiesAnimation));
    Vantle::SetNamedProperty(component, "modelName", Vantle::AsciiString(kSkinnedModel));
    EXPECT_EQ(0u, m_sceneOwner->GetBinModels().size());
    EXPECT_EQ(1u, m_sceneOwner->GetSkinModels().size());
}

TEST_F(ComponentHazelandModelTest, ASceneThatEndsFirstIsForgottenAndTheDestructorLeavesNothingBehind)
{
    ComponentHazelandModel* component = MakeModel(kStaticModel);
    Frame();
    ASSERT_EQ(m_scene, component->GetScene());
    // The state that owned the scene ended before its screen.
    m_scene = nullptr;
    m_sceneOwner = Vantle::SmartPtr<Vantle::GameScene_Hazeland>();
    EXPECT_EQ(nullptr, component->GetScene());
    Frame();
    Vantle::GameCore::DestroyEntity(component);
}

TEST_F(ComponentHazelandModelTest, AComponentAtTheScreenCentreIsOnTheCentralLineOfSight)
{
    // Depth 0 of the projection lies 2nf / (n + f) in front of the camera.
    float const depthZero = 2.0f * kNearClip * kFarClip / (kNearClip + kFarClip);
    float const distance = 250.0f;
    _Vector2<float> const screen = UIPart::Manager().GetScreenSize();
    ComponentHazelandModel* component = MakeModel(kStaticModel);
    // The offset's x and y shift the point: the component and its offset meet at the centre.
    Vantle::SetNamedProperty(component, "modelOffset", _Vector3<float>(6.0f, -4.0f, distance));
    PlaceAt(component, screen.x / 2.0f - 6.0f, screen.y / 2.0f + 4.0f);
    _Matrix44<float> const& transform = TransformOf(component);
    EXPECT_NEAR(0.0f, transform.At(3, 0), 1e-2f);
    EXPECT_NEAR(0.0f, transform.At(3, 1), 1e-2f);
    EXPECT_NEAR(kCameraDistance - depthZero - distance, transform.At(3, 2), 1e-2f);

    // Moving the component moves the model with it: right on the screen is +x here, up is +y.
    PlaceAt(component, screen.x - 6.0f, screen.y / 4.0f + 4.0f);
    EXPECT_GT(TransformOf(component).At(3, 0), 1.0f);
    EXPECT_GT(TransformOf(component).At(3, 1), 1.0f);
}

TEST_F(ComponentHazelandModelTest, TheAnglesTurnTheModelAndTheScaleSizesItsOwnAxes)
{
    ComponentHazelandModel* component =
        MakeModel(kStaticModel, "", _Vector3<float>(10.0f, 10.0f, 0.0f), _Vector3<float>(2.0f, 3.0f, 4.0f));
    Vantle::SetNamedProperty(component, "modelAngles", _Vector3<float>(0.0f, 90.0f, 0.0f));
    Frame();
    _Matrix44<float> const& transform = TransformOf(component);
    // A quarter turn about z: the model's x axis points along y, twice as long.
    EXPECT_NEAR(0.0f, transform.At(0, 0), 1e-5f);
    EXPECT_NEAR(2.0f, transform.At(0, 1), 1e-5f);
    EXPECT_NEAR(-3.0f, transform.At(1, 0), 1e-5f);
    EXPECT_NEAR(4.0f, transform.At(2, 2), 1e-5f);
}

TEST_F(ComponentHazelandModelTest, AScreenNarrowerThanTheWorkspaceShrinksTheModelUnlessItMayStretch)
{
    _Vector2<float> const workspace = UIPart::Manager().GetWorkspaceSize();
    ASSERT_GT(workspace.x, 0.0f);
    ASSERT_GT(workspace.y, 0.0f);
    struct Case
    {
        float width, height;
        bool allowStretchY;
        float scale;
    } const cases[] = {
        // 0.8 of the workspace across, 16/15 down: 0.75 of the size.
        {0.8f, 16.0f / 15.0f, false, 0.75f},
        {0.8f, 16.0f / 15.0f, true, 1.0f},
        // Relatively wider: the size stays.
        {1.25f, 1.0f, false, 1.0f},
    };
    for (Case const& c : cases)
    {
        ComponentHazelandModel* component = MakeModel(kStaticModel);
        Vantle::SetNamedProperty(component, "allowStretchY", c.allowStretchY);
        // The manager's frame takes the display's size again: the model is placed at once.
        UIPart::Manager().SetScreenSize(c.width * workspace.x, c.height * workspace.y);
        component->UpdateModelInScene();
        EXPECT_NEAR(c.scale, RowLength(TransformOf(component), 0), 1e-5f) << c.width << " " << c.allowStretchY;
        EXPECT_NEAR(c.scale, RowLength(TransformOf(component), 1), 1e-5f);
        Vantle::GameCore::DestroyEntity(component);
    }
}

TEST_F(ComponentHazelandModelTest, WithoutACameraTheModelKeepsItsLastPlace)
{
    ComponentHazelandModel* component = MakeModel(kStaticModel);
    PlaceAt(component, 20.0f, 20.0f);
    _Matrix44<float> const placed = TransformOf(component);
    m_sceneOwner->SetCamera(nullptr);
    PlaceAt(component, 50.0f, 5.0f);
    EXPECT_EQ(placed, TransformOf(component));
    EXPECT_EQ(m_scene, component->GetScene());
}

TEST_F(ComponentHazelandModelTest, TheSceneDrawsTheModelBehindTheComponent)
{
    // The base plate seen from above: at this distance and scale about 22 pixels wide, 5 high.
    float const distance = 300.0f;
    ComponentHazelandModel* component =
        MakeModel(kStaticModel, "", _Vector3<float>(0.0f, 0.0f, 0.0f), _Vector3<float>(0.4f, 0.4f, 0.4f));
    Vantle::SetNamedProperty(component, "modelOffset", _Vector3<float>(0.0f, 0.0f, distance));
    // Turned to face the camera with its top.
    Vantle::SetNamedProperty(component, "modelAngles", _Vector3<float>(0.0f, 0.0f, 90.0f));
    PlaceAt(component, 16.0f, 24.0f);
    Draw();
    EXPECT_GT(Brightness(16, 24), 90);
    EXPECT_LT(Brightness(48, 24), 10);
    EXPECT_LT(Brightness(16, 4), 10);

    // The component moves to the right: the model follows.
    PlaceAt(component, 48.0f, 24.0f);
    Draw();
    EXPECT_LT(Brightness(16, 24), 10);
    EXPECT_GT(Brightness(48, 24), 90);

    // Disabled, nothing is drawn.
    component->SetEnabled(false);
    Draw();
    EXPECT_LT(Brightness(48, 24), 10);
}

} // namespace ComponentHazelandModelTestLocal
