/*
 * Checks the texture sources that wrap another source and change its size, by cutting and padding
 * or by resampling, and the layer scaler that works on raw bytes. The helpers build a small
 * in-memory base, a test wraps it in a transform, locks the transform and compares the resulting
 * description and bytes with hand-computed values. The base's lock count is checked along the way:
 * a transform that builds its own block has released the base by then, while one with nothing to
 * change holds the base's lock. Two templates run the same checks against both transforms, and the
 * scaler tests call it directly.
 */
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureCrop.h"
#include "renderer/texturedata/TextureLayerScaler.h"
#include "renderer/texturedata/TextureSourceScaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace TextureTransformTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
using Vantle::SmartPtr;
using Vantle::TextureCrop;
using Vantle::TextureLayerScaler;
using Vantle::TextureSource;
using Vantle::TextureSourceScaler;

const Channel kR8(Channel::CHANNEL_R, 8), kG8(Channel::CHANNEL_G, 8), kB8(Channel::CHANNEL_B, 8),
    kA8(Channel::CHANNEL_A, 8), kL8(Channel::CHANNEL_L, 8);
// One byte per pixel, so the byte lists in the grey tests can be read directly as pixel values.
const TI::PixelFormat kGrey = TI::PixelFormat({}, {}, kL8);
const TI::PixelFormat kRgba = TI::PixelFormat({}, {}, kR8, kG8, kB8, kA8);
// The 5, 6 and 5 bits share one 16-bit pixel and green crosses the byte boundary. This exercises
// masks and byte order that formats with whole-byte channels never touch.
const TI::PixelFormat kRgb565Grouped =
    TI::PixelFormat({}, {0, 0x10}, {Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 6}, {Channel::CHANNEL_B, 5});

// Sets the original size equal to the size. Layers, mipmaps and valid region keep the defaults of
// DataInfo unless a test sets them afterwards.
TI::DataInfo Info(TI::PixelFormat format, u16 width, u16 height)
{
    TI::DataInfo info;
    info.pixelFormat = format;
    info.width = width;
    info.height = height;
    info.originalWidth = width;
    info.originalHeight = height;
    return info;
}

// The byte count comes from the vector and is not checked against the description. The short-level
// tests rely on this to declare more pixels than they supply.
SmartPtr<Vantle::MemoryBlockTextureSource> MakeSource(TI::DataInfo const& info, std::vector<u8> const& bytes)
{
    return SmartPtr<Vantle::MemoryBlockTextureSource>(
        new Vantle::MemoryBlockTextureSource(info, bytes.data(), unsigned(bytes.size()), "pixels"));
}

// Copies layer 0, level 0, so the result stays usable after the lock ends. The block must not be
// null, which is why callers assert on it first.
std::vector<u8> LevelBytes(TextureSource::Data const* data)
{
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    return std::vector<u8>(bytes, bytes + size);
}

/// Runs one resampling job on a single layer.
std::vector<u8> Rescale(TI::PixelFormat format, unsigned sw, unsigned sh, std::vector<u8> const& source, unsigned tw,
                        unsigned th)
{
    TextureLayerScaler scaler;
    // Prepare fixes the format and both sizes, so it has to run before Rescale, which receives
    // nothing but the two pointers.
    EXPECT_TRUE(scaler.Prepare(Info(format, u16(sw), u16(sh)), sw, sh, tw, th));
    // The integer division needs a format of whole bytes per pixel: 4 x 1 pixels of 16 bits give 4
    // * 1 * 2 = 8 bytes.
    std::vector<u8> target(tw * th * (format.GetBitsPerPixel() / 8), 0);
    scaler.Rescale(source.data(), target.data());
    return target;
}

