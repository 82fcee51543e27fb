/*
 * Runs one play of a keyframe animation as a clock that is either stopped or running. Starting a
 * play sets the clock, and each update then either uses up the delay or queues the scripts of the
 * keyframes passed and moves the time. Updating writes no property: Apply has to follow to hand
 * the new time to the tracks. A play that runs out only changes state here, while Stop also tells
 * the parent. Copies share the keyframe data but have their own tracks.
 */
#include "ui/animation/UIAnimation.h"

#include "core/text/AsciiStringBuilder.h"
#include "ui/animation/IUIAnimationParent.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/ScriptEventPair.h"

#include <algorithm>
#include <string>

namespace Vantle
{

static const unsigned int kAnimationTextCapacity = 1024;
static const float kSecondsPerMillisecond = 0.001f;

UIAnimation::UIAnimation(IUIAnimationParent* parent, Name const& name)
    : m_state(STATE_STOPPED), m_loopsLeft(0), m_endTime(UIAnimationTime::Infinity.Millis()), m_loopOverride(false),
      m_loopOverrideCount(0), m_parent(parent), m_data(new UIAnimationData(name))
{
}

UIAnimation::UIAnimation(UIAnimation const& other)
    : m_state(STATE_STOPPED), m_loopsLeft(0), m_endTime(UIAnimationTime::Infinity.Millis()), m_loopOverride(false),
      m_loopOverrideCount(0), m_parent(nullptr)
{
    Set(other);
}

UIAnimation& UIAnimation::operator=(UIAnimation const& other)
{
    Set(other);
    return *this;
}

UIAnimation::~UIAnimation()
{
    DeleteTracks();
}

void UIAnimation::DeleteTracks()
{
    for (UIAnimationTrackGeneric* track : m_tracks)
        delete track;
    m_tracks.clear();
}

// Takes over the play state and parent as well, so a copy of a running animation is running too,
// although the parent gets no started callback for it.
void UIAnimation::Set(UIAnimation const& other)
{
    // Without this check, self-assignment would delete the tracks before they could be cloned.
    if (&other == this)
        return;
    m_state = other.m_state;
    m_currentTime = other.m_currentTime;
    m_loopsLeft = other.m_loopsLeft;
    m_delayLeft = other.m_delayLeft;
    m_endTime = other.m_endTime;
    m_parent = other.m_parent;
    m_data = other.m_data;
    // A copy starts without the loop override of the play it was copied from.
    m_loopOverride = false;
    m_loopOverrideCount = 0;
    DeleteTracks();
    for (UIAnimationTrackGeneric const* track : other.m_tracks)
    {
        UIAnimationTrackGeneric* copy = track->Clone();
        copy->SetAnimation(this);
        m_tracks.push_back(copy);
    }
}

// A play up to 500 of an animation 2000 long ends at 500; a to time beyond the length ends at
// 2000.
u32 UIAnimation::GetEffectiveEndMillis() const
{
    return std::min(m_endTime, m_data->GetLength());
}

float UIAnimation::GetDurationSeconds() const
{
    return static_cast<float>(GetEffectiveEndMillis()) * kSecondsPerMillisecond;
}

bool UIAnimation::IsFinished() const
{
    if (IsRunning())
        return false;
    return m_currentTime.Millis() >= GetEffectiveEndMillis();
}

void UIAnimation::PlayDelayedFromTo(u32 delayMillis, UIAnimationTime const& from, UIAnimationTime const& to)
{
    PlayInternal(delayMillis, from, to);
}

// Does nothing without a parent. An animation already running is simply restarted with the new
// times.
void UIAnimation::PlayInternal(u32 delayMillis, UIAnimationTime const& from, UIAnimationTime const& to)
{
    if (m_parent == nullptr)
        return;
    m_state = STATE_RUNNING;
    m_currentTime = from;
    m_loopsLeft = m_loopOverride ? m_loopOverrideCount : m_data->GetLoop();
    m_delayLeft = UIAnimationTime::FromMillis(delayMillis);
    m_endTime = to.Millis();
    // Shows the first values at once, but only without a delay, since Apply writes nothing while
    // one is pending.
    Apply();
    // Comes last, so the parent sees an animation that is fully set up and running.
    m_parent->AnimationStartedCallback(this);
}

void UIAnimation::Update(float seconds)
{
    if (!IsRunning())
        return;
    if (!m_delayLeft.IsZero())
    {
        // The rest of a step that ends the delay is dropped: the time first moves next update.
        m_delayLeft -= seconds;
        return;
    }
    UIAnimationTime const target = m_currentTime + seconds;
    // Events go first because they are picked by the time span from the current time to the
    // target, and the next call overwrites the current time.
    AnimateToFireEvents(target);
    AnimateToTargetTime(target);
}

void UIAnimation::AnimateToFireEvents(UIAnimationTime const& target)
{
    bool const atZero = m_currentTime.IsZero();
    u32 const current = m_currentTime.Millis();
    u32 const goal = target.Millis();
    if (!atZero && goal <= current)
        return;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr || m_parent == nullptr)
        return;
    for (UIKeyframeEvent& event : m_data->GetEvents())
    {
        u32 const time = event.GetTimeMillis();
        // The span leaves out its start and includes its end, so an event on a step boundary fires
        // once: a step from 100 to 150 fires the event at 150, and the step from 150 to 200 does
        // not repeat it. Time zero has no earlier step to fire it, so it fires when leaving zero.
        bool const fires = (atZero && time == 0) || (current < time && time <= goal);
        if (fires)
        {
            host->AddScriptEventToQueue(ScriptEventPair(m_parent->GetAnimationComponent(), this,
                                                        UIAnimationTime::FromMillis(time), &event.m_script));
        }
    }
}

