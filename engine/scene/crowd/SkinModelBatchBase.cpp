/*
 * Collects draw surfaces that share a material and flattens them into arrays that one draw can
 * consume. Joining and leaving only adjust the member list and the totals and set the dirty flag;
 * the geometry is written at the next Update. A surface's position in the member list is its
 * instance index, which links its vertices to its entry in the matrix array. Matrices are
 * refreshed at every Update with members, so models can move without a rebuild, whereas a change
 * of visibility, level of detail or animation frame shows only after the dirty flag is set.
 */
#include "scene/crowd/SkinModelBatchBase.h"

#include "scene/GameBinModel.h"
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"

#include <algorithm>
#include <cstring>

namespace
{
namespace SkinModelBatchBaseLocal
{
// Rebuilds fill the vertex vectors up to the 16-bit limit without reallocating.
const std::size_t kReservedVertices = 65536;
// Six baked floats per vertex: position, then normal.
const std::size_t kBakedFloatsPerVertex = 6;

using Vantle::AnimationBinding;
using Vantle::SkinModelFile;

u32 VertexCount(SkinModelFile::SkinModelFileMesh const& mesh)
{
    return u32(mesh.m_vertices.size());
}

u32 IndexCount(SkinModelFile::SkinModelFileMesh const& mesh)
{
    return u32(mesh.m_indices.size());
}

// Gives null when the model has no file or the mesh index is outside it; callers take that as a
// surface without geometry. The surface must have a living owner, which is read without a test.
SkinModelFile::SkinModelFileMesh const* MeshOf(Vantle::GameSkinModel_DrawSurf const& surface)
{
    SkinModelFile const* file = surface.m_owner->GetModelFile().Get();
    if (file == nullptr || surface.m_meshIndex < 0 || u32(surface.m_meshIndex) >= file->GetMeshCount())
    {
        return nullptr;
    }
    return file->GetMesh(u32(surface.m_meshIndex));
}

Vantle::BinModelFile::BinModelFileMesh const* MeshOf(Vantle::GameBinModel_DrawSurf const& surface)
{
    Vantle::BinModelFile const* file = surface.owner->m_modelFile.Get();
    if (file == nullptr || surface.meshIndex < 0 || u32(surface.meshIndex) >= file->GetMeshCount())
    {
        return nullptr;
    }
    return file->GetMesh(u32(surface.meshIndex));
}

/// One baked frame of a mesh: its six floats per vertex and its texture offset.
struct BakedFrame
{
    // Null means that no usable frame was found and the rest pose is to be used.
    std::vector<float> const* vertices = nullptr;
    _Vector2<float> textureOffset = _Vector2<float>(0.0f, 0.0f);
};

// A model whose binding was attached after its file was prepared, or that has no animation,
// has no baked frame: it is drawn in its rest pose rather than read out of range.
BakedFrame FindBakedFrame(AnimationBinding const* binding, int meshIndex, int frame, std::size_t vertexCount)
{
    BakedFrame baked;
    // A negative frame number is rejected before the casts to unsigned below, which would turn it
    // into a huge index.
    if (binding == nullptr || frame < 0)
    {
        return baked;
    }
    auto const found = binding->m_crowdFrames.find(u32(meshIndex));
    if (found == binding->m_crowdFrames.end() || std::size_t(frame) >= found->second.vertices.size())
    {
        return baked;
    }
    std::vector<float> const& vertices = found->second.vertices[std::size_t(frame)];
    // The size is checked once for the whole mesh, so a mesh is either fully baked or fully at
    // rest. A mesh of 100 vertices needs at least 600 floats.
    if (vertices.size() < vertexCount * kBakedFloatsPerVertex)
    {
        return baked;
    }
    baked.vertices = &vertices;
    // Texture offsets may be fewer than the frames; a frame without one keeps the zero offset.
    if (std::size_t(frame) < found->second.textureOffsets.size())
    {
        baked.textureOffset = found->second.textureOffsets[std::size_t(frame)];
    }
    return baked;
}

void CopyBaked(BakedFrame const& baked, SkinModelFile::SkinModelFileMesh::SkinModelVertex const& rest,
               std::size_t vertex, float* position, float* normal)
{
    if (baked.vertices == nullptr)
    {
        std::memcpy(position, rest.position, sizeof(rest.position));
        std::memcpy(normal, rest.normal, sizeof(rest.normal));
        return;
    }
    // Vertex 2, for example, starts at float 12: its position is floats 12 to 14 and its normal 15
    // to 17.
    float const* source = baked.vertices->data() + vertex * kBakedFloatsPerVertex;
    std::memcpy(position, source, 3 * sizeof(float));
    std::memcpy(normal, source + 3, 3 * sizeof(float));
}

template <typename Surface>
bool RemoveFrom(std::vector<Surface*>& surfaces, Surface* surface)
{
    auto const found = std::find(surfaces.begin(), surfaces.end(), surface);
    if (found == surfaces.end())
    {
        return false;
    }
    // Erasing moves the later surfaces down one place, which changes their instance indices. The
    // vertices already written then carry old indices, so the caller has to mark the batch dirty.
    surfaces.erase(found);
    return true;
}
} // namespace SkinModelBatchBaseLocal
} // namespace

