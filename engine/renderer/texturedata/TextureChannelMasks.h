#pragma once

#include "core/base/Types.h"
#include "renderer/texturedata/TextureInfo.h"

namespace Vantle
{

/// Builds raw pixel formats from channel bit masks, as DDS headers and
/// FreeImage bitmaps describe their pixels.
namespace TextureChannelMasks
{
    struct Candidate
    {
        u32 mask;
        TextureInfo::ChannelDescription::ChannelType type;
    };

    /// Span of the mask from its lowest to its highest set bit; 0 for an empty mask.
    unsigned GetMaskWidth(u32 mask);

    /// Sorts the candidates by mask, largest first (ties keep their order); the
    /// first four become the channels, those of width 0 typed X. The pixel is
    /// grouped N x 1 with N its byte count.
    TextureInfo::PixelFormat MakeRawFormat(Candidate* candidates, unsigned count);
} // namespace TextureChannelMasks

} // namespace Vantle
