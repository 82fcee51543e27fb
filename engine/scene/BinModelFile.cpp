/*
 * Reads a static model's chunks into meshes and prepares, per mesh, eight triangle orders that
 * stand in for sorting at draw time. Loading fills vertices, material and matrix through Reader,
 * then sorts; TranslateVertsBySceneMatrix moves the vertices and must sort again, since the orders
 * derive from positions. List 0 plays two parts: it is the order for octant 0 and also the source
 * from which a re-sort takes its triangles.
 */
#include "scene/BinModelFile.h"

#include "scene/GameBinModel.h"
#include "scene/ModelFileCursor.h"
#include "scene/ModelFileReader.h"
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
typedef BinModelFile::BinModelFileMesh Mesh;

const u32 kIndexRange = 0x10000;
const float kVersion = 1.0f;
// Level values, self-illumination among them, are stored in percent.
const float kPercent = 100.0f;
const Vantle::ModelFileReader::Format kFormat = {
    .version = kVersion, .faceCountRounding = 0.0f, .selfIlluminationScale = kPercent};

// Reads one file's chunks into a model.
class Reader : public Vantle::ModelFileMeshReader<BinModelFile, Mesh>
{
public:
    Reader(BinModelFile& model, u8 const* data, u32 size) : ModelFileMeshReader(model, data, size, kFormat) {}

private:
    bool ReadFormatChunk(u32 key) override
    {
        static const u32 s_verts = Vantle::ModelChunkKey("verts");
        // Everything else acts on the current mesh, so it needs one.
        if (m_mesh == nullptr)
        {
            return false;
        }
        if (key == s_verts)
        {
            return ReadVertices();
        }
        return ReadMeshChunk(key, m_mesh->m_material, m_mesh->m_sceneMatrix);
    }

    bool ReadVertices()
    {
        u32 count = 0;
        if (!ReadVertexCount(BinModelFile::kMaxMeshVertices, count))
        {
            return false;
        }
        m_mesh->m_vertices.resize(count);
        m_mesh->m_localBounds.BeginAddingLocalPoints();
        for (Mesh::Vertex& vertex : m_mesh->m_vertices)
        {
            // Each read moves the cursor on, so the statements must keep the file's order:
            // position, normal, then texture coordinate and colour.
            vertex.position.x = Vantle::ReadFloat(&m_cursor);
            vertex.position.y = Vantle::ReadFloat(&m_cursor);
            vertex.position.z = Vantle::ReadFloat(&m_cursor);
            vertex.normal.x = Vantle::ReadFloat(&m_cursor);
            vertex.normal.y = Vantle::ReadFloat(&m_cursor);
            vertex.normal.z = Vantle::ReadFloat(&m_cursor);
            ReadVertexTexCoordAndColour(vertex, m_mesh->m_material);
            m_mesh->m_localBounds.AddLocalPoint(vertex.position);
        }
        m_mesh->m_bounds = m_mesh->m_localBounds;
        return true;
    }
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
    // Bits 4, 2 and 1 flip x, y and z: octant 5 is 4 + 1 and gives (-1, 1, -1).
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
    // Indices are sorted rather than triangles: keys 1, 5, 3 give the order 1, 2, 0. Being stable,
    // the sort leaves triangles with equal keys in their incoming order.
    std::stable_sort(order.begin(), order.end(), [&keys](u32 a, u32 b) { return keys[a] > keys[b]; });
    std::vector<u16>& list = m_octantLists[octant];
    list.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The three indices move as one block, so a triangle keeps its corner order and with it
        // its winding.
        std::memcpy(&list[i * 3], &triangles[std::size_t(order[i]) * 3], 3 * sizeof(u16));
    }
}

void BinModelFile::BinModelFileMesh::InitialiseTriFaces()
{
    // A non-empty list 0 is kept as it stands, so a re-sort starts from the order the last sort
    // left there.
    if (!m_sortedFaces.m_octantLists[0].empty())
    {
        return;
    }
    // Whole triangles only: 7 vertices give 2 triangles and indices 0 to 5, leaving out the last
    // vertex.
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
    // The reference first names list 0, which the octant 0 sort below overwrites, so the eight
    // sorts read this copy instead. It also keeps the triangles in step with centres, which are
    // indexed by the same t.
    std::vector<u16> scratch(count * 3, 0);
    // A count up to 0xFFFF passes through the remainder unchanged, so this is then the vertex
    // count.
    u32 const vertexLimit = u32(m_vertices.size() % BinModelFileLocal::kIndexRange);
    for (std::size_t t = 0; t < count; ++t)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            u16 const index = first[t * 3 + corner];
            // An index at or past the limit adds nothing to the centre and leaves its corner at 0,
            // the value scratch was filled with.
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
    // The unique_ptr frees the half-read model when reading fails; release hands the raw pointer
    // to the caller once sorting is done.
    std::unique_ptr<BinModelFile> model(new BinModelFile(path));
    if (!ReadModelFileBytes(path, [&model](u8 const* data, u32 size) {
            return BinModelFileLocal::Reader(*model, data, size).Read();
        }))
    {
        return nullptr;
    }
    model->CreateSortedFaceList();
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
    // Face centres come from the positions just moved, so the old orders may no longer hold.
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
    // Meshes are held by pointer, so the address returned stays valid when the vector grows.
    m_meshes.push_back(std::make_unique<BinModelFileMesh>());
    return m_meshes.back().get();
}

} // namespace Vantle