// Works for a transform that has a nested ResizeMethod with these enumerators and a constructor
// taking a base and a method. Both transforms must give the same sizes, whatever they do to the
// pixels.
template <typename Transform>
void ExpectTargetSizes()
{
    struct Case
    {
        u16 width, height;
        typename Transform::ResizeMethod method;
        unsigned expectedWidth, expectedHeight;
    };
    // Each side is rounded on its own: 100 goes up to 128 or down to 64, and 60 to 64 or 32. A
    // side of 1 is already a power of two and stays 1 in both directions.
    const Case cases[] = {
        {100, 60, Transform::RESIZE_NEXT_POW2, 128, 64},
        {100, 60, Transform::RESIZE_PREVIOUS_POW2, 64, 32},
        {1, 3, Transform::RESIZE_PREVIOUS_POW2, 1, 2},
        {3, 1, Transform::RESIZE_NEXT_POW2, 4, 1},
    };
    for (Case const& c : cases)
    {
        auto base = MakeSource(Info(kGrey, c.width, c.height), std::vector<u8>(size_t(c.width) * c.height, 7));
        SmartPtr<Transform> transform(new Transform(SmartPtr<TextureSource>(base), c.method));
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(transform)};
        ASSERT_NE(nullptr, lock.GetData());
        EXPECT_EQ(c.expectedWidth, lock.GetData()->info.width);
        EXPECT_EQ(c.expectedHeight, lock.GetData()->info.height);
        // The transform is still locked here, so a count of zero shows that its block does not
        // depend on the base staying locked.
        EXPECT_EQ(0, base->GetLockCount());
    }
    // A base that fits already passes through with its own block, still locked.
    auto fitting = MakeSource(Info(kGrey, 64, 32), std::vector<u8>(64 * 32, 1));
    SmartPtr<Transform> transform(new Transform(SmartPtr<TextureSource>(fitting), Transform::RESIZE_NEXT_POW2));
    // Locking the base first gives a pointer to compare with and a count of 1. The transform's
    // lock then raises it to 2, and leaving the scope must bring it back to 1.
    TextureSource::Data const* baseBlock = fitting->LockLayers();
    {
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(transform)};
        EXPECT_EQ(baseBlock, lock.GetData());
        EXPECT_EQ(2, fitting->GetLockCount());
    }
    EXPECT_EQ(1, fitting->GetLockCount());
    // Pairs with the direct LockLayers call above, which no AutoLock releases.
    fitting->UnlockLayers(baseBlock);
}

// Checks that notices from the base reach listeners on the transform, how the debug names are
// formed, and that a released transform no longer reacts. Nothing is locked here, so forwarding
// must not depend on a block having been built.
template <typename Transform>
void ExpectChangeForwarding(char const* prefix)
{
    auto base = MakeSource(Info(kGrey, 3, 1), {1, 2, 3});
    SmartPtr<Transform> transform(new Transform(SmartPtr<TextureSource>(base), Transform::RESIZE_NEXT_POW2));
    Vantle::VantleRectangleT<int> seen;
    int formatCalls = 0;
    // The listeners write to locals of this function by reference, so they must not be called
    // after it returns.
    transform->GetDataChangedListeners().Add([&seen](Vantle::VantleRectangleT<int> rect) { seen = rect; });
    transform->GetFormatChangedListeners().Add([&formatCalls]() { ++formatCalls; });
    // A small rectangle goes in and one from 0 to the largest int comes out: the transform reports
    // everything as changed instead of mapping the rectangle to its own size.
    base->NotifyDataChanged(Vantle::VantleRectangleT<int>(1, 1, 2, 2));
    base->NotifyFormatChanged();
    EXPECT_EQ(Vantle::VantleRectangleT<int>(0, 0, 0x7FFFFFFF, 0x7FFFFFFF), seen);
    EXPECT_EQ(1, formatCalls);
    // The full string wraps the base's text in the transform's prefix, while the display name is
    // the base's own.
    EXPECT_EQ(std::string(prefix) + "<MemoryBlockTextureSource>)", transform->Debug_ToString()._GetPtr());
    EXPECT_STREQ("<MemoryBlockTextureSource>", transform->Debug_GetDisplayName()._GetPtr());
    // Drops the reference held here, so the next notice from the base must leave the count at 1.
    transform = nullptr;
    // The listeners left with the transform.
    base->NotifyFormatChanged();
    EXPECT_EQ(1, formatCalls);
}

