/*
 * Captures stderr to check that each message comes out as a single line behind the program's name.
 * The name is state shared by the whole process, so both tests set or clear it before writing.
 */
#include "core/base/ConsoleLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace ConsoleLogTestLocal
{
/// A message and the line it becomes after the program's name.
struct LineCase
{
    const char* m_what;
    const char* m_text;
    const char* m_line;
};

// Inside a message "\n" becomes one space and "\r\n" becomes two, while line breaks at the end are
// dropped before the one closing break.
const LineCase kLines[] = {
    {"plain", "no sound: no device", "no sound: no device\n"},
    {"line breaks inside", "shader log:\nerror 1\r\nerror 2", "shader log: error 1  error 2\n"},
    {"ending in line breaks", "driver said this\n\n", "driver said this\n"},
    {"empty", "", "\n"},
};

/// Writes one message with stderr captured; answers what reached it.
std::string Written(const std::string& text)
{
    ::testing::internal::CaptureStderr();
    Vantle::ConsoleLog::WriteLine(text);
    return ::testing::internal::GetCapturedStderr();
}
} // namespace ConsoleLogTestLocal

TEST(ConsoleLogTest, EveryMessageIsOneLineAfterTheProgramsName)
{
    using namespace ConsoleLogTestLocal;
    Vantle::ConsoleLog::SetProgramName("wyrmcrusher");
    for (const LineCase& line : kLines)
    {
        EXPECT_EQ(std::string("wyrmcrusher: ") + line.m_line, Written(line.m_text)) << line.m_what;
    }
    // Null clears the name, so that later tests do not inherit it.
    Vantle::ConsoleLog::SetProgramName(nullptr);
}

TEST(ConsoleLogTest, UntilNamedLinesStartWithTheExecutablesName)
{
    using namespace ConsoleLogTestLocal;
    Vantle::ConsoleLog::SetProgramName(nullptr);
    // With no name set, the line falls back to the short executable name that glibc keeps.
    EXPECT_EQ(std::string(program_invocation_short_name) + ": hello\n", Written("hello"));
}
