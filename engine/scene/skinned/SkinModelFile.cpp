/*
 * Loads a skinned model file and prepares its meshes, bones and animations for drawing. The reader
 * fills meshes and bones from chunks; LoadSkinModelFile then supplies missing skinning, orders the
 * bones, caps the influences per vertex, splits the meshes into batches with limited bone palettes
 * and builds the index lists. The order matters, because steps rewrite data that later ones read:
 * after the split, an influence's bone is a position in its batch's palette and no longer a model
 * bone. Animations are bound to the bones by hash, and instances and baked crowd vertices are made
 * from the result.
 */
#include "scene/skinned/SkinModelFile.h"

#include "core/io/PathFunctions.h"
#include "core/text/StringHash.h"
#include "scene/ModelFileCursor.h"
#include "scene/ModelFileReader.h"
#include "scene/ModelMaterialChunks.h"
#include "scene/AnimDataFile.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/AnimationLayer.h"
#include "scene/skinned/GameSkinModel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
namespace SkinModelFileLocal
{
using Vantle::SkinModelFile;
typedef SkinModelFile::SkinModelFileMesh Mesh;
typedef Mesh::SkinModelVertex Vertex;

const float kVersion = 2.0f;
// Self-illumination is stored as the level itself in this format.
const float kAsStored = 1.0f;
// The stored "faces" count is rounded: the float plus 0.5, truncated.
const float kRoundToNearest = 0.5f;
const Vantle::ModelFileReader::Format kFormat = {
    .version = kVersion, .faceCountRounding = kRoundToNearest, .selfIlluminationScale = kAsStored};
// Name of bone 0, which is also its own parent by name. Bones of rigid meshes hang from it.
char const* const kSceneRoot = "-sceneroot-";
// A skinning record is at least its influence count; an influence is a bone index and a weight.
const u64 kSkinRecordMinBytes = 4;
const u64 kInfluenceBytes = 4 + 4;
// A bone record is at least two empty strings (length and terminator) and two 12-float matrices.
const u64 kBoneRecordMinBytes = 2 * (4 + 1) + 2 * 12 * 4;
const float kWeldTolerance = 0.001f;
const float kDefaultFramesPerSecond = 60.0f;
char const* const kDefaultLayerName = "default";
// Three floats of position, then three of normal.
const std::size_t kFloatsPerCrowdVertex = 6;

// Reads one file's chunks into a model.
class Reader : public Vantle::ModelFileMeshReader<SkinModelFile, Mesh>
{
public:
    Reader(SkinModelFile& model, u8 const* data, u32 size) : ModelFileMeshReader(model, data, size, kFormat) {}

private:
    bool ReadFormatChunk(u32 key) override
    {
        static const u32 s_bones = Vantle::ModelChunkKey("BONES");
        static const u32 s_verts = Vantle::ModelChunkKey("verts");
        static const u32 s_skinModifier = Vantle::ModelChunkKey("SKINMODIFIER");
        // Bones belong to the whole model, so this chunk is accepted before there is a mesh; the
        // chunks below need one to write into.
        if (key == s_bones)
        {
            return ReadBones();
        }
        if (m_mesh == nullptr)
        {
            return false;
        }
        if (key == s_verts)
        {
            return ReadVertices();
        }
        if (key == s_skinModifier)
        {
            return ReadSkinning();
        }
        return ReadMeshChunk(key, m_mesh->m_material, m_mesh->m_sceneMatrix);
    }

    // A mesh takes one vertex chunk, of as many vertices as its skinning sized it to, if it came first.
    bool ReadVertices()
    {
        u32 count = 0;
        std::vector<Vertex>& vertices = m_mesh->m_vertices;
        if (!ReadVertexCount(SkinModelFile::kMaxMeshVertices, count) || (!vertices.empty() && vertices.size() != count))
        {
            return false;
        }
        vertices.resize(count);
        // The bounds cover the positions as stored, before a pose moves them.
        m_mesh->m_bounds.BeginAddingLocalPoints();
        for (Vertex& vertex : vertices)
        {
            for (float& value : vertex.position)
            {
                value = Vantle::ReadFloat(&m_cursor);
            }
            for (float& value : vertex.normal)
            {
                value = Vantle::ReadFloat(&m_cursor);
            }
            ReadVertexTexCoordAndColour(vertex, m_mesh->m_material);
            m_mesh->m_bounds.AddLocalPoint(_Vector3<float>(vertex.position[0], vertex.position[1], vertex.position[2]));
        }
        return true;
    }

