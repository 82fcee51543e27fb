#pragma once

#include "core/base/SmartPtr.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "renderer/Texture2D.h"
#include "tools/modeltool/ModelFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace VantleSceneTest
{

/// Model files in a memory file system mounted on the file manager for one test, so the
/// loaders read them by name as they read the bundle.
class ModelFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files = new Vantle::FileSystem_BasicMemFS;
        ::FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, 0);
    }

    void TearDown() override { ::FileManager::GetInstance()->RemoveSystem(m_files); }

    void Put(char const* name, std::vector<u8> const& bytes)
    {
        u8* target = m_files->CreateFile(name, int(bytes.size()));
        if (!bytes.empty())
        {
            std::memcpy(target, bytes.data(), bytes.size());
        }
    }

    static const unsigned int kFileSystemId = 0x5CE7;
    /// Owned by the file manager once added; removing it there destroys it.
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
};

/// A texture object that never reaches the GL: materials only hold and compare texture pointers.
class StubTexture : public Vantle::Texture2D
{
public:
    StubTexture() : Texture2D(0) {}
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    u32 GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }
};

/// The start of a static model file: its marker and version.
inline Vantle::ModelFileWriter StaticModelHeader(float version = 1.0f)
{
    Vantle::ModelFileWriter writer;
    writer.WriteKey("QuillmarkMesh");
    writer.WriteKey("Version");
    writer.WriteFloat(version);
    return writer;
}

/// A "verts" chunk of the given vertices, 12 floats each.
inline void WriteVertices(Vantle::ModelFileWriter& writer, std::vector<std::vector<float>> const& vertices)
{
    writer.WriteKey("verts");
    writer.WriteFloat(float(vertices.size()));
    writer.WriteFloat(0.0f);
    for (std::vector<float> const& vertex : vertices)
    {
        for (float value : vertex)
        {
            writer.WriteFloat(value);
        }
    }
}

/// A white, opaque vertex at the position, facing +z.
inline std::vector<float> VertexAt(float x, float y, float z, float alpha = 1.0f)
{
    return {x, y, z, 0.0f, 0.0f, 1.0f, 0.25f, 0.25f, 1.0f, 1.0f, 1.0f, alpha};
}

} // namespace VantleSceneTest
