/*
 * Creates the states and hands each to the machine; `links` is taken apart here, so a constructor
 * receives just the parts it is given and not the whole struct.
 */
#include "GameStates.h"

#include "game/base/StateMachine.h"
#include "game/states/GameStateCredits.h"
#include "game/states/GameStateGadgets.h"
#include "game/states/GameStateMain.h"
#include "game/states/GameStatePlaying.h"
#include "game/states/GameStateSpriteEdit.h"
#include "game/states/GameStateWeapons.h"
#include "game/states/IntroState.h"

void GameStates::AddTo(StateMachine& machine, IGameHost& host, Links const& links)
{
    machine.AddState(new GameStateMain(host, links.m_parts));
    // The session and session host pointers may be null and are passed on as they are, so the
    // states themselves must allow for a game without a session.
    machine.AddState(new GameStatePlaying(host, links.m_parts, links.m_session, links.m_flash, links.m_fight));
    machine.AddState(new GameStateGadgets(host, links.m_parts));
    machine.AddState(new GameStateWeapons(host, links.m_parts, links.m_session));
    // Made in every build; only a developer build's key leads into it.
    machine.AddState(new GameStateSpriteEdit(host));
    machine.AddState(new IntroState(host, links.m_parts, links.m_sessionHost, links.m_touches, links.m_flash));
    machine.AddState(new GameStateCredits(host, links.m_session));
}
