#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
namespace QuoinUI
{

/// Where a component docks inside its parent, and the names its "dock" property stores.
class UIDock
{
public:
    enum UIDockValue : i32
    {
        UIDOCK_INVALID = -1,
        UIDOCK_NONE = 0,
        UIDOCK_TOP = 1,
        UIDOCK_LEFT = 2,
        UIDOCK_RIGHT = 3,
        UIDOCK_BOTTOM = 4,
        UIDOCK_TOPLEFT = 5,
        UIDOCK_TOPRIGHT = 6,
        UIDOCK_BOTTOMLEFT = 7,
        UIDOCK_BOTTOMRIGHT = 8,
        UIDOCK_FILL = 9,
        UIDOCK_FILLKEEPASPECT = 10,
        UIDOCK_DISTRIBUTEH = 11,
        UIDOCK_DISTRIBUTEHREVERSE = 12,
        UIDOCK_DISTRIBUTEV = 13,
        UIDOCK_DISTRIBUTEVREVERSE = 14,
    };

    /// The value's name; "Invalid" for a value outside the table.
    static AsciiString const& ToString(i32 value);
    static AsciiString Serialize(i32 value) { return ToString(value); }
    /// The value of the name, matched exactly; -1 for any other text.
    static i32 Deserialize(AsciiString const& text);
};

} // namespace QuoinUI
} // namespace Vantle
