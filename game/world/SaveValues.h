#pragma once

#include "core/base/Types.h"

#include <tinyxml.h>

/// Strict readers of save-file attributes: the whole text must be a decimal number in range,
/// so a damaged value is never taken for another.
namespace SaveValues
{
/// False when the element or attribute is missing or its text is not a signed 32-bit number.
bool ReadI32(TiXmlElement const* element, char const* name, i32& out);
/// As ReadI32 for an unsigned 64-bit number (no sign allowed).
bool ReadU64(TiXmlElement const* element, char const* name, u64& out);
/// Writes a signed 32-bit number.
void WriteI32(TiXmlElement* element, char const* name, i32 value);
/// Writes an unsigned 64-bit number in full.
void WriteU64(TiXmlElement* element, char const* name, u64 value);
/// Appends a new child element named `name` and returns it.
TiXmlElement* AddChild(TiXmlNode* parent, char const* name);
} // namespace SaveValues
