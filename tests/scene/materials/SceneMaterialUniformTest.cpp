/*
 * Draws small models in the forward pass and reads the uniforms back from the linked program, so
 * the checks see what reached the GL and not what the material holds. A test builds a model
 * through the fixture, whose callback sets the look before the material loads, then wraps the
 * material in a DrawSurface_Ref, renders it and compares floats. Camera and scene values come from
 * the fixture's scenegraph and fake scene and must be in place before the draw. The GL gives no
 * location to a uniform the shader does not use, so a test must also switch on the feature that
 * reads it.
 */
#include "scene/materials/SceneMaterialTestSupport.h"

#include "scene/OmniLight.h"
#include "scene/skinned/AnimationLayer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
using Vantle::GameBinModel;
using Vantle::HazelandMaterial;
using Vantle::ModelFileWriter;
using Vantle::RendererMaterial;
using Vantle::SmartPtr;
using Vantle::Renderer::DrawSurface_Ref;
using Vantle::Renderer::OmniLight;
using VantleSceneMaterialTest::ApplyMaterialBlock;

typedef std::vector<float> Floats;

// The size check comes first because the loop indexes both vectors by the expected length. Being
// an ASSERT inside a helper, it leaves the helper but not the calling test. The tolerance is
// absolute: near 10, where neighbouring floats lie about 1e-6 apart, it asks for an almost exact
// match.
void ExpectNear(Floats const& expected, Floats const& actual, char const* name)
{
    ASSERT_EQ(expected.size(), actual.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i], actual[i], 1e-6f) << name << "[" << i << "]";
    }
}

// Divides by the Euclidean length, so the input must not be the zero vector. For (0, 0.5, -1) the
// length is sqrt(1.25), about 1.118, and the result is about (0, 0.447, -0.894).
Floats Normalised(float x, float y, float z)
{
    float const length = std::sqrt(x * x + y * y + z * z);
    return {x / length, y / length, z / length};
}

class SceneMaterialUniformTest : public VantleSceneMaterialTest::SceneMaterialGLTest
{
protected:
    /// Draws the model's surface in the forward pass and hands back its program, still bound.
    Vantle::GLES2Program const* DrawForward(GameBinModel& model, DrawSurface_Ref& surface)
    {
        MaterialOf(model).Render(RendererMaterial::RenderPass_ForwardLit, m_scenegraph.get(), &surface);
        // A GL error flag raised up to this point fails at the draw and is cleared, so it cannot
        // be blamed on a later one.
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        // The pointer is null when the variant has no program, so callers assert on it before they
        // read uniforms.
        return MaterialOf(model).GetVariant(RendererMaterial::RenderPass_ForwardLit).program;
    }

    // A name the program lacks adds a failure and comes back as -1 values. A test that expects a
    // uniform to be absent therefore has to ask the GL directly.
    Floats Uniform(Vantle::GLES2Program const* program, char const* name, std::size_t count)
    {
        return UniformValues(program, name, count);
    }
};

