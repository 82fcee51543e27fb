/*
 * Checks what Hazeland materials ask of the shaders and the GL: the define list of each render
 * pass, the answers on alpha and depth writes, the state a pass sets, and the helpers for
 * wireframe lines, uniform slots and texture scroll. Defines take two steps: the settings come
 * first, then CalculateShaderDefines builds the variants that GetVariant returns. The alpha
 * answers and the GL state follow the settings without that call. The helpers at the end are
 * static functions and are tested without the GL fixture.
 */
#include "scene/materials/SceneMaterialTestSupport.h"

#include "renderer/shaders/GLES2ShaderManager.h"
#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"
#include "scene/materials/Hazeland_CoreMaterial_Static.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Vantle::DefineList;
using Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel;
using Vantle::Hazeland_CoreMaterial_Static;
using Vantle::HazelandMaterial;
using Vantle::ModelFileWriter;
using Vantle::RendererMaterial;
using Vantle::SmartPtr;
using Vantle::Texture2D;
using VantleSceneMaterialTest::ApplyMaterialBlock;
using VantleSceneMaterialTest::NoGLTexture;

typedef std::vector<std::string> Defines;

// Plain strings let gtest compare and print a whole list, so a wrong order fails just as a missing
// define does.
std::vector<std::string> Texts(DefineList const& defines)
{
    std::vector<std::string> texts;
    for (Vantle::AsciiString const& define : defines)
    {
        texts.push_back(define._GetPtr());
    }
    return texts;
}

/// A texture that never reaches the GL and says it has no alpha channel.
class OpaqueStubTexture : public VantleSceneTest::StubTexture
{
public:
    // Clearing this flag lets the alpha table separate what a material asks for from what its
    // texture can give.
    OpaqueStubTexture() { m_hasAlpha = 0; }
};

class HazelandMaterialTest : public VantleSceneMaterialTest::SceneMaterialGLTest
{
protected:
    // The budget is read from the shader manager at call time, so the expected define follows
    // whatever count the manager reports.
    static std::string MaxBones()
    {
        return "MAX_BONES_TOTAL " + std::to_string(Vantle::GLES2ShaderManager::GetInstance()->GetMaximumBoneCount());
    }
};

// A row is applied to both material kinds. That is why setUp takes the base HazelandMaterial and
// shading lists just the defines the two have in common.
struct DefinesCase
{
    char const* what;
    std::function<void(HazelandMaterial&)> setUp;
    /// The static material's forward defines after "USE_STATIC" (and "USE_DIFFUSE_TEXTURE").
    Defines shading;
};

