/*
 * Resamples a texture source to a target size, level by level and layer by layer. GenerateData
 * locks the base and lends its own block when the size already fits; otherwise it locks raw pixels
 * and scales them into a new buffer. DestroyData relies on m_passThrough, which describes only the
 * latest block, to choose between unlocking and deleting. Notices of changed pixels or format in
 * the base are repeated to this object's listeners.
 */
#include "renderer/TextureSourceScaler.h"

#include "renderer/TextureDataBuffer.h"
#include "renderer/TextureLayerScaler.h"
#include "renderer/TextureTransformHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vantle
{

namespace
{
namespace TextureSourceScalerLocal
{
// The top of the int range: an image of whatever size fits in a rectangle from 0 to it.
const int kWholeImageExtent = 0x7FFFFFFF;
} // namespace TextureSourceScalerLocal
} // namespace

TextureSourceScaler::TextureSourceScaler(SmartPtr<TextureSource> const& base, ResizeMethod method)
    : m_base(base), m_method(method)
{
    if (m_base)
    {
        m_base->GetDataChangedListeners().Add(
            DataChangedListeners::DelegateType(this, &TextureSourceScaler::SourceDataChanged));
        m_base->GetFormatChangedListeners().Add(
            FormatChangedListeners::DelegateType(this, &TextureSourceScaler::SourceFormatChanged));
    }
}

TextureSourceScaler::~TextureSourceScaler()
{
    // Mirrors the constructor's two additions; a base kept alive by another holder would otherwise
    // go on calling a destroyed scaler.
    if (m_base)
    {
        m_base->GetDataChangedListeners().Remove(
            DataChangedListeners::DelegateType(this, &TextureSourceScaler::SourceDataChanged));
        m_base->GetFormatChangedListeners().Remove(
            FormatChangedListeners::DelegateType(this, &TextureSourceScaler::SourceFormatChanged));
    }
}

// A changed source pixel can affect several scaled ones, so the incoming rectangle is dropped and
// the whole image is reported.
void TextureSourceScaler::SourceDataChanged(VantleRectangleT<int>)
{
    NotifyDataChanged(VantleRectangleT<int>(0, 0, TextureSourceScalerLocal::kWholeImageExtent,
                                            TextureSourceScalerLocal::kWholeImageExtent));
}

void TextureSourceScaler::SourceFormatChanged()
{
    NotifyFormatChanged();
}

AsciiString TextureSourceScaler::Debug_ToString()
{
    AsciiString text("TextureSourceScaler(");
    if (m_base)
    {
        text.Append(m_base->Debug_ToString());
    }
    text.Append(")");
    return text;
}

AsciiString TextureSourceScaler::Debug_GetDisplayName()
{
    return m_base ? m_base->Debug_GetDisplayName() : Debug_ToString();
}

TextureSource::Data const* TextureSourceScaler::GenerateData()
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
        // The base stays locked while its block is lent out; DestroyData unlocks it.
        return lock.ReleaseControl();
    }
    m_passThrough = false;
    // Declared at function scope because the source pointers used in the loops below point into
    // the raw block.
    AutoLock rawLock;
    Data const* raw = TextureTransformHelpers::LockRaw(m_base, block, rawLock);
    if (raw == nullptr)
    {
        return nullptr;
    }
    TextureDataBuffer* result = new TextureDataBuffer(raw->info);
    result->info.width = u16(width);
    result->info.height = u16(height);
    if (!result->GenerateLayers())
    {
        delete result;
        return nullptr;
    }
    unsigned pixelBytes = raw->info.pixelFormat.GetBitsPerPixel() / 8;
    TextureLayerScaler scaler;
    std::vector<u8> padded;
    // Mips form the outer loop because one Prepare serves a single pair of sizes and is then
    // reused for the layers of that level.
    for (unsigned mip = 0; mip < result->info.mipmaps; ++mip)
    {
        unsigned sourceWidth = raw->info.GetLevelWidth(mip);
        unsigned sourceHeight = raw->info.GetLevelHeight(mip);
        unsigned targetWidth = result->info.GetLevelWidth(mip);
        unsigned targetHeight = result->info.GetLevelHeight(mip);
        bool sameSize = sourceWidth == targetWidth && sourceHeight == targetHeight;
        if (!sameSize && !scaler.Prepare(raw->info, sourceWidth, sourceHeight, targetWidth, targetHeight))
        {
            // Nothing else owns the buffer until it is returned, so a failure midway must delete
            // it along with the levels already scaled.
            delete result;
            return nullptr;
        }
        // Rescale is given no source length, so a full level must be there: 4 x 4 pixels of 4
        // bytes need 64 bytes, and a level of 48 gets 16 zero bytes, its last row.
        size_t needed = size_t(sourceWidth) * sourceHeight * pixelBytes;
        for (unsigned layer = 0; layer < result->info.layers; ++layer)
        {
            unsigned sourceSize = 0;
            u8 const* source = raw->GetLayer(layer, mip, sourceSize);
            unsigned targetSize = 0;
            u8* target = result->GetLayerWritable(layer, mip, targetSize);
            if (source == nullptr || target == nullptr)
            {
                continue;
            }
            if (sameSize)
            {
                // Equal dimensions do not promise equal byte counts, as the source level may be
                // short, so the smaller size limits the copy.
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
    return result;
}

void TextureSourceScaler::DestroyData(Data const* data)
{
    // The lent block is the base's property and goes back to it; only a buffer built by
    // GenerateData is deleted.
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