TEST_F(SceneMaterialUniformTest, SpecularValuesReachTheProgramAboveTheThreshold)
{
    SmartPtr<GameBinModel> model = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial& m) {
        // Just over the 0.01 threshold, so this also proves that a barely visible specular still
        // gets its uniforms.
        m.SetSpecularScale(0.0101f);
        m.SetSpecularPower(10.0f);
        m.SetSpecularColour(_Vector3<float>(0.5f, 0.25f, 1.0f));
        m.SetAmbientScale(0.75f);
        m.SetSpecularTechnique("mathbasedperpixel");
    });
    _Matrix44<float> world = _Matrix44<float>::Identity;
    // Elements 12 to 14 are the translation, which puts the model at (3, -2, 1). The three values
    // differ, so a swapped axis would show.
    world[12] = 3.0f;
    world[13] = -2.0f;
    world[14] = 1.0f;
    DrawSurface_Ref surface = SurfaceOf(MaterialOf(*model), world);
    Vantle::GLES2Program const* program = DrawForward(*model, surface);
    ASSERT_NE(nullptr, program) << VantleShaderTest::FirstReport();
    ExpectNear({0.0101f}, Uniform(program, "IN_material_speclevel", 1), "speclevel");
    ExpectNear({10.0f}, Uniform(program, "IN_material_specpow", 1), "specpow");
    ExpectNear({0.75f}, Uniform(program, "IN_material_ambientscale", 1), "ambientscale");
    ExpectNear({0.5f, 0.25f, 1.0f}, Uniform(program, "IN_material_speccolour", 3), "speccolour");
    // No setter above supplies this direction; the expected value is the fixed vector (0, 0.5, -1)
    // brought to unit length.
    ExpectNear(Normalised(0.0f, 0.5f, -1.0f), Uniform(program, "IN_material_specdir", 3), "specdir");

    // The faceted technique views each model from its origin: the world translation.
    SmartPtr<GameBinModel> faceted = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial& m) {
        m.SetSpecularScale(0.5f);
        m.SetSpecularTechnique("imagebasedperpixel_faceted");
    });
    DrawSurface_Ref facetedSurface = SurfaceOf(MaterialOf(*faceted), world);
    program = DrawForward(*faceted, facetedSurface);
    ASSERT_NE(nullptr, program);
    ExpectNear({3.0f, -2.0f, 1.0f}, Uniform(program, "IN_material_model_origin", 3), "model origin");

    // At the threshold the program has no specular at all.
    SmartPtr<GameBinModel> dull = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial& m) {
        // With 0.0101 accepted above and 0.01 refused here, the comparison is pinned as strictly
        // greater than.
        m.SetSpecularScale(0.01f);
        m.SetSpecularTechnique("mathbasedperpixel");
    });
    DrawSurface_Ref dullSurface = SurfaceOf(MaterialOf(*dull));
    program = DrawForward(*dull, dullSurface);
    ASSERT_NE(nullptr, program);
    // Asked of the GL directly because Uniform would report the missing location as a failure. A
    // location of -1 means the linked program has no such active uniform.
    EXPECT_EQ(-1, glGetUniformLocation(program->GetGLProgram(), "IN_material_speclevel"));
}

TEST_F(SceneMaterialUniformTest, UVOffsetFollowsTheScrollFrameByFrame)
{
    // The offset moves texture coordinates: the program keeps it while a texture is sampled.
    SmartPtr<Vantle::Texture2D> const texture = VantleSceneMaterialTest::SolidTexture(255, 255, 255, 255);
    SmartPtr<GameBinModel> model = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [&texture](RendererMaterial& m) {
        // The callback runs before the material is loaded, so texture and scroll are both set by
        // the time Load is called.
        m.SetDiffuseTexture(texture);
        // The U key is stored negated: U = -0.25.
        ApplyMaterialBlock(m, [](ModelFileWriter& w) {
            w.WriteString("f_U_uvScrollMod");
            w.WriteFloat(0.25f);
            w.WriteString("f_V_uvScrollMod");
            w.WriteFloat(1.5f);
        });
    });
    HazelandMaterial& material = MaterialOf(*model);
    DrawSurface_Ref surface = SurfaceOf(material);
    // Each frame a material animation hands the scroll on; the offset is its fractional part.
    struct
    {
        float uKey;
        float v;
        float offsetU;
        float offsetV;
    } const frames[] = {
        {0.25f, 1.5f, 0.75f, 0.5f},
        {-0.5f, 2.25f, 0.5f, 0.25f},
        {1.75f, -0.5f, 0.25f, 0.5f},
        {-3.0f, 0.125f, 0.0f, 0.125f},
    };
    // The expected offsets wrap downwards, so negative scrolls still land in 0 to 1. In the third
    // row the key 1.75 means U = -1.75, the next lower whole number is -2, and the offset is 0.25;
    // V = -0.5 likewise gives 0.5. The last row has U = 3, a whole number, which gives 0.
    for (auto const& frame : frames)
    {
        SCOPED_TRACE(testing::Message() << "U " << -frame.uKey << ", V " << frame.v);
        // The block goes to the core material, the one that is rendered. The surface's own
        // RendererMaterial was just the source it was constructed from.
        ApplyMaterialBlock(material, [&frame](ModelFileWriter& w) {
            w.WriteString("f_U_uvScrollMod");
            w.WriteFloat(frame.uKey);
            w.WriteString("f_V_uvScrollMod");
            w.WriteFloat(frame.v);
        });
        Vantle::GLES2Program const* program = DrawForward(*model, surface);
        ASSERT_NE(nullptr, program) << VantleShaderTest::FirstReport();
        ExpectNear({frame.offsetU, frame.offsetV}, Uniform(program, "IN_material_uvoffset", 2), "uvoffset");
    }
}

