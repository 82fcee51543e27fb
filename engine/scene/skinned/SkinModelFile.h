#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "scene/RendererMaterial.h"
#include "scene/SceneAABB.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace Vantle
{

class AnimDataFile;
class AnimationBinding;
class AnimationLayer;
class GameSkinModel;

/// One bone's share of a vertex.
struct BoneInfluence
{
    float weight;
    /// An index into the file's bones until batching, into the batch's palette afterwards.
    u32 bone;
};

/// A run of triangles drawn with one bone palette.
struct BoneBatch
{
    /// Before the triangle-list step, the vertex count.
    u32 indexCount = 0;
    /// Before the triangle-list step, the first vertex.
    u32 firstIndex = 0;
    /// Bone indices of the file, in palette order.
    std::vector<u32> palette;
    /// Filled by the skinned scene material for its wireframe lines.
    u32 lineFirstIndex = 0;
    u32 lineIndexCount = 0;
};

/// A skinned model: meshes whose vertices are bound by weights to a skeleton of named bones.
/// Loading repairs missing skinning, orders the skeleton, cuts every vertex to three
/// influences, splits each mesh into batches that fit the shader's bone palette and turns each
/// mesh into an indexed triangle list.
class SkinModelFile : public virtual ReferenceCounter
{
public:
    /// The largest vertex count a mesh may have: its indices are 16-bit.
    static constexpr u32 kMaxMeshVertices = 0xFFFF;
    /// Influences a vertex keeps after loading.
    static constexpr int kMaxInfluences = 3;
    /// The smallest palette the loader splits with: with three influences a triangle names up to nine bones.
    static constexpr int kMinPaletteSize = 9;

    struct SkinModelBone
    {
        /// Sets the name hash and the combined hash (name hash XOR parent name hash).
        void GenerateHash();

        AsciiString name;
        AsciiString parentName;
        /// -1 until resolved; bone 0 never has one.
        int parentIndex = -1;
        u32 combinedHash = 0;
        u32 nameHash = 0;
        _Matrix44<float> firstMatrix = _Matrix44<float>::Identity;
        /// The inverse bind matrix: turns a bone's world matrix into its render matrix.
        _Matrix44<float> secondMatrix = _Matrix44<float>::Identity;
    };

    class SkinModelFileMesh
    {
    public:
        struct SkinModelVertex
        {
            /// Keeps at most maximum (at least 1) influences, dropping the lightest and spreading
            /// its weight over the rest; true when influences were removed.
            bool ReduceBoneCountToMax(int maximum);

            float position[3] = {0.0f, 0.0f, 0.0f};
            float normal[3] = {0.0f, 0.0f, 0.0f};
            float u = 0.0f;
            float v = 0.0f;
            float r = 0.0f;
            float g = 0.0f;
            float b = 0.0f;
            float a = 0.0f;
            /// Its position in the welded vertex list.
            u32 index = 0;
            std::vector<BoneInfluence> influences;
        };

        SkinModelFileMesh();
        virtual ~SkinModelFileMesh();

        /// Keeps in every attached binding's crowd frames, under this mesh's index, the skinned
        /// vertices and texture offset of every frame.
        void PrepareForCrowdRendering(SkinModelFile& model, u32 meshIndex) const;
        /// Skins the mesh on the CPU for one frame of the binding: six floats (position, normal)
        /// per vertex, and the texture scroll of the mesh's animated material ((0, 0) without one).
        void ProduceTransformedVertices(std::vector<float>& vertices, _Vector2<float>& textureOffset,
                                        AnimationBinding& binding, int frame) const;

        std::vector<SkinModelVertex> m_vertices;
        /// Filled by the triangle-list step.
        std::vector<u16> m_indices;
        std::vector<std::unique_ptr<BoneBatch>> m_batches;
        AsciiString m_name;
        RendererMaterial m_material;
        Renderer::SceneAABB m_bounds;
        _Matrix44<float> m_sceneMatrix;
        /// The largest influence count of its vertices.
        u32 m_bonesPerVertex;
    };

    /// The working list of the welding step: vertices bucketed by exact position x and y.
    class OptimizedVertList
    {
    public:
        /// The index of an equal vertex already in the list, or of v appended.
        u32 AddVertex(SkinModelFileMesh::SkinModelVertex v);

        std::map<float, std::map<float, std::vector<SkinModelFileMesh::SkinModelVertex>>> m_lookup;
        /// The welded list.
        std::vector<SkinModelFileMesh::SkinModelVertex> m_vertices;
        /// The longest bucket met, a statistic.
        int m_largestBucket = 0;
    };

    explicit SkinModelFile(AsciiString const& name);
    ~SkinModelFile() override;

    /// Reads the file at path; null when it is missing, unreadable, of another version,
    /// malformed, or its skeleton cannot be ordered (a parent that names no bone, or a cycle).
    /// The caller holds the result in a SmartPtr.
    static SkinModelFile* LoadSkinModelFile(AsciiString const& path, bool optimise);
    /// The bone palette loading splits meshes for: the shader manager's maximum bone count, set on
    /// the render thread once a context exists, because loaders run on workers that must not
    /// touch the GL. Never below kMinPaletteSize.
    static void SetMaximumPaletteSize(int bones);
    /// The palette size set last (kMinPaletteSize until the shell sets it).
    static int GetMaximumPaletteSize() { return s_maxPaletteSize.load(); }
    /// The file name of a path without folders and last extension, lower case.
    static AsciiString TranslateFilenameToAnimName(AsciiString const& path);

    /// Attaches the whole data file under the name its path gives; the binding, or null when
    /// the file's skeleton lacks a bone of the model. The flag has no effect.
    AnimationBinding* AddAnimationFromAnimDataFile(AnimDataFile* file, bool flag);
    /// Attaches frames first..last of the data file under the name; null for a range outside the
    /// file or a skeleton that lacks a bone of the model. The flag has no effect.
    AnimationBinding* AddAnimationFromAnimDataFile(AnimDataFile* file, int firstFrame, int lastFrame,
                                                   AsciiString const& name, bool flag);
    /// The first attached binding whose name hash matches, or null.
    AnimationBinding* GetAnimationByNameHash(u32 hash) const;
    /// A new drawable instance of this file; null while no animation is attached.
    SmartPtr<GameSkinModel> CreateGameSkinModel();
    /// Skins every mesh for every frame of every attached animation, once.
    void PrepareForCrowdRendering();

    /// Gives unskinned vertices an influence and points influences past the skeleton at bone 0.
    void FixMissingSkinning();
    /// Resolves parent indices and the bone order; false when some bone cannot be placed.
    bool BuildInternalData();
    void ReduceBoneCountsToMax(int maximum);
    /// Sets each mesh's bones per vertex; returns the largest.
    u32 CountMaximumBonesUsed();
    void DecomposeMeshIntoBatches(int maximumPaletteSize);
    /// Indexed triangle lists with equal vertices welded.
    void OptimizeIntoTriangleLists();
    /// Indexed triangle lists over the vertices as they are.
    void OptimizeIntoTriangleListsFast();

    /// The first bone whose name hash matches, or -1.
    int GetBoneIndexByNameHash(u32 hash) const;

    /// Appends a bone with the name and parent name, identity matrices, hashes generated.
    SkinModelBone& AddBone(AsciiString const& name, AsciiString const& parentName);
    SkinModelFileMesh* AddMesh();

    AsciiString const& GetName() const { return m_name; }
    u32 GetMeshCount() const { return u32(m_meshes.size()); }
    SkinModelFileMesh* GetMesh(u32 index) const { return m_meshes[index].get(); }
    std::vector<SkinModelBone> const& GetBones() const { return m_bones; }
    std::vector<SkinModelBone>& GetBones() { return m_bones; }
    /// Every bone index once, each parent before its children.
    std::vector<u32> const& GetBoneOrder() const { return m_boneOrder; }
    u32 GetMaxBonesUsed() const { return m_maxBonesUsed; }
    u32 GetAnimationCount() const { return u32(m_animations.size()); }
    AnimationBinding* GetAnimation(u32 index) const { return m_animations[index].get(); }
    /// Layers every instance clones; the "default" layer once an animation is attached.
    std::vector<std::unique_ptr<AnimationLayer>> const& GetLayerTemplates() const { return m_layerTemplates; }
    /// Layers appended here (before instances are made) are blended over the "default" one.
    std::vector<std::unique_ptr<AnimationLayer>>& GetLayerTemplates() { return m_layerTemplates; }
    bool IsPreparedForCrowds() const { return m_preparedForCrowds; }

private:
    static std::atomic<int> s_maxPaletteSize;

    AsciiString m_name;
    std::vector<std::unique_ptr<SkinModelFileMesh>> m_meshes;
    std::vector<SkinModelBone> m_bones;
    std::vector<u32> m_boneOrder;
    u32 m_maxBonesUsed;
    std::vector<std::unique_ptr<AnimationBinding>> m_animations;
    std::vector<std::unique_ptr<AnimationLayer>> m_layerTemplates;
    bool m_preparedForCrowds;
};

} // namespace Vantle
