#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace Bundle
{
namespace LoadState
{

/// Where one asset is in its load cycle.
enum Type : u32
{
    /// No data; a load may start.
    LOADSTATE_UNLOADED = 0,
    /// A worker job has been queued or is running.
    LOADSTATE_LOADING = 1,
    /// The job's result has been taken over, possibly with the error flag set.
    LOADSTATE_LOADED = 2,
    /// Data is being released.
    LOADSTATE_UNLOADING = 3,
};

/// The state's name in debug output; "Undefined" for any other value.
inline char const* ToString(u32 state)
{
    switch (state)
    {
    case LOADSTATE_UNLOADED:
        return "Unloaded";
    case LOADSTATE_LOADING:
        return "Loading";
    case LOADSTATE_LOADED:
        return "Loaded";
    case LOADSTATE_UNLOADING:
        return "Unloading";
    default:
        return "Undefined";
    }
}

} // namespace LoadState
} // namespace Bundle
} // namespace Vantle
