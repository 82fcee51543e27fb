#pragma once

#include "core/base/Types.h"

namespace Vantle
{

// The position a seek asks for, computed as a device file's stream does: mode
// 0 from the start, 1 from the current position, 2 from the end; any other
// mode means the start. May be negative or past the end.
inline i64 SeekTarget(unsigned int mode, int offset, u32 position, u32 size)
{
    switch (mode)
    {
    case 0:
        return offset;
    case 1:
        return static_cast<i64>(position) + offset;
    case 2:
        return static_cast<i64>(size) + offset;
    default:
        return 0;
    }
}

}  // namespace Vantle
