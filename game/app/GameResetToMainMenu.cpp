#include "Game.h"

void Game::ResetToMainMenu()
{
    // The state machine makes the change at its next update, so a caller inside a state's own
    // update or a UI script finishes first.
    m_stateMachine.ChangeState(GAME_STATE_MAIN);
}
