#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

/// How the cells of one heat-map record are stored.
namespace SerializedTouchHeatMapCompression
{
enum Type : u32
{
    /// One float per cell.
    SERIALIZEDTOUCHHEATMAPCOMPRESSION_RAW = 0,
    /// The raw floats inside a zlib block.
    SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_DEC32 = 1,
    /// 24-bit fixed point between the map's minimum and maximum, inside a zlib block.
    SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24 = 2,
};
} // namespace SerializedTouchHeatMapCompression

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
