#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "ui/animation/UIAnimationTrackDataGeneric.h"
#include "uimath/UIAnimationTime.h"

namespace Vantle
{

class UIAnimation;

/// The rule for the time before a track's first keyframe.
enum UIAnimationTrackLeadIn : i32
{
    /// The "enabled" property: nothing is written.
    TRACKLEADIN_NONE = 0,
    /// Blend from the property's value at the start of the play, with the lead-in curve.
    TRACKLEADIN_GHOST = 1,
    /// The first keyframe's value.
    TRACKLEADIN_HOLD = 2,
};

/// One animated property of a running animation, owned by the animation.
class UIAnimationTrackGeneric
{
public:
    typedef UIAnimationTrackDataGeneric::PropertyName PropertyName;

    UIAnimationTrackGeneric() {}
    UIAnimationTrackGeneric(UIAnimationTrackGeneric const&) = delete;
    UIAnimationTrackGeneric& operator=(UIAnimationTrackGeneric const&) = delete;
    virtual ~UIAnimationTrackGeneric() {}

    virtual u32 GetKeyframeCount() const = 0;
    /// Writes the property's value for that time.
    virtual void Apply(UIAnimationTime time) = 0;
    /// A new track of the same type sharing the keyframes, owned by the caller.
    virtual UIAnimationTrackGeneric* Clone() const = 0;
    virtual AsciiString GetDebugStr() const = 0;
    virtual bool IsEmpty() const { return GetKeyframeCount() == 0; }
    virtual PropertyName const& GetPropertyName() const = 0;
    virtual void SetPropertyName(PropertyName const& name) = 0;
    virtual UIAnimation* GetAnimation() const = 0;
    virtual void SetAnimation(UIAnimation* animation) = 0;
    virtual UIPropertyType::UIPropertyType GetPropertyType() const = 0;
    virtual void GetTimeRange(u32& first, u32& last) const = 0;
};

} // namespace Vantle
