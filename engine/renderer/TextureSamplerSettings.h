#pragma once

namespace Vantle
{

/// How textures are sampled: filters and wrap modes. The numbering is read from data files and
/// passed around as numbers, so it must not change.
class TextureSamplerSettings
{
public:
    enum TEXTURE_FILTER_TYPES : int
    {
        FILTER_NEAREST = 0,
        FILTER_LINEAR = 1,
        FILTER_NEAREST_MIPMAP_NEAREST = 2,
        FILTER_LINEAR_MIPMAP_NEAREST = 3,
        FILTER_NEAREST_MIPMAP_LINEAR = 4,
        FILTER_LINEAR_MIPMAP_LINEAR = 5,
        /// The display manager's current filter.
        FILTER_DEFAULT = 6,
    };

    /// 0 repeats; any other value clamps to the edge.
    enum TEXTURE_WRAP_TYPES : int
    {
        WRAP_REPEAT = 0,
        WRAP_CLAMP_TO_EDGE = 1,
    };
};

} // namespace Vantle
