/*
 * Tests the path from an animation file to the matrices a skinned model is drawn with. A model
 * attaches a range of a file's frames as an AnimationBinding, the binding samples or blends frames
 * into an AnimationPose of local bones, and the pose then builds its world and render bones on
 * request. The support fixture supplies a small arm model with the bones root, Arm and Hand at
 * indices 0, 1 and 2. Its animation moves Arm to x = the frame number and turns Hand by a fixed
 * angle per frame, so expected values can be worked out by hand.
 */
#include "scene/skinned/SkinnedTestSupport.h"

#include "core/text/StringHash.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/AnimationLayer.h"
#include "scene/skinned/GameSkinModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using Vantle::AnimationBinding;
using Vantle::AnimationPose;
using Vantle::AnimDataFile;
using Vantle::AsciiString;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;

// Hashes the characters without the terminating zero, to match the hash a binding stores for its
// name.
u32 HashOf(char const* name)
{
    return StringHash(name, int(std::strlen(name)));
}

class AnimationBindingTest : public VantleSkinnedTest::SkinnedFilesTest
{
};

TEST_F(AnimationBindingTest, WholeFileAttachesUnderItsFileNameAndStartsTheDefaultLayer)
{
    SmartPtr<SkinModelFile> model = LoadArm();
    SmartPtr<AnimDataFile> walk = LoadArmAnimation("anims/Arm.Swing.ANIM", 5);
    ASSERT_TRUE(model && walk);
    // A model without any animation cannot create a game model; the same call succeeds below once
    // one is attached.
    EXPECT_FALSE(model->CreateGameSkinModel());

    AnimationBinding* binding = model->AddAnimationFromAnimDataFile(walk.Get(), false);
    ASSERT_NE(nullptr, binding);
    // The name comes from the path: the folder and the last extension are dropped and the rest is
    // put in lower case, while the inner dot stays.
    EXPECT_STREQ("arm.swing", binding->m_name._GetPtr());
    EXPECT_EQ(HashOf("arm.swing"), binding->m_nameHash);
    EXPECT_EQ(5u, binding->m_frameCount);
    EXPECT_EQ(0, binding->m_firstFrame);
    // The last frame is inclusive, so five frames run from 0 to 4.
    EXPECT_EQ(4, binding->m_lastFrame);
    EXPECT_TRUE(binding->m_loop);
    EXPECT_EQ(60.0f, binding->m_framesPerSecond);
    // The file and the model list their bones in the same order, so each index maps to itself.
    EXPECT_EQ((std::vector<u32>{0, 1, 2}), binding->m_boneMapping);
    EXPECT_EQ(binding, model->GetAnimationByNameHash(HashOf("arm.swing")));
    EXPECT_EQ(nullptr, model->GetAnimationByNameHash(HashOf("walk")));

    ASSERT_EQ(1u, model->GetLayerTemplates().size());
    EXPECT_STREQ("default", model->GetLayerTemplates()[0]->m_name._GetPtr());
    EXPECT_EQ(binding, model->GetLayerTemplates()[0]->GetAnimation());
    EXPECT_TRUE(model->CreateGameSkinModel());

    // A second animation does not replace the default layer's.
    AnimationBinding* second = model->AddAnimationFromAnimDataFile(walk.Get(), 1, 2, AsciiString("wave"), true);
    ASSERT_NE(nullptr, second);
    // Both ends of the range count: frames 1 to 2 make 2 - 1 + 1 = 2.
    EXPECT_EQ(2u, second->m_frameCount);
    EXPECT_EQ(1u, model->GetLayerTemplates().size());
    EXPECT_EQ(binding, model->GetLayerTemplates()[0]->GetAnimation());
}

