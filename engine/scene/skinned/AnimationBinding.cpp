/*
 * Samples a range of animation keys into poses and blends them with each other or with an earlier
 * pose. The GetPose overloads start from NewPose, turn range frames into file frames with
 * ToFileFrame, and fetch each bone's key through KeyAt, which follows the bone mapping into the
 * data file. Bone 0 is never sampled: NewPose sets it up and the loops begin at bone 1. The poses
 * returned hold local bones only; their matrices are built later by the pose itself.
 */
#include "scene/skinned/AnimationBinding.h"

#include "scene/skinned/SkinModelFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
namespace AnimationBindingLocal
{
// Above this |dot| the quaternions are so close that a straight blend is used.
const float kSlerpLinearDot = 0.9999f;

float Clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

_Vector3<float> Blend(_Vector3<float> const& a, _Vector3<float> const& b, float t)
{
    return a * (1.0f - t) + b * t;
}

void BlendBone(Vantle::AnimDataBone const& a, Vantle::AnimDataBone const& b, float t, Vantle::AnimDataBone& out)
{
    out.rotation = Vantle::AnimationBinding::Slerp(a.rotation, b.rotation, t);
    out.position = Blend(a.position, b.position, t);
    out.scale = Blend(a.scale, b.scale, t);
}
} // namespace AnimationBindingLocal
} // namespace

