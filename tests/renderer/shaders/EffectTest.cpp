#include "ShaderTestSupport.h"

#include "core/text/StringHash.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectGroup.h"
#include "renderer/shaders/EffectManager.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace
{
using Vantle::AsciiString;
using Vantle::DefineList;
using Vantle::DrawEffectContainer;
using Vantle::Effect;
using Vantle::EffectDataTypes;
using Vantle::EffectGroup;
using Vantle::EffectManager;
using Vantle::GLES2Program;
using Vantle::SmartPtr;
using Vantle::Texture2D;
using VantleShaderTest::CapturedReports;
using VantleShaderTest::kPlainFragmentSource;
using VantleShaderTest::kPlainVertexSource;

const char* const kTintFragmentSource = "precision mediump float;\n"
                                        "uniform vec4 tint;\n"
                                        "uniform sampler2D DiffuseMap;\n"
                                        "uniform mediump mat4 bones[20];\n"
                                        "uniform int mode;\n"
                                        "void main()\n"
                                        "{\n"
                                        "    gl_FragColor = texture2D(DiffuseMap, vec2(0.5)) * tint * bones[2][0].x\n"
                                        "                   * float(mode);\n"
                                        "}\n";

class EffectTest : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        AddProgram("ui/glow", kPlainVertexSource, kTintFragmentSource);
        AddProgram("glow.hd/basic", kPlainVertexSource, kPlainFragmentSource);
    }

    static SmartPtr<Effect> Load(const char* name, bool force = false, const DefineList* defines = nullptr)
    {
        return EffectManager::m_instance.Load(AsciiString(name), force, nullptr, defines);
    }
};

TEST_F(EffectTest, NameWithoutExtensionNamesTheProgram)
{
    SmartPtr<Effect> glow = Load("ui/glow.fx");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->Name(), "ui/glow.fx");
    EXPECT_STREQ(Manager()->GetProgram(glow->GetProgramIndex())->GetName()._GetPtr(), "ui/glow");
    EXPECT_EQ(glow->GetNameHash(), ::StringHash("ui/glow.fx", 10));

    SmartPtr<Effect> basic = Load("glow.hd/basic");
    ASSERT_TRUE(basic);
    EXPECT_STREQ(Manager()->GetProgram(basic->GetProgramIndex())->GetName()._GetPtr(), "glow.hd/basic");
}

TEST_F(EffectTest, UniformsOfKnownTypesBecomeProperties)
{
    SmartPtr<Effect> glow = Load("ui/glow");
    ASSERT_TRUE(glow);
    const GLES2Program* program = Manager()->GetProgram(glow->GetProgramIndex());
    struct Expected
    {
        const char* name;
        EffectDataTypes::Type type;
    };
    const Expected expected[] = {
        {"tint", EffectDataTypes::VEC4},
        {"DiffuseMap", EffectDataTypes::SAMPLER2D},
        {"bones", EffectDataTypes::MATRIX},
        {"worldmatrix", EffectDataTypes::MATRIX},
        {"projectionmatrix", EffectDataTypes::MATRIX},
    };
    EXPECT_EQ(glow->Properties().size(), sizeof(expected) / sizeof(expected[0])) << "the int uniform gives none";
    for (const Expected& entry : expected)
    {
        const Vantle::EffectPropertyDefinition* found = nullptr;
        for (const Vantle::EffectPropertyDefinition& definition : glow->Properties())
        {
            found = definition.Name() == entry.name ? &definition : found;
        }
        ASSERT_NE(found, nullptr) << entry.name;
        EXPECT_EQ(found->m_type, entry.type) << entry.name;
        EXPECT_EQ(found->m_count, 1) << entry.name;
        EXPECT_EQ(found->m_vertexIndex, -1) << entry.name;
        EXPECT_TRUE(found->m_locationKnown) << entry.name;
        EXPECT_EQ(found->m_location, program->FindUniform(entry.name)->m_location) << entry.name;
    }
}

TEST_F(EffectTest, ManagerSharesEffectsByNameUnlessForced)
{
    SmartPtr<Effect> first = Load("ui/glow");
    ASSERT_TRUE(first);
    EXPECT_EQ(Load("ui/glow"), first);
    SmartPtr<Effect> forced = Load("ui/glow", true);
    ASSERT_TRUE(forced);
    EXPECT_NE(forced, first);
    EXPECT_EQ(forced->GetProgramIndex(), first->GetProgramIndex()) << "the same program and defines share one index";
    EXPECT_EQ(Load("ui/glow"), first);
    EXPECT_EQ(EffectManager::m_instance.Find(::StringHash("UI/GLOW", 7)), first);

    const DefineList defines{"GLOW"};
    SmartPtr<Effect> withDefines = Load("ui/glow.other", false, &defines);
    ASSERT_TRUE(withDefines);
    EXPECT_NE(withDefines->GetProgramIndex(), first->GetProgramIndex());
}

TEST_F(EffectTest, EffectWithoutProgramIsNotKept)
{
    EXPECT_FALSE(Load("missing"));
    EXPECT_FALSE(EffectManager::m_instance.Find(::StringHash("missing", 7)));
}

