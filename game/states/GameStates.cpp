#include "GameStates.h"

#include "game/base/StateMachine.h"
#include "game/states/GameStateCredits.h"
#include "game/states/GameStateGadgets.h"
#include "game/states/GameStateMain.h"
#include "game/states/GameStatePlaying.h"
#include "game/states/GameStateSpriteEdit.h"
#include "game/states/GameStateWeapons.h"
#include "game/states/IntroState.h"

void GameStates::AddTo(StateMachine& machine, IGameHost& host)
{
    machine.AddState(new GameStateMain(host));
    machine.AddState(new GameStatePlaying(host));
    machine.AddState(new GameStateGadgets(host));
    machine.AddState(new GameStateWeapons(host));
#ifdef WYRMCRUSHER_DEVELOPER_BUILD
    // Other builds leave the name to the machine's generic state.
    machine.AddState(new GameStateSpriteEdit(host));
#endif
    machine.AddState(new IntroState(host));
    machine.AddState(new GameStateCredits(host));
}
