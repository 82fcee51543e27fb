/*
 * Checks how the finder builds its format table from what a device reports and which entry it
 * picks for a requested pixel format. No GL context is set up: Device() fills a Capabilities
 * record by hand and the finder is built from that. One test goes straight to the static driver
 * check, which decides whether the packed 16-bit formats enter the table. The remaining tests ask
 * for a best format and look at the entry that comes back, including the fallbacks when the wanted
 * format is absent.
 */
#include "renderer/GLFormatFinder.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <gtest/gtest.h>

namespace
{
using Vantle::iPhone::GLFormatEntry;
using Vantle::iPhone::GLFormatFinder;
using Vantle::TextureInfo::ChannelDescription;
using Vantle::TextureInfo::Compression;
using Vantle::TextureInfo::NumberFormat;
using Vantle::TextureInfo::PixelFormat;

// Four bits for each of R, G, B and A, the layout that GL_UNSIGNED_SHORT_4_4_4_4 stores in one
// 16-bit texel.
const PixelFormat kRGBA4444(Compression(), NumberFormat(0, 0x10), ChannelDescription(ChannelDescription::CHANNEL_R, 4),
                            ChannelDescription(ChannelDescription::CHANNEL_G, 4), ChannelDescription(ChannelDescription::CHANNEL_B, 4),
                            ChannelDescription(ChannelDescription::CHANNEL_A, 4));

// The default renderer and version name a driver whose packed formats work, so a test has to pass
// both strings to get the faulty one.
GLFormatFinder::Capabilities Device(std::vector<u32> compressed, char const* extensions, char const* renderer = "llvmpipe",
                                    char const* version = "OpenGL ES 2.0 Mesa")
{
    GLFormatFinder::Capabilities capabilities;
    capabilities.compressedFormats = std::move(compressed);
    capabilities.extensions = Vantle::AsciiString(extensions);
    capabilities.vendor = "Vendor";
    capabilities.renderer = renderer;
    capabilities.version = version;
    return capabilities;
}

TEST(GLFormatFinderTest, TableHoldsGuaranteedAndPresentCandidatesSorted)
{
    struct Case
    {
        std::vector<u32> compressed;
        char const* extensions;
        char const* renderer;
        char const* version;
        u32 expectedCount;
    };
    // The sums read as four entries that are present on every row, then the compressed ones, then
    // three packed ones. The second row loses the packed three to its driver. In the last row
    // three of the four listed numbers add an entry and 0x1234 adds none, which gives 4 + 3 + 3 =
    // 10.
    Case const cases[] = {
        {{}, "", "llvmpipe", "OpenGL ES 2.0", 4 + 3},
        {{}, "", "PowerVR SGX 540", "OpenGL ES 2.0 build 1.7@123", 4},
        {{GL_ETC1_RGB8_OES}, "", "PowerVR SGX 540", "OpenGL ES 2.0 build 1.9", 4 + 1 + 3},
        {{}, "GL_EXT_texture_compression_dxt1", "x", "y", 4 + 1 + 3},
        {{}, "GL_EXT_texture_compression_s3tc", "x", "y", 4 + 3 + 3},
        {{GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, GL_ATC_RGB_AMD, 0x1234}, "", "x", "y", 4 + 3 + 3},
    };
    for (Case const& entry : cases)
    {
        GLFormatFinder finder(Device(entry.compressed, entry.extensions, entry.renderer, entry.version));
        ASSERT_EQ(finder.GetCount(), entry.expectedCount) << entry.extensions << " " << entry.renderer;
        // Strictly less, so a format that got into the table twice fails here as well as a wrong
        // order.
        for (u32 i = 1; i < finder.GetCount(); ++i)
        {
            EXPECT_LT(PixelFormat::Compare(finder.GetEntry(i - 1).pixelFormat, finder.GetEntry(i).pixelFormat), 0);
        }
    }
}

TEST(GLFormatFinderTest, PackedFormatTestFailsOnlyForTheFaultyFamily)
{
    struct Case
    {
        char const* vendor;
        char const* renderer;
        char const* version;
        bool works;
    };
    // Renderer and build number have to match together: SGX 540 fails at builds 1.6 and 1.8 but
    // works at 1.9, and SGX 530 works even at 1.7. A null vendor or version counts as working.
    Case const cases[] = {
        {"Imagination", "PowerVR SGX 540", "OpenGL ES 2.0 build 1.6@1", false},
        {"Imagination", "PowerVR SGX 540", "OpenGL ES 2.0 build 1.8@1", false},
        {"Imagination", "PowerVR SGX 540", "OpenGL ES 2.0 build 1.9@1", true},
        {"Imagination", "PowerVR SGX 530", "OpenGL ES 2.0 build 1.7@1", true},
        {nullptr, "PowerVR SGX 540", "OpenGL ES 2.0 build 1.7@1", true},
        {"Imagination", "PowerVR SGX 540", nullptr, true},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(GLFormatFinder::PackedFormatsWork(entry.vendor, entry.renderer, entry.version), entry.works)
            << (entry.renderer ? entry.renderer : "") << " / " << (entry.version ? entry.version : "(none)");
    }
}

TEST(GLFormatFinderTest, ExactRequestSelectsItsEntryAndFaultyDriverFallsBackToEightBits)
{
    GLFormatFinder good(Device({}, ""));
    GLFormatEntry const* entry = good.FindBestFormat(kRGBA4444);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->glFormat, static_cast<u32>(GL_RGBA));
    EXPECT_EQ(entry->glType, static_cast<u32>(GL_UNSIGNED_SHORT_4_4_4_4));
    EXPECT_TRUE(entry->pixelFormat == kRGBA4444);

