/*
 * Checks a name element by element for anything that would climb out of a folder, then joins it to
 * that folder. Join runs the check before combining, so a refused name never reaches the joiner.
 */
#include "core/io/FolderPath.h"

#include "core/base/ConsoleLog.h"
#include "core/text/StringFunctions.h"

#include <cstring>

namespace
{
namespace FolderPathLocal
{
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
}  // namespace FolderPathLocal
}  // namespace

namespace Vantle
{
namespace FolderPath
{

bool IsContainedName(char const* name)
{
    // Null passes, so the message in Join is built from a real string.
    if (!name)
        return true;
    if (FolderPathLocal::IsSeparator(name[0]))
        return false;
    char const* element = name;
    while (*element)
    {
        size_t length = 0;
        while (element[length] && !FolderPathLocal::IsSeparator(element[length]))
            ++length;
        // Just a whole element of two dots is refused: "a/../b" fails, while "..a" and "a..b"
        // pass.
        if (length == 2 && element[0] == '.' && element[1] == '.')
            return false;
        element += length;
        while (FolderPathLocal::IsSeparator(*element))
            ++element;
    }
    return true;
}

bool Join(char const* folder, char const* name, char* out, unsigned long size)
{
    if (size == 0)
        return false;
    out[0] = 0;
    if (!IsContainedName(name))
    {
        Vantle::ConsoleLog::WriteLine(std::string("Refused file name outside its folder: ") + name);
        return false;
    }
    // The joiner keeps an absolute folder absolute itself, with one leading separator.
    CombineFilePathsSized(folder, name, out, size);
    // An empty result is the sign that the join failed.
    return out[0] != 0;
}

}  // namespace FolderPath
}  // namespace Vantle
