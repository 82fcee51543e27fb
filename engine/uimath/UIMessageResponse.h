#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace UIMessageResponse
{

/// The answer of a message listener or a UI callback.
enum UIMessageResponse : i32
{
    /// Carry on.
    Continue = 0,
    /// A script skips the following callbacks until "else" or "endif".
    Skip = 1,
    /// A script stops and reports failure; a message dispatch stops at once.
    Abort = 2,
};

} // namespace UIMessageResponse
} // namespace Vantle
