/*
 * Draws simple static and skinned shapes and compares the resulting pixels and upload counters
 * with worked-out values. The usual path is to build models with a callback that sets up their
 * material, pass them to DrawFrame, then read single pixels with At or the whole picture with
 * ReadFrame. The depth and octant tests call a material's Render directly to choose the pass or
 * octant, and the Load test draws nothing. Lighting and textures come from the fixture's m_scene,
 * which is changed before the draw it should affect. Pixels and per-frame counters describe the
 * latest frame, so they are read before the next one.
 */
#include "scene/materials/SceneMaterialTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Vantle::GameBinModel;
using Vantle::GameSkinModel;
using Vantle::HazelandMaterial;
using Vantle::RendererMaterial;
using Vantle::SmartPtr;
using Vantle::Renderer::DrawSurface_Ref;
using Vantle::Renderer::Scenegraph;
using VantleSceneMaterialTest::Pixel;

// The cleared background reads as this colour too, so a black probe means that nothing was drawn
// there or that a black surface was.
const Pixel kBlack = {0, 0, 0, 255};
const Pixel kRed = {255, 0, 0, 255};
const Pixel kGreen = {0, 255, 0, 255};
// The wireframe colours of the static (0.5, 0.8, 0.6) and skinned (0.5, 0.8, 0.7) materials.
const Pixel kStaticLine = {128, 204, 153, 255};
// Differs from the static line colour by 26 in blue alone, so counting with a tolerance of 1 never
// takes one kind of line for the other.
const Pixel kSkinnedLine = {128, 204, 179, 255};

// Surface pixels (from the bottom left of the 64 x 48 surface) of clip-space points: x = 32 + 32 u,
// y = 24 + 24 v.
struct Probe
{
    int x;
    int y;
};

// Takes scene lighting out of the result: at full self-illumination the tests expect the diffuse
// colour itself on screen, so (1, 0, 0) can be compared exactly with kRed.
void Fullbright(RendererMaterial& material, _Vector3<float> const& colour)
{
    material.SetSelfIllumination(1.0f);
    material.SetDiffuseColour(colour);
}

// Compares channel by channel, alpha included, and the tolerance is inclusive: with an expected
// 128 and a tolerance of 1, the values 127 to 129 pass. One channel out of range is enough to
// fail.
bool Near(Pixel const& expected, Pixel const& actual, int tolerance)
{
    for (int i = 0; i < 4; ++i)
    {
        if (std::abs(int(expected[i]) - int(actual[i])) > tolerance)
        {
            return false;
        }
    }
    return true;
}

std::string Show(Pixel const& p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", "
           + std::to_string(p[3]) + ")";
}

// Adds whole-frame drawing and pixel counting to the GL fixture, which owns the scenegraph, the
// display and the scene that the tests change.
class SceneMaterialDrawTest : public VantleSceneMaterialTest::SceneMaterialGLTest
{
protected:
    /// One frame through the scenegraph: the models hand their surfaces over, then it draws.
    void DrawFrame(std::vector<GameBinModel*> const& statics, std::vector<GameSkinModel*> const& skinned)
    {
        ClearFrame();
        // Identity matrices leave the model's own transform as the only one applied, so with an
        // untouched model the quad coordinates are clip-space coordinates and pixel positions can
        // be worked out by hand.
        m_scenegraph->StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
        // Surfaces handed over for the previous frame must go before the models add theirs, or
        // they would be drawn and counted again.
        m_scenegraph->ClearSurfaces();
        for (GameBinModel* model : statics)
        {
            model->Render(m_scenegraph.get(), -1);
        }
        for (GameSkinModel* model : skinned)
        {
            model->Render(m_scenegraph.get(), -1);
        }
        m_scenegraph->RenderSurfaces();
        // Also reports a GL error left over from setup before this frame, because GL keeps the
        // error flag until it is read. The check does not stop the test, so later pixel checks
        // still run.
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }

