#include "renderer/texturedata/TextureChannelMasks.h"

#include <algorithm>
#include <bit>

namespace
{
namespace TextureChannelMasksLocal
{
const unsigned kChannelCount = 4;
const unsigned kBitsPerByte = 8;
// Number format byte 1 keeps the group count minus one in its high nibble.
const unsigned kGroupCountShift = 4;
const unsigned kMaxGroupCount = 16;
} // namespace TextureChannelMasksLocal
} // namespace

namespace Vantle
{
namespace TextureChannelMasks
{

unsigned GetMaskWidth(u32 mask)
{
    if (mask == 0)
    {
        return 0;
    }
    return 32u - unsigned(std::countl_zero(mask)) - unsigned(std::countr_zero(mask));
}

TextureInfo::PixelFormat MakeRawFormat(Candidate* candidates, unsigned count)
{
    using namespace TextureChannelMasksLocal;
    std::stable_sort(candidates, candidates + count,
                     [](Candidate const& a, Candidate const& b) { return a.mask > b.mask; });
    TextureInfo::PixelFormat format;
    unsigned bitsPerPixel = 0;
    for (unsigned i = 0; i < kChannelCount && i < count; ++i)
    {
        unsigned width = GetMaskWidth(candidates[i].mask);
        TextureInfo::ChannelDescription::ChannelType type =
            width == 0 ? TextureInfo::ChannelDescription::CHANNEL_X : candidates[i].type;
        format.channels[i] = TextureInfo::ChannelDescription(type, u8(width));
        bitsPerPixel += width;
    }
    // A pixel of less than a byte has no byte groups to describe.
    unsigned groups = bitsPerPixel / kBitsPerByte;
    if (groups >= 1 && groups <= kMaxGroupCount)
    {
        format.numberFormat = TextureInfo::NumberFormat(0, u8((groups - 1) << kGroupCountShift));
    }
    return format;
}

} // namespace TextureChannelMasks
} // namespace Vantle
