#pragma once

#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/text/AsciiString.h"
#include "scene/ModelFileCursor.h"
#include "scene/RendererMaterial.h"

namespace Vantle
{

/// What the static and skinned model readers share: the chunk loop over one file's bytes, the
/// header chunks both formats store alike, the head of a vertex chunk and a mesh's scene matrix
/// and material. A format reader derives from it and takes the chunks of its own. Any chunk a
/// reader cannot take rejects the whole file.
class ModelFileReader
{
public:
    /// Where the two formats differ in the chunks they share.
    struct Format
    {
        /// The only "Version" a file may state.
        float version;
        /// Added to the stored "faces" count before it is truncated.
        float faceCountRounding;
        /// Self-illumination levels are divided by this (other levels by 100).
        float selfIlluminationScale;
    };

    /// The bytes are not owned: they must outlive the reader.
    ModelFileReader(u8 const* data, u32 size, Format const& format);
    virtual ~ModelFileReader();

    /// Reads every chunk; false at the first one refused or cut short.
    bool Read();

protected:
    /// A "Name" chunk starts a mesh of that name; the chunks after it describe that mesh.
    virtual void StartMesh(AsciiString const& name) = 0;
    /// Any chunk but the shared header chunks; false refuses the file.
    virtual bool ReadFormatChunk(u32 key) = 0;

    /// The head of a "verts" chunk: the vertex count (and a float nobody uses). False when the
    /// count is no count, above maxVertices or more than the bytes left hold, or when the current
    /// mesh already took its vertex chunk: a second one could hold more vertices than the first sized.
    bool ReadVertexCount(u32 maxVertices, u32& count);

    /// The texture coordinates and colour that end every stored vertex. A vertex less than opaque
    /// makes the material use vertex alpha, unless a second texture takes the alpha.
    template <typename Vertex>
    void ReadVertexTexCoordAndColour(Vertex& vertex, RendererMaterial& material)
    {
        vertex.u = ReadFloat(&m_cursor);
        // The file's v runs from the picture's bottom; the GL's from its top.
        vertex.v = 1.0f - ReadFloat(&m_cursor);
        vertex.r = ReadFloat(&m_cursor);
        vertex.g = ReadFloat(&m_cursor);
        vertex.b = ReadFloat(&m_cursor);
        vertex.a = ReadFloat(&m_cursor);
        if (vertex.a < 1.0f && material.GetSecondDiffuseTextureName().IsEmpty())
        {
            material.SetUseVertexAlpha(true);
        }
    }

    /// A chunk of the current mesh both formats store alike: its "matrix0" scene matrix or one of
    /// its material's chunks. False for any other key.
    bool ReadMeshChunk(u32 key, RendererMaterial& material, _Matrix44<float>& sceneMatrix);

    ModelFileCursor m_cursor;
    /// Chunks start only below this.
    u8 const* const m_limit;

private:
    bool ReadChunk(u32 key);
    bool SkipFaces();

    Format const m_format;
    /// Whether the mesh most recently started took its vertex chunk.
    bool m_meshHasVertices = false;
};

/// A format reader's base for a model whose meshes are made by its AddMesh: each "Name" chunk
/// starts one there and the chunks after it go to that mesh.
template <typename Model, typename Mesh>
class ModelFileMeshReader : public ModelFileReader
{
protected:
    ModelFileMeshReader(Model& model, u8 const* data, u32 size, Format const& format)
        : ModelFileReader(data, size, format), m_model(model)
    {
    }

    void StartMesh(AsciiString const& name) override
    {
        m_mesh = m_model.AddMesh();
        m_mesh->m_name = name;
    }

    /// The model being read; it outlives the reader.
    Model& m_model;
    /// The mesh most recently started by "Name"; owned by the model.
    Mesh* m_mesh = nullptr;
};

} // namespace Vantle