// The threshold rows sit on either side of a limit: 0.01 does not count and 0.0101 does, for
// self-illumination and for specular alike. Passing the limit adds USE_SPECULAR in one case and
// removes USE_IMAGE_BASED_LIGHTING in the other. The last row combines many settings to pin down
// the relative order.
TEST_F(HazelandMaterialTest, ForwardDefinesFollowTheMaterialSettingsInOrder)
{
    DefinesCase const cases[] = {
        {"default: lit by the scene's irradiance", [](HazelandMaterial&) {}, {"USE_IMAGE_BASED_LIGHTING"}},
        {"fullbright", [](HazelandMaterial& m) { m.SetSelfIllumination(1.0f); }, {}},
        // 0.01f lies just below 0.01 in double precision.
        {"self-illumination 0.01", [](HazelandMaterial& m) { m.SetSelfIllumination(0.01f); },
         {"USE_IMAGE_BASED_LIGHTING"}},
        {"self-illumination 0.0101", [](HazelandMaterial& m) { m.SetSelfIllumination(0.0101f); }, {}},
        {"specular 0.01 is not specular", [](HazelandMaterial& m) { m.SetSpecularScale(0.01f); },
         {"USE_IMAGE_BASED_LIGHTING"}},
        {"specular 0.0101 is", [](HazelandMaterial& m) { m.SetSpecularScale(0.0101f); },
         {"USE_IMAGE_BASED_LIGHTING", "USE_SPECULAR"}},
        {"faceted specular",
         [](HazelandMaterial& m) {
             m.SetSpecularScale(0.5f);
             m.SetSpecularTechnique("imagebasedperpixel_faceted");
         },
         {"USE_IMAGE_BASED_LIGHTING", "USE_SPECULAR", "USE_SPECULAR_SKIPPING"}},
        {"math specular",
         [](HazelandMaterial& m) {
             // The technique name picks the define after USE_SPECULAR. It has no effect without a
             // specular scale above the limit, as the next row shows.
             m.SetSpecularScale(0.5f);
             m.SetSpecularTechnique("mathbasedperpixel");
         },
         {"USE_IMAGE_BASED_LIGHTING", "USE_SPECULAR", "USE_SPECULAR_MATH"}},
        {"a technique without specular adds nothing", [](HazelandMaterial& m) { m.SetSpecularTechnique("mathbasedperpixel"); },
         {"USE_IMAGE_BASED_LIGHTING"}},
        {"uv scroll",
         [](HazelandMaterial& m) {
             // Scroll and rim values are set through a written material block of names and values.
             // One non-zero scroll component is enough for the define: V here, U in the last row.
             ApplyMaterialBlock(m, [](ModelFileWriter& w) {
                 w.WriteString("f_V_uvScrollMod");
                 w.WriteFloat(0.25f);
             });
         },
         {"USE_IMAGE_BASED_LIGHTING", "USE_UV_ANIMATION"}},
        {"rim",
         [](HazelandMaterial& m) {
             ApplyMaterialBlock(m, [](ModelFileWriter& w) {
                 w.WriteString("f_rimScaleMod");
                 w.WriteFloat(0.5f);
             });
         },
         {"USE_IMAGE_BASED_LIGHTING", "USE_RIM_SHADING"}},
        {"toon", [](HazelandMaterial& m) { m.SetToonTexture(NoGLTexture()); }, {"USE_IMAGE_BASED_LIGHTING", "USE_TOON_SHADING"}},
        {"alpha test", [](HazelandMaterial& m) { m.SetUseAlphaTest(true); }, {"USE_IMAGE_BASED_LIGHTING", "USE_ALPHA_TEST"}},
        {"terrain", [](HazelandMaterial& m) { m.SetSecondDiffuseTexture(NoGLTexture()); },
         {"USE_IMAGE_BASED_LIGHTING", "USE_TERRAIN_BLENDING"}},
        {"gloss map", [](HazelandMaterial& m) { m.SetGlossMapTexture(NoGLTexture()); }, {"USE_IMAGE_BASED_LIGHTING", "USE_GLOSS_MAP"}},
        {"one omni light", [](HazelandMaterial& m) { m.SetNumOmniLights(1); },
         {"USE_IMAGE_BASED_LIGHTING", "USE_PP_LIGHTING", "OMNILIGHT_COUNT 1"}},
        {"four omni lights compile three", [](HazelandMaterial& m) { m.SetNumOmniLights(4); },
         {"USE_IMAGE_BASED_LIGHTING", "USE_PP_LIGHTING", "OMNILIGHT_COUNT 3"}},
        {"everything, in order",
         [](HazelandMaterial& m) {
             m.SetSpecularScale(1.0f);
             m.SetSpecularTechnique("mathbasedperpixel");
             ApplyMaterialBlock(m, [](ModelFileWriter& w) {
                 w.WriteString("f_U_uvScrollMod");
                 w.WriteFloat(0.5f);
                 w.WriteString("f_rimScaleMod");
                 w.WriteFloat(1.0f);
             });
             m.SetToonTexture(NoGLTexture());
             m.SetUseAlphaTest(true);
             m.SetSecondDiffuseTexture(NoGLTexture());
             m.SetGlossMapTexture(NoGLTexture());
             m.SetNumOmniLights(2);
         },
         {"USE_IMAGE_BASED_LIGHTING", "USE_SPECULAR", "USE_SPECULAR_MATH", "USE_UV_ANIMATION", "USE_RIM_SHADING",
          "USE_TOON_SHADING", "USE_ALPHA_TEST", "USE_TERRAIN_BLENDING", "USE_GLOSS_MAP", "USE_PP_LIGHTING",
          "OMNILIGHT_COUNT 2"}},
    };
    for (DefinesCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The braces matter: with parentheses this line would be parsed as a function declaration
        // and no material would exist.
        Hazeland_CoreMaterial_Static staticMaterial{RendererMaterial()};
        c.setUp(staticMaterial);
        // Must follow the settings, because the variants read below are built here.
        staticMaterial.CalculateShaderDefines();
        Defines expected = {"USE_STATIC"};
        expected.insert(expected.end(), c.shading.begin(), c.shading.end());
        EXPECT_EQ(expected, Texts(staticMaterial.GetVariant(RendererMaterial::RenderPass_ForwardLit).defines));

        GameScene_Hazeland_CoreMaterial_Skinmodel skinned{RendererMaterial()};
        c.setUp(skinned);
        // The texture and the bone count bring in the skinned material's own defines. In this pass
        // they come before the shading ones, with the bone budget last of the four.
        skinned.SetDiffuseTexture(NoGLTexture());
        skinned.SetBonesUsed(2);
        skinned.CalculateShaderDefines();
        expected = {"USE_SKINNING", "BONEWEIGHTS_USED_2", "USE_DIFFUSE_TEXTURE", MaxBones()};
        expected.insert(expected.end(), c.shading.begin(), c.shading.end());
        EXPECT_EQ(expected, Texts(skinned.GetVariant(RendererMaterial::RenderPass_ForwardLit).defines));
    }
}