// A 4 x 1 texture, blue blue green green, drawn through the bundle's boost-colour effect over
// the middle of the surface with red boosted by a half.
class EffectDrawTest : public VantleRendererTest::BundleGLTest
{
protected:
    static constexpr int kQuadLeft = 16;
    static constexpr int kQuadRight = 48;
    static constexpr int kQuadBottom = 12;
    static constexpr int kQuadTop = 36;

    static SmartPtr<Texture2D> MakeTexture()
    {
        const std::vector<u8> pixels = {0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 255, 0, 255};
        Vantle::TextureInfo::DataInfo info;
        info.pixelFormat = Vantle::GuaranteedPixelFormat_OpenGLES2::formats[3];
        info.type = Vantle::TextureInfo::TEXTURE_TYPE_2D;
        info.width = 4;
        info.height = 1;
        info.originalWidth = 4;
        info.originalHeight = 1;
        SmartPtr<Vantle::TextureSource> source(new Vantle::MemoryBlockTextureSource(
            info, pixels.data(), static_cast<unsigned>(pixels.size()), AsciiString("effect test pixels")));
        return Texture2D::Load(source, 1, Vantle::Texture::POW2_PAD, false);
    }

    /// Pixels map to clip space: x' = 2x/W - 1, y' = 2y/H - 1 (row vectors).
    void SetPixelProjection()
    {
        _Matrix44<float> projection = _Matrix44<float>::Identity;
        projection[0] = 2.0f / GetContext().GetWidth();
        projection[5] = 2.0f / GetContext().GetHeight();
        projection[12] = -1.0f;
        projection[13] = -1.0f;
        Manager()->SetProjectionMatrix(&projection);
    }