TEST(TextureTransformTest, TargetSizesFollowTheResizeMethod)
{
    ExpectTargetSizes<TextureCrop>();
    ExpectTargetSizes<TextureSourceScaler>();
}

TEST(TextureTransformTest, ChangesAreForwardedAsWholeImage)
{
    ExpectChangeForwarding<TextureCrop>("Crop(");
    ExpectChangeForwarding<TextureSourceScaler>("TextureSourceScaler(");
}

// A 3 x 2 image becomes 4 x 2. Each 12-byte row gains one zero pixel of 4 bytes, and the height,
// already a power of two, stays as it is.
TEST(TextureCropTest, PadsOnTheRightAndBottom)
{
    std::vector<u8> pixels;
    // Values start at 1 so that no source byte can be mistaken for zero padding.
    for (u8 i = 1; i <= 24; ++i)
    {
        pixels.push_back(i);
    }
    auto base = MakeSource(Info(kRgba, 3, 2), pixels);
    SmartPtr<TextureCrop> crop(new TextureCrop(SmartPtr<TextureSource>(base), TextureCrop::RESIZE_NEXT_POW2));
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(crop)};
    ASSERT_NE(nullptr, lock.GetData());
    std::vector<u8> expected;
    expected.insert(expected.end(), pixels.begin(), pixels.begin() + 12);
    expected.insert(expected.end(), 4, 0);
    expected.insert(expected.end(), pixels.begin() + 12, pixels.end());
    expected.insert(expected.end(), 4, 0);
    EXPECT_EQ(expected, LevelBytes(lock.GetData()));
    // The region still covers only the 3 source columns, which lets a reader tell image from
    // padding in the 4-wide block.
    EXPECT_EQ(Vantle::VantleRectangleT<int>(0, 0, 3, 2), lock.GetData()->info.validRegion);
}

// A 5 x 3 image becomes 4 x 2. Bytes 4 and 9 fall off the row ends and the third row, 10 to 14, is
// dropped, so the second row starts at 5.
TEST(TextureCropTest, CutsOnTheRightAndBottom)
{
    std::vector<u8> pixels;
    for (u8 i = 0; i < 15; ++i)
    {
        pixels.push_back(i);
    }
    auto base = MakeSource(Info(kGrey, 5, 3), pixels);
    SmartPtr<TextureCrop> crop(new TextureCrop(SmartPtr<TextureSource>(base), TextureCrop::RESIZE_PREVIOUS_POW2));
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(crop)};
    ASSERT_NE(nullptr, lock.GetData());
    EXPECT_EQ((std::vector<u8>{0, 1, 2, 3, 5, 6, 7, 8}), LevelBytes(lock.GetData()));
}

TEST(TextureCropTest, ClampsTheValidRegion)
{
    struct Case
    {
        Vantle::VantleRectangleT<int> region;
        Vantle::VantleRectangleT<int> expected;
    };
    // Regions are clamped to the 8 x 6 base, not to the padded 8 x 8 target. An empty region, or
    // one starting at the right edge, becomes the whole base. An inverted one has its right side
    // raised to its left: 3 to 1 becomes 3 to 3 and is kept with no width.
    const Case cases[] = {
        {{-5, 2, 10, 20}, {0, 2, 8, 6}},
        {{0, 0, 0, 0}, {0, 0, 8, 6}},
        {{8, 0, 12, 4}, {0, 0, 8, 6}},
        {{2, 1, 5, 3}, {2, 1, 5, 3}},
        {{3, 5, 1, 9}, {3, 5, 3, 6}},
    };
    for (Case const& c : cases)
    {
        // Height 6 is not a power of two, so the crop has to build its own block and description
        // instead of passing the base through.
        TI::DataInfo info = Info(kGrey, 8, 6);
        info.validRegion = c.region;
        auto base = MakeSource(info, std::vector<u8>(48, 1));
        SmartPtr<TextureCrop> crop(new TextureCrop(SmartPtr<TextureSource>(base), TextureCrop::RESIZE_NEXT_POW2));
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(crop)};
        ASSERT_NE(nullptr, lock.GetData());
        EXPECT_EQ(c.expected, lock.GetData()->info.validRegion);
    }
}