// The scroll comes from the animation file here, not from a direct call, so this covers the path
// from the written material track through the posed model to the uniform.
TEST_F(SceneMaterialUniformTest, AnimatedUVScrollMovesTheSkinnedSurfacesTextureOverTime)
{
    using namespace VantleSkinnedTest;
    int const kFrames = 4;
    // Frame f scrolls U by -0.375 (f + 1) and V by 0.625 (f + 1).
    auto offsetU = [](int f) { return HazelandMaterial::WrapUVOffset(_Vector2<float>(-0.375f * float(f + 1), 0.0f)).x; };
    // Taking fractional parts, frames 0 to 3 give 0.625, 0.25, 0.875 and 0.5. U and V agree in
    // each frame because their scrolls differ by the whole number f + 1. The four offsets are
    // distinct, so showing the wrong frame fails the comparison.
    auto offsetV = [](int f) { return HazelandMaterial::WrapUVOffset(_Vector2<float>(0.0f, 0.625f * float(f + 1))).y; };
    std::vector<Vantle::ObjMeshReader::Mesh> meshes(1);
    meshes[0].name = "quad";
    meshes[0].material = "skin";
    meshes[0].vertices = Quad(-0.5f, -0.5f, 0.5f, 0.5f);
    Json::Value description(Json::objectValue);
    description["bones"].append(Bone("Root", "-sceneroot-"));
    description["meshes"]["quad"]["bone"] = "Root";
    Json::Value animation(Json::objectValue);
    animation["bones"].append(Bone("Root", "-sceneroot-"));
    Json::Value material(Json::objectValue);
    material["name"] = "skin";
    for (int f = 0; f < kFrames; ++f)
    {
        Json::Value keys(Json::arrayValue);
        // The bone key is the same in each frame, so the pose stays still while the material data
        // changes.
        keys.append(Key(0.0f, 0.0f));
        animation["frames"].append(keys);
        Json::Value data(Json::objectValue);
        // The same name stands on the mesh, on the material track and in each frame's data; the
        // core material's name is checked below before the scroll is relied on.
        data["s_Matname"] = "skin";
        // Written positive because the key is stored negated: 0.375 in frame 0 becomes the U of
        // -0.375 that offsetU starts from.
        data["f_U_uvScrollMod"] = 0.375f * float(f + 1);
        data["f_V_uvScrollMod"] = 0.625f * float(f + 1);
        material["frames"].append(data);
    }
    animation["materials"].append(material);
    SmartPtr<Vantle::Texture2D> const texture = VantleSceneMaterialTest::SolidTexture(255, 255, 255, 255);
    SmartPtr<Vantle::GameSkinModel> model =
        SkinnedModel(meshes, description, animation, [&texture](RendererMaterial& m) { m.SetDiffuseTexture(texture); });
    ASSERT_TRUE(model);
    Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel& core = MaterialOf(*model);
    ASSERT_STREQ("skin", core.GetName()._GetPtr());
    std::set<int> framesShown;
    // Six steps of a sixtieth of a second, on top of the one SkinnedModel has already taken, are
    // more than the four frames of the animation.
    for (int step = 0; step < kFrames + 2; ++step)
    {
        model->AddTime(1.0f / 60.0f);
        model->BuildFinalPose();
        // The frame is read from the layer, not worked out from the step count, so the expectation
        // holds wherever playback starts and whatever happens at the end of the animation.
        int const frame = model->GetLayers()[0]->m_frameA;
        framesShown.insert(frame);
        SCOPED_TRACE(testing::Message() << "step " << step << ", frame " << frame);
        DrawSurface_Ref surface = SurfaceOf(core);
        core.Render(RendererMaterial::RenderPass_ForwardLit, m_scenegraph.get(), &surface);
        Vantle::GLES2Program const* program = core.GetVariant(RendererMaterial::RenderPass_ForwardLit).program;
        ASSERT_NE(nullptr, program) << VantleShaderTest::FirstReport();
        ExpectNear({offsetU(frame), offsetV(frame)}, Uniform(program, "IN_material_uvoffset", 2), "uvoffset");
    }
    // Without this, an animation stuck on one frame would pass each comparison above.
    EXPECT_GE(framesShown.size(), 3u);
}

