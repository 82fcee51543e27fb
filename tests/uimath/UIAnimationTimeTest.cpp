/*
 * Checks how an animation time clamps, converts and saturates between float seconds and unsigned
 * milliseconds, then the text parsing of two screen enumerations and the shared empty selection
 * item. The argument's type picks the unit for assignment, so the f and u suffixes carry meaning
 * here. The tests share no mutable state and can run in any order.
 */
#include "uimath/UIAnimationTime.h"

#include "uimath/UIManagerSelectedItemEmpty.h"
#include "uimath/UIScaleToViewportMode.h"
#include "uimath/UIScreenTransition.h"

#include <gtest/gtest.h>

namespace UIAnimationTimeTestLocal
{
using namespace Vantle;

TEST(UIAnimationTimeTest, SecondsNeverGoNegative)
{
    UIAnimationTime const negative = UIAnimationTime::FromSeconds(-0.5f);
    EXPECT_EQ(negative.Seconds(), 0.0f);
    EXPECT_EQ(negative.Millis(), 0u);
    EXPECT_TRUE(negative.IsZero());

    UIAnimationTime time = UIAnimationTime::FromSeconds(0.25f);
    time -= 0.5f;
    EXPECT_EQ(time.Seconds(), 0.0f);
    EXPECT_EQ(time.Millis(), 0u);

    // The sum would be -2 seconds; the clamp applies to results of arithmetic as well as to direct
    // construction.
    UIAnimationTime const sum = UIAnimationTime::FromSeconds(1.0f) + (-3.0f);
    EXPECT_TRUE(sum.IsZero());
}

TEST(UIAnimationTimeTest, SecondsAndMillisAgree)
{
    EXPECT_EQ(UIAnimationTime::FromSeconds(1.5f).Millis(), 1500u);
    EXPECT_FLOAT_EQ(UIAnimationTime::FromMillis(1500u).Seconds(), 1.5f);
    // Half a millisecond rounds up.
    EXPECT_EQ(UIAnimationTime::FromSeconds(0.0015f).Millis(), 2u);

    UIAnimationTime time;
    time = 2.0f;
    EXPECT_EQ(time.Millis(), 2000u);
    // The unsigned literal means milliseconds: 250u is a quarter second, while 250.0f would be 250
    // seconds.
    time = 250u;
    EXPECT_FLOAT_EQ(time.Seconds(), 0.25f);
    time += 0.75f;
    EXPECT_EQ(time.Millis(), 1000u);
    time.SetZero();
    EXPECT_TRUE(time.IsZero());
    EXPECT_EQ(time.Millis(), 0u);
}

TEST(UIAnimationTimeTest, InfinityIsAllMillisecondBits)
{
    EXPECT_TRUE(UIAnimationTime::FromMillis(0xFFFFFFFFu).IsInfinity());
    EXPECT_TRUE(UIAnimationTime::Infinity.IsInfinity());
    // 4294967.295 seconds has no exact float. Floats of this size are 0.5 apart, so it rounds up
    // to 4294967.5, which is 4294967500 ms and more than 32 bits hold.
    EXPECT_FLOAT_EQ(UIAnimationTime::Infinity.Seconds(), 4294967.5f);
    EXPECT_FALSE(UIAnimationTime::Zero.IsInfinity());
    EXPECT_TRUE(UIAnimationTime::Zero.IsZero());
    // Infinity's own seconds lead back to infinity, not to a wrapped count.
    EXPECT_TRUE(UIAnimationTime::FromSeconds(UIAnimationTime::Infinity.Seconds()).IsInfinity());
}

TEST(UIAnimationTimeTest, ScreenEnumerationsIgnoreCase)
{
    struct TransitionCase
    {
        char const* m_text;
        int m_value;
    };
    TransitionCase const transitions[] = {{"sweepleft", 2}, {"None", 0}, {"ZOOM", 1}, {"Slide", -1},
                                          {"Invalid", -1},  {"", -1},    {nullptr, -1}};
    for (TransitionCase const& entry : transitions)
    {
        EXPECT_EQ(UIScreenTransition::Deserialize(entry.m_text), entry.m_value)
            << (entry.m_text ? entry.m_text : "(null)");
    }
    // The trailing space in the last entry makes it unknown: the text is matched whole, without
    // trimming.
    TransitionCase const modes[] = {{"SCALE", 4},  {"keepaspect", 1}, {"ScaleX", 2},  {"scaley", 3},
                                    {"none", 0},   {"Invalid", -1},   {"Scale ", -1}};
    for (TransitionCase const& entry : modes)
    {
        EXPECT_EQ(UIScaleToViewportMode::Deserialize(entry.m_text), entry.m_value) << entry.m_text;
    }
}

TEST(UIAnimationTimeTest, EmptySelectionItems)
{
    QuoinUI::UIManagerSelectedItemEmpty const other;
    QuoinUI::UIManagerSelectedItemEmpty const& shared = QuoinUI::UIManagerSelectedItemEmpty::Instance;
    EXPECT_TRUE(shared.IsEmpty());
    EXPECT_TRUE(shared.Equals(other));
    // An empty item clones to null, so code that clones selection items must cope with a null
    // result.
    EXPECT_EQ(shared.Clone(), nullptr);
    EXPECT_EQ(shared.GetType(), QuoinUI::UIManagerSelectedItemType::UIMANAGERSELECTEDITEMTYPE_EMPTY);
    EXPECT_STREQ(shared.ToString()._GetPtr(), "UIManagerSelectedItemEmpty");
    // The qualified name bypasses any override and reaches the base class text.
    EXPECT_STREQ(shared.QuoinUI::UIManagerSelectedItemGeneric::ToString()._GetPtr(), "UIManagerSelectedItemGeneric");
}

} // namespace UIAnimationTimeTestLocal
