/*
 * Writes a whole file beside its target and renames it into place. Write runs WriteGuarded, which
 * fills, flushes and closes the temporary file, asks SaveFolderGuard to prepare the swap and then
 * calls Replace; the outcome goes back to the guard through NoteWritten or ReportWriteFailure. The
 * order matters: the data is synced before the rename, the folder after it. Error codes are copied
 * out of errno early, because clean-up calls may overwrite it.
 */
#include "core/io/AtomicFile.h"

#include "core/io/SaveFolderGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Vantle
{
namespace AtomicFile
{

const char kTemporarySuffix[] = "tmp";

namespace
{
// Reads errno, so call it before another system call can change it.
void SetError(std::string* error, std::string const& what, std::string const& path)
{
    if (error)
        *error = what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int descriptor, char const* bytes, size_t size)
{
    while (size > 0)
    {
        // One call may take fewer bytes than asked: of 10 bytes, 4 written leaves 6 for the next
        // pass.
        ssize_t const written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The write of Write; failure gets the errno value of what failed.
bool WriteGuarded(std::string const& target, void const* data, size_t size, mode_t mode, std::string* error,
                  int& failure)
{
    std::string const temporary = TemporaryPath(target);
    int const descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    // Messages name the target: the temporary file is a detail the reader never sees.
    if (descriptor < 0)
    {
        failure = errno;
        SetError(error, "cannot write", target);
        return false;
    }
    // open applies the mode only to a new file and cuts it by the umask, 0644 under 077 giving
    // 0600; fchmod sets it exactly in both cases.
    bool ok = ::fchmod(descriptor, mode) == 0 && WriteAll(descriptor, static_cast<char const*>(data), size) &&
              ::fsync(descriptor) == 0;
    if (!ok)
    {
        failure = errno;
        SetError(error, "cannot write", target);
    }
    // Runs after a failure too, to free the descriptor, but a close error counts only when nothing
    // failed earlier, so the first cause is kept.
    if (::close(descriptor) != 0 && ok)
    {
        failure = errno;
        SetError(error, "cannot write", target);
        ok = false;
    }
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!SaveFolderGuard::GetInstance().PrepareReplace(temporary, target))
    {
        failure = errno;
        SetError(error, "cannot write", target);
        ::unlink(temporary.c_str());
        return false;
    }
    // No unlink on this path: Replace removes the temporary file itself.
    if (!Replace(temporary, target))
    {
        failure = errno;
        SetError(error, "cannot replace", target);
        return false;
    }
    return true;
}
}  // namespace

std::string TemporaryPath(std::string const& target)
{
    // "save.json" becomes "save.jsontmp" in the same folder, since rename cannot cross file
    // systems.
    return target + kTemporarySuffix;
}

void SyncFolderOf(std::string const& path)
{
    std::string::size_type const slash = path.rfind('/');
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".".
    std::string const folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int const descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

bool Replace(std::string const& temporary, std::string const& target)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0)
    {
        // The caller reports why the rename failed, not how the clean-up went.
        int const renameError = errno;
        ::unlink(temporary.c_str());
        errno = renameError;
        return false;
    }
    SyncFolderOf(target);
    return true;
}

bool Write(std::string const& target, void const* data, size_t size, mode_t mode, std::string* error)
{
    SaveFolderGuard& saves = SaveFolderGuard::GetInstance();
    int failure = 0;
    if (!WriteGuarded(target, data, size, mode, error, failure))
    {
        saves.ReportWriteFailure(target, failure);
        return false;
    }
    saves.NoteWritten(target);
    return true;
}

}  // namespace AtomicFile
}  // namespace Vantle
