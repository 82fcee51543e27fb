/*
 * Works out the size a resize leads to and supplies pixels that can be addressed by whole bytes. A
 * block that is already raw is used directly; a compressed one is decoded through a temporary
 * converter. That converter lives in the caller's lock, so the returned pointer is good only while
 * both the original block and that lock are held.
 */
#include "renderer/texturedata/TextureTransformHelpers.h"

#include "core/math/Math.h"
#include "renderer/texturedata/TextureConverter.h"

namespace Vantle
{

namespace
{
namespace TextureTransformHelpersLocal
{
const unsigned kMaxDimension = 0xFFFF;
} // namespace TextureTransformHelpersLocal
} // namespace

bool TextureTransformHelpers::GetTargetSize(unsigned rule, unsigned width, unsigned height, unsigned explicitWidth,
                                            unsigned explicitHeight, unsigned& targetWidth, unsigned& targetHeight)
{
    switch (rule)
    {
    // For a 300 x 200 block this gives 512 x 256, and the previous-power rule below gives 256 x
    // 128.
    case RESIZE_RULE_NEXT_POW2:
        targetWidth = Math::GetNextPow2(width);
        targetHeight = Math::GetNextPow2(height);
        break;
    case RESIZE_RULE_PREVIOUS_POW2:
        targetWidth = Math::GetPreviousPow2(width);
        targetHeight = Math::GetPreviousPow2(height);
        break;
    default:
        targetWidth = explicitWidth;
        targetHeight = explicitHeight;
        break;
    }
    // A 16-bit size rounded up can reach 65536, which no block can describe.
    return targetWidth <= TextureTransformHelpersLocal::kMaxDimension &&
           targetHeight <= TextureTransformHelpersLocal::kMaxDimension;
}

TextureSource::Data const* TextureTransformHelpers::LockRaw(SmartPtr<TextureSource> const& base,
                                                            TextureSource::Data const* block,
                                                            TextureSource::AutoLock& rawLock)
{
    TextureSource::Data const* raw = block;
    if (block->info.pixelFormat.compression.kind != TextureInfo::Compression::CMP_RAW)
    {
        TextureInfo::PixelFormat decoded = block->info.pixelFormat;
        decoded.compression = TextureInfo::Compression();
        // The lock holds the only lasting reference to the converter, so releasing it early would
        // free the decoded pixels.
        rawLock.Set(SmartPtr<TextureSource>(new TextureConverter(base, decoded)));
        raw = rawLock.GetData();
    }
    if (raw == nullptr)
    {
        return nullptr;
    }
    unsigned bits = raw->info.pixelFormat.GetBitsPerPixel();
    // A 16-bit pixel passes, while a 4-bit one is refused because 4 % 8 is not zero.
    return bits != 0 && bits % 8 == 0 ? raw : nullptr;
}

} // namespace Vantle
