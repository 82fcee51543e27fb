/*
 * Builds shader programs for many mixes of material features and checks that each one links,
 * without drawing anything. Combinations produces labelled settings, a test applies one to a fresh
 * static or skinned material, and ExpectProgramsLink refreshes the shaders and looks at each pass.
 * Crowd rendering bypasses the materials and passes its define lists straight to the shader
 * manager. The last test goes a step further and checks that the linked programs expose the
 * uniforms the materials fill in.
 */
#include "scene/materials/SceneMaterialTestSupport.h"

#include "renderer/shaders/GLES2ShaderManager.h"
#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"
#include "scene/materials/Hazeland_CoreMaterial_Static.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Vantle::DefineList;
using Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel;
using Vantle::GLES2ShaderManager;
using Vantle::Hazeland_CoreMaterial_Static;
using Vantle::HazelandMaterial;
using Vantle::ModelFileWriter;
using Vantle::RendererMaterial;
using Vantle::SmartPtr;
using Vantle::Texture2D;
using VantleSceneMaterialTest::ApplyMaterialBlock;
using VantleSceneMaterialTest::NoGLTexture;

// Changes a material in place. It takes the shared base type, so the same settings serve both
// static and skinned materials.
typedef std::function<void(HazelandMaterial&)> Setting;

// Goes through a material data block, as Rim does, and writes the U key alone; V keeps whatever
// the material had.
void UvScroll(HazelandMaterial& m)
{
    ApplyMaterialBlock(m, [](ModelFileWriter& w) {
        w.WriteString("f_U_uvScrollMod");
        w.WriteFloat(0.5f);
    });
}

void Rim(HazelandMaterial& m)
{
    ApplyMaterialBlock(m, [](ModelFileWriter& w) {
        w.WriteString("f_rimScaleMod");
        w.WriteFloat(1.0f);
    });
}

/// Each setting alone switches one shader feature on.
std::vector<std::pair<char const*, Setting>> Features()
{
    return {
        {"nothing", [](HazelandMaterial&) {}},
        {"fullbright", [](HazelandMaterial& m) { m.SetSelfIllumination(1.0f); }},
        {"diffuse texture", [](HazelandMaterial& m) { m.SetDiffuseTexture(NoGLTexture()); }},
        {"specular", [](HazelandMaterial& m) { m.SetSpecularScale(1.0f); }},
        {"faceted specular",
         [](HazelandMaterial& m) {
             // The technique entries raise the specular scale as well, because a scale at or below
             // 0.01 leaves specular out of the program whatever the technique.
             m.SetSpecularScale(1.0f);
             m.SetSpecularTechnique("imagebasedperpixel_faceted");
         }},
        {"math specular",
         [](HazelandMaterial& m) {
             m.SetSpecularScale(1.0f);
             m.SetSpecularTechnique("mathbasedperpixel");
         }},
        {"uv animation", UvScroll},
        {"rim", Rim},
        {"toon", [](HazelandMaterial& m) { m.SetToonTexture(NoGLTexture()); }},
        {"alpha test", [](HazelandMaterial& m) { m.SetUseAlphaTest(true); }},
        {"alpha test on a texture",
         [](HazelandMaterial& m) {
             // Alpha test appears with and without a diffuse texture, since the two defines can
             // meet in one shader and each mix has to compile.
             m.SetUseAlphaTest(true);
             m.SetDiffuseTexture(NoGLTexture());
         }},
        {"terrain", [](HazelandMaterial& m) { m.SetSecondDiffuseTexture(NoGLTexture()); }},
        {"gloss map", [](HazelandMaterial& m) { m.SetGlossMapTexture(NoGLTexture()); }},
        {"one omni light", [](HazelandMaterial& m) { m.SetNumOmniLights(1); }},
        {"two omni lights", [](HazelandMaterial& m) { m.SetNumOmniLights(2); }},
        {"three omni lights", [](HazelandMaterial& m) { m.SetNumOmniLights(3); }},
    };
}

/// Every feature at once, with the given specular technique and omni-light count.
Setting Everything(char const* technique, int lights)
{
    // Captures by value because the setting outlives this call. For the technique that copies just
    // the pointer, so the text must live as long as the setting; the callers pass string literals,
    // which do.
    return [technique, lights](HazelandMaterial& m) {
        m.SetDiffuseTexture(NoGLTexture());
        m.SetSpecularScale(1.0f);
        m.SetSpecularTechnique(technique);
        UvScroll(m);
        Rim(m);
        m.SetToonTexture(NoGLTexture());
        m.SetUseAlphaTest(true);
        m.SetSecondDiffuseTexture(NoGLTexture());
        m.SetGlossMapTexture(NoGLTexture());
        m.SetNumOmniLights(lights);
    };
}

