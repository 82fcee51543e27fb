/*
 * Copies each layer and level of a base picture row by row into a buffer of another size, anchored
 * at the top-left corner. FillResized walks the levels of the result, looks up the matching source
 * level and hands both to CropLevel, which copies only the rows and bytes the two have in common.
 * CropRegion separately clamps the valid region to the source picture.
 */
#include "renderer/texturedata/TextureCrop.h"

#include "renderer/texturedata/TextureDataBuffer.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{

namespace
{
namespace TextureCropLocal
{
VantleRectangleT<int> CropRegion(VantleRectangleT<int> const& region, int width, int height)
{
    if (region.left < width && region.right >= 1 && region.top < height && region.bottom >= 1)
    {
        int left = std::max(region.left, 0);
        int top = std::max(region.top, 0);
        // The outer max keeps an inverted region from getting a negative size: left 10 and right 5
        // become 10 to 10, an empty width.
        return VantleRectangleT<int>(left, top, std::max(std::min(region.right, width), left),
                                     std::max(std::min(region.bottom, height), top));
    }
    // A region wholly outside the picture is replaced by the full picture.
    return VantleRectangleT<int>(0, 0, width, height);
}

/// Copies the top-left of one level; the target starts zeroed, so padding needs no work.
void CropLevel(u8 const* source, unsigned sourceSize, size_t sourceRow, unsigned sourceRows, u8* target,
               size_t targetRow, unsigned targetRows)
{
    unsigned rows = std::min(sourceRows, targetRows);
    size_t copy = std::min(sourceRow, targetRow);
    for (unsigned y = 0; y < rows; ++y)
    {
        // Steps by the full source row even when less is copied: with rows of 16 and 8 bytes, row
        // 1 is read at 16 and written at 8.
        size_t offset = y * sourceRow;
        // A short source level is read only as far as it goes.
        if (offset >= sourceSize)
        {
            return;
        }
        std::memcpy(target + y * targetRow, source + offset, std::min(copy, sourceSize - offset));
    }
}
} // namespace TextureCropLocal
} // namespace

TextureCrop::TextureCrop(SmartPtr<TextureSource> const& base, ResizeMethod method)
    : TextureResizeTransform(base, method, "Crop")
{
}

bool TextureCrop::FillResized(Data const* raw, TextureDataBuffer& result)
{
    result.info.validRegion = TextureCropLocal::CropRegion(raw->info.validRegion, raw->info.width, raw->info.height);
    unsigned pixelBytes = raw->info.pixelFormat.GetBitsPerPixel() / 8;
    for (unsigned layer = 0; layer < result.info.layers; ++layer)
    {
        for (unsigned mip = 0; mip < result.info.mipmaps; ++mip)
        {
            unsigned sourceSize = 0;
            u8 const* source = raw->GetLayer(layer, mip, sourceSize);
            unsigned targetSize = 0;
            u8* target = result.GetLayerWritable(layer, mip, targetSize);
            if (source == nullptr || target == nullptr)
            {
                // A level the source lacks is skipped, and the crop still succeeds.
                continue;
            }
            TextureCropLocal::CropLevel(source, sourceSize, size_t(raw->info.GetLevelWidth(mip)) * pixelBytes,
                                        raw->info.GetLevelHeight(mip), target,
                                        size_t(result.info.GetLevelWidth(mip)) * pixelBytes,
                                        result.info.GetLevelHeight(mip));
        }
    }
    return true;
}

} // namespace Vantle
