#pragma once

#include "renderer/DisplayGLTestSupport.h"
#include "scene/SceneTestSupport.h"

#include "core/base/SmartPtr.h"
#include "core/threads/AbstractGenericThread.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "scene/AnimDataFile.h"
#include "scene/BinModelFile.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/GameBinModel.h"
#include "scene/ISceneResources.h"
#include "scene/ModelFileCursor.h"
#include "scene/RendererMaterial.h"
#include "scene/Scenegraph.h"
#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"
#include "scene/materials/Hazeland_CoreMaterial_Static.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinnedTestSupport.h"
#include "tools/modeltool/AnimDataWriter.h"
#include "tools/modeltool/ObjMeshReader.h"
#include "tools/modeltool/SkinModelWriter.h"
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

/// A static model file of one mesh: a white quad facing +z in the z = 0 plane from (x0, y0) to
/// (x1, y1), u and v running 0 to 1 across it. Its eight triangle orders are the file order.
inline Vantle::SmartPtr<Vantle::BinModelFile> StaticQuadFile(float x0, float y0, float x1, float y1)
{
    typedef Vantle::BinModelFile::BinModelFileMesh Mesh;
    Vantle::SmartPtr<Vantle::BinModelFile> file(new Vantle::BinModelFile(Vantle::AsciiString("quad")));
    Mesh* mesh = file->AddMesh();
    float const corners[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1},
                                 {x0, y0, 0, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    mesh->m_bounds.BeginAddingLocalPoints();
    for (auto const& corner : corners)
    {
        Mesh::Vertex vertex;
        vertex.position = _Vector3<float>(corner[0], corner[1], 0.0f);
        vertex.normal = _Vector3<float>(0.0f, 0.0f, 1.0f);
        vertex.u = corner[2];
        vertex.v = corner[3];
        vertex.r = vertex.g = vertex.b = vertex.a = 255.0f;
        mesh->m_vertices.push_back(vertex);
        mesh->m_bounds.AddLocalPoint(vertex.position);
    }
    mesh->InitialiseTriFaces();
    return file;
}

/// A static model file of one mesh: white triangles facing +z at the given corners, three per
/// triangle, in every octant order as given.
inline Vantle::SmartPtr<Vantle::BinModelFile> StaticTrianglesFile(std::vector<_Vector3<float>> const& corners)
{
    typedef Vantle::BinModelFile::BinModelFileMesh Mesh;
    Vantle::SmartPtr<Vantle::BinModelFile> file(new Vantle::BinModelFile(Vantle::AsciiString("triangles")));
    Mesh* mesh = file->AddMesh();
    mesh->m_bounds.BeginAddingLocalPoints();
    for (_Vector3<float> const& corner : corners)
    {
        Mesh::Vertex vertex;
        vertex.position = corner;
        vertex.normal = _Vector3<float>(0.0f, 0.0f, 1.0f);
        vertex.u = 0.0f;
        vertex.v = 0.0f;
        vertex.r = vertex.g = vertex.b = vertex.a = 255.0f;
        mesh->m_vertices.push_back(vertex);
        mesh->m_bounds.AddLocalPoint(corner);
    }
    mesh->InitialiseTriFaces();
    return file;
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
class SceneMaterialGLTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        m_scenegraph = std::make_unique<Vantle::Renderer::Scenegraph>();
        m_scenegraph->SetScene(&m_scene);
        m_scenegraph->StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
    }

    void TearDown() override
    {
        m_scene = FakeScene();
        m_animations.clear();
        m_binFiles.clear();
        m_scenegraph.reset();
        BundleDisplayGLTest::TearDown();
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

    /// A static quad model whose surface has its scene material, loaded as the scene loads it.
    Vantle::SmartPtr<Vantle::GameBinModel> StaticQuad(float x0, float y0, float x1, float y1,
                                                      std::function<void(Vantle::RendererMaterial&)> const& look,
                                                      bool deferPrograms = false)
    {
        m_binFiles.push_back(StaticQuadFile(x0, y0, x1, y1));
        Vantle::SmartPtr<Vantle::GameBinModel> model = m_binFiles.back()->CreateGameBinModel();
        Vantle::GameBinModel_DrawSurf& surface = model->m_drawSurfaces[0];
        look(surface.material);
        Vantle::SmartPtr<Vantle::Hazeland_CoreMaterial_Static> material(new Vantle::Hazeland_CoreMaterial_Static(surface.material));
        material->SetDrawSurface(&surface);
        surface.coreMaterial = material.Get();
        material->Load(m_scenegraph.get(), deferPrograms, false);
        return model;
    }

    /// A static model of the file whose surface has its scene material, loaded at once.
    Vantle::SmartPtr<Vantle::GameBinModel> StaticModel(Vantle::SmartPtr<Vantle::BinModelFile> const& file,
                                                       std::function<void(Vantle::RendererMaterial&)> const& look)
    {
        m_binFiles.push_back(file);
        Vantle::SmartPtr<Vantle::GameBinModel> model = file->CreateGameBinModel();
        Vantle::GameBinModel_DrawSurf& surface = model->m_drawSurfaces[0];
        look(surface.material);
        Vantle::SmartPtr<Vantle::Hazeland_CoreMaterial_Static> material(new Vantle::Hazeland_CoreMaterial_Static(surface.material));
        material->SetDrawSurface(&surface);
        surface.coreMaterial = material.Get();
        material->Load(m_scenegraph.get(), false, false);
        return model;
    }

    static Vantle::Hazeland_CoreMaterial_Static& MaterialOf(Vantle::GameBinModel& model)
    {
        return static_cast<Vantle::Hazeland_CoreMaterial_Static&>(*model.m_drawSurfaces[0].coreMaterial);
    }

    /// A skinned quad bound rigidly to one bone, posed by an animation that moves the bone by
    /// moveX, with its surface's scene material loaded as the scene loads it.
    Vantle::SmartPtr<Vantle::GameSkinModel> SkinnedQuad(float x0, float y0, float x1, float y1, float moveX,
                                                        std::function<void(Vantle::RendererMaterial&)> const& look)
    {
        using namespace VantleSkinnedTest;
        std::vector<Vantle::ObjMeshReader::Mesh> meshes(1);
        meshes[0].name = "quad";
        meshes[0].material = "skin";
        meshes[0].vertices = Quad(x0, y0, x1, y1);
        Json::Value description(Json::objectValue);
        description["bones"].append(Bone("Root", "-sceneroot-"));
        description["meshes"]["quad"]["bone"] = "Root";
        Json::Value animation(Json::objectValue);
        animation["bones"].append(Bone("Root", "-sceneroot-"));
        for (int frame = 0; frame < 2; ++frame)
        {
            Json::Value keys(Json::arrayValue);
            keys.append(Key(0.0f, moveX));
            animation["frames"].append(keys);
        }
        return SkinnedModel(meshes, description, animation, look);
    }

    /// A skinned model written by the model tool (vertex colours white), posed one frame into its
    /// animation, each surface with its scene material loaded as the scene loads it.
    Vantle::SmartPtr<Vantle::GameSkinModel> SkinnedModel(std::vector<Vantle::ObjMeshReader::Mesh> meshes,
                                                         Json::Value const& description, Json::Value const& animation,
                                                         std::function<void(Vantle::RendererMaterial&)> const& look)
    {
        for (Vantle::ObjMeshReader::Mesh& mesh : meshes)
        {
            for (Vantle::ObjMeshReader::Vertex& vertex : mesh.vertices)
            {
                for (int channel = 8; channel < 12; ++channel)
                {
                    vertex.values[channel] = 255.0f;
                }
            }
        }
        std::vector<u8> bytes;
        std::string error;
        EXPECT_TRUE(Vantle::SkinModelWriter::Write(meshes, description, bytes, error)) << error;
        std::string const name = "models/skinned" + std::to_string(++m_skinnedFiles);
        AddSource(name + ".skin", std::string(bytes.begin(), bytes.end()));
        Vantle::SmartPtr<Vantle::SkinModelFile> file(
            Vantle::SkinModelFile::LoadSkinModelFile(Vantle::AsciiString((name + ".skin").c_str()), true));
        bytes.clear();
        EXPECT_TRUE(Vantle::AnimDataWriter::Write(animation, bytes, error)) << error;
        AddSource(name + "/move.anim", std::string(bytes.begin(), bytes.end()));
        m_animations.push_back(Vantle::SmartPtr<Vantle::AnimDataFile>(
            Vantle::AnimDataFile::LoadAnimDataFile(Vantle::AsciiString((name + "/move.anim").c_str()))));
        EXPECT_TRUE(file && m_animations.back());
        if (!file || !m_animations.back())
        {
            return Vantle::SmartPtr<Vantle::GameSkinModel>();
        }
        file->AddAnimationFromAnimDataFile(m_animations.back().Get(), false);
        Vantle::SmartPtr<Vantle::GameSkinModel> model = file->CreateGameSkinModel();
        model->AddTime(1.0f / 60.0f);
        model->BuildFinalPose();
        for (Vantle::GameSkinModel_DrawSurf& surface : model->GetDrawSurfaces())
        {
            look(surface.m_material);
            Vantle::SmartPtr<Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel> material(
                new Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel(surface.m_material));
            material->SetDrawSurface(&surface);
            material->SetBonesUsed(file->GetMesh(u32(surface.m_meshIndex))->m_bonesPerVertex);
            surface.m_coreMaterial = material.Get();
            material->Load(m_scenegraph.get(), false, false);
        }
        return model;
    }

    static Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel& MaterialOf(Vantle::GameSkinModel& model)
    {
        return static_cast<Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel&>(*model.GetDrawSurfaces()[0].m_coreMaterial);
    }

    /// A surface of the material as a model hands it to the scenegraph.
    static Vantle::Renderer::DrawSurface_Ref SurfaceOf(Vantle::RendererMaterial& material,
                                                       _Matrix44<float> const& world = _Matrix44<float>::Identity)
    {
        Vantle::Renderer::DrawSurface_Ref surface;
        surface.material = &material;
        surface.world = world;
        surface.isAlpha = material.NeedsAlphaThisFrame();
        return surface;
    }

    FakeScene m_scene;
    std::vector<Vantle::SmartPtr<Vantle::BinModelFile>> m_binFiles;
    std::vector<Vantle::SmartPtr<Vantle::AnimDataFile>> m_animations;
    int m_skinnedFiles = 0;
    std::unique_ptr<Vantle::Renderer::Scenegraph> m_scenegraph;
};

} // namespace VantleSceneMaterialTest
