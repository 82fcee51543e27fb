/*
 * Compares and copies short ASCII subtags without consulting the C locale, so results do not vary
 * with its setting.
 */
#include "text/LocaleText.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{
namespace Locale
{
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

int CompareNoCase(char const* a, char const* b)
{
    while (true)
    {
        // Unsigned, so bytes above 127 order after ASCII. A text sorts before its own extensions
        // because its NUL counts as 0.
        unsigned char const x = static_cast<unsigned char>(LowerAscii(*a));
        unsigned char const y = static_cast<unsigned char>(LowerAscii(*b));
        if (x != y || x == 0)
        {
            return int(x) - int(y);
        }
        ++a;
        ++b;
    }
}

bool EqualNoCase(char const* a, char const* b)
{
    return CompareNoCase(a, b) == 0;
}

void CopySubtag(char* target, size_t capacity, char const* source)
{
    // The capacity must be at least 1, as 0 would wrap.
    size_t const length = std::min(std::strlen(source), capacity - 1);
    std::memcpy(target, source, length);
    target[length] = 0;
}
} // namespace Locale
} // namespace Vantle
