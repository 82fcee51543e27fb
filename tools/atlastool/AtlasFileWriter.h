#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

class TextureAtlas;

/// Writes an atlas in the version-3 file form the engine's atlas reader takes.
class AtlasFileWriter
{
public:
    /// The file bytes for `atlas`. With `embedded`, `pagePayloads[j]` is page j's picture file;
    /// otherwise `pageNames[j]` is the name of page j's picture file, relative to the atlas.
    static std::vector<u8> Write(TextureAtlas const& atlas, std::string const& name, bool embedded,
                                 std::vector<std::vector<u8>> const& pagePayloads,
                                 std::vector<std::string> const& pageNames);
};

} // namespace Vantle
