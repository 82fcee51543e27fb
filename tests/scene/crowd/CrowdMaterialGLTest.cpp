/*
 * Draws small crowds on a real GL context and checks the crowd material by the resulting pixels,
 * the scenegraph's counters and the defines of its shader variants. The fixture builds two inputs
 * in code, a static square and a skinned arm with baked frames, and models of them go into a crowd
 * that gets each batch's material from LoadingScene. DrawFrame takes the crowd through one whole
 * frame with identity matrices, so world positions are clip positions and Column can turn an x
 * into a pixel column. Between frames the tests change visibility, transforms or the frame
 * fraction, and mark the batch dirty where its vertices must be rebuilt.
 */
#include "scene/materials/SceneMaterialTestSupport.h"
#include "scene/skinned/SkinnedTestSupport.h"

#include "renderer/shaders/GLES2ShaderManager.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"
#include "scene/crowd/ISkinModelCrowdScene.h"
#include "scene/crowd/SkinModelBatchBase.h"
#include "scene/crowd/SkinModelCrowd.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "tools/modeltool/AnimDataWriter.h"
#include "tools/modeltool/SkinModelWriter.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Vantle::BinModelFile;
using Vantle::GameBinModel;
using Vantle::GameScene_Hazeland_CoreMaterial_Crowd;
using Vantle::GameSkinModel;
using Vantle::RendererMaterial;
using Vantle::SkinModelBatchBase;
using Vantle::SkinModelCrowd;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;
using Vantle::Renderer::Scenegraph;
using VantleSceneMaterialTest::Pixel;

// Half the side of the static quad, in clip units.
const float kQuadHalfSide = 0.1f;
// Instances of the static crowd along x, in clip units: pixel columns 16, 32 and 48.
const float kInstanceX[] = {-0.5f, 0.0f, 0.5f};
// The arm, x 0..2 at frame 0 moving one unit per frame, squeezed into the left half of the view.
const float kArmScaleX = 0.25f;
// With the scale above, arm x 0 lands at clip -0.75, x 2 at -0.25 and x 4 at 0.25, so the arm
// stays on screen through all three frames.
const float kArmOffsetX = -0.75f;

/// The scene as a crowd needs it: it makes and loads each batch's crowd material.
class LoadingScene : public Vantle::ISkinModelCrowdScene
{
public:
    // Keeps the pointer without owning it, so the scenegraph must outlive this object.
    explicit LoadingScene(Scenegraph* scenegraph) : m_scenegraph(scenegraph) {}

    void CreateAppropriateMaterial(SkinModelBatchBase& batch, bool deferPrograms) override
    {
        // Made from the batch's own material, which is how the flat orange of a model reaches the
        // crowd draw. The batch holds the result, and the tests fetch it from there.
        batch.m_crowdMaterial = new GameScene_Hazeland_CoreMaterial_Crowd(batch.m_material);
        batch.m_crowdMaterial->SetBatch(&batch);
        batch.m_crowdMaterial->Load(m_scenegraph, deferPrograms, false);
    }

private:
    Scenegraph* m_scenegraph;
};

/// Flat orange, fully lit: self-illuminated, white ambient light and vertex colours.
void MakeFlatOrange(RendererMaterial& material)
{
    material.SetSelfIllumination(1.0f);
    material.SetAmbientColour(_Vector3<float>(1.0f, 1.0f, 1.0f));
    material.SetDiffuseColour(_Vector3<float>(1.0f, 0.5f, 0.0f));
}

// The palette size that SetUp raises is shared by the whole process, so TearDown puts it back for
// the tests that follow.
class CrowdMaterialGLTest : public VantleSceneMaterialTest::SceneMaterialGLTest
{
protected:
    void SetUp() override
    {
        SceneMaterialGLTest::SetUp();
        // A skip inside the base SetUp only returns from that function. Without this check the
        // code below would go on and query the driver although the test is already skipped.
        if (IsSkipped())
        {
            return;
        }
        // As the shell does: batches hold as many instances as the shader's matrix array.
        SkinModelFile::SetMaximumPaletteSize(Vantle::GLES2ShaderManager::GetInstance()->GetMaximumBoneCount());
        m_loadingScene = std::make_unique<LoadingScene>(m_scenegraph.get());
    }

