/*
 * Checks the fast pixel conversions against TextureGeneralConversion, whose output is taken as the
 * expected result. A test goes through pairs of formats, lets TextureChannelKernel::Select choose
 * a kernel for the pair, feeds the same pixels to both and compares the bytes. Several tests also
 * pin the kind of kernel and the vector path it reports, so a pair that changes path fails even
 * when its pixels are right. A spare byte of 0xCD after the target shows a kernel that writes too
 * far. Pairs that no kernel takes and the two table functions come last.
 */
#include "renderer/texturedata/TextureChannelKernel.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureGeneralConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace TextureChannelKernelTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
using Vantle::TextureChannelKernel;

// The formats below are built from these constants, so these must stay above them: within one
// source file, namespace constants that need a constructor call are initialised in the order in
// which they are declared.
const Channel R8(Channel::CHANNEL_R, 8), G8(Channel::CHANNEL_G, 8), B8(Channel::CHANNEL_B, 8), A8(Channel::CHANNEL_A, 8),
    L8(Channel::CHANNEL_L, 8), X8(Channel::CHANNEL_X, 8);
const Channel R5(Channel::CHANNEL_R, 5), G6(Channel::CHANNEL_G, 6), B5(Channel::CHANNEL_B, 5), G5(Channel::CHANNEL_G, 5),
    A1(Channel::CHANNEL_A, 1), R4(Channel::CHANNEL_R, 4), G4(Channel::CHANNEL_G, 4), B4(Channel::CHANNEL_B, 4),
    A4(Channel::CHANNEL_A, 4);

// Channels left out are empty and add no bits, so the pixel size follows from the ones given: R5,
// G6 and B5 make 16 bits. groupByte sets the endian grouping, and 0 leaves the pixel ungrouped.
TI::PixelFormat Raw(Channel c0, Channel c1 = {}, Channel c2 = {}, Channel c3 = {}, u8 groupByte = 0)
{
    return TI::PixelFormat({}, {0, groupByte}, c0, c1, c2, c3);
}

const TI::PixelFormat kRgba8 = Raw(R8, G8, B8, A8);
const TI::PixelFormat kBgra8 = Raw(B8, G8, R8, A8);
const TI::PixelFormat kRgb8 = Raw(R8, G8, B8);
// A grouped format lists its channels from the top of a little-endian unit down. So abgr has r in
// its lowest byte and lies in memory as r, g, b, a, the same as kRgba8, while the argb format
// below lies as b, g, r, a.
const TI::PixelFormat kAbgr8Grouped = Raw(A8, B8, G8, R8, 0x30);
const TI::PixelFormat kArgb8Grouped = Raw(A8, R8, G8, B8, 0x30);
const TI::PixelFormat kBgrx8 = Raw(B8, G8, R8, X8);
// Red is listed first and so takes the top five bits of the 16-bit unit: 0xF800 is pure red,
// stored as the bytes 00 F8.
const TI::PixelFormat kRgb565Grouped = Raw(R5, G6, B5, {}, 0x10);
const TI::PixelFormat kBgr565Grouped = Raw(B5, G6, R5, {}, 0x10);
const TI::PixelFormat kRgba4444Grouped = Raw(R4, G4, B4, A4, 0x10);
const TI::PixelFormat kArgb4444Grouped = Raw(A4, R4, G4, B4, 0x10);
const TI::PixelFormat kRgba5551Grouped = Raw(R5, G5, B5, A1, 0x10);
const TI::PixelFormat kArgb1555Grouped = Raw(A1, R5, G5, B5, 0x10);
const TI::PixelFormat kL8 = Raw(L8);
const TI::PixelFormat kLa8 = Raw(L8, A8);

