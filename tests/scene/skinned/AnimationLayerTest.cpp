/*
 * Drives a single animation layer through time and checks which frames it samples, the poses it
 * hands out and the state it keeps. The fixture loads an arm model and a 10-frame animation, and
 * their binding is what the layers play. A test sets the binding's loop flag and rate, starts the
 * layer, adds time, then reads the result after UpdateTimes or GetPose. The last test needs no
 * files: it compares the numbered easing kinds with the named UI curves.
 */
#include "scene/skinned/SkinnedTestSupport.h"

#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/AnimationLayer.h"
#include "scene/skinned/AnimationLerp.h"
#include "ui/animation/UIAnimationLerp.h"

#include <gtest/gtest.h>

namespace
{
using Vantle::AnimationBinding;
using Vantle::AnimationLayer;
using Vantle::AnimationPose;
using Vantle::AnimDataFile;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;

class AnimationLayerTest : public VantleSkinnedTest::SkinnedFilesTest
{
protected:
    void SetUp() override
    {
        SkinnedFilesTest::SetUp();
        m_model = LoadArm();
        m_file = LoadArmAnimation("anims/walk.anim", 10);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use these
        // pointers without checking them again.
        ASSERT_TRUE(m_model && m_file);
        m_binding = m_model->AddAnimationFromAnimDataFile(m_file.Get(), false);
        ASSERT_NE(nullptr, m_binding);
    }

    /// A layer playing the 10-frame binding at 10 frames per second from time 0.
    void Play(AnimationLayer& layer, bool loop)
    {
        // The layer has a loop flag and rate of its own, so the binding gets its values before
        // SetAnimation starts the layer on it.
        m_binding->m_loop = loop;
        m_binding->m_framesPerSecond = 10.0f;
        layer.SetAnimation(m_binding, 0.0f, true);
    }

