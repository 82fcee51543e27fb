#include "scene/AnimDataFile.h"

#include "core/text/StringHash.h"
#include "scene/ModelFileCursor.h"

#include <cstring>
#include <memory>

namespace
{
namespace AnimDataFileLocal
{
const float kVersion = 1.0f;
const float kKeyTolerance = 0.0001f;
// Table entries a u16 index can name.
const std::size_t kMaxTableEntries = 0x10000;
// The least a bone record can take: two empty strings.
const u64 kMinBoneRecordBytes = 2 * 5;
// A key record: rotation x, y, z, w; scale x, y, z; position x, y, z.
const u64 kKeyRecordBytes = 10 * 4;
// The least a material frame record can take: an empty string and the block's leading float.
const u64 kMinMaterialFrameBytes = 5 + 4;

u32 Hash(char const* key)
{
    return StringHash(key, int(std::strlen(key)));
}

// The hashes of the keys this reader knows, computed once.
struct KeyHashes
{
    u32 quillmarkAnimData = Hash("QuillmarkAnimData");
    u32 version = Hash("Version");
    u32 compressed = Hash("Compressed");
    u32 bones = Hash("Bones");
    u32 frameCount = Hash("FrameCount");
    u32 materialAnim = Hash("MaterialAnim");
};

KeyHashes const& Keys()
{
    static const KeyHashes s_keys;
    return s_keys;
}

bool Near(float a, float b)
{
    float const difference = a - b;
    return difference >= -kKeyTolerance && difference <= kKeyTolerance;
}

bool Near(_Quaternion const& a, _Quaternion const& b)
{
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w);
}

bool Near(_Vector3<float> const& a, _Vector3<float> const& b)
{
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

// The index of a table entry near value, searched from the newest, or of value appended.
// False when the table is full and value is new.
template <typename T>
bool FindOrAppend(std::vector<T>& table, T const& value, u16& index)
{
    for (std::size_t i = table.size(); i-- > 0;)
    {
        if (Near(table[i], value))
        {
            index = u16(i);
            return true;
        }
    }
    if (table.size() >= kMaxTableEntries)
    {
        return false;
    }
    index = u16(table.size());
    table.push_back(value);
    return true;
}

_Vector3<float> ReadVector3(Vantle::ModelFileCursor* cursor)
{
    float const x = Vantle::ReadFloat(cursor);
    float const y = Vantle::ReadFloat(cursor);
    float const z = Vantle::ReadFloat(cursor);
    return _Vector3<float>(x, y, z);
}
} // namespace AnimDataFileLocal
} // namespace

namespace Vantle
{

// Reads one file's chunks into an animation data file. Any chunk it cannot take rejects the file.
class AnimDataFileReader
{
public:
    AnimDataFileReader(AnimDataFile& file, u8 const* data, u32 size)
        : m_file(file), m_cursor(data, size), m_limit(ModelFileParseLimit(data, size))
    {
    }

    bool Read()
    {
        return ReadModelFileChunks(m_cursor, m_limit, [this](u32 key) { return ReadChunk(key); });
    }

private:
    bool ReadChunk(u32 key)
    {
        AnimDataFileLocal::KeyHashes const& keys = AnimDataFileLocal::Keys();
        if (key == keys.quillmarkAnimData)
        {
            return true;
        }
        if (key == keys.version)
        {
            return ReadFloat(&m_cursor) == AnimDataFileLocal::kVersion;
        }
        if (key == keys.compressed)
        {
            ReadFloat(&m_cursor);
            return true;
        }
        if (key == keys.bones)
        {
            return ReadBones();
        }
        if (key == keys.frameCount)
        {
            return ReadFrames();
        }
        if (key == keys.materialAnim)
        {
            return ReadMaterialAnimations();
        }
        return false;
    }

    bool ReadBones()
    {
        u32 const count = ReadU32(&m_cursor);
        m_cursor.Skip(4);
        if (m_cursor.overrun || !m_cursor.Holds(count, AnimDataFileLocal::kMinBoneRecordBytes))
        {
            return false;
        }
        std::vector<AnimDataFile::AnimDataBoneDefinition>& definitions = m_file.m_boneDefinitions;
        definitions.resize(std::size_t(count) + 1);
        definitions[0].m_name = AnimDataFile::kSceneRootName;
        definitions[0].m_parentName = AnimDataFile::kSceneRootName;
        definitions[0].GenerateHash();
        definitions[0].m_parentIndex = -1;
        for (std::size_t i = 1; i < definitions.size(); ++i)
        {
            definitions[i].m_name = ReadString(&m_cursor);
            definitions[i].m_parentName = ReadString(&m_cursor);
            definitions[i].GenerateHash();
        }
        for (std::size_t i = 1; i < definitions.size(); ++i)
        {
            definitions[i].m_parentIndex = FindParent(i);
            if (definitions[i].m_parentIndex < 0)
            {
                return false;
            }
        }
        return true;
    }

    // The first other definition whose name is the bone's parent name exactly, or -1.
    int FindParent(std::size_t bone) const
    {
        std::vector<AnimDataFile::AnimDataBoneDefinition> const& definitions = m_file.m_boneDefinitions;
        for (std::size_t j = 0; j < definitions.size(); ++j)
        {
            if (j != bone && definitions[j].m_name.Equals(definitions[bone].m_parentName))
            {
                return int(j);
            }
        }
        return -1;
    }

