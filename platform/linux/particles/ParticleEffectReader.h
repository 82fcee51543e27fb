#pragma once

#include "platform/linux/particles/ParticleEffectData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ParticleKit
{

// Reads an effect file (FORMAT.md) from memory. Every count, length and index is checked against
// the bytes that remain and the limits of ParticleEffectData.h; a bad file is refused whole,
// with the reason in `error`.
bool ReadEffectFile(uint8_t const* bytes, size_t size, EffectFileData& data, std::string& error);

} // namespace ParticleKit
