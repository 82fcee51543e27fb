/*
 * Tests the lookup-table trigonometry, integer helpers and small geometry functions of Math, plus
 * DegreeAngle::SmallestDelta. Table angles are 16-bit with 0x10000 as a full turn, while
 * SmallestDelta works in degrees. Most tests run a list of cases through one function and compare
 * exactly, so a change to a lookup table or to the order of float operations can fail them.
 */
#include "core/math/DegreeAngle.h"
#include "core/math/Math.h"

#include <cmath>
#include <gtest/gtest.h>

namespace MathTestLocal
{

// sin(pi) as the table stores it: the table was built with pi taken as 3.14159.
const float kTableSinHalfTurn = 0x1.6428a6p-19f;
// Arctangent table entry for the ratio 0.5.
const unsigned int kAtanHalf = 4836;

} // namespace MathTestLocal

TEST(MathTest, SineAndCosineTablesAtKeyAngles)
{
    struct Case
    {
        unsigned short angle;
        float sine;
        float cosine;
    };
    // The cosine is read from the sine table a quarter turn, 1024 entries, further on. At 0xC000
    // that is 3072 + 1024 = 4096, which wraps to entry 0 and gives exactly 0, while at 0x4000 it
    // is entry 2048, slightly off zero. The table's inexact pi also makes sine and cosine differ a
    // little at 0x2000.
    const Case cases[] = {
        {0x0000, 0.0f, 1.0f},
        {0x4000, 1.0f, MathTestLocal::kTableSinHalfTurn},
        {0x8000, MathTestLocal::kTableSinHalfTurn, -1.0f},
        {0xC000, -1.0f, 0.0f},
        {0x2000, 0x1.6a09d6p-1f, 0x1.6a0a16p-1f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.sine, Math::SinIdx(c.angle)) << "angle " << c.angle;
        EXPECT_EQ(c.cosine, Math::CosIdx(c.angle)) << "angle " << c.angle;
    }
}

TEST(MathTest, TableIndexIsAngleOverSixteenAndCosineWraps)
{
    // Angles 0 to 15 share table entry 0.
    EXPECT_EQ(0.0f, Math::SinIdx(15));
    EXPECT_NE(0.0f, Math::SinIdx(16));
    // The cosine of the last step reads entry (4095 + 1024) mod 4096 = 1023.
    EXPECT_EQ(Math::SinIdx(1023 * 16), Math::CosIdx(0xFFFF));
    EXPECT_LT(Math::CosIdx(0xFFFF), 1.0f);
}

TEST(MathTest, Atan2IdxAxesDiagonalsAndOctants)
{
    struct Case
    {
        float y;
        float x;
        unsigned short expected;
    };
    const unsigned int t = MathTestLocal::kAtanHalf;
    // The steep and mirrored cases derive from the one entry for 0.5 by symmetry about the axes.
    // For y 1 and x 0.5 the angle is 0x4000 - 4836 = 11548. The zero vector has no direction and
    // gives 0.
    const Case cases[] = {
        {0.0f, 0.0f, 0x0000},
        {0.0f, 1.0f, 0x0000},
        {0.0f, -1.0f, 0x8000},
        {1.0f, 0.0f, 0x4000},
        {-1.0f, 0.0f, 0xC000},
        {1.0f, 1.0f, 0x2000},
        {1.0f, -1.0f, 0x6000},
        {-1.0f, -1.0f, 0xA000},
        {-1.0f, 1.0f, 0xE000},
        {0.5f, 1.0f, static_cast<unsigned short>(t)},
        {1.0f, 0.5f, static_cast<unsigned short>(0x4000 - t)},
        {1.0f, -0.5f, static_cast<unsigned short>(0x4000 + t)},
        {0.5f, -1.0f, static_cast<unsigned short>(0x8000 - t)},
        {-0.5f, -1.0f, static_cast<unsigned short>(0x8000 + t)},
        {-1.0f, -0.5f, static_cast<unsigned short>(0xC000 - t)},
        {-1.0f, 0.5f, static_cast<unsigned short>(0xC000 + t)},
        {-0.5f, 1.0f, static_cast<unsigned short>(0x10000 - t)},
        // A tiny negative angle reads table entry 0 and wraps 0x10000 to 0.
        {-1e-30f, 1.0f, 0x0000},
        {NAN, 1.0f, 0x0000},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Math::Atan2Idx(c.y, c.x)) << "y " << c.y << " x " << c.x;
    }
}

TEST(MathTest, AcosIdxMapsRangeToHalfTurnAndClampsOutsideIt)
{
    struct Case
    {
        float x;
        unsigned short expected;
    };
    // Results use the same 16-bit units, so an input of 0 gives a quarter turn, 16384. NaN gives
    // the same result as 1.
    const Case cases[] = {
        {1.0f, 0}, {-1.0f, 32768}, {0.0f, 16384}, {2.0f, 0}, {-2.0f, 32768}, {NAN, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Math::AcosIdx(c.x)) << "x " << c.x;
    }
}

