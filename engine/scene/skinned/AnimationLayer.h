#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "scene/skinned/AnimationPose.h"

#include <memory>
#include <vector>

namespace Vantle
{

class AnimationBinding;

/// Plays one animation binding over time: looping, speed, a blend-in from the previous pose
/// along an easing curve, and a weight per bone for layering. Owned by a skinned model file as a
/// template or by a skinned instance.
class AnimationLayer
{
public:
    AnimationLayer();

    /// A new layer with the same name, weight, rate, loop, binding, time and bone weights.
    std::unique_ptr<AnimationLayer> Clone() const;
    /// Advances the time unless the layer is in its error state.
    void AddTime(float seconds);
    /// Plays the binding after a blend of delay seconds from the last pose shown; the same
    /// binding again changes nothing unless restart is true. A null binding changes nothing.
    void SetAnimation(AnimationBinding* binding, float delay, bool restart);
    /// Changes the rate keeping the frame position reached.
    void SetFps(float framesPerSecond);
    /// Frames and blend factor for the current time; nothing while held.
    void UpdateTimes();
    /// The pose for the current time (null without a binding); also kept as the last pose.
    SmartPtr<AnimationPose> GetPose();
    AnimationBinding* GetAnimation() const { return m_binding; }
    /// Marks the animation finished and stops time until the next SetAnimation.
    void EnterErrorState();

    AsciiString m_name;
    u32 m_nameHash;
    /// Per model bone, used when layers are blended.
    std::vector<float> m_boneWeights;
    float m_weight;
    /// Seconds, advanced by AddTime.
    double m_time;
    /// Not owned: bindings live as long as their model file, which the layer's owner keeps.
    AnimationBinding* m_binding;
    SmartPtr<AnimationPose> m_blendFromPose;
    /// A copy of the last pose GetPose gave.
    SmartPtr<AnimationPose> m_lastPose;
    /// The two frames sampled, relative to the binding's first frame.
    int m_frameA;
    int m_frameB;
    /// The position between frame A and frame B, or the blend-in progress.
    float m_lerp;
    float m_framesPerSecond;
    bool m_loop;
    /// A non-looping animation reached its end.
    bool m_finished;
    bool m_error;
    /// While true UpdateTimes changes nothing.
    bool m_hold;
    /// The time at which frame 0 is reached.
    double m_startTime;
    double m_blendTime;
    /// Inside the blend-in.
    bool m_blending;
    /// An AnimationLerp kind: the easing of the blend-in.
    int m_blendCurve;
};

} // namespace Vantle