    bool ReadSkinning()
    {
        u32 const count = Vantle::ReadU32(&m_cursor);
        // Both limits are tested before the resize, so a damaged count fails the load and does not
        // size the vector.
        if (count > SkinModelFile::kMaxMeshVertices || !m_cursor.Holds(count, kSkinRecordMinBytes))
        {
            return false;
        }
        std::vector<Vertex>& vertices = m_mesh->m_vertices;
        // When skinning comes first, this makes the vertices that ReadVertices later fills in
        // place, leaving their influences alone.
        vertices.resize(count);
        for (Vertex& vertex : vertices)
        {
            u32 const influences = Vantle::ReadU32(&m_cursor);
            if (!m_cursor.Holds(influences, kInfluenceBytes))
            {
                return false;
            }
            vertex.influences.resize(influences);
            for (Vantle::BoneInfluence& influence : vertex.influences)
            {
                influence.bone = Vantle::ReadU32(&m_cursor);
                influence.weight = Vantle::ReadFloat(&m_cursor);
            }
        }
        return true;
    }

    bool ReadBones()
    {
        u32 count = 0;
        // The bone count is stored as a float. With at least 106 bytes per record, ten bones need
        // 1060 bytes to be there.
        if (!Vantle::ModelFileFloatToCount(Vantle::ReadFloat(&m_cursor), count)
            || !m_cursor.Holds(count, kBoneRecordMinBytes))
        {
            return false;
        }
        std::vector<SkinModelFile::SkinModelBone>& bones = m_model.GetBones();
        // The root has to be bone 0: FixMissingSkinning falls back to index 0, and the parent
        // search and the animation mapping start at 1.
        if (bones.empty())
        {
            m_model.AddBone(Vantle::AsciiString(kSceneRoot), Vantle::AsciiString(kSceneRoot));
        }
        for (u32 i = 0; i < count; ++i)
        {
            Vantle::AsciiString const name = Vantle::ReadString(&m_cursor);
            Vantle::AsciiString const parentName = Vantle::ReadString(&m_cursor);
            _Matrix44<float> const first = Vantle::ReadModelMatrix(&m_cursor);
            _Matrix44<float> const second = Vantle::ReadModelMatrix(&m_cursor);
            // A bone already known by name keeps its index and its parent; just its matrices are
            // replaced. The pointer is used up before the next AddBone, which may move the bones.
            SkinModelFile::SkinModelBone* bone = FindBone(name);
            if (bone == nullptr)
            {
                bone = &m_model.AddBone(name, parentName);
            }
            bone->firstMatrix = first;
            bone->secondMatrix = second;
        }
        return true;
    }

    SkinModelFile::SkinModelBone* FindBone(Vantle::AsciiString const& name)
    {
        for (SkinModelFile::SkinModelBone& bone : m_model.GetBones())
        {
            if (bone.name == name)
            {
                return &bone;
            }
        }
        return nullptr;
    }
};

bool Near(float a, float b)
{
    // The bound itself is excluded, and a NaN is near nothing, so a vertex holding one is never
    // merged.
    return std::fabs(a - b) < kWeldTolerance;
}

bool Equal(Vertex const& a, Vertex const& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!Near(a.position[i], b.position[i]) || !Near(a.normal[i], b.normal[i]))
        {
            return false;
        }
    }
    if (!Near(a.r, b.r) || !Near(a.g, b.g) || !Near(a.b, b.b) || !Near(a.a, b.a) || !Near(a.u, b.u)
        || !Near(a.v, b.v) || a.influences.size() != b.influences.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.influences.size(); ++i)
    {
        // Influences must agree exactly and in the same order. A tolerance would make no sense for
        // bone indices, and weights get none either.
        if (a.influences[i].bone != b.influences[i].bone || a.influences[i].weight != b.influences[i].weight)
        {
            return false;
        }
    }
    return true;
}