    void TearDown() override
    {
        // The crowd and its materials go first, while the scenegraph and the GL context still
        // exist. The base class comes last because it takes those down.
        m_crowd = nullptr;
        m_loadingScene.reset();
        SkinModelFile::SetMaximumPaletteSize(SkinModelFile::kMinPaletteSize);
        SceneMaterialGLTest::TearDown();
    }

    /// One square of two counter-clockwise triangles about the origin, facing +z, white.
    static SmartPtr<BinModelFile> MakeQuadFile()
    {
        SmartPtr<BinModelFile> file = new BinModelFile(Vantle::AsciiString("models/square.binmodel"));
        BinModelFile::BinModelFileMesh* mesh = file->AddMesh();
        // With a half side of 0.1 the square is 0.2 clip units wide. Instances at -0.5 and 0 end
        // at -0.4 and begin at -0.1, which leaves a gap to test for black. The six corners are not
        // shared, so each instance adds six vertices.
        float const h = kQuadHalfSide;
        float const corners[6][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, -h}, {h, h}, {-h, h}};
        for (auto const& corner : corners)
        {
            BinModelFile::BinModelFileMesh::Vertex vertex{};
            vertex.position = _Vector3<float>(corner[0], corner[1], 0.0f);
            vertex.normal = _Vector3<float>(0.0f, 0.0f, 1.0f);
            vertex.r = vertex.g = vertex.b = vertex.a = 255.0f;
            mesh->m_vertices.push_back(vertex);
        }
        // Set on the file's mesh before any model is made from it.
        MakeFlatOrange(mesh->m_material);
        return file;
    }

    /// The arm of the skinned tests with a three-frame animation ("Arm" at x = frame), baked.
    SmartPtr<SkinModelFile> LoadBakedArm()
    {
        using namespace VantleSkinnedTest;
        // One mesh per bone: the upper part covers x 0 to 1 and the lower part x 1 to 2, so
        // together they make one unbroken arm at rest.
        std::vector<Vantle::ObjMeshReader::Mesh> meshes(2);
        meshes[0].name = "upper";
        meshes[0].vertices = Quad(0.0f, -0.25f, 1.0f, 0.25f);
        meshes[1].name = "lower";
        meshes[1].vertices = Quad(1.0f, -0.25f, 2.0f, 0.25f);
        for (Vantle::ObjMeshReader::Mesh& mesh : meshes)
        {
            for (Vantle::ObjMeshReader::Vertex& vertex : mesh.vertices)
            {
                // Colours run 0 to 255.
                std::fill(vertex.values + 8, vertex.values + 12, 255.0f);
            }
        }
        Json::Value model(Json::objectValue);
        model["bones"].append(Bone("Arm", "-sceneroot-"));
        model["bones"].append(Bone("Hand", "Arm", 1.0f));
        model["meshes"]["upper"]["bone"] = "Arm";
        model["meshes"]["lower"]["bone"] = "Hand";
        std::vector<u8> bytes;
        std::string error;
        EXPECT_TRUE(Vantle::SkinModelWriter::Write(meshes, model, bytes, error)) << error;
        // Registers the bytes under the name that LoadSkinModelFile asks for below, so no file on
        // disk is needed.
        AddSource("models/arm.skin", std::string(bytes.begin(), bytes.end()));

        Json::Value animation(Json::objectValue);
        animation["bones"].append(Bone("Arm", "-sceneroot-"));
        animation["bones"].append(Bone("Hand", "Arm"));
        // Keys follow the order of the bones above. The arm moves to x = f while the hand stays
        // one unit from its parent, so at frame 2 the two parts start at x 2 and 3 and the whole
        // covers 2 to 4.
        for (int f = 0; f < 3; ++f)
        {
            Json::Value frame(Json::arrayValue);
            frame.append(Key(0.0f, float(f)));
            frame.append(Key(0.0f, 1.0f));
            animation["frames"].append(frame);
        }
        // The buffer still holds the model's bytes from the first writer.
        bytes.clear();
        EXPECT_TRUE(Vantle::AnimDataWriter::Write(animation, bytes, error)) << error;
        AddSource("anims/move.anim", std::string(bytes.begin(), bytes.end()));

        SmartPtr<SkinModelFile> file(SkinModelFile::LoadSkinModelFile(Vantle::AsciiString("models/arm.skin"), true));
        SmartPtr<Vantle::AnimDataFile> data(Vantle::AnimDataFile::LoadAnimDataFile(Vantle::AsciiString("anims/move.anim")));
        EXPECT_TRUE(file && data);
        // EXPECT_TRUE does not stop the function, and ASSERT_TRUE cannot be used in one that
        // returns a value. A null result is returned instead, which the callers assert on.
        if (!file || !data)
        {
            return SmartPtr<SkinModelFile>();
        }
        // The animation has to be attached before PrepareForCrowdRendering, which bakes the frames
        // it finds.
        EXPECT_NE(nullptr, file->AddAnimationFromAnimDataFile(data.Get(), false));
        file->PrepareForCrowdRendering();
        return file;
    }

    /// A new frame through identity matrices: the crowd hands its surfaces over, the scenegraph
    /// draws them.
    void DrawFrame()
    {
        // ClearSurfaces drops what the last frame handed over, so nothing is drawn twice, and the
        // crowd must hand its surfaces over before RenderSurfaces. The statistics read afterwards
        // describe this frame alone.
        ClearFrame();
        m_scenegraph->StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
        m_scenegraph->ClearSurfaces();
        m_crowd->Render(m_scenegraph.get(), -1);
        m_scenegraph->RenderSurfaces();
    }

    // Green at 0.5 comes out as 127 or 128 of 255. The window of 111 to 144 leaves room for
    // rounding but still rejects yellow and red.
    static bool IsOrange(Pixel const& pixel) { return pixel[0] > 240 && pixel[1] > 110 && pixel[1] < 145 && pixel[2] < 15; }
    static bool IsBlack(Pixel const& pixel) { return pixel[0] < 15 && pixel[1] < 15 && pixel[2] < 15; }

    // Maps clip -1..1 to 0..width and truncates: -0.5 gives a quarter of the width, column 16 of
    // 64. An x of 1 would give the width itself, one past the last column, so callers stay below
    // it.
    static int Column(float clipX) { return int((clipX + 1.0f) * 0.5f * float(kSurfaceWidth)); }

    std::unique_ptr<LoadingScene> m_loadingScene;
    // Each test gets a new fixture object and so starts with an empty crowd.
    SmartPtr<SkinModelCrowd> m_crowd = new SkinModelCrowd;
};

