#include "audio/SoundRandom.h"

namespace
{
namespace SoundRandomLocal
{
Math::Random s_random;
} // namespace SoundRandomLocal
} // namespace

Math::Random& SoundRandom::Get()
{
    return SoundRandomLocal::s_random;
}

void SoundRandom::Seed(u64 seed)
{
    SoundRandomLocal::s_random = Math::Random(seed);
}