    int CountPixels(Pixel const& colour, int tolerance)
    {
        std::vector<u8> const frame = ReadFrame();
        int count = 0;
        // Four bytes make one RGBA pixel, so the index moves in fours and i / 4 is the pixel
        // number.
        for (std::size_t i = 0; i < frame.size(); i += 4)
        {
            Pixel const p = {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
            count += Near(colour, p, tolerance) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SceneMaterialDrawTest, StaticAndSkinnedSurfacesDrawWhereTheirMeshesAreTheSameEachFrame)
{
    SmartPtr<GameBinModel> wall =
        StaticQuad(-0.9f, -0.5f, -0.1f, 0.5f, [](RendererMaterial& m) { Fullbright(m, _Vector3<float>(1, 0, 0)); });
    SmartPtr<Vantle::Texture2D> const green = VantleSceneMaterialTest::SolidTexture(0, 255, 0, 255);
    // The skinned quad rests at x 0 to 0.4; its bone carries it to 0.5 to 0.9.
    SmartPtr<GameSkinModel> figure = SkinnedQuad(0.0f, -0.5f, 0.4f, 0.5f, 0.5f, [&green](RendererMaterial& m) {
        m.SetSelfIllumination(1.0f);
        m.SetDiffuseTexture(green);
    });
    ASSERT_TRUE(figure);
    // The figure must really use bones, otherwise the probes below would say nothing about
    // skinning.
    ASSERT_NE(0u, MaterialOf(*figure).GetBonesUsed());

    DrawFrame({wall.Get()}, {figure.Get()});
    std::vector<u8> const first = ReadFrame();
    // The wall spans pixels x 3 to 29 and y 12 to 36. The posed figure spans x 48 to 61, while its
    // rest position would cover x 32 to 45, so the probe at 38 lights up if the bone is ignored.
    EXPECT_EQ(kRed, At(16, 24)) << "the wall";
    EXPECT_EQ(kGreen, At(54, 24)) << "the posed figure";
    EXPECT_EQ(kBlack, At(38, 24)) << "where the figure rests";
    EXPECT_EQ(kBlack, At(32, 24)) << "between them";
    EXPECT_EQ(kBlack, At(16, 40)) << "above the wall";
    EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_BinModelSurfs));
    EXPECT_EQ(1u, m_scenegraph->GetStatistic(Scenegraph::Statistic_SkinModelSurfs));
    EXPECT_EQ(2u, m_scenegraph->GetStatistic(Scenegraph::Statistic_DrawCalls));
    // Two quads of two triangles each.
    EXPECT_EQ(4u, m_scenegraph->GetStatistic(Scenegraph::Statistic_Triangles));
    EXPECT_EQ(2u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadCount));
    // The wall's 6 vertices of 48 bytes and its eight orders of 6 indices; the figure's welded
    // 4 vertices of 96 bytes and 6 indices.
    EXPECT_EQ(6u * 48u + 4u * 96u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadBytes));
    // Indices take 2 bytes each: 96 for the wall and 12 for the figure, 108 in all.
    EXPECT_EQ(8u * 6u * 2u + 6u * 2u, m_scenegraph->GetStatistic(Scenegraph::Statistic_IndexDataUploadBytes));

    DrawFrame({wall.Get()}, {figure.Get()});
    EXPECT_EQ(first, ReadFrame()) << "a second frame draws the same picture";
    // The upload counter covers one frame and drops to zero once the buffers exist, while the
    // totals below keep the size of what is held.
    EXPECT_EQ(0u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadCount)) << "uploaded once";
    EXPECT_EQ(6u * 48u + 4u * 96u, m_scenegraph->GetStatistic(Scenegraph::Statistic_TotalVertexData));
    EXPECT_EQ(8u * 6u * 2u + 6u * 2u, m_scenegraph->GetStatistic(Scenegraph::Statistic_TotalIndexData));
}

