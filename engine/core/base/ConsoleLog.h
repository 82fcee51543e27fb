#pragma once

#include <string>

namespace Vantle
{
namespace ConsoleLog
{

/// Sets the name every line starts with; the program's own file name until then. The text must
/// outlive every later line (a literal): lines may be written from any thread.
void SetProgramName(const char* name);

/// The name lines start with now.
const char* GetProgramName();

/// Writes "NAME: text" as one line on stderr. Line breaks inside the text become spaces, so a
/// message is always one line, and the line goes out in one write, so lines written by several
/// threads at once never mix. Any thread.
void WriteLine(const std::string& text);

} // namespace ConsoleLog
} // namespace Vantle
