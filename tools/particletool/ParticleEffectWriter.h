#pragma once

#include "platform/linux/particles/ParticleEffectData.h"

#include <cstdint>
#include <vector>

namespace Vantle
{

/// Writes effect files in the particle kit's format (platform/linux/particles/FORMAT.md).
class ParticleEffectWriter
{
public:
    /// The file's bytes; every emitter carries the path of its folder.
    static std::vector<uint8_t> Write(ParticleKit::EffectFileData const& data);
};

} // namespace Vantle