TEST_F(SceneMaterialDrawTest, BlendedSkinningMatchesTheCpuSkinnedReference)
{
    using namespace VantleSkinnedTest;
    // An arm: "upper" (x 0 to 1) follows bone "Arm"; "lower" (x 1 to 2) blends from "Arm" at x 1
    // to "Hand" at x 2. The pose moves the arm by 0.5 and turns the hand by 1.2 radians.
    std::vector<Vantle::ObjMeshReader::Mesh> meshes = ArmMeshes();
    // Corners half way along blend both bones equally.
    meshes[1].vertices = Quad(1.0f, -0.25f, 1.5f, 0.25f);
    std::vector<Vantle::ObjMeshReader::Vertex> const tip = Quad(1.5f, -0.25f, 2.0f, 0.25f);
    // The lower mesh becomes two quads that meet at x 1.5. This adds a column of corners where
    // both bones count, so the test covers mixed weights and not just the ends that follow a
    // single bone.
    meshes[1].vertices.insert(meshes[1].vertices.end(), tip.begin(), tip.end());
    SmartPtr<GameSkinModel> arm = SkinnedModel(meshes, ArmDescription(), ArmAnimation(4, 1.2f, 0.5f),
                                               [](RendererMaterial& m) { Fullbright(m, _Vector3<float>(1, 1, 1)); });
    ASSERT_TRUE(arm);
    ASSERT_EQ(2u, arm->GetDrawSurfaces().size());
    // Index 1 is valid because the surface count was asserted just above. Both bones must reach
    // this material, or the blend would not be exercised.
    EXPECT_EQ(2u, static_cast<Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel&>(
                      *arm->GetDrawSurfaces()[1].m_coreMaterial)
                      .GetBonesUsed());
    Vantle::AnimationPose const& pose = *arm->m_finalPose;
    // The bone matrices read below have to be built already; without them the reference would be
    // skinned with meaningless data.
    ASSERT_TRUE(pose.m_renderBuilt);

    // The same triangles skinned on the CPU, and unposed.
    std::vector<_Vector3<float>> skinned;
    std::vector<_Vector3<float>> rest;
    Vantle::SkinModelFile const& file = *arm->GetModelFile();
    for (u32 m = 0; m < file.GetMeshCount(); ++m)
    {
        Vantle::SkinModelFile::SkinModelFileMesh const& mesh = *file.GetMesh(m);
        for (std::unique_ptr<Vantle::BoneBatch> const& batch : mesh.m_batches)
        {
            // Walking the indices instead of the vertices writes one position per triangle corner,
            // so every three entries form a triangle and the skinned and rest lists stay in step.
            for (u32 i = batch->firstIndex; i < batch->firstIndex + batch->indexCount; ++i)
            {
                auto const& vertex = mesh.m_vertices[mesh.m_indices[i]];
                _Vector3<float> out(0.0f, 0.0f, 0.0f);
                for (Vantle::BoneInfluence const& influence : vertex.influences)
                {
                    // An influence names a slot in its batch's palette, and the palette gives the
                    // bone's index in the pose. Using influence.bone directly would pick the wrong
                    // matrix wherever the two numberings differ.
                    _Matrix44<float> const& b = pose.m_renderBones[batch->palette[influence.bone]];
                    float const* p = vertex.position;
                    // The position is a row vector, so the translation sits in row 3. Each bone's
                    // result is scaled by its weight and summed: if two bones at weight 0.5 carry
                    // a point to x 2.0 and x 2.2, it ends up at 2.1. The matrices apply straight
                    // to rest positions, with no separate step into bone space.
                    out += _Vector3<float>(p[0] * b.At(0, 0) + p[1] * b.At(1, 0) + p[2] * b.At(2, 0) + b.At(3, 0),
                                           p[0] * b.At(0, 1) + p[1] * b.At(1, 1) + p[2] * b.At(2, 1) + b.At(3, 1),
                                           p[0] * b.At(0, 2) + p[1] * b.At(1, 2) + p[2] * b.At(2, 2) + b.At(3, 2))
                           * influence.weight;
                }
                skinned.push_back(out);
                rest.push_back(_Vector3<float>(vertex.position[0], vertex.position[1], vertex.position[2]));
            }
        }
    }
    auto white = [](RendererMaterial& m) {
        Fullbright(m, _Vector3<float>(1, 1, 1));
        // Keeps culling out of the comparison, so a triangle's facing cannot make the pictures
        // differ.
        m.SetTwoSided(true);
    };
    SmartPtr<GameBinModel> reference = StaticModel(VantleSceneMaterialTest::StaticTrianglesFile(skinned), white);
    SmartPtr<GameBinModel> unposed = StaticModel(VantleSceneMaterialTest::StaticTrianglesFile(rest), white);
    // Two and a half model units fill the surface's width: x from -0.8 to 1.7.
    _Matrix44<float> world = _Matrix44<float>::Identity;
    world[0] = world[5] = world[10] = 0.8f;
    // Shifts after scaling: model x 0 lands at clip x -0.36, which is about pixel 20.
    world[12] = -0.36f;
    // All three models share one transform, since the pictures are compared pixel by pixel.
    arm->m_transform = reference->m_transform = unposed->m_transform = world;
    // The skinned mesh is bounded by its rest pose: show it all.
    for (Vantle::GameSkinModel_DrawSurf& surface : arm->GetDrawSurfaces())
    {
        // The draw surface and its core material each have their own two-sided setting, so both
        // are changed to match the reference models.
        surface.m_material.SetTwoSided(true);
        surface.m_coreMaterial->SetTwoSided(true);
    }

    DrawFrame({}, {arm.Get()});
    std::vector<u8> const gpu = ReadFrame();
    DrawFrame({reference.Get()}, {});
    std::vector<u8> const cpu = ReadFrame();
    DrawFrame({unposed.Get()}, {});
    std::vector<u8> const still = ReadFrame();
    // Works in two ways. With a null b it counts the bright pixels of a; otherwise it counts the
    // pixels where a and b clearly disagree. Red alone is enough because the pictures are white on
    // black. Both pictures must have the same size, as b is indexed without a check.
    auto count = [](std::vector<u8> const& a, std::vector<u8> const* b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
        {
            n += b != nullptr ? (std::abs(int(a[i]) - int((*b)[i])) > 128 ? 1 : 0) : (a[i] > 128 ? 1 : 0);
        }
        return n;
    };
    int const lit = count(cpu, nullptr);
    // Guards against an empty success: if nothing were drawn, both pictures would be black and
    // would agree perfectly. The limits below scale with this count, so 400 lit pixels allow 8
    // mismatches and require more than 80 pixels to change with the pose.
    EXPECT_GT(lit, 150);
    // Rasterising the same triangles from positions computed apart may move an edge pixel.
    EXPECT_LE(count(gpu, &cpu), lit / 50) << "lit " << lit;
    EXPECT_GT(count(still, &cpu), lit / 5) << "the pose must move the arm";
}

