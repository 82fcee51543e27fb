/*
 * Checks a float kept from zero up to but not including 360, whether it comes in through
 * construction, assignment or arithmetic, and the signed shortest turn between two such values.
 */
#include "core/base/WrappingElement.h"

#include <gtest/gtest.h>

namespace WrappingElementTestLocal
{

typedef WrappingElement<float, 360> Angle;

} // namespace WrappingElementTestLocal

TEST(WrappingElementTest, WrapBringsAnglesIntoOneTurn)
{
    struct Case
    {
        float value;
        float wrapped;
    };
    // Negative input must end up in range too: -3590 plus ten turns of 360 is 10. These values are
    // exact in float, so EXPECT_EQ can compare them.
    const Case cases[] = {
        {0.0f, 0.0f},     {10.0f, 10.0f},  {359.5f, 359.5f}, {360.0f, 0.0f}, {370.0f, 10.0f},
        {720.0f, 0.0f},   {-10.0f, 350.0f}, {-360.0f, 0.0f}, {-3590.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.wrapped, WrappingElementTestLocal::Angle::Wrap(c.value)) << c.value;
        EXPECT_EQ(c.wrapped, WrappingElementTestLocal::Angle(c.value).Get()) << c.value;
    }
}

TEST(WrappingElementTest, ArithmeticKeepsTheValueWrapped)
{
    WrappingElementTestLocal::Angle angle(350.0f);
    angle += 20.0f;
    EXPECT_EQ(10.0f, angle.Get());
    angle -= 30.0f;
    EXPECT_EQ(340.0f, static_cast<float>(angle));
    angle = -90.0f;
    EXPECT_EQ(270.0f, angle.Get());
    EXPECT_EQ(0.0f, WrappingElementTestLocal::Angle().Get());
}

TEST(WrappingElementTest, DifferenceIsShortestTurnFromWrappedSecondToFirst)
{
    struct Case
    {
        float a;
        float b;
        float expected;
    };
    // The result is first minus second, brought within half a turn of zero: 10 - 350 = -340
    // becomes 20, and 0 - 181 becomes 179. Exactly half a turn stays +180.
    const Case cases[] = {
        {10.0f, 350.0f, 20.0f},
        {350.0f, 10.0f, -20.0f},
        {10.0f, 730.0f, 0.0f},   // b wraps to 10
        {200.0f, -160.0f, 0.0f}, // b wraps to 200
        {90.0f, 0.0f, 90.0f},
        {180.0f, 0.0f, 180.0f},
        {0.0f, 181.0f, 179.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, WrappingElementTestLocal::Angle::Difference(c.a, c.b)) << c.a << ", " << c.b;
    }
}
