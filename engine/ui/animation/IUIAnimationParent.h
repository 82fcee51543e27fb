#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "ui/animation/UIAnimationData.h"

namespace Vantle
{

class Component;
class UIAnimation;
class UIPropertyMap;

/// What an animation needs of the component that plays it. The component implements it; the
/// animation layer sits below the component tree and so cannot call the component directly.
class IUIAnimationParent
{
public:
    virtual ~IUIAnimationParent() {}

    /// The component the animation's keyframe scripts run for.
    virtual Component* GetAnimationComponent() = 0;
    /// The properties the tracks write.
    virtual UIPropertyMap& GetAnimatedProperties() = 0;
    /// The animation started: it goes to the end of the playing list.
    virtual void AnimationStartedCallback(UIAnimation* animation) = 0;
    /// The animation stopped: it leaves the playing list.
    virtual void AnimationStoppedCallback(UIAnimation* animation) = 0;
    /// The parent's animation of that name, made when missing and emptied when present, with the
    /// loop count and next animation set; null from a parent that keeps no named animations.
    virtual UIAnimation* AddAnimation(UIAnimationData::Name const&, i32, AsciiString const&) { return nullptr; }
};

} // namespace Vantle