TEST(TextureCropTest, ShortBaseLevelIsReadOnlyAsFarAsItGoes)
{
    // 3 x 3 grey declared, 4 bytes present.
    auto base = MakeSource(Info(kGrey, 3, 3), {1, 2, 3, 4});
    SmartPtr<TextureCrop> crop(new TextureCrop(SmartPtr<TextureSource>(base), TextureCrop::RESIZE_NEXT_POW2));
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(crop)};
    ASSERT_NE(nullptr, lock.GetData());
    // The first row is complete and gets one padding byte. The second has only the byte 4, and the
    // rest of the 4 x 4 target is zero.
    EXPECT_EQ((std::vector<u8>{1, 2, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), LevelBytes(lock.GetData()));
}

TEST(TextureCropTest, DecodesCompressedBaseBeforePadding)
{
    // One DXT5 block for a 4 x 3 image: white, alpha 10.
    TI::DataInfo info = Info(TI::PixelFormat::PF_DXT5, 4, 3);
    // The first two bytes are the alpha endpoints and zero indices select the first, 10. Both
    // colour endpoints are 0xFFFF, so each pixel is white.
    auto base = MakeSource(info, {10, 20, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    SmartPtr<TextureCrop> crop(new TextureCrop(SmartPtr<TextureSource>(base), TextureCrop::RESIZE_NEXT_POW2));
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(crop)};
    ASSERT_NE(nullptr, lock.GetData());
    TI::PixelFormat expectedFormat = TI::PixelFormat({}, {}, kB8, kG8, kR8, kA8);
    EXPECT_EQ(0, TI::PixelFormat::Compare(expectedFormat, lock.GetData()->info.pixelFormat));
    std::vector<u8> bytes = LevelBytes(lock.GetData());
    ASSERT_EQ(64u, bytes.size());
    for (unsigned i = 0; i < 12; ++i)
    {
        // The 5- and 6-bit maxima are shifted up without filling the low bits: 31 * 8 = 248 and 63
        // * 4 = 252. The bytes are in blue, green, red, alpha order.
        EXPECT_EQ((std::vector<u8>{248, 252, 248, 10}), std::vector<u8>(bytes.begin() + i * 4, bytes.begin() + i * 4 + 4));
    }
    // The compressed block encodes four rows, but the image declares three. The last row must
    // therefore be zero padding and not the white pixels decoded from the block.
    EXPECT_EQ(std::vector<u8>(16, 0), std::vector<u8>(bytes.begin() + 48, bytes.end()));
    EXPECT_EQ(0, base->GetLockCount());
}

TEST(TextureCropTest, UndecodableBaseGivesNoBlock)
{
    auto base = MakeSource(Info(TI::PixelFormat::PF_PVR4, 4, 3), std::vector<u8>(8, 0));
    SmartPtr<TextureCrop> crop(new TextureCrop(SmartPtr<TextureSource>(base), TextureCrop::RESIZE_NEXT_POW2));
    // LockLayers is called directly because a null result is expected. The base must be unlocked
    // on this failing path too.
    EXPECT_EQ(nullptr, crop->LockLayers());
    EXPECT_EQ(0, base->GetLockCount());
    // The next power of two above 40000 is 65536, one more than a u16 can hold, so no block is
    // given although the pixels need no decoding.
    auto wide = MakeSource(Info(kGrey, 40000, 1), std::vector<u8>(40000, 0));
    SmartPtr<TextureCrop> tooWide(new TextureCrop(SmartPtr<TextureSource>(wide), TextureCrop::RESIZE_NEXT_POW2));
    EXPECT_EQ(nullptr, tooWide->LockLayers());
}

TEST(TextureLayerScalerTest, FillsChannelMasks)
{
    struct Case
    {
        TI::PixelFormat format;
        u8 expected[4][6]; // byteOffset, byteCount, mask[4]
    };
    // Masks count bits from the top of the first byte. In 565, green takes the low 3 bits of byte
    // 0 (0x07) and the high 3 of byte 1 (0xE0). In the 3, 2, 19 format, blue starts at bit 5 and
    // ends at bit 23, covering three bytes. An unused channel has a byte count of 0 and an offset
    // just past the pixel.
    const Case cases[] = {
        {kRgb565Grouped, {{0, 1, 0xF8, 0, 0, 0}, {0, 2, 0x07, 0xE0, 0, 0}, {1, 1, 0x1F, 0, 0, 0}, {2, 0, 0, 0, 0, 0}}},
        {kRgba, {{0, 1, 0xFF, 0, 0, 0}, {1, 1, 0xFF, 0, 0, 0}, {2, 1, 0xFF, 0, 0, 0}, {3, 1, 0xFF, 0, 0, 0}}},
        {TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 3}, {Channel::CHANNEL_G, 2}, {Channel::CHANNEL_B, 19}),
         {{0, 1, 0xE0, 0, 0, 0}, {0, 1, 0x18, 0, 0, 0}, {0, 3, 0x07, 0xFF, 0xFF, 0}, {3, 0, 0, 0, 0, 0}}},
    };
    for (Case const& c : cases)
    {
        TextureLayerScaler::ChannelManipInfo info[4];
        EXPECT_TRUE(TextureLayerScaler::ChannelManipInfo::FillManipInfo(c.format.channels, info));
        for (unsigned i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.expected[i][0], info[i].byteOffset);
            EXPECT_EQ(c.expected[i][1], info[i].byteCount);
            // Only the first byteCount mask entries are compared, so the test demands nothing of
            // those after them.
            for (unsigned k = 0; k < info[i].byteCount; ++k)
            {
                EXPECT_EQ(c.expected[i][2 + k], info[i].mask[k]);
            }
        }
    }
    // A channel over five bytes cannot be resampled.
    const Channel tooWide[4] = {{Channel::CHANNEL_R, 4}, {Channel::CHANNEL_G, 32}, {}, {}};
    TextureLayerScaler::ChannelManipInfo info[4];
    // Green starts at bit 4 and is 32 bits long, so it ends in the fifth byte although it is only
    // four bytes wide.
    EXPECT_FALSE(TextureLayerScaler::ChannelManipInfo::FillManipInfo(tooWide, info));
}

