#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "scene/BinModelFile.h"
#include "scene/RendererMaterial.h"

#include <vector>

namespace Vantle
{

class GameScene_Hazeland_CoreMaterial_Crowd;
class GameSkinModel_DrawSurf;
struct GameBinModel_DrawSurf;

/// One vertex of a skinned crowd batch, 76 bytes as the GPU reads it: the vertex in the previous
/// and in the current baked animation frame, which the shader blends by the batch's frame fraction.
struct SkinnedCrowdVertex
{
    /// "IN_bone_pos0"
    float position0[3];
    /// "IN_bone_pos1"
    float position1[3];
    /// "IN_bone_norm0"
    float normal0[3];
    /// "IN_bone_norm1"
    float normal1[3];
    /// "IN_uv": the mesh's texture coordinates plus the previous frame's texture offset.
    float uv[2];
    /// "IN_vertexcolour": the four floats at bytes 32-47 of the mesh vertex.
    float colour[4];
    /// "IN_boneWeights": the instance index (the surface's index within the batch).
    float instance;
};
static_assert(sizeof(SkinnedCrowdVertex) == 76, "the skinned crowd vertex is 76 bytes on the GPU");

/// One vertex of a static crowd batch, 52 bytes: the mesh's 48-byte vertex unchanged ("IN_bone_pos0"
/// at 0, "IN_bone_norm0" at 12, "IN_uv" at 24, "IN_vertexcolour" at 32) and the instance index
/// ("IN_boneWeights" at 48).
struct StaticCrowdVertex
{
    BinModelFile::BinModelFileMesh::Vertex vertex;
    float instance;
};
static_assert(sizeof(BinModelFile::BinModelFileMesh::Vertex) == 48, "the static mesh vertex is 48 bytes");
static_assert(sizeof(StaticCrowdVertex) == 52, "the static crowd vertex is 52 bytes on the GPU");

/// Draw surfaces of one material merged into one vertex buffer and drawn with one call. Every
/// vertex carries the index of its surface in the batch, and the shader places it with that
/// surface's model matrix from a uniform array, so a batch holds at most the shader's maximum
/// bone count of surfaces, and stays below 65536 vertices and indices (16-bit indices). A batch
/// holds either skinned or static surfaces, never both. Main thread only.
class SkinModelBatchBase
{
public:
    /// Vertex and index totals stay below this: indices are 16-bit.
    static constexpr u32 kIndexLimit = 65536;

    SkinModelBatchBase();
    /// Unlinks its crowd material, which may outlive it in a reference held elsewhere.
    virtual ~SkinModelBatchBase();

    /// How many surfaces one batch may hold: the shader manager's maximum bone count, which
    /// sizes the shader's matrix array. The shell sets it once a GL context exists (as the skinned
    /// model palette size).
    static u32 GetMaximumInstanceCount();

    /// Whether the surface may join: same kind, a free instance slot, an equal material and room
    /// for its vertices and indices.
    bool IsSuitableBatch(GameSkinModel_DrawSurf const& surface) const;
    bool IsSuitableBatch(GameBinModel_DrawSurf const& surface) const;
    /// Appends the surface and marks the batch dirty. The surface's model must outlive its
    /// membership (the crowd holds it).
    void AddSurface(GameSkinModel_DrawSurf* surface);
    void AddSurface(GameBinModel_DrawSurf* surface);
    /// Removes the surface keeping the others' order; an absent surface changes nothing.
    void RemoveSurface(GameSkinModel_DrawSurf* surface);
    void RemoveSurface(GameBinModel_DrawSurf* surface);

    /// Rebuilds the vertex data when dirty, else only refreshes the instance matrices; true
    /// when it rebuilt. A batch without surfaces answers false.
    bool Update();
    bool UpdateBinModels();
    bool UpdateSkinModels();

    bool HasSurfaces() const { return !m_skinSurfaces.empty() || !m_binSurfaces.empty(); }
    bool IsSkinned() const { return !m_skinSurfaces.empty(); }
    bool IsStatic() const { return !m_binSurfaces.empty(); }

    /// The vertex data must be rebuilt.
    bool m_dirty;
    /// Between the previous and the current baked frame, 0..1; copied from the crowd.
    float m_frameFraction;
    /// A copy of the first surface's material: only surfaces whose material equals it join.
    RendererMaterial m_material;
    /// The crowd material that draws the batch; the scene makes it.
    SmartPtr<GameScene_Hazeland_CoreMaterial_Crowd> m_crowdMaterial;
    /// Vertices and indices of all member surfaces (a static surface adds its vertex count to both).
    u32 m_indexTotal;
    u32 m_vertexTotal;
    u32 m_instanceCount;
    /// Members in order; not owned: the crowd keeps their models alive.
    std::vector<GameSkinModel_DrawSurf*> m_skinSurfaces;
    std::vector<GameBinModel_DrawSurf*> m_binSurfaces;
    std::vector<SkinnedCrowdVertex> m_skinVertices;
    std::vector<StaticCrowdVertex> m_staticVertices;
    std::vector<u16> m_indices;
    /// One model matrix per member surface, in member order: "IN_bone_mats".
    std::vector<_Matrix44<float>> m_instanceMatrices;
    /// What the last rebuild wrote: invisible surfaces keep their slot but write nothing.
    u32 m_writtenIndexCount;
    u32 m_writtenVertexCount;

private:
    bool FitsTotals(u32 indexCount, u32 vertexCount) const;
    void RefreshSkinInstanceMatrices();
    void RefreshBinInstanceMatrices();
    /// Appends one surface's vertices (and indices) from its model's previous and current crowd
    /// frames at the running vertex base.
    void WriteSkinSurface(GameSkinModel_DrawSurf const& surface, float instance, u32 vertexBase);
};

} // namespace Vantle