// A batch being filled: its palette and its triangles' vertex copies.
struct WorkBatch
{
    // The order matters: an entry's position is the bone index that the batch's vertices use.
    std::vector<u32> palette;
    // Three per accepted triangle, with influences already turned into palette positions.
    std::vector<Vertex> vertices;
};

// Takes the triangle when its bones fit the palette; bones added before a refusal stay.
bool Accept(WorkBatch& batch, Vertex const* corners, std::size_t limit)
{
    // The palette is completed for all three corners before a vertex is copied, so a refused
    // triangle leaves no vertices behind.
    for (int c = 0; c < 3; ++c)
    {
        for (Vantle::BoneInfluence const& influence : corners[c].influences)
        {
            bool found = false;
            for (u32 bone : batch.palette)
            {
                found = found || bone == influence.bone;
            }
            if (found)
            {
                continue;
            }
            if (batch.palette.size() >= limit)
            {
                return false;
            }
            batch.palette.push_back(influence.bone);
        }
    }
    for (int c = 0; c < 3; ++c)
    {
        // Works on a copy, because the corners belong to the mesh and may be offered to another
        // batch. With the palette {4, 9, 12}, an influence on bone 12 becomes 2.
        Vertex copy = corners[c];
        for (Vantle::BoneInfluence& influence : copy.influences)
        {
            for (std::size_t p = 0; p < batch.palette.size(); ++p)
            {
                if (batch.palette[p] == influence.bone)
                {
                    influence.bone = u32(p);
                    // Without this, the rewritten index would be compared with later entries: with
                    // the palette {9, 0}, bone 9 becomes 0, would then match the second entry and
                    // end up as 1.
                    break;
                }
            }
        }
        batch.vertices.push_back(copy);
    }
    return true;
}
} // namespace SkinModelFileLocal
} // namespace

