#include "scene/BinModelFile.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/text/StringHash.h"
#include "scene/GameBinModel.h"
#include "scene/ModelFileCursor.h"
#include "scene/ModelMaterialChunks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace
{
namespace BinModelFileLocal
{
using Vantle::BinModelFile;
using Vantle::ModelFileCursor;
typedef BinModelFile::BinModelFileMesh Mesh;

const float kVersion = 1.0f;
// Level values are stored in percent.
const float kPercent = 100.0f;
const unsigned int kAnyFileSystem = 0;
// "faces" records: three corners and a smoothing group, skipped.
const u64 kFaceRecordBytes = 4 * 4;
const u64 kVertexBytes = 12 * 4;
const u32 kIndexRange = 0x10000;

u32 Hash(char const* key)
{
    return StringHash(key, int(std::strlen(key)));
}

// The hashes of the keys this reader knows, computed once.
struct KeyHashes
{
    u32 quillmarkMesh = Hash("QuillmarkMesh");
    u32 version = Hash("Version");
    u32 meshCount = Hash("MeshCount");
    u32 name = Hash("Name");
    u32 parent = Hash("Parent");
    u32 matcount = Hash("Matcount");
    u32 matname = Hash("matname");
    u32 faces = Hash("faces");
    u32 verts = Hash("verts");
    u32 matrix0 = Hash("matrix0");
};

KeyHashes const& Keys()
{
    static const KeyHashes s_keys;
    return s_keys;
}

// Reads one file's chunks into a model. Any chunk it cannot take rejects the whole file.
class Reader
{
public:
    Reader(BinModelFile& model, u8 const* data, u32 size)
        : m_model(model), m_cursor(data, size), m_limit(Vantle::ModelFileParseLimit(data, size))
    {
    }

    bool Read()
    {
        while (m_cursor.position < m_limit)
        {
            if (!ReadChunk(Vantle::ReadChunkHash(&m_cursor)) || m_cursor.overrun)
            {
                return false;
            }
        }
        return true;
    }

private:
    bool ReadChunk(u32 key)
    {
        KeyHashes const& keys = Keys();
        if (key == keys.quillmarkMesh)
        {
            return true;
        }
        if (key == keys.version)
        {
            return Vantle::ReadFloat(&m_cursor) == kVersion;
        }
        if (key == keys.meshCount)
        {
            m_cursor.Skip(4);
            return true;
        }
        if (key == keys.name)
        {
            m_mesh = m_model.AddMesh();
            m_mesh->m_name = Vantle::ReadString(&m_cursor);
            m_meshHasVertices = false;
            return true;
        }
        if (key == keys.parent || key == keys.matname)
        {
            Vantle::ReadString(&m_cursor);
            return true;
        }
        if (key == keys.matcount)
        {
            Vantle::ReadFloat(&m_cursor);
            return true;
        }
        if (key == keys.faces)
        {
            u32 count = 0;
            if (!Vantle::ModelFileFloatToCount(Vantle::ReadFloat(&m_cursor), count) || !m_cursor.Holds(count, kFaceRecordBytes))
            {
                return false;
            }
            m_cursor.Skip(u64(count) * kFaceRecordBytes);
            return true;
        }
        // Everything else acts on the current mesh, so it needs one.
        if (m_mesh == nullptr)
        {
            return false;
        }
        if (key == keys.verts)
        {
            return ReadVertices();
        }
        if (key == keys.matrix0)
        {
            ReadSceneMatrix();
            return true;
        }
        return ReadMaterialChunk(key);
    }

    bool ReadMaterialChunk(u32 key)
    {
        return Vantle::ReadModelMaterialChunk(key, &m_cursor, m_limit, m_mesh->m_material, kPercent, kPercent);
    }

    // A mesh takes one vertex chunk: a second one could hold more vertices than the first sized.
    bool ReadVertices()
    {
        u32 count = 0;
        bool const counted = Vantle::ModelFileFloatToCount(Vantle::ReadFloat(&m_cursor), count);
        Vantle::ReadFloat(&m_cursor);
        if (!counted || m_meshHasVertices || count > BinModelFile::kMaxMeshVertices
            || !m_cursor.Holds(count, kVertexBytes))
        {
            return false;
        }
        m_meshHasVertices = true;
        m_mesh->m_vertices.resize(count);
        m_mesh->m_localBounds.BeginAddingLocalPoints();
        Vantle::RendererMaterial& material = m_mesh->m_material;
        for (Mesh::Vertex& vertex : m_mesh->m_vertices)
        {
            vertex.position.x = Vantle::ReadFloat(&m_cursor);
            vertex.position.y = Vantle::ReadFloat(&m_cursor);
            vertex.position.z = Vantle::ReadFloat(&m_cursor);
            vertex.normal.x = Vantle::ReadFloat(&m_cursor);
            vertex.normal.y = Vantle::ReadFloat(&m_cursor);
            vertex.normal.z = Vantle::ReadFloat(&m_cursor);
            vertex.u = Vantle::ReadFloat(&m_cursor);
            // The file's v runs from the picture's bottom; the GL's from its top.
            vertex.v = 1.0f - Vantle::ReadFloat(&m_cursor);
            vertex.r = Vantle::ReadFloat(&m_cursor);
            vertex.g = Vantle::ReadFloat(&m_cursor);
            vertex.b = Vantle::ReadFloat(&m_cursor);
            vertex.a = Vantle::ReadFloat(&m_cursor);
            if (vertex.a < 1.0f && material.GetSecondDiffuseTextureName().IsEmpty())
            {
                material.SetUseVertexAlpha(true);
            }
            m_mesh->m_localBounds.AddLocalPoint(vertex.position);
        }
        m_mesh->m_bounds = m_mesh->m_localBounds;
        return true;
    }

    void ReadSceneMatrix()
    {
        m_mesh->m_sceneMatrix = Vantle::ReadModelMatrix(&m_cursor);
    }

    BinModelFile& m_model;
    ModelFileCursor m_cursor;
    u8 const* const m_limit;
    /// The mesh most recently started by "Name"; owned by the model.
    Mesh* m_mesh = nullptr;
    bool m_meshHasVertices = false;
};

// A NaN centre (from NaN positions) sorts last, so the order stays a strict weak order.
float SortKey(_Vector3<float> const& centre, _Vector3<float> const& direction)
{
    float const key = centre.Dot(direction);
    return std::isnan(key) ? -std::numeric_limits<float>::infinity() : key;
}
} // namespace BinModelFileLocal
} // namespace

