#pragma once

#include "core/base/Types.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace Vantle
{

/// Writes an animation data file from its JSON description:
///
///     { "bones": [ { "name": "Hips", "parent": "-sceneroot-" }, { "name": "Spine", "parent": "Hips" } ],
///       "frames": [ [ { "rotation": [x, y, z, w], "scale": [x, y, z], "position": [x, y, z] }, ... ], ... ],
///       "materials": [ { "name": "glow", "frames": [ { "f_alphaLevelMod": 1.0 }, { "f_alphaLevelMod": 0.5 } ] } ] }
///
/// Each frame lists one key per bone, in bone order; a key's missing rotation is the identity,
/// its missing scale (1, 1, 1) and its missing position the origin. Each material frame is a
/// material data block applied over the frame before it; every material has the same number of
/// frames. "bones", "frames" and "materials" may each be left out.
class AnimDataWriter
{
public:
    /// The file's bytes, or false with error set for a description the file cannot hold.
    static bool Write(Json::Value const& description, std::vector<u8>& bytes, std::string& error);
};

} // namespace Vantle