TEST_F(SceneMaterialUniformTest, FourTouchingLightsAreUploadedToAProgramBuiltForThree)
{
    SmartPtr<GameBinModel> model = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial&) {});
    HazelandMaterial& material = MaterialOf(*model);
    DrawSurface_Ref surface = SurfaceOf(material);
    for (int i = 0; i < 4; ++i)
    {
        SmartPtr<OmniLight> light(new OmniLight);
        // Position, radius and intensity all vary with the index, so a light uploaded to the wrong
        // slot is noticed.
        light->position = _Vector3<float>(float(i), 1.0f, 2.0f);
        light->radius = 5.0f + float(i);
        light->colour[0] = 1.0f;
        light->colour[1] = 0.5f;
        light->colour[2] = 0.25f;
        light->intensity = 2.0f + float(i);
        surface.lights.push_back(light);
    }
    // Asks for one light more than the program takes; the compiled count and the define below both
    // stop at 3, while the surface still carries four lights.
    material.SetNumOmniLights(4);
    Vantle::GLES2Program const* program = DrawForward(*model, surface);
    ASSERT_NE(nullptr, program) << VantleShaderTest::FirstReport();
    EXPECT_EQ(3, material.GetNumCompiledOmniLights());
    Vantle::DefineList const& defines = material.GetVariant(RendererMaterial::RenderPass_ForwardLit).defines;
    EXPECT_NE(defines.end(), std::find(defines.begin(), defines.end(), Vantle::AsciiString("OMNILIGHT_COUNT 3")));
    for (int i = 0; i < 3; ++i)
    {
        std::string const index = "[" + std::to_string(i) + "]";
        float const intensity = 2.0f + float(i);
        ExpectNear({float(i), 1.0f, 2.0f}, Uniform(program, ("IN_omnilight_pos" + index).c_str(), 3), "pos");
        // The colour is uploaded already multiplied by the intensity. Light 1 has intensity 3, so
        // (1, 0.5, 0.25) arrives as (3, 1.5, 0.75).
        ExpectNear({intensity, 0.5f * intensity, 0.25f * intensity},
                   Uniform(program, ("IN_omnilight_colour" + index).c_str(), 3), "colour");
        ExpectNear({5.0f + float(i)}, Uniform(program, ("IN_omnilight_radius" + index).c_str(), 1), "radius");
    }
}