TEST_F(AnimationBindingTest, BadRangesAndForeignSkeletonsAttachNothing)
{
    SmartPtr<SkinModelFile> model = LoadArm();
    SmartPtr<AnimDataFile> walk = LoadArmAnimation("anims/walk.anim", 5);
    Json::Value other(Json::objectValue);
    other["bones"].append(VantleSkinnedTest::Bone("Arm", "-sceneroot-"));
    other["bones"].append(VantleSkinnedTest::Bone("Hand", "Shoulder"));
    other["bones"].append(VantleSkinnedTest::Bone("Shoulder", "-sceneroot-"));
    Json::Value keys(Json::arrayValue);
    // The single frame needs one entry per bone, and empty objects are enough. With that frame
    // present the range 0 to 0 is valid, so only the skeleton can cause the refusal.
    for (int bone = 0; bone < 3; ++bone)
    {
        keys.append(Json::Value(Json::objectValue));
    }
    other["frames"].append(keys);
    SmartPtr<AnimDataFile> foreign = LoadAnimation("anims/foreign.anim", other);
    // Frames without a skeleton: nothing but the root drives the model.
    Vantle::ModelFileWriter rootOnly;
    rootOnly.WriteKey("QuillmarkAnimData");
    rootOnly.WriteKey("Version");
    rootOnly.WriteFloat(1.0f);
    rootOnly.WriteKey("FrameCount");
    // Three frames make the range 0 to 0 valid here as well, which leaves the absent skeleton as
    // the reason for the refusal.
    rootOnly.WriteU32(3);
    Put("anims/empty.anim", rootOnly.Bytes());
    SmartPtr<AnimDataFile> empty(AnimDataFile::LoadAnimDataFile(AsciiString("anims/empty.anim")));
    ASSERT_TRUE(model && walk && foreign && empty);

    struct Case
    {
        char const* what;
        AnimDataFile* file;
        int first;
        int last;
    };
    // The walk file has frames 0 to 4, so a last frame of 5 is the first value past its end.
    Case const cases[] = {
        {"no file", nullptr, 0, 0},
        {"last before first", walk.Get(), 3, 2},
        {"first below 0", walk.Get(), -1, 2},
        {"last past the frames", walk.Get(), 0, 5},
        // "Hand" is there, but under another parent: names and parents must both match.
        {"a bone under another parent", foreign.Get(), 0, 0},
        {"only the root", empty.Get(), 0, 0},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(nullptr, model->AddAnimationFromAnimDataFile(c.file, c.first, c.last, AsciiString("x"), false))
            << c.what;
    }
    // Refused calls must leave the model untouched: no binding is kept, and no default layer is
    // started for one.
    EXPECT_EQ(0u, model->GetAnimationCount());
    EXPECT_TRUE(model->GetLayerTemplates().empty());
}

TEST_F(AnimationBindingTest, FramesOfTheRangeAreClampedIntoIt)
{
    SmartPtr<SkinModelFile> model = LoadArm();
    SmartPtr<AnimDataFile> walk = LoadArmAnimation("anims/walk.anim", 20);
    ASSERT_TRUE(model && walk);
    AnimationBinding* binding = model->AddAnimationFromAnimDataFile(walk.Get(), 10, 19, AsciiString("late"), false);
    ASSERT_NE(nullptr, binding);
    // "Arm" sits at x = the file's frame number.
    struct Case
    {
        int frame;
        float fileFrame;
    };
    // Frames are counted from the start of the range and clamped to 0 to 9 before the range's
    // first frame, 10, is added. Frame 3 gives 10 + 3 = 13, frame 15 becomes 9 and gives 19, and
    // frame -4 becomes 0 and gives 10.
    for (Case const c : {Case{-4, 10.0f}, Case{0, 10.0f}, Case{3, 13.0f}, Case{9, 19.0f}, Case{15, 19.0f}})
    {
        SmartPtr<AnimationPose> pose = binding->GetPose(c.frame);
        ASSERT_EQ(3u, pose->m_localBones.size());
        EXPECT_EQ(c.fileFrame, pose->m_localBones[1].position.x) << c.frame;
        // The root stays the identity at scale 1.
        EXPECT_EQ(1.0f, pose->m_localBones[0].scale.x);
        EXPECT_EQ(1.0f, pose->m_localBones[0].rotation.w);
        EXPECT_EQ(0.0f, pose->m_localBones[0].position.x);
    }
}

TEST_F(AnimationBindingTest, PosesBetweenFramesBlendPositionsAndRotations)
{
    SmartPtr<SkinModelFile> model = LoadArm();
    // The last argument is the hand's turn per frame in radians, so it stands at 0.4 in frame 2
    // and 0.6 in frame 3.
    SmartPtr<AnimDataFile> walk = LoadArmAnimation("anims/walk.anim", 10, 0.2f);
    ASSERT_TRUE(model && walk);
    AnimationBinding* binding = model->AddAnimationFromAnimDataFile(walk.Get(), false);
    ASSERT_NE(nullptr, binding);

    // Between a frame and itself the fraction has no effect.
    EXPECT_EQ(2.0f, binding->GetPose(2, 2, 0.25f)->m_localBones[1].position.x);
    EXPECT_EQ(2.0f, binding->GetPose(2, 3, 0.0f)->m_localBones[1].position.x);
    // A fraction above 1 is clamped, so the result is exactly frame 3 and not 3.5.
    EXPECT_EQ(3.0f, binding->GetPose(2, 3, 1.5f)->m_localBones[1].position.x);
    // Positions blend linearly: 2 + 0.25 * (3 - 2) = 2.25. A quaternion holds the sine of half its
    // angle, so the hand's 0.45 radians appear as sin(0.225).
    SmartPtr<AnimationPose> quarter = binding->GetPose(2, 3, 0.25f);
    EXPECT_FLOAT_EQ(2.25f, quarter->m_localBones[1].position.x);
    // The hand turns 0.4 then 0.6 radians: a quarter of the way is 0.45.
    EXPECT_NEAR(std::sin(0.225f), quarter->m_localBones[2].rotation.z, 1e-5f);

    SmartPtr<AnimationPose> from = binding->GetPose(8);
    // This form blends from an existing pose towards a frame: halfway from x = 8 to frame 0 at x =
    // 0 is 4, and a fraction of 1 gives the frame itself.
    SmartPtr<AnimationPose> blend = binding->GetPose(from, 0, 0.5f);
    EXPECT_FLOAT_EQ(4.0f, blend->m_localBones[1].position.x);
    EXPECT_EQ(0.0f, binding->GetPose(from, 0, 1.0f)->m_localBones[1].position.x);

    SmartPtr<AnimationPose> clone = binding->ClonePose(quarter);
    EXPECT_EQ(quarter->m_binding, clone->m_binding);
    EXPECT_EQ(quarter->m_localBones[2].rotation, clone->m_localBones[2].rotation);
    // The clone carries the local bones and the binding, but its world matrices still have to be
    // built.
    EXPECT_FALSE(clone->m_worldBuilt);
}

