/*
 * Keeps the directory and the file system that locale data files come from as shared values
 * returned by reference, so a change takes effect at the next ReadFile.
 */
#include "text/LocaleDataSource.h"

#include <algorithm>

namespace Vantle
{
namespace Locale
{
const char LocaleDataSource::kLikelySubtagsFile[] = "\\likelySubtags.dat";
const char LocaleDataSource::kM49File[] = "\\m49lookup.dat";
const char LocaleDataSource::kRegistryFile[] = "\\language-subtag-registry.dat";

namespace
{
const char kDefaultDirectory[] = "locale";
} // namespace

std::string& LocaleDataSource::GetDirectory()
{
    static std::string s_directory = kDefaultDirectory;
    return s_directory;
}

IFileSystemReference& LocaleDataSource::GetFilesystemRef()
{
    static IFileSystemReference s_reference;
    return s_reference;
}

std::string LocaleDataSource::GetPath(char const* file)
{
    std::string path = GetDirectory() + file;
    // Converts the directory's separators as well: "locale" and "\m49lookup.dat" give
    // "locale/m49lookup.dat".
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool LocaleDataSource::ReadFile(char const* file, std::vector<u8>& bytes)
{
    return GetFilesystemRef().ReadWholeFile(GetPath(file).c_str(), bytes);
}
} // namespace Locale
} // namespace Vantle
