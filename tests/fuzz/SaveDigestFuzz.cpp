// The digest beside a save-folder file as it lies on the disk: the input replaces the digest of a
// file the game wrote over a good backup, and the file is loaded through the save folder's guard.
// Whatever the digest holds, the load must end with the file or its backup, never with nothing.
#include "core/io/AtomicFile.h"
#include "core/io/SaveFolderGuard.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace SaveDigestFuzzLocal
{
namespace fs = std::filesystem;

const char kBackup[] = "<save money=\"2600\"/>";
const char kSave[] = "<save money=\"3100\"/>";

bool Write(fs::path const& path, char const* text)
{
    std::string const bytes = text;
    return Vantle::AtomicFile::Write(path.string(), bytes.data(), bytes.size());
}
} // namespace SaveDigestFuzzLocal
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace SaveDigestFuzzLocal;
    static fs::path const s_folder = fs::temp_directory_path() / ("vantle-fuzz-save-digest-" + std::to_string(getpid()));
    fs::remove_all(s_folder);
    fs::create_directories(s_folder);
    Vantle::SaveFolderGuard& guard = Vantle::SaveFolderGuard::GetInstance();
    guard.SetFolder(s_folder.string());
    fs::path const save = s_folder / "save.xml";
    if (!Write(save, kBackup) || !Write(save, kSave))
    {
        return 0;
    }
    {
        std::ofstream digest(save.string() + Vantle::SaveFolderGuard::kDigestSuffix, std::ios::binary | std::ios::trunc);
        digest.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    guard.SetFolder(s_folder.string());
    std::string bytes;
    Vantle::SaveFolderGuard::LOAD_RESULT const result =
        guard.Load(save.string(), [](std::string const& read) { return !read.empty(); }, bytes);
    bool const kept = (result == Vantle::SaveFolderGuard::LOAD_RESULT_READ && bytes == kSave) ||
                      (result == Vantle::SaveFolderGuard::LOAD_RESULT_BACKUP && bytes == kBackup);
    guard.SetFolder("");
    fs::remove_all(s_folder);
    if (!kept)
    {
        std::abort();
    }
    return 0;
}
