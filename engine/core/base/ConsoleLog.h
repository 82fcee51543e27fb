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

/// Turns the debug log on or off (off at start). The developer's prints the game keeps (a builder
/// made, the network flags found) go there; a player's terminal shows only the game's messages.
void SetDebugLogShown(bool shown);

/// Whether debug lines reach stderr.
bool IsDebugLogShown();

/// Writes the text as WriteLine does when the debug log is shown, and nothing otherwise. Any thread.
void WriteDebugLine(const std::string& text);

} // namespace ConsoleLog
} // namespace Vantle
