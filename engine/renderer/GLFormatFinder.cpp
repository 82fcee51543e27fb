/*
 * Builds the list of texture formats the GL implementation takes and picks one for a wanted pixel
 * format. QueryCapabilities reads the driver's strings and compressed formats; the constructor
 * joins the guaranteed formats with the candidates whose condition holds and sorts them by
 * PixelFormat::Compare. FindBestFormat looks for an exact match in that order and otherwise falls
 * back to the CMP_RAW entry with the lowest conversion ranking. GetInstance creates the shared
 * finder on first use, so a GL context must be current then unless SetInstance has installed one.
 */
#include "renderer/GLFormatFinder.h"

#include "renderer/ExtensionSupportTester.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

namespace Vantle
{

using TextureInfo::ChannelDescription;
using TextureInfo::Compression;
using TextureInfo::NumberFormat;
using TextureInfo::PixelFormat;

// Two or four little-endian groups of one byte each, in the memory form of the packed byte.
static const u8 kTwoByteGroups = 0x10;
static const u8 kFourByteGroups = 0x30;

static const ChannelDescription kA8(ChannelDescription::CHANNEL_A, 8);
static const ChannelDescription kL8(ChannelDescription::CHANNEL_L, 8);
static const ChannelDescription kR8(ChannelDescription::CHANNEL_R, 8);
static const ChannelDescription kG8(ChannelDescription::CHANNEL_G, 8);
static const ChannelDescription kB8(ChannelDescription::CHANNEL_B, 8);

// Row i describes the GL pair in row i of kGuaranteedGL, so both tables must keep the same order.
// GL_RGBA puts red in the first byte, which makes alpha the top byte of a little-endian word:
// hence A, B, G, R.
const PixelFormat GuaranteedPixelFormat_OpenGLES2::formats[numFormats] = {
    PixelFormat(Compression(), NumberFormat(0, 0), kA8),
    PixelFormat(Compression(), NumberFormat(0, kTwoByteGroups), kA8, kL8),
    PixelFormat(Compression(), NumberFormat(0, 0), kR8, kG8, kB8),
    PixelFormat(Compression(), NumberFormat(0, kFourByteGroups), kA8, kB8, kG8, kR8),
};

namespace iPhone
{

namespace
{

const u32 kGuaranteedGL[GuaranteedPixelFormat_OpenGLES2::numFormats][2] = {
    {GL_ALPHA, GL_UNSIGNED_BYTE},
    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGBA, GL_UNSIGNED_BYTE},
};

// What must hold for a candidate to be offered: its GL format is in the driver's compressed list,
// DXT1 or full S3TC support is among the extensions, or PackedFormatsWork returned true.
enum CandidateCondition
{
    CONDITION_LISTED,
    CONDITION_DXT1,
    CONDITION_S3TC,
    CONDITION_PACKED,
};

struct Candidate
{
    u32 glFormat;
    u32 glType;
    PixelFormat const* pixelFormat;
    CandidateCondition condition;
};

// Channels run from the highest bits down: GL_UNSIGNED_SHORT_4_4_4_4 keeps red in the top four
// bits of its 16-bit value.
const PixelFormat kRGBA4444(Compression(), NumberFormat(0, kTwoByteGroups), ChannelDescription(ChannelDescription::CHANNEL_R, 4),
                            ChannelDescription(ChannelDescription::CHANNEL_G, 4), ChannelDescription(ChannelDescription::CHANNEL_B, 4),
                            ChannelDescription(ChannelDescription::CHANNEL_A, 4));
const PixelFormat kRGBA5551(Compression(), NumberFormat(0, kTwoByteGroups), ChannelDescription(ChannelDescription::CHANNEL_R, 5),
                            ChannelDescription(ChannelDescription::CHANNEL_G, 5), ChannelDescription(ChannelDescription::CHANNEL_B, 5),
                            ChannelDescription(ChannelDescription::CHANNEL_A, 1));
const PixelFormat kRGB565(Compression(), NumberFormat(0, kTwoByteGroups), ChannelDescription(ChannelDescription::CHANNEL_R, 5),
                          ChannelDescription(ChannelDescription::CHANNEL_G, 6), ChannelDescription(ChannelDescription::CHANNEL_B, 5));

// The pixel formats are held by address, so building this table reads none of them; the
// constructor copies their values. Compressed formats have no GL type and carry 0.
const Candidate kCandidates[] = {
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, &PixelFormat::PF_PVR2, CONDITION_LISTED},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, &PixelFormat::PF_PVR4, CONDITION_LISTED},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, &PixelFormat::PF_PVR2_ALPHA, CONDITION_LISTED},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, &PixelFormat::PF_PVR4_ALPHA, CONDITION_LISTED},
    {GL_ETC1_RGB8_OES, 0, &PixelFormat::PF_ETC1, CONDITION_LISTED},
    {GL_ATC_RGB_AMD, 0, &PixelFormat::PF_ATITC_RGB, CONDITION_LISTED},
    {GL_ATC_RGBA_EXPLICIT_ALPHA_AMD, 0, &PixelFormat::PF_ATITC_RGBA_EXPL, CONDITION_LISTED},
    {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, &PixelFormat::PF_ATITC_RGBA_INTERP, CONDITION_LISTED},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, &PixelFormat::PF_DXT1, CONDITION_DXT1},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, &PixelFormat::PF_DXT3, CONDITION_S3TC},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, &PixelFormat::PF_DXT5, CONDITION_S3TC},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, &kRGBA4444, CONDITION_PACKED},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, &kRGBA5551, CONDITION_PACKED},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, &kRGB565, CONDITION_PACKED},
};

