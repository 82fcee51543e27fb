#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{
namespace GameCore
{
namespace SceneRootType
{

/// The kind of scene tree a root sits at the top of.
enum Type : i32
{
    SCENEROOTTYPE_UNKNOWN = -1,
    SCENEROOTTYPE_SCREEN = 0,
    SCENEROOTTYPE_TASKSLIVE = 1,
    SCENEROOTTYPE_TASKSEDITABLE = 2,
    SCENEROOTTYPE_LAYER = 3,
    SCENEROOTTYPE_PREFAB = 4,
    SCENEROOTTYPE_ENTITY = 5,
    SCENEROOTTYPE_ASSETMETADATA = 6,
    SCENEROOTTYPE_BUNDLEMANAGER = 7,
};

/// The type's name; "Unknown" for any value outside the table.
std::string ToString(Type type);
/// The id of a root of that type: "$ROOT_" + name + "$".
std::string ToRootNodeIdString(Type type);

} // namespace SceneRootType
} // namespace GameCore
} // namespace Vantle
