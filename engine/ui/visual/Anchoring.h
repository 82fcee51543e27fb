#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

class Component;

namespace QuoinUI
{
namespace Anchoring
{

/// The edges of its parent a child keeps its distance to; a set of flags.
enum Type : u32
{
    None = 0,
    Left = 1,
    Right = 2,
    Top = 4,
    Bottom = 8,
};

/// Every flag: Left, Right, Top and Bottom.
static const u32 kValidMask = 15;

/// The union of the four flag sets.
u32 Combine(u32 a, u32 b, u32 c, u32 d);
/// out = value without unknown bits; true when it had none.
bool Validate(u32 value, u32& out);
/// Every bit of flags is set in value (no flags are always set).
bool IsFlagSet(u32 value, u32 flags);
/// The names of the set flags in the order Top, Left, Right, Bottom joined by ", "; "None"
/// without any.
AsciiString Serialize(u32 value);
/// The flags named in a comma-separated text, names compared ignoring case; unknown words are
/// ignored and reading stops at the first character that belongs to no word or separator.
u32 Deserialize(AsciiString const& text);
/// Applies the anchor values of every child, first to last.
void LayoutComponent(Component* component);

} // namespace Anchoring
} // namespace QuoinUI
} // namespace Vantle
