// The concrete game starts an attack: the campaign's city is settled and the game flies through
// space, where the robot for the city is readied.
#include "game/app/Prototype.h"

#include "game/base/GameStateMachine.h"
#include "game/entities/EntityManager.h"
#include "game/states/IntroState.h"
#include "game/world/WorldManager.h"

void Prototype::End()
{
    // Asked of the playing state whichever state is current: the session must go while the
    // entities it holds are there.
    if (StateMachine::State* playing = GetStateMachine()->GetState(GAME_STATE_GAME))
    {
        playing->OnGameEnd();
    }
    Game::End();
}

void Prototype::StartAttack()
{
    StateMachine::State* current = GetCurrentGameState();
    EntityManager* entities = GetEntityManager();
    WorldManager* world = GetWorldManager();
    if (!IsLoaded() || entities == nullptr || world == nullptr ||
        (current != nullptr && (current->GetName() == GAME_STATE_GAME || current->GetName() == GAME_STATE_INTRO)))
    {
        return;
    }
    if (world->GetSessionCity() == nullptr)
    {
        // A campaign without a city to attack starts from its first city.
        world->SetUpStartingWorld();
    }
    if (!GetStateMachine()->IsStateRunning(GAME_STATE_INTRO))
    {
        // Space builds its robot on a clean slate; a scene already prepared behind the menu keeps
        // the robot it built.
        entities->DestroyAllEntities();
    }
    // The player readies the robot in space and flies into the city with CONTINUE.
    IntroState::StartVisit(*GetStateMachine());
}
