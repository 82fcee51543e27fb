#pragma once

#include "StateMachine.h"

extern Vantle::AsciiString const GAME_STATE_MAIN;
extern Vantle::AsciiString const GAME_STATE_GAME;
extern Vantle::AsciiString const GAME_STATE_GADGETS;
extern Vantle::AsciiString const GAME_STATE_WEAPONS;
extern Vantle::AsciiString const GAME_STATE_SPRITE_EDIT;
extern Vantle::AsciiString const GAME_STATE_INTRO;
extern Vantle::AsciiString const GAME_STATE_CREDITS;

/// The game's state machine: its owner adds the game states at load time (they sit above this
/// layer), it starts in the main menu and changes by name without forcing.
class GameStateMachine : public StateMachine
{
public:
    /// Requests "main", the first state, once the owner has added the states.
    void Init() override;
    /// A menu's side screen (weapons, gadgets, credits) whose screen file cannot be loaded is
    /// not entered: the UI names the file in one line and the player stays where the request
    /// came from, with its way back, instead of in front of an empty screen.
    void ChangeState(Vantle::AsciiString const& name, bool force) override;
    /// A request for the current or the pending state does nothing.
    virtual void ChangeState(Vantle::AsciiString const& name);
};
