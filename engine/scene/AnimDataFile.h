#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "scene/AnimDataBone.h"
#include "scene/AnimatedRendererMaterial.h"

#include <vector>

namespace Vantle
{

/// An animation data file: a key per bone per frame, and optionally material animations (a
/// full material per frame for named materials). Each bone's keys are kept as three small tables
/// of distinct rotations, scales and positions with a 16-bit index per frame into each, so held
/// values cost two bytes a frame. The file carries no frame rate.
class AnimDataFile : public virtual ReferenceCounter
{
public:
    /// One bone's keys: per frame an index into each table of distinct values.
    class AnimDataRawBoneTrack
    {
    public:
        /// Appends one frame's key, reusing a table entry within 0.0001 of each component
        /// (searched from the newest). False, with nothing appended, when a table already holds
        /// as many values as a 16-bit index can name.
        bool AddFrame(AnimDataBone const& key);
        /// The key of frame into bone; false, leaving bone as it was, for a frame not stored.
        bool GetBoneAtFrame(u32 frame, AnimDataBone& bone) const;
        /// Frames stored.
        u32 GetFrameCount() const { return u32(m_rotationIndices.size()); }

        std::vector<u16> m_rotationIndices;
        std::vector<_Quaternion> m_rotations;
        std::vector<u16> m_scaleIndices;
        std::vector<_Vector3<float>> m_scales;
        std::vector<u16> m_positionIndices;
        std::vector<_Vector3<float>> m_positions;
    };

    /// A bone of the skeleton. Definition 0 is the root "-sceneroot-", which has no keys.
    class AnimDataBoneDefinition
    {
    public:
        /// Sets the combined hash: StringHash of the name XOR StringHash of the parent name.
        void GenerateHash();

        AsciiString m_name;
        AsciiString m_parentName;
        u32 m_hash = 0;
        /// Index of the parent definition; -1 for the root.
        int m_parentIndex = -1;
        AnimDataRawBoneTrack m_track;
    };

    /// The name of definition 0 and of the parent of top bones.
    static char const* const kSceneRootName;

    explicit AnimDataFile(AsciiString const& name);
    ~AnimDataFile() override;

    /// Reads the file at path through the file manager; a new file for the caller to hold in a
    /// SmartPtr, or null when it is missing, unreadable, of another version, or malformed.
    static AnimDataFile* LoadAnimDataFile(AsciiString const& path);

    u32 GetNumFrames() const { return m_frameCount; }
    /// The path it was loaded from.
    AsciiString const& GetName() const { return m_name; }
    std::vector<AnimDataBoneDefinition> const& GetBoneDefinitions() const { return m_boneDefinitions; }
    std::vector<AnimatedRendererMaterial> const& GetMaterialAnimations() const { return m_materialAnimations; }
    /// Bindings look at the material animations only while this is true.
    bool IsMaterialAnimationUsed() const { return m_materialAnimationUsed; }

private:
    friend class AnimDataFileReader;

    AsciiString m_name;
    std::vector<AnimDataBoneDefinition> m_boneDefinitions;
    u32 m_frameCount;
    std::vector<AnimatedRendererMaterial> m_materialAnimations;
    bool m_materialAnimationUsed;
};

} // namespace Vantle
