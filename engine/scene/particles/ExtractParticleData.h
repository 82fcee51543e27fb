#pragma once

#include "platform/linux/particles/MagicParticles.h"

#include <cstdint>

namespace Vantle
{

/// One particle's quad as the particle kit delivers it, with the atlas its texture coordinates
/// refer to.
struct ExtractParticleData
{
    MAGIC_PARTICLE_VERTEXES vertexes;
    int32_t atlasIndex;
};

} // namespace Vantle
