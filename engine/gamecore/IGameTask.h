#pragma once

namespace Vantle
{
namespace GameCore
{

class GameCoreEntity;

/// A task of the game that UI screens may be bound to. A screen tells the task it binds to that
/// it joins, and the task it leaves (a new binding, or the screen's destruction) that it leaves.
class IGameTask
{
public:
    virtual ~IGameTask() {}

    /// The screen is now bound to this task.
    virtual void OnScreenAdded(GameCoreEntity* screen) = 0;
    /// The screen is no longer bound to this task.
    virtual void OnScreenRemoved(GameCoreEntity* screen) = 0;
};

} // namespace GameCore
} // namespace Vantle