TEST_F(CrowdMaterialGLTest, AStaticCrowdDrawsEveryVisibleInstanceWithOneCall)
{
    SmartPtr<BinModelFile> file = MakeQuadFile();
    std::vector<SmartPtr<GameBinModel>> models;
    for (float x : kInstanceX)
    {
        SmartPtr<GameBinModel> model = file->CreateGameBinModel();
        // Row 3 of the matrix holds the translation, so this is the instance's x.
        model->m_transform.At(3, 0) = x;
        m_crowd->AddGameBinModel(model, m_loadingScene.get(), false);
        models.push_back(model);
    }
    // Hidden only after it was added: it remains a member of the batch and is left out when the
    // first draw builds the vertices.
    models[1]->m_visible = false;
    ASSERT_EQ(1u, m_crowd->GetBatches().size());

    DrawFrame();
    int const row = kSurfaceHeight / 2;
    EXPECT_TRUE(IsOrange(At(Column(kInstanceX[0]), row)));
    EXPECT_TRUE(IsBlack(At(Column(kInstanceX[1]), row)));
    EXPECT_TRUE(IsOrange(At(Column(kInstanceX[2]), row)));
    // Halfway between the first two instances, where a wrongly stretched or misplaced square would
    // show.
    EXPECT_TRUE(IsBlack(At(Column(-0.25f), row)));
    EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_DrawCalls));
    EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_CrowdSurfaces));
    EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadCount));
    // Two visible instances of six vertices each; the hidden one would have made it 18.
    EXPECT_EQ(12u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexCount));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // Unchanged membership: no upload, only the instance matrices follow the models.
    GameScene_Hazeland_CoreMaterial_Crowd const* material = m_crowd->GetBatches()[0]->m_crowdMaterial.Get();
    u32 const buffer = material->GetCurrentBuffer();
    // A rise of 0.5 in clip space is a quarter of the surface height, hence the row offset checked
    // below. The old place turning black shows that the square moved and was not drawn twice.
    models[0]->m_transform.At(3, 1) = 0.5f;
    DrawFrame();
    EXPECT_EQ(0u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadCount));
    EXPECT_EQ(buffer, material->GetCurrentBuffer());
    EXPECT_TRUE(IsBlack(At(Column(kInstanceX[0]), row)));
    EXPECT_TRUE(IsOrange(At(Column(kInstanceX[0]), row + kSurfaceHeight / 4)));

    // Showing the hidden one rebuilds the batch into the other buffer.
    models[1]->m_visible = true;
    // The test writes m_visible directly and then asks for the rebuild itself, since the previous
    // frame has shown that an unmarked batch reuses its vertices.
    m_crowd->GetBatches()[0]->m_dirty = true;
    DrawFrame();
    EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadCount));
    EXPECT_NE(buffer, material->GetCurrentBuffer());
    EXPECT_TRUE(IsOrange(At(Column(kInstanceX[1]), row)));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(CrowdMaterialGLTest, AfterALostDeviceTheBatchIsUploadedAndItsProgramsLoadedAgain)
{
    SmartPtr<BinModelFile> file = MakeQuadFile();
    m_crowd->AddGameBinModel(file->CreateGameBinModel(), m_loadingScene.get(), false);
    // Creates the buffers and proves the picture is right beforehand, so a failure after the loss
    // can be told from a crowd that never drew.
    DrawFrame();
    int const row = kSurfaceHeight / 2;
    ASSERT_TRUE(IsOrange(At(Column(0.0f), row)));
    GameScene_Hazeland_CoreMaterial_Crowd* material = m_crowd->GetBatches()[0]->m_crowdMaterial.Get();

    // Has to leave everything tied to the old context forgotten: no buffers, no program, and both
    // batch and material marked for rebuilding.
    material->DeviceLost(nullptr);
    EXPECT_TRUE(m_crowd->GetBatches()[0]->m_dirty);
    EXPECT_TRUE(material->IsDirty());
    EXPECT_FALSE(material->AreBuffersCreated());
    EXPECT_EQ(nullptr, material->GetVariant(RendererMaterial::RenderPass_ForwardLit).program);

    // No reload is called in between: an ordinary frame must bring back the program and the
    // vertices on its own.
    DrawFrame();
    EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadCount));
    EXPECT_NE(nullptr, material->GetVariant(RendererMaterial::RenderPass_ForwardLit).program);
    EXPECT_TRUE(IsOrange(At(Column(0.0f), row)));
}

