// Animation playback: loops, delays, stops, jumps, event keyframes and copies.
#include "ui/animation/AnimationTestSupport.h"
#include "ui/callbacks/QueueingHost.h"

#include "ui/animation/UIAnimation.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantle
{
namespace
{

using UITestSupport::FakeAnimationParent;
using UITestSupport::QueueingHost;

/// A 1000 ms float ramp 0 -> 100 on "alpha", with event keyframes at 0, 500 and 1000 ms.
class UIAnimationTest : public ::testing::Test
{
protected:
    UIAnimationTest() : m_animation(&m_parent, UIAnimation::Name("ramp"))
    {
        // The start value -1 lies outside the ramp, so a test can tell a property that was never
        // written from one holding the ramp's first value.
        m_alpha = m_parent.Add("alpha", -1.0f);
        UIAnimationTrack<float>* track = m_animation.GetOrCreateTrack<float>(AsciiString("alpha"));
        for (u32 millis : {0u, 1000u})
        {
            track->GetData()->AddKeyframe(UIValueKeyFrame<float>(millis, static_cast<float>(millis) * 0.1f));
            // The key goes into the track's data, and its time is reported to the animation's data
            // separately. A new key needs both calls.
            m_animation.GetData()->KeyframeAdded(millis);
        }
        for (float seconds : {0.0f, 0.5f, 1.0f})
            m_animation.GetData()->AddKeyframeEvent(seconds, std::vector<UIEventCommand>());
    }

    // The infinite end time stands for the animation's own end, so this plays the full 1000 ms.
    void Play(u32 delay = 0) { m_animation.PlayDelayedFromTo(delay, UIAnimationTime::Zero, UIAnimationTime::Infinity); }
    /// One UI update as the component makes it.
    void Step(float seconds)
    {
        // Update moves the time and Apply writes the values for it, so the order matters: the
        // other way round, properties would lag one step behind.
        m_animation.Update(seconds);
        m_animation.Apply();
    }
    /// The times of the event keyframes queued so far.
    std::vector<u32> FiredTimes() const
    {
        // The host's queue is not emptied between steps, so the result covers everything since the
        // test began. Tests interested in one step compare with the earlier size.
        std::vector<u32> times;
        for (ScriptEventPair const& pair : m_host.ScriptEvents())
            times.push_back(pair.m_time.Millis());
        return times;
    }

    // Declared before the animation, as is m_parent, so that both are built first and destroyed
    // after it. The animation holds a pointer to the parent.
    QueueingHost m_host;
    FakeAnimationParent m_parent;
    UIAnimation m_animation;
    UIPropertyMapEntry<float>* m_alpha;
};

// Starting without a delay writes the first values at once: the property goes from -1 to 0 before
// any step is made.
TEST_F(UIAnimationTest, PlayWritesTheStartValuesAndReportsTheStart)
{
    Play();
    EXPECT_TRUE(m_animation.IsRunning());
    EXPECT_FLOAT_EQ(m_alpha->GetValue(), 0.0f);
    ASSERT_EQ(m_parent.m_started.size(), 1u);
    EXPECT_FLOAT_EQ(m_animation.GetDurationSeconds(), 1.0f);
}

// The count gives the extra passes, so 0 plays once and 3 plays four times. Steps of 300 ms cross
// the end on every fourth update, so three loops wrap at updates 4, 8 and 12 and finish at 16.
TEST_F(UIAnimationTest, LoopCountsPlayOnceTwiceOrUntilStopped)
{
    struct Case
    {
        i32 loops;
        int expectedWraps;
    } const cases[] = {{0, 0}, {1, 1}, {3, 3}};
    for (Case const& c : cases)
    {
        m_animation.GetData()->SetLoop(c.loops);
        Play();
        int wraps = 0;
        // The limit of 100 updates keeps a loop that never ends from hanging the test.
        for (int update = 0; update < 100 && m_animation.IsRunning(); ++update)
        {
            Step(0.3f);
            // A step adds 300 ms, so a time of zero after it can only mean a wrap. The last pass
            // ends at 1000 and is not counted.
            if (m_animation.GetCurrentTime().IsZero())
                ++wraps;
        }
        EXPECT_FALSE(m_animation.IsRunning()) << c.loops;
        EXPECT_TRUE(m_animation.IsFinished()) << c.loops;
        EXPECT_EQ(wraps, c.expectedWraps) << c.loops;
    }
    m_animation.GetData()->SetLoop(UIAnimationData::kLoopForever);
    Play();
    for (int update = 0; update < 100; ++update)
        Step(0.3f);
    EXPECT_TRUE(m_animation.IsRunning());
}

// The loop count is chosen when a play starts. Switching the override off therefore shows its
// effect at the next Play, which takes the count from the data again.
TEST_F(UIAnimationTest, LoopOverrideReplacesTheDataCountForThatPlay)
{
    m_animation.SetLoopOverride(true, 1);
    Play();
    EXPECT_EQ(m_animation.GetLoopsLeft(), 1);
    m_animation.SetLoopOverride(false, 0);
    Play();
    EXPECT_EQ(m_animation.GetLoopsLeft(), 0);
}

TEST_F(UIAnimationTest, StepAcrossTheEndWrapsToZeroWithLoopsLeft)
{
    m_animation.GetData()->SetLoop(1);
    Play();
    Step(0.9f);
    // The start and the first step have already queued the events at 0 and 500, so only what
    // follows this size belongs to the wrapping step.
    std::size_t const before = m_host.ScriptEvents().size();
    Step(0.116f);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 0u);
    EXPECT_FLOAT_EQ(m_alpha->GetValue(), 0.0f);
    std::vector<u32> const fired = FiredTimes();
    EXPECT_EQ(std::vector<u32>(fired.begin() + before, fired.end()), (std::vector<u32>{1000}));
    // The wrapping step moves to 0 without firing the event there; it fires when the next step
    // leaves 0. The 16 ms by which 1016 passed the end are dropped, not carried into the new pass.
    Step(0.1f);
    EXPECT_EQ(FiredTimes().back(), 0u);
}

// The same two steps as in the looping case, but with no loops left the time is held at 1000 and
// the last value, 100, is written.
TEST_F(UIAnimationTest, StepAcrossTheEndWithoutLoopsFinishesAtTheEnd)
{
    Play();
    Step(0.9f);
    Step(0.116f);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 1000u);
    EXPECT_FLOAT_EQ(m_alpha->GetValue(), 100.0f);
    EXPECT_TRUE(m_animation.IsFinished());
}

