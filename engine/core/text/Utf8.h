#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace utf8
{
// Returns the code point at *cursor and moves the cursor past its bytes. At
// the terminating zero, or when a sequence is cut short by it, returns 0 with
// the cursor on the zero. A bad continuation byte gives U+FFFD with the cursor
// on that byte; overlong forms, surrogates and xFFFE/xFFFF give U+FFFD.
// A null cursor (or one pointing at null) gives 0.
u32 decode_next_unicode_character(char const** cursor);

// Writes the UTF-8 form (1 to 6 bytes) of the code point at buffer[position]
// and advances position. No terminator, no bound: the caller leaves room for 6
// bytes. A code point with bit 31 set writes nothing.
void encode_unicode_character(char* buffer, i32& position, u32 codePoint);
} // namespace utf8
} // namespace Vantle

namespace utf
{
// True for lower-case letters (not title case).
bool is_lower(unsigned int codePoint);
// The simple upper-case mapping; the code point itself when there is none.
unsigned int to_upper(unsigned int codePoint);
} // namespace utf
