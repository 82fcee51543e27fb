#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "scene/AnimDataFile.h"
#include "scene/skinned/AnimationPose.h"

#include <map>
#include <vector>

namespace Vantle
{

class SkinModelFile;

/// A range of an animation data file tied to a skinned model's skeleton; samples it into poses.
/// Owned by its model file.
class AnimationBinding
{
public:
    /// One mesh's vertices skinned on the CPU for every frame, for crowds.
    struct CrowdFrames
    {
        /// Per frame, six floats per vertex: position and normal.
        std::vector<std::vector<float>> vertices;
        /// Per frame, the texture offset of the mesh's animated material.
        std::vector<_Vector2<float>> textureOffsets;
    };

    /// q1 for t <= 0, q2 for t >= 1, else the spherical blend along the shorter arc (not
    /// renormalised).
    static _Quaternion Slerp(_Quaternion const& q1, _Quaternion const& q2, float t);

    /// The pose at frame f of the range (clamped into it).
    SmartPtr<AnimationPose> GetPose(int frame) const;
    /// The pose between frames A and B by t (clamped to 0..1).
    SmartPtr<AnimationPose> GetPose(int frameA, int frameB, float t) const;
    /// The pose between the from-pose and frame f by t (clamped to 0..1).
    SmartPtr<AnimationPose> GetPose(SmartPtr<AnimationPose> const& from, int frame, float t) const;
    /// A new pose with the same binding and a copy of the local bones, nothing built.
    SmartPtr<AnimationPose> ClonePose(SmartPtr<AnimationPose> const& pose) const;
    /// Fills out with the blended material of every material this animation changes.
    void GetAnimatedMaterials(int frameA, int frameB, float t, AnimationPose::MaterialMap& out) const;
    /// The data file's frame for a frame of the range: first frame + max(f, 0), at most the last.
    int ToFileFrame(int frame) const;

    SmartPtr<AnimDataFile> m_dataFile;
    /// Filled by the crowd pre-computation, by mesh index.
    std::map<u32, CrowdFrames> m_crowdFrames;
    /// Names of the model's materials this animation changes (the value is always true).
    std::map<AsciiString, bool, AnimationNameLess> m_animatedMaterials;
    AsciiString m_name;
    u32 m_nameHash = 0;
    u32 m_frameCount = 0;
    int m_firstFrame = 0;
    int m_lastFrame = 0;
    bool m_loop = true;
    float m_framesPerSecond = 60.0f;
    /// Not owned: the model owns its bindings, so a counted link back would keep both alive forever.
    SkinModelFile* m_model = nullptr;
    /// Per model bone, the data file's bone definition that drives it; entry 0 is 0.
    std::vector<u32> m_boneMapping;

private:
    /// A new pose with one default local bone per model bone (bone 0 the identity at scale 1).
    SmartPtr<AnimationPose> NewPose() const;
    /// The key of data-file frame g for model bone i (i >= 1).
    AnimDataBone KeyAt(std::size_t bone, int fileFrame) const;
};

} // namespace Vantle
