#include "scene/skinned/SkinnedTestSupport.h"

#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/AnimationPose.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
using Vantle::AnimationBinding;
using Vantle::AnimationPose;
using Vantle::AnimDataFile;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;

const float kCrowdHandAngle = 0.3f;

// Where the arm's animation puts a rest-pose point at frame f, worked out by hand: "Arm" moves
// by f along x; the hand's share turns about its rest position (1, 0) by -angle × f (the
// row-vector rotation rows of a quaternion about z) and moves with the arm.
void ExpectedPoint(float x, float y, int f, float handShare, float& outX, float& outY)
{
    float const angle = kCrowdHandAngle * float(f);
    float const armX = x + float(f);
    float const armY = y;
    float const dx = x - 1.0f;
    float const handX = dx * std::cos(angle) + y * std::sin(angle) + 1.0f + float(f);
    float const handY = -dx * std::sin(angle) + y * std::cos(angle);
    outX = (1.0f - handShare) * armX + handShare * handX;
    outY = (1.0f - handShare) * armY + handShare * handY;
}

class SkinModelCrowdTest : public VantleSkinnedTest::SkinnedFilesTest
{
};

TEST_F(SkinModelCrowdTest, EveryFrameOfEveryAnimationIsSkinnedForEveryMesh)
{
    SmartPtr<SkinModelFile> model = LoadArm();
    SmartPtr<AnimDataFile> wave = LoadArmAnimation("anims/wave.anim", 3, kCrowdHandAngle);
    ASSERT_TRUE(model && wave);
    AnimationBinding* binding = model->AddAnimationFromAnimDataFile(wave.Get(), false);
    ASSERT_NE(nullptr, binding);
    model->PrepareForCrowdRendering();
    EXPECT_TRUE(model->IsPreparedForCrowds());
    ASSERT_EQ(2u, binding->m_crowdFrames.size());
    for (u32 m = 0; m < 2; ++m)
    {
        SkinModelFile::SkinModelFileMesh const& mesh = *model->GetMesh(m);
        AnimationBinding::CrowdFrames const& frames = binding->m_crowdFrames[m];
        ASSERT_EQ(3u, frames.vertices.size());
        ASSERT_EQ(3u, frames.textureOffsets.size());
        for (int f = 0; f < 3; ++f)
        {
            std::vector<float> const& skinned = frames.vertices[std::size_t(f)];
            ASSERT_EQ(mesh.m_vertices.size() * 6, skinned.size());
            for (std::size_t v = 0; v < mesh.m_vertices.size(); ++v)
            {
                float const x = mesh.m_vertices[v].position[0];
                float const y = mesh.m_vertices[v].position[1];
                // The lower mesh blends into the hand from x = 1 to x = 2.
                float const share = m == 0 ? 0.0f : x - 1.0f;
                float expectedX = 0.0f;
                float expectedY = 0.0f;
                ExpectedPoint(x, y, f, share, expectedX, expectedY);
                EXPECT_NEAR(expectedX, skinned[v * 6], 1e-4f) << m << " " << f << " " << v;
                EXPECT_NEAR(expectedY, skinned[v * 6 + 1], 1e-4f) << m << " " << f << " " << v;
                // Normals along z stay along z: every rotation is about z.
                EXPECT_NEAR(1.0f, skinned[v * 6 + 5], 1e-5f);
            }
            EXPECT_EQ(0.0f, frames.textureOffsets[std::size_t(f)].x);
        }
    }
}

TEST_F(SkinModelCrowdTest, WorkerPrecomputationAndMainThreadPosesShareThePoolsSafely)
{
    const int kWorkerModels = 8;
    const int kRounds = 40;
    SmartPtr<AnimDataFile> wave = LoadArmAnimation("anims/wave.anim", 200, 0.01f);
    std::vector<SmartPtr<SkinModelFile>> workerModels;
    for (int i = 0; i < kWorkerModels; ++i)
    {
        workerModels.push_back(LoadArm());
        ASSERT_NE(nullptr, workerModels.back()->AddAnimationFromAnimDataFile(wave.Get(), false));
    }
    SmartPtr<SkinModelFile> main = LoadArm();
    AnimationBinding* binding = main->AddAnimationFromAnimDataFile(wave.Get(), false);
    ASSERT_NE(nullptr, binding);

    // Both threads start together and allocate from the same pools throughout.
    std::atomic<bool> go(false);
    std::thread crowd([&workerModels, &go]() {
        while (!go.load())
        {
        }
        for (SmartPtr<SkinModelFile> const& model : workerModels)
        {
            model->PrepareForCrowdRendering();
        }
    });
    go.store(true);
    float sum = 0.0f;
    for (int round = 0; round < kRounds; ++round)
    {
        for (int f = 0; f < 200; ++f)
        {
            SmartPtr<AnimationPose> pose = binding->GetPose(f, f + 1, 0.5f);
            pose->BuildRenderBones();
            sum += pose->m_worldBones[1].At(3, 0);
        }
    }
    crowd.join();
    // "Arm" sits at x = f + 0.5 for frames 0..198, and at 199 for the last.
    float const expected = float(kRounds) * (198.0f * 199.0f / 2.0f + 0.5f * 199.0f + 199.0f);
    EXPECT_NEAR(expected, sum, expected * 1e-5f);
    for (SmartPtr<SkinModelFile> const& model : workerModels)
    {
        std::vector<float> const& last = model->GetAnimation(0)->m_crowdFrames[0].vertices[199];
        float x = 0.0f;
        float y = 0.0f;
        ExpectedPoint(model->GetMesh(0)->m_vertices[0].position[0], model->GetMesh(0)->m_vertices[0].position[1], 199,
                      0.0f, x, y);
        EXPECT_NEAR(x, last[0], 1e-3f);
    }
}

} // namespace
