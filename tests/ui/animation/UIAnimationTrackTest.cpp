// Keyframe tracks: sampling at keys and between them, the lead-in rules, the per-type blends and
// the track text.
#include "ui/animation/AnimationTestSupport.h"

#include "core/math/Colour.h"
#include "ui/animation/UIAnimation.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantle
{
namespace
{

using UITestSupport::FakeAnimationParent;

class UIAnimationTrackTest : public ::testing::Test
{
protected:
    UIAnimationTrackTest() : m_animation(&m_parent, UIAnimation::Name("test")) {}

    // Fills a track and reports each key's time to the animation's data as well. A second call
    // with the same type and property adds to the existing track, because tracks are found before
    // they are created.
    template <typename T>
    UIAnimationTrack<T>* Track(char const* property, std::vector<UIValueKeyFrame<T>> const& keyframes)
    {
        UIAnimationTrack<T>* track = m_animation.GetOrCreateTrack<T>(AsciiString(property));
        for (UIValueKeyFrame<T> const& keyframe : keyframes)
        {
            track->GetData()->AddKeyframe(keyframe);
            m_animation.GetData()->KeyframeAdded(keyframe.GetTimeMillis());
        }
        return track;
    }

    // Declared before the animation, which keeps a pointer to it, so it is destroyed later.
    FakeAnimationParent m_parent;
    UIAnimation m_animation;
};

TEST_F(UIAnimationTrackTest, FloatTrackSamplesAtKeysAndBetweenThem)
{
    UIPropertyMapEntry<float>* alpha = m_parent.Add("alpha", 0.0f);
    UIAnimationTrack<float>* track = Track<float>("alpha", {{0, 10.0f}, {1000, 20.0f}});
    struct Sample
    {
        u32 millis;
        // The samples jump back and forth in time, so a result cannot depend on where the track
        // was read last. At 250 the blend is 10 + 0.25 * 10 = 12.5, and past the last key its
        // value holds.
        float expected;
    } const samples[] = {{250, 12.5f}, {1500, 20.0f}, {0, 10.0f}, {1000, 20.0f}, {500, 15.0f}};
    for (Sample const& sample : samples)
    {
        track->Apply(UIAnimationTime::FromMillis(sample.millis));
        EXPECT_FLOAT_EQ(alpha->GetValue(), sample.expected) << sample.millis;
    }
}

// With the ghost frame on, the property's own value acts as a key at time 0: halfway to the key at
// 500 gives 4 + 0.5 * (10 - 4) = 7. With it off, the first key's value applies from the very
// start.
TEST_F(UIAnimationTrackTest, GhostFrameBlendsFromTheBaseValueElseTheFirstKeyHolds)
{
    UIPropertyMapEntry<float>* alpha = m_parent.Add("alpha", 4.0f);
    UIAnimationTrack<float>* track = Track<float>("alpha", {{500, 10.0f}, {1000, 20.0f}});
    m_animation.GetData()->SetGhostFrame(true);
    track->Apply(UIAnimationTime::FromMillis(250));
    EXPECT_FLOAT_EQ(alpha->GetValue(), 7.0f);

    // Undoes the 7 written above, so the second half starts from the same base value.
    alpha->SetValue(4.0f);
    m_animation.GetData()->SetGhostFrame(false);
    for (u32 millis : {0u, 250u, 499u})
    {
        track->Apply(UIAnimationTime::FromMillis(millis));
        EXPECT_FLOAT_EQ(alpha->GetValue(), 10.0f) << millis;
    }
}

// The change is cut towards zero before it is added. At 0.65 the falling track gives 10 - 6 = 4
// and the rising one 0 + 6 = 6; cutting the finished sum would give 3 for the falling one.
TEST_F(UIAnimationTrackTest, IntBlendStaysOnTheFromValuesSide)
{
    UIPropertyMapEntry<int>* down = m_parent.Add("down", 0);
    UIPropertyMapEntry<int>* up = m_parent.Add("up", 0);
    UIAnimationTrack<int>* falling = Track<int>("down", {{0, 10}, {1000, 0}});
    UIAnimationTrack<int>* rising = Track<int>("up", {{0, 0}, {1000, 10}});
    falling->Apply(UIAnimationTime::FromMillis(650));
    rising->Apply(UIAnimationTime::FromMillis(650));
    EXPECT_EQ(down->GetValue(), 4);
    EXPECT_EQ(up->GetValue(), 6);
}

TEST_F(UIAnimationTrackTest, SteppingTypesHoldUntilTheNextKey)
{
    UIPropertyMapEntry<unsigned int>* count = m_parent.Add("count", 0u);
    UIPropertyMapEntry<bool>* flag = m_parent.Add("flag", false);
    UIAnimationTrack<unsigned int>* counting = Track<unsigned int>("count", {{0, 5u}, {1000, 9u}});
    // Easing kinds on bool keys have no effect on the result: the old value holds up to 499 ms and
    // changes exactly at 500.
    UIValueKeyFrame<bool> const easedTrue(500, true, Vantle::UIAnimationLerp::EaseInOutBack);
    UIAnimationTrack<bool>* flagging = Track<bool>("flag", {{0, false, Vantle::UIAnimationLerp::EaseOutExpo}, easedTrue});
    counting->Apply(UIAnimationTime::FromMillis(999));
    EXPECT_EQ(count->GetValue(), 5u);
    counting->Apply(UIAnimationTime::FromMillis(1000));
    EXPECT_EQ(count->GetValue(), 9u);
    flagging->Apply(UIAnimationTime::FromMillis(499));
    EXPECT_FALSE(flag->GetValue());
    flagging->Apply(UIAnimationTime::FromMillis(500));
    EXPECT_TRUE(flag->GetValue());
}

// An enabled track is matched without regard to case and follows stricter rules than other tracks.
// Even with the ghost frame on, nothing is written before the first key at 200, so the property
// stays true at 100 and turns false only between the keys.
TEST_F(UIAnimationTrackTest, EnabledTrackWritesNothingBeforeItsFirstKeyNorWithOneKey)
{
    UIPropertyMapEntry<bool>* enabled = m_parent.Add("Enabled", true);
    m_animation.GetData()->SetGhostFrame(true);
    UIAnimationTrack<bool>* track = Track<bool>("ENABLED", {{200, false}, {400, true}});
    track->Apply(UIAnimationTime::FromMillis(100));
    EXPECT_TRUE(enabled->GetValue());
    track->Apply(UIAnimationTime::FromMillis(300));
    EXPECT_FALSE(enabled->GetValue());

    // The property is false at this point, so the single key's true would be noticed if it were
    // written. One key alone is not enough for an enabled track.
    UIAnimation single(&m_parent, UIAnimation::Name("single"));
    UIAnimationTrack<bool>* lone = single.GetOrCreateTrack<bool>(AsciiString("enabled"));
    lone->GetData()->AddKeyframe(UIValueKeyFrame<bool>(0, true));
    lone->Apply(UIAnimationTime::FromMillis(500));
    EXPECT_FALSE(enabled->GetValue());
}

TEST_F(UIAnimationTrackTest, GhostKeyframeTakesTheValueAtTheStartOfThePlay)
{
    UIPropertyMapEntry<float>* alpha = m_parent.Add("alpha", 3.0f);
    // The last argument makes the second key a ghost key, whose stored 99 is ignored. It takes the
    // property's value from before the play wrote anything, 3, and not the 10 that the first key
    // puts there.
    UIAnimationTrack<float>* track = Track<float>("alpha", {{0, 10.0f}, {1000, 99.0f, Vantle::UIAnimationLerp::Linear, 1}});
    track->Apply(UIAnimationTime::Zero);
    EXPECT_FLOAT_EQ(alpha->GetValue(), 10.0f);
    track->Apply(UIAnimationTime::FromMillis(1000));
    EXPECT_FLOAT_EQ(alpha->GetValue(), 3.0f);
}

// Halfway between 0 and 255 is 127.5, which becomes 127 in each colour channel. Alpha is 255 in
// both keys and stays there.
TEST_F(UIAnimationTrackTest, ColourBlendTruncatesEachChannel)
{
    UIPropertyMapEntry<Colour>* colour = m_parent.Add("colour", Colour(0xFF000000u));
    UIAnimationTrack<Colour>* track =
        Track<Colour>("colour", {{0, Colour(0xFF000000u)}, {1000, Colour(0xFFFFFFFFu)}});
    track->Apply(UIAnimationTime::FromMillis(500));
    EXPECT_EQ(colour->GetValue().GetRed(), 127);
    EXPECT_EQ(colour->GetValue().GetBlue(), 127);
    EXPECT_EQ(colour->GetValue().GetAlpha(), 255);
}

TEST_F(UIAnimationTrackTest, MissingOrMistypedPropertyIsLeftAloneAndFoundLater)
{
    // The literal 1 makes this an int property, so a float track of the same name cannot use it
    // and Apply has to pass it by.
    m_parent.Add("alpha", 1);
    UIAnimationTrack<float>* track = Track<float>("alpha", {{0, 10.0f}});
    track->Apply(UIAnimationTime::Zero);
    track = Track<float>("late", {{0, 10.0f}});
    track->Apply(UIAnimationTime::Zero);
    // The property appears only after the track has already failed to find it. A failed search
    // must not be remembered, or the next Apply would still write nothing.
    UIPropertyMapEntry<float>* late = m_parent.Add("late", 1.0f);
    track->Apply(UIAnimationTime::Zero);
    EXPECT_FLOAT_EQ(late->GetValue(), 10.0f);
}

// Sampling relies on keys in time order, so the data sorts them as they are added. At 250 the
// neighbours are then 10 at 0 and 30 at 500, giving 20.
TEST_F(UIAnimationTrackTest, KeyframesGivenOutOfOrderAreSortedOnArrival)
{
    UIPropertyMapEntry<float>* alpha = m_parent.Add("alpha", 0.0f);
    UIAnimationTrack<float>* track = Track<float>("alpha", {{1000, 20.0f}, {0, 10.0f}, {500, 30.0f}});
    std::vector<u32> times;
    for (UIValueKeyFrame<float> const& keyframe : track->GetData()->GetKeyframes())
        times.push_back(keyframe.GetTimeMillis());
    EXPECT_EQ(times, (std::vector<u32>{0, 500, 1000}));
    track->Apply(UIAnimationTime::FromMillis(250));
    EXPECT_FLOAT_EQ(alpha->GetValue(), 20.0f);
}

// A track is identified by its value type together with its name in any case. FindTrack does not
// create one on a miss, which the final count of 1 confirms.
TEST_F(UIAnimationTrackTest, TracksAreFoundByTypeAndNameWithoutCase)
{
    UIAnimationTrack<float>* track = m_animation.GetOrCreateTrack<float>(AsciiString("Alpha"));
    EXPECT_EQ(m_animation.GetOrCreateTrack<float>(AsciiString("ALPHA")), track);
    EXPECT_EQ(m_animation.FindTrack<int>(AsciiString("alpha")), nullptr);
    EXPECT_EQ(m_animation.GetTracks().size(), 1u);
}

// The value is padded with trailing spaces, so the columns of successive keys line up; the
// expected text depends on the exact spacing.
TEST_F(UIAnimationTrackTest, TrackTextJustifiesTimeAndValue)
{
    UIAnimationTrack<bool>* track = Track<bool>("visible", {{250, true}});
    EXPECT_EQ(std::string(track->GetDebugStr()._GetPtr()),
              "track\n{  Name:visible\n  k{    Time 250ms, val: True        , lerp: Linear}\n");
}

// Times are stored as whole unsigned milliseconds. 1.2346 s is 1234.6 ms and rounds to 1235, while
// a negative time has no valid form and becomes 0.
TEST(UIGenericKeyFrameTest, SecondsRoundHalfUpAndNegativeTimesBecomeZero)
{
    UIGenericKeyFrame keyframe;
    keyframe.SetTimeSeconds(1.2346f);
    EXPECT_EQ(keyframe.GetTimeMillis(), 1235u);
    keyframe.SetTimeSeconds(-1.0f);
    EXPECT_EQ(keyframe.GetTimeMillis(), 0u);
    keyframe.SetTimeMillis(1500);
    EXPECT_FLOAT_EQ(keyframe.GetTimeSeconds(), 1.5f);
}

} // namespace
} // namespace Vantle
