#pragma once

#include "game/states/FightEvents.h"

class GameSession;
class GameParts;
class IGameHost;
class ISessionHost;
class ScreenFlash;
class StateMachine;
class TouchTable;

namespace GameStates
{
/// What the game hands its states beyond itself: the parts they read and act on, and the
/// delegates through which a fight tells the game how it went.
struct Links
{
    /// What the game owns: its save and score.
    GameParts const& m_parts;
    /// The game's one play session; null for a game that plays none.
    GameSession* m_session;
    /// The game's clock and shop as the session sees them; null for a game that plays none.
    ISessionHost* m_sessionHost;
    TouchTable& m_touches;
    ScreenFlash& m_flash;
    FightEvents m_fight;
};

/// Makes the game's states, each handed the game that owns the machine and what `links` names,
/// and adds them to the machine in the game's fixed order; a developer build adds its developer
/// states too. Everything linked outlives the machine's states.
void AddTo(StateMachine& machine, IGameHost& host, Links const& links);
} // namespace GameStates
