#pragma once

class GameParts;
class IGameHost;
class StateMachine;

namespace GameStates
{
/// Makes the game's states, each handed the game that owns the machine and the parts it owns,
/// and adds them to the machine in the game's fixed order; a developer build adds its developer
/// states too.
void AddTo(StateMachine& machine, IGameHost& host, GameParts const& parts);
} // namespace GameStates