TEST_F(CrowdMaterialGLTest, ASkinnedCrowdBlendsItsTwoBakedFramesByTheFrameFraction)
{
    SmartPtr<SkinModelFile> file = LoadBakedArm();
    ASSERT_TRUE(file);
    SmartPtr<GameSkinModel> model = file->CreateGameSkinModel();
    // Done before the model joins the crowd, so the batch and its crowd material are made from the
    // flat colour.
    for (Vantle::GameSkinModel_DrawSurf& surface : model->GetDrawSurfaces())
    {
        MakeFlatOrange(surface.m_material);
    }
    // Only x is scaled. In y the arm keeps its -0.25 to 0.25, so the middle row of the surface
    // runs through it.
    model->m_transform.At(0, 0) = kArmScaleX;
    model->m_transform.At(3, 0) = kArmOffsetX;
    m_crowd->AddGameSkinModel(model, m_loadingScene.get(), false);
    ASSERT_EQ(1u, m_crowd->GetBatches().size());
    SkinModelBatchBase& batch = *m_crowd->GetBatches()[0];
    // From frame 0 (arm over x 0..2) towards frame 2 (x 2..4).
    model->m_previousCrowdFrame = 0;
    // The batch takes both poses from these two numbers, and they need not be neighbours: frame 1
    // is passed over.
    model->m_currentCrowdFrame = 2;
    int const row = kSurfaceHeight / 2;
    // Arm positions x = 0.5, 1.5, 2.5 and 3.5 as pixel columns.
    int columns[4];
    for (int i = 0; i < 4; ++i)
    {
        // Arm x 0.5 becomes -0.625 in clip space and column 12. The other three follow at 20, 28
        // and 36, each in the middle of one arm unit and so well away from an edge.
        columns[i] = Column((float(i) + 0.5f) * kArmScaleX + kArmOffsetX);
    }

    struct Case
    {
        float fraction;
        // Entry i belongs to columns[i].
        bool lit[4];
    };
    // At 0 the arm covers x 0..2, halfway x 1..3, at 1 x 2..4.
    Case const cases[] = {
        {0.0f, {true, true, false, false}}, {0.5f, {false, true, true, false}}, {1.0f, {false, false, true, true}}};
    for (Case const& c : cases)
    {
        // Makes each case rebuild its vertices from the two frames instead of reusing those of the
        // case before.
        batch.m_dirty = true;
        batch.m_frameFraction = c.fraction;
        DrawFrame();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(c.lit[i], IsOrange(At(columns[i], row))) << c.fraction << " " << i;
        }
        // Upper and lower part share one batch, so two meshes still cost a single call.
        EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_DrawCalls));
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(CrowdMaterialGLTest, ASkinnedBatchWithNothingVisibleDrawsNothing)
{
    SmartPtr<SkinModelFile> file = LoadBakedArm();
    ASSERT_TRUE(file);
    SmartPtr<GameSkinModel> model = file->CreateGameSkinModel();
    // The only member is hidden before it is added, so the batch exists but has no vertices from
    // the start. The counts below show that it does not even hand over an empty surface.
    model->m_visible = false;
    m_crowd->AddGameSkinModel(model, m_loadingScene.get(), false);
    DrawFrame();
    EXPECT_EQ(0u, m_scenegraph->GetStatistic(Scenegraph::Statistic_DrawCalls));
    EXPECT_EQ(0u, m_scenegraph->GetStatistic(Scenegraph::Statistic_CrowdSurfaces));
}

