/*
 * Checks names that come from UI data: one function matches element names with loose ASCII case,
 * the other accepts only bare file names.
 */
#include "ui/definitions/UIDataNames.h"

#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace UIDataNames
{

static const int kAsciiCaseDistance = 32;

bool ElementNameMatches(char const* name, char const* expected)
{
    if (name == nullptr || expected == nullptr)
        return false;
    for (; *name != '\0' && *expected != '\0'; ++name, ++expected)
    {
        // 'S' (83) and 's' (115) differ by 32 and match; 'S' and 'T' differ by 1 and fail.
        int difference = static_cast<unsigned char>(*name) - static_cast<unsigned char>(*expected);
        if (difference != 0 && difference != kAsciiCaseDistance && difference != -kAsciiCaseDistance)
            return false;
    }
    // The loop ends at the shorter string, so both must end together; otherwise "Prop" would match
    // "Property".
    return *name == '\0' && *expected == '\0';
}

bool IsPlainFileName(AsciiString const& name)
{
    char const* text = name._GetPtr();
    if (name.IsEmpty() || text == nullptr)
        return false;
    if (std::strchr(text, '/') != nullptr || std::strchr(text, '\\') != nullptr || std::strchr(text, ':') != nullptr)
        return false;
    // Rejects two adjacent dots anywhere, so "a..b" fails as well.
    if (std::strstr(text, "..") != nullptr)
        return false;
    // An embedded NUL would cut the joined path short of what was checked.
    return std::strlen(text) == name.GetLength();
}

} // namespace UIDataNames
} // namespace QuoinUI
} // namespace Vantle
