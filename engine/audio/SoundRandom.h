#pragma once

#include "core/math/Random.h"

namespace Vantle
{

/// The generator that sound variation draws from: a cue's volume and pitch, which of a line's
/// voices speaks. Sound is not game behaviour, and whether a cue plays at all (and so draws)
/// depends on things outside the game's frames: a cue refused because its voices are still busy
/// waits on the mixer, which plays in real time, and a cue with no device plays nothing. Drawing
/// from the game's generator would make the game's sequence, and so a seeded replay, depend on
/// the machine's load and on its sound device. The sound manager owns one.
class SoundRandom
{
public:
    /// The sound generator; seeded from the clock until `Seed` is called.
    Math::Random& Get() { return m_random; }
    /// Restarts the sound sequence from a seed, so seeded runs sound alike too.
    void Seed(u64 seed);

private:
    Math::Random m_random;
};

} // namespace Vantle
