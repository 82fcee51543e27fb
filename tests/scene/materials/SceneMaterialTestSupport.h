#pragma once

#include "renderer/shaders/ShaderTestSupport.h"
#include "scene/SceneTestSupport.h"

#include "core/base/SmartPtr.h"
#include "core/threads/AbstractGenericThread.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "scene/ISceneResources.h"
#include "scene/ModelFileCursor.h"
#include "scene/RendererMaterial.h"
#include "scene/Scenegraph.h"
#include "tools/modeltool/ModelFileWriter.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VantleSceneMaterialTest
{

typedef std::array<u8, 4> Pixel;

/// Applies one material data block of the given entries, as a model file or a material
/// animation frame would: the only way to some values (UV scroll, rim).
inline void ApplyMaterialBlock(Vantle::RendererMaterial& material, std::function<void(Vantle::ModelFileWriter&)> const& entries)
{
    Vantle::ModelFileWriter writer;
    writer.WriteFloat(0.0f);
    entries(writer);
    writer.WriteString("MatEnd");
    std::vector<u8> const bytes = writer.Bytes();
    Vantle::ModelFileCursor cursor(bytes.data(), u32(bytes.size()));
    Vantle::RendererMaterial::ParseMaterialData(&material, cursor, cursor.end);
}

/// A texture that never reaches the GL, for materials that only hold it.
inline Vantle::SmartPtr<Vantle::Texture2D> NoGLTexture()
{
    return Vantle::SmartPtr<Vantle::Texture2D>(new VantleSceneTest::StubTexture);
}

/// A texture of one colour, made on the GL at once.
inline Vantle::SmartPtr<Vantle::Texture2D> SolidTexture(u8 r, u8 g, u8 b, u8 a, unsigned size = 2)
{
    Vantle::TextureInfo::DataInfo info;
    // Bytes R, G, B, A in memory.
    info.pixelFormat = Vantle::GuaranteedPixelFormat_OpenGLES2::formats[3];
    info.type = Vantle::TextureInfo::TEXTURE_TYPE_2D;
    info.width = static_cast<u16>(size);
    info.height = static_cast<u16>(size);
    info.originalWidth = size;
    info.originalHeight = size;
    std::vector<u8> pixels;
    for (unsigned i = 0; i < size * size; ++i)
    {
        pixels.insert(pixels.end(), {r, g, b, a});
    }
    Vantle::SmartPtr<Vantle::TextureSource> source(new Vantle::MemoryBlockTextureSource(
        info, pixels.data(), static_cast<unsigned>(pixels.size()), Vantle::AsciiString("solid test texture")));
    return Vantle::Texture2D::Load(source, 1, Vantle::Texture::POW2_PAD, true);
}

/// The world scene as the materials see it: textures by name from a table, a default texture,
/// a reflection map, the ambient scale and optional irradiance coefficients.
class FakeScene : public Vantle::Renderer::ISceneResources
{
public:
    Vantle::SmartPtr<Vantle::Texture2D> LoadTexture(Vantle::AsciiString const& path) override
    {
        requested.push_back(path._GetPtr());
        auto const found = textures.find(path._GetPtr());
        return found != textures.end() ? found->second : Vantle::SmartPtr<Vantle::Texture2D>();
    }
    Vantle::SmartPtr<Vantle::Texture2D> const& GetDefaultTexture() const override { return defaultTexture; }
    Vantle::SmartPtr<Vantle::Texture2D> const& GetReflectionMap() const override { return reflectionMap; }
    float GetAmbientScale() const override { return ambientScale; }
    float const* GetSHCoefficients() const override { return hasCoefficients ? coefficients : nullptr; }

    std::map<std::string, Vantle::SmartPtr<Vantle::Texture2D>> textures;
    /// Every name LoadTexture was asked for, in order.
    std::vector<std::string> requested;
    Vantle::SmartPtr<Vantle::Texture2D> defaultTexture;
    Vantle::SmartPtr<Vantle::Texture2D> reflectionMap;
    float ambientScale = 1.0f;
    bool hasCoefficients = false;
    float coefficients[27] = {};
};

/// A headless GL test with the bundle's shaders mounted, the display manager made and a
/// scenegraph owned by a fake scene, looking down -z through identity matrices: the visible
/// world is the clip cube.
class SceneMaterialGLTest : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        MountBundle();
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        m_scenegraph = std::make_unique<Vantle::Renderer::Scenegraph>();
        m_scenegraph->SetScene(&m_scene);
        m_scenegraph->StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
    }

    void TearDown() override
    {
        m_scene = FakeScene();
        m_scenegraph.reset();
        m_display.reset();
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        ShaderGLTest::TearDown();
    }

    /// Black colour, far depth.
    void ClearFrame()
    {
        glViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    Pixel At(int x, int y) { return GetContext().ReadPixel(x, y); }

    std::vector<u8> ReadFrame()
    {
        std::vector<u8> pixels(std::size_t(kSurfaceWidth) * kSurfaceHeight * 4);
        glReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /// The floats of a uniform of a linked program, read back from the GL.
    static std::vector<float> UniformValues(Vantle::GLES2Program const* program, char const* name, std::size_t count)
    {
        std::vector<float> values(count, -1.0f);
        if (program == nullptr)
        {
            return values;
        }
        GLint const location = glGetUniformLocation(program->GetGLProgram(), name);
        EXPECT_GE(location, 0) << name;
        if (location >= 0)
        {
            glGetUniformfv(program->GetGLProgram(), location, values.data());
        }
        return values;
    }

    FakeScene m_scene;
    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
    std::unique_ptr<Vantle::Renderer::Scenegraph> m_scenegraph;
};

} // namespace VantleSceneMaterialTest