    SmartPtr<SkinModelFile> m_model;
    SmartPtr<AnimDataFile> m_file;
    // Borrowed from m_model; the fixture never deletes it.
    AnimationBinding* m_binding = nullptr;
};

TEST_F(AnimationLayerTest, SamplingTablesForLoopingAndNonLoopingPlay)
{
    struct Case
    {
        bool loop;
        float seconds;
        int frameA;
        int frameB;
        float lerp;
        bool finished;
    };
    // At 10 frames per second, 0.95 s is position 9.5: a looping layer blends frame 9 into frame
    // 0, while a non-looping one holds 9 on both sides and is not yet finished. Looping at 1.25 s
    // wraps 12.5 to 2.5. Past the end, non-looping play stays on 9 with lerp 1 and reports
    // finished.
    Case const cases[] = {
        {true, 0.0f, 0, 1, 0.0f, false},    {true, 0.25f, 2, 3, 0.5f, false},
        {true, 0.95f, 9, 0, 0.5f, false},   {true, 1.25f, 2, 3, 0.5f, false},
        {false, 0.25f, 2, 3, 0.5f, false},  {false, 0.95f, 9, 9, 0.5f, false},
        {false, 1.5f, 9, 9, 1.0f, true},    {false, 10.0f, 9, 9, 1.0f, true},
    };
    for (Case const& c : cases)
    {
        AnimationLayer layer;
        Play(layer, c.loop);
        layer.AddTime(c.seconds);
        layer.UpdateTimes();
        EXPECT_EQ(c.frameA, layer.m_frameA) << c.loop << " " << c.seconds;
        EXPECT_EQ(c.frameB, layer.m_frameB) << c.loop << " " << c.seconds;
        EXPECT_NEAR(c.lerp, layer.m_lerp, 1e-4f) << c.loop << " " << c.seconds;
        EXPECT_EQ(c.finished, layer.m_finished) << c.loop << " " << c.seconds;
    }
}

TEST_F(AnimationLayerTest, PosesFollowTheSampledFrames)
{
    AnimationLayer layer;
    Play(layer, true);
    layer.AddTime(0.25f);
    SmartPtr<AnimationPose> pose = layer.GetPose();
    ASSERT_TRUE(pose);
    // "Arm" sits at x = frame: halfway between frames 2 and 3.
    EXPECT_FLOAT_EQ(2.5f, pose->m_localBones[1].position.x);
    ASSERT_TRUE(layer.m_lastPose);
    // The layer keeps its own pose object with the same values, apart from the one given to the
    // caller.
    EXPECT_NE(pose.Get(), layer.m_lastPose.Get());
    EXPECT_FLOAT_EQ(2.5f, layer.m_lastPose->m_localBones[1].position.x);
}

TEST_F(AnimationLayerTest, DelayBlendsFromTheLastPoseIntoFrameZero)
{
    AnimationLayer layer;
    Play(layer, true);
    layer.AddTime(0.8f);
    EXPECT_FLOAT_EQ(8.0f, layer.GetPose()->m_localBones[1].position.x);

    // The second argument is a blend time in seconds. After 0.25 of 0.5 s the lerp is 0.5, so x
    // lies halfway from the old 8 to frame 0's 0, at 4. The new animation's clock starts once the
    // blend is over, which is why 0.1 s more gives frame 1.
    layer.SetAnimation(m_binding, 0.5f, true);
    EXPECT_TRUE(layer.m_blending);
    EXPECT_FLOAT_EQ(0.0f, layer.m_lerp);
    layer.AddTime(0.25f);
    SmartPtr<AnimationPose> halfway = layer.GetPose();
    EXPECT_TRUE(layer.m_blending);
    EXPECT_NEAR(0.5f, layer.m_lerp, 1e-5f);
    EXPECT_NEAR(4.0f, halfway->m_localBones[1].position.x, 1e-4f);
    layer.AddTime(0.25f);
    EXPECT_FLOAT_EQ(0.0f, layer.GetPose()->m_localBones[1].position.x);
    EXPECT_FALSE(layer.m_blending);
    EXPECT_FALSE(layer.m_blendFromPose);
    layer.AddTime(0.1f);
    EXPECT_FLOAT_EQ(1.0f, layer.GetPose()->m_localBones[1].position.x);
}

TEST_F(AnimationLayerTest, TheSameAnimationWithoutRestartChangesNothing)
{
    AnimationLayer layer;
    Play(layer, true);
    layer.AddTime(0.3f);
    // With restart false and the same binding, even the 0.5 s blend is ignored: 0.3 s still means
    // frame 3.
    layer.SetAnimation(m_binding, 0.5f, false);
    layer.UpdateTimes();
    EXPECT_EQ(3, layer.m_frameA);
    EXPECT_FALSE(layer.m_blending);
}

TEST_F(AnimationLayerTest, ChangingTheRateKeepsTheFramePosition)
{
    m_binding->m_loop = false;
    m_binding->m_framesPerSecond = 30.0f;
    // Larger than the 10 frames loaded, which works here because the test reads timing and never
    // asks for a pose.
    m_binding->m_frameCount = 100;
    AnimationLayer layer;
    layer.SetAnimation(m_binding, 0.0f, true);
    layer.AddTime(12.5f / 30.0f);
    // Position 12.5 must survive the switch from 30 to 60, and SetFps itself leaves m_frameA and
    // m_lerp current. A further 1/60 s is then one whole frame, giving 13.5.
    layer.SetFps(60.0f);
    EXPECT_EQ(12, layer.m_frameA);
    EXPECT_NEAR(0.5f, layer.m_lerp, 1e-3f);
    layer.AddTime(1.0f / 60.0f);
    layer.UpdateTimes();
    EXPECT_EQ(13, layer.m_frameA);
    EXPECT_NEAR(0.5f, layer.m_lerp, 1e-3f);
}

TEST_F(AnimationLayerTest, ErrorStateStopsTimeUntilTheNextAnimation)
{
    AnimationLayer layer;
    Play(layer, true);
    layer.EnterErrorState();
    EXPECT_TRUE(layer.m_finished);
    layer.AddTime(0.5f);
    EXPECT_EQ(0.0, layer.m_time);
    // Setting an animation ends the error state, so time counts again from 0.
    layer.SetAnimation(m_binding, 0.0f, true);
    layer.AddTime(0.5f);
    EXPECT_EQ(0.5, layer.m_time);
}

TEST_F(AnimationLayerTest, ClonesKeepWhatTheyPlayButNotTheirPoses)
{
    AnimationLayer layer;
    Play(layer, true);
    layer.m_weight = 0.5f;
    layer.m_boneWeights = {0.0f, 1.0f, 0.5f};
    layer.AddTime(0.2f);
    // Gives the source a last pose, so that the clone's empty one proves it was not copied.
    layer.GetPose();
    std::unique_ptr<AnimationLayer> clone = layer.Clone();
    EXPECT_EQ(m_binding, clone->GetAnimation());
    EXPECT_EQ(0.5f, clone->m_weight);
    EXPECT_EQ(layer.m_boneWeights, clone->m_boneWeights);
    EXPECT_EQ(layer.m_time, clone->m_time);
    EXPECT_EQ(10.0f, clone->m_framesPerSecond);
    EXPECT_TRUE(clone->m_loop);
    EXPECT_FALSE(clone->m_lastPose);
    EXPECT_EQ(0.0, clone->m_startTime);
}

TEST(AnimationLerpTest, KindsEaseAlongTheirUICurves)
{
    namespace Curve = Vantle::UIAnimationLerp;
    struct Case
    {
        int kind;
        Curve::UIAnimationLerp curve;
    };
    // Kinds outside the known range, such as -1 and 25, fall back to linear.
    Case const cases[] = {
        {0, Curve::Linear},          {-1, Curve::Linear},        {25, Curve::Linear},
        {1, Curve::Sin},             {3, Curve::Snap},           {4, Curve::EaseInSine},
        {8, Curve::EaseInQuad},      {10, Curve::EaseInExpo},    {11, Curve::EaseOutSine},
        {17, Curve::EaseOutExpo},    {18, Curve::EaseInOutSine}, {22, Curve::EaseInOutQuad},
        {24, Curve::EaseInOutExpo},
    };
    for (Case const& c : cases)
    {
        for (float t : {0.1f, 0.3f, 0.7f})
        {
            EXPECT_EQ(Curve::LerpFactor(c.curve, t), Vantle::AnimationLerp::LerpFactor(c.kind, t)) << c.kind;
        }
    }
    // Checks the fallback against the plain input value, independent of the UI curve code.
    EXPECT_EQ(0.3f, Vantle::AnimationLerp::LerpFactor(25, 0.3f));
}

} // namespace
