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
    /// Toggles the component's "visible" property.
    QUICKBUTTON_VISIBLE = 2,
    /// Toggles the component's "inputEnabled" property.
    QUICKBUTTON_INPUT_ENABLED = 3,
    /// Writes the entity's own action property: a play, trigger or toggle switch.
    QUICKBUTTON_ACTION = 4,
};
} // namespace QuickButton

namespace QuickButtons
{
/// The set of quick buttons an entity's editor row shows.
enum Type : u32
{
    QUICKBUTTONS_NONE = 0,
    QUICKBUTTONS_ENABLED = 1,
    /// The row shows the entity's action button (play, trigger or toggle).
    QUICKBUTTONS_ACTION = 4,
};
} // namespace QuickButtons

} // namespace Editor
} // namespace GameCore
} // namespace Vantle