TEST(MathTest, PowersOfTwoAtEdges)
{
    struct Case
    {
        unsigned int value;
        unsigned int next;
        unsigned int previous;
    };
    // A power of two maps to itself both ways. Above 0x80000000 the next power would be 2^32,
    // which does not fit and comes out as 0, so callers must be ready for that.
    const Case cases[] = {
        {0u, 0u, 1u},
        {1u, 1u, 1u},
        {2u, 2u, 2u},
        {3u, 4u, 2u},
        {16u, 16u, 16u},
        {17u, 32u, 16u},
        {0x80000000u, 0x80000000u, 0x80000000u},
        {0x80000001u, 0u, 0x80000000u},
        {0xFFFFFFFFu, 0u, 0x80000000u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.next, Math::GetNextPow2(c.value)) << c.value;
        EXPECT_EQ(c.previous, Math::GetPreviousPow2(c.value)) << c.value;
    }
}

TEST(MathTest, GreatestCommonDivisor)
{
    struct Case
    {
        unsigned int a;
        unsigned int b;
        unsigned int expected;
    };
    // With one zero the other number is the answer. Two zeros give 0, which must not be used as a
    // divisor.
    const Case cases[] = {{12, 18, 6}, {18, 12, 6}, {7, 0, 7}, {0, 7, 7}, {0, 0, 0}, {17, 5, 1}, {1920, 1080, 120}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Math::GreatestCommonDivisor(c.a, c.b)) << c.a << ", " << c.b;
    }
}

TEST(MathTest, SmallestDeltaTurnsTheShortWay)
{
    struct Case
    {
        float a;
        float b;
        float expected;
    };
    // The result is a - b brought into the range above -180 up to and including 180: 350 - 10 =
    // 340 becomes -20, and exactly half a turn stays positive.
    const Case cases[] = {
        {350.0f, 10.0f, -20.0f}, {10.0f, 350.0f, 20.0f}, {190.0f, 0.0f, -170.0f},
        {0.0f, 190.0f, 170.0f},  {180.0f, 0.0f, 180.0f}, {10.0f, 20.0f, -10.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, DegreeAngle::SmallestDelta(c.a, c.b)) << c.a << ", " << c.b;
    }
}

TEST(MathTest, PointOnPlaneSideGivesSignedDistance)
{
    const _Vector3<float> planePoint(0.0f, 0.0f, 1.0f);
    const _Vector3<float> normal(0.0f, 0.0f, 1.0f);
    struct Case
    {
        float z;
        float distance;
        bool inFront;
    };
    // With this normal only z counts: 5 - 1 = 4. A point on the plane has distance 0 and is not in
    // front.
    const Case cases[] = {{5.0f, 4.0f, true}, {1.0f, 0.0f, false}, {-2.0f, -3.0f, false}};
    for (const Case& c : cases)
    {
        // The marker 99 shows that the distance is written even when the function returns false.
        float distance = 99.0f;
        EXPECT_EQ(c.inFront, Math::PointOnPlaneSide(_Vector3<float>(3.0f, -7.0f, c.z), planePoint, normal, distance));
        EXPECT_EQ(c.distance, distance);
    }
}

TEST(MathTest, ClosestPointOnLine)
{
    struct Case
    {
        _Vector3<float> a;
        _Vector3<float> b;
        _Vector3<float> p;
        _Vector3<float> expected;
    };
    // Results start with z = 42: horizontal and vertical lines leave it, others set it to 0.
    const Case cases[] = {
        {{0.0f, 2.0f, 7.0f}, {5.0f, 2.0f, 9.0f}, {3.0f, 8.0f, 1.0f}, {3.0f, 2.0f, 42.0f}},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, 0.0f}, {4.0f, 3.0f, 1.0f}, {1.0f, 3.0f, 42.0f}},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, {5.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        _Vector3<float> result(-1.0f, -1.0f, 42.0f);
        // In the last case, direction (1, 2) and point (5, 0) give a factor of 5 / 5 = 1, so the
        // foot is (1, 2).
        Math::ClosestPointOnLine(c.a, c.b, c.p, result);
        EXPECT_EQ(c.expected, result);
    }
}

TEST(MathTest, SqrtAndDeferredDivision)
{
    EXPECT_EQ(4.0f, Math::Sqrt(16.0f));
    EXPECT_EQ(std::sqrt(2.0f), Math::Sqrt(2.0f));
    // The set call has to come first. Reading does not use up the quotient, so a second get
    // returns it again.
    Math::DivAsyncSet(1.0f, 4.0f);
    EXPECT_EQ(0.25f, Math::DivAsyncGet());
    EXPECT_EQ(0.25f, Math::DivAsyncGet());
}

TEST(MathTest, Constants)
{
    EXPECT_EQ(3.1415927f, Math::Pi);
    EXPECT_EQ(0.017453292f, Math::MultiplierDegreesToRadians);
}