TEST_F(SceneMaterialDrawTest, ImageBasedLightingShadesWithTheScenesIrradianceAndAmbientScale)
{
    m_scene.hasCoefficients = true;
    float const constant[3] = {1.0f, 0.5f, 0.25f};
    for (int channel = 0; channel < 3; ++channel)
    {
        // Dividing by this factor makes the expected shade equal the constant itself: at ambient
        // scale 1, the values 1.0, 0.5 and 0.25 show as 255, 128 and 64.
        m_scene.coefficients[channel] = constant[channel] / 0.886227f;
    }
    // The material keeps its default self-illumination, because Fullbright would hide the lighting
    // under test.
    SmartPtr<GameBinModel> wall = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial&) {});
    struct
    {
        float ambientScale;
        Pixel expected;
    } const cases[] = {{1.0f, {255, 128, 64, 255}}, {0.5f, {128, 64, 32, 255}}};
    for (auto const& c : cases)
    {
        // The same wall is drawn with both scales, so the value has to be picked up at draw time.
        // The tolerance of 1 covers rounding, such as 0.5 * 255 = 127.5.
        m_scene.ambientScale = c.ambientScale;
        DrawFrame({wall.Get()}, {});
        Pixel const centre = At(32, 24);
        EXPECT_TRUE(Near(c.expected, centre, 1)) << "ambient scale " << c.ambientScale << ": " << Show(centre);
    }
}

