/*
 * Turns root types into names and root ids through a table indexed by the enum value.
 */
#include "gamecore/SceneRootType.h"

#include "core/text/StringFormat.h"

namespace Vantle
{
namespace GameCore
{

// Entries must follow the enum's order without gaps, starting at -1; a new last type also needs
// kLastSceneRootType moved.
static char const* const kSceneRootTypeNames[] = {
    "Unknown", "Screen", "TasksLive", "TasksEditable", "Layer", "Prefab", "Entity", "AssetMetaData", "BundleManager",
};
static const i32 kFirstSceneRootType = SceneRootType::SCENEROOTTYPE_UNKNOWN;
static const i32 kLastSceneRootType = SceneRootType::SCENEROOTTYPE_BUNDLEMANAGER;

std::string SceneRootType::ToString(Type type)
{
    i32 value = static_cast<i32>(type);
    if (value < kFirstSceneRootType || value > kLastSceneRootType)
        return kSceneRootTypeNames[0];
    // Subtracting the first value shifts -1 to index 0, so SCENEROOTTYPE_SCREEN (0) reads index 1,
    // "Screen".
    return kSceneRootTypeNames[value - kFirstSceneRootType];
}

std::string SceneRootType::ToRootNodeIdString(Type type)
{
    std::string id;
    StringFormat(id, "$ROOT_{0}$", ToString(type));
    return id;
}

} // namespace GameCore
} // namespace Vantle