/// Every value of every channel: 16-bit sources take all 65536 pixels; wider ones give each
/// channel byte all 256 values, shifted by a different stride per byte so that channels differ.
std::vector<u8> EveryValue(TI::PixelFormat const& format, unsigned& pixels)
{
    unsigned const bytes = format.GetBitsPerPixel() / 8;
    std::vector<u8> data;
    if (bytes <= 2)
    {
        // One pixel for each value the format can hold: 256 for one byte, 65536 for two. The count
        // goes back to the caller through the reference.
        pixels = 1u << (8 * bytes);
        for (unsigned value = 0; value < pixels; ++value)
        {
            for (unsigned k = 0; k < bytes; ++k)
            {
                // Low byte first, so the value 0x1234 is stored as 34 12.
                data.push_back(u8(value >> (8 * k)));
            }
        }
        return data;
    }
    // 256 x 7 pixels (an odd count, so the kernels' tail loops run too).
    pixels = 256 * 7;
    for (unsigned i = 0; i < pixels; ++i)
    {
        for (unsigned k = 0; k < bytes; ++k)
        {
            // The factor 2k + 1 is odd, so within a block of 256 pixels byte k takes each of its
            // 256 values once, in its own order: byte 0 runs 0, 1, 2 and byte 1 runs 0, 3, 6. The
            // second term moves byte k on by 37k per block, so the channels meet in new
            // combinations. At pixel 256 byte 0 is 0 again, while byte 1 is 768 + 37 = 805, cut to
            // 37.
            data.push_back(u8(i * (2 * k + 1) + (i / 256) * 37 * k));
        }
    }
    return data;
}

