#include "gamecore/files/EntityFilePaths.h"

#include <cstddef>

namespace Vantle
{
namespace GameCore
{
namespace Serialization
{

namespace
{

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

bool IsContainedEntityPath(char const* path)
{
    if (path == nullptr || path[0] == '\0' || IsSeparator(path[0]))
        return false;
    // How many folders deep the path is after each element; ".." inside the path folds away, as
    // the normalised path folds it, but may never climb above the start.
    int depth = 0;
    char const* element = path;
    for (char const* c = path;; ++c)
    {
        if (*c != '\0' && !IsSeparator(*c))
            continue;
        std::size_t const length = static_cast<std::size_t>(c - element);
        if (element == path && length == 2 && element[1] == ':')
            return false;
        if (length == 2 && element[0] == '.' && element[1] == '.')
        {
            if (--depth < 0)
                return false;
        }
        else if (length != 0 && !(length == 1 && element[0] == '.'))
            ++depth;
        if (*c == '\0')
            return true;
        element = c + 1;
    }
}

} // namespace Serialization
} // namespace GameCore
} // namespace Vantle
