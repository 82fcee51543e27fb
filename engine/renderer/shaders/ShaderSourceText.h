#pragma once

#include <string>
#include <vector>

namespace Vantle
{

/// Takes the characters from the cursor up to the next '\n' into line, without the '\n'. True,
/// with the cursor moved past the '\n', when one ended the line; false, with the cursor left on
/// the terminating NUL, when the text ended it. A '\r' stays in the line.
bool GetNextLine(char** cursor, std::string& line);

/// Splits at runs of ' ' and '\t', and also at '[' unless brackets are kept. Never yields an
/// empty token.
std::vector<std::string> Tokenize(const std::string& text, bool keepBrackets);

/// Cuts the text at its first '['.
void TrimOffArray(std::string& text);

} // namespace Vantle
