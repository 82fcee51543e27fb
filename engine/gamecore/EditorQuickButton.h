#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace GameCore
{
namespace Editor
{

namespace QuickButton
{
/// One quick button of an entity's editor row.
enum Type : u32
{
    QUICKBUTTON_NONE = 0,
    /// Toggles the entity's "enabled" property.
    QUICKBUTTON_ENABLED = 1,
};
} // namespace QuickButton

namespace QuickButtons
{
/// The set of quick buttons an entity's editor row shows.
enum Type : u32
{
    QUICKBUTTONS_NONE = 0,
    QUICKBUTTONS_ENABLED = 1,
};
} // namespace QuickButtons

} // namespace Editor
} // namespace GameCore
} // namespace Vantle