std::unique_ptr<GLFormatFinder> s_instance;

bool Contains(char const* text, char const* part)
{
    return std::strstr(text, part) != nullptr;
}

char const* GetGLString(GLenum name)
{
    return reinterpret_cast<char const*>(glGetString(name));
}

} // namespace

bool GLFormatFinder::PackedFormatsWork(char const* vendor, char const* renderer, char const* version)
{
    // With a string absent the device cannot be recognised, and the packed formats count as
    // working. The vendor is used for nothing else.
    if (vendor == nullptr || renderer == nullptr || version == nullptr)
    {
        return true;
    }
    if (!Contains(renderer, "SGX") || !Contains(renderer, "540"))
    {
        return true;
    }
    // A renderer naming both SGX and 540 fails with "build 1.8" in its version and passes with
    // "build 1.9".
    return !(Contains(version, "build 1.6") || Contains(version, "build 1.7") || Contains(version, "build 1.8"));
}

GLFormatFinder::GLFormatFinder(Capabilities const& capabilities)
{
    // Built from the list passed in, not taken from the process-wide tester, so a finder can be
    // made from capabilities that no context reported.
    OpenGL::ExtensionSupportTester extensions(capabilities.extensions._GetPtr());
    bool const s3tc = extensions.IsExtensionSupported(AsciiString("GL_EXT_texture_compression_s3tc"));
    // The full S3TC extension includes DXT1, so either name is enough.
    bool const dxt1 = s3tc || extensions.IsExtensionSupported(AsciiString("GL_EXT_texture_compression_dxt1"));
    bool const packed = PackedFormatsWork(capabilities.vendor, capabilities.renderer, capabilities.version);

    for (unsigned int i = 0; i < GuaranteedPixelFormat_OpenGLES2::numFormats; ++i)
    {
        m_entries.push_back({kGuaranteedGL[i][0], kGuaranteedGL[i][1], GuaranteedPixelFormat_OpenGLES2::formats[i]});
    }
    for (Candidate const& candidate : kCandidates)
    {
        bool present = false;
        switch (candidate.condition)
        {
        case CONDITION_LISTED:
            present = std::find(capabilities.compressedFormats.begin(), capabilities.compressedFormats.end(),
                                candidate.glFormat) != capabilities.compressedFormats.end();
            break;
        case CONDITION_DXT1:
            present = dxt1;
            break;
        case CONDITION_S3TC:
            present = s3tc;
            break;
        case CONDITION_PACKED:
            present = packed;
            break;
        }
        if (present)
        {
            m_entries.push_back({candidate.glFormat, candidate.glType, *candidate.pixelFormat});
        }
    }
    // FindBestFormat's binary search needs this order. Being stable, the sort leaves entries that
    // compare equal in the order they were added, guaranteed formats first, and the search returns
    // the first of them.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](GLFormatEntry const& a, GLFormatEntry const& b) {
        return PixelFormat::Compare(a.pixelFormat, b.pixelFormat) < 0;
    });
}

