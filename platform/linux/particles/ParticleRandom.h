#pragma once

#include <cstdint>

namespace ParticleKit
{

// A small permuted congruential generator: the same seed gives the same sequence on every
// machine, which is what makes a simulation repeatable.
class ParticleRandom
{
public:
    explicit ParticleRandom(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed)
    {
        m_state = 0;
        Next();
        m_state += seed;
        Next();
    }

    uint32_t Next()
    {
        uint64_t const old = m_state;
        m_state = old * 6364136223846793005ull + kIncrement;
        uint32_t const shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t const rotation = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // In [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

    // In [low, high]; low when the range is empty.
    float Range(float low, float high) { return high > low ? low + (high - low) * Unit() : low; }

private:
    static const uint64_t kIncrement = 1442695040888963407ull;

    uint64_t m_state = 0;
};

} // namespace ParticleKit
