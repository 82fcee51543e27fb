#pragma once

#include "core/base/Types.h"

namespace Vantle
{
class AsciiString;
}

// C-string helpers of the engine. Null texts count as empty.

// True for '0'..'9'.
bool QMisDigit(char c);
// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
u32 OS_strlen(char const* text);
// Copies the text with its terminator; the caller guarantees the room.
char* OS_strcpy(char* destination, char const* source);
// printf into a buffer of the given size: at most size - 1 characters, always
// terminated when size > 0. Returns the full formatted length. The format must
// be a literal of the program, never text from players or data.
int OS_SPrintf(char* buffer, int size, char const* format, ...) __attribute__((format(printf, 3, 4)));
// Signed-byte comparison: -1, 0 or 1.
int OS_strcmp(char const* left, char const* right);
// As OS_strcmp with A..Z folded to a..z.
int OS_stricmp(char const* left, char const* right);
// Joins two paths with single '/' separators ('\' counts as a separator),
// skipping empty elements. A first path that starts with '/' stays absolute.
// When the result (with its terminator) does not fit in size bytes the result
// is the empty string.
void CombineFilePathsSized(char const* first, char const* second, char* buffer, unsigned long size);
// The sink of debug text: the debug log, which reaches stderr only while it is shown.
void OS_PutString(char const* text);

namespace Vantle
{
namespace StringFunctions
{
char const* GetCStr(AsciiString const& text);
u32 GetStrLen(AsciiString const& text);
/// The leading number of the text as strtol reads it in the given base, saturated to the int
/// range instead of overflowing; 0 for null text or no digits.
int ToIntSaturated(char const* text, int base);
} // namespace StringFunctions
} // namespace Vantle