TEST(TextureChannelKernelTest, EveryKernelMatchesTheGeneralPathOnEveryChannelValue)
{
    struct Case
    {
        char const* name;
        TI::PixelFormat from;
        TI::PixelFormat to;
        // The kind that Select must choose. Without it a pair could move to another kernel and the
        // byte comparison alone would not notice.
        TextureChannelKernel::Kind kind;
    };
    const Case cases[] = {
        {"rgba to bgra", kRgba8, kBgra8, TextureChannelKernel::KERNEL_FIELDS},
        {"rgba to grouped abgr (the same bytes)", kRgba8, kAbgr8Grouped, TextureChannelKernel::KERNEL_COPY},
        {"grouped argb to rgba", kArgb8Grouped, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"rgb to rgba", kRgb8, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"rgba to rgb", kRgba8, kRgb8, TextureChannelKernel::KERNEL_FIELDS},
        {"rgb to bgr", kRgb8, Raw(B8, G8, R8), TextureChannelKernel::KERNEL_FIELDS},
        {"decoded dxt bgrx to grouped abgr", kBgrx8, kAbgr8Grouped, TextureChannelKernel::KERNEL_FIELDS},
        {"decoded dxt bgra to rgba", kBgra8, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"luminance to rgba", kL8, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"luminance alpha to bgra", kLa8, kBgra8, TextureChannelKernel::KERNEL_FIELDS},
        {"rgba to grouped 565", kRgba8, kRgb565Grouped, TextureChannelKernel::KERNEL_FIELDS},
        {"rgb to grouped 565", kRgb8, kRgb565Grouped, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 565 to rgba", kRgb565Grouped, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 565 to rgb", kRgb565Grouped, kRgb8, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 565 to grouped bgr 565", kRgb565Grouped, kBgr565Grouped, TextureChannelKernel::KERNEL_FIELDS},
        {"rgba to grouped 4444", kRgba8, kRgba4444Grouped, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 4444 to rgba", kRgba4444Grouped, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped argb 4444 to bgra", kArgb4444Grouped, kBgra8, TextureChannelKernel::KERNEL_FIELDS},
        {"rgba to grouped 5551", kRgba8, kRgba5551Grouped, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 5551 to rgba", kRgba5551Grouped, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 1555 to rgba", kArgb1555Grouped, kRgba8, TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 565 to grouped 4444 (opaque alpha)", kRgb565Grouped, kRgba4444Grouped,
         TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 4444 to grouped 5551", kRgba4444Grouped, kRgba5551Grouped, TextureChannelKernel::KERNEL_FIELDS},
        {"rgba to grouped 16-bit red", kRgba8, Raw({Channel::CHANNEL_R, 16}, {}, {}, {}, 0x10),
         TextureChannelKernel::KERNEL_FIELDS},
        {"grouped 16-bit red to rgb", Raw({Channel::CHANNEL_R, 16}, {}, {}, {}, 0x10), kRgb8,
         TextureChannelKernel::KERNEL_FIELDS},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureChannelKernel const kernel = TextureChannelKernel::Select(c.from, c.to);
        // An ASSERT leaves the whole test, so a wrong kind also ends the cases after it, whereas a
        // wrong pixel below is recorded and the loop goes on.
        ASSERT_EQ(c.kind, kernel.GetKind());
        unsigned pixels = 0;
        std::vector<u8> const input = EveryValue(c.from, pixels);
        unsigned const targetBytes = c.to.GetBitsPerPixel() / 8;
        std::vector<u8> expected(size_t(pixels) * targetBytes, 0xCD);
        // The reference is told the byte sizes of both buffers. The kernel's Run gets only a pixel
        // count, so its caller has to make the target large enough.
        Vantle::TextureGeneralConversion(c.from, c.to)
            .Run(input.data(), unsigned(input.size()), pixels, expected.data(), unsigned(expected.size()));
        // One guard byte after the pixels: a kernel writes exactly its pixels.
        std::vector<u8> actual(expected.size() + 1, 0xCD);
        kernel.Run(input.data(), pixels, actual.data());
        EXPECT_EQ(0xCD, actual.back());
        actual.pop_back();
        EXPECT_EQ(expected, actual);
    }
}

TEST(TextureChannelKernelTest, WholeByteKernelsShuffleAndMatchTheGeneralPathAtEveryLength)
{
    struct Case
    {
        char const* name;
        TI::PixelFormat from;
        TI::PixelFormat to;
    };
    const Case cases[] = {
        {"rgba to bgra", kRgba8, kBgra8},
        {"rgb to rgba", kRgb8, kRgba8},
        {"rgba to rgb", kRgba8, kRgb8},
        {"rgb to bgr", kRgb8, Raw(B8, G8, R8)},
        {"rgb to bgra", kRgb8, kBgra8},
        {"decoded dxt bgrx to grouped abgr", kBgrx8, kAbgr8Grouped},
        {"grouped argb to rgba", kArgb8Grouped, kRgba8},
        {"luminance to rgba", kL8, kRgba8},
        {"luminance alpha to bgra", kLa8, kBgra8},
        {"grouped abgr to rgb", kAbgr8Grouped, kRgb8},
        {"grouped 16-bit red to rgb", Raw({Channel::CHANNEL_R, 16}, {}, {}, {}, 0x10), kRgb8},
    };
#if defined(__x86_64__) && defined(__GNUC__)
    // Byte shuffles need SSSE3, which x86-64 does not guarantee, so the processor is asked at run
    // time and the kernel must come to the same answer. Other builds expect no shuffling.
    bool const processorShuffles = __builtin_cpu_supports("ssse3");
#else
    bool const processorShuffles = false;
#endif
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureChannelKernel const kernel = TextureChannelKernel::Select(c.from, c.to);
        ASSERT_EQ(TextureChannelKernel::KERNEL_FIELDS, kernel.GetKind());
        EXPECT_EQ(processorShuffles, kernel.ShufflesBytes());
        unsigned everyValuePixels = 0;
        std::vector<u8> const input = EveryValue(c.from, everyValuePixels);
        unsigned const sourceBytes = c.from.GetBitsPerPixel() / 8;
        unsigned const targetBytes = c.to.GetBitsPerPixel() / 8;
        // Every count up to a few steps, so that each split between the shuffled steps and the
        // loop that finishes them runs; the pixels sit at the very end of the source, so that a
        // read past them would leave the buffer.
        for (unsigned pixels = 0; pixels <= 40; ++pixels)
        {
            SCOPED_TRACE(pixels);
            // A vector of exactly the pixels used: 40 pixels of three bytes are the last 120 bytes
            // of the input. At a count of 0 it is empty and its data pointer may be null, so Run
            // must not touch the source then.
            std::vector<u8> const source(input.end() - std::ptrdiff_t(pixels) * sourceBytes, input.end());
            std::vector<u8> expected(size_t(pixels) * targetBytes);
            Vantle::TextureGeneralConversion(c.from, c.to)
                .Run(source.data(), unsigned(source.size()), pixels, expected.data(), unsigned(expected.size()));
            std::vector<u8> actual(expected.size() + 1, 0xCD);
            kernel.Run(source.data(), pixels, actual.data());
            EXPECT_EQ(0xCD, actual.back());
            actual.pop_back();
            EXPECT_EQ(expected, actual);
        }
        // A picture large enough for the stores that bypass the cache, into an aligned target
        // and into one a pixel off alignment.
        unsigned const largePixels = 20003;
        std::vector<u8> large;
        // Whole copies of the input are appended until there is enough, so the buffer may end up
        // longer than needed: 256 luminance pixels go in 79 times and give 20224. The pixel count,
        // not the buffer size, limits both runs.
        while (large.size() < size_t(largePixels) * sourceBytes)
        {
            large.insert(large.end(), input.begin(), input.end());
        }
        std::vector<u8> expected(size_t(largePixels) * targetBytes);
        Vantle::TextureGeneralConversion(c.from, c.to)
            .Run(large.data(), unsigned(large.size()), largePixels, expected.data(), unsigned(expected.size()));
        for (unsigned offset : {0u, targetBytes})
        {
            SCOPED_TRACE(offset);
            // Room for the skipped first pixel, the picture and the guard byte. The comparison
            // further down starts after the offset.
            std::vector<u8> actual(offset + expected.size() + 1, 0xCD);
            kernel.Run(large.data(), largePixels, actual.data() + offset);
            EXPECT_EQ(0xCD, actual.back());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin() + offset));
        }
    }
}

