/*
 * Checks a value that moves between two ends along a timing curve: clock readings go in through
 * Start and GetValue, and Pace shows the curve by itself.
 */
#include "platform/linux/shell/TimingCurveAnimation.h"

#include <gtest/gtest.h>

TEST(TimingCurveAnimationTest, HoldsItsEndsOutsideTheDuration)
{
    Vantle::TimingCurveAnimation fade(0.0f, 1.0f, 0.35, 0.0f, 0.0f, 0.6f, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, fade.GetValue(1000));
    fade.Start(1000);
    EXPECT_FLOAT_EQ(0.0f, fade.GetValue(1000));
    // The duration is in seconds and the clock in microseconds, so 0.35 lasts 350000 ticks.
    EXPECT_FALSE(fade.IsFinished(1000 + 349999));
    EXPECT_TRUE(fade.IsFinished(1000 + 350000));
    EXPECT_FLOAT_EQ(1.0f, fade.GetValue(1000 + 350000));
    EXPECT_FLOAT_EQ(1.0f, fade.GetValue(1000 + 900000));
}

TEST(TimingCurveAnimationTest, LinearCurveIsProportional)
{
    Vantle::TimingCurveAnimation fade(1.0f, 0.0f, 0.25, 0.0f, 0.0f, 1.0f, 1.0f);
    fade.Start(0);
    // The value falls from 1 to 0 over 250000, so a quarter of the way, at 62500, 0.75 is left.
    EXPECT_NEAR(0.5f, fade.GetValue(125000), 1e-4f);
    EXPECT_NEAR(0.75f, fade.GetValue(62500), 1e-4f);
}

TEST(TimingCurveAnimationTest, EaseOutCurveRunsAheadAndRisesSteadily)
{
    Vantle::TimingCurveAnimation fade(0.0f, 1.0f, 1.0, 0.0f, 0.0f, 0.6f, 1.0f);
    float previous = 0.0f;
    // Fractions 0 and 1 are left out, since equal values there would fail a strict comparison.
    for (int step = 1; step < 20; ++step)
    {
        const float fraction = static_cast<float>(step) / 20.0f;
        const float paced = fade.Pace(fraction);
        EXPECT_GT(paced, fraction) << fraction;
        EXPECT_GT(paced, previous) << fraction;
        previous = paced;
    }
}
