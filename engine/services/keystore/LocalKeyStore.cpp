/*
 * Keeps each key's text value in a file of its own and reads it back. Reading goes through the
 * file manager's File, whatever file system is behind it. Writing splits: a file system with a
 * root directory gets an atomic write to the real path, one without gets an ordinary file created
 * inside it. Both directions take the name from FileNameOf, whose empty result makes them refuse
 * the key.
 */
#include "services/keystore/LocalKeyStore.h"

#include "core/io/AtomicFile.h"
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FolderPath.h"
#include "core/io/IFileSystem.h"
#include "core/text/StringHash.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace
{
namespace LocalKeyStoreLocal
{
const char* const kFilePrefix = "LocalKeyStore.";
const char* const kFileSuffix = ".txt";
const char* const kSaveSystemName = "save";
// Values may hold tokens: only the user may read them.
const mode_t kPrivateFileMode = 0600;
const unsigned long kMaxPath = Vantle::FolderPath::kMaxPath;

u32 SaveSystemId()
{
    return StringHash(kSaveSystemName, static_cast<int>(std::strlen(kSaveSystemName)));
}
} // namespace LocalKeyStoreLocal
} // namespace

namespace Vantle
{

std::string LocalKeyStore::FileNameOf(const char* key)
{
    using namespace LocalKeyStoreLocal;
    // A separator would make the name point into another folder, so "a/b" gives an empty name,
    // while "token" gives "LocalKeyStore.token.txt".
    if (key == nullptr || std::strchr(key, '/') != nullptr || std::strchr(key, '\\') != nullptr)
        return std::string();
    return std::string(kFilePrefix) + key + kFileSuffix;
}

bool LocalKeyStore::GetValue(const char* key, std::string& value)
{
    const std::string name = FileNameOf(key);
    if (name.empty())
        return false;
    File file(name.c_str(), FileOpenMode::FILEOPENMODE_READ, LocalKeyStoreLocal::SaveSystemId());
    if (!file.Load(nullptr, 0) || file.Data() == nullptr || file.Size() == 0)
        return false;
    const char* text = static_cast<const char*>(file.Data());
    // The value ends at the first zero byte, or at the end of the file when there is none.
    const void* zero = std::memchr(text, '\0', file.Size());
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : file.Size();
    value.assign(text, length);
    return true;
}

bool LocalKeyStore::SetValue(const char* key, const char* value)
{
    using namespace LocalKeyStoreLocal;
    const std::string name = FileNameOf(key);
    if (name.empty() || value == nullptr)
        return false;
    // The extra 1 copies the terminator. An empty value therefore becomes a one-byte file, which
    // GetValue accepts and reads back as an empty text.
    std::vector<char> bytes(value, value + std::strlen(value) + 1);
    IFileSystem* system = FileManager::GetInstance()->FindSystem(SaveSystemId());
    if (system == nullptr)
        return false;
    const char* root = system->GetRootDirectory();
    if (root != nullptr)
    {
        char path[kMaxPath];
        if (!FolderPath::Join(root, name.c_str(), path, sizeof(path)))
            return false;
        return AtomicFile::Write(path, bytes.data(), bytes.size(), kPrivateFileMode);
    }
    // A file system without a folder on the device (in memory): it keeps its own files.
    File file(name.c_str(), FileOpenMode::FILEOPENMODE_CREATE, SaveSystemId());
    if (!file.Open())
        return false;
    const bool written = file.Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // Close stands first so that the file is closed even when the write failed.
    return file.Close() && written;
}

} // namespace Vantle