TEST(TextureChannelKernelTest, SixteenBitUnpacksMatchTheGeneralPathAtEveryLength)
{
    struct Case
    {
        char const* name;
        TI::PixelFormat from;
        TI::PixelFormat to;
    };
    const Case cases[] = {
        {"grouped 4444 to rgba", kRgba4444Grouped, kRgba8},
        {"grouped argb 4444 to bgra", kArgb4444Grouped, kBgra8},
        {"grouped 5551 to rgba", kRgba5551Grouped, kRgba8},
        {"grouped 1555 to rgba", kArgb1555Grouped, kRgba8},
        {"grouped 565 to rgba (opaque alpha)", kRgb565Grouped, kRgba8},
        {"grouped 16-bit red to rgba (cut)", Raw({Channel::CHANNEL_R, 16}, {}, {}, {}, 0x10), kRgba8},
    };
#if defined(__x86_64__) && defined(__GNUC__)
    // Every x86-64 processor has SSE2, so this expectation is fixed when the test is built and,
    // unlike the byte shuffles above, does not depend on the processor it runs on.
    bool const processorUnpacks = true;
#else
    bool const processorUnpacks = false;
#endif
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureChannelKernel const kernel = TextureChannelKernel::Select(c.from, c.to);
        ASSERT_EQ(TextureChannelKernel::KERNEL_FIELDS, kernel.GetKind());
        EXPECT_EQ(processorUnpacks, kernel.UnpacksWords());
        unsigned everyValuePixels = 0;
        std::vector<u8> const input = EveryValue(c.from, everyValuePixels);
        // Every count up to a few steps of either vector width, taken from the end of the
        // source so that a read past the pixels would leave the buffer, and every word value
        // (all 65536) into a target a pixel off its alignment.
        for (unsigned pixels = 0; pixels <= 72; ++pixels)
        {
            SCOPED_TRACE(pixels);
            // Every source here is 2 bytes per pixel and every target 4, hence the fixed factors
            // in this test.
            std::vector<u8> const source(input.end() - std::ptrdiff_t(pixels) * 2, input.end());
            std::vector<u8> expected(size_t(pixels) * 4);
            Vantle::TextureGeneralConversion(c.from, c.to)
                .Run(source.data(), unsigned(source.size()), pixels, expected.data(), unsigned(expected.size()));
            std::vector<u8> actual(expected.size() + 1, 0xCD);
            kernel.Run(source.data(), pixels, actual.data());
            EXPECT_EQ(0xCD, actual.back());
            actual.pop_back();
            EXPECT_EQ(expected, actual);
        }
        std::vector<u8> expected(size_t(everyValuePixels) * 4);
        Vantle::TextureGeneralConversion(c.from, c.to)
            .Run(input.data(), unsigned(input.size()), everyValuePixels, expected.data(), unsigned(expected.size()));
        std::vector<u8> actual(4 + expected.size() + 1, 0xCD);
        // Four bytes in is one target pixel. The input holds all 65536 words, so each channel
        // value is converted next to every value of its neighbours.
        kernel.Run(input.data(), everyValuePixels, actual.data() + 4);
        EXPECT_EQ(0xCD, actual.back());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin() + 4));
    }
}