// The requested count is kept as given and the capped one is what the shader is compiled for: 9
// stays 9 in GetNumOmniLights and compiles as 3, while -1 stays -1 and compiles as 0.
TEST_F(HazelandMaterialTest, CompiledOmniLightCountIsCappedAtThreeAndZeroWithoutLights)
{
    Hazeland_CoreMaterial_Static material{RendererMaterial()};
    int const counts[][2] = {{0, 0}, {-1, 0}, {1, 1}, {3, 3}, {4, 3}, {9, 3}};
    for (auto const& count : counts)
    {
        material.SetNumOmniLights(count[0]);
        material.CalculateShaderDefines();
        EXPECT_EQ(count[0], material.GetNumOmniLights());
        EXPECT_EQ(count[1], material.GetNumCompiledOmniLights()) << count[0] << " lights";
    }
}

// The depth pass keeps what decides whether a fragment is there at all, the texture and the alpha
// test; wireframe drops both. Specular is switched on to show that it reaches neither pass.
TEST_F(HazelandMaterialTest, DepthAndWireframePassesHaveTheirOwnDefines)
{
    Hazeland_CoreMaterial_Static staticMaterial{RendererMaterial()};
    staticMaterial.SetDiffuseTexture(NoGLTexture());
    staticMaterial.SetUseAlphaTest(true);
    staticMaterial.SetSpecularScale(1.0f);
    staticMaterial.CalculateShaderDefines();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((Defines{"USE_STATIC", "USE_DEPTH_RENDERING", "USE_DIFFUSE_TEXTURE", "USE_ALPHA_TEST"}),
              Texts(staticMaterial.GetVariant(RendererMaterial::RenderPass_DepthMap).defines));
    EXPECT_EQ((Defines{"USE_STATIC", "USE_WIREFRAME"}),
              Texts(staticMaterial.GetVariant(RendererMaterial::RenderPass_Wireframe).defines));

    GameScene_Hazeland_CoreMaterial_Skinmodel skinned{RendererMaterial()};
    skinned.SetDiffuseTexture(NoGLTexture());
    skinned.SetUseAlphaTest(true);
    skinned.SetBonesUsed(3);
    skinned.CalculateShaderDefines();
    // The order differs from the static list: the bone budget and the alpha test come before the
    // skinning defines. Lists are compared by position, so moving one of them fails the test.
    EXPECT_EQ((Defines{MaxBones(), "USE_ALPHA_TEST", "USE_SKINNING", "BONEWEIGHTS_USED_3", "USE_DEPTH_RENDERING",
                       "USE_DIFFUSE_TEXTURE"}),
              Texts(skinned.GetVariant(RendererMaterial::RenderPass_DepthMap).defines));
    EXPECT_EQ((Defines{MaxBones(), "USE_SKINNING", "BONEWEIGHTS_USED_3", "USE_WIREFRAME"}),
              Texts(skinned.GetVariant(RendererMaterial::RenderPass_Wireframe).defines));
}

// SetBonesUsed is not called, so the skinning defines are missing, yet the budget still heads all
// three lists.
TEST_F(HazelandMaterialTest, SkinnedMaterialWithoutBonesStillNamesTheBoneBudget)
{
    GameScene_Hazeland_CoreMaterial_Skinmodel skinned{RendererMaterial()};
    skinned.CalculateShaderDefines();
    EXPECT_EQ((Defines{MaxBones(), "USE_IMAGE_BASED_LIGHTING"}),
              Texts(skinned.GetVariant(RendererMaterial::RenderPass_ForwardLit).defines));
    EXPECT_EQ((Defines{MaxBones(), "USE_DEPTH_RENDERING"}),
              Texts(skinned.GetVariant(RendererMaterial::RenderPass_DepthMap).defines));
    EXPECT_EQ((Defines{MaxBones(), "USE_WIREFRAME"}), Texts(skinned.GetVariant(RendererMaterial::RenderPass_Wireframe).defines));
}