    /// Draws the quad the way the 2D batches lay out their vertices: position, uv, colour 0..255
    /// and the normal that carries the effect's vertex values.
    void DrawQuad(const GLES2Program& program, const DrawEffectContainer* container)
    {
        struct Vertex
        {
            float position[3];
            float uv[2];
            float colour[4];
            float normal[3];
        };
        const float corners[4][4] = {{kQuadLeft, kQuadBottom, 0, 0},
                                     {kQuadRight, kQuadBottom, 1, 0},
                                     {kQuadRight, kQuadTop, 1, 1},
                                     {kQuadLeft, kQuadTop, 0, 1}};
        Vertex vertices[4] = {};
        for (int corner = 0; corner < 4; ++corner)
        {
            Vertex& vertex = vertices[corner];
            vertex.position[0] = corners[corner][0];
            vertex.position[1] = corners[corner][1];
            vertex.uv[0] = corners[corner][2];
            vertex.uv[1] = corners[corner][3];
            for (float& channel : vertex.colour)
            {
                channel = 255.0f;
            }
            if (container != nullptr)
            {
                for (const DrawEffectContainer::VertexValue& value : container->GetVertexValues())
                {
                    vertex.normal[value.first] = *value.second;
                }
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const struct
        {
            GLES2Program::FixedLocation which;
            int size;
            const float* data;
        } attributes[] = {{GLES2Program::FIXED_POSITION, 3, vertices[0].position},
                          {GLES2Program::FIXED_UV, 2, vertices[0].uv},
                          {GLES2Program::FIXED_VERTEXCOLOUR, 4, vertices[0].colour},
                          {GLES2Program::FIXED_NORMAL, 3, vertices[0].normal}};
        for (const auto& attribute : attributes)
        {
            const int location = program.GetFixedLocation(attribute.which);
            if (location >= 0)
            {
                glVertexAttribPointer(static_cast<GLuint>(location), attribute.size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                      attribute.data);
            }
        }
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    void ClearToBlack()
    {
        glViewport(0, 0, GetContext().GetWidth(), GetContext().GetHeight());
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static void ExpectPixel(const std::array<u8, 4>& actual, const std::array<int, 4>& expected, const char* where)
    {
        for (int channel = 0; channel < 4; ++channel)
        {
            EXPECT_LE(std::abs(actual[channel] - expected[channel]), 1)
                << where << " channel " << channel << " is " << int(actual[channel]);
        }
    }
};

TEST_F(EffectDrawTest, TextureDrawnThroughTheBoostEffectLandsOnItsPixelsWithTheBoost)
{
    SmartPtr<Effect> effect = EffectManager::m_instance.Load(AsciiString("addColour"), false, nullptr, nullptr);
    ASSERT_TRUE(effect) << VantleShaderTest::FirstReport();
    effect->AddVertexProperty("addColourValue_R", 1, EffectDataTypes::FLOAT, 0);
    effect->AddVertexProperty("addColourValue_G", 1, EffectDataTypes::FLOAT, 1);
    effect->AddVertexProperty("addColourValue_B", 1, EffectDataTypes::FLOAT, 2);
    SmartPtr<EffectGroup> group(new EffectGroup());
    group->AddEffect(effect);
    DrawEffectContainer container;
    container.SetEffectGroup(group);
    container.SelectEffect("addColour");
    Vantle::EffectProperty* red = container.GetProperties()->GetProperty("addColourValue_R");
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->m_type, EffectDataTypes::FLOAT);
    red->Value<float>() = 0.5f;

    SmartPtr<Texture2D> texture = MakeTexture();
    ASSERT_TRUE(texture);
    ClearToBlack();
    SetPixelProjection();
    EXPECT_TRUE(Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(effect->GetProgramIndex())));
    const GLES2Program* program = Manager()->GetCurrentProgram();
    ASSERT_NE(program, nullptr);
    Vantle::EffectProperty* diffuse = container.GetProperties()->GetProperty("DiffuseMap");
    ASSERT_NE(diffuse, nullptr);
    ASSERT_EQ(diffuse->m_type, EffectDataTypes::SAMPLER2D);
    unsigned int unit = 0;
    texture->Set(&unit);
    glUniform1i(diffuse->m_location, 0);
    DrawQuad(*program, &container);
    texture->UnSet(false);

    const int quarter = (kQuadRight - kQuadLeft) / 4;
    const int middleRow = (kQuadBottom + kQuadTop) / 2;
    ExpectPixel(GetContext().ReadPixel(kQuadLeft + quarter, middleRow), {128, 0, 255, 255}, "left half");
    ExpectPixel(GetContext().ReadPixel(kQuadRight - quarter, middleRow), {128, 255, 0, 255}, "right half");
    ExpectPixel(GetContext().ReadPixel(kQuadLeft - 2, middleRow), {0, 0, 0, 0}, "left of the quad");
    ExpectPixel(GetContext().ReadPixel(kQuadLeft + quarter, kQuadTop + 2), {0, 0, 0, 0}, "above the quad");
    const _Matrix44<float> identity = _Matrix44<float>::Identity;
    Manager()->SetProjectionMatrix(&identity);
}

TEST_F(EffectDrawTest, BuiltInUnlitProgramDrawsTheTextureTintedByTheDrawColour)
{
    GLES2Program* program = Manager()->LoadProgram("gles1_vertex_unlit", Vantle::PROGRAM_INDEX_UNLIT, nullptr);
    ASSERT_NE(program, nullptr) << VantleShaderTest::FirstReport();
    SmartPtr<Texture2D> texture = MakeTexture();
    ASSERT_TRUE(texture);
    ClearToBlack();
    SetPixelProjection();
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    display->SetDrawColour(Colour(0xFF808080u));
    // The forced refresh of a new binding points the diffuse texture at unit 0.
    Manager()->BindProgram(Vantle::PROGRAM_INDEX_UNLIT);
    texture->Set(nullptr);
    DrawQuad(*program, nullptr);
    texture->UnSet(false);
    display->SetDrawColour(Colour(0xFFFFFFFFu));

    const int quarter = (kQuadRight - kQuadLeft) / 4;
    const int middleRow = (kQuadBottom + kQuadTop) / 2;
    ExpectPixel(GetContext().ReadPixel(kQuadLeft + quarter, middleRow), {0, 0, 128, 255}, "left half");
    ExpectPixel(GetContext().ReadPixel(kQuadRight - quarter, middleRow), {0, 128, 0, 255}, "right half");
    ExpectPixel(GetContext().ReadPixel(kQuadRight + 2, middleRow), {0, 0, 0, 0}, "right of the quad");
    const _Matrix44<float> identity = _Matrix44<float>::Identity;
    Manager()->SetProjectionMatrix(&identity);
}

TEST_F(EffectDrawTest, AlphaTestDefineDropsFragmentsAtOrBelowTheReference)
{
    const DefineList alphaTest{"USE_ALPHA_TEST", "ALPHA_TEST_REF 0.5"};
    GLES2Program* program = Manager()->LoadProgram("gles1_vertex_unlit_notexture", Vantle::PROGRAM_INDEX_DYNAMIC,
                                                   &alphaTest);
    ASSERT_NE(program, nullptr);
    ClearToBlack();
    SetPixelProjection();
    Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(program->GetIndex()));
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    const int middleRow = (kQuadBottom + kQuadTop) / 2;
    const int middleColumn = (kQuadLeft + kQuadRight) / 2;

    // The draw colour's alpha scales the vertex alpha: a quarter is dropped, three quarters pass.
    display->SetDrawColour(Colour(0x40FFFFFFu));
    Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(program->GetIndex()));
    DrawQuad(*program, nullptr);
    ExpectPixel(GetContext().ReadPixel(middleColumn, middleRow), {0, 0, 0, 0}, "dropped");
    display->SetDrawColour(Colour(0xC0FFFFFFu));
    Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(program->GetIndex()));
    DrawQuad(*program, nullptr);
    ExpectPixel(GetContext().ReadPixel(middleColumn, middleRow), {255, 255, 255, 192}, "kept");
    display->SetDrawColour(Colour(0xFFFFFFFFu));
    const _Matrix44<float> identity = _Matrix44<float>::Identity;
    Manager()->SetProjectionMatrix(&identity);
}

} // namespace
