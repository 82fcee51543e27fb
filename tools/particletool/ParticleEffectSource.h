#pragma once

#include "platform/linux/particles/ParticleEffectData.h"

#include <json/value.h>

#include <string>

namespace Vantle
{

/// The readable source of an effect file: a JSON object with "images" (each drawn by the tool
/// from a shape) and "emitters". Described in the README of data/particles.
class ParticleEffectSource
{
public:
    /// Fills `data` from the source, drawing and encoding every image; false with the reason.
    static bool Build(Json::Value const& root, ParticleKit::EffectFileData& data, std::string& error);
    /// Draws one image (white, the shape in the alpha channel) as bytes blue, green, red, alpha.
    static bool DrawImage(std::string const& shape, int size, float softness, std::vector<unsigned char>& bgra,
                          std::string& error);
};

} // namespace Vantle