TEST(TextureChannelKernelTest, InPlaceRunsMatchTheGeneralPathAtEveryLength)
{
    struct Case
    {
        char const* name;
        TI::PixelFormat from;
        TI::PixelFormat to;
    };
    const Case cases[] = {
        {"rgba to bgra", kRgba8, kBgra8},
        {"decoded dxt bgrx to rgba (opaque alpha)", kBgrx8, kRgba8},
        {"decoded dxt bgra to grouped abgr", kBgra8, kAbgr8Grouped},
        {"grouped argb to rgba", kArgb8Grouped, kRgba8},
        {"rgb to bgr (three-byte pixels)", kRgb8, Raw(B8, G8, R8)},
        {"grouped 565 to grouped bgr 565", kRgb565Grouped, kBgr565Grouped},
        {"grouped 4444 to grouped 5551", kRgba4444Grouped, kRgba5551Grouped},
        {"grouped 565 to grouped 4444 (opaque alpha)", kRgb565Grouped, kRgba4444Grouped},
        {"rgba to grouped abgr (the same bytes)", kRgba8, kAbgr8Grouped},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureChannelKernel const kernel = TextureChannelKernel::Select(c.from, c.to);
        // In place needs source and target pixels of the same size, as all the pairs above have;
        // they are 2, 3 or 4 bytes wide.
        ASSERT_TRUE(kernel.ConvertsInPlace());
        unsigned everyValuePixels = 0;
        std::vector<u8> const input = EveryValue(c.from, everyValuePixels);
        unsigned const pixelBytes = c.from.GetBitsPerPixel() / 8;
        // Every short count (each split between shuffled steps and the rest), a count past one
        // run of the copied rest, and every value of every channel.
        std::vector<unsigned> counts;
        for (unsigned pixels = 0; pixels <= 40; ++pixels)
        {
            counts.push_back(pixels);
        }
        // No count may exceed the pixels in the input, or the start of the range below would lie
        // before the buffer. The smallest input here has 1792 pixels, so 1001 fits.
        counts.push_back(1001);
        counts.push_back(everyValuePixels);
        for (unsigned pixels : counts)
        {
            SCOPED_TRACE(pixels);
            // The original pixels are kept apart because RunInPlace overwrites its buffer; the
            // reference reads from here and the kernel works on a copy. With equal pixel sizes the
            // source's length also serves for the expected result.
            std::vector<u8> const source(input.end() - std::ptrdiff_t(pixels) * pixelBytes, input.end());
            std::vector<u8> expected(source.size());
            Vantle::TextureGeneralConversion(c.from, c.to)
                .Run(source.data(), unsigned(source.size()), pixels, expected.data(), unsigned(expected.size()));
            // One guard byte after the pixels: nothing past them is touched.
            std::vector<u8> actual(source);
            actual.push_back(0xCD);
            kernel.RunInPlace(actual.data(), pixels);
            EXPECT_EQ(0xCD, actual.back());
            actual.pop_back();
            EXPECT_EQ(expected, actual);
        }
    }
    // From three bytes to four, the first target pixel would cover bytes 0 to 3 and destroy byte
    // 3, where the second source pixel begins. The narrowing pair on the next line is refused as
    // well, so only equal sizes are accepted.
    EXPECT_FALSE(TextureChannelKernel::Select(kRgb8, kRgba8).ConvertsInPlace());
    EXPECT_FALSE(TextureChannelKernel::Select(kRgb8, kL8).ConvertsInPlace());
}