TEST_F(CrowdMaterialGLTest, EachPassHasSortedDefinesWithTheCrowdDefineOfItsKind)
{
    SmartPtr<BinModelFile> file = MakeQuadFile();
    // A specular scale above zero is what brings USE_SPECULAR into the expected defines of batch
    // 0. The arm is left without it.
    file->GetMesh(0)->m_material.SetSpecularScale(0.5f);
    // The order of adding fixes the indices used in the cases: the static batch is 0 and the
    // skinned one 1.
    m_crowd->AddGameBinModel(file->CreateGameBinModel(), m_loadingScene.get(), false);
    SmartPtr<SkinModelFile> arm = LoadBakedArm();
    ASSERT_TRUE(arm);
    m_crowd->AddGameSkinModel(arm->CreateGameSkinModel(), m_loadingScene.get(), false);
    ASSERT_EQ(2u, m_crowd->GetBatches().size());
    // The bone count depends on the driver's uniform budget, so the expected define is put
    // together at run time.
    std::string const maxBones =
        "MAX_BONES_TOTAL " + std::to_string(Vantle::GLES2ShaderManager::GetInstance()->GetMaximumBoneCount());

    struct Case
    {
        std::size_t batch;
        RendererMaterial::RenderPass pass;
        std::vector<std::string> defines;
    };
    // The vectors are compared element by element, so each list here has to be in alphabetical
    // order as well. The static batch expects the SIMPLE form of the crowd define and the skinned
    // batch the plain one.
    Case const cases[] = {
        {0, RendererMaterial::RenderPass_ForwardLit, {maxBones, "USE_CROWD_RENDERING_SIMPLE", "USE_SPECULAR"}},
        {0, RendererMaterial::RenderPass_DepthMap, {maxBones, "USE_CROWD_RENDERING_SIMPLE", "USE_DEPTH_RENDERING"}},
        {0, RendererMaterial::RenderPass_Wireframe, {maxBones, "USE_CROWD_RENDERING_SIMPLE", "USE_WIREFRAME"}},
        {1, RendererMaterial::RenderPass_ForwardLit, {maxBones, "USE_CROWD_RENDERING", "USE_IMAGE_BASED_LIGHTING"}},
        {1, RendererMaterial::RenderPass_Wireframe, {maxBones, "USE_CROWD_RENDERING", "USE_WIREFRAME"}},
    };
    for (Case const& c : cases)
    {
        GameScene_Hazeland_CoreMaterial_Crowd const& material = *m_crowd->GetBatches()[c.batch]->m_crowdMaterial;
        std::vector<std::string> defines;
        for (Vantle::AsciiString const& define : material.GetVariant(c.pass).defines)
        {
            defines.push_back(define._GetPtr());
        }
        EXPECT_EQ(c.defines, defines) << c.batch << " " << c.pass;
        // Beyond the right list of defines, the variant must also have ended up with a program.
        EXPECT_NE(nullptr, material.GetVariant(c.pass).program) << c.batch << " " << c.pass;
    }
}

} // namespace
