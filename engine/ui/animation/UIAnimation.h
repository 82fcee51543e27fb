#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "ui/animation/UIAnimationData.h"
#include "ui/animation/UIAnimationTrack.h"
#include "uimath/UIAnimationTime.h"

#include <vector>

namespace Vantle
{

class AsciiStringBuilder;
class IUIAnimationParent;

/// A named keyframe animation as it plays on one component: current time, loops left, start
/// delay and play state, over data shared with its copies and one track per animated property.
/// Created with new and owned by its component. Main thread only.
class UIAnimation
{
public:
    typedef UIAnimationData::Name Name;

    /// A stopped animation of that name with new, empty data and no tracks.
    UIAnimation(IUIAnimationParent* parent, Name const& name);
    UIAnimation(UIAnimation const& other);
    UIAnimation& operator=(UIAnimation const& other);
    ~UIAnimation();

    /// Starts a play: after the delay, from the from time until the to time (or the length).
    void PlayDelayedFromTo(u32 delayMillis, UIAnimationTime const& from, UIAnimationTime const& to);
    /// Advances a running animation; writes no property.
    void Update(float seconds);
    /// Writes the values of the current time through the tracks.
    void Apply();
    /// Stops a running play at its end without writing, finishing or chaining.
    void Stop();
    /// Moves the current time, firing the event keyframes passed on the way when asked.
    void JumpTo(UIAnimationTime const& time, bool fireEvents);
    /// The time, or the length for a later or infinite time.
    void SetTime(UIAnimationTime const& time);

    bool IsRunning() const { return m_state == STATE_RUNNING; }
    /// Not running, and the time has reached the effective end.
    bool IsFinished() const;
    float GetDurationSeconds() const;
    /// The smaller of the play's to time and the length, in milliseconds.
    u32 GetEffectiveEndMillis() const;

    IUIAnimationParent* GetParent() const { return m_parent; }
    void SetParent(IUIAnimationParent* parent) { m_parent = parent; }
    UIAnimationData* GetData() const { return m_data.Get(); }
    Name const& GetName() const { return m_data->GetName(); }
    UIAnimationTime const& GetCurrentTime() const { return m_currentTime; }
    UIAnimationTime const& GetDelayLeft() const { return m_delayLeft; }
    i32 GetLoopsLeft() const { return m_loopsLeft; }
    /// The next play takes `count` loops instead of the data's when `enabled`.
    void SetLoopOverride(bool enabled, i32 count)
    {
        m_loopOverride = enabled;
        m_loopOverrideCount = count;
    }
    std::vector<UIAnimationTrackGeneric*> const& GetTracks() const { return m_tracks; }

    /// The first track of value type T for the property (case ignored); null when there is none.
    template <typename T>
    UIAnimationTrack<T>* FindTrack(AsciiString const& propertyName) const;
    /// `FindTrack`, else a new empty track for the property appended to the tracks. Never null.
    template <typename T>
    UIAnimationTrack<T>* GetOrCreateTrack(AsciiString const& propertyName);

    AsciiString GetDebugStr() const;
    void GetDebugStrFromEventTrack(std::vector<UIKeyframeEvent> const& events, AsciiStringBuilder& text) const;

private:
    enum State : i32
    {
        STATE_STOPPED = 0,
        STATE_RUNNING = 1,
    };

    void Set(UIAnimation const& other);
    void DeleteTracks();
    void PlayInternal(u32 delayMillis, UIAnimationTime const& from, UIAnimationTime const& to);
    void AnimateToFireEvents(UIAnimationTime const& target);
    void AnimateToTargetTime(UIAnimationTime const& target);

    i32 m_state;
    UIAnimationTime m_currentTime;
    i32 m_loopsLeft;
    UIAnimationTime m_delayLeft;
    u32 m_endTime;
    bool m_loopOverride;
    i32 m_loopOverrideCount;
    /// Not owned: the component that owns this animation.
    IUIAnimationParent* m_parent;
    SmartPtr<UIAnimationData> m_data;
    /// Owned.
    std::vector<UIAnimationTrackGeneric*> m_tracks;
};

template <typename T>
UIAnimationTrack<T>* UIAnimation::FindTrack(AsciiString const& propertyName) const
{
    for (UIAnimationTrackGeneric* track : m_tracks)
    {
        if (track->GetPropertyType() != UIPropertyType::GetPropertyTypeId<T>())
            continue;
        if (track->GetPropertyName().GetValue().EqualsI(propertyName))
            return static_cast<UIAnimationTrack<T>*>(track);
    }
    return nullptr;
}

template <typename T>
UIAnimationTrack<T>* UIAnimation::GetOrCreateTrack(AsciiString const& propertyName)
{
    UIAnimationTrack<T>* track = FindTrack<T>(propertyName);
    if (track != nullptr)
        return track;
    track = new UIAnimationTrack<T>();
    track->SetPropertyName(UIAnimationTrackGeneric::PropertyName(propertyName));
    track->SetAnimation(this);
    m_tracks.push_back(track);
    return track;
}

} // namespace Vantle