TEST(TextureChannelKernelTest, LuminanceKernelsMatchTheGeneralPathOnEveryColour)
{
    struct Case
    {
        char const* name;
        TI::PixelFormat from;
        // For three-byte pixels the index 3 is never reached in the fill loop, so all their bytes
        // are colours.
        unsigned otherByte; ///< the stored byte that is not a colour; 3 for three-byte pixels too
    };
    // The colours in every order and with the fourth byte in every place: the kernel picks its
    // loop by the byte that is not a colour.
    const Case cases[] = {
        {"rgb", kRgb8, 3},
        {"bgr", Raw(B8, G8, R8), 3},
        {"rgba", kRgba8, 3},
        {"bgrx", kBgrx8, 3},
        {"grouped abgr", kAbgr8Grouped, 3},
        {"grouped argb", kArgb8Grouped, 3},
        {"gxrb", Raw(G8, X8, R8, B8), 1},
        {"argb", Raw(A8, R8, G8, B8), 0},
        {"rgab", Raw(R8, G8, A8, B8), 2},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureChannelKernel const kernel = TextureChannelKernel::Select(c.from, kL8);
        ASSERT_EQ(TextureChannelKernel::KERNEL_LUMINANCE, kernel.GetKind());
        // The target has one byte per pixel and the sources three or four, so the sizes differ.
        EXPECT_FALSE(kernel.ConvertsInPlace());
        unsigned const sourceBytes = c.from.GetBitsPerPixel() / 8;
        // Every colour for the first format; the others take a scattered sample of them (the
        // general path is slow). The fourth byte is never zero.
        bool const everyColour = &c == &cases[0];
        // 1 << 24 is 16777216 pixels, one for each combination of three colour bytes, or about 50
        // MB of three-byte input.
        unsigned const pixels = everyColour ? 1u << 24 : 65543;
        std::vector<u8> input(size_t(pixels) * sourceBytes);
        for (unsigned i = 0; i < pixels; ++i)
        {
            // In the full run the pixel index itself is the colour. In the sample the odd factor
            // gives each index its own value in the low 24 bits, so the 65543 pixels have 65543
            // different colours spread over the range.
            u32 const colours = everyColour ? i : i * 2654435761u;
            unsigned colour = 0;
            for (unsigned k = 0; k < sourceBytes; ++k)
            {
                // The counter colour moves on only at colour bytes, so the three of them always
                // take bits 0 to 23 wherever the other byte sits. With that byte at index 1, bytes
                // 0, 2 and 3 take bits 0 to 7, 8 to 15 and 16 to 23. The other byte changes with
                // the pixel, so a kernel that let it into the luminance would give different
                // results.
                input[size_t(i) * sourceBytes + k] = k == c.otherByte ? u8(0x5A ^ i) : u8(colours >> (8 * colour++));
            }
        }
        // Counts that end inside a step of either vector width, past whole steps of both.
        for (unsigned count : {pixels, 23u, 47u, 63u, 79u})
        {
            // One luminance byte per pixel, so the pixel count is also the target size. The short
            // counts reuse the first pixels of the same input.
            std::vector<u8> expected(count);
            Vantle::TextureGeneralConversion(c.from, kL8)
                .Run(input.data(), count * sourceBytes, count, expected.data(), count);
            std::vector<u8> actual(count + 1, 0xCD);
            kernel.Run(input.data(), count, actual.data());
            EXPECT_EQ(0xCD, actual.back());
            actual.pop_back();
            // Stops the test at the first mismatch instead of going on through the remaining large
            // comparisons.
            ASSERT_EQ(expected, actual);
        }
    }
}

