/*
 * Builds diagnostic lines and hands them to the platform's crash reporter. The Log with a level
 * formats its line through FormatLine and then calls the plain Log, so both pass the same UTF-8
 * check. That check walks the text one character at a time and learns each character's length from
 * its first byte.
 */
#include "services/online/CrashLog.h"

#include "core/text/StringFormat.h"
#include "services/online/IFirebasePlatform.h"

#include <cstring>

namespace
{
namespace CrashLogLocal
{
const char kLinePattern[] = "{0}:{1} <{2}> {3}";

const char* LevelName(int level)
{
    // Levels outside the enum still get a name: -1 reads "Info" and 7 reads "Error".
    if (level <= Vantle::CrashLog::LOGLEVEL_INFO)
    {
        return "Info";
    }
    return level == Vantle::CrashLog::LOGLEVEL_WARNING ? "Warning" : "Error";
}

/// The number of continuation bytes a lead byte announces, or -1 for a byte no character
/// starts with.
int ContinuationCount(unsigned char lead)
{
    if (lead < 0x80)
    {
        return 0;
    }
    // C0 and C1 are left out because they could only start overlong forms. Bytes 80 to BF continue
    // a character and F5 upwards would pass U+10FFFF, so all of these end at -1.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF)
    {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        return 3;
    }
    return -1;
}
} // namespace CrashLogLocal
} // namespace

namespace Vantle
{

std::string CrashLog::FormatLine(int level, const char* sourcePath, unsigned int line, const char* text)
{
    const char* path = sourcePath != nullptr ? sourcePath : "";
    const char* fileName = path;
    for (const char* cursor = path; *cursor != '\0'; ++cursor)
    {
        if (*cursor == '/' || *cursor == '\\')
        {
            // Each separator moves the start on, so "src/online/a.cpp" ends as "a.cpp".
            fileName = cursor + 1;
        }
    }
    std::string out;
    FormatIndexed(out, CrashLogLocal::kLinePattern, fileName, line, CrashLogLocal::LevelName(level),
                  text != nullptr ? text : "");
    return out;
}

void CrashLog::Log(int level, const char* sourcePath, unsigned int line, const char* text)
{
    Log(FormatLine(level, sourcePath, line, text).c_str());
}

void CrashLog::Log(const char* text)
{
    // The null test must come first, because the check turns the text into a std::string.
    if (text == nullptr || !IsValidUtf8(text))
    {
        return;
    }
    IFirebasePlatform::GetInstance().CrashLog(text);
}

bool CrashLog::IsValidUtf8(const std::string& text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t index = 0;
    while (index < size)
    {
        const unsigned char lead = bytes[index];
        // At least one byte is left here, so size - index cannot wrap. A lead of E2 with one byte
        // after it needs 2 more but has only 2 left including itself, and is refused before the
        // loop reads past the end.
        const int count = CrashLogLocal::ContinuationCount(lead);
        // A character must start here and end before the text does.
        if (count < 0 || static_cast<size_t>(count) >= size - index)
        {
            return false;
        }
        for (int next = 1; next <= count; ++next)
        {
            if ((bytes[index + static_cast<size_t>(next)] & 0xC0) != 0x80)
            {
                return false;
            }
        }
        // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
        if ((lead == 0xE0 && bytes[index + 1] < 0xA0) || (lead == 0xED && bytes[index + 1] > 0x9F) ||
            (lead == 0xF0 && bytes[index + 1] < 0x90) || (lead == 0xF4 && bytes[index + 1] > 0x8F))
        {
            return false;
        }
        index += static_cast<size_t>(count) + 1;
    }
    return true;
}

} // namespace Vantle
