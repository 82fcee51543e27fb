#include "platform/linux/web/UrlOpener.h"

#include "core/base/ConsoleLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Vantle
{

namespace
{
namespace UrlOpenerLocal
{
const char kOptionPrefix = '-';
const char kPathSeparator = ':';
/// The opener and the browser it starts keep their output off the game's terminal.
const char* const kQuietDevice = "/dev/null";

bool HasDesktopSession()
{
    char const* const variables[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    for (char const* name : variables)
    {
        char const* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
        {
            return true;
        }
    }
    return false;
}

// Full path of the program in the first PATH folder that holds it as an
// executable file; empty when none does. Empty and relative PATH entries
// are skipped, so the working folder never supplies the opener.
std::string FindOnPath(char const* program)
{
    char const* path = std::getenv("PATH");
    if (path == nullptr)
    {
        return std::string();
    }
    std::string const folders = path;
    size_t start = 0;
    while (start <= folders.size())
    {
        size_t end = folders.find(kPathSeparator, start);
        if (end == std::string::npos)
        {
            end = folders.size();
        }
        std::string const folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
        {
            continue;
        }
        std::string const candidate = folder + "/" + program;
        struct stat info;
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
        {
            return candidate;
        }
    }
    return std::string();
}
} // namespace UrlOpenerLocal
} // namespace

UrlOpener& UrlOpener::GetInstance()
{
    // Never destroyed: an opener's reaper thread may still report a failure while the program
    // ends and its static objects go.
    static UrlOpener* const s_instance = new UrlOpener();
    return *s_instance;
}

UrlOpener::UrlOpener()
    : m_launchCount(0)
{
}

void UrlOpener::Open(char const* url)
{
    if (url == nullptr || url[0] == '\0' || url[0] == UrlOpenerLocal::kOptionPrefix)
    {
        return;
    }
    std::string const opener =
        UrlOpenerLocal::HasDesktopSession() ? UrlOpenerLocal::FindOnPath(kOpenerProgram) : std::string();
    if (opener.empty() || !Launch(opener, url))
    {
        m_recordedUrls.push_back(url);
        AddFailedUrl(url);
        ConsoleLog::WriteLine(std::string("did not open ") + url + ": no desktop session or no " + kOpenerProgram +
                              " on PATH (scripts/install-deps installs xdg-utils)");
    }
}

bool UrlOpener::Launch(std::string const& opener, char const* url)
{
    std::string programArgument = opener;
    std::string urlArgument = url;
    char* arguments[] = {programArgument.data(), urlArgument.data(), nullptr};
    pid_t child = 0;
    // The opener and the browser it starts talk on their own stdout and stderr; the game's
    // terminal shows only the game's own lines, so their output goes nowhere.
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
    {
        return false;
    }
    bool ready = true;
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    {
        int const flags = descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY;
        ready = ready && ::posix_spawn_file_actions_addopen(&actions, descriptor, UrlOpenerLocal::kQuietDevice, flags, 0) == 0;
    }
    bool const started = ready && ::posix_spawnp(&child, opener.c_str(), &actions, nullptr, arguments, environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    if (!started)
    {
        return false;
    }
    ++m_launchCount;
    // The opener may outlive the frame; a waiting thread reaps it so that no
    // zombie is left behind and the main thread never blocks on it. An opener
    // that fails (no browser to hand the link to) is said in one line, as the
    // player's press would otherwise come to nothing; the line is written whole
    // in one call, so it never mixes with the main thread's.
    std::string const program = opener;
    std::thread([this, child, program, urlArgument]() {
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = ::waitpid(child, &status, 0)) < 0 && errno == EINTR)
        {
        }
        if (reaped == child && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        {
            AddFailedUrl(urlArgument);
            ConsoleLog::WriteLine("did not open " + urlArgument + ": " + program + " found no browser (exit status " +
                                  std::to_string(WEXITSTATUS(status)) + ")");
        }
    }).detach();
    return true;
}

bool UrlOpener::TakeFailedUrl(std::string& url)
{
    ScopedCriticalSection guard(m_failedSection);
    if (m_failedUrls.empty())
    {
        return false;
    }
    url = m_failedUrls.front();
    m_failedUrls.pop_front();
    return true;
}

void UrlOpener::AddFailedUrl(std::string const& url)
{
    ScopedCriticalSection guard(m_failedSection);
    m_failedUrls.push_back(url);
}

} // namespace Vantle
