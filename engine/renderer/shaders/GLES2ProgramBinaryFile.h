#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "renderer/shaders/GLES2Program.h"

#include <string>
#include <vector>

namespace Vantle
{

class IFileSystem;

/// The cache file of one linked program: the two source files it was built from with the SHA-256
/// of each, the driver's program binary and the program's uniform map. Integers are 32-bit
/// little-endian; a string is its byte count followed by its bytes.
struct GLES2ProgramBinaryFile
{
    /// The only version read and written.
    static const u32 kVersion = 3;
    static const unsigned kDigestSize = 32;

    std::string vertexSourcePath;
    std::string fragmentSourcePath;
    u8 vertexSourceDigest[kDigestSize] = {};
    u8 fragmentSourceDigest[kDigestSize] = {};
    /// The GL program-binary format of `binary`.
    u32 binaryFormat = 0;
    std::vector<u8> binary;
    GLES2UniformMap uniforms;

    /// Takes the fields of a whole file; false, for a file of another version or one that cannot
    /// supply a field, a digest or a record it announces. Nothing is allocated beyond the bytes.
    bool Read(void const* data, u32 size);
    /// The whole file.
    std::vector<u8> Write() const;

    /// Reads the file at `path` of the file system; false when it does not open or is refused.
    bool Load(unsigned fileSystemId, AsciiString const& path);
    /// Replaces the file at `path` of the file system as a whole (a reader sees the old file or
    /// the new one); false when it cannot be written.
    bool Save(unsigned fileSystemId, AsciiString const& path) const;
    /// Deletes the file; a file that is not there is no failure.
    static void Remove(unsigned fileSystemId, AsciiString const& path);

    /// Id 0 selects the file manager's engine cache; any other id the file system registered
    /// under it. Null when there is none.
    static IFileSystem* SelectFileSystem(unsigned fileSystemId);
};

} // namespace Vantle