namespace Vantle
{

// Must run again whenever the name or parent name changes. Animations match a bone by the combined
// hash, while GetBoneIndexByNameHash uses the plain one.
void SkinModelFile::SkinModelBone::GenerateHash()
{
    nameHash = StringHash(name._GetPtr(), int(name.GetLength()));
    combinedHash = nameHash ^ StringHash(parentName._GetPtr(), int(parentName.GetLength()));
}

bool SkinModelFile::SkinModelFileMesh::SkinModelVertex::ReduceBoneCountToMax(int maximum)
{
    std::size_t const limit = std::size_t(maximum < 1 ? 1 : maximum);
    if (influences.empty())
    {
        // A vertex without influences would collapse to the origin when weights are summed, so it
        // is tied fully to bone 0.
        influences.push_back(BoneInfluence{1.0f, 0});
    }
    bool const reduced = influences.size() > limit;
    while (influences.size() > limit)
    {
        // Among equal smallest weights, the last one goes.
        std::size_t smallest = 0;
        for (std::size_t i = 1; i < influences.size(); ++i)
        {
            if (influences[i].weight <= influences[smallest].weight)
            {
                smallest = i;
            }
        }
        float const removed = influences[smallest].weight;
        influences.erase(influences.begin() + std::ptrdiff_t(smallest));
        // Spreads the removed weight evenly, which keeps the sum. Weights 0.5, 0.3 and 0.2 with a
        // limit of 2 lose 0.2 and become 0.6 and 0.4. The limit is at least 1, so the division
        // never meets an empty list.
        float const share = removed / float(influences.size());
        for (BoneInfluence& influence : influences)
        {
            influence.weight += share;
        }
    }
    return reduced;
}

SkinModelFile::SkinModelFileMesh::SkinModelFileMesh() : m_sceneMatrix(_Matrix44<float>::Identity), m_bonesPerVertex(0) {}

SkinModelFile::SkinModelFileMesh::~SkinModelFileMesh() = default;

u32 SkinModelFile::OptimizedVertList::AddVertex(SkinModelFileMesh::SkinModelVertex v)
{
    // Buckets are keyed by the exact x and y, so the tolerance in Equal comes into play among
    // vertices that share both.
    std::vector<SkinModelFileMesh::SkinModelVertex>& bucket = m_lookup[v.position[0]][v.position[1]];
    if (int(bucket.size()) > m_largestBucket)
    {
        m_largestBucket = int(bucket.size());
    }
    for (SkinModelFileMesh::SkinModelVertex const& w : bucket)
    {
        if (SkinModelFileLocal::Equal(v, w))
        {
            return w.index;
        }
    }
    // The index is set before both copies are made, since a later match returns the one stored in
    // the bucket.
    v.index = u32(m_vertices.size());
    bucket.push_back(v);
    m_vertices.push_back(v);
    return v.index;
}

std::atomic<int> SkinModelFile::s_maxPaletteSize(SkinModelFile::kMinPaletteSize);

void SkinModelFile::SetMaximumPaletteSize(int bones)
{
    // Loads read the value once, so a change affects models loaded afterwards and leaves existing
    // batches alone.
    s_maxPaletteSize.store(bones < kMinPaletteSize ? kMinPaletteSize : bones);
}

SkinModelFile::SkinModelFile(AsciiString const& name) : m_name(name), m_maxBonesUsed(0), m_preparedForCrowds(false) {}

SkinModelFile::~SkinModelFile() = default;

// Returns null when the file cannot be read or its bones have no parent-first order; otherwise the
// caller takes over the model.
SkinModelFile* SkinModelFile::LoadSkinModelFile(AsciiString const& path, bool optimise)
{
    using namespace SkinModelFileLocal;
    std::unique_ptr<SkinModelFile> model(new SkinModelFile(path));
    if (!ReadModelFileBytes(path, [&model](u8 const* data, u32 size) { return Reader(*model, data, size).Read(); }))
    {
        return nullptr;
    }
    // Has to come before the bones are ordered, because rigid meshes add bones here.
    model->FixMissingSkinning();
    if (!model->BuildInternalData())
    {
        return nullptr;
    }
    // Has to come before the split into batches: fewer influences per vertex mean fewer bones per
    // triangle to fit into a palette.
    model->ReduceBoneCountsToMax(kMaxInfluences);
    model->CountMaximumBonesUsed();
    model->DecomposeMeshIntoBatches(s_maxPaletteSize.load());
    if (optimise)
    {
        model->OptimizeIntoTriangleLists();
    }
    else
    {
        model->OptimizeIntoTriangleListsFast();
    }
    return model.release();
}

AsciiString SkinModelFile::TranslateFilenameToAnimName(AsciiString const& path)
{
    std::string text(path._GetPtr());
    std::size_t const slash = text.find_last_of("/\\");
    // The folder goes first, so that a dot in a folder name is not taken for the extension.
    // "Hero.v2/Walk.Fast.anm" becomes "walk.fast".
    if (slash != std::string::npos)
    {
        text = text.substr(slash + 1);
    }
    std::size_t const dot = text.find_last_of('.');
    if (dot != std::string::npos)
    {
        text = text.substr(0, dot);
    }
    for (char& c : text)
    {
        // Changes ASCII letters only, independent of the locale; other bytes stay as they are.
        if (c >= 'A' && c <= 'Z')
        {
            c = char(c - 'A' + 'a');
        }
    }
    return AsciiString(text.c_str());
}

void SkinModelFile::FixMissingSkinning()
{
    using SkinModelFileLocal::kSceneRoot;
    // Later steps use bone 0 without checking, so even a model without a bone chunk gets the root.
    if (m_bones.empty())
    {
        AddBone(AsciiString(kSceneRoot), AsciiString(kSceneRoot));
    }
    for (std::unique_ptr<SkinModelFileMesh> const& mesh : m_meshes)
    {
        bool partlySkinned = false;
        for (SkinModelFileMesh::SkinModelVertex const& vertex : mesh->m_vertices)
        {
            partlySkinned = partlySkinned || !vertex.influences.empty();
        }
        // For a rigid mesh this is the index that the AddBone below will fill: with five bones
        // present, its vertices use bone 5 and the mesh's bone is added as number 5. In a partly
        // skinned mesh, loose vertices go to the root instead.
        u32 const ownBone = partlySkinned ? 0 : u32(m_bones.size());
        for (SkinModelFileMesh::SkinModelVertex& vertex : mesh->m_vertices)
        {
            if (vertex.influences.empty())
            {
                vertex.influences.push_back(BoneInfluence{1.0f, ownBone});
            }
            for (BoneInfluence& influence : vertex.influences)
            {
                // Indices beyond the bones fall back to the root, so that later lookups by bone
                // stay within the list.
                if (partlySkinned && influence.bone >= m_bones.size())
                {
                    influence.bone = 0;
                }
            }
        }
        // A rigid mesh moves with a bone of its own name.
        if (!partlySkinned)
        {
            AddBone(mesh->m_name, AsciiString(kSceneRoot));
        }
    }
}

bool SkinModelFile::BuildInternalData()
{
    for (SkinModelBone& bone : m_bones)
    {
        bone.parentIndex = -1;
    }
    // Starts at 1 because the root names itself as parent and must keep -1. Where names repeat,
    // the lowest index wins.
    for (std::size_t i = 1; i < m_bones.size(); ++i)
    {
        for (std::size_t j = 0; j < m_bones.size(); ++j)
        {
            if (j != i && m_bones[j].name == m_bones[i].parentName)
            {
                m_bones[i].parentIndex = int(j);
                break;
            }
        }
    }
    // Relies on FixMissingSkinning having made at least the root; the order then lists each parent
    // before its children.
    m_boneOrder.assign(1, 0);
    std::vector<bool> placed(m_bones.size(), false);
    placed[0] = true;
    // A pass that places nothing means the rest have no parent or hang in a cycle: no order exists.
    bool progress = true;
    // Each pass places the bones whose parent is already placed. With the root, a hand under the
    // arm and the arm under the root as bones 0, 1 and 2, the first pass places the arm, the
    // second the hand, giving 0, 2, 1.
    while (m_boneOrder.size() < m_bones.size() && progress)
    {
        progress = false;
        for (std::size_t i = 1; i < m_bones.size(); ++i)
        {
            int const parent = m_bones[i].parentIndex;
            if (!placed[i] && parent >= 0 && placed[std::size_t(parent)])
            {
                placed[i] = true;
                m_boneOrder.push_back(u32(i));
                progress = true;
            }
        }
    }
    return m_boneOrder.size() == m_bones.size();
}

void SkinModelFile::ReduceBoneCountsToMax(int maximum)
{
    for (std::unique_ptr<SkinModelFileMesh> const& mesh : m_meshes)
    {
        for (SkinModelFileMesh::SkinModelVertex& vertex : mesh->m_vertices)
        {
            vertex.ReduceBoneCountToMax(maximum);
        }
    }
}

u32 SkinModelFile::CountMaximumBonesUsed()
{
    m_maxBonesUsed = 0;
    for (std::unique_ptr<SkinModelFileMesh> const& mesh : m_meshes)
    {
        // Reset first, so that counting again after a reduction can give a lower number.
        mesh->m_bonesPerVertex = 0;
        for (SkinModelFileMesh::SkinModelVertex const& vertex : mesh->m_vertices)
        {
            mesh->m_bonesPerVertex = std::max(mesh->m_bonesPerVertex, u32(vertex.influences.size()));
        }
        m_maxBonesUsed = std::max(m_maxBonesUsed, mesh->m_bonesPerVertex);
    }
    return m_maxBonesUsed;
}

void SkinModelFile::DecomposeMeshIntoBatches(int maximumPaletteSize)
{
    using SkinModelFileLocal::WorkBatch;
    std::size_t const limit = std::size_t(maximumPaletteSize < kMinPaletteSize ? kMinPaletteSize : maximumPaletteSize);
    for (std::unique_ptr<SkinModelFileMesh> const& mesh : m_meshes)
    {
        std::vector<SkinModelFileMesh::SkinModelVertex>& vertices = mesh->m_vertices;
        if (vertices.size() < 3)
        {
            continue;
        }
        // Seven vertices make two triangles; the seventh belongs to no batch.
        std::size_t const triangles = vertices.size() / 3;
        std::vector<WorkBatch> work;
        for (std::size_t t = 0; t < triangles; ++t)
        {
            SkinModelFileMesh::SkinModelVertex const* corners = &vertices[t * 3];
            bool accepted = false;
            // Earlier batches are tried first, and a new one is opened when none takes the
            // triangle. This keeps the number of draws down but can move triangles out of their
            // file order.
            for (WorkBatch& batch : work)
            {
                if (SkinModelFileLocal::Accept(batch, corners, limit))
                {
                    accepted = true;
                    break;
                }
            }
            if (!accepted)
            {
                work.emplace_back();
                SkinModelFileLocal::Accept(work.back(), corners, limit);
            }
        }
        // The vertex array ends up grouped by batch; a last partial triangle stays where it is.
        mesh->m_batches.clear();
        // Until the index lists are built, firstIndex counts vertices: batches of 6 and 9 vertices
        // start at 0 and 6.
        u32 first = 0;
        for (WorkBatch& batch : work)
        {
            std::unique_ptr<BoneBatch> bone(new BoneBatch);
            bone->indexCount = u32(batch.vertices.size());
            bone->firstIndex = first;
            bone->palette = batch.palette;
            // Overwriting the source is possible because the batches hold copies of all their
            // triangles.
            std::copy(batch.vertices.begin(), batch.vertices.end(), vertices.begin() + std::ptrdiff_t(first));
            first += bone->indexCount;
            mesh->m_batches.push_back(std::move(bone));
        }
    }
}

void SkinModelFile::OptimizeIntoTriangleLists()
{
    for (std::unique_ptr<SkinModelFileMesh> const& mesh : m_meshes)
    {
        mesh->m_indices.clear();
        OptimizedVertList list;
        for (std::unique_ptr<BoneBatch> const& batch : mesh->m_batches)
        {
            // The old value must be read before the next line replaces it: from here on firstIndex
            // is a position in m_indices and no longer in the vertex array.
            u32 const first = batch->firstIndex;
            batch->firstIndex = u32(mesh->m_indices.size());
            for (u32 i = 0; i < batch->indexCount; ++i)
            {
                mesh->m_indices.push_back(u16(list.AddVertex(mesh->m_vertices[first + i])));
            }
        }
        // Only vertices that a batch refers to survive, so a last partial triangle is dropped
        // here.
        mesh->m_vertices = std::move(list.m_vertices);
    }
}

void SkinModelFile::OptimizeIntoTriangleListsFast()
{
    for (std::unique_ptr<SkinModelFileMesh> const& mesh : m_meshes)
    {
        mesh->m_indices.clear();
        for (std::unique_ptr<BoneBatch> const& batch : mesh->m_batches)
        {
            u32 const first = batch->firstIndex;
            batch->firstIndex = u32(mesh->m_indices.size());
            for (u32 i = 0; i < batch->indexCount; ++i)
            {
                // No welding: each index names the vertex at its own place, so a first batch of
                // six gives 0 to 5. The vertex array stays as the split left it, which makes
                // loading quicker and the mesh larger.
                mesh->m_indices.push_back(u16(first + i));
            }
        }
    }
}

int SkinModelFile::GetBoneIndexByNameHash(u32 hash) const
{
    for (std::size_t i = 0; i < m_bones.size(); ++i)
    {
        if (m_bones[i].nameHash == hash)
        {
            return int(i);
        }
    }
    return -1;
}

SkinModelFile::SkinModelBone& SkinModelFile::AddBone(AsciiString const& name, AsciiString const& parentName)
{
    m_bones.emplace_back();
    SkinModelBone& bone = m_bones.back();
    bone.name = name;
    bone.parentName = parentName;
    bone.GenerateHash();
    // The reference holds until the next AddBone, which may move the whole vector.
    return bone;
}

SkinModelFile::SkinModelFileMesh* SkinModelFile::AddMesh()
{
    m_meshes.push_back(std::make_unique<SkinModelFileMesh>());
    // The pointer stays valid as more meshes are added, because the vector holds owning pointers
    // and not the meshes themselves.
    return m_meshes.back().get();
}

AnimationBinding* SkinModelFile::AddAnimationFromAnimDataFile(AnimDataFile* file, bool flag)
{
    if (file == nullptr || file->GetNumFrames() == 0)
    {
        return nullptr;
    }
    // Covers the whole file: with 40 frames the range is 0 to 39, both ends included.
    return AddAnimationFromAnimDataFile(file, 0, int(file->GetNumFrames()) - 1,
                                        TranslateFilenameToAnimName(file->GetName()), flag);
}

AnimationBinding* SkinModelFile::AddAnimationFromAnimDataFile(AnimDataFile* file, int firstFrame, int lastFrame,
                                                              AsciiString const& name, bool)
{
    using namespace SkinModelFileLocal;
    if (file == nullptr || lastFrame < firstFrame || firstFrame < 0 || u32(lastFrame) >= file->GetNumFrames())
    {
        return nullptr;
    }
    std::vector<AnimDataFile::AnimDataBoneDefinition> const& definitions = file->GetBoneDefinitions();
    // A file that defines at most its first bone cannot move a model that has more than the root.
    if (definitions.size() <= 1 && m_bones.size() > 1)
    {
        return nullptr;
    }
    // Both the name and the parent name must match: the combined hashes compare them together.
    std::vector<u32> mapping(m_bones.size(), 0);
    // Every model bone after the root needs a partner in the file, including the bones added for
    // rigid meshes; one miss rejects the animation. Bone 0 maps to definition 0 without a
    // comparison.
    for (std::size_t i = 1; i < m_bones.size(); ++i)
    {
        bool found = false;
        for (std::size_t j = 1; j < definitions.size() && !found; ++j)
        {
            if (definitions[j].m_hash == m_bones[i].combinedHash)
            {
                mapping[i] = u32(j);
                found = true;
            }
        }
        if (!found)
        {
            return nullptr;
        }
    }
    std::unique_ptr<AnimationBinding> binding(new AnimationBinding);
    binding->m_dataFile = SmartPtr<AnimDataFile>(file);
    binding->m_model = this;
    binding->m_boneMapping = mapping;
    binding->m_framesPerSecond = kDefaultFramesPerSecond;
    binding->m_loop = true;
    // Both ends count: frames 10 to 19 make 10.
    binding->m_frameCount = u32(lastFrame - firstFrame + 1);
    binding->m_firstFrame = firstFrame;
    binding->m_lastFrame = lastFrame;
    binding->m_name = name;
    binding->m_nameHash = StringHash(name._GetPtr(), int(name.GetLength()));
    for (std::unique_ptr<SkinModelFileMesh> const& mesh : m_meshes)
    {
        for (AnimatedRendererMaterial const& animation : file->GetMaterialAnimations())
        {
            if (std::strcmp(animation.GetName()._GetPtr(), mesh->m_material.GetName()._GetPtr()) != 0)
            {
                continue;
            }
            // A material is listed as animated when its frames change over time, and also when a
            // constant animation differs from the mesh's own material. One that would change
            // nothing is left out.
            bool const changes = animation.GetFrames().empty() || !(animation.GetFrames()[0] == mesh->m_material);
            if (changes || animation.Animates())
            {
                binding->m_animatedMaterials[mesh->m_material.GetName()] = true;
            }
            // Only the first animation with the material's name is considered.
            break;
        }
    }
    AnimationBinding* const attached = binding.get();
    m_animations.push_back(std::move(binding));
    // The first animation added gives the model its default layer, so new instances start out
    // playing it. Later animations leave the template alone and are reached by name.
    if (m_layerTemplates.empty())
    {
        std::unique_ptr<AnimationLayer> layer(new AnimationLayer);
        layer->m_name = AsciiString(kDefaultLayerName);
        layer->m_nameHash = StringHash(kDefaultLayerName, int(std::strlen(kDefaultLayerName)));
        layer->SetAnimation(attached, 0.0f, true);
        m_layerTemplates.push_back(std::move(layer));
    }
    return attached;
}

AnimationBinding* SkinModelFile::GetAnimationByNameHash(u32 hash) const
{
    // When two animations share a name, the one added first is found.
    for (std::unique_ptr<AnimationBinding> const& binding : m_animations)
    {
        if (binding->m_nameHash == hash)
        {
            return binding.get();
        }
    }
    return nullptr;
}

SmartPtr<GameSkinModel> SkinModelFile::CreateGameSkinModel()
{
    // Without an animation there is no layer template, and an instance would have no layers to
    // take a pose from.
    if (m_animations.empty())
    {
        return SmartPtr<GameSkinModel>();
    }
    return SmartPtr<GameSkinModel>(new GameSkinModel(SmartPtr<SkinModelFile>(this)));
}

void SkinModelFile::PrepareForCrowdRendering()
{
    // The baking runs once per model, so the animations have to be added before the first call.
    if (m_preparedForCrowds)
    {
        return;
    }
    m_preparedForCrowds = true;
    for (std::size_t i = 0; i < m_meshes.size(); ++i)
    {
        m_meshes[i]->PrepareForCrowdRendering(*this, u32(i));
    }
}

void SkinModelFile::SkinModelFileMesh::PrepareForCrowdRendering(SkinModelFile& model, u32 meshIndex) const
{
    for (std::unique_ptr<AnimationBinding> const& binding : model.m_animations)
    {
        AnimationBinding::CrowdFrames& frames = binding->m_crowdFrames[meshIndex];
        // One vertex array and one texture offset per frame, replacing whatever the mesh had
        // stored for this binding.
        frames.vertices.assign(binding->m_frameCount, std::vector<float>());
        frames.textureOffsets.assign(binding->m_frameCount, _Vector2<float>(0.0f, 0.0f));
        for (u32 f = 0; f < binding->m_frameCount; ++f)
        {
            ProduceTransformedVertices(frames.vertices[f], frames.textureOffsets[f], *binding, int(f));
        }
    }
}

void SkinModelFile::SkinModelFileMesh::ProduceTransformedVertices(std::vector<float>& vertices,
                                                                  _Vector2<float>& textureOffset,
                                                                  AnimationBinding& binding, int frame) const
{
    using SkinModelFileLocal::kFloatsPerCrowdVertex;
    // The pool allocator has no default constructor, so the map must be given one that names its
    // pool.
    AnimationPose::MaterialMap materials{AnimationNameLess{},
                                         AnimationPoolAllocator<AnimationPose::MaterialEntry>{
                                             AnimationPosePools::MaterialNodes()}};
    binding.GetAnimatedMaterials(frame, frame, 0.0f, materials);
    AnimationPose::MaterialMap::const_iterator const material = materials.find(m_material.GetName());
    // Stays at zero when the frame does not animate this mesh's material.
    textureOffset = _Vector2<float>(0.0f, 0.0f);
    if (material != materials.end() && material->second)
    {
        textureOffset = material->second->GetUVScroll();
    }
    // Vertices that no batch refers to keep these zeros.
    vertices.assign(m_vertices.size() * kFloatsPerCrowdVertex, 0.0f);
    SmartPtr<AnimationPose> pose = binding.GetPose(frame);
    pose->BuildRenderBones();
    for (std::unique_ptr<BoneBatch> const& batch : m_batches)
    {
        // The influences hold palette positions, so the subset has to be made anew for each batch
        // before its vertices are read. With the palette {7, 2}, influence 1 means model bone 2.
        pose->GenerateSubset(batch->palette);
        u32 const end = std::min<u32>(batch->firstIndex + batch->indexCount, u32(m_indices.size()));
        for (u32 i = batch->firstIndex; i < end; ++i)
        {
            u16 const index = m_indices[i];
            if (index >= m_vertices.size())
            {
                continue;
            }
            SkinModelVertex const& vertex = m_vertices[index];
            float* out = &vertices[std::size_t(index) * kFloatsPerCrowdVertex];
            // A vertex shared by several triangles is visited again; without this reset its
            // weighted sums would be added up twice.
            std::fill(out, out + kFloatsPerCrowdVertex, 0.0f);
            for (BoneInfluence const& influence : vertex.influences)
            {
                if (influence.bone >= pose->m_subset.size())
                {
                    continue;
                }
                _Matrix44<float> const& m = pose->m_subset[influence.bone];
                float const* p = vertex.position;
                float const* n = vertex.normal;
                float const w = influence.weight;
                for (int c = 0; c < 3; ++c)
                {
                    // Points are row vectors, so the fourth row holds the movement. Two influences
                    // of 0.5, one at rest and one moving by 4 along x, shift the vertex by 2.
                    out[c] += w * (p[0] * m.At(0, c) + p[1] * m.At(1, c) + p[2] * m.At(2, c) + m.At(3, c));
                    // Normals are directions and leave out the fourth row. The sum is stored
                    // without being brought back to length 1.
                    out[3 + c] += w * (n[0] * m.At(0, c) + n[1] * m.At(1, c) + n[2] * m.At(2, c));
                }
            }
        }
    }
}

} // namespace Vantle