    // Frame by frame, and within a frame the bones in definition order. Without definitions
    // nothing after the frame count is read.
    bool ReadFrames()
    {
        u32 const frames = ReadU32(&m_cursor);
        m_file.m_frameCount = frames;
        std::vector<AnimDataFile::AnimDataBoneDefinition>& definitions = m_file.m_boneDefinitions;
        u64 const bones = definitions.empty() ? 0 : definitions.size() - 1;
        if (bones == 0 || frames == 0)
        {
            return true;
        }
        if (!m_cursor.Holds(u64(frames) * bones, AnimDataFileLocal::kKeyRecordBytes))
        {
            return false;
        }
        for (u32 frame = 0; frame < frames; ++frame)
        {
            for (std::size_t bone = 1; bone < definitions.size(); ++bone)
            {
                AnimDataBone key;
                key.rotation.x = ReadFloat(&m_cursor);
                key.rotation.y = ReadFloat(&m_cursor);
                key.rotation.z = ReadFloat(&m_cursor);
                key.rotation.w = ReadFloat(&m_cursor);
                key.scale = AnimDataFileLocal::ReadVector3(&m_cursor);
                key.position = AnimDataFileLocal::ReadVector3(&m_cursor);
                if (!definitions[bone].m_track.AddFrame(key))
                {
                    return false;
                }
            }
        }
        return true;
    }

    // Each frame starts from a copy of the frame before it, so a block holds only what changes.
    bool ReadMaterialAnimations()
    {
        u32 const materials = ReadU32(&m_cursor);
        u32 const frames = ReadU32(&m_cursor);
        // Materials without frames take no bytes, so their count is held to the bytes left too.
        if (m_cursor.overrun || !m_cursor.Holds(materials, 1)
            || !m_cursor.Holds(u64(materials) * frames, AnimDataFileLocal::kMinMaterialFrameBytes))
        {
            return false;
        }
        std::vector<AnimatedRendererMaterial>& animations = m_file.m_materialAnimations;
        animations.resize(materials);
        for (AnimatedRendererMaterial& animation : animations)
        {
            std::vector<RendererMaterial>& list = animation.GetFrames();
            list.resize(frames);
            for (u32 frame = 0; frame < frames; ++frame)
            {
                ReadString(&m_cursor);
                RendererMaterial parsed;
                if (frame > 0)
                {
                    list[frame - 1].MemberCopyTo(parsed, true);
                }
                RendererMaterial::ParseMaterialData(&parsed, m_cursor, m_limit);
                if (m_cursor.overrun)
                {
                    return false;
                }
                if (frame == 0)
                {
                    animation.SetName(parsed.GetName());
                }
                else if (!(parsed == list[frame - 1]))
                {
                    animation.SetAnimates(true);
                }
                list[frame] = parsed;
            }
        }
        return true;
    }

    AnimDataFile& m_file;
    ModelFileCursor m_cursor;
    u8 const* const m_limit;
};

char const* const AnimDataFile::kSceneRootName = "-sceneroot-";

bool AnimDataFile::AnimDataRawBoneTrack::AddFrame(AnimDataBone const& key)
{
    using AnimDataFileLocal::FindOrAppend;
    u16 rotation = 0;
    u16 scale = 0;
    u16 position = 0;
    // Checked before anything is appended, so a refused key leaves the track as it was.
    std::size_t const rotations = m_rotations.size();
    std::size_t const scales = m_scales.size();
    if (!FindOrAppend(m_rotations, key.rotation, rotation) || !FindOrAppend(m_scales, key.scale, scale)
        || !FindOrAppend(m_positions, key.position, position))
    {
        m_rotations.resize(rotations);
        m_scales.resize(scales);
        return false;
    }
    m_rotationIndices.push_back(rotation);
    m_scaleIndices.push_back(scale);
    m_positionIndices.push_back(position);
    return true;
}

bool AnimDataFile::AnimDataRawBoneTrack::GetBoneAtFrame(u32 frame, AnimDataBone& bone) const
{
    if (frame >= m_rotationIndices.size())
    {
        return false;
    }
    bone.rotation = m_rotations[m_rotationIndices[frame]];
    bone.scale = m_scales[m_scaleIndices[frame]];
    bone.position = m_positions[m_positionIndices[frame]];
    return true;
}

void AnimDataFile::AnimDataBoneDefinition::GenerateHash()
{
    m_hash = m_name.Hash() ^ m_parentName.Hash();
}

AnimDataFile::AnimDataFile(AsciiString const& name) : m_name(name), m_frameCount(0), m_materialAnimationUsed(true) {}

AnimDataFile::~AnimDataFile() = default;

AnimDataFile* AnimDataFile::LoadAnimDataFile(AsciiString const& path)
{
    std::unique_ptr<AnimDataFile> animation(new AnimDataFile(path));
    if (!ReadModelFileBytes(path, [&animation](u8 const* data, u32 size) {
            return AnimDataFileReader(*animation, data, size).Read();
        }))
    {
        return nullptr;
    }
    return animation.release();
}

} // namespace Vantle