namespace Vantle
{

_Quaternion AnimationBinding::Slerp(_Quaternion const& q1, _Quaternion const& q2, float t)
{
    // The ends return the inputs untouched, so q2 comes back with its own sign even when the blend
    // would have used its negation.
    if (t <= 0.0f)
    {
        return q1;
    }
    if (t >= 1.0f)
    {
        return q2;
    }
    _Quaternion other = q2;
    float d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    if (d < 0.0f)
    {
        // q and -q are the same rotation; flipping q2 when the dot is negative keeps the blend on
        // the shorter arc and leaves d positive for the weights below.
        other = _Quaternion(-q2.x, -q2.y, -q2.z, -q2.w);
        d = -d;
    }
    float weight1 = 1.0f - t;
    float weight2 = t;
    // Near a dot of 1 the sine s goes to 0 and would be a divisor, so the linear weights set above
    // stay. Otherwise, for d = 0 and t = 0.5, s is 1, the angle is a quarter turn, and both
    // weights are sin(45 degrees), about 0.707.
    if (d <= AnimationBindingLocal::kSlerpLinearDot)
    {
        float const s = std::sqrt(1.0f - d * d);
        float const angle = std::atan2(s, d);
        weight1 = std::sin((1.0f - t) * angle) / s;
        weight2 = std::sin(t * angle) / s;
    }
    return _Quaternion(weight1 * q1.x + weight2 * other.x, weight1 * q1.y + weight2 * other.y,
                       weight1 * q1.z + weight2 * other.z, weight1 * q1.w + weight2 * other.w);
}

int AnimationBinding::ToFileFrame(int frame) const
{
    // With a range of 10 to 12, frame -3 gives 10, frame 1 gives 11 and frame 5 gives 12.
    int const g = m_firstFrame + std::max(frame, 0);
    return std::min(g, m_lastFrame);
}

SmartPtr<AnimationPose> AnimationBinding::NewPose() const
{
    SmartPtr<AnimationPose> pose(new AnimationPose(const_cast<AnimationBinding*>(this)));
    // The model's skeleton decides the size; the mapping stands in for it only when no model is
    // set.
    std::size_t const bones = m_model != nullptr ? m_model->GetBones().size() : m_boneMapping.size();
    pose->m_localBones.resize(bones);
    if (!pose->m_localBones.empty())
    {
        pose->m_localBones[0].scale = _Vector3<float>(1.0f, 1.0f, 1.0f);
    }
    return pose;
}

AnimDataBone AnimationBinding::KeyAt(std::size_t bone, int fileFrame) const
{
    AnimDataBone key;
    // A missing file, an unmapped bone or a negative frame yields a default key. The sign has to
    // be tested here, before the cast to u32 turns a negative frame into a huge one.
    if (!m_dataFile || bone >= m_boneMapping.size() || fileFrame < 0)
    {
        return key;
    }
    std::vector<AnimDataFile::AnimDataBoneDefinition> const& definitions = m_dataFile->GetBoneDefinitions();
    u32 const definition = m_boneMapping[bone];
    if (definition < definitions.size())
    {
        definitions[definition].m_track.GetBoneAtFrame(u32(fileFrame), key);
    }
    return key;
}

SmartPtr<AnimationPose> AnimationBinding::GetPose(int frame) const
{
    SmartPtr<AnimationPose> pose = NewPose();
    int const g = ToFileFrame(frame);
    for (std::size_t i = 1; i < pose->m_localBones.size(); ++i)
    {
        pose->m_localBones[i] = KeyAt(i, g);
    }
    return pose;
}

SmartPtr<AnimationPose> AnimationBinding::GetPose(int frameA, int frameB, float t) const
{
    t = AnimationBindingLocal::Clamp01(t);
    if (t == 0.0f || frameA == frameB)
    {
        return GetPose(frameA);
    }
    if (t == 1.0f)
    {
        return GetPose(frameB);
    }
    SmartPtr<AnimationPose> pose = NewPose();
    // Each frame is clamped on its own and B may be lower than A: a looping layer asks for its
    // last frame and frame 0 to blend across the wrap.
    int const gA = ToFileFrame(frameA);
    int const gB = ToFileFrame(frameB);
    for (std::size_t i = 1; i < pose->m_localBones.size(); ++i)
    {
        AnimationBindingLocal::BlendBone(KeyAt(i, gA), KeyAt(i, gB), t, pose->m_localBones[i]);
    }
    return pose;
}

SmartPtr<AnimationPose> AnimationBinding::GetPose(SmartPtr<AnimationPose> const& from, int frame, float t) const
{
    t = AnimationBindingLocal::Clamp01(t);
    // At t = 1 nothing of the from-pose is left, so it is not read. At t = 0 a new pose is still
    // built, so the caller never shares bones with the from-pose.
    if (t == 1.0f || !from)
    {
        return GetPose(frame);
    }
    SmartPtr<AnimationPose> pose = NewPose();
    int const g = ToFileFrame(frame);
    for (std::size_t i = 1; i < pose->m_localBones.size(); ++i)
    {
        // A from-pose of a smaller skeleton blends its missing bones from the default key.
        AnimDataBone const start = i < from->m_localBones.size() ? from->m_localBones[i] : AnimDataBone();
        AnimationBindingLocal::BlendBone(start, KeyAt(i, g), t, pose->m_localBones[i]);
    }
    return pose;
}

SmartPtr<AnimationPose> AnimationBinding::ClonePose(SmartPtr<AnimationPose> const& pose) const
{
    if (!pose)
    {
        return SmartPtr<AnimationPose>();
    }
    // The copy keeps the binding of the given pose, which need not be this one. Animated materials
    // are not copied, and the built flags start false.
    SmartPtr<AnimationPose> copy(new AnimationPose(pose->m_binding));
    copy->m_localBones = pose->m_localBones;
    return copy;
}

void AnimationBinding::GetAnimatedMaterials(int frameA, int frameB, float t, AnimationPose::MaterialMap& out) const
{
    out.clear();
    if (!m_dataFile || !m_dataFile->IsMaterialAnimationUsed())
    {
        return;
    }
    std::vector<AnimatedRendererMaterial> const& animations = m_dataFile->GetMaterialAnimations();
    for (std::pair<AsciiString const, bool> const& entry : m_animatedMaterials)
    {
        for (AnimatedRendererMaterial const& animation : animations)
        {
            // The first animation with a matching name wins; a name without one gets no entry in
            // the map.
            if (std::strcmp(animation.GetName()._GetPtr(), entry.first._GetPtr()) == 0)
            {
                out[entry.first] = animation.GetBlendedMaterial(frameA, frameB, t);
                break;
            }
        }
    }
}

} // namespace Vantle