// The loop count is the number of repeats after the first run: 2 gives three runs and 0 gives one.
// A negative count is neither zero nor ever lowered, so it repeats without end.
void UIAnimation::AnimateToTargetTime(UIAnimationTime const& target)
{
    u32 const end = GetEffectiveEndMillis();
    if (target.Millis() < end)
    {
        m_currentTime = target;
        return;
    }
    // A play of length zero finishes whatever its loop count: wrapping it would restart it on
    // every update and fire its time-zero events each time, forever for an endless loop.
    if (m_loopsLeft == 0 || end == 0)
    {
        m_currentTime = UIAnimationTime::FromMillis(end);
        m_state = STATE_STOPPED;
        m_endTime = UIAnimationTime::Infinity.Millis();
        return;
    }
    // Landing exactly on the end stays there for this update, so the last values can be applied
    // before the next update wraps.
    if (target.Millis() == end)
    {
        m_currentTime = target;
        return;
    }
    if (m_loopsLeft > 0)
        --m_loopsLeft;
    // The overshoot is dropped: with a length of 1000, a target of 1030 restarts at 0 and not at
    // 30. Being at zero also lets the time-zero events fire again on the next update.
    m_currentTime.SetZero();
}

void UIAnimation::Apply()
{
    // While the delay runs, the properties keep the values they had before.
    if (!m_delayLeft.IsZero())
        return;
    for (UIAnimationTrackGeneric* track : m_tracks)
    {
        if (!track->IsEmpty())
            track->Apply(m_currentTime);
    }
}

void UIAnimation::Stop()
{
    if (!IsRunning())
        return;
    m_currentTime = UIAnimationTime::FromSeconds(static_cast<float>(GetEffectiveEndMillis()) * kSecondsPerMillisecond);
    // The state changes before the callback, so a Stop called from inside it returns at once.
    m_state = STATE_STOPPED;
    m_endTime = UIAnimationTime::Infinity.Millis();
    if (m_parent != nullptr)
        m_parent->AnimationStoppedCallback(this);
}

// Neither starts nor stops a play and writes no values. The events need the old time, so they are
// handled before it is replaced.
void UIAnimation::JumpTo(UIAnimationTime const& time, bool fireEvents)
{
    if (fireEvents)
        AnimateToFireEvents(time);
    SetTime(time);
}

void UIAnimation::SetTime(UIAnimationTime const& time)
{
    // The limit is the full length, not the to time of the current play.
    if (time.IsInfinity() || time.Millis() > m_data->GetLength())
        m_currentTime = UIAnimationTime::FromMillis(m_data->GetLength());
    else
        m_currentTime = time;
}

AsciiString UIAnimation::GetDebugStr() const
{
    AsciiStringBuilder text(kAnimationTextCapacity);
    text.Append("UIAnimation(");
    text.Append(GetName().GetValue()._GetPtr());
    text.Append(")\nTrackCount : ");
    text.Append(std::to_string(m_tracks.size()).c_str());
    text.Append("\nTracks :\n{\n");
    for (UIAnimationTrackGeneric const* track : m_tracks)
    {
        text.Append("  ");
        text.Append(track->GetDebugStr()._GetPtr());
        text.Append("\n");
    }
    text.Append("}\nEventsCount: ");
    text.Append(std::to_string(m_data->GetEvents().size()).c_str());
    GetDebugStrFromEventTrack(m_data->GetEvents(), text);
    return AsciiString(text.c_str());
}

// A command is written as its name with the parameters in brackets, separated by commas, one per
// line inside the braces of its event.
void UIAnimation::GetDebugStrFromEventTrack(std::vector<UIKeyframeEvent> const& events, AsciiStringBuilder& text) const
{
    for (UIKeyframeEvent const& event : events)
    {
        text.Append("EventKeyframe, time: ");
        text.Append(std::to_string(event.GetTimeMillis()).c_str());
        if (event.m_script.NumCommands() == 0)
        {
            text.Append(" No Commands\n");
            continue;
        }
        text.Append("\n{\n");
        for (UIEventCommand const& command : event.m_script.GetCommands())
        {
            text.Append("    ");
            text.Append(command.GetName().GetValue()._GetPtr());
            text.Append("(");
            std::vector<UIEventCommand::Parameter> const& parameters = command.GetParameters();
            for (std::size_t index = 0; index < parameters.size(); ++index)
            {
                if (index != 0)
                    text.Append(", ");
                text.Append(parameters[index].GetValue()._GetPtr());
            }
            text.Append(")\n");
        }
        text.Append("}\n");
    }
}

} // namespace Vantle
