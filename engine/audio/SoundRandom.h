#pragma once

#include "core/math/Random.h"

/// The generator that sound variation draws from: a cue's volume and pitch, which of a line's
/// voices speaks. Sound is not game behaviour, and a cue that finds no device plays nothing and so
/// draws nothing: drawing from the game's generator would make the game's sequence, and so a
/// replay, depend on the sound device.
class SoundRandom
{
public:
    /// The sound generator; seeded from the clock until `Seed` is called.
    static Math::Random& Get();
    /// Restarts the sound sequence from a seed, so seeded runs sound alike too.
    static void Seed(u64 seed);
};
