/*
 * Turns a 64-bit linear congruential state into integers and floats. Every draw goes through Step
 * exactly once, whatever range is asked for, so the sequence advances by one place per draw.
 * Results are scaled from the high half of the state, because the low bits of such a generator
 * repeat after short periods.
 */
#include "core/math/Random.h"

#include <ctime>

namespace
{
namespace RandomLocal
{

const u64 kMicrosecondsPerSecond = 1000000ull;
const u64 kNanosecondsPerMicrosecond = 1000ull;
const u64 kUnitSteps = 0x7FFFFull;
const float kUnitDivisor = 524287.0f;

// The engine clock is not available to this layer yet; this reads the same monotonic clock
// it is defined on.
u64 ReadMicroseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u64>(now.tv_sec) * kMicrosecondsPerSecond
           + static_cast<u64>(now.tv_nsec) / kNanosecondsPerMicrosecond;
}

} // namespace RandomLocal
} // namespace

namespace Math
{

Random g_random;

Random::Random()
    : m_state(RandomLocal::ReadMicroseconds() & 0xFFFFFFFFull),
      m_multiplier(kDefaultMultiplier),
      m_increment(kDefaultIncrement)
{
}

Random::Random(u64 state) : m_state(state), m_multiplier(kDefaultMultiplier), m_increment(kDefaultIncrement)
{
}

u64 Random::Step()
{
    m_state = m_state * m_multiplier + m_increment;
    return m_state;
}

u32 Random::NextU32()
{
    return static_cast<u32>(Step() >> 32);
}

u32 Random::NextBelow(u32 n)
{
    // Drawn before the test, so the special cases use up one step too.
    const u32 h = NextU32();
    if (n == 0 || n == 0xFFFFFFFFu)
    {
        return h;
    }
    // For n = 6 and h = 0x80000000 the high half of the product is 3.
    return static_cast<u32>((static_cast<u64>(n) * h) >> 32);
}

float Random::NextUnit()
{
    const u32 h = NextU32();
    // The largest h gives 524286 steps, so the quotient below stays under 1.
    const u32 steps = static_cast<u32>((static_cast<u64>(h) * RandomLocal::kUnitSteps) >> 32);
    return static_cast<float>(steps) / RandomLocal::kUnitDivisor;
}

float Random::NextFloat(float width)
{
    return NextUnit() * width;
}

} // namespace Math