TEST(TextureLayerScalerTest, ResamplesKnownRows)
{
    struct Case
    {
        char const* name;
        unsigned sw, sh;
        std::vector<u8> source;
        unsigned tw, th;
        std::vector<u8> expected;
    };
    // In these cases the size change selects the filter. Narrowing 3 to 2 averages 1.5 source
    // pixels per target: (30 + 60 / 2) / 1.5 = 40. Widening 3 to 4 steps by 0.75: the second value
    // is 0.75 * 90 = 67.5, cut to 67, and the last position, 2.25, is held at the final pixel. A
    // smaller height picks source pixels unblended, even where the width grows.
    const Case cases[] = {
        {"one pixel widened", 1, 1, {77}, 4, 1, {77, 77, 77, 77}},
        {"box filter halves a row", 4, 1, {0, 100, 200, 100}, 2, 1, {50, 150}},
        {"box filter over a fraction", 3, 1, {30, 60, 90}, 2, 1, {40, 80}},
        {"bilinear widening", 3, 1, {0, 90, 180}, 4, 1, {0, 67, 135, 180}},
        {"bilinear heightening", 1, 2, {0, 100}, 1, 4, {0, 50, 100, 100}},
        {"same size copies", 2, 2, {1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}},
        // Shrinking height picks whole source pixels, also across the row.
        {"nearest when shorter", 4, 4, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}, 2, 2, {0, 2, 20, 22}},
        {"nearest when shorter and wider", 2, 2, {1, 2, 3, 4}, 4, 1, {1, 1, 2, 2}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Rescale(kGrey, c.sw, c.sh, c.source, c.tw, c.th));
    }
}

