#include "core/base/ConsoleLog.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace Vantle
{
namespace ConsoleLog
{

namespace
{
/// Null until the program names itself: lines then start with the executable's file name.
std::atomic<const char*> s_programName{nullptr};
/// Whether the debug log reaches stderr.
std::atomic<bool> s_debugLogShown{false};

void WriteAll(const char* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, bytes, size);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}
} // namespace

void SetProgramName(const char* name)
{
    s_programName.store(name);
}

const char* GetProgramName()
{
    const char* name = s_programName.load();
    return name != nullptr ? name : program_invocation_short_name;
}

void WriteLine(const std::string& text)
{
    // A report that ends in a line break (a driver's log) keeps no trailing space for it.
    size_t length = text.size();
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
    {
        --length;
    }
    std::string line = GetProgramName();
    line += ": ";
    line.reserve(line.size() + length + 1);
    for (size_t i = 0; i < length; ++i)
    {
        line += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    line += '\n';
    WriteAll(line.data(), line.size());
}

void SetDebugLogShown(bool shown)
{
    s_debugLogShown.store(shown);
}

bool IsDebugLogShown()
{
    return s_debugLogShown.load();
}

void WriteDebugLine(const std::string& text)
{
    if (s_debugLogShown.load())
    {
        WriteLine(text);
    }
}

} // namespace ConsoleLog
} // namespace Vantle