// Yields 28 settings: the 16 single features, then three specular techniques times four light
// counts with everything else on. The labels are std::string because those of the second group are
// put together at run time.
std::vector<std::pair<std::string, Setting>> Combinations()
{
    std::vector<std::pair<std::string, Setting>> combinations;
    for (auto const& feature : Features())
    {
        combinations.emplace_back(feature.first, feature.second);
    }
    for (char const* technique : {"", "imagebasedperpixel_faceted", "mathbasedperpixel"})
    {
        // Stops at 3, the largest light count a forward program is compiled for.
        for (int lights = 0; lights <= 3; ++lights)
        {
            combinations.emplace_back(std::string("everything, specular '") + technique + "', " + std::to_string(lights)
                                          + " lights",
                                      Everything(technique, lights));
        }
    }
    return combinations;
}

// Lists the defines of each pass on a line of its own, so a failure message shows which mix of
// features did not build.
std::string Describe(HazelandMaterial const& material)
{
    std::string text;
    for (int pass = 0; pass < HazelandMaterial::kPassCount; ++pass)
    {
        text += "\n  pass " + std::to_string(pass) + ": "
                + material.GetVariant(RendererMaterial::RenderPass(pass)).defines.Describe();
    }
    return text;
}

class SceneShaderProgramsTest : public VantleSceneMaterialTest::SceneMaterialGLTest
{
protected:
    /// Every pass of the material has a linked program once its shaders are refreshed.
    void ExpectProgramsLink(HazelandMaterial& material)
    {
        // The refresh has to come before the loop, which reads the variants it leaves behind.
        EXPECT_TRUE(material.RefreshShaders(true, false));
        for (int pass = 0; pass < HazelandMaterial::kPassCount; ++pass)
        {
            HazelandMaterial::ShaderVariant const& variant = material.GetVariant(RendererMaterial::RenderPass(pass));
            // An EXPECT, so one broken pass does not hide the others. The description and the
            // shader report are put together just when the check fails.
            EXPECT_NE(nullptr, variant.program) << "pass " << pass << Describe(material) << "\n" << VantleShaderTest::FirstReport();
        }
    }
};

TEST_F(SceneShaderProgramsTest, EveryStaticCombinationCompilesAndLinks)
{
    for (auto const& combination : Combinations())
    {
        SCOPED_TRACE(combination.first);
        // Made anew for each combination so no feature carries over from the one before. The
        // braces matter: with round brackets the line would declare a function, not a material.
        Hazeland_CoreMaterial_Static material{RendererMaterial()};
        combination.second(material);
        ExpectProgramsLink(material);
    }
}

TEST_F(SceneShaderProgramsTest, EverySkinnedCombinationCompilesAndLinks)
{
    // Runs the full set once for each bones-per-vertex count from 0 to 3, which makes 4 times 28,
    // or 112 materials.
    for (u32 bones = 0; bones <= 3; ++bones)
    {
        for (auto const& combination : Combinations())
        {
            SCOPED_TRACE(combination.first + ", " + std::to_string(bones) + " bones");
            GameScene_Hazeland_CoreMaterial_Skinmodel material{RendererMaterial()};
            combination.second(material);
            // Must come before ExpectProgramsLink, which refreshes the shaders with the bone count
            // set at that moment.
            material.SetBonesUsed(bones);
            ExpectProgramsLink(material);
        }
    }
}

TEST_F(SceneShaderProgramsTest, CrowdDefinesCompileAndLink)
{
    // The define carries its value after a space, and the value is the limit the shader manager
    // reports, so the bone array is sized for the device the test runs on.
    std::string const maxBones = "MAX_BONES_TOTAL " + std::to_string(GLES2ShaderManager::GetInstance()->GetMaximumBoneCount());
    for (char const* crowd : {"USE_CROWD_RENDERING", "USE_CROWD_RENDERING_SIMPLE"})
    {
        // Four lists for each crowd mode, eight programs in all: the bare mode, a lit one with
        // many features at once, an alpha-tested depth one and a wireframe one.
        std::vector<DefineList> const lists = {
            {maxBones.c_str(), crowd},
            {maxBones.c_str(), crowd, "USE_DIFFUSE_TEXTURE", "USE_IMAGE_BASED_LIGHTING", "USE_SPECULAR", "USE_RIM_SHADING",
             "USE_TOON_SHADING", "USE_ALPHA_TEST", "USE_TERRAIN_BLENDING", "USE_GLOSS_MAP", "USE_PP_LIGHTING",
             "OMNILIGHT_COUNT 3"},
            {maxBones.c_str(), crowd, "USE_ALPHA_TEST", "USE_DEPTH_RENDERING", "USE_DIFFUSE_TEXTURE"},
            {maxBones.c_str(), crowd, "USE_WIREFRAME"},
        };
        for (DefineList const& defines : lists)
        {
            // Loads by the same program name the materials use, with the defines alone telling the
            // variants apart.
            EXPECT_NE(nullptr, GLES2ShaderManager::GetInstance()->LoadProgram(HazelandMaterial::kProgramName,
                                                                              Vantle::PROGRAM_INDEX_DYNAMIC, &defines))
                << defines.Describe() << "\n"
                << VantleShaderTest::FirstReport();
        }
    }
}

