#include "core/io/SaveFolderGuard.h"

#include "core/base/ConsoleLog.h"
#include "core/io/AtomicFile.h"
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/IFileSystem.h"
#include "core/security/SHA256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Vantle
{

const char SaveFolderGuard::kBackupSuffix[] = ".bak";
const char SaveFolderGuard::kDamagedSuffix[] = ".damaged-";
const char SaveFolderGuard::kDigestSuffix[] = ".sha256";
const double SaveFolderGuard::kFailureReportInterval = 60.0;

namespace
{
namespace SaveFolderGuardLocal
{
const size_t kReadChunk = 64 * 1024;
// Two damaged copies made in the same second get a counter after the date.
const int kMaxSameSecondCopies = 100;
// Digests are hashed in pieces the digest's length type holds.
const size_t kHashChunk = 1 << 20;
const char kHexDigits[] = "0123456789abcdef";
// A digest file whose mode cannot be read is private, as the most private file here is.
const mode_t kFallbackDigestMode = 0600;

enum READ_RESULT
{
    READ_RESULT_MISSING,
    READ_RESULT_READ,
    READ_RESULT_FAILED,
};

READ_RESULT ReadWhole(std::string const& path, std::string& bytes, int& error)
{
    bytes.clear();
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = errno;
        return error == ENOENT ? READ_RESULT_MISSING : READ_RESULT_FAILED;
    }
    char chunk[kReadChunk];
    for (;;)
    {
        ssize_t const count = ::read(descriptor, chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            error = errno;
            ::close(descriptor);
            return READ_RESULT_FAILED;
        }
        if (count == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(count));
    }
    ::close(descriptor);
    return READ_RESULT_READ;
}

bool Exists(std::string const& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Writes every byte to the open file (again after an interrupted write) and flushes it to disk.
bool WriteWholeAndSync(int descriptor, std::string const& bytes)
{
    char const* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0)
    {
        ssize_t const written = ::write(descriptor, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= static_cast<size_t>(written);
    }
    return ::fsync(descriptor) == 0;
}

// Copies from's bytes and mode into a new file at to (which must not exist).
bool CopyInto(std::string const& from, std::string const& to)
{
    struct stat info;
    std::string bytes;
    int error = 0;
    if (::stat(from.c_str(), &info) != 0 || ReadWhole(from, bytes, error) != READ_RESULT_READ)
        return false;
    int const descriptor = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 07777);
    if (descriptor < 0)
        return false;
    bool ok = WriteWholeAndSync(descriptor, bytes);
    ok = ::close(descriptor) == 0 && ok;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

// Makes to a second name of from's content, replacing to atomically. A hard link costs no copy;
// file systems without links get a copy. The files of the folder are only ever replaced by
// renames, never changed in place, so sharing the content is safe.
bool ReplaceWithCopyOf(std::string const& from, std::string const& to)
{
    // Two names of one file already are the copy (and a rename between them would do nothing,
    // leaving the temporary name behind).
    struct stat fromInfo;
    struct stat toInfo;
    if (::stat(from.c_str(), &fromInfo) == 0 && ::stat(to.c_str(), &toInfo) == 0 && fromInfo.st_dev == toInfo.st_dev &&
        fromInfo.st_ino == toInfo.st_ino)
        return true;
    std::string const temporary = AtomicFile::TemporaryPath(to);
    ::unlink(temporary.c_str());
    if (::link(from.c_str(), temporary.c_str()) != 0 && !CopyInto(from, temporary))
        return false;
    return AtomicFile::Replace(temporary, to);
}

// Writes bytes to path through its temporary name and renames it over path. Not through
// AtomicFile::Write: that write asks this guard to prepare it, and digests get no digest.
bool WriteReplacing(std::string const& path, std::string const& bytes, mode_t mode)
{
    std::string const temporary = AtomicFile::TemporaryPath(path);
    // A temporary left by a stop (or anything else under that name) must not block every later
    // save: it goes first.
    ::unlink(temporary.c_str());
    int const descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0)
        return false;
    bool ok = ::fchmod(descriptor, mode) == 0 && WriteWholeAndSync(descriptor, bytes);
    int error = ok ? 0 : errno;
    if (::close(descriptor) != 0 && ok)
    {
        error = errno;
        ok = false;
    }
    if (!ok)
    {
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return AtomicFile::Replace(temporary, path);
}

std::string HexDigest(std::string const& bytes)
{
    Security::SHA256 sha;
    sha.Begin();
    for (size_t done = 0; done < bytes.size(); done += kHashChunk)
    {
        size_t const piece = std::min(kHashChunk, bytes.size() - done);
        sha.HashData(reinterpret_cast<unsigned char const*>(bytes.data() + done), static_cast<unsigned int>(piece));
    }
    unsigned char digest[Security::SHA256::kDigestSize];
    sha.End(digest);
    std::string text;
    for (unsigned char const byte : digest)
    {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0f];
    }
    return text;
}

enum DIGEST_CHECK
{
    // No digest beside the file: it was written before digests existed.
    DIGEST_CHECK_NONE,
    DIGEST_CHECK_MATCHES,
    DIGEST_CHECK_DIFFERS,
};

// A digest file holds the content's digest on its first line and may hold the previous
// content's on its second: the digest is replaced before the content, and a stop between the
// two leaves the previous content, which is no damage.
DIGEST_CHECK CheckDigest(std::string const& path, std::string const& bytes)
{
    std::string listed;
    int error = 0;
    READ_RESULT const read = ReadWhole(path + SaveFolderGuard::kDigestSuffix, listed, error);
    if (read == READ_RESULT_MISSING)
        return DIGEST_CHECK_NONE;
    if (read != READ_RESULT_READ)
        return DIGEST_CHECK_DIFFERS;
    std::string const digest = HexDigest(bytes);
    std::string::size_type start = 0;
    while (start < listed.size())
    {
        std::string::size_type end = listed.find('\n', start);
        if (end == std::string::npos)
            end = listed.size();
        if (listed.compare(start, end - start, digest) == 0)
            return DIGEST_CHECK_MATCHES;
        start = end + 1;
    }
    return DIGEST_CHECK_DIFFERS;
}

// The digest of path's content as it stands, when it is a file its digest accepts (or one
// without a digest); empty otherwise.
std::string CurrentDigest(std::string const& path)
{
    std::string bytes;
    int error = 0;
    if (ReadWhole(path, bytes, error) != READ_RESULT_READ || CheckDigest(path, bytes) == DIGEST_CHECK_DIFFERS)
        return std::string();
    return HexDigest(bytes);
}

mode_t ModeOf(std::string const& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : kFallbackDigestMode;
}

// Gives path the digest its next content will have, keeping its current content's digest (when
// asked) as the second line until that content is replaced.
bool WriteDigest(std::string const& path, std::string const& digest, mode_t mode, bool keepCurrent = true)
{
    std::string const previous = keepCurrent ? CurrentDigest(path) : std::string();
    std::string listed = digest + "\n";
    if (!previous.empty() && previous != digest)
        listed += previous + "\n";
    return WriteReplacing(path + SaveFolderGuard::kDigestSuffix, listed, mode);
}

void RemoveDigest(std::string const& path)
{
    ::unlink((path + SaveFolderGuard::kDigestSuffix).c_str());
}

std::string DateText()
{
    std::time_t const now = std::time(nullptr);
    std::tm parts;
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool IsTextuallyInside(std::string const& folder, std::string const& path)
{
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return folder.back() == '/' || path[folder.size()] == '/';
}

// The canonical form of an existing folder; empty when it cannot be resolved.
std::string Canonical(std::string const& folder)
{
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string const result = resolved;
    std::free(resolved);
    return result;
}

// Whether path names a file in folder or below it, however either is spelt ("./", "//", links).
bool IsInside(std::string const& folder, std::string const& canonicalFolder, std::string const& path)
{
    if (IsTextuallyInside(folder, path))
        return true;
    if (canonicalFolder.empty())
        return false;
    std::string::size_type const slash = path.rfind('/');
    std::string const parent = Canonical(slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash)));
    return !parent.empty() && (parent == canonicalFolder || IsTextuallyInside(canonicalFolder, parent + "/"));
}
// One name per file however the path is spelt, so a file read under one spelling and written
// under another is known as the same.
std::string Key(std::string const& path)
{
    std::string::size_type const slash = path.rfind('/');
    std::string const parent = Canonical(slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash)));
    return parent.empty() ? path : parent + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}
}  // namespace SaveFolderGuardLocal
}  // namespace