    // With the packed entries gone the same request still gets RGBA, at eight bits a channel.
    GLFormatFinder faulty(Device({}, "", "PowerVR SGX 540", "OpenGL ES 2.0 build 1.7@1"));
    entry = faulty.FindBestFormat(kRGBA4444);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pixelFormat.compression.kind, Compression::CMP_RAW);
    EXPECT_EQ(entry->glType, static_cast<u32>(GL_UNSIGNED_BYTE));
    EXPECT_EQ(entry->glFormat, static_cast<u32>(GL_RGBA));
}

TEST(GLFormatFinderTest, EtcWithAlphaPlaneTakesEtc1WhenListedElseARawFormat)
{
    GLFormatFinder withEtc(Device({GL_ETC1_RGB8_OES}, ""));
    GLFormatEntry const* entry = withEtc.FindBestFormat(PixelFormat::PF_ETC1_A8);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->glFormat, static_cast<u32>(GL_ETC1_RGB8_OES));

    // Without ETC1 the fallback must keep an alpha channel, because the request carries an alpha
    // plane.
    GLFormatFinder withoutEtc(Device({}, ""));
    entry = withoutEtc.FindBestFormat(PixelFormat::PF_ETC1_A8);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pixelFormat.compression.kind, Compression::CMP_RAW);
    EXPECT_TRUE(entry->pixelFormat.HasChannel(ChannelDescription::CHANNEL_A));
}

// One format from each of four compression families is requested from a device that lists none;
// the answer must be a raw entry, never null.
TEST(GLFormatFinderTest, CompressedFormatsTheDeviceLacksFallBackToRaw)
{
    GLFormatFinder finder(Device({}, ""));
    for (PixelFormat const* format : {&PixelFormat::PF_DXT5, &PixelFormat::PF_PVR4, &PixelFormat::PF_ATITC_RGB, &PixelFormat::PF_ETC1})
    {
        GLFormatEntry const* entry = finder.FindBestFormat(*format);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->pixelFormat.compression.kind, Compression::CMP_RAW);
    }
}

} // namespace
