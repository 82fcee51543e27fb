#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/texturedata/TextureInfo.h"

#include <memory>
#include <vector>

namespace Vantle
{

/// The pixel formats every OpenGL ES 2 device can hold.
struct GuaranteedPixelFormat_OpenGLES2
{
    static const unsigned int numFormats = 4;
    static const TextureInfo::PixelFormat formats[numFormats];
};

namespace iPhone
{

/// One (GL format, GL type) pair and the engine pixel format it stores.
struct GLFormatEntry
{
    /// Raw formats: internal format and pixel format (equal in ES 2). Compressed: the compressed
    /// internal format.
    u32 glFormat = 0;
    /// 0 for compressed formats.
    u32 glType = 0;
    TextureInfo::PixelFormat pixelFormat;
};

/// The GPU formats this device can hold, and the best of them for a given engine pixel format.
/// The process-wide table is built once from the current GL context's answers.
class GLFormatFinder
{
public:
    /// What the table is built from: the device's answers, or a test's.
    struct Capabilities
    {
        /// GL_COMPRESSED_TEXTURE_FORMATS.
        std::vector<u32> compressedFormats;
        /// Extension names, separated by spaces.
        AsciiString extensions;
        /// Null entries stand for strings the driver did not give.
        char const* vendor = nullptr;
        char const* renderer = nullptr;
        char const* version = nullptr;
    };

    explicit GLFormatFinder(Capabilities const& capabilities);
    GLFormatFinder(GLFormatFinder const&) = delete;
    GLFormatFinder& operator=(GLFormatFinder const&) = delete;

    /// The table, built from the GL context on the first call, which must come from a thread
    /// where that context is current (or replaced by SetInstance).
    static GLFormatFinder& GetInstance();
    /// Replaces the process-wide table, so tests can give a device's capabilities; null makes the
    /// next GetInstance build it from the GL again.
    static void SetInstance(std::unique_ptr<GLFormatFinder> finder);
    /// Asks the current GL context.
    static Capabilities QueryCapabilities();

    /// The entry that best holds the format, or null.
    GLFormatEntry const* FindBestFormat(TextureInfo::PixelFormat const& format) const;

    u32 GetCount() const { return static_cast<u32>(m_entries.size()); }
    GLFormatEntry const& GetEntry(u32 index) const { return m_entries[index]; }

    /// False for the GPU family whose drivers mishandle 16-bit packed formats.
    static bool PackedFormatsWork(char const* vendor, char const* renderer, char const* version);

private:
    /// Sorted by PixelFormat::Compare.
    std::vector<GLFormatEntry> m_entries;
};

} // namespace iPhone
} // namespace Vantle
