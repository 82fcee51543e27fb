/*
 * Fills a resized block from a raw one, level by level and layer by layer. The scaler is prepared
 * once for the sizes of a level and then reused for its layers, while a level that keeps its size
 * is copied. Layers that cannot be read stay zero, but a level that cannot be prepared fails the
 * whole block.
 */
#include "renderer/texturedata/TextureSourceScaler.h"

#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureLayerScaler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vantle
{

TextureSourceScaler::TextureSourceScaler(SmartPtr<TextureSource> const& base, ResizeMethod method)
    : TextureResizeTransform(base, method, "TextureSourceScaler")
{
}

bool TextureSourceScaler::FillResized(Data const* raw, TextureDataBuffer& result)
{
    unsigned pixelBytes = raw->info.pixelFormat.GetBitsPerPixel() / 8;
    TextureLayerScaler scaler;
    std::vector<u8> padded;
    for (unsigned mip = 0; mip < result.info.mipmaps; ++mip)
    {
        unsigned sourceWidth = raw->info.GetLevelWidth(mip);
        unsigned sourceHeight = raw->info.GetLevelHeight(mip);
        unsigned targetWidth = result.info.GetLevelWidth(mip);
        unsigned targetHeight = result.info.GetLevelHeight(mip);
        bool sameSize = sourceWidth == targetWidth && sourceHeight == targetHeight;
        if (!sameSize && !scaler.Prepare(raw->info, sourceWidth, sourceHeight, targetWidth, targetHeight))
        {
            return false;
        }
        // Rescale is given no source size, so the full byte count is worked out here: a 5 x 3
        // level with 4-byte pixels needs 60 bytes.
        size_t needed = size_t(sourceWidth) * sourceHeight * pixelBytes;
        for (unsigned layer = 0; layer < result.info.layers; ++layer)
        {
            unsigned sourceSize = 0;
            u8 const* source = raw->GetLayer(layer, mip, sourceSize);
            unsigned targetSize = 0;
            u8* target = result.GetLayerWritable(layer, mip, targetSize);
            if (source == nullptr || target == nullptr)
            {
                continue;
            }
            if (sameSize)
            {
                // The smaller size bounds the copy on both sides; whatever a short source does not
                // cover keeps the zeroes of the new block.
                std::memcpy(target, source, std::min(sourceSize, targetSize));
                continue;
            }
            if (sourceSize < needed)
            {
                // The missing part of a short level reads as zero pixels.
                padded.assign(needed, 0);
                std::memcpy(padded.data(), source, sourceSize);
                source = padded.data();
            }
            scaler.Rescale(source, target);
        }
    }
    return true;
}

} // namespace Vantle
