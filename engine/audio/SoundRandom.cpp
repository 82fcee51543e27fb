/*
 * Replaces the whole generator, so no earlier draw affects the seeded sequence.
 */
#include "audio/SoundRandom.h"

namespace Vantle
{

void SoundRandom::Seed(u64 seed)
{
    m_random = Math::Random(seed);
}

} // namespace Vantle
