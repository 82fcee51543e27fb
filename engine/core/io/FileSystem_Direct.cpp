/*
 * Serves files from a device folder, turning each requested name into a device path with
 * TranslateFileName before using it. Translation joins the name to the root, tries the exact
 * spelling, then falls back to listing folders for a match that ignores case. OpenFile adds the
 * write side: it picks a temporary path, adjusts the mode bits, copies the old contents when they
 * are to be kept, and hands the stream to an IFile_Direct. Initialise sets the root and read-only
 * flag that the other methods consult; before it runs, names are used as given and writing is
 * allowed.
 */
#include "core/io/FileSystem_Direct.h"

#include "core/base/ConsoleLog.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileFunctions.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FolderPath.h"
#include "core/io/IFile_Direct.h"
#include "core/io/PathFunctions.h"
#include "core/io/SaveFolderGuard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
namespace FileSystemDirectLocal
{
const size_t kCopyBlockSize = 8192;

bool IsRegularFile(char const* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Uses lstat, so a symbolic link counts as present even when what it points to is gone.
// IsRegularFile uses stat and judges the link's destination instead.
bool PathExists(char const* path)
{
    struct stat info;
    return lstat(path, &info) == 0;
}

// Folds just A to Z whatever the locale, so the bytes of multi-byte characters stay as they are.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(char const* a, char const* b)
{
    // No separate test for the end of b is needed: its terminator differs from the non-zero
    // character in a and stops the loop. The return then accepts just the case where both ended
    // together.
    while (*a && FoldAscii(*a) == FoldAscii(*b))
    {
        ++a;
        ++b;
    }
    return *a == 0 && *b == 0;
}

// The entries of folder whose names match element without regard to ASCII
// case, the exact spelling first when it is there.
std::vector<std::string> EntriesIgnoringCase(std::string const& folder, std::string const& element)
{
    std::vector<std::string> found;
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return found;
    while (dirent* entry = readdir(directory))
    {
        if (!EqualsIgnoringAsciiCase(entry->d_name, element.c_str()))
            continue;
        if (element == entry->d_name)
            found.insert(found.begin(), entry->d_name);
        else
            found.push_back(entry->d_name);
    }
    closedir(directory);
    return found;
}

// Runs of separators and those at either end produce no empty elements: "/a//b\c" gives a, b and
// c.
std::vector<std::string> SplitElements(char const* name)
{
    std::vector<std::string> elements;
    std::string element;
    for (char const* c = name;; ++c)
    {
        if (*c == 0 || *c == '/' || *c == '\\')
        {
            if (!element.empty())
                elements.push_back(element);
            element.clear();
            if (*c == 0)
                break;
            continue;
        }
        element.push_back(*c);
    }
    return elements;
}

// Finds an existing path below folder for elements[index..], matching each
// element ignoring ASCII case; folders whose names differ only in case are all
// tried. Empty when there is none.
std::string FindIgnoringCase(std::string const& folder, std::vector<std::string> const& elements, size_t index)
{
    if (index == elements.size())
        return folder;
    // Searches depth first and backs out of dead ends. If both Data and data exist and only data
    // holds x.txt, looking for DATA/x.txt may enter Data first, find nothing there, and go on to
    // data.
    for (std::string const& entry : EntriesIgnoringCase(folder, elements[index]))
    {
        std::string const found = FindIgnoringCase(folder + "/" + entry, elements, index + 1);
        if (!found.empty())
            return found;
    }
    return std::string();
}

// The existing path that matches name below root ignoring ASCII case. When
// there is none, the longest matching folder prefix followed by the rest of
// the name as given (where a new file is made).
std::string ResolveIgnoringCase(std::string const& root, char const* name)
{
    std::vector<std::string> const elements = SplitElements(name);
    std::string const existing = FindIgnoringCase(root, elements, 0);
    if (!existing.empty())
        return existing;
    // Nothing matches in full, so folders are matched again, this time keeping the first candidate
    // at each level without backing out. The last element is left out because it names the file to
    // be made. With root r holding just a folder save, "Save/New/a.txt" becomes r/save/New/a.txt.
    std::string current = root;
    size_t index = 0;
    for (; index + 1 < elements.size(); ++index)
    {
        std::vector<std::string> const entries = EntriesIgnoringCase(current, elements[index]);
        if (entries.empty())
            break;
        current += "/" + entries.front();
    }
    for (; index < elements.size(); ++index)
        current += "/" + elements[index];
    return current;
}

bool CopyFileContents(char const* from, char const* to)
{
    std::FILE* source = std::fopen(from, "rb");
    if (!source)
        return false;
    std::FILE* target = std::fopen(to, "wb");
    if (!target)
    {
        std::fclose(source);
        return false;
    }
    std::vector<char> block(kCopyBlockSize);
    bool ok = true;
    while (ok)
    {
        size_t const count = std::fread(block.data(), 1, block.size(), source);
        if (count > 0 && std::fwrite(block.data(), 1, count, target) != count)
            ok = false;
        if (count < block.size())
            break;
    }
    // A short block ends the loop both at the end of the file and on a read error; ferror tells
    // the two apart.
    ok = ok && !std::ferror(source);
    std::fclose(source);
    // Closing flushes buffered bytes and can fail, for example on a full disk, so its result
    // counts. The call stands first in the expression so that the target is closed even after an
    // earlier failure.
    ok = (std::fclose(target) == 0) && ok;
    return ok;
}

// "r+b" needs an existing file and leaves its bytes in place, while "w+b" creates the file or
// empties it.
char const* StreamModeFor(unsigned int mode)
{
    if (mode == Vantle::FileOpenMode::FILEOPENMODE_READ)
        return "rb";
    if (mode == Vantle::FileOpenMode::FILEOPENMODE_WRITE || mode == Vantle::FileOpenMode::FILEOPENMODE_KEEPCONTENTS)
        return "r+b";
    return "w+b";
}
}  // namespace FileSystemDirectLocal
}  // namespace