TEST_F(SceneMaterialUniformTest, SceneEyeRimColourAndIrradianceReachTheProgram)
{
    m_scene.ambientScale = 0.5f;
    m_scene.hasCoefficients = true;
    for (int i = 0; i < 27; ++i)
    {
        // Each coefficient has its own value, which makes a shifted or reordered upload visible.
        m_scene.coefficients[i] = 0.01f * float(i);
    }
    // A camera at (1, 2, 3) looking along -z.
    _Matrix44<float> view = _Matrix44<float>::Identity;
    // The view has no rotation, so its translation is the negated eye position.
    view[12] = -1.0f;
    view[13] = -2.0f;
    view[14] = -3.0f;
    // Replaces the identity view that SetUp started with; it must come before the draw for the eye
    // uniforms to follow this camera.
    m_scenegraph->StartNewFrame(view, _Matrix44<float>::Identity);
    SmartPtr<GameBinModel> model = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial& m) {
        m.SetDiffuseColour(_Vector3<float>(0.25f, 0.5f, 0.75f));
        m.SetAlpha(0.625f);
        m.SetAmbientColour(_Vector3<float>(0.5f, 0.5f, 0.125f));
        ApplyMaterialBlock(m, [](ModelFileWriter& w) {
            w.WriteString("rgb_rimColourMod");
            // Rim colour is given on a 0 to 255 scale and uploaded on 0 to 1, so 127.5 is expected
            // back as 0.5.
            w.WriteFloat(255.0f);
            w.WriteFloat(127.5f);
            w.WriteFloat(0.0f);
            w.WriteString("f_rimPowerMod");
            w.WriteFloat(3.0f);
            w.WriteString("f_rimScaleMod");
            w.WriteFloat(0.5f);
        });
        // Switches toon shading on, the feature behind the IN_toon_dir check below.
        m.SetToonTexture(VantleSceneMaterialTest::NoGLTexture());
        // The faceted view runs from the eye to the model.
        m.SetSpecularScale(0.5f);
        m.SetSpecularTechnique("imagebasedperpixel_faceted");
    });
    m_scene.defaultTexture = VantleSceneMaterialTest::SolidTexture(255, 0, 255, 255);
    DrawSurface_Ref surface = SurfaceOf(MaterialOf(*model));
    Vantle::GLES2Program const* program = DrawForward(*model, surface);
    ASSERT_NE(nullptr, program) << VantleShaderTest::FirstReport();
    ExpectNear({0.5f}, Uniform(program, "IN_scene_ambientscale", 1), "scene ambient scale");
    ExpectNear({1.0f, 2.0f, 3.0f}, Uniform(program, "IN_scene_eye_pos", 3), "eye pos");
    ExpectNear({0.0f, 0.0f, -1.0f}, Uniform(program, "IN_scene_eye_dir", 3), "eye dir");
    ExpectNear(Normalised(-1.0f, 1.0f, -0.2f), Uniform(program, "IN_toon_dir", 3), "toon dir");
    ExpectNear({1.0f, 0.5f, 0.0f}, Uniform(program, "IN_material_rimcolour", 3), "rim colour");
    ExpectNear({3.0f}, Uniform(program, "IN_material_rimpower", 1), "rim power");
    ExpectNear({0.5f}, Uniform(program, "IN_material_rimscale", 1), "rim scale");
    ExpectNear({0.25f, 0.5f, 0.75f, 0.625f}, Uniform(program, "IN_material_colour", 4), "colour");
    ExpectNear({0.5f, 0.5f, 0.125f}, Uniform(program, "IN_material_ambientcolour", 3), "ambient colour");
    char const* const coefficients[] = {"IN_diffuse_L00",  "IN_diffuse_L1m1", "IN_diffuse_L10",
                                        "IN_diffuse_L11",  "IN_diffuse_L2m2", "IN_diffuse_L2m1",
                                        "IN_diffuse_L20",  "IN_diffuse_L21",  "IN_diffuse_L22"};
    for (int i = 0; i < 9; ++i)
    {
        // Coefficients are taken three at a time, one triple per uniform in the order of the names
        // above. For i = 4, IN_diffuse_L2m2 gets entries 12 to 14: 0.12, 0.13 and 0.14.
        float const base = 0.03f * float(i);
        ExpectNear({base, base + 0.01f, base + 0.02f}, Uniform(program, coefficients[i], 3), coefficients[i]);
    }
    // Every texture bound for the draw is released after it.
    EXPECT_TRUE(MaterialOf(*model).GetTextureBinds().empty());
}

TEST_F(SceneMaterialUniformTest, WithoutSceneIrradianceModelsGetAWhiteAmbient)
{
    // The fake scene returns a null coefficient pointer unless hasCoefficients is set, and this
    // test leaves it false.
    SmartPtr<GameBinModel> model = StaticQuad(-0.5f, -0.5f, 0.5f, 0.5f, [](RendererMaterial&) {});
    DrawSurface_Ref surface = SurfaceOf(MaterialOf(*model));
    Vantle::GLES2Program const* program = DrawForward(*model, surface);
    ASSERT_NE(nullptr, program) << VantleShaderTest::FirstReport();
    // About 1.1284, the value that comes to 1 when multiplied by 0.886227, and the same in the
    // three channels so the ambient has no tint.
    float const white = 1.0f / 0.886227f;
    ExpectNear({white, white, white}, Uniform(program, "IN_diffuse_L00", 3), "L00");
    ExpectNear({0.0f, 0.0f, 0.0f}, Uniform(program, "IN_diffuse_L22", 3), "L22");
}

} // namespace