TEST(AnimationSlerpTest, BlendsAlongTheShorterArc)
{
    // A turn of 0.5 radians about z, as the components hold the sine and cosine of half the angle.
    _Quaternion const q(0.0f, 0.0f, std::sin(0.25f), std::cos(0.25f));
    _Quaternion const minusQ(-q.x, -q.y, -q.z, -q.w);
    _Quaternion const identity(0.0f, 0.0f, 0.0f, 1.0f);
    // q and -q describe the same rotation, so the shorter arc between them has no length and the
    // result stays at q. Without flipping one sign, the midpoint would be the zero quaternion,
    // which is no rotation.
    _Quaternion const half = AnimationBinding::Slerp(q, minusQ, 0.5f);
    EXPECT_NEAR(q.z, half.z, 1e-6f);
    EXPECT_NEAR(q.w, half.w, 1e-6f);
    // Fractions outside 0 to 1 are clamped and return the matching end exactly, hence the
    // comparison without a tolerance.
    EXPECT_EQ(q, AnimationBinding::Slerp(q, identity, -1.0f));
    EXPECT_EQ(identity, AnimationBinding::Slerp(q, identity, 2.0f));
    _Quaternion const between = AnimationBinding::Slerp(identity, q, 0.5f);
    EXPECT_NEAR(std::sin(0.125f), between.z, 1e-6f);
    EXPECT_NEAR(std::cos(0.125f), between.w, 1e-6f);
}

TEST_F(AnimationBindingTest, WorldAndRenderBonesFollowTheHierarchy)
{
    SmartPtr<SkinModelFile> model = LoadArm();
    SmartPtr<AnimDataFile> walk = LoadArmAnimation("anims/walk.anim", 3, 0.5f);
    ASSERT_TRUE(model && walk);
    AnimationBinding* binding = model->AddAnimationFromAnimDataFile(walk.Get(), false);
    SmartPtr<AnimationPose> pose = binding->GetPose(2);
    // World bones cannot be looked up until BuildRenderBones has run; before that even a known
    // name gives null.
    EXPECT_EQ(nullptr, pose->GetWorldBoneByName(AsciiString("Hand")));
    pose->BuildRenderBones();
    _Matrix44<float> const* hand = pose->GetWorldBoneByName(AsciiString("Hand"));
    ASSERT_NE(nullptr, hand);
    EXPECT_EQ(nullptr, pose->GetWorldBoneByName(AsciiString("Foot")));
    // The arm sits at x = 2; the hand one further along it, turned by one radian (points are
    // row vectors, so the first row holds the image of the x axis).
    EXPECT_FLOAT_EQ(3.0f, hand->At(3, 0));
    // The turn is 2 frames * 0.5 = 1 radian. With row vectors, a positive turn about z carries the
    // x axis towards negative y, hence the minus sign in the second check.
    EXPECT_NEAR(std::cos(1.0f), hand->At(0, 0), 1e-6f);
    EXPECT_NEAR(-std::sin(1.0f), hand->At(0, 1), 1e-6f);
    // Render bones undo the rest pose: the hand rested at x = 1.
    _Matrix44<float> const& render = pose->m_renderBones[2];
    // Transforms the point (1, 0, 0), where the hand rested. Undoing the rest pose moves it to the
    // hand's origin, so the turn cannot shift it and it lands on the hand's world position: cos(1)
    // + (3 - cos(1)) = 3.
    float const x = 1.0f * render.At(0, 0) + render.At(3, 0);
    EXPECT_FLOAT_EQ(3.0f, x);
    // The subset follows the order of the list and not that of the skeleton: slot 0 takes bone 2
    // and slot 1 takes bone 1.
    pose->GenerateSubset({2, 1});
    ASSERT_EQ(2u, pose->m_subset.size());
    EXPECT_EQ(pose->m_renderBones[2], pose->m_subset[0]);
    EXPECT_EQ(pose->m_renderBones[1], pose->m_subset[1]);
}

} // namespace
