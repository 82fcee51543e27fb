#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "uimath/UIAnimationTime.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// A request to play an animation on a component (and, recursive, on its descendants).
class PlayAnimationInternalParams
{
public:
    typedef Delegate<void(AsciiString const&)> FinishedDelegate;

    PlayAnimationInternalParams()
        : m_delay(0), m_overrideLoop(false), m_loopCount(0), m_from(UIAnimationTime::Zero),
          m_to(UIAnimationTime::Infinity), m_recursive(true)
    {
    }

    AsciiString m_name;
    /// Start delay in milliseconds.
    u32 m_delay;
    /// When set, the play takes `m_loopCount` instead of the animation's own loop count.
    bool m_overrideLoop;
    i32 m_loopCount;
    UIAnimationTime m_from;
    UIAnimationTime m_to;
    bool m_recursive;
    /// Called once, with the name, when this component's animation of that name finishes.
    FinishedDelegate m_onFinished;
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