TEST_F(SceneMaterialDrawTest, WireframeLeavesOutTheQuadDiagonal)
{
    SmartPtr<GameBinModel> wall =
        StaticQuad(-0.875f, -0.625f, -0.125f, 0.625f, [](RendererMaterial& m) { Fullbright(m, _Vector3<float>(0, 0, 0)); });
    wall->m_drawSurfaces[0].wireframe = true;
    SmartPtr<GameSkinModel> figure = SkinnedQuad(0.125f, -0.625f, 0.875f, 0.625f, 0.0f,
                                                 [](RendererMaterial& m) { Fullbright(m, _Vector3<float>(0, 0, 0)); });
    ASSERT_TRUE(figure);
    // The black fill looks like the background, which leaves the lines as the only pixels to
    // count.
    figure->GetDrawSurfaces()[0].m_wireframe = true;
    DrawFrame({wall.Get()}, {figure.Get()});

    EXPECT_TRUE(MaterialOf(*wall).AreLinesCreated());
    EXPECT_TRUE(MaterialOf(*figure).AreLinesCreated());
    // Four edges of 24 by 30 pixels each: about 108 pixels per quad, and no diagonal.
    int const staticLines = CountPixels(kStaticLine, 1);
    int const skinnedLines = CountPixels(kSkinnedLine, 1);
    EXPECT_GT(staticLines, 90);
    // A diagonal would add about 30 pixels to the 108 of the outline, which takes the count past
    // this limit.
    EXPECT_LT(staticLines, 125);
    EXPECT_GT(skinnedLines, 90);
    EXPECT_LT(skinnedLines, 125);
    // These points follow the diagonal from bottom left to top right. The wall starts at pixel (4,
    // 9) and rises 30 over 24, so x 12 gives y 9 + 8 * 1.25 = 19. The last three are the same
    // points moved 32 pixels right onto the figure.
    for (Probe probe : {Probe{16, 24}, Probe{12, 19}, Probe{20, 29}, Probe{48, 24}, Probe{44, 19}, Probe{52, 29}})
    {
        EXPECT_EQ(kBlack, At(probe.x, probe.y)) << "on a diagonal at " << probe.x << ", " << probe.y;
    }
}

TEST_F(SceneMaterialDrawTest, DepthPassPacksTheDepthIntoTheColourChannels)
{
    struct
    {
        float z;
        float depth;
    } const cases[] = {{0.0f, 0.5f}, {0.3f, 0.65f}, {-0.6f, 0.2f}};
    for (auto const& c : cases)
    {
        SmartPtr<GameBinModel> wall = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial&) {});
        _Matrix44<float> world = _Matrix44<float>::Identity;
        // Moves the quad along z only. Clip z maps to depth as 0.5 + 0.5 z, so 0.3 gives 0.65 and
        // -0.6 gives 0.2.
        world[14] = c.z;
        DrawSurface_Ref surface = SurfaceOf(MaterialOf(*wall), world);
        ClearFrame();
        MaterialOf(*wall).Render(RendererMaterial::RenderPass_DepthMap, m_scenegraph.get(), &surface);
        Pixel const p = At(32, 24);
        // Each channel refines the one before it by a factor of 255. For example, (165, 191, 64)
        // decodes to 0.64706 + 0.00294 + 0.000004, or about 0.65. The tolerance is far below one
        // step of red, so a depth kept in red alone would fail.
        double const decoded = p[0] / 255.0 + p[1] / 255.0 / 255.0 + p[2] / 255.0 / 65025.0;
        EXPECT_NEAR(c.depth, decoded, 2.0 / 65025.0) << "z " << c.z << ": " << Show(p);
    }
}

TEST_F(SceneMaterialDrawTest, StaticSurfaceDrawsTheTriangleOrderOfItsOctant)
{
    SmartPtr<GameBinModel> wall =
        StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial& m) { Fullbright(m, _Vector3<float>(1, 0, 0)); });
    // Only the order of octant 5 holds the quad; the others hold as many degenerate triangles.
    Vantle::BinModelFile::BinModelFileMesh& mesh = *wall->m_modelFile->GetMesh(0);
    for (int octant = 0; octant < 8; ++octant)
    {
        // The lists must change before the first draw, which uploads all eight orders. Each keeps
        // six indices, so only their content tells the octants apart, and a triangle with three
        // equal corners covers no pixel.
        mesh.m_sortedFaces.m_octantLists[octant] =
            octant == 5 ? std::vector<u16>{0, 1, 2, 3, 4, 5} : std::vector<u16>{0, 0, 0, 1, 1, 1};
    }
    for (u32 octant = 0; octant < 8; ++octant)
    {
        DrawSurface_Ref surface = SurfaceOf(MaterialOf(*wall));
        // Set by hand here, so the test does not depend on how an octant is chosen from a view
        // direction.
        surface.sortOctant = octant;
        ClearFrame();
        MaterialOf(*wall).Render(RendererMaterial::RenderPass_ForwardLit, m_scenegraph.get(), &surface);
        EXPECT_EQ(octant == 5 ? kRed : kBlack, At(32, 24)) << "octant " << octant;
    }
}