namespace Vantle
{

BinModelFile::BinModelFileMesh::BinModelFileMesh() : m_sceneMatrix(_Matrix44<float>::Identity) {}

_Vector3<float> BinModelFile::BinModelFileMesh::GetOctantDirection(int octant)
{
    return _Vector3<float>((octant & 4) != 0 ? -1.0f : 1.0f, (octant & 2) != 0 ? -1.0f : 1.0f,
                           (octant & 1) != 0 ? -1.0f : 1.0f);
}

void BinModelFile::BinModelFileMesh::BinModelSortedFaceList::ConstructSorting(int octant, _Vector3<float> const& direction,
                                                                              std::vector<u16> const& triangles)
{
    std::size_t const count = triangles.size() / 3;
    std::vector<float> keys(count);
    for (std::size_t t = 0; t < count && t < m_faceCentres.size(); ++t)
    {
        keys[t] = BinModelFileLocal::SortKey(m_faceCentres[t], direction);
    }
    std::vector<u32> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&keys](u32 a, u32 b) { return keys[a] > keys[b]; });
    std::vector<u16>& list = m_octantLists[octant];
    list.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::memcpy(&list[i * 3], &triangles[std::size_t(order[i]) * 3], 3 * sizeof(u16));
    }
}

void BinModelFile::BinModelFileMesh::InitialiseTriFaces()
{
    if (!m_sortedFaces.m_octantLists[0].empty())
    {
        return;
    }
    std::size_t const triangles = m_vertices.size() / 3;
    for (std::vector<u16>& list : m_sortedFaces.m_octantLists)
    {
        list.resize(triangles * 3);
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            list[i] = u16(i);
        }
    }
}

