/*
 * Splits paths into elements and joins them again, working on the text alone without asking the
 * disk. Normalizing and finding the parent both split at either slash, drop empty elements, and
 * rejoin the rest with "/", so "/a//b/" comes out of normalizing as "a/b". PathGetElements instead
 * scans backwards and reports indexes into the unchanged path.
 */
#include "core/io/PathFunctions.h"

#include <cstring>
#include <string>

namespace
{
namespace PathFunctionsLocal
{
const char kJoinSeparator = '/';
const char kParentElement[] = "..";
const char kCurrentElement[] = ".";

// Backslash first: the order in which separators are tried.
std::vector<Vantle::AsciiString> SplitPath(Vantle::AsciiString const& path)
{
    Vantle::AsciiString const separators[2] = {Vantle::AsciiString("\\"), Vantle::AsciiString("/")};
    return Vantle::Tokenize(path, separators, 2, false);
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool Is(Vantle::AsciiString const& element, char const* text)
{
    return std::strcmp(element._GetPtr(), text) == 0;
}
}  // namespace PathFunctionsLocal
}  // namespace

namespace Vantle
{

std::vector<AsciiString> Tokenize(AsciiString const& text, AsciiString const* delimiters,
                                  unsigned int delimiterCount, bool keepEmpty)
{
    std::vector<AsciiString> tokens;
    char const* chars = text._GetPtr();
    size_t const length = std::strlen(chars);
    std::string token;
    size_t position = 0;
    while (position < length)
    {
        // Length of the first delimiter that matches here, 0 for none. Array order decides, not
        // length: with "/" listed before "//", the text "a//b" is split twice.
        size_t matched = 0;
        for (unsigned int i = 0; i < delimiterCount && matched == 0; ++i)
        {
            char const* delimiter = delimiters[i]._GetPtr();
            size_t const delimiterLength = std::strlen(delimiter);
            // An empty delimiter would match everywhere without advancing.
            if (delimiterLength > 0 && delimiterLength <= length - position &&
                std::memcmp(chars + position, delimiter, delimiterLength) == 0)
                matched = delimiterLength;
        }
        if (matched == 0)
        {
            token.push_back(chars[position++]);
            continue;
        }
        // Splitting "a//b" at "/" gives "a", "b", or "a", "", "b" with keepEmpty.
        if (!token.empty() || keepEmpty)
            tokens.emplace_back(token.c_str(), static_cast<unsigned int>(token.size()));
        token.clear();
        position += matched;
    }
    if (!token.empty() || keepEmpty)
        tokens.emplace_back(token.c_str(), static_cast<unsigned int>(token.size()));
    return tokens;
}

AsciiString PathFromTokens(std::vector<AsciiString> const& tokens, unsigned int first, unsigned int count)
{
    std::string path;
    // Comparing i - first with count avoids the overflow that first + count could have. A first
    // past the end gives an empty path.
    for (size_t i = first; i < tokens.size() && i - first < count; ++i)
    {
        if (i != first)
            path.push_back(PathFunctionsLocal::kJoinSeparator);
        path.append(tokens[i]._GetPtr());
    }
    return AsciiString(path.c_str(), static_cast<unsigned int>(path.size()));
}

AsciiString PathNormalize(AsciiString const& path)
{
    std::vector<AsciiString> kept;
    for (AsciiString const& element : PathFunctionsLocal::SplitPath(path))
    {
        if (PathFunctionsLocal::Is(element, PathFunctionsLocal::kCurrentElement))
            continue;
        // For "a/../../b" the first ".." removes "a", the second finds nothing to remove and
        // stays, and the result is "../b".
        if (PathFunctionsLocal::Is(element, PathFunctionsLocal::kParentElement) && !kept.empty() &&
            !PathFunctionsLocal::Is(kept.back(), PathFunctionsLocal::kParentElement))
        {
            kept.pop_back();
            continue;
        }
        kept.push_back(element);
    }
    return PathFromTokens(kept, 0, static_cast<unsigned int>(kept.size()));
}

AsciiString PathGetParent(AsciiString const& path)
{
    // The elements are not normalized first, so the parent of "a/.." is "a".
    std::vector<AsciiString> elements = PathFunctionsLocal::SplitPath(path);
    if (elements.size() < 2)
        return AsciiString("");
    return PathFromTokens(elements, 0, static_cast<unsigned int>(elements.size() - 1));
}

PathElements PathGetElements(AsciiString const& path)
{
    PathElements elements;
    elements.m_path = path;
    char const* chars = path._GetPtr();
    u32 const length = static_cast<u32>(std::strlen(chars));
    elements.m_extensionStart = length;
    u32 index = length;
    // Stops just after the last dot or separator, whichever comes later. In "dir.d/file" the
    // separator is met first, so the folder's dot is not taken for an extension.
    while (index > 0 && chars[index - 1] != '.' && !PathFunctionsLocal::IsSeparator(chars[index - 1]))
        --index;
    if (index > 0 && chars[index - 1] == '.')
    {
        // For "dir/file.txt" the dot is at 8, and the scan goes on back to 4, where the name
        // starts. In "a.tar.gz" only ".gz" counts as the extension.
        elements.m_extensionStart = index - 1;
        --index;
        while (index > 0 && !PathFunctionsLocal::IsSeparator(chars[index - 1]))
            --index;
    }
    elements.m_fileNameStart = index;
    return elements;
}

AsciiString FixPathForLinux(AsciiString path)
{
    return path;
}

}  // namespace Vantle