TEST_F(SceneMaterialDrawTest, BackFacesShowOnlyOnTwoSidedMaterials)
{
    for (bool twoSided : {false, true})
    {
        // Running x from right to left turns the quad's back to the camera.
        SmartPtr<GameBinModel> wall = StaticQuad(0.5f, -0.5f, -0.5f, 0.5f, [twoSided](RendererMaterial& m) {
            Fullbright(m, _Vector3<float>(1, 0, 0));
            m.SetTwoSided(twoSided);
        });
        DrawFrame({wall.Get()}, {});
        EXPECT_EQ(twoSided ? kRed : kBlack, At(32, 24)) << (twoSided ? "two-sided" : "one-sided");
    }
}

TEST_F(SceneMaterialDrawTest, AMissingReflectionMapFallsBackToTheScenesDefaultTexture)
{
    m_scene.defaultTexture = VantleSceneMaterialTest::SolidTexture(255, 0, 255, 255);
    // A black surface that only reflects: what it shows is the texture bound for reflections.
    SmartPtr<GameBinModel> wall = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial& m) {
        Fullbright(m, _Vector3<float>(0, 0, 0));
        m.SetSpecularScale(1.0f);
    });
    DrawFrame({wall.Get()}, {});
    EXPECT_EQ((Pixel{255, 0, 255, 255}), At(32, 24)) << "the default texture";

    // The wall is not rebuilt, so the reflection texture has to be looked up again for each draw.
    // A solid texture gives the same colour whatever the reflection direction.
    m_scene.reflectionMap = VantleSceneMaterialTest::SolidTexture(0, 64, 255, 255);
    DrawFrame({wall.Get()}, {});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Pixel{0, 64, 255, 255}), At(32, 24)) << "the reflection map";
}

TEST_F(SceneMaterialDrawTest, DeferredProgramsAreBuiltAtTheFirstDraw)
{
    SmartPtr<GameBinModel> wall = StaticQuad(
        -0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial& m) { Fullbright(m, _Vector3<float>(1, 0, 0)); }, true);
    HazelandMaterial& material = MaterialOf(*wall);
    for (int pass = 0; pass < HazelandMaterial::kPassCount; ++pass)
    {
        // The final true given to StaticQuad puts off building programs, yet the defines they will
        // be built from are already there for each pass.
        EXPECT_EQ(nullptr, material.GetVariant(RendererMaterial::RenderPass(pass)).program);
        EXPECT_FALSE(material.GetVariant(RendererMaterial::RenderPass(pass)).defines.IsEmpty());
    }
    DrawFrame({wall.Get()}, {});
    EXPECT_EQ(kRed, At(32, 24));
    EXPECT_NE(nullptr, material.GetVariant(RendererMaterial::RenderPass_ForwardLit).program);
}

