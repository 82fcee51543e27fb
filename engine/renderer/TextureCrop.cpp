/*
 * Fits a texture source to another size without resampling: pixels keep their scale and are cut
 * off or zero-padded at the right and bottom. GenerateData locks the base, works out the target
 * size, and either lends the base's own block or fills a new buffer level by level. DestroyData
 * undoes whichever happened; m_passThrough carries that choice between the two and describes only
 * the latest block. Change notices from the base are repeated to this object's own listeners.
 */
#include "renderer/TextureCrop.h"

#include "renderer/TextureDataBuffer.h"
#include "renderer/TextureTransformHelpers.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{

namespace
{
namespace TextureCropLocal
{
// The largest int, so a rectangle from 0 to it covers an image of whatever size without locking
// the base to learn the real one.
const int kWholeImageExtent = 0x7FFFFFFF;

// Clips a region to the image; one lying wholly outside gives the whole image instead of an empty
// region. In a 256 x 128 image, (-5, 10, 300, 50) becomes (0, 10, 256, 50).
VantleRectangleT<int> CropRegion(VantleRectangleT<int> const& region, int width, int height)
{
    if (region.left < width && region.right >= 1 && region.top < height && region.bottom >= 1)
    {
        int left = std::max(region.left, 0);
        int top = std::max(region.top, 0);
        // The outer max keeps an inverted region from getting a negative size: left 20 with right
        // 10 ends at 20.
        return VantleRectangleT<int>(left, top, std::max(std::min(region.right, width), left),
                                     std::max(std::min(region.bottom, height), top));
    }
    return VantleRectangleT<int>(0, 0, width, height);
}

/// Copies the top-left of one level; the target starts zeroed, so padding needs no work.
void CropLevel(u8 const* source, unsigned sourceSize, size_t sourceRow, unsigned sourceRows, u8* target,
               size_t targetRow, unsigned targetRows)
{
    unsigned rows = std::min(sourceRows, targetRows);
    // With 4-byte pixels, a 100-pixel row cut to 64 copies 256 of its 400 bytes; widened to 128 it
    // copies 400 and leaves the last 112 of 512 zero.
    size_t copy = std::min(sourceRow, targetRow);
    for (unsigned y = 0; y < rows; ++y)
    {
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

TextureCrop::TextureCrop(SmartPtr<TextureSource> const& base, ResizeMethod method) : m_base(base), m_method(method)
{
    if (m_base)
    {
        m_base->GetDataChangedListeners().Add(DataChangedListeners::DelegateType(this, &TextureCrop::SourceDataChanged));
        m_base->GetFormatChangedListeners().Add(FormatChangedListeners::DelegateType(this, &TextureCrop::SourceFormatChanged));
    }
}

TextureCrop::~TextureCrop()
{
    // The base is shared and may outlive this object, so the delegates added by the constructor
    // must come off, or the base would call into a destroyed object.
    if (m_base)
    {
        m_base->GetDataChangedListeners().Remove(DataChangedListeners::DelegateType(this, &TextureCrop::SourceDataChanged));
        m_base->GetFormatChangedListeners().Remove(
            FormatChangedListeners::DelegateType(this, &TextureCrop::SourceFormatChanged));
    }
}

void TextureCrop::SourceDataChanged(VantleRectangleT<int>)
{
    NotifyDataChanged(
        VantleRectangleT<int>(0, 0, TextureCropLocal::kWholeImageExtent, TextureCropLocal::kWholeImageExtent));
}

void TextureCrop::SourceFormatChanged()
{
    NotifyFormatChanged();
}

AsciiString TextureCrop::Debug_ToString()
{
    AsciiString text("Crop(");
    if (m_base)
    {
        text.Append(m_base->Debug_ToString());
    }
    text.Append(")");
    return text;
}

AsciiString TextureCrop::Debug_GetDisplayName()
{
    return m_base ? m_base->Debug_GetDisplayName() : Debug_ToString();
}

TextureSource::Data const* TextureCrop::GenerateData()
{
    AutoLock lock(m_base);
    Data const* block = lock.GetData();
    if (block == nullptr)
    {
        return nullptr;
    }
    unsigned width = 0;
    unsigned height = 0;
    if (!TextureTransformHelpers::GetTargetSize(m_method, block->info.width, block->info.height, m_explicitWidth,
                                                m_explicitHeight, width, height))
    {
        return nullptr;
    }
    if (width == block->info.width && height == block->info.height)
    {
        m_passThrough = true;
        // The lock on the base passes to the caller along with the block, and DestroyData gives it
        // back.
        return lock.ReleaseControl();
    }
    m_passThrough = false;
    AutoLock rawLock;
    Data const* raw = TextureTransformHelpers::LockRaw(m_base, block, rawLock);
    if (raw == nullptr)
    {
        return nullptr;
    }
    // Format, layer and mip counts carry over from the raw block; the new size must be set before
    // GenerateLayers, which has only this info to size the levels by.
    TextureDataBuffer* result = new TextureDataBuffer(raw->info);
    result->info.width = u16(width);
    result->info.height = u16(height);
    result->info.validRegion = TextureCropLocal::CropRegion(raw->info.validRegion, raw->info.width, raw->info.height);
    if (!result->GenerateLayers())
    {
        delete result;
        return nullptr;
    }
    unsigned pixelBytes = raw->info.pixelFormat.GetBitsPerPixel() / 8;
    for (unsigned layer = 0; layer < result->info.layers; ++layer)
    {
        for (unsigned mip = 0; mip < result->info.mipmaps; ++mip)
        {
            unsigned sourceSize = 0;
            u8 const* source = raw->GetLayer(layer, mip, sourceSize);
            unsigned targetSize = 0;
            u8* target = result->GetLayerWritable(layer, mip, targetSize);
            if (source == nullptr || target == nullptr)
            {
                // A level missing on either side is skipped, so the target keeps its zeros.
                continue;
            }
            TextureCropLocal::CropLevel(source, sourceSize, size_t(raw->info.GetLevelWidth(mip)) * pixelBytes,
                                        raw->info.GetLevelHeight(mip), target,
                                        size_t(result->info.GetLevelWidth(mip)) * pixelBytes,
                                        result->info.GetLevelHeight(mip));
        }
    }
    return result;
}

void TextureCrop::DestroyData(Data const* data)
{
    // A lent block still belongs to the base, so it is unlocked there; deleting it would free
    // memory the base owns.
    if (m_passThrough)
    {
        m_passThrough = false;
        if (m_base)
        {
            m_base->UnlockLayers(data);
        }
        return;
    }
    delete data;
}

} // namespace Vantle