// A wrap needs a step that passes the end; reaching it is not enough. The last value thus stays
// visible for one update, and the next step is used up by the wrap, leaving the time at 0 and not
// at 100.
TEST_F(UIAnimationTest, StepLandingExactlyOnTheEndWrapsOnlyAtTheNextUpdate)
{
    m_animation.GetData()->SetLoop(1);
    Play();
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 1000u);
    EXPECT_TRUE(m_animation.IsRunning());
    Step(0.1f);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 0u);
}

// The first step leaves 200 ms of the 500 ms delay. The second uses these up and drops its other
// 100 ms, so the time is still 0, but the start values are now written in place of -1. Only the
// third step moves the time, to 300.
TEST_F(UIAnimationTest, DelayFreezesTimeAndDropsTheRestOfTheStep)
{
    Play(500);
    EXPECT_FLOAT_EQ(m_alpha->GetValue(), -1.0f);
    Step(0.3f);
    EXPECT_FLOAT_EQ(m_alpha->GetValue(), -1.0f);
    Step(0.3f);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 0u);
    EXPECT_FLOAT_EQ(m_alpha->GetValue(), 0.0f);
    Step(0.3f);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 300u);
}

TEST_F(UIAnimationTest, StopLeavesValuesAndReportsOnlyTheStop)
{
    Play();
    Step(0.25f);
    m_animation.Stop();
    EXPECT_FLOAT_EQ(m_alpha->GetValue(), 25.0f);
    // Stopping moves the time to the end without applying it, so the property keeps the 25 written
    // at 250 ms.
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 1000u);
    EXPECT_FALSE(m_animation.IsRunning());
    ASSERT_EQ(m_parent.m_stopped.size(), 1u);
    // A second stop finds nothing running and must not report again to the parent.
    m_animation.Stop();
    EXPECT_EQ(m_parent.m_stopped.size(), 1u);
}

