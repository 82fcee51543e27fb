#pragma once

#include <cstddef>

namespace Vantle
{
namespace Locale
{
// ASCII case-insensitive comparisons for subtags; bytes above 127 compare as they are.
char LowerAscii(char c);
int CompareNoCase(char const* a, char const* b);
bool EqualNoCase(char const* a, char const* b);
// Copies at most capacity - 1 bytes and a NUL.
void CopySubtag(char* target, size_t capacity, char const* source);
} // namespace Locale
} // namespace Vantle
