#pragma once

#include "core/base/Types.h"

namespace Math
{

// 64-bit linear congruential generator. Each draw first steps the state
// (state = state * multiplier + increment, modulo 2^64) and then uses the high 32 bits h of
// the new state. A plain value: copying it copies the sequence, which is how code that wants
// a private sequence branches off the shared one.
class Random
{
public:
    static constexpr u64 kDefaultMultiplier = 0x5D588B656C078965ull;
    static constexpr u64 kDefaultIncrement = 2531011ull;

    /// Seeds the state with the microsecond clock truncated to 32 bits.
    Random();
    /// Starts from the given state, with the standard multiplier and increment.
    explicit Random(u64 state);

    /// Steps the generator and returns the new state (some callers use its top bits directly).
    u64 Step();
    /// h.
    u32 NextU32();
    /// (n * h) >> 32, a value in [0, n); for n = 0 or n = 0xFFFFFFFF h itself.
    u32 NextBelow(u32 n);
    /// ((h * 0x7FFFF) >> 32) / 524287: a float in [0, 1) with 19-bit resolution.
    float NextUnit();
    /// NextUnit scaled by the width of a range starting at 0.
    float NextFloat(float width);

    u64 m_state;
    u64 m_multiplier;
    u64 m_increment;
};

/// The generator the game draws from; plain global, used from the game thread.
extern Random g_random;

} // namespace Math
