#pragma once

#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureInfo.h"
#include "renderer/texturedata/TextureSource.h"

#include <cstdint>

namespace FuzzSupport
{

/// Layers and levels visited at most. A ".tex" header may declare up to 65535 of each for a file
/// that holds a few blocks (the rest read as empty), so the walk is bounded, not the reader.
const unsigned kMaxBlocksWalked = 1u << 16;

/// Does with a texture block what the renderer does: reads every byte of the layers and levels it
/// reports (so a sanitizer checks each one) and converts it to RGBA8 as an upload would.
inline void UseTextureBlock(Vantle::TextureSource::Data const& data)
{
    namespace TI = Vantle::TextureInfo;
    typedef TI::ChannelDescription Channel;
    uint8_t sum = 0;
    unsigned walked = 0;
    for (unsigned layer = 0; layer < data.info.layers && walked < kMaxBlocksWalked; ++layer)
    {
        for (unsigned mip = 0; mip < data.info.mipmaps && walked < kMaxBlocksWalked; ++mip, ++walked)
        {
            unsigned size = 0;
            u8 const* bytes = data.GetLayer(layer, mip, size);
            for (unsigned i = 0; bytes != nullptr && i < size; ++i)
            {
                sum = uint8_t(sum + bytes[i]);
            }
        }
    }
    // Keeps the reads from being optimised away.
    asm volatile("" : : "r"(sum));
    TI::PixelFormat const rgba(TI::Compression(), TI::NumberFormat(), {Channel::CHANNEL_R, 8},
                               {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_A, 8});
    Vantle::TextureConverter::TryConvertCleanup(Vantle::TextureConverter::TryConvert(&data, rgba));
}

} // namespace FuzzSupport
