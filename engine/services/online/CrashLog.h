#pragma once

#include <string>

namespace Vantle
{

/// Diagnostic lines for the platform crash reporter's log. Keeps no state; callable from any
/// thread. Callers never pass secrets (passwords, tokens) in a line.
class CrashLog
{
public:
    enum LogLevel : int
    {
        LOGLEVEL_INFO = 0,
        LOGLEVEL_WARNING = 1,
        LOGLEVEL_ERROR = 2,
    };

    /// Writes "file:line <Level> text" with the last element of the source path.
    static void Log(int level, const char* sourcePath, unsigned int line, const char* text);
    /// Hands the text to the crash reporter unchanged; text that is not UTF-8 is dropped.
    static void Log(const char* text);

    /// The line Log(level, ...) writes.
    static std::string FormatLine(int level, const char* sourcePath, unsigned int line, const char* text);
    /// Whether the text is well-formed UTF-8.
    static bool IsValidUtf8(const std::string& text);
};

} // namespace Vantle
