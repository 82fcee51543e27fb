#pragma once

#include "gamecore/files/IGameCoreEditorInputHandler.h"

namespace Vantle
{
namespace GameCore
{
namespace Editor
{

/// Routes an event to the one handler operation its flags select.
class DefaultInputHandler
{
public:
    /// False without a handler or when no flag selects an operation; otherwise the answer of the
    /// operation of the first set flag, in the order mouse pressed, followed pointer moved, mouse
    /// released, scrolled, pointer flags 5 and 6, key pressed, key down, key released.
    static bool Handle(IGameCoreEditorInputHandler* handler, IGameCoreEditorInputHandler::Event const& event);
};

} // namespace Editor
} // namespace GameCore
} // namespace Vantle