SaveFolderGuard& SaveFolderGuard::GetInstance()
{
    static SaveFolderGuard s_instance;
    return s_instance;
}

SaveFolderGuard::SaveFolderGuard() : m_lastFailureReport(0.0), m_hasReportedFailure(false), m_writeFailing(false)
{
}

void SaveFolderGuard::SetFolder(std::string const& folder)
{
    ScopedCriticalSection guard(m_lock);
    m_folder = folder;
    while (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
    m_canonicalFolder = m_folder.empty() ? std::string() : SaveFolderGuardLocal::Canonical(m_folder);
    m_goodFiles.clear();
    m_hasReportedFailure = false;
    m_writeFailing = false;
}

std::string SaveFolderGuard::GetFolder() const
{
    ScopedCriticalSection guard(m_lock);
    return m_folder;
}

bool SaveFolderGuard::Covers(std::string const& path) const
{
    ScopedCriticalSection guard(m_lock);
    return SaveFolderGuardLocal::IsInside(m_folder, m_canonicalFolder, path);
}

std::string SaveFolderGuard::KeepAside(std::string const& path, bool& stillThere) const
{
    using namespace SaveFolderGuardLocal;
    stillThere = false;
    std::string const base = path + kDamagedSuffix + DateText();
    for (int copy = 1; copy <= kMaxSameSecondCopies; ++copy)
    {
        std::string const candidate = copy == 1 ? base : base + "-" + std::to_string(copy);
        if (Exists(candidate))
            continue;
        // A second name first: the file is never missing while its backup still has to take its
        // place, whenever the game is stopped. A file system without links moves it instead.
        if (::link(path.c_str(), candidate.c_str()) == 0)
            stillThere = true;
        else if (errno == EEXIST)
            continue;
        else if (::rename(path.c_str(), candidate.c_str()) != 0)
            return std::string();
        AtomicFile::SyncFolderOf(candidate);
        return candidate;
    }
    return std::string();
}

void SaveFolderGuard::Restore(std::string const& backup, std::string const& backupBytes, std::string const& path)
{
    using namespace SaveFolderGuardLocal;
    // The digest first: stopped before the content follows, the file is damaged again at the
    // next start and the backup is used again. The damaged content's digest is not kept.
    if (WriteDigest(path, HexDigest(backupBytes), ModeOf(backup), false) && ReplaceWithCopyOf(backup, path))
        m_goodFiles.insert(Key(path));
}

SaveFolderGuard::LOAD_RESULT SaveFolderGuard::Load(std::string const& path, Check const& check, std::string& bytes,
                                                   Fallback* fallback)
{
    using namespace SaveFolderGuardLocal;
    ScopedCriticalSection guard(m_lock);
    bool const inside = IsInside(m_folder, m_canonicalFolder, path);
    std::string const backup = path + kBackupSuffix;
    int error = 0;
    READ_RESULT const read = ReadWhole(path, bytes, error);
    bool const missing = read == READ_RESULT_MISSING;
    // A file gone from beside its backup is a loss to say, not a first start.
    if (missing && (!inside || !Exists(backup)))
    {
        bytes.clear();
        return LOAD_RESULT_MISSING;
    }
    bool const readable = read == READ_RESULT_READ && check(bytes);
    bool const matches = readable && (!inside || IsDigestExempt(path) || CheckDigest(path, bytes) != DIGEST_CHECK_DIFFERS);
    if (matches)
    {
        m_goodFiles.insert(Key(path));
        return LOAD_RESULT_READ;
    }
    if (!inside)
    {
        // Not the player's: nothing to keep aside or fall back to.
        bytes.clear();
        return LOAD_RESULT_DAMAGED;
    }
    std::string line = path + (missing ? " is missing" : " could not be read");
    if (read == READ_RESULT_FAILED)
        line += std::string(" (") + std::strerror(error) + ")";
    else if (readable)
        line += " (its content does not match its digest)";
    bool stillThere = false;
    std::string const damaged = read == READ_RESULT_READ ? KeepAside(path, stillThere) : std::string();
    if (!missing)
        line += damaged.empty() ? "; the damaged file stays where it is" : "; the damaged copy is kept as " + damaged;
    if (fallback != nullptr)
    {
        fallback->m_wasMissing = missing;
        fallback->m_keptAs = damaged;
    }

    std::string backupBytes;
    READ_RESULT const backupRead = ReadWhole(backup, backupBytes, error);
    if (backupRead == READ_RESULT_READ && check(backupBytes) && CheckDigest(backup, backupBytes) != DIGEST_CHECK_DIFFERS)
    {
        // Back in the file's place, the backup is what the next start reads too. A damaged file
        // that could not be kept aside keeps its place: it is all there is of it.
        if (missing || !damaged.empty())
            Restore(backup, backupBytes, path);
        ConsoleLog::WriteLine(line + "; the backup " + backup + " is used instead");
        bytes.swap(backupBytes);
        return LOAD_RESULT_BACKUP;
    }
    if (backupRead == READ_RESULT_READ)
    {
        bool backupStillThere = false;
        std::string const damagedBackup = KeepAside(backup, backupStillThere);
        if (!damagedBackup.empty())
        {
            line += "; the backup could not be read either and is kept as " + damagedBackup;
            RemoveDigest(backup);
        }
        if (backupStillThere)
            ::unlink(backup.c_str());
    }
    // Kept under its other name, the damaged file leaves its place to a fresh one.
    if (stillThere)
        ::unlink(path.c_str());
    if (missing || !damaged.empty())
        RemoveDigest(path);
    ConsoleLog::WriteLine(line + "; there is no usable backup, so this file starts afresh");
    bytes.clear();
    return LOAD_RESULT_DAMAGED;
}

SaveFolderGuard::LOAD_RESULT SaveFolderGuard::LoadNamed(char const* name, unsigned int fileSystemId, Check const& check,
                                                        std::string& bytes, Fallback* fallback)
{
    bytes.clear();
    if (name == nullptr || *name == '\0')
        return LOAD_RESULT_MISSING;
    std::string folder = GetFolder();
    if (fileSystemId != 0)
    {
        IFileSystem* system = FileManager::GetInstance()->FindSystem(fileSystemId);
        char const* root = system != nullptr ? system->GetRootDirectory() : nullptr;
        folder = root != nullptr ? root : "";
    }
    if (!folder.empty())
    {
        std::string const path = folder + "/" + name;
        if (Covers(path))
            return Load(path, check, bytes, fallback);
    }
    File file(name, FileOpenMode::FILEOPENMODE_READ, fileSystemId);
    if (!File::Exists(name, fileSystemId))
        return LOAD_RESULT_MISSING;
    if (file.Load(nullptr, 0) && file.Data() != nullptr)
        bytes.assign(static_cast<char const*>(file.Data()), file.Size());
    if (check(bytes))
        return LOAD_RESULT_READ;
    bytes.clear();
    return LOAD_RESULT_DAMAGED;
}

void SaveFolderGuard::ExemptFromDigest(std::string const& namePrefix)
{
    ScopedCriticalSection guard(m_lock);
    m_digestExempt.push_back(namePrefix);
}

bool SaveFolderGuard::IsDigestExempt(std::string const& path) const
{
    std::string::size_type const slash = path.find_last_of('/');
    std::string const name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (std::string const& prefix : m_digestExempt)
    {
        if (name.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

bool SaveFolderGuard::PrepareReplace(std::string const& temporary, std::string const& target)
{
    using namespace SaveFolderGuardLocal;
    ScopedCriticalSection guard(m_lock);
    if (!IsInside(m_folder, m_canonicalFolder, target))
        return true;
    int error = 0;
    std::string current;
    if (IsDigestExempt(target))
    {
        if (m_goodFiles.count(Key(target)) != 0 && ReadWhole(target, current, error) == READ_RESULT_READ)
            ReplaceWithCopyOf(target, target + kBackupSuffix);
        return true;
    }
    if (m_goodFiles.count(Key(target)) != 0 && ReadWhole(target, current, error) == READ_RESULT_READ)
    {
        // A backup that cannot be made leaves the previous backup as it was; the save itself
        // goes on.
        std::string const backup = target + kBackupSuffix;
        if (WriteDigest(backup, HexDigest(current), ModeOf(target)))
            ReplaceWithCopyOf(target, backup);
    }
    std::string replacement;
    if (ReadWhole(temporary, replacement, error) != READ_RESULT_READ)
    {
        errno = error;
        return false;
    }
    return WriteDigest(target, HexDigest(replacement), ModeOf(temporary));
}

void SaveFolderGuard::NoteWritten(std::string const& target)
{
    ScopedCriticalSection guard(m_lock);
    if (!SaveFolderGuardLocal::IsInside(m_folder, m_canonicalFolder, target))
        return;
    m_goodFiles.insert(SaveFolderGuardLocal::Key(target));
    m_writeFailing = false;
}

void SaveFolderGuard::ReportWriteFailure(std::string const& target, int error)
{
    ScopedCriticalSection guard(m_lock);
    if (!SaveFolderGuardLocal::IsInside(m_folder, m_canonicalFolder, target))
        return;
    m_writeFailing = true;
    double const now = Now();
    if (m_hasReportedFailure && now - m_lastFailureReport < kFailureReportInterval)
        return;
    m_hasReportedFailure = true;
    m_lastFailureReport = now;
    ConsoleLog::WriteLine("cannot save into " + m_folder + " (" + std::strerror(error) +
                          "); the game goes on and the previous save is kept");
}

bool SaveFolderGuard::IsWriteFailing() const
{
    ScopedCriticalSection guard(m_lock);
    return m_writeFailing;
}

void SaveFolderGuard::SetClock(Clock clock)
{
    ScopedCriticalSection guard(m_lock);
    m_clock = std::move(clock);
}

double SaveFolderGuard::Now() const
{
    if (m_clock)
        return m_clock();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace Vantle
