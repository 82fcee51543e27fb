#pragma once

#include "core/base/Types.h"
#include "ui/animation/UIAnimationLerp.h"
#include "ui/animation/UIGenericKeyFrame.h"

namespace Vantle
{

/// A keyframe of a running track: its time, value, the curve towards the next keyframe and the
/// ghost flag (1: the keyframe stands for the property's value when the play started).
template <typename T>
class UIValueKeyFrame : public UIGenericKeyFrame
{
public:
    UIValueKeyFrame() : m_curve(UIAnimationLerp::Linear), m_value(), m_ghost(0) {}
    UIValueKeyFrame(u32 millis, T const& value, i32 curve = UIAnimationLerp::Linear, u32 ghost = 0)
        : UIGenericKeyFrame(millis), m_curve(curve), m_value(value), m_ghost(ghost)
    {
    }

    /// A `UIAnimationLerp` kind.
    i32 m_curve;
    T m_value;
    u32 m_ghost;
};

} // namespace Vantle
