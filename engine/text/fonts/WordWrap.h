#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class Utf8StringIterator;

/// Where a line of text may break: at blanks, after hyphens, between ideographs, and never
/// before or after the characters East Asian line-breaking rules keep with their neighbours.
namespace WordWrap
{

/// Option bits: 1 applies the line-start and line-end table, 4 lets Hangul break only like
/// Latin text; 2 is unused.
extern u32 g_uOption;

/// Whether a line may begin at the position (its character would start the new line).
bool CanBreakLineAt(Utf8StringIterator const& position, Utf8StringIterator const& start);
/// The same rule on decoded characters: c would start the line, p and p2 precede it and n
/// follows it (0 where there is none); atStart is true at the start of the text.
bool CanBreakBetween(u32 p2, u32 p, u32 c, u32 n, bool atStart);

/// Tab, carriage return, space or U+3000.
bool IsBlank(u32 code);
bool IsIdeographic(u32 code);
/// From the line-start and line-end table; false for both when option bit 1 is clear.
bool CannotStartLine(u32 code);
bool CannotEndLine(u32 code);

} // namespace WordWrap
} // namespace Vantle
