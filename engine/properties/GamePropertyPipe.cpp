/*
 * Keeps the editor's root container and three replaceable callbacks in function-local statics,
 * each built on first use, so a setter called during another file's static initialisation still
 * finds a constructed object. Callers go through the static methods, which test a callback before
 * invoking it and fall back to doing nothing, 0 or false.
 */
#include "properties/GamePropertyPipe.h"

#include "properties/GamePropertyContainer.h"

void GamePropertyPipe::SetUpGamePropertyPipe(GameProperty* root)
{
    GameProperty* container = GameProperty::TryCastTo(root, &GamePropertyContainer::TypeInfo);
    // A failed cast gives null, and assigning that null still replaces the earlier root.
    GetRoot() = static_cast<GamePropertyContainer*>(container);
}

void GamePropertyPipe::CloseGamePropertyPipe()
{
    // The static handle lasts until program exit, so without this reset it would keep its
    // container referenced until then.
    GetRoot().Reset();
}

_GamePropertyPtr<GamePropertyContainer> const& GamePropertyPipe::GetRootProperty()
{
    return GetRoot();
}

_GamePropertyPtr<GamePropertyContainer>& GamePropertyPipe::GetRoot()
{
    static _GamePropertyPtr<GamePropertyContainer> s_root;
    return s_root;
}

namespace
{
namespace GamePropertyPipeLocal
{
GamePropertyPipe::LaunchHandler& Launcher()
{
    static GamePropertyPipe::LaunchHandler s_launcher;
    return s_launcher;
}

GamePropertyPipe::TouchCounter& Counter()
{
    static GamePropertyPipe::TouchCounter s_counter;
    return s_counter;
}
GamePropertyPipe::SimulatorQuery& Simulator()
{
    static GamePropertyPipe::SimulatorQuery s_simulator;
    return s_simulator;
}
} // namespace GamePropertyPipeLocal
} // namespace

void GamePropertyPipe::LaunchEditor()
{
    if (GamePropertyPipeLocal::Launcher())
    {
        GamePropertyPipeLocal::Launcher()();
    }
}

int GamePropertyPipe::GetNumTouchesDown()
{
    // The first pair of parentheses fetches the stored delegate, the second calls it.
    return GamePropertyPipeLocal::Counter() ? GamePropertyPipeLocal::Counter()() : 0;
}

void GamePropertyPipe::SetLaunchHandler(LaunchHandler const& handler)
{
    GamePropertyPipeLocal::Launcher() = handler;
}

void GamePropertyPipe::SetTouchCounter(TouchCounter const& counter)
{
    GamePropertyPipeLocal::Counter() = counter;
}

bool GamePropertyPipe::IsSimulator()
{
    return GamePropertyPipeLocal::Simulator() ? GamePropertyPipeLocal::Simulator()() : false;
}

void GamePropertyPipe::SetSimulatorQuery(SimulatorQuery const& query)
{
    GamePropertyPipeLocal::Simulator() = query;
}