TEST(TextureLayerScalerTest, GroupedPixelsAreResampledInBigEndianOrder)
{
    // Stored 565 pixels 0xF800 (red) and 0x001F (blue), widened to four.
    std::vector<u8> source = {0x00, 0xF8, 0x1F, 0x00};
    // Channels are blended separately. Halfway between red 31 and blue 31 both become 15, giving
    // 0x780F, stored low byte first as 0F 78. Blending the stored bytes without swapping them
    // would mix up the parts of green.
    EXPECT_EQ((std::vector<u8>{0x00, 0xF8, 0x0F, 0x78, 0x1F, 0x00, 0x1F, 0x00}),
              Rescale(kRgb565Grouped, 2, 1, source, 4, 1));
}

TEST(TextureSourceScalerTest, ScalesEveryLayerAndKeepsDescription)
{
    TI::DataInfo info = Info(kGrey, 3, 1);
    info.layers = 2;
    info.validRegion = Vantle::VantleRectangleT<int>(0, 0, 3, 1);
    // Differs from both the base width 3 and the scaled width 4, so reading back 30 shows the
    // value was carried over.
    info.originalWidth = 30;
    auto base = MakeSource(info, {0, 90, 180, 180, 90, 0});
    // The memory block hands out its whole block for every layer.
    SmartPtr<TextureSourceScaler> scaler(
        new TextureSourceScaler(SmartPtr<TextureSource>(base), TextureSourceScaler::RESIZE_NEXT_POW2));
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(scaler)};
    ASSERT_NE(nullptr, lock.GetData());
    EXPECT_EQ(4, lock.GetData()->info.width);
    // The region is passed on in base coordinates and does not grow with the width.
    EXPECT_EQ(Vantle::VantleRectangleT<int>(0, 0, 3, 1), lock.GetData()->info.validRegion);
    EXPECT_EQ(30u, lock.GetData()->info.originalWidth);
    // Both layers give the same row because each is read from the start of the same block: 0, 90,
    // 180 is scaled twice and the last three bytes do not show up.
    for (unsigned layer = 0; layer < 2; ++layer)
    {
        unsigned size = 0;
        u8 const* bytes = lock.GetData()->GetLayer(layer, 0, size);
        EXPECT_EQ((std::vector<u8>{0, 67, 135, 180}), std::vector<u8>(bytes, bytes + size));
    }
}

TEST(TextureSourceScalerTest, ShortBaseLevelScalesAsZeroPadded)
{
    auto base = MakeSource(Info(kGrey, 3, 1), {90});
    SmartPtr<TextureSourceScaler> scaler(
        new TextureSourceScaler(SmartPtr<TextureSource>(base), TextureSourceScaler::RESIZE_NEXT_POW2));
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(scaler)};
    ASSERT_NE(nullptr, lock.GetData());
    // The row is treated as 90, 0, 0. The second target pixel lies at 0.75, so it keeps a quarter
    // of 90, which is 22.5 cut to 22.
    EXPECT_EQ((std::vector<u8>{90, 22, 0, 0}), LevelBytes(lock.GetData()));
}

} // namespace TextureTransformTestLocal
