/*
 * Puts null-tolerant wrappers around C string, printf and number calls, and joins file paths. Both
 * comparisons run through CompareSigned and differ only in the folding function it is given.
 * CombineFilePathsSized writes an optional root and then lets AppendElements add each path in
 * turn, with one running length carried through both passes.
 */
#include "core/text/StringFunctions.h"

#include "core/base/ConsoleLog.h"
#include "core/text/AsciiString.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
namespace StringFunctionsLocal
{
inline char FoldLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char Identity(char c)
{
    return c;
}

inline bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Bytes compare as signed, so 0xE9 counts as -23 and sorts before 'A', where strcmp would put it
// after. A text that ends first sets its zero against the other's next byte, so "ab" is below
// "abc".
template <char (*Fold)(char)>
int CompareSigned(char const* left, char const* right)
{
    if (left == nullptr)
        left = "";
    if (right == nullptr)
        right = "";
    for (;; ++left, ++right)
    {
        signed char const a = static_cast<signed char>(Fold(*left));
        signed char const b = static_cast<signed char>(Fold(*right));
        if (a != b)
            return a > b ? 1 : -1;
        if (b == 0)
            return 0;
    }
}

// Appends the elements of path to the output; false when one does not fit.
bool AppendElements(char const* path, char* buffer, unsigned long size, unsigned long& length)
{
    if (path == nullptr)
        return true;
    char const* p = path;
    while (*p != 0)
    {
        while (IsSeparator(*p))
            ++p;
        char const* element = p;
        while (*p != 0 && !IsSeparator(*p))
            ++p;
        unsigned long const elementLength = static_cast<unsigned long>(p - element);
        // Trailing separators end up here with nothing to add, so "data//maps/" yields
        // "data/maps".
        if (elementLength == 0)
            continue;
        // Room for a separator, the element and the terminator.
        if (length + 1 + elementLength >= size)
            return false;
        // False for the first element of a relative path and right after the root slash, which
        // already separates.
        bool const needsSeparator = length > 0 && buffer[length - 1] != '/';
        if (needsSeparator)
            buffer[length++] = '/';
        std::memcpy(buffer + length, element, elementLength);
        length += elementLength;
    }
    return true;
}
} // namespace StringFunctionsLocal
} // namespace

bool QMisDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

u32 OS_strlen(char const* text)
{
    return text == nullptr ? 0u : static_cast<u32>(std::strlen(text));
}

char* OS_strcpy(char* destination, char const* source)
{
    if (destination == nullptr)
        return destination;
    return std::strcpy(destination, source == nullptr ? "" : source);
}

int OS_SPrintf(char* buffer, int size, char const* format, ...)
{
    if (format == nullptr)
        format = "";
    // With size 0 vsnprintf only measures, so an unusable buffer still yields the full length.
    if (buffer == nullptr || size < 0)
        size = 0;
    va_list arguments;
    va_start(arguments, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // A result of size or more tells the caller that the text was cut.
    int const length = std::vsnprintf(size > 0 ? buffer : nullptr, static_cast<size_t>(size), format, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    return length;
}

int OS_strcmp(char const* left, char const* right)
{
    return StringFunctionsLocal::CompareSigned<StringFunctionsLocal::Identity>(left, right);
}

int OS_stricmp(char const* left, char const* right)
{
    return StringFunctionsLocal::CompareSigned<StringFunctionsLocal::FoldLower>(left, right);
}

void CombineFilePathsSized(char const* first, char const* second, char* buffer, unsigned long size)
{
    if (buffer == nullptr || size == 0)
        return;
    unsigned long length = 0;
    // Absolute roots stay absolute: a device path must not turn relative to
    // the working directory.
    if (first != nullptr && first[0] == '/' && size > 1)
        buffer[length++] = '/';
    // The second path is skipped once the first fails. Its leading slash is only a separator, so
    // "/a" and "/b" give "/a/b".
    bool const fits = StringFunctionsLocal::AppendElements(first, buffer, size, length) &&
                      StringFunctionsLocal::AppendElements(second, buffer, size, length);
    // A failed join may have left elements in the buffer, so the zero goes to the front. On
    // success length is below size, which leaves this byte free.
    buffer[fits ? length : 0] = 0;
}

void OS_PutString(char const* text)
{
    // Debug prints are for a developer: they reach stderr only while the debug log is shown.
    if (text != nullptr)
    {
        Vantle::ConsoleLog::WriteDebugLine(text);
    }
}

namespace Vantle
{
namespace StringFunctions
{
char const* GetCStr(AsciiString const& text)
{
    return text._GetPtr();
}

u32 GetStrLen(AsciiString const& text)
{
    return text.GetLength();
}
} // namespace StringFunctions
} // namespace Vantle

namespace Vantle
{
int StringFunctions::ToIntSaturated(char const* text, int base)
{
    if (text == nullptr)
    {
        return 0;
    }
    // strtoll itself stops at the long long limits, so the clamps below also cover longer digit
    // runs. With a 32-bit int "99999999999" gives 2147483647; "12abc" gives 12.
    const long long value = std::strtoll(text, nullptr, base);
    if (value > INT_MAX)
    {
        return INT_MAX;
    }
    if (value < INT_MIN)
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
} // namespace Vantle