// The two answers are independent: a material can need blending and still write depth, or write no
// depth with nothing to blend.
struct AlphaCase
{
    char const* what;
    std::function<void(RendererMaterial&)> setUp;
    bool needsAlpha;
    bool depthWrites;
};

TEST_F(HazelandMaterialTest, AlphaAndDepthWritesFollowTheAlphaSources)
{
    AlphaCase const cases[] = {
        {"opaque", [](RendererMaterial&) {}, false, true},
        {"texture alpha from a texture with alpha",
         [](RendererMaterial& m) {
             m.SetUseTextureAlpha(true);
             m.SetDiffuseTexture(NoGLTexture());
         },
         true, false},
        {"texture alpha from a texture without alpha",
         [](RendererMaterial& m) {
             // Asking for texture alpha is enough to stop depth writes, while blending also needs
             // a texture that has alpha.
             m.SetUseTextureAlpha(true);
             m.SetDiffuseTexture(SmartPtr<Texture2D>(new OpaqueStubTexture));
         },
         false, false},
        {"texture alpha without a texture", [](RendererMaterial& m) { m.SetUseTextureAlpha(true); }, false, false},
        {"alpha test instead of blending",
         [](RendererMaterial& m) {
             // The alpha test drops fragments instead of blending them, so it overrides texture
             // alpha and depth writes stay on.
             m.SetUseTextureAlpha(true);
             m.SetUseAlphaTest(true);
             m.SetDiffuseTexture(NoGLTexture());
         },
         false, true},
        {"material alpha 0.5",
         [](RendererMaterial& m) {
             // Material alpha is blended but, unlike texture or vertex alpha, leaves depth writes
             // on.
             m.SetUseMaterialAlpha(true);
             m.SetAlpha(0.5f);
         },
         true, true},
        {"material alpha 0.995 counts as opaque",
         [](RendererMaterial& m) {
             // An alpha this close to 1 is taken for opaque. The table places the cutoff above 0.5
             // and no higher than 0.995.
             m.SetUseMaterialAlpha(true);
             m.SetAlpha(0.995f);
         },
         false, true},
        {"alpha 0.5 without material alpha", [](RendererMaterial& m) { m.SetAlpha(0.5f); }, false, true},
        {"vertex alpha", [](RendererMaterial& m) { m.SetUseVertexAlpha(true); }, true, false},
    };
    for (AlphaCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Hazeland_CoreMaterial_Static material{RendererMaterial()};
        c.setUp(material);
        EXPECT_EQ(c.needsAlpha, material.NeedsAlphaThisFrame());
        EXPECT_EQ(c.depthWrites, material.CanUseDepthWritesThisFrame());
    }
}

struct StateCase
{
    int pass;
    bool twoSided;
    bool alpha;
    bool depthTest;
    bool depthWrite;
};

// The state is asked from the GL itself, so the check covers what reaches the context and not just
// what was requested. Wireframe turns the depth test and depth writes off; in the other two passes
// the writes go off with alpha.
TEST_F(HazelandMaterialTest, EachPassSetsCullingDepthAndBlendingOnTheGL)
{
    StateCase const cases[] = {
        {RendererMaterial::RenderPass_ForwardLit, false, false, true, true},
        {RendererMaterial::RenderPass_ForwardLit, false, true, true, false},
        {RendererMaterial::RenderPass_ForwardLit, true, false, true, true},
        {RendererMaterial::RenderPass_DepthMap, false, false, true, true},
        {RendererMaterial::RenderPass_DepthMap, true, true, true, false},
        {RendererMaterial::RenderPass_Wireframe, false, false, false, false},
        {RendererMaterial::RenderPass_Wireframe, true, true, false, false},
    };
    for (StateCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass << (c.twoSided ? " two-sided" : "")
                                        << (c.alpha ? " alpha" : ""));
        Hazeland_CoreMaterial_Static material{RendererMaterial()};
        material.SetTwoSided(c.twoSided);
        // Vertex alpha turns blending on and depth writes off without needing a texture.
        material.SetUseVertexAlpha(c.alpha);
        material.SetDepthAndBlending(RendererMaterial::RenderPass(c.pass));
        EXPECT_EQ(!c.twoSided, bool(glIsEnabled(GL_CULL_FACE)));
        // Winding and culled side have no effect while culling is off, so a two-sided material is
        // not held to them.
        if (!c.twoSided)
        {
            GLint front = 0;
            glGetIntegerv(GL_FRONT_FACE, &front);
            EXPECT_EQ(GL_CCW, front);
            GLint culled = 0;
            glGetIntegerv(GL_CULL_FACE_MODE, &culled);
            EXPECT_EQ(GL_BACK, culled);
        }
        EXPECT_EQ(c.depthTest, bool(glIsEnabled(GL_DEPTH_TEST)));
        GLboolean depthWrite = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        EXPECT_EQ(c.depthWrite, bool(depthWrite));
        EXPECT_EQ(c.alpha, bool(glIsEnabled(GL_BLEND)));
        if (c.alpha)
        {
            // With these factors a source alpha of 0.25 weighs the new colour by 0.25 and the
            // colour in the buffer by 0.75.
            GLint source = 0;
            GLint destination = 0;
            glGetIntegerv(GL_BLEND_SRC_RGB, &source);
            glGetIntegerv(GL_BLEND_DST_RGB, &destination);
            EXPECT_EQ(GL_SRC_ALPHA, source);
            EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, destination);
        }
    }
}

