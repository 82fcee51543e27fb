#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace FontAlignment
{

/// Alignment bits of laid-out text. Value and 3 is horizontal, value and 12 vertical; the two
/// box variants stand on their own.
enum Type : u32
{
    FONTALIGNMENT_LEFT = 1,
    FONTALIGNMENT_RIGHT = 2,
    FONTALIGNMENT_HCENTRE = 3,
    FONTALIGNMENT_TOP = 4,
    FONTALIGNMENT_BOTTOM = 8,
    FONTALIGNMENT_VCENTRE = 12,
    /// Centres vertically and right-aligns only lines wider than the box.
    FONTALIGNMENT_CENTRE_RIGHT_WHEN_WIDER = 32,
    /// Places box lines from the top edge by the point size in use.
    FONTALIGNMENT_TOP_BY_SIZE = 64,

    FONTALIGNMENT_HORIZONTAL_MASK = 3,
    FONTALIGNMENT_VERTICAL_MASK = 12,
};

} // namespace FontAlignment
} // namespace Vantle