TEST(TextureChannelKernelTest, PairsTheKernelsCannotCopyExactlyTakeTheGeneralPath)
{
    struct Case
    {
        char const* name;
        TI::PixelFormat from;
        TI::PixelFormat to;
    };
    // The pairs fail for different reasons. Three 16-bit channels make six bytes per pixel. In the
    // last pair the pixels have 8 bits but the endian unit 16, so swapping a unit exchanges two
    // neighbouring pixels, which a loop that treats each pixel by itself cannot do.
    const Case cases[] = {
        {"luminance from colours narrower than a byte", kRgb565Grouped, kL8},
        {"luminance with alpha beside it", kRgba8, kLa8},
        {"pixels over four bytes", kRgba8, Raw({Channel::CHANNEL_R, 16}, {Channel::CHANNEL_G, 16}, {Channel::CHANNEL_B, 16})},
        // Stored big-endian without groups, green straddles the two bytes in reverse order.
        {"ungrouped 565 source", Raw(R5, G6, B5), kRgba8},
        {"ungrouped 16-bit red target", kRgba8, Raw({Channel::CHANNEL_R, 16})},
        {"endian units spanning pixels", Raw(L8, {}, {}, {}, 0x10), kRgba8},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Select returns a kernel object for these pairs too. IsAvailable is what tells the caller
        // to use the general conversion instead of Run.
        EXPECT_FALSE(TextureChannelKernel::Select(c.from, c.to).IsAvailable());
    }
}

TEST(TextureChannelKernelTest, FastTableFunctionsMatchTheGeneralPath)
{
    unsigned pixels = 0;
    std::vector<u8> const rgb = EveryValue(kRgb8, pixels);
    std::vector<u8> expected(size_t(pixels) * 4);
    // The reference target is grouped abgr, bytes r, g, b, a in memory. That is the layout the
    // function below has to write, whatever order its name suggests.
    Vantle::TextureGeneralConversion(kRgb8, kAbgr8Grouped)
        .Run(rgb.data(), unsigned(rgb.size()), pixels, expected.data(), unsigned(expected.size()));
    std::vector<u8> actual(expected.size());
    // The last argument is the size of the target in bytes, not a pixel count: 1792 pixels are
    // 5376 bytes of source and 7168 of target.
    Vantle::FastConvertRGB8toARGB8(rgb.data(), actual.data(), int(actual.size()));
    EXPECT_EQ(expected, actual);

    // This sets pixels anew. Three-byte and four-byte formats both give 1792, so the buffers sized
    // for the first half still fit; a 16-bit format here would need them resized.
    std::vector<u8> const argb = EveryValue(kArgb8Grouped, pixels);
    Vantle::TextureGeneralConversion(kArgb8Grouped, kAbgr8Grouped)
        .Run(argb.data(), unsigned(argb.size()), pixels, expected.data(), unsigned(expected.size()));
    // Source bytes b, g, r, a become r, g, b, a, so the first and third byte of each pixel change
    // places: 1, 2, 3, 4 turns into 3, 2, 1, 4.
    Vantle::FastConvertARGB8toABGR8(argb.data(), actual.data(), int(actual.size()));
    EXPECT_EQ(expected, actual);
    // In place gives the same.
    std::vector<u8> inPlace = argb;
    // Source and target are the same pointer, so each pixel has to be read in full before any of
    // its bytes is written.
    Vantle::FastConvertARGB8toABGR8(inPlace.data(), inPlace.data(), int(inPlace.size()));
    EXPECT_EQ(expected, inPlace);
}

} // namespace TextureChannelKernelTestLocal
