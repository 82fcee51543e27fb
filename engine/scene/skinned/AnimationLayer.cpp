/*
 * Turns a running clock into a pair of frames and a blend factor, and those into a pose.
 * SetAnimation puts the start time ahead of the clock by the blend length; until the clock reaches
 * it, UpdateTimes reports blend-in progress, and afterwards frame positions. GetPose refreshes
 * that state itself, samples the binding and keeps a copy of the result, from which the next
 * SetAnimation blends.
 */
#include "scene/skinned/AnimationLayer.h"

#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/AnimationLerp.h"

namespace
{
namespace AnimationLayerLocal
{
const float kFullWeight = 1.0f;
// The rate taken when moving the start time for a rate of 0.
const float kUnitRate = 1.0f;
} // namespace AnimationLayerLocal
} // namespace

namespace Vantle
{

AnimationLayer::AnimationLayer()
    : m_nameHash(0),
      m_weight(AnimationLayerLocal::kFullWeight),
      m_time(0.0),
      m_binding(nullptr),
      m_frameA(0),
      m_frameB(0),
      m_lerp(0.0f),
      m_framesPerSecond(0.0f),
      m_loop(false),
      m_finished(false),
      m_error(false),
      m_hold(false),
      m_startTime(0.0),
      m_blendTime(0.0),
      m_blending(false),
      m_blendCurve(AnimationLerp::ANIMATIONLERP_LINEAR)
{
}

// The start time, blend state, curve, last pose and the hold and error flags are not carried over;
// they keep the constructor's values.
std::unique_ptr<AnimationLayer> AnimationLayer::Clone() const
{
    std::unique_ptr<AnimationLayer> layer(new AnimationLayer);
    layer->m_name = m_name;
    layer->m_nameHash = m_nameHash;
    layer->m_weight = m_weight;
    layer->m_framesPerSecond = m_framesPerSecond;
    layer->m_loop = m_loop;
    layer->m_binding = m_binding;
    layer->m_time = m_time;
    layer->m_boneWeights = m_boneWeights;
    return layer;
}

void AnimationLayer::AddTime(float seconds)
{
    if (!m_error)
    {
        m_time += seconds;
    }
}

void AnimationLayer::SetAnimation(AnimationBinding* binding, float delay, bool restart)
{
    if (binding == nullptr || (!restart && binding == m_binding))
    {
        return;
    }
    m_error = false;
    m_binding = binding;
    // At time 5 with a delay of 0.2 the start lies at 5.2, so at 5.1 UpdateTimes computes -0.1 /
    // 0.2 + 1 = 0.5. With no delay the animation plays at once.
    m_startTime = m_time + delay;
    m_blendTime = delay;
    m_framesPerSecond = binding->m_framesPerSecond;
    m_loop = binding->m_loop;
    // A layer that has shown nothing yet blends from the new animation's own first frame.
    if (!m_lastPose)
    {
        m_lastPose = binding->GetPose(0);
    }
    // Sharing the pointer is enough: GetPose replaces m_lastPose with a new copy and leaves this
    // pose alone. A switch in the middle of a blend starts from the mixed pose last shown.
    m_blendFromPose = m_lastPose;
    UpdateTimes();
}

void AnimationLayer::SetFps(float framesPerSecond)
{
    if (framesPerSecond == m_framesPerSecond)
    {
        return;
    }
    if (m_time >= m_startTime)
    {
        // Frame A and the factor must match the current time at the old rate before the start is
        // moved. At frame 60, a change to 120 a second puts the start half a second back. During a
        // blend-in the start stays put, as frame 0 is not reached yet.
        UpdateTimes();
        m_framesPerSecond = framesPerSecond;
        float const rate = framesPerSecond == 0.0f ? AnimationLayerLocal::kUnitRate : framesPerSecond;
        m_startTime = m_time - double((float(m_frameA) + m_lerp) / rate);
    }
    else
    {
        m_framesPerSecond = framesPerSecond;
    }
    UpdateTimes();
}

void AnimationLayer::UpdateTimes()
{
    if (m_hold)
    {
        return;
    }
    float const elapsed = float(m_time - m_startTime);
    if (elapsed < 0.0f)
    {
        m_frameA = 0;
        m_frameB = 0;
        // Climbs from 0 to 1 as the elapsed time goes from minus the blend time to 0.
        m_lerp = m_blendTime > 0.0 ? float(double(elapsed) / m_blendTime + 1.0) : 1.0f;
        m_blending = true;
        m_finished = false;
        return;
    }
    float const x = m_framesPerSecond * elapsed;
    m_frameA = int(x);
    m_frameB = int(x + 1.0f);
    m_lerp = x - float(m_frameA);
    m_finished = false;
    u32 const count = m_binding != nullptr ? m_binding->m_frameCount : 0;
    if (count > 0)
    {
        if (m_loop)
        {
            // With 30 frames, position 29.5 gives A = 29 and B = 30 % 30 = 0, so the last frame
            // blends into the first.
            m_frameA = int(u32(m_frameA) % count);
            m_frameB = int(u32(m_frameB) % count);
        }
        else
        {
            int const last = int(count) - 1;
            if (m_frameB > last)
            {
                m_frameB = last;
            }
            // With 30 frames, position 29.5 still shows frame 29 unfinished; the end is flagged
            // only once position 30 is reached.
            if (m_frameA > last)
            {
                m_frameA = last;
                m_lerp = 1.0f;
                m_finished = true;
            }
        }
    }
    // The blend-in is over, so the from-pose is released.
    m_blendFromPose = SmartPtr<AnimationPose>();
    m_blending = false;
}

SmartPtr<AnimationPose> AnimationLayer::GetPose()
{
    if (m_binding == nullptr)
    {
        return SmartPtr<AnimationPose>();
    }
    UpdateTimes();
    SmartPtr<AnimationPose> pose;
    if (m_blending && m_blendFromPose)
    {
        pose = m_binding->GetPose(m_blendFromPose, 0, AnimationLerp::LerpFactor(m_blendCurve, m_lerp));
        m_binding->GetAnimatedMaterials(0, 0, 0.0f, pose->m_animatedMaterials);
    }
    else
    {
        pose = m_binding->GetPose(m_frameA, m_frameB, m_lerp);
        m_binding->GetAnimatedMaterials(m_frameA, m_frameB, m_lerp, pose->m_animatedMaterials);
    }
    m_lastPose = m_binding->ClonePose(pose);
    return pose;
}

void AnimationLayer::EnterErrorState()
{
    m_finished = true;
    m_error = true;
}

} // namespace Vantle
