#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "scene/RendererMaterial.h"
#include "scene/SceneAABB.h"

#include <memory>
#include <vector>

namespace Vantle
{
class GameBinModel;

/// A static model file (".binmodel"): rigid meshes, each a non-indexed triangle list with its
/// material. Every mesh also keeps its triangles in eight orders, one per octant of viewing
/// direction, so transparent geometry draws back to front without sorting each frame.
class BinModelFile : public virtual ReferenceCounter
{
public:
    /// One mesh: vertices 3t, 3t+1 and 3t+2 form triangle t. Owned by its file.
    class BinModelFileMesh
    {
    public:
        /// Octant directions come in this many.
        static constexpr int kOctantCount = 8;

        /// A static-model vertex, 12 floats as the file stores them (v already flipped to 1 - v).
        struct Vertex
        {
            _Vector3<float> position;
            _Vector3<float> normal;
            float u;
            float v;
            float r;
            float g;
            float b;
            float a;
        };

        /// Face centres and the eight octant orders of the mesh's triangles. A list holds three
        /// u16 vertex indices per triangle, ready to draw as an index buffer.
        class BinModelSortedFaceList
        {
        public:
            /// Sets list `octant` to `triangles` ordered by decreasing dot product of their
            /// centres with `direction`: the triangles farthest along it come first.
            void ConstructSorting(int octant, _Vector3<float> const& direction, std::vector<u16> const& triangles);

            /// One per triangle: the mean of its corner positions.
            std::vector<_Vector3<float>> m_faceCentres;
            std::vector<u16> m_octantLists[kOctantCount];
        };

        BinModelFileMesh();

        /// The unnormalised direction of octant k: x negative in 4, y in 2, z in 1.
        static _Vector3<float> GetOctantDirection(int octant);

        /// Fills the eight lists with the triangles in file order, only while list 0 is empty.
        void InitialiseTriFaces();
        /// Recomputes the face centres and sorts the eight octant lists.
        void CreateSortedFaceList();
        /// Triangles in each octant list.
        u32 GetTriangleCount() const { return u32(m_sortedFaces.m_octantLists[0].size() / 3); }

        BinModelSortedFaceList m_sortedFaces;
        std::vector<Vertex> m_vertices;
        /// Extent of the positions; in scene space once the file was translated.
        Renderer::SceneAABB m_bounds;
        /// Extent of the positions as loaded.
        Renderer::SceneAABB m_localBounds;
        AsciiString m_name;
        RendererMaterial m_material;
        /// Places the mesh in the scene (points are row vectors); identity until read.
        _Matrix44<float> m_sceneMatrix;
    };

    /// The largest vertex count a mesh may have: triangle indices and the count they are tested
    /// against are 16-bit.
    static constexpr u32 kMaxMeshVertices = 0xFFFF;

    explicit BinModelFile(AsciiString const& name);
    ~BinModelFile() override;

    /// Reads the file at path through the file manager; a new file for the caller to hold in a
    /// SmartPtr, or null when it is missing, unreadable, of another version, or malformed.
    static BinModelFile* LoadBinModelFile(AsciiString const& path);

    /// Moves every mesh into scene space by its scene matrix; only the first call does anything.
    void TranslateVertsBySceneMatrix();
    /// Rebuilds the face centres and octant lists of every mesh.
    void CreateSortedFaceList();
    /// A new drawable instance that holds a reference to this file.
    SmartPtr<GameBinModel> CreateGameBinModel();

    /// Appends an empty mesh, owned by the file.
    BinModelFileMesh* AddMesh();

    /// The path it was loaded from.
    AsciiString const& GetName() const { return m_name; }
    u32 GetMeshCount() const { return u32(m_meshes.size()); }
    BinModelFileMesh* GetMesh(u32 index) const { return m_meshes[index].get(); }
    /// True once the meshes were moved by their scene matrices.
    bool IsTranslated() const { return m_translated; }

private:
    AsciiString m_name;
    std::vector<std::unique_ptr<BinModelFileMesh>> m_meshes;
    bool m_translated;
};

} // namespace Vantle