TEST_F(UIAnimationTest, JumpFiresOnlyForwardOrFromZero)
{
    m_animation.JumpTo(UIAnimationTime::FromMillis(200), false);
    // A jump back from 200 to 100 queues nothing, although this call asks for events.
    m_animation.JumpTo(UIAnimationTime::FromMillis(100), true);
    EXPECT_TRUE(FiredTimes().empty());
    m_animation.JumpTo(UIAnimationTime::Zero, false);
    // Starting from zero includes the event at 0 itself, so the jump to 600 fires 0 and 500.
    m_animation.JumpTo(UIAnimationTime::FromMillis(600), true);
    EXPECT_EQ(FiredTimes(), (std::vector<u32>{0, 500}));
    m_animation.JumpTo(UIAnimationTime::Infinity, false);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 1000u);
    // Targets past the end, whether finite or infinite, are cut to the duration.
    m_animation.JumpTo(UIAnimationTime::FromMillis(5000), false);
    EXPECT_EQ(m_animation.GetCurrentTime().Millis(), 1000u);
}

TEST_F(UIAnimationTest, OneStepCrossingSeveralEventsFiresThemInOrder)
{
    Play();
    Step(1.2f);
    EXPECT_EQ(FiredTimes(), (std::vector<u32>{0, 500, 1000}));
}

// With its only event at 0, the animation has no length, so each update would reach the end and
// loop again, firing the event every time. It finishes instead, even when told to loop forever,
// and the event fires once in five updates.
TEST_F(UIAnimationTest, ZeroLengthLoopFinishesInsteadOfWrappingEveryUpdate)
{
    UIAnimation empty(&m_parent, UIAnimation::Name("empty"));
    empty.GetData()->AddKeyframeEvent(0.0f, std::vector<UIEventCommand>());
    empty.GetData()->SetLoop(UIAnimationData::kLoopForever);
    empty.PlayDelayedFromTo(0, UIAnimationTime::Zero, UIAnimationTime::Infinity);
    for (int update = 0; update < 5; ++update)
        empty.Update(1.0f / 60.0f);
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_TRUE(empty.IsFinished());
    EXPECT_EQ(FiredTimes(), (std::vector<u32>{0}));
}

// Without a parent there is nothing to look up properties in, so the play request is ignored.
TEST_F(UIAnimationTest, AnimationWithoutParentDoesNotStart)
{
    UIAnimation orphan(nullptr, UIAnimation::Name("orphan"));
    orphan.PlayDelayedFromTo(0, UIAnimationTime::Zero, UIAnimationTime::Infinity);
    EXPECT_FALSE(orphan.IsRunning());
}

TEST_F(UIAnimationTest, CopySharesDataAndTimeButNotTheLoopOverride)
{
    m_animation.SetLoopOverride(true, 4);
    Play();
    Step(0.25f);
    UIAnimation copy(m_animation);
    EXPECT_TRUE(copy.IsRunning());
    EXPECT_EQ(copy.GetCurrentTime().Millis(), 250u);
    EXPECT_EQ(copy.GetData(), m_animation.GetData());
    ASSERT_EQ(copy.GetTracks().size(), 1u);
    // The copied track must refer to its new owner, or the copy would keep working through the
    // original animation.
    EXPECT_EQ(copy.GetTracks()[0]->GetAnimation(), &copy);
    copy.Stop();
    copy.PlayDelayedFromTo(0, UIAnimationTime::Zero, UIAnimationTime::Infinity);
    // The original's override of 4 was not copied, so a new play takes the 0 from the shared data.
    EXPECT_EQ(copy.GetLoopsLeft(), 0);
}

TEST_F(UIAnimationTest, DebugTextListsTracksThenEventsWithoutBreakAfterTheCount)
{
    // Uses a fresh animation, so the fixture's track and events stay out of the text. Of the two
    // events, the one without commands takes a single line and the other lists its command in
    // braces.
    UIAnimation animation(&m_parent, UIAnimation::Name("pulse"));
    animation.GetData()->AddKeyframeEvent(0.25f, std::vector<UIEventCommand>());
    std::vector<UIEventCommand::Parameter> parameters;
    parameters.push_back(UIEventCommand::Parameter("this"));
    parameters.push_back(UIEventCommand::Parameter("fade"));
    std::vector<UIEventCommand> commands{UIEventCommand(UIEventCommand::Name("PlayAnimation"), parameters)};
    animation.GetData()->AddKeyframeEvent(0.5f, commands);
    EXPECT_EQ(std::string(animation.GetDebugStr()._GetPtr()),
              "UIAnimation(pulse)\nTrackCount : 0\nTracks :\n{\n}\nEventsCount: 2EventKeyframe, time: 250 No Commands\n"
              "EventKeyframe, time: 500\n{\n    PlayAnimation(this, fade)\n}\n");
}

} // namespace
} // namespace Vantle
