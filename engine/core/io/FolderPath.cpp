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
    // The joiner drops a leading separator; put it back so that an absolute
    // folder does not resolve against the working directory.
    bool const anchored = folder && FolderPathLocal::IsSeparator(folder[0]);
    char* joined = anchored ? out + 1 : out;
    unsigned long const room = anchored ? size - 1 : size;
    if (room == 0)
        return false;
    CombineFilePathsSized(folder, name, joined, room);
    if (joined[0] == 0)
    {
        out[0] = 0;
        return false;
    }
    if (anchored)
        out[0] = '/';
    return true;
}

}  // namespace FolderPath
}  // namespace Vantle
