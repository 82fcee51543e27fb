/*
 * Checks which frame an AnimatedRendererMaterial hands out, and that it hands out a copy.
 * SixFrames gives each frame its own alpha, so AlphaOf on a returned material tells which frame it
 * came from. The last test covers an animation without frames.
 */
#include "scene/AnimatedRendererMaterial.h"

#include <gtest/gtest.h>

namespace
{
using Vantle::AnimatedRendererMaterial;
using Vantle::RendererMaterial;
using Vantle::SmartPtr;

// Six frames told apart by their alpha: frame i has alpha i / 10.
AnimatedRendererMaterial SixFrames()
{
    AnimatedRendererMaterial animation;
    animation.GetFrames().resize(6);
    for (int i = 0; i < 6; ++i)
    {
        animation.GetFrames()[std::size_t(i)].SetAlpha(float(i) / 10.0f);
    }
    return animation;
}

float AlphaOf(SmartPtr<RendererMaterial> const& material)
{
    // No frame has alpha -1, so a null material can't pass for one.
    return material ? material->GetAlpha() : -1.0f;
}

TEST(AnimatedRendererMaterialTest, GetMaterialClampsTheFrameToTheFramesThereAre)
{
    AnimatedRendererMaterial const animation = SixFrames();
    EXPECT_EQ(0.0f, AlphaOf(animation.GetMaterial(-3)));
    EXPECT_EQ(0.3f, AlphaOf(animation.GetMaterial(3)));
    EXPECT_EQ(0.5f, AlphaOf(animation.GetMaterial(6 + 5)));
}

TEST(AnimatedRendererMaterialTest, GetMaterialReturnsAFreshCopy)
{
    AnimatedRendererMaterial const animation = SixFrames();
    SmartPtr<RendererMaterial> const first = animation.GetMaterial(1);
    first->SetAlpha(0.9f);
    EXPECT_EQ(0.1f, AlphaOf(animation.GetMaterial(1)));
    // first still holds its material, so the second one can't have reused its address.
    EXPECT_NE(first.Get(), animation.GetMaterial(1).Get());
}

TEST(AnimatedRendererMaterialTest, BlendedMaterialPicksOneFrameWithoutInterpolating)
{
    struct Case
    {
        int frameA;
        int frameB;
        float t;
        float alpha;
    };
    // Below t = 1 frame A is taken, from 1 on frame B: halfway between 2 and 5 gives 0.2, where a
    // blend would give 0.35. Frame -7 clamps to 0.
    Case const cases[] = {
        {2, 5, 0.5f, 0.2f},
        {2, 5, 0.0f, 0.2f},
        {2, 5, -1.0f, 0.2f},
        {2, 5, 1.0f, 0.5f},
        {2, 5, 3.0f, 0.5f},
        {4, 4, 1.0f, 0.4f},
        {-7, 2, 0.5f, 0.0f},
    };
    AnimatedRendererMaterial const animation = SixFrames();
    for (Case const& item : cases)
    {
        SCOPED_TRACE(testing::Message() << item.frameA << " " << item.frameB << " " << item.t);
        EXPECT_EQ(item.alpha, AlphaOf(animation.GetBlendedMaterial(item.frameA, item.frameB, item.t)));
    }
}

// Clamping needs at least one frame; with none, both getters must return null.
TEST(AnimatedRendererMaterialTest, WithoutFramesThereIsNoMaterial)
{
    AnimatedRendererMaterial const animation;
    EXPECT_FALSE(animation.GetMaterial(0));
    EXPECT_FALSE(animation.GetBlendedMaterial(0, 1, 0.5f));
    EXPECT_FALSE(animation.Animates());
}

} // namespace