namespace Vantle
{

FileSystem_Direct::FileSystem_Direct() : m_hasRoot(false), m_readOnly(false) {}

FileSystem_Direct::~FileSystem_Direct() = default;

void FileSystem_Direct::Initialise(char const* rootDirectory, bool readOnly)
{
    m_hasRoot = rootDirectory && *rootDirectory;
    m_rootDirectory = m_hasRoot ? rootDirectory : "";
    m_readOnly = readOnly;
}

bool FileSystem_Direct::TranslateFileName(char const* name, char* out, unsigned long size) const
{
    if (size == 0)
        return false;
    out[0] = 0;
    if (!name || !*name)
        return false;
    if (!m_hasRoot)
    {
        // The extra one is for the terminator: a 512-byte buffer takes names of up to 511
        // characters.
        if (std::strlen(name) + 1 > size)
            return false;
        std::strcpy(out, name);
        return true;
    }
    if (!FolderPath::Join(m_rootDirectory.c_str(), name, out, size))
        return false;
    // An exact match ends here, which spares the folder listings below and gives the spelling as
    // asked priority over variants in another case.
    if (FileSystemDirectLocal::PathExists(out))
        return true;
    // Joining an empty name passes the root through the same joiner as the full path, so the
    // search starts from the same form of it. If this fails, the path already in out stands.
    char root[FolderPath::kMaxPath];
    if (!FolderPath::Join(m_rootDirectory.c_str(), "", root, sizeof(root)))
        return true;
    std::string const resolved = FileSystemDirectLocal::ResolveIgnoringCase(root, name);
    // A resolved path that does not fit leaves the joined one in place, so the call still succeeds
    // with the spelling as given.
    if (resolved.size() + 1 <= size)
        std::strcpy(out, resolved.c_str());
    return true;
}

bool FileSystem_Direct::FileExists(char const* path)
{
    char translated[FolderPath::kMaxPath];
    return TranslateFileName(path, translated, sizeof(translated)) &&
           FileSystemDirectLocal::IsRegularFile(translated);
}

u32 FileSystem_Direct::FileSize(char const* path)
{
    char translated[FolderPath::kMaxPath];
    if (!TranslateFileName(path, translated, sizeof(translated)))
        return 0;
    struct stat info;
    if (stat(translated, &info) != 0)
        return kMissingFileSize;
    return static_cast<u32>(info.st_size);
}

bool FileSystem_Direct::GetFileData(char const* path, void** data, unsigned int* size, bool& allocated)
{
    allocated = false;
    char translated[FolderPath::kMaxPath];
    if (!TranslateFileName(path, translated, sizeof(translated)))
        return false;
    std::FILE* stream = std::fopen(translated, "rb");
    if (!stream)
        return false;
    // Stays negative when the seek fails, so one test below turns away both unreadable sizes and
    // empty files.
    long fileSize = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        fileSize = std::ftell(stream);
    std::rewind(stream);
    if (fileSize <= 0)
    {
        std::fclose(stream);
        return false;
    }
    // A null *data asks for a block to be allocated here; otherwise the caller's block of *size
    // bytes limits the read. A 100-byte file read into a 40-byte block delivers the first 40 bytes
    // and leaves *size at 40.
    bool const allocate = *data == nullptr;
    u32 count = static_cast<u32>(fileSize);
    if (allocate)
        *data = std::malloc(count);
    else if (*size < count)
        count = *size;
    // Reads one item of count bytes, so a partial read yields 0 and counts as failure.
    bool const ok = *data && count > 0 && std::fread(*data, count, 1, stream) == 1;
    std::fclose(stream);
    if (!ok)
    {
        // Just a block allocated here is released; one supplied by the caller remains the
        // caller's.
        if (allocate)
        {
            std::free(*data);
            *data = nullptr;
        }
        return false;
    }
    *size = count;
    allocated = allocate;
    return true;
}

IFile* FileSystem_Direct::OpenFile(char const* path, unsigned int mode)
{
    bool const writing = FileOpenMode::IsWriting(mode);
    if (writing && m_readOnly)
        return nullptr;
    char target[FolderPath::kMaxPath];
    if (!TranslateFileName(path, target, sizeof(target)))
        return nullptr;
    std::string openPath = target;
    if (writing)
        openPath = AtomicFile::TemporaryPath(openPath);
    else
        // Bits that do not write must never open the target itself for writing.
        mode = FileOpenMode::FILEOPENMODE_READ;

    // With no file there yet, there is nothing to keep. The bit has to go before the copy below,
    // which would fail on a missing source and refuse the open.
    if ((mode & FileOpenMode::FILEOPENMODE_KEEPCONTENTS) && !FileSystemDirectLocal::IsRegularFile(target))
        mode &= ~FileOpenMode::FILEOPENMODE_KEEPCONTENTS;
    // Truncating wins when both bits are set, which also skips a pointless copy.
    if ((mode & FileOpenMode::FILEOPENMODE_TRUNCATE) && (mode & FileOpenMode::FILEOPENMODE_KEEPCONTENTS))
        mode &= ~FileOpenMode::FILEOPENMODE_KEEPCONTENTS;
    // The old contents go into the temporary file, so later edits change the copy and leave the
    // target as it was.
    if ((mode & FileOpenMode::FILEOPENMODE_KEEPCONTENTS) &&
        !FileSystemDirectLocal::CopyFileContents(target, openPath.c_str()))
        return nullptr;

    char const* streamMode = FileSystemDirectLocal::StreamModeFor(mode);
    std::FILE* stream = std::fopen(openPath.c_str(), streamMode);
    // Just "w+b" can create a file, so it is the one mode where a missing parent folder may
    // explain the failure. The folder is created and the open tried once more.
    if (!stream && std::strcmp(streamMode, "w+b") == 0)
    {
        AsciiString const parent = PathGetParent(AsciiString(openPath.c_str()));
        std::string parentPath = parent._GetPtr();
        // The parent of an absolute path is absolute too.
        if (openPath[0] == '/')
            parentPath.insert(0, "/");
        FileFunctions::CreateDirectory(parentPath.c_str());
        stream = std::fopen(openPath.c_str(), streamMode);
    }
    if (!stream)
    {
        // errno still belongs to the last fopen here, so no other call may come between. The
        // report names the target rather than the temporary file.
        if (writing)
            SaveFolderGuard::GetInstance().ReportWriteFailure(target, errno);
        return nullptr;
    }
    long size = 0;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        size = std::ftell(stream);
    // Measuring left the stream at its end; the file object has to start at position 0.
    std::rewind(stream);
    return new IFile_Direct(this, stream, static_cast<u32>(size < 0 ? 0 : size), mode, openPath.c_str());
}

bool FileSystem_Direct::RemoveDirectory(char const* path)
{
    if (m_readOnly)
        return false;
    char translated[FolderPath::kMaxPath];
    if (!TranslateFileName(path, translated, sizeof(translated)))
        return false;
    if (std::remove(translated) == 0)
        return true;
    // Kept before the second attempt, which may overwrite errno, so the message gives the reason
    // for the first failure.
    int const removeError = errno;
    if (FileFunctions::RemoveDirectory(translated))
        return true;
    Vantle::ConsoleLog::WriteLine(std::string("Error deleting ") + translated + ": " + std::strerror(removeError));
    return false;
}

char const* FileSystem_Direct::GetRootDirectory() const
{
    return m_hasRoot ? m_rootDirectory.c_str() : nullptr;
}

}  // namespace Vantle
