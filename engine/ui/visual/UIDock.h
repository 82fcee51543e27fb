#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace QuoinUI
{
namespace UIDock
{

/// How a visual component is docked inside its parent; stored by name in its "dock" property.
enum UIDock : int
{
    /// An unknown name or value.
    Invalid = -1,
    None = 0,
    Top = 1,
    Left = 2,
    Right = 3,
    Bottom = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
    Fill = 9,
    FillKeepAspect = 10,
    DistributeH = 11,
    DistributeHReverse = 12,
    DistributeV = 13,
    DistributeVReverse = 14,
};

/// The value's name; "Invalid" for a value outside the table.
AsciiString const& ToString(int value);
/// A copy of `ToString`.
AsciiString Serialize(int value);
/// The value whose name equals the text exactly (case counts); Invalid when none does.
UIDock Deserialize(AsciiString const& text);

} // namespace UIDock
} // namespace QuoinUI
} // namespace Vantle
