/*
 * Pins the generator's arithmetic with exact numbers: a 64-bit state is multiplied and incremented
 * modulo 2^64, and the high word of the new state is the draw. The bounded, unit and float draws
 * are then checked as scalings of that word. Generators built from one seed must agree draw for
 * draw, which the literal tables and the paired generators rely on.
 */
#include "core/math/Random.h"

#include <gtest/gtest.h>

namespace RandomTestLocal
{

// The literal draws in the tests below follow from this value, so changing it means working out
// those tables again.
const u64 kSeed = 12345;

} // namespace RandomTestLocal

TEST(RandomTest, FirstStepFromZeroGivesIncrementAndHighWordZero)
{
    // State 0 becomes 0 * multiplier + 2531011, which fits in the low word, so the first draw is
    // 0. The second step wraps modulo 2^64 and reaches the high word.
    Math::Random random(0);
    EXPECT_EQ(0u, random.NextU32());
    EXPECT_EQ(2531011ull, random.m_state);
    EXPECT_EQ(0x7188D00Cu, random.NextU32());
    EXPECT_EQ(2531011ull * 0x5D588B656C078965ull + 2531011ull, random.m_state);
}

TEST(RandomTest, NextU32SequenceFromFixedSeed)
{
    const u32 expected[] = {0x62DA0DD6u, 0x33271C22u, 0x4A104583u, 0x212F1D2Cu, 0x910DC747u};
    Math::Random random(RandomTestLocal::kSeed);
    for (u32 value : expected)
    {
        EXPECT_EQ(value, random.NextU32());
    }
}

TEST(RandomTest, NextBelowScalesHighWordAndPassesEdgeBoundsThrough)
{
    // A plain bound gives h * n >> 32: for n = 10, 0x4A104583 is about 0.289 of 2^32, so 2.89
    // truncates to 2. For n = 0xFFFFFFFE the product falls about 1.13 short of h, which truncates
    // to h - 2.
    struct Case
    {
        u32 n;
        u32 expected;
    };
    // Consecutive draws from the fixed seed; h runs 0x62DA0DD6, 0x33271C22, 0x4A104583,
    // 0x212F1D2C, 0x910DC747, 0x61AE7757.
    const Case cases[] = {
        {0u, 0x62DA0DD6u},          // n = 0 gives h itself
        {1u, 0u},
        {10u, 2u},
        {0xFFFFFFFFu, 0x212F1D2Cu}, // all bits set gives h itself, not h - 1
        {0xFFFFFFFEu, 2433599301u},
        {1000u, 381u},
    };
    Math::Random random(RandomTestLocal::kSeed);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, random.NextBelow(c.n)) << "n = " << c.n;
    }
}

TEST(RandomTest, NextBelowOneIsAlwaysZero)
{
    Math::Random random(RandomTestLocal::kSeed);
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_EQ(0u, random.NextBelow(1));
    }
}

TEST(RandomTest, NextUnitHasNineteenBitSteps)
{
    // The values are multiples of 1/524287: the first draw, 0x62DA0DD6, scales to 202448, and
    // 202448 / 524287 is about 0.38614.
    const float expected[] = {0x1.8b6832p-2f, 0x1.993834p-3f, 0x1.2840a6p-2f, 0x1.097822p-3f};
    Math::Random random(RandomTestLocal::kSeed);
    for (float value : expected)
    {
        EXPECT_EQ(value, random.NextUnit());
    }
}

TEST(RandomTest, NextUnitStaysBelowOneForLargestHighWord)
{
    // A state just below a multiple of 2^32 makes the next high word depend on the step, so
    // search for a state whose next draw has h = 0xFFFFFFFF by running the inverse step.
    const u64 multiplierInverse = [] {
        // Newton's iteration for the inverse of an odd number modulo 2^64. The start value 1 is
        // right in its lowest bit and each round doubles the number of right bits, so six rounds
        // reach 64. The unsigned wraparound is part of the method.
        u64 inverse = 1;
        for (int i = 0; i < 6; ++i)
        {
            inverse *= 2 - Math::Random::kDefaultMultiplier * inverse;
        }
        return inverse;
    }();
    const u64 target = 0xFFFFFFFF00000000ull;
    // Undoes one step, so the first draw lands exactly on target.
    Math::Random random((target - Math::Random::kDefaultIncrement) * multiplierInverse);
    EXPECT_EQ(524286.0f / 524287.0f, random.NextUnit());
    EXPECT_EQ(target, random.m_state);
}

TEST(RandomTest, NextFloatScalesUnitByWidth)
{
    Math::Random a(RandomTestLocal::kSeed);
    Math::Random b(RandomTestLocal::kSeed);
    EXPECT_EQ(a.NextUnit() * 40.0f, b.NextFloat(40.0f));
}

TEST(RandomTest, CopyContinuesTheSameSequenceIndependently)
{
    Math::Random original(RandomTestLocal::kSeed);
    original.NextU32();
    Math::Random copy = original;
    const u32 fromCopy = copy.NextU32();
    EXPECT_EQ(fromCopy, original.NextU32());
    EXPECT_EQ(copy.m_state, original.m_state);
}

TEST(RandomTest, ClockSeededGeneratorUsesStandardConstantsAndThirtyTwoBitSeed)
{
    Math::Random random;
    EXPECT_EQ(0x5D588B656C078965ull, random.m_multiplier);
    EXPECT_EQ(2531011ull, random.m_increment);
    EXPECT_LE(random.m_state, 0xFFFFFFFFull);
    EXPECT_EQ(0x5D588B656C078965ull, Math::g_random.m_multiplier);
    EXPECT_EQ(2531011ull, Math::g_random.m_increment);
}
