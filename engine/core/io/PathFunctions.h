#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{

// Where the parts of a path start.
struct PathElements
{
    // Index just after the last separator before the extension; 0 when none.
    u32 m_fileNameStart = 0;
    // Index of the extension's dot; the path's length when there is no extension.
    u32 m_extensionStart = 0;
    AsciiString m_path;
};

// Splits text at any of the delimiters (tried in array order at each position;
// empty delimiters are ignored). Empty tokens are dropped unless keepEmpty is
// set; then a text ending with a delimiter, and the empty text, also yield a
// final empty token.
std::vector<AsciiString> Tokenize(AsciiString const& text, AsciiString const* delimiters,
                                  unsigned int delimiterCount, bool keepEmpty);

// Joins count tokens from first (clipped to the list) with "/".
AsciiString PathFromTokens(std::vector<AsciiString> const& tokens, unsigned int first, unsigned int count);

// Drops "." elements and folds each ".." into the element before it (a ".."
// with nothing or another ".." before it stays); joins with "/" without a
// leading separator. "\" and "/" both separate.
AsciiString PathNormalize(AsciiString const& path);

// All elements but the last, joined with "/"; empty for fewer than two elements.
AsciiString PathGetParent(AsciiString const& path);

PathElements PathGetElements(AsciiString const& path);

// Paths need no adjustment on Linux.
AsciiString FixPathForLinux(AsciiString path);

}  // namespace Vantle
