/*
 * Checks the easing function that turns a curve kind and a time, nominally 0 to 1, into a blend
 * factor, and the conversion between kinds and their names. LerpFactor is compared with a table of
 * known points, then at both ends of nearly all the curves, and finally with kinds and times
 * outside the normal range. The name tests go from text to kind and back and check the order of
 * the published list. The tests share no state and can run in any order.
 */
#include "ui/animation/UIAnimationLerp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vantle
{
namespace
{

using namespace UIAnimationLerp;

struct CurveCase
{
    i32 kind;
    float t;
    float expected;
};

// Ends and midpoints of the formula curves, and the sampled tables read between samples.
TEST(UIAnimationLerpTest, CurvesGiveTheirValuesAtEndsAndMidpoints)
{
    // Some rows pin down special cases. EaseInExpo at 0.5 is 2^-5 = 0.03125, but the same formula
    // gives 2^-10 at 0, so the exact 0 there needs its own branch. EaseInBack dips below zero on
    // its way. Outside 0 to 1 the sampled curves differ: HardOutEaseIn continues to -0.132 just
    // before 0, while EaseOutHardIn stays at 0.
    CurveCase const cases[] = {
        {Linear, 0.25f, 0.25f},
        {Sin, 0.5f, 0.5f},
        {SCurve, 0.0f, 0.0024726f},
        {SCurve, 1.0f, 0.9975274f},
        {SCurve, 0.5f, 0.5f},
        {Snap, 1.0f, 0.0f},
        {EaseOutEaseIn, 0.5f, 0.5117647f},
        {EaseOutEaseIn, 1.0f, 1.0f},
        {EaseOutHardIn, 1.0f, 1.0f},
        {EaseOutLinearIn, 2.0f, 1.0f},
        {HardOutEaseIn, -0.01f, -0.132f},
        {EaseOutHardIn, -0.01f, 0.0f},
        {LinearOutEaseIn, 1.0f, 1.0f},
        {EaseInSine, 1.0f, 1.0f},
        {EaseInCubic, 0.5f, 0.125f},
        {EaseInQuint, 0.5f, 0.03125f},
        {EaseInCirc, 1.0f, 1.0f},
        {EaseInBack, 1.0f, 1.0f},
        {EaseInBack, 0.5f, -0.0876975f},
        {EaseInQuad, 0.5f, 0.25f},
        {EaseInQuart, 0.5f, 0.0625f},
        {EaseInExpo, 0.0f, 0.0f},
        {EaseInExpo, 1.0f, 1.0f},
        {EaseInExpo, 0.5f, 0.03125f},
        {EaseInElastic, 0.0f, 0.0f},
        {EaseInElastic, 1.0f, 1.0f},
        {EaseInBounce, 0.0f, 0.0f},
        {EaseOutSine, 1.0f, 1.0f},
        {EaseOutCubic, 0.5f, 0.875f},
        {EaseOutQuint, 0.0f, 0.0f},
        {EaseOutCirc, 1.0f, 1.0f},
        {EaseOutBack, 1.0f, 1.0f},
        {EaseOutQuad, 0.5f, 0.75f},
        {EaseOutQuart, 1.0f, 1.0f},
        {EaseOutExpo, 1.0f, 1.0f},
        {EaseOutExpo, 0.0f, 0.0f},
        {EaseOutElastic, 1.0f, 1.0f},
        {EaseOutBounce, 1.0f, 1.0f},
        {EaseOutBounce, 0.2f, 0.3025f},
        {EaseInOutSine, 0.5f, 0.5f},
        {EaseInOutCubic, 0.5f, 0.5f},
        {EaseInOutCubic, 0.25f, 0.0625f},
        {EaseInOutQuint, 1.0f, 1.0f},
        {EaseInOutCirc, 0.5f, 0.5f},
        {EaseInOutBack, 0.5f, 0.5f},
        {EaseInOutQuad, 0.5f, 0.5f},
        {EaseInOutQuart, 0.5f, 0.5f},
        {EaseInOutExpo, 0.5f, 0.5f},
        {EaseInOutExpo, 1.0f, 1.0f},
        {EaseInOutElastic, 0.0f, 0.0f},
        {EaseInOutElastic, 1.0f, 1.0f},
        {EaseInOutBounce, 0.5f, 0.5f},
        {EaseInOutBounce, 1.0f, 1.0f},
    };
    for (CurveCase const& c : cases)
    {
        EXPECT_NEAR(LerpFactor(c.kind, c.t), c.expected, 1e-5f) << Vantle::UIAnimationLerp::Serialize(c.kind)._GetPtr() << " at " << c.t;
    }
}

TEST(UIAnimationLerpTest, EveryFormulaCurveStartsAtZeroAndEndsAtOne)
{
    for (i32 kind = 0; kind < kCurveCount; ++kind)
    {
        // These three do not have to meet both ends. By the table above, SCurve starts at about
        // 0.0025 and Snap is 0 at time 1.
        if (kind == Sin || kind == SCurve || kind == Snap)
            continue;
        EXPECT_NEAR(LerpFactor(kind, 0.0f), 0.0f, 1e-6f) << Vantle::UIAnimationLerp::Serialize(kind)._GetPtr();
        EXPECT_NEAR(LerpFactor(kind, 1.0f), 1.0f, 1e-6f) << Vantle::UIAnimationLerp::Serialize(kind)._GetPtr();
    }
}

// Both sides of the valid range have to be caught before a kind is used: kCurveCount is the first
// value past the end and -7 lies below the start. Each returns the time unchanged.
TEST(UIAnimationLerpTest, KindsOutsideTheTableEaseLinearly)
{
    EXPECT_FLOAT_EQ(LerpFactor(Invalid, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(LerpFactor(kCurveCount, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(LerpFactor(-7, 0.3f), 0.3f);
}

TEST(UIAnimationLerpTest, TimeIsNotClamped)
{
    // The circle curve takes the square root of 1 - t * t, which is negative at 1.5 and gives NaN.
    // Callers must keep the time within 0 to 1 for such curves.
    EXPECT_TRUE(std::isnan(LerpFactor(EaseInCirc, 1.5f)));
    EXPECT_FLOAT_EQ(LerpFactor(Linear, 1.5f), 1.5f);
}

// Names match only in their exact case. An unknown name and the text "Invalid" give the same
// result, so a caller cannot tell a misspelling from a deliberate Invalid.
TEST(UIAnimationLerpTest, NamesRoundTripWithCase)
{
    EXPECT_EQ(Vantle::UIAnimationLerp::Deserialize(AsciiString("EaseInSine")), EaseInSine);
    EXPECT_EQ(Vantle::UIAnimationLerp::Deserialize(AsciiString("easeinsine")), Invalid);
    EXPECT_EQ(Vantle::UIAnimationLerp::Deserialize(AsciiString("Invalid")), Invalid);
    EXPECT_EQ(Vantle::UIAnimationLerp::Deserialize(AsciiString("")), Invalid);
    EXPECT_STREQ(Vantle::UIAnimationLerp::Serialize(kCurveCount)._GetPtr(), "Invalid");
    EXPECT_STREQ(Vantle::UIAnimationLerp::Serialize(Invalid)._GetPtr(), "Invalid");
    EXPECT_STREQ(Vantle::UIAnimationLerp::Serialize(EaseInOutBounce)._GetPtr(), "EaseInOutBounce");
    // The round trip also proves that no two curves share a name, since a duplicate would come
    // back as the wrong kind.
    for (i32 kind = 0; kind < kCurveCount; ++kind)
        EXPECT_EQ(Vantle::UIAnimationLerp::Deserialize(Vantle::UIAnimationLerp::Serialize(kind)), kind);
}

TEST(UIAnimationLerpTest, SerializedNamesListsTheCurvesInKindOrder)
{
    std::vector<AsciiString> const names = GetSerializedLerpFunctions();
    // An assertion that ends the test, because the lines below index into the list.
    ASSERT_EQ(names.size(), 39u);
    EXPECT_STREQ(names.front()._GetPtr(), "Linear");
    EXPECT_STREQ(names[7]._GetPtr(), "HardOutEaseIn");
    EXPECT_STREQ(names.back()._GetPtr(), "EaseInOutBounce");
}

} // namespace
} // namespace Vantle
