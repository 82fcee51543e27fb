#pragma once

namespace Vantle
{
/// The source file and line of a call, taken where `Current()` is written as a default argument:
/// the caller's own line. The standard library's equivalent needs a compiler builtin that not
/// every compiler we build with has; the file and line builtins it rests on both have.
struct SourceLocation
{
    static constexpr SourceLocation Current(char const* file = __builtin_FILE(), unsigned int line = __builtin_LINE())
    {
        return SourceLocation{file, line};
    }

    constexpr char const* file_name() const { return m_file; }
    constexpr unsigned int line() const { return m_line; }

    char const* m_file;
    unsigned int m_line;
};
} // namespace Vantle