TEST_F(SceneShaderProgramsTest, ProgramsDeclareTheNamesTheMaterialsFeed)
{
    GameScene_Hazeland_CoreMaterial_Skinmodel skinned{RendererMaterial()};
    // Two lights and, below, three bones per vertex are chosen so that the omni-light and bone
    // uniforms are in use and keep their locations.
    Everything("mathbasedperpixel", 2)(skinned);
    skinned.SetBonesUsed(3);
    skinned.RefreshShaders(true, false);
    HazelandMaterial::ShaderVariant const& forward = skinned.GetVariant(RendererMaterial::RenderPass_ForwardLit);
    // The result of the refresh is not looked at, so this is where a failed build stops the test,
    // before the locations are queried.
    ASSERT_NE(nullptr, forward.program) << VantleShaderTest::FirstReport();
    // Names the materials never set may be missing; every other one reaches the GL.
    HazelandMaterial::Uniform const fed[] = {
        HazelandMaterial::Uniform_TextureDiffuse,      HazelandMaterial::Uniform_TextureSecondDiffuse,
        HazelandMaterial::Uniform_TextureGlossMap,     HazelandMaterial::Uniform_TextureToon,
        HazelandMaterial::Uniform_MaterialSpecPow,     HazelandMaterial::Uniform_MaterialSpecLevel,
        HazelandMaterial::Uniform_MaterialSpecColour,  HazelandMaterial::Uniform_MaterialSpecDir,
        HazelandMaterial::Uniform_MaterialAmbientScale, HazelandMaterial::Uniform_MaterialAmbientColour,
        HazelandMaterial::Uniform_MaterialColour,      HazelandMaterial::Uniform_MaterialUVOffset,
        HazelandMaterial::Uniform_MaterialRimColour,   HazelandMaterial::Uniform_MaterialRimPower,
        HazelandMaterial::Uniform_MaterialRimScale,    HazelandMaterial::Uniform_OmniLightColour,
        HazelandMaterial::Uniform_OmniLightRadius,     HazelandMaterial::Uniform_OmniLightPos,
        HazelandMaterial::Uniform_SceneEyePos,         HazelandMaterial::Uniform_SceneEyeDir,
        HazelandMaterial::Uniform_SceneAmbientScale,   HazelandMaterial::Uniform_ToonDir,
        HazelandMaterial::Uniform_BoneMats,            HazelandMaterial::Uniform_BonePos0,
        HazelandMaterial::Uniform_BoneNorm0,           HazelandMaterial::Uniform_DiffuseL00,
        HazelandMaterial::Uniform_DiffuseL22,
    };
    for (HazelandMaterial::Uniform name : fed)
    {
        // A uniform without a location would mean that a value the material sets never reaches the
        // shader; the message gives its name in the shader.
        EXPECT_TRUE(forward.HasLocation(name)) << HazelandMaterial::GetUniformName(name);
    }
    // The counterpart of the loop: a uniform this program does not have yields null from Get.
    EXPECT_EQ(nullptr, forward.Get(HazelandMaterial::Uniform_TextureNormalMap));

    // A second material is needed because a material has one specular technique at a time, and the
    // skinned one above uses the math-based one. The specular skymap and the model origin are
    // checked under the faceted technique.
    Hazeland_CoreMaterial_Static faceted{RendererMaterial()};
    faceted.SetSpecularScale(1.0f);
    faceted.SetSpecularTechnique("imagebasedperpixel_faceted");
    faceted.RefreshShaders(true, false);
    HazelandMaterial::ShaderVariant const& facetedForward = faceted.GetVariant(RendererMaterial::RenderPass_ForwardLit);
    EXPECT_TRUE(facetedForward.HasLocation(HazelandMaterial::Uniform_TextureSkymapSpecular));
    EXPECT_TRUE(facetedForward.HasLocation(HazelandMaterial::Uniform_MaterialModelOrigin));
}

} // namespace
