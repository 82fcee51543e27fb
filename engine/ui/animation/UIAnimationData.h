#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "definitions/AnimationNameTable.h"
#include "definitions/IDString.h"
#include "ui/animation/UIKeyframeEvent.h"
#include "ui/callbacks/UIEventCommand.h"

#include <vector>

namespace Vantle
{

/// What every copy of an animation shares: name, loop count, length, event keyframes, the
/// animation to chain to and the ghost-frame flag.
class UIAnimationData : public virtual ReferenceCounter
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::AnimationNameTable> Name;

    /// The definition's loop count that never ends.
    static constexpr i32 kLoopForever = -1;
    static constexpr u32 kNoTime = 0xFFFFFFFFu;

    explicit UIAnimationData(Name const& name) : m_loopCount(0), m_length(0), m_name(name), m_ghostFrame(false) {}
    ~UIAnimationData() override {}

    /// 0 plays once, N plays N + 1 times, a negative count loops until stopped.
    void SetLoop(i32 count) { m_loopCount = count; }
    i32 GetLoop() const { return m_loopCount; }
    /// Widens the length to the keyframe's time.
    void KeyframeAdded(u32 millis);
    /// Appends an event keyframe holding a copy of the commands, and widens the length.
    void AddKeyframeEvent(float seconds, std::vector<UIEventCommand> const& commands);
    /// The largest keyframe or event time, in milliseconds.
    u32 GetLength() const { return m_length; }
    Name const& GetName() const { return m_name; }
    Name const& GetNextAnimation() const { return m_nextAnimation; }
    void SetNextAnimation(Name const& name) { m_nextAnimation = name; }
    bool GetGhostFrame() const { return m_ghostFrame; }
    void SetGhostFrame(bool ghostFrame) { m_ghostFrame = ghostFrame; }
    std::vector<UIKeyframeEvent>& GetEvents() { return m_events; }
    std::vector<UIKeyframeEvent> const& GetEvents() const { return m_events; }

private:
    i32 m_loopCount;
    u32 m_length;
    Name m_name;
    Name m_nextAnimation;
    bool m_ghostFrame;
    std::vector<UIKeyframeEvent> m_events;
};

} // namespace Vantle