TEST_F(HazelandMaterialTest, AnOtherPassChangesOnlyTheCulling)
{
    // The starting state contradicts the three known passes: an opaque lit or depth pass would
    // turn the depth test on and blending off, and wireframe would turn depth writes off. Finding
    // all three settings unchanged shows that pass 7 touches none of them.
    m_display->SetDepthBuffer(false);
    m_display->SetDepthBufferWrite(true);
    m_display->SetAlphaBlend(true);
    Hazeland_CoreMaterial_Static material{RendererMaterial()};
    material.SetDepthAndBlending(RendererMaterial::RenderPass(7));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_TRUE(depthWrite);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

struct LineCase
{
    char const* what;
    _Vector3<float> a, b, c;
    std::vector<u16> lines;
};

// Two triangles that make up a rectangle share its diagonal as their longest edge, so leaving that
// edge out draws the plain outline.
TEST(HazelandMaterialLinesTest, WireframeLeavesOutEachTrianglesLongestEdge)
{
    // Corners are indices 0, 1, 2.
    LineCase const cases[] = {
        {"hypotenuse bc (squared 4, 8, 4)", {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 2, 0}},
        {"hypotenuse ab", {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {1, 2, 2, 0}},
        {"hypotenuse ca", {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {0, 1, 1, 2}},
        {"equal edges keep ab and bc", {0, 0, 0}, {1, 0, 0}, {0.5f, 0.8660254f, 0}, {0, 1, 1, 2}},
    };
    for (LineCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The two nines stand for lines of earlier triangles and must survive, since the function
        // appends.
        std::vector<u16> lines = {9, 9};
        HazelandMaterial::AppendTriangleLines(0, 1, 2, c.a, c.b, c.c, lines);
        std::vector<u16> expected = {9, 9};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(expected, lines);
    }
}

TEST(HazelandMaterialSlotsTest, EveryTableNameHasASlotOfItsOwn)
{
    // Programs key their declarations by name hash: two table names of one hash would share a slot.
    HazelandMaterial::SlotMap const& slots = HazelandMaterial::GetSlots();
    // Two names that counted as one key would merge into a single entry and leave the map smaller
    // than Uniform_Count.
    EXPECT_EQ(std::size_t(HazelandMaterial::Uniform_Count), slots.size());
    for (auto const& slot : slots)
    {
        // Going back from the slot number to the name shows that no slot belongs to another
        // entry's name. Together with the size this makes names and slots one to one.
        EXPECT_STREQ(HazelandMaterial::GetUniformName(slot.second), slot.first._GetPtr());
    }
}

TEST(HazelandMaterialUVTest, ScrollWrapsIntoTheUnitInterval)
{
    struct
    {
        _Vector2<float> scroll;
        _Vector2<float> offset;
    } const cases[] = {
        {{-0.25f, 1.5f}, {0.75f, 0.5f}}, {{0.0f, 0.0f}, {0.0f, 0.0f}},   {{2.0f, -3.0f}, {0.0f, 0.0f}},
        {{0.25f, -0.75f}, {0.25f, 0.25f}}, {{-1.25f, 7.125f}, {0.75f, 0.125f}},
    };
    for (auto const& c : cases)
    {
        _Vector2<float> const offset = HazelandMaterial::WrapUVOffset(c.scroll);
        EXPECT_FLOAT_EQ(c.offset.x, offset.x) << c.scroll.x;
        EXPECT_FLOAT_EQ(c.offset.y, offset.y) << c.scroll.y;
    }
}

} // namespace
