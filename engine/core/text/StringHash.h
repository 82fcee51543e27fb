#pragma once

#include "core/base/Types.h"

// The engine's 32-bit name hash. ASCII capitals count as lower case, so names
// that differ only in letter case share an id. 0 for a null or empty text
// (a text whose first byte is 0), whatever the length. Pure; any thread.
u32 StringHash(char const* text, int length);

// Hash of a zero-terminated path: as StringHash, but a backslash also counts as
// a slash, so paths that differ in case or separator style share a key. There
// is no empty shortcut: "" hashes like any zero-length text. A null path gives 0.
u32 FileStringHash(char const* path);
