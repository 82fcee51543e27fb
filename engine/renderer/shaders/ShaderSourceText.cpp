/*
 * Small text helpers that cut shader source into lines, lines into words, and array suffixes off
 * names.
 */
#include "renderer/shaders/ShaderSourceText.h"

namespace Vantle
{

// The last line comes with false, so a caller must still handle it: "a\nb" gives "a" with true,
// then "b" with false.
bool GetNextLine(char** cursor, std::string& line)
{
    line.clear();
    char* position = *cursor;
    while (*position != '\0' && *position != '\n')
    {
        ++position;
    }
    line.assign(*cursor, static_cast<size_t>(position - *cursor));
    if (*position == '\n')
    {
        *cursor = position + 1;
        return true;
    }
    *cursor = position;
    return false;
}

// Without brackets kept, "vec4 a[3]" gives "vec4", "a" and "3]"; with them kept, the last token is
// "a[3]".
std::vector<std::string> Tokenize(const std::string& text, bool keepBrackets)
{
    std::vector<std::string> tokens;
    std::string token;
    for (char const c : text)
    {
        const bool separator = c == ' ' || c == '\t' || (c == '[' && !keepBrackets);
        if (!separator)
        {
            token.push_back(c);
            continue;
        }
        if (!token.empty())
        {
            tokens.push_back(token);
            token.clear();
        }
    }
    if (!token.empty())
    {
        tokens.push_back(token);
    }
    return tokens;
}

void TrimOffArray(std::string& text)
{
    const size_t bracket = text.find('[');
    if (bracket != std::string::npos)
    {
        text.erase(bracket);
    }
}

} // namespace Vantle