TEST_F(SceneMaterialDrawTest, AfterADeviceLossBuffersAndProgramsAreMadeAgain)
{
    SmartPtr<GameBinModel> wall =
        StaticQuad(-0.9f, -0.5f, -0.1f, 0.5f, [](RendererMaterial& m) { Fullbright(m, _Vector3<float>(1, 0, 0)); });
    SmartPtr<Vantle::Texture2D> const green = VantleSceneMaterialTest::SolidTexture(0, 255, 0, 255);
    SmartPtr<GameSkinModel> figure = SkinnedQuad(0.1f, -0.5f, 0.9f, 0.5f, 0.0f, [&green](RendererMaterial& m) {
        m.SetSelfIllumination(1.0f);
        m.SetDiffuseTexture(green);
    });
    ASSERT_TRUE(figure);
    DrawFrame({wall.Get()}, {figure.Get()});

    // The frame above comes first so that there are buffers and programs to lose.
    MaterialOf(*wall).DeviceLost(m_display.get());
    MaterialOf(*figure).DeviceLost(m_display.get());
    // The casts give both pointers the same base type, which the braced list needs for its element
    // type to be deduced.
    for (HazelandMaterial* material : {static_cast<HazelandMaterial*>(&MaterialOf(*wall)),
                                       static_cast<HazelandMaterial*>(&MaterialOf(*figure))})
    {
        EXPECT_TRUE(material->IsDirty());
        EXPECT_EQ(nullptr, material->GetVariant(RendererMaterial::RenderPass_ForwardLit).program);
    }
    EXPECT_FALSE(MaterialOf(*wall).AreBuffersCreated());
    EXPECT_FALSE(MaterialOf(*figure).AreBuffersCreated());

    // Nothing is reloaded by hand in between: drawing alone must bring back what was dropped. The
    // two uploads counted below are one for each surface, where an undisturbed second frame would
    // have none.
    DrawFrame({wall.Get()}, {figure.Get()});
    EXPECT_EQ(kRed, At(16, 24));
    EXPECT_EQ(kGreen, At(48, 24));
    EXPECT_EQ(2u, m_scenegraph->GetStatistic(Scenegraph::Statistic_VertexDataUploadCount));
}

TEST_F(SceneMaterialDrawTest, LoadAsksTheSceneForEachNamedTextureOnce)
{
    SmartPtr<Vantle::Texture2D> const diffuse = VantleSceneMaterialTest::NoGLTexture();
    SmartPtr<Vantle::Texture2D> const gloss = VantleSceneMaterialTest::NoGLTexture();
    m_scene.textures["tex/diffuse.tex"] = diffuse;
    m_scene.textures["tex/gloss.tex"] = gloss;
    Vantle::Hazeland_CoreMaterial_Static material{RendererMaterial()};
    material.SetDiffuseTextureName("tex/diffuse.tex");
    material.SetToonTextureName("none");
    material.SetSecondDiffuseTextureName("");
    material.SetGlossMapTextureName("tex/gloss.tex");
    material.SetNormalMapTextureName("tex/normal.tex");

    material.Load(m_scenegraph.get(), true, false);
    // Requests are expected in this order. The toon name "none" and the normal map name do not
    // appear in the list, and both textures stay unset.
    EXPECT_EQ((std::vector<std::string>{"tex/diffuse.tex", "tex/gloss.tex"}), m_scene.requested);
    EXPECT_EQ(diffuse.Get(), material.GetDiffuseTexture().Get());
    EXPECT_EQ(gloss.Get(), material.GetGlossMapTexture().Get());
    EXPECT_FALSE(material.GetToonTexture());
    EXPECT_FALSE(material.GetNormalMapTexture());
    // The defines follow the loaded textures even while the programs wait.
    Vantle::DefineList const& defines = material.GetVariant(RendererMaterial::RenderPass_ForwardLit).defines;
    // The position in the list is checked as well as the name, so a define inserted ahead of this
    // one breaks the test.
    EXPECT_EQ(Vantle::AsciiString("USE_DIFFUSE_TEXTURE"), defines[1]);
    EXPECT_EQ(nullptr, material.GetVariant(RendererMaterial::RenderPass_ForwardLit).program);

    // Emptied so that the next check sees only what the second Load asks for. That check expects
    // no requests, so the list needs no clearing before the third Load.
    m_scene.requested.clear();
    material.Load(m_scenegraph.get(), true, false);
    EXPECT_TRUE(m_scene.requested.empty()) << "loaded textures are kept";
    // The last argument forces a reload, so textures that are already held are requested again.
    material.Load(m_scenegraph.get(), true, true);
    EXPECT_EQ((std::vector<std::string>{"tex/diffuse.tex", "tex/gloss.tex"}), m_scene.requested) << "reloaded";
}

} // namespace
