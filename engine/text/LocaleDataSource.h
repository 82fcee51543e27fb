#pragma once

#include "core/base/Types.h"
#include "text/IFileSystemReference.h"

#include <string>
#include <vector>

namespace Vantle
{
namespace Locale
{
// Where the locale data files are read from; the application may change both before the
// first language tag is parsed.
class LocaleDataSource
{
public:
    static const char kLikelySubtagsFile[];
    static const char kM49File[];
    static const char kRegistryFile[];

    // "locale" unless changed.
    static std::string& GetDirectory();
    // No file system and id 0 (any file system) unless changed.
    static IFileSystemReference& GetFilesystemRef();

    // The directory followed by the file's name. The names begin with a backslash, which
    // on this platform stands for the folder separator.
    static std::string GetPath(char const* file);
    // Reads a whole data file from the source; false when it cannot be read.
    static bool ReadFile(char const* file, std::vector<u8>& bytes);
};
} // namespace Locale
} // namespace Vantle