void BinModelFile::BinModelFileMesh::CreateSortedFaceList()
{
    InitialiseTriFaces();
    std::vector<u16> const& first = m_sortedFaces.m_octantLists[0];
    if (first.empty())
    {
        return;
    }
    std::size_t const count = first.size() / 3;
    std::vector<_Vector3<float>>& centres = m_sortedFaces.m_faceCentres;
    centres.assign(count, _Vector3<float>());
    std::vector<u16> scratch(count * 3, 0);
    u32 const vertexLimit = u32(m_vertices.size() % BinModelFileLocal::kIndexRange);
    for (std::size_t t = 0; t < count; ++t)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            u16 const index = first[t * 3 + corner];
            if (index < vertexLimit)
            {
                centres[t] += m_vertices[index].position;
                scratch[t * 3 + corner] = index;
            }
        }
        centres[t] = centres[t] / 3.0f;
    }
    for (int octant = 0; octant < kOctantCount; ++octant)
    {
        m_sortedFaces.ConstructSorting(octant, GetOctantDirection(octant), scratch);
    }
}

BinModelFile::BinModelFile(AsciiString const& name) : m_name(name), m_translated(false) {}

BinModelFile::~BinModelFile() = default;

BinModelFile* BinModelFile::LoadBinModelFile(AsciiString const& path)
{
    if (!File::Exists(path._GetPtr(), BinModelFileLocal::kAnyFileSystem))
    {
        return nullptr;
    }
    File file(path._GetPtr(), FileOpenMode::FILEOPENMODE_READ, BinModelFileLocal::kAnyFileSystem);
    if (!file.Load(nullptr, 0))
    {
        return nullptr;
    }
    std::unique_ptr<BinModelFile> model(new BinModelFile(path));
    BinModelFileLocal::Reader reader(*model, static_cast<u8 const*>(file.Data()), file.Size());
    if (!reader.Read())
    {
        return nullptr;
    }
    for (std::unique_ptr<BinModelFileMesh> const& mesh : model->m_meshes)
    {
        mesh->CreateSortedFaceList();
    }
    return model.release();
}

void BinModelFile::TranslateVertsBySceneMatrix()
{
    if (m_translated)
    {
        return;
    }
    m_translated = true;
    for (std::unique_ptr<BinModelFileMesh> const& mesh : m_meshes)
    {
        mesh->m_bounds.BeginAddingLocalPoints();
        _Matrix44<float> const& matrix = mesh->m_sceneMatrix;
        for (BinModelFileMesh::Vertex& vertex : mesh->m_vertices)
        {
            vertex.position = matrix.TransformPoint(vertex.position);
            vertex.normal = matrix.TransformVector(vertex.normal);
            vertex.normal.Normalise();
            mesh->m_bounds.AddLocalPoint(vertex.position);
        }
    }
    CreateSortedFaceList();
}

void BinModelFile::CreateSortedFaceList()
{
    for (std::unique_ptr<BinModelFileMesh> const& mesh : m_meshes)
    {
        mesh->CreateSortedFaceList();
    }
}

SmartPtr<GameBinModel> BinModelFile::CreateGameBinModel()
{
    return SmartPtr<GameBinModel>(new GameBinModel(SmartPtr<BinModelFile>(this)));
}

BinModelFile::BinModelFileMesh* BinModelFile::AddMesh()
{
    m_meshes.push_back(std::make_unique<BinModelFileMesh>());
    return m_meshes.back().get();
}

} // namespace Vantle
