#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Brackets GPU work in named groups for GPU debuggers. Mesh drawing, batch layers, the scene
/// and texture uploads pair the calls around their work; this platform forwards them nowhere.
class GPUDebugging
{
public:
    /// Opens a group of GPU commands under the name.
    static void BeginEventGroup(u32 colour, char const* name);
    /// Closes the group opened last.
    static void EndEventGroup();
};

} // namespace Vantle
