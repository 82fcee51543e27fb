#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace EditorViewportType
{

/// The kind of view an editor opens into the running game; stored unchanged by the viewport.
enum Type : u32
{
    Game = 0,
};

} // namespace EditorViewportType
} // namespace Vantle