GLFormatFinder::Capabilities GLFormatFinder::QueryCapabilities()
{
    Capabilities capabilities;
    GLint count = 0;
    // The count comes first because the second query writes that many values into the buffer. It
    // starts at 0, so a query that writes nothing leaves the list empty.
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    if (count > 0)
    {
        std::vector<GLint> formats(static_cast<size_t>(count));
        glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data());
        capabilities.compressedFormats.assign(formats.begin(), formats.end());
    }
    char const* extensions = GetGLString(GL_EXTENSIONS);
    capabilities.extensions = AsciiString(extensions != nullptr ? extensions : "");
    capabilities.vendor = GetGLString(GL_VENDOR);
    capabilities.renderer = GetGLString(GL_RENDERER);
    capabilities.version = GetGLString(GL_VERSION);
    return capabilities;
}

GLFormatFinder& GLFormatFinder::GetInstance()
{
    if (!s_instance)
    {
        s_instance = std::make_unique<GLFormatFinder>(QueryCapabilities());
    }
    return *s_instance;
}

// Destroys the previous finder, so references from GetInstance and entries from its FindBestFormat
// are no longer valid. Passing null makes the next GetInstance query the driver again.
void GLFormatFinder::SetInstance(std::unique_ptr<GLFormatFinder> finder)
{
    s_instance = std::move(finder);
}

GLFormatEntry const* GLFormatFinder::FindBestFormat(PixelFormat const& format) const
{
    // This format is served by the first CMP_ETC entry, whatever its channels; without one the
    // search goes on as for other formats.
    if (format.compression.kind == Compression::CMP_ETC1_A8)
    {
        for (GLFormatEntry const& entry : m_entries)
        {
            if (entry.pixelFormat.compression.kind == Compression::CMP_ETC)
            {
                return &entry;
            }
        }
    }
    auto found = std::lower_bound(m_entries.begin(), m_entries.end(), format, [](GLFormatEntry const& entry, PixelFormat const& wanted) {
        return PixelFormat::Compare(entry.pixelFormat, wanted) < 0;
    });
    // lower_bound gives the first entry not less than the wanted format, which may be a different
    // one, so equality is checked.
    if (found != m_entries.end() && PixelFormat::Compare(found->pixelFormat, format) == 0)
    {
        return &*found;
    }
    GLFormatEntry const* best = nullptr;
    unsigned bestRanking = 0;
    for (GLFormatEntry const& entry : m_entries)
    {
        // Compressed entries are left out of the fallback; they are returned only by the two
        // lookups above.
        if (entry.pixelFormat.compression.kind != Compression::CMP_RAW)
        {
            continue;
        }
        unsigned const ranking = PixelFormat::GetConversionRanking(format.channels, entry.pixelFormat.channels, 4);
        // A lower ranking is better, and a tie keeps the earlier entry: rankings 5, 3, 3 choose
        // the second. The result points into m_entries and lives as long as the finder; it is null
        // when there is no CMP_RAW entry.
        if (best == nullptr || ranking < bestRanking)
        {
            best = &entry;
            bestRanking = ranking;
        }
    }
    return best;
}

} // namespace iPhone
} // namespace Vantle