namespace Vantle
{

// A new batch starts dirty, so its first Update with members builds the arrays.
SkinModelBatchBase::SkinModelBatchBase()
    : m_dirty(true),
      m_frameFraction(0.0f),
      m_indexTotal(0),
      m_vertexTotal(0),
      m_instanceCount(0),
      m_writtenIndexCount(0),
      m_writtenVertexCount(0)
{
}

SkinModelBatchBase::~SkinModelBatchBase()
{
    if (m_crowdMaterial)
    {
        // The material holds a plain pointer to this batch. With null in its place, its Render
        // skips the update and draws nothing.
        m_crowdMaterial->SetBatch(nullptr);
    }
}

u32 SkinModelBatchBase::GetMaximumInstanceCount()
{
    return u32(SkinModelFile::GetMaximumPaletteSize());
}

// Both sums must stay below the limit: with 65000 vertices present, 535 more make 65535 and fit,
// while 536 make 65536 and do not.
bool SkinModelBatchBase::FitsTotals(u32 indexCount, u32 vertexCount) const
{
    // Sums in 64 bits: the totals are tested, never wrapped.
    return u64(m_indexTotal) + indexCount < kIndexLimit && u64(m_vertexTotal) + vertexCount < kIndexLimit;
}

bool SkinModelBatchBase::IsSuitableBatch(GameSkinModel_DrawSurf const& surface) const
{
    SkinModelFile::SkinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(surface);
    // A batch with no members passes this test for either kind; the first surface added then
    // settles it. A surface whose mesh cannot be found is refused, as its size is unknown.
    if (!m_binSurfaces.empty() || mesh == nullptr)
    {
        return false;
    }
    return m_instanceCount < GetMaximumInstanceCount() && m_material == surface.m_material
           && FitsTotals(SkinModelBatchBaseLocal::IndexCount(*mesh), SkinModelBatchBaseLocal::VertexCount(*mesh));
}

bool SkinModelBatchBase::IsSuitableBatch(GameBinModel_DrawSurf const& surface) const
{
    BinModelFile::BinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(surface);
    if (!m_skinSurfaces.empty() || mesh == nullptr)
    {
        return false;
    }
    // Static vertices are drawn without indices, so the vertex count stands for both numbers.
    u32 const vertexCount = u32(mesh->m_vertices.size());
    return m_instanceCount < GetMaximumInstanceCount() && m_material == surface.material
           && FitsTotals(vertexCount, vertexCount);
}

// Nothing is refused here, so IsSuitableBatch has to be asked first; otherwise the limits on slots
// and 16-bit indices can be exceeded.
void SkinModelBatchBase::AddSurface(GameSkinModel_DrawSurf* surface)
{
    SkinModelFile::SkinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(*surface);
    m_skinSurfaces.push_back(surface);
    m_dirty = true;
    if (mesh != nullptr)
    {
        m_indexTotal += SkinModelBatchBaseLocal::IndexCount(*mesh);
        m_vertexTotal += SkinModelBatchBaseLocal::VertexCount(*mesh);
    }
    // Counted even without a mesh, so that the count stays equal to the number of members.
    ++m_instanceCount;
}

void SkinModelBatchBase::AddSurface(GameBinModel_DrawSurf* surface)
{
    BinModelFile::BinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(*surface);
    m_binSurfaces.push_back(surface);
    m_dirty = true;
    if (mesh != nullptr)
    {
        u32 const vertexCount = u32(mesh->m_vertices.size());
        m_indexTotal += vertexCount;
        m_vertexTotal += vertexCount;
    }
    ++m_instanceCount;
}

void SkinModelBatchBase::RemoveSurface(GameSkinModel_DrawSurf* surface)
{
    // Leaving early for an absent surface keeps the unsigned totals from being reduced for
    // something they never included.
    if (!SkinModelBatchBaseLocal::RemoveFrom(m_skinSurfaces, surface))
    {
        return;
    }
    m_dirty = true;
    // The totals shrink by the mesh's present size, so the model must still be alive and hold the
    // same mesh as when the surface joined.
    SkinModelFile::SkinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(*surface);
    if (mesh != nullptr)
    {
        m_indexTotal -= SkinModelBatchBaseLocal::IndexCount(*mesh);
        m_vertexTotal -= SkinModelBatchBaseLocal::VertexCount(*mesh);
    }
    --m_instanceCount;
}

void SkinModelBatchBase::RemoveSurface(GameBinModel_DrawSurf* surface)
{
    if (!SkinModelBatchBaseLocal::RemoveFrom(m_binSurfaces, surface))
    {
        return;
    }
    m_dirty = true;
    BinModelFile::BinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(*surface);
    if (mesh != nullptr)
    {
        u32 const vertexCount = u32(mesh->m_vertices.size());
        m_indexTotal -= vertexCount;
        m_vertexTotal -= vertexCount;
    }
    --m_instanceCount;
}

bool SkinModelBatchBase::Update()
{
    // The order of the two tests does not matter as long as a batch holds one kind only, which
    // IsSuitableBatch sees to.
    if (!m_binSurfaces.empty())
    {
        return UpdateBinModels();
    }
    if (!m_skinSurfaces.empty())
    {
        return UpdateSkinModels();
    }
    return false;
}

void SkinModelBatchBase::RefreshBinInstanceMatrices()
{
    // Hidden surfaces get a matrix as well: entry i has to belong to member i, or the instance
    // indices in the vertices would select the wrong model.
    m_instanceMatrices.resize(m_binSurfaces.size());
    for (std::size_t i = 0; i < m_binSurfaces.size(); ++i)
    {
        m_instanceMatrices[i] = m_binSurfaces[i]->owner->m_transform;
    }
}

void SkinModelBatchBase::RefreshSkinInstanceMatrices()
{
    m_instanceMatrices.resize(m_skinSurfaces.size());
    for (std::size_t i = 0; i < m_skinSurfaces.size(); ++i)
    {
        m_instanceMatrices[i] = m_skinSurfaces[i]->m_owner->m_transform;
    }
}

bool SkinModelBatchBase::UpdateBinModels()
{
    // A clean batch keeps its vertices, and false tells the material that there is nothing to
    // upload.
    if (!m_dirty)
    {
        RefreshBinInstanceMatrices();
        return false;
    }
    m_dirty = false;
    m_staticVertices.reserve(SkinModelBatchBaseLocal::kReservedVertices);
    std::size_t vertexSum = 0;
    for (GameBinModel_DrawSurf const* surface : m_binSurfaces)
    {
        BinModelFile::BinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(*surface);
        vertexSum += mesh != nullptr ? mesh->m_vertices.size() : 0;
    }
    // Sized for all members, hidden ones included, so the loop below can write by index without
    // growing the array.
    m_staticVertices.resize(vertexSum);
    RefreshBinInstanceMatrices();
    m_writtenIndexCount = 0;
    m_writtenVertexCount = 0;
    for (std::size_t i = 0; i < m_binSurfaces.size(); ++i)
    {
        GameBinModel_DrawSurf const& surface = *m_binSurfaces[i];
        BinModelFile::BinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(surface);
        // The written count does not advance for a skipped surface, so the visible ones lie packed
        // at the front of the array.
        if (mesh == nullptr || !surface.owner->m_visible || !surface.enabled)
        {
            continue;
        }
        // Taken from the member index, not from the number of surfaces written, so skipped members
        // leave a gap. A float holds such small whole numbers exactly.
        float const instance = float(i);
        for (BinModelFile::BinModelFileMesh::Vertex const& vertex : mesh->m_vertices)
        {
            StaticCrowdVertex& out = m_staticVertices[m_writtenVertexCount++];
            out.vertex = vertex;
            out.instance = instance;
        }
    }
    return true;
}

void SkinModelBatchBase::WriteSkinSurface(GameSkinModel_DrawSurf const& surface, float instance, u32 vertexBase)
{
    // Dereferenced without a test: the caller has already made sure that the mesh exists.
    SkinModelFile::SkinModelFileMesh const& mesh = *SkinModelBatchBaseLocal::MeshOf(surface);
    GameSkinModel const& model = *surface.m_owner;
    for (u16 index : mesh.m_indices)
    {
        // Mesh indices count from the mesh's own first vertex, so they are shifted to where it
        // lies in the batch: index 3 at base 100 becomes 103. The sum fits 16 bits because the
        // batch's vertex total stays below 65536.
        m_indices[m_writtenIndexCount++] = u16(index + vertexBase);
    }
    std::size_t const vertexCount = mesh.m_vertices.size();
    // The two frames are looked up separately and may come from different animations, so one can
    // be baked while the other falls back to the rest pose.
    SkinModelBatchBaseLocal::BakedFrame const previous = SkinModelBatchBaseLocal::FindBakedFrame(
        model.m_previousCrowdAnimation, surface.m_meshIndex, model.m_previousCrowdFrame, vertexCount);
    SkinModelBatchBaseLocal::BakedFrame const current = SkinModelBatchBaseLocal::FindBakedFrame(
        model.m_currentCrowdAnimation, surface.m_meshIndex, model.m_currentCrowdFrame, vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v)
    {
        SkinModelFile::SkinModelFileMesh::SkinModelVertex const& rest = mesh.m_vertices[v];
        SkinnedCrowdVertex& out = m_skinVertices[m_writtenVertexCount++];
        SkinModelBatchBaseLocal::CopyBaked(previous, rest, v, out.position0, out.normal0);
        SkinModelBatchBaseLocal::CopyBaked(current, rest, v, out.position1, out.normal1);
        out.uv[0] = rest.u + previous.textureOffset.x;
        out.uv[1] = rest.v + previous.textureOffset.y;
        out.colour[0] = rest.r;
        out.colour[1] = rest.g;
        out.colour[2] = rest.b;
        out.colour[3] = rest.a;
        out.instance = instance;
    }
}

bool SkinModelBatchBase::UpdateSkinModels()
{
    if (!m_dirty)
    {
        RefreshSkinInstanceMatrices();
        return false;
    }
    m_dirty = false;
    m_skinVertices.reserve(SkinModelBatchBaseLocal::kReservedVertices);
    std::size_t vertexSum = 0;
    std::size_t indexSum = 0;
    for (GameSkinModel_DrawSurf const* surface : m_skinSurfaces)
    {
        SkinModelFile::SkinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(*surface);
        if (mesh != nullptr)
        {
            vertexSum += mesh->m_vertices.size();
            indexSum += mesh->m_indices.size();
        }
    }
    m_skinVertices.resize(vertexSum);
    m_indices.resize(indexSum);
    RefreshSkinInstanceMatrices();
    m_writtenIndexCount = 0;
    m_writtenVertexCount = 0;
    u32 vertexBase = 0;
    for (std::size_t j = 0; j < m_skinSurfaces.size(); ++j)
    {
        GameSkinModel_DrawSurf const& surface = *m_skinSurfaces[j];
        GameSkinModel const& model = *surface.m_owner;
        SkinModelFile::SkinModelFileMesh const* mesh = SkinModelBatchBaseLocal::MeshOf(surface);
        // A surface is written only while its level matches the model's current level of detail.
        // Surfaces of other levels keep their slots and matrices.
        if (mesh == nullptr || !model.m_visible || !surface.m_enabled || surface.m_lod != model.m_levelOfDetail)
        {
            continue;
        }
        WriteSkinSurface(surface, float(j), vertexBase);
        // The base advances only for surfaces that were written. With meshes of 100, 50 and 30
        // vertices and the second one hidden, the third is written at base 100 but with instance
        // index 2.
        vertexBase += SkinModelBatchBaseLocal::VertexCount(*mesh);
    }
    return true;
}

} // namespace Vantle
