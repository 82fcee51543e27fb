#include "GameStates.h"

#include "game/base/StateMachine.h"
#include "game/states/GameStateCredits.h"
#include "game/states/GameStateGadgets.h"
#include "game/states/GameStateMain.h"
#include "game/states/GameStatePlaying.h"
#include "game/states/GameStateSpriteEdit.h"
#include "game/states/GameStateWeapons.h"
#include "game/states/IntroState.h"

void GameStates::AddTo(StateMachine& machine, IGameHost& host, GameParts const& parts)
{
    machine.AddState(new GameStateMain(host, parts));
    machine.AddState(new GameStatePlaying(host, parts));
    machine.AddState(new GameStateGadgets(host, parts));
    machine.AddState(new GameStateWeapons(host, parts));
    // Made in every build; only a developer build's key leads into it.
    machine.AddState(new GameStateSpriteEdit(host));
    machine.AddState(new IntroState(host, parts));
    machine.AddState(new GameStateCredits(host));
}
